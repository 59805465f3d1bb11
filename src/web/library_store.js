// The data folder's store: emscripten's IDBFS (IndexedDB) behind the folder, and a journal in
// localStorage for the last write. IndexedDB takes a few turns of the browser to store a
// change, and a tab that closes meanwhile loses it; localStorage stores at once. So every
// flush first puts the files it changes into the journal, and a successful flush clears it.
// At the next start a journal left behind is applied over what IndexedDB held.
//
// When is the folder flushed: the game's files are written whole under a temporary name, then
// renamed, then the folder is flushed (fsync), after which a write counts as done
// (src/platform/SafeFile.cpp). Here that flush of the folder copies the folder into IndexedDB
// and waits (Asyncify) until it is there, failing with EIO when it is not; the flush of a single
// file does nothing, so that temporary files never reach the store. Emscripten's own fsync
// would copy the whole folder at every file.
//
// States: 0 working, 1 done, 2 failed.
mergeInto(LibraryManager.library, {
  $MojimoriStore__deps: ['$FS', '$IDBFS'],
  $MojimoriStore: {
    state: 0,
    dir: '',
    synced: {},  // file name -> modification time when IndexedDB last took the folder
    generation: 0,  // flushes started; a journal is cleared only by the newest one
    wait: true,  // false: a flush of the folder returns once the journal holds the files
    key: 'mojimori-store-journal',
    limit: 1 << 20,  // bigger files (a huge added-idiom file) are left to IndexedDB alone

    files: function() {
      var result = {};
      FS.readdir(MojimoriStore.dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var stat = FS.stat(MojimoriStore.dir + '/' + name);
        if (FS.isFile(stat.mode)) result[name] = stat.mtime.getTime();
      });
      return result;
    },
    remember: function() { MojimoriStore.synced = MojimoriStore.files(); },
    readJournal: function() {
      try {
        var text = localStorage.getItem(MojimoriStore.key);
        return text ? JSON.parse(text) : null;
      } catch (e) {
        return null;
      }
    },
    clearJournal: function() {
      try { localStorage.removeItem(MojimoriStore.key); } catch (e) {}
    },
    toBase64: function(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    fromBase64: function(text) {
      var raw = atob(text);
      var bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
      return bytes;
    },
    // The files changed since IndexedDB last took the folder (null: removed), added to any
    // journal a flush that did not finish left.
    writeJournal: function() {
      var journal = MojimoriStore.readJournal() || {};
      var now = MojimoriStore.files();
      var name;
      for (name in now) {
        if (MojimoriStore.synced[name] === now[name]) continue;
        var bytes = FS.readFile(MojimoriStore.dir + '/' + name);
        if (bytes.length > MojimoriStore.limit) continue;
        journal[name] = MojimoriStore.toBase64(bytes);
      }
      for (name in MojimoriStore.synced) if (!(name in now)) journal[name] = null;
      try {
        localStorage.setItem(MojimoriStore.key, JSON.stringify(journal));
      } catch (e) {
        // No room or no localStorage: IndexedDB alone, as before.
      }
    },
    // Puts a journal left by a closed tab over what IndexedDB held. True when it did.
    applyJournal: function() {
      var journal = MojimoriStore.readJournal();
      if (!journal) return false;
      for (var name in journal) {
        if (name.indexOf('/') >= 0 || name === '.' || name === '..') continue;
        var path = MojimoriStore.dir + '/' + name;
        try {
          if (journal[name] === null) {
            if (FS.analyzePath(path).exists) FS.unlink(path);
          } else {
            FS.writeFile(path, MojimoriStore.fromBase64(journal[name]));
          }
        } catch (e) {
          // A damaged entry: the file stays as IndexedDB had it.
        }
      }
      return true;
    },
    mount: function(dir) {
      MojimoriStore.dir = dir;
      MojimoriStore.state = 0;
      try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(true, function(error) {
          if (error) {
            MojimoriStore.state = 2;
            return;
          }
          if (!MojimoriStore.applyJournal()) {
            MojimoriStore.remember();
            MojimoriStore.state = 1;
            return;
          }
          FS.syncfs(false, function(error) {
            if (!error) MojimoriStore.clearJournal();
            MojimoriStore.remember();
            MojimoriStore.state = 1;
          });
        });
      } catch (e) {
        MojimoriStore.state = 2;
      }
    },
    // Copies the folder into IndexedDB; done(true) once it is there, done(false) when it
    // failed or took longer than a database should.
    flush: function(done) {
      var generation = ++MojimoriStore.generation;
      var finished = false;
      var finish = function(ok) {
        if (finished) return;
        finished = true;
        done(ok);
      };
      var timer = setTimeout(function() { finish(false); }, 20000);
      try {
        MojimoriStore.writeJournal();
        FS.syncfs(false, function(error) {
          clearTimeout(timer);
          if (!error) {
            MojimoriStore.remember();
            if (generation === MojimoriStore.generation) MojimoriStore.clearJournal();
          }
          finish(!error);
        });
      } catch (e) {
        clearTimeout(timer);
        finish(false);
      }
    },
  },

  // fsync: a folder of the store is copied into it (see above); anything else is in memory.
  fd_sync__deps: ['$MojimoriStore', '$SYSCALLS', '$FS', '$IDBFS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    var node = stream.node;
    if (!FS.isDir(node.mode) || node.mount.type !== IDBFS) return 0;
    if (!MojimoriStore.wait) {
      MojimoriStore.flush(function() {});
      return 0;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      MojimoriStore.flush(function(ok) { wakeUp(ok ? 0 : {{{ cDefine('EIO') }}}); });
    });
  },

  mj_store_mount__deps: ['$MojimoriStore'],
  mj_store_mount: function(folder) { MojimoriStore.mount(UTF8ToString(folder)); },
  // With wait 0 a flush of the folder does not wait for IndexedDB: the journal holds the
  // files at once (used while the page is being hidden or closed).
  mj_store_wait__deps: ['$MojimoriStore'],
  mj_store_wait: function(wait) { MojimoriStore.wait = !!wait; },
  mj_store_state__deps: ['$MojimoriStore'],
  mj_store_state: function() { return MojimoriStore.state; },
});
