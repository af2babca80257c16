// Runs inside the page's module before the game's main(): where the game finds its files.
// Where its saves live is web/saves.js.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The packed data (polyrun.data) holds the assets under /assets.
  ENV.POLYRUN_ASSETS = '/assets';
});
