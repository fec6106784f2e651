// The save folder's files in the browser's storage (IndexedDB). Each file has two stored copies,
// each with its length and checksum: a write goes to the copy that does not hold the newest good
// one, and reading takes the newest copy whose checksum holds. A write the browser cut short (the
// tab closed, the phone switched off) or a record spoilt or lost leaves the copy before it.
//
// Writing starts in the same task as the request (no read of the storage first), so a write asked
// for while the page is being hidden or closed is already in the browser's hands when the page
// goes. Writes are IndexedDB transactions on one store, which the browser runs in order.
'use strict';

const ToppleSaves = (() => {
  const databaseName = 'topple-saves';
  const storeName = 'copies';

  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });

  function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  const isIntact = (copy) => copy.bytes instanceof Uint8Array && copy.bytes.length === copy.size &&
                             crc32(copy.bytes) === copy.sum;

  function sameBytes(a, b) {
    if (a === undefined || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  function request(operation) {
    return new Promise((done, fail) => {
      operation.onsuccess = () => done(operation.result);
      operation.onerror = () => fail(operation.error);
    });
  }

  function openDatabase() {
    const opening = indexedDB.open(databaseName, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(storeName);
    return request(opening);
  }

  // Per file name: the newest intact copy (its slot and serial) and the bytes last sent or read.
  const files = new Map();
  let database = null;
  let writing = 0;

  // The newest intact copy of every file, as { name: { slot, serial, bytes } }.
  async function readCopies(db) {
    const store = db.transaction(storeName, 'readonly').objectStore(storeName);
    const [keys, copies] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    const newest = new Map();
    keys.forEach(([name, slot], i) => {
      const copy = copies[i];
      if (!isIntact(copy)) {
        console.error(`topple: the stored copy ${slot} of ${name} is damaged; the other copy is read`);
        return;
      }
      const best = newest.get(name);
      if (best === undefined || copy.serial > best.serial) newest.set(name, { slot, serial: copy.serial, bytes: copy.bytes });
    });
    return newest;
  }

  // The files the page's earlier builds stored (emscripten's IDBFS: a database named after the
  // folder, a record per path), as [name, bytes]; none when there is no such database.
  async function readEarlierFiles(folder) {
    const databases = (await indexedDB.databases?.()) ?? [];
    if (!databases.some((known) => known.name === folder)) return [];
    const earlier = await request(indexedDB.open(folder));
    try {
      if (!earlier.objectStoreNames.contains('FILE_DATA')) return [];
      const store = earlier.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const [paths, records] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
      return paths.flatMap((path, i) => {
        const name = path.slice(folder.length + 1);
        const isFile = path.startsWith(folder + '/') && !name.includes('/') && records[i].contents instanceof Uint8Array;
        return isFile ? [[name, records[i].contents]] : [];
      });
    } finally {
      earlier.close();
    }
  }

  // The stored files into `folder` (FS, emscripten's file system); resolves once they are there.
  // With nothing stored yet, the earlier builds' files are read instead; the game's first write
  // through stores them here.
  async function load(folder) {
    database = await openDatabase();
    const copies = await readCopies(database);
    for (const [name, copy] of copies) {
      FS.writeFile(`${folder}/${name}`, copy.bytes);
      files.set(name, { good: { slot: copy.slot, serial: copy.serial }, sent: copy.bytes, serial: copy.serial });
    }
    if (copies.size > 0) return;
    for (const [name, bytes] of await readEarlierFiles(folder)) FS.writeFile(`${folder}/${name}`, bytes);
  }

  // The folder's files written through to the storage: the changed ones, and the removal of those
  // no longer there. `stored(error)` is called once the browser has kept the write (or failed it).
  function store(folder, stored) {
    if (database === null) {
      stored(new Error('the browser gives the page no storage'));
      return;
    }
    const transaction = database.transaction(storeName, 'readwrite');
    const copies = transaction.objectStore(storeName);
    const written = [];
    const present = new Set();
    for (const name of FS.readdir(folder)) {
      const path = `${folder}/${name}`;
      if (!FS.isFile(FS.stat(path).mode)) continue;
      present.add(name);
      const bytes = FS.readFile(path);
      const file = files.get(name) ?? { good: null, sent: undefined, serial: 0 };
      files.set(name, file);
      if (sameBytes(file.sent, bytes)) continue;
      // Never over the newest good copy: a write cut short must leave it.
      const slot = file.good?.slot === 0 ? 1 : 0;
      const serial = ++file.serial;
      copies.put({ serial, size: bytes.length, sum: crc32(bytes), bytes }, [name, slot]);
      file.sent = bytes;
      written.push({ file, slot, serial });
    }
    for (const [name] of files) {
      if (present.has(name)) continue;
      copies.delete(IDBKeyRange.bound([name, 0], [name, 1]));
      files.delete(name);
    }
    ++writing;
    transaction.oncomplete = () => {
      --writing;
      for (const { file, slot, serial } of written)
        if (file.good === null || serial > file.good.serial) file.good = { slot, serial };
      stored(null);
    };
    transaction.onabort = () => {
      --writing;
      // What was not kept is sent again by the next write.
      for (const { file } of written) file.sent = undefined;
      stored(transaction.error ?? new Error('the write was aborted'));
    };
    transaction.commit?.();
  }

  return {
    load, store, crc32, databaseName, storeName,
    get writing() { return writing > 0; },
  };
})();

// The page's side of the game's save folder (src/app/web_main.cpp calls these).
Module.loadSaves = (folder) => {
  ToppleSaves.load(folder)
    .catch((error) => console.error('topple: the stored save files cannot be read: ' + error))
    .then(() => Module.startGame());
};

Module.storeSaves = (folder) => {
  Module.storing = true;
  ToppleSaves.store(folder, (error) => {
    if (error) console.error('topple: the save files cannot be stored: ' + error);
    Module.storing = ToppleSaves.writing;
    Module.savesStored = (Module.savesStored || 0) + 1;
  });
};
