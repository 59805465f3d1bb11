// The data folder's store. The folder itself is in memory (emscripten's MEMFS); what the
// browser keeps is ONE IndexedDB record holding the whole set of the player's files,
// {seq, files: {name: Uint8Array}}, for the names the core gives at mount (kStoredFiles,
// src/model/FileNames.h). Nothing else the folder holds is ever stored: the core's temporary
// files and commit journal (src/platform/SafeFile.cpp) live and end in memory, so a start
// never brings one back.
//
// The commit point is the core's flush of the folder (fsync), which ends every write after
// its renames (they run in one go before it): here the flush reads the listed files as they
// stand (absent = removed) and puts the whole set into the record in one readwrite
// transaction. The flush returns (Asyncify) only at the transaction's `complete`; it fails
// with EIO at once on `abort` or `error` (a full quota) and after `timeout` ms when IndexedDB
// does not answer, and the core then undoes the write and tells the player. A flush that finds
// the set as the record already holds it has nothing to do. The flush of a single file does
// nothing: it is in memory.
//
// While the page is being hidden (mj_store_wait(0)) there may be no time for IndexedDB: each
// flush then also writes the save set (the first `saveSetCount` names) into localStorage at
// once, as one snapshot {seq, files: {name: base64}} in one setItem, and starts the transaction
// without waiting. At the next start the newer seq of the record and the snapshot wins; a
// snapshot that wins is committed to IndexedDB, and dropped only once it is there.
//
// The database deleted under the running game (another tab's or the browser's clearing) closes
// our connection: the next commit opens it again (created afresh) and puts the whole set.
//
// The record and the snapshot carry `format`, the layout's version (none is 1). A page that
// finds a later format than its own cannot know what the record means: it reads nothing of it,
// and writes nothing over it (every save fails and is told) until a newer page takes over.
//
// A record entry that cannot be used (not bytes, a name outside the list) or a record without
// its fields (or with a format that is no version) is kept aside, as the desktop renames a damaged file: in the same transaction as
// the repaired record, under a key of its own ('damaged-' and the time) holding what was read,
// so that it is told once and can still be rescued by hand.
//
// State: 0 working, 1 ready, 2 no store (the game runs; every save fails and is told).
// Problems found at mount, for the core to tell: 1 the record was damaged (what could be read
// of it is kept; `damaged` names the files), 2 the snapshot was damaged (ignored whole: the
// record stands), 4 the store was written by a later version (read-only).
mergeInto(LibraryManager.library, {
  $MojimoriStore__deps: ['$FS'],
  $MojimoriStore: {
    dir: '',
    names: [],       // every stored file
    saveSet: [],     // the ones a snapshot holds
    state: 0,
    problems: 0,
    damaged: [],     // the names of the damaged entries ('' for the record as a whole)
    aside: null,     // what is kept aside at the next commit: {key, value}
    readOnly: false, // a later version's store: never written
    format: 1,       // the layout of the record and the snapshot this page writes
    wait: true,
    timeout: 5000,   // ms an answer of IndexedDB may take before a flush fails
    dbName: 'mojimori',
    storeName: 'store',
    recordKey: 'files',
    snapshotKey: 'mojimori-snapshot',
    db: null,
    seq: 0,          // the newest seq given out; only ever grows
    stored: null,    // the set the record is known to hold, null when unknown
    storedSeq: 0,
    inFlight: 0,     // transactions started and not yet answered
    latest: null,    // the set of the newest of them
    snapshotSeq: 0,  // the seq of the snapshot in localStorage, 0 for none
    // The earlier store of the game: emscripten's IDBFS, keyed by full path, and its journal.
    oldDbName: '/home/web_user/.local/share/mojimori',
    oldJournalKey: 'mojimori-store-journal',

    path: function(name) { return MojimoriStore.dir + '/' + name; },
    isFolder: function(node) {
      return FS.isDir(node.mode) && FS.getPath(node) === MojimoriStore.dir;
    },
    // The listed files as the folder holds them now.
    read: function() {
      var files = {};
      MojimoriStore.names.forEach(function(name) {
        var found = FS.analyzePath(MojimoriStore.path(name));
        if (found.exists && FS.isFile(found.object.mode))
          files[name] = FS.readFile(MojimoriStore.path(name));
      });
      return files;
    },
    write: function(files) {
      for (var name in files) FS.writeFile(MojimoriStore.path(name), files[name]);
    },
    same: function(a, b) {
      if (!a || !b) return false;
      var names = Object.keys(a);
      if (names.length !== Object.keys(b).length) return false;
      for (var i = 0; i < names.length; i++) {
        var x = a[names[i]], y = b[names[i]];
        if (!y || x.length !== y.length) return false;
        for (var k = 0; k < x.length; k++) if (x[k] !== y[k]) return false;
      }
      return true;
    },
    toBase64: function(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    // null for anything but canonical base64 (atob alone lets spaces through).
    fromBase64: function(text) {
      if (typeof text !== 'string' || text.length % 4 !== 0 ||
          !/^[A-Za-z0-9+\/]*={0,2}$/.test(text))
        return null;
      try {
        var raw = atob(text);
        var bytes = new Uint8Array(raw.length);
        for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
        return bytes;
      } catch (e) {
        return null;
      }
    },
    // A later format than this page's (a later version wrote it); absent is the first. Any
    // other value is damage, not a version.
    isLater: function(format) {
      return Number.isSafeInteger(format) && format > MojimoriStore.format;
    },
    isFormat: function(format) { return format === undefined || format === MojimoriStore.format; },
    isSeq: function(seq) { return typeof seq === 'number' && Number.isSafeInteger(seq) && seq >= 0; },
    isObject: function(v) { return v !== null && typeof v === 'object' && !Array.isArray(v); },

    // The snapshot a hidden page left, checked whole: {seq, files}, null for none. A damaged
    // one is dropped and told; nothing of it is used.
    readSnapshot: function() {
      var text = null;
      try { text = localStorage.getItem(MojimoriStore.snapshotKey); } catch (e) { return null; }
      if (text === null) return null;
      var snapshot = null;
      try {
        var value = JSON.parse(text);
        if (MojimoriStore.isObject(value) && MojimoriStore.isLater(value.format)) {
          MojimoriStore.problems |= 4;
          MojimoriStore.readOnly = true;
          return null;
        }
        if (MojimoriStore.isObject(value) && MojimoriStore.isFormat(value.format) &&
            MojimoriStore.isSeq(value.seq) && MojimoriStore.isObject(value.files)) {
          var files = {};
          var names = Object.keys(value.files);
          var ok = names.every(function(name) {
            if (MojimoriStore.saveSet.indexOf(name) < 0) return false;
            files[name] = MojimoriStore.fromBase64(value.files[name]);
            return files[name] !== null;
          });
          if (ok) snapshot = {seq: value.seq, files: files};
        }
      } catch (e) {}
      if (!snapshot) {
        MojimoriStore.problems |= 2;
        MojimoriStore.dropSnapshot();
        return null;
      }
      MojimoriStore.snapshotSeq = snapshot.seq;
      return snapshot;
    },
    // The whole save set of `files` into localStorage under seq; left out when it does not fit.
    writeSnapshot: function(files, seq) {
      if (MojimoriStore.readOnly) return;
      var out = {};
      MojimoriStore.saveSet.forEach(function(name) {
        if (files[name]) out[name] = MojimoriStore.toBase64(files[name]);
      });
      try {
        localStorage.setItem(MojimoriStore.snapshotKey,
                             JSON.stringify({format: MojimoriStore.format, seq: seq, files: out}));
        MojimoriStore.snapshotSeq = seq;
      } catch (e) {
        MojimoriStore.dropSnapshot();  // too big, or no localStorage: IndexedDB alone
      }
    },
    dropSnapshot: function() {
      MojimoriStore.snapshotSeq = 0;
      try { localStorage.removeItem(MojimoriStore.snapshotKey); } catch (e) {}
    },
    // The record as IndexedDB gave it, checked: {seq, files}. What cannot be used (a file
    // that is not bytes, a name outside the list, a record without its fields) is left out
    // and told; the other files are kept, as the desktop keeps the files it can read.
    checkRecord: function(value) {
      if (value === undefined) return null;
      if (MojimoriStore.isObject(value) && MojimoriStore.isLater(value.format)) {
        MojimoriStore.problems |= 4;
        MojimoriStore.readOnly = true;
        return null;
      }
      var key = 'damaged-' + new Date().toISOString();
      var ok = MojimoriStore.isObject(value) && MojimoriStore.isFormat(value.format) &&
               MojimoriStore.isSeq(value.seq) && MojimoriStore.isObject(value.files);
      if (!ok) {
        MojimoriStore.problems |= 1;
        MojimoriStore.damaged = [''];
        MojimoriStore.aside = {key: key, value: value};
        return null;
      }
      var files = {};
      var bad = {};
      Object.keys(value.files).forEach(function(name) {
        var bytes = value.files[name];
        if (MojimoriStore.names.indexOf(name) >= 0 && bytes instanceof Uint8Array) {
          files[name] = bytes;
        } else {
          MojimoriStore.problems |= 1;
          MojimoriStore.damaged.push(name);
          bad[name] = bytes;
        }
      });
      if (MojimoriStore.damaged.length) MojimoriStore.aside = {key: key, value: {seq: value.seq, files: bad}};
      return {seq: value.seq, files: files};
    },

    // Calls done(db), or done(null) when IndexedDB gives none in time.
    open: function(done) {
      if (MojimoriStore.db) return done(MojimoriStore.db);
      var finished = false;
      var timer = setTimeout(function() { finish(null); }, MojimoriStore.timeout);
      var finish = function(db) {
        if (finished) {
          if (db && db !== MojimoriStore.db) db.close();
          return;
        }
        finished = true;
        clearTimeout(timer);
        done(db);
      };
      try {
        var request = indexedDB.open(MojimoriStore.dbName, 1);
        request.onupgradeneeded = function() {
          request.result.createObjectStore(MojimoriStore.storeName);
        };
        request.onsuccess = function() {
          var db = request.result;
          if (finished) return db.close();
          // Deleted or closed under us: open again at the next commit.
          db.onversionchange = function() { MojimoriStore.lost(db); };
          db.onclose = function() { MojimoriStore.lost(db); };
          MojimoriStore.db = db;
          finish(db);
        };
        request.onerror = function(e) {
          if (e && e.preventDefault) e.preventDefault();
          finish(null);
        };
      } catch (e) {
        finish(null);  // no IndexedDB at all
      }
    },
    lost: function(db) {
      try { db.close(); } catch (e) {}
      if (MojimoriStore.db !== db) return;
      MojimoriStore.db = null;
      MojimoriStore.stored = null;  // the next commit puts the whole set again
    },

    // Puts the whole set `files` into the record under seq; done(true) at `complete`,
    // done(false) at `abort` or `error`, or when no answer has come in time.
    commit: function(files, seq, done) {
      // A later version's store is left as it is.
      if (MojimoriStore.readOnly) return void setTimeout(function() { done(false); }, 0);
      MojimoriStore.seq = Math.max(MojimoriStore.seq, seq);
      MojimoriStore.inFlight++;
      MojimoriStore.latest = files;
      var finished = false, tx = null, used = null;
      var finish = function(ok, late) {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        MojimoriStore.inFlight--;
        // A database deleted meanwhile holds nothing: the record is known only on a connection
        // that still stands.
        if (ok && used === MojimoriStore.db && seq > MojimoriStore.storedSeq) {
          MojimoriStore.stored = files;
          MojimoriStore.storedSeq = seq;
        }
        if (ok && MojimoriStore.snapshotSeq && MojimoriStore.snapshotSeq <= seq)
          MojimoriStore.dropSnapshot();
        // A transaction that did not answer may still land: what the record holds is unknown.
        if (late) MojimoriStore.stored = null;
        done(ok);
      };
      var timer = setTimeout(function() {
        try { if (tx) tx.abort(); } catch (e) {}
        finish(false, true);
      }, MojimoriStore.timeout);
      MojimoriStore.open(function(db) {
        if (finished) return;
        if (!db) return finish(false, false);
        used = db;
        try {
          // Strict: `complete` only once the browser has flushed it to disk, as the desktop
          // flushes its files before a save counts as done.
          tx = db.transaction(MojimoriStore.storeName, 'readwrite', {durability: 'strict'});
          tx.oncomplete = function() { finish(true, false); };
          tx.onabort = function() { finish(false, false); };
          tx.onerror = function(e) {
            if (e && e.preventDefault) e.preventDefault();
            finish(false, false);
          };
          var store = tx.objectStore(MojimoriStore.storeName);
          store.put({format: MojimoriStore.format, seq: seq, files: files}, MojimoriStore.recordKey);
          // What was damaged goes aside with the first record written without it.
          var aside = MojimoriStore.aside;
          if (aside) {
            store.put(aside.value, aside.key);
            tx.addEventListener('complete', function() {
              if (MojimoriStore.aside === aside) MojimoriStore.aside = null;
            });
          }
        } catch (e) {
          try { if (tx) tx.abort(); } catch (e2) {}
          // A connection closed under us fails here at once: open again next time.
          if (db === MojimoriStore.db && e && e.name === 'InvalidStateError') MojimoriStore.lost(db);
          finish(false, false);
        }
      });
    },

    // The files of the earlier store (IDBFS and its journal), for a first start after the
    // update; done(files or null).
    readOld: function(done) {
      var files = null;
      var journal = null;
      try {
        var text = localStorage.getItem(MojimoriStore.oldJournalKey);
        journal = text ? JSON.parse(text) : null;
      } catch (e) {}
      var withJournal = function() {
        if (MojimoriStore.isObject(journal)) {
          files = files || {};
          MojimoriStore.names.forEach(function(name) {
            if (!(name in journal)) return;
            if (journal[name] === null) return void delete files[name];
            var bytes = MojimoriStore.fromBase64(journal[name]);
            if (bytes) files[name] = bytes;
          });
        }
        done(files);
      };
      var request;
      try {
        request = indexedDB.open(MojimoriStore.oldDbName);
      } catch (e) {
        return withJournal();
      }
      // No such database: opening would make one, so the opening is called off.
      request.onupgradeneeded = function() { request.transaction.abort(); };
      request.onerror = function(e) {
        if (e && e.preventDefault) e.preventDefault();
        withJournal();
      };
      request.onsuccess = function() {
        var db = request.result;
        try {
          var tx = db.transaction('FILE_DATA', 'readonly');
          var store = tx.objectStore('FILE_DATA');
          files = {};
          MojimoriStore.names.forEach(function(name) {
            store.get(MojimoriStore.path(name)).onsuccess = function(e) {
              var entry = e.target.result;
              if (MojimoriStore.isObject(entry) && entry.contents instanceof Uint8Array)
                files[name] = entry.contents;
            };
          });
          tx.oncomplete = function() { db.close(); withJournal(); };
          tx.onabort = function() { db.close(); files = null; withJournal(); };
        } catch (e) {
          db.close();
          withJournal();
        }
      };
    },
    dropOld: function() {
      try { localStorage.removeItem(MojimoriStore.oldJournalKey); } catch (e) {}
      try { indexedDB.deleteDatabase(MojimoriStore.oldDbName); } catch (e) {}
    },

    // Fills the folder from the store: the newer of the record and the snapshot.
    mount: function(dir, names, saveSetCount) {
      MojimoriStore.dir = dir;
      MojimoriStore.names = names;
      MojimoriStore.saveSet = names.slice(0, saveSetCount);
      MojimoriStore.state = 0;
      MojimoriStore.problems = 0;
      MojimoriStore.damaged = [];
      MojimoriStore.aside = null;
      MojimoriStore.readOnly = false;
      var ended = false;
      var end = function(state) {
        if (ended) return false;
        ended = true;
        clearTimeout(deadline);
        MojimoriStore.state = state;
        return true;
      };
      // Nothing may come into the folder once the game has started without it.
      var deadline = setTimeout(function() { end(2); }, 2 * MojimoriStore.timeout);
      try {
        FS.mkdirTree(dir);
      } catch (e) {
        return void end(2);
      }
      var snapshot = MojimoriStore.readSnapshot();
      var fromSnapshot = function(record) {
        var files = {};
        if (record)
          for (var name in record.files)
            if (MojimoriStore.saveSet.indexOf(name) < 0) files[name] = record.files[name];
        for (var name2 in snapshot.files) files[name2] = snapshot.files[name2];
        return files;
      };
      MojimoriStore.open(function(db) {
        if (ended) return;
        if (!db || MojimoriStore.readOnly) {
          if (db) return void end(1);
          // No IndexedDB: what the snapshot holds, at least, is played on.
          if (snapshot) {
            MojimoriStore.seq = snapshot.seq;
            MojimoriStore.write(fromSnapshot(null));
          }
          return void end(2);
        }
        var decide = function(record) {
          if (ended) return;
          // A later version's record or snapshot: nothing is read, nothing is written.
          if (MojimoriStore.readOnly) return void end(1);
          var recordSeq = record ? record.seq : 0;
          MojimoriStore.seq = Math.max(recordSeq, snapshot ? snapshot.seq : 0);
          if (record) {
            MojimoriStore.stored = (MojimoriStore.problems & 1) ? null : record.files;
            MojimoriStore.storedSeq = record.seq;
          }
          if (snapshot && (!record || snapshot.seq > recordSeq)) {
            var files = fromSnapshot(record);
            MojimoriStore.write(files);
            // Kept until IndexedDB has it (commit drops it then).
            return void MojimoriStore.commit(files, MojimoriStore.seq + 1, function() { end(1); });
          }
          if (snapshot) MojimoriStore.dropSnapshot();  // older than the record
          if (record) {
            MojimoriStore.write(record.files);
            if (!(MojimoriStore.problems & 1)) return void end(1);
            // What could be read of a damaged record replaces it: told once, not at every start.
            return void MojimoriStore.commit(record.files, MojimoriStore.seq + 1, function() { end(1); });
          }
          // A record unusable as a whole: kept aside at once, so that it is told only once.
          if (MojimoriStore.aside)
            return void MojimoriStore.commit({}, MojimoriStore.seq + 1, function() { end(1); });
          if (MojimoriStore.problems & 1) return void end(1);
          MojimoriStore.readOld(function(old) {
            if (ended) return;
            if (!old) return void end(1);
            MojimoriStore.write(old);
            MojimoriStore.commit(old, MojimoriStore.seq + 1, function(ok) {
              if (ok) MojimoriStore.dropOld();
              end(1);
            });
          });
        };
        try {
          var tx = db.transaction(MojimoriStore.storeName, 'readonly');
          var request = tx.objectStore(MojimoriStore.storeName).get(MojimoriStore.recordKey);
          request.onsuccess = function() { decide(MojimoriStore.checkRecord(request.result)); };
          tx.onabort = function() {
            MojimoriStore.problems |= 1;
            decide(null);
          };
        } catch (e) {
          MojimoriStore.problems |= 1;
          decide(null);
        }
      });
    },
  },

  // fsync: the data folder's is the commit point (see above); any other is in memory.
  fd_sync__deps: ['$MojimoriStore', '$SYSCALLS', '$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (!MojimoriStore.dir || !MojimoriStore.isFolder(stream.node)) return 0;
    if (!MojimoriStore.wait) {
      var files = MojimoriStore.read();
      var last = MojimoriStore.inFlight ? MojimoriStore.latest : MojimoriStore.stored;
      if (MojimoriStore.same(files, last)) return 0;
      MojimoriStore.writeSnapshot(files, MojimoriStore.seq + 1);
      MojimoriStore.commit(files, MojimoriStore.seq + 1, function() {});
      return 0;
    }
    // Everything inside: the core calls fd_sync a second time when it wakes (Asyncify's
    // rewind), and that call must reach handleSleep whatever the folder holds by then.
    return Asyncify.handleSleep(function(wakeUp) {
      var files = MojimoriStore.read();
      if (MojimoriStore.inFlight === 0 && MojimoriStore.same(files, MojimoriStore.stored))
        return void wakeUp(0);
      MojimoriStore.commit(files, MojimoriStore.seq + 1, function(ok) {
        wakeUp(ok ? 0 : {{{ cDefine('EIO') }}});
      });
    });
  },

  // The folder and the names of the stored files, one per line, the save set first.
  mj_store_mount__deps: ['$MojimoriStore'],
  mj_store_mount: function(folder, names, saveSetCount) {
    MojimoriStore.mount(UTF8ToString(folder), UTF8ToString(names).split('\n'), saveSetCount);
  },
  // With wait 0 a flush of the folder does not wait for IndexedDB: the snapshot in
  // localStorage holds the save set at once (while the page is being hidden or closed).
  mj_store_wait__deps: ['$MojimoriStore'],
  mj_store_wait: function(wait) { MojimoriStore.wait = !!wait; },
  mj_store_state__deps: ['$MojimoriStore'],
  mj_store_state: function() { return MojimoriStore.state; },
  mj_store_problems__deps: ['$MojimoriStore'],
  mj_store_problems: function() { return MojimoriStore.problems; },
  // The names of the damaged entries found at mount, one a line ('' the record as a whole);
  // the caller frees the string.
  mj_store_damaged__deps: ['$MojimoriStore', '$stringToNewUTF8'],
  mj_store_damaged: function() { return stringToNewUTF8(MojimoriStore.damaged.join('\n')); },
});
