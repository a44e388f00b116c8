// The program's working directory in the browser: a file name and its bytes per record of
// an IndexedDB store, so that the password file and the user's own texts are there on the
// next visit. Where the browser keeps no storage, the files last as long as the page.

const databaseName = 'tasto';
const storeName = 'files';

function requestDone(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function transactionDone(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });
}

export class WorkingDirectory {
  // `database` is null where there is no storage.
  constructor(database, files) {
    this.database = database;
    this.files = files;
  }

  static async open() {
    try {
      const opening = indexedDB.open(databaseName, 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore(storeName);
      const database = await requestDone(opening);
      const store = database.transaction(storeName).objectStore(storeName);
      const [names, contents] = await Promise.all(
        [requestDone(store.getAllKeys()), requestDone(store.getAll())]);
      const files = new Map(names.map((name, i) => [name, new Uint8Array(contents[i])]));
      // Asked for, not required: storage the browser may not clear when space runs short.
      navigator.storage?.persist?.().catch(() => {});
      return new WorkingDirectory(database, files);
    } catch (error) {
      console.warn('TASTO: no storage in this browser, files last as long as the page', error);
      return new WorkingDirectory(null, new Map());
    }
  }

  get persistent() {
    return this.database !== null;
  }

  has(name) {
    return this.files.has(name);
  }

  get(name) {
    return this.files.get(name);
  }

  names() {
    return [...this.files.keys()].sort();
  }

  // True once the file is stored; one record is written whole or not at all, so a failed
  // write leaves the former content.
  async write(name, bytes) {
    if (this.database) {
      try {
        const transaction = this.database.transaction(storeName, 'readwrite');
        transaction.objectStore(storeName).put(bytes, name);
        await transactionDone(transaction);
      } catch (error) {
        console.error(`TASTO: cannot store ${name}`, error);
        return false;
      }
    }
    this.files.set(name, bytes);
    return true;
  }
}
