// The save folder in a browser. The game writes its files into memory (a folder mounted
// over IndexedDB); this copies each completed write into IndexedDB, lets only one tab of
// the origin write, keeps a short journal in localStorage so that a reload in the moment
// between a write and its copy loses nothing, and tells the game when storage fails.
//
// Why a journal: an IndexedDB write needs a round trip through the browser's storage
// process, and a page reloaded before its transaction completes loses it. localStorage is
// written before the call returns, so the record survives until its copy is done.
(function () {
  var dir = '/libsdl/Polyrun/Polyrun';
  var journalPrefix = 'polyrun-journal:';
  var journalMaxBytes = 256 * 1024;  // the save and the settings; replays are larger and may wait
  var lockName = 'polyrun-save-writer';
  // What the game reads through Storage: 0 kept, 1 storage unavailable, 2 storage full.
  var KEPT = 0, UNAVAILABLE = 1, FULL = 2;

  Module.polyrunStored = 0;         // completed copies, for whoever waits on a save
  Module.polyrunStorageStatus = KEPT;
  Module.polyrunSaveOwner = null;   // true: this tab writes; false: another tab does; null: cannot tell

  var db = null, seq = 0, pending = 0, fullSync = {running: false, again: false};

  function setStatus(code) {
    if (Module.polyrunStorageStatus === code) return;
    Module.polyrunStorageStatus = code;
    if (code !== KEPT) console.warn('Polyrun: progress is not being stored (' + (code === FULL ? 'storage full' : 'storage unavailable') + ').');
    if (runtimeInitialized && Module._polyrun_storage_status) Module._polyrun_storage_status(code);
  }

  function failure(err) {
    var name = err && (err.name || String(err));
    setStatus(name === 'QuotaExceededError' ? FULL : UNAVAILABLE);
  }

  // Only one tab may write: two tabs that each read the folder once and copy their own
  // back would overwrite each other's progress. The lock is held for the life of the tab.
  function claimWriter(then) {
    if (!navigator.locks || !navigator.locks.request) {
      then(null);
      return;
    }
    navigator.locks.request(lockName, {ifAvailable: true}, function (lock) {
      then(!!lock);
      if (lock) return new Promise(function () {});  // never released: the tab keeps it
    }).catch(function () { then(null); });
  }

  function inside(path) { return path.indexOf(dir + '/') === 0; }

  // --- the journal ------------------------------------------------------------------------
  function toBase64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromBase64(text) {
    var s = atob(text), bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  }
  function journalWrite(path, bytes, mySeq) {
    if (bytes.length > journalMaxBytes) return;
    try {
      localStorage.setItem(journalPrefix + path, JSON.stringify({seq: mySeq, data: toBase64(bytes)}));
    } catch (e) {
      // No room or no localStorage: the IndexedDB copy alone has to do.
    }
  }
  function journalDone(path, mySeq) {
    try {
      var raw = localStorage.getItem(journalPrefix + path);
      if (raw && JSON.parse(raw).seq <= mySeq) localStorage.removeItem(journalPrefix + path);
    } catch (e) {}
  }
  function journalEntries() {
    var out = [];
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key.indexOf(journalPrefix) !== 0) continue;
        var path = key.slice(journalPrefix.length);
        if (!inside(path)) continue;
        out.push({path: path, entry: JSON.parse(localStorage.getItem(key))});
      }
    } catch (e) {}
    return out;
  }
  // A write the last visit made but could not copy in time: put it back in the folder
  // (and copy it now), so the game reads it as if the copy had finished.
  function replayJournal() {
    journalEntries().forEach(function (j) {
      try {
        var bytes = fromBase64(j.entry.data);
        FS.mkdirTree(j.path.slice(0, j.path.lastIndexOf('/')));
        FS.writeFile(j.path, bytes);
        seq = Math.max(seq, j.entry.seq);
        copyFile(j.path, bytes, j.entry.seq);
      } catch (e) {
        console.warn('Polyrun: a journalled save could not be restored (' + e + ').');
      }
    });
  }

  // --- copies to IndexedDB ----------------------------------------------------------------
  // One file and its folders, in the entries the mounted folder reads back at start, in
  // one transaction of our own: done means the transaction completed.
  function copyFile(path, bytes, mySeq) {
    if (!db) return;
    pending++;
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      for (var p = path.slice(0, path.lastIndexOf('/')); p.length > dir.length; p = p.slice(0, p.lastIndexOf('/'))) {
        var ds = FS.stat(p);
        store.put({timestamp: ds.mtime, mode: ds.mode}, p);
      }
      var st = FS.stat(path);
      store.put({timestamp: st.mtime, mode: st.mode, contents: bytes}, path);
    } catch (e) {
      pending--;
      failure(e);
      return;
    }
    var settled = false;
    tx.oncomplete = function () {
      if (settled) return;
      settled = true;
      pending--;
      journalDone(path, mySeq);
      Module.polyrunStored++;
      setStatus(KEPT);
    };
    tx.onabort = tx.onerror = function (e) {
      if (settled) return;
      settled = true;
      pending--;
      failure(tx.error || (e && e.target && e.target.error));
      if (e && e.preventDefault) e.preventDefault();
    };
    if (tx.commit) tx.commit();  // nothing more comes: let it go to disk now
  }

  // The game calls this after each completed whole-file write.
  Module.polyrunPersistFile = function (path) {
    if (Module.polyrunSaveOwner === false || !inside(path)) return;
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return;
    }
    var mySeq = ++seq;
    journalWrite(path, bytes, mySeq);
    copyFile(path, bytes, mySeq);
  };

  // Renames and removals: the whole folder reconciled (rare: a damaged save set aside,
  // replays cleared). A reconcile that never reports back must not stall the ones after it.
  Module.polyrunPersist = function () {
    if (Module.polyrunSaveOwner === false) return;
    if (fullSync.running) {
      fullSync.again = true;
      return;
    }
    fullSync.running = true;
    pending++;
    var finished = false;
    function finish(err) {
      if (finished) return;
      finished = true;
      clearTimeout(guard);
      fullSync.running = false;
      pending--;
      if (err) failure(err);
      else Module.polyrunStored++;
      if (fullSync.again) {
        fullSync.again = false;
        Module.polyrunPersist();
      }
    }
    var guard = setTimeout(function () { finish({name: 'TimeoutError'}); }, 10000);
    FS.syncfs(false, finish);
  };

  // Copies already under way finish on their own; what has not started yet (a burst of
  // writes while the reconcile ran) starts now, before the page goes.
  function flushNow() {
    if (fullSync.again && !fullSync.running) Module.polyrunPersist();
    journalEntries().forEach(function (j) {
      try {
        copyFile(j.path, FS.readFile(j.path), j.entry.seq);
      } catch (e) {}
    });
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flushNow();
  });
  window.addEventListener('pagehide', flushNow);
  Module.polyrunPendingCopies = function () { return pending; };
  // No copy running or waiting: everything written so far is in IndexedDB.
  Module.polyrunPersistIdle = function () { return pending === 0 && !fullSync.again; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency('polyrun-saves');
    claimWriter(function (owner) {
      Module.polyrunSaveOwner = owner;
      // Read the folder back before main() runs, so the first frame knows the best scores.
      FS.syncfs(true, function (err) {
        if (err) {
          failure(err);
          console.warn('Polyrun: the saved data could not be read (' + err + '); starting afresh.');
          removeRunDependency('polyrun-saves');
          return;
        }
        IDBFS.getDB(dir, function (dbErr, handle) {
          if (dbErr) failure(dbErr);
          else db = handle;
          if (owner !== false) replayJournal();
          removeRunDependency('polyrun-saves');
        });
      });
    });
  });
})();
