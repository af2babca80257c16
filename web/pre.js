// Runs inside the page's module before the game's main(): where the game finds its files
// and where its saves live.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The packed data (polyrun.data) holds the assets under /assets.
  ENV.POLYRUN_ASSETS = '/assets';
  // The save folder (SDL's per-user folder in a browser) lives in IndexedDB. Its files are
  // read back before main() runs, so the first frame already knows the best scores.
  var dir = '/libsdl/Polyrun/Polyrun';
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('polyrun-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Polyrun: the saved data could not be read (' + err + '); starting afresh.');
    removeRunDependency('polyrun-saves');
  });
});

// Copies the save folder to IndexedDB; the game calls this after each completed write.
// One copy runs at a time, and a write made during a copy is copied right after it.
(function () {
  var running = false, again = false;
  Module.polyrunStored = 0;  // completed copies, for whoever waits on a save
  // No copy running or waiting: everything written so far is in IndexedDB.
  Module.polyrunPersistIdle = function () {
    return !running && !again;
  };
  Module.polyrunPersist = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('Polyrun: the save could not be stored (' + err + ').');
      else Module.polyrunStored++;
      if (again) {
        again = false;
        Module.polyrunPersist();
      }
    });
  };
})();
