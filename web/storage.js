// The program's working directory in the browser: a file name and its bytes per record of
// an IndexedDB store, so that the password file and the user's own texts are there on the
// next visit. Where the browser keeps no storage, the files last as long as the page.
// Another tab of the site may change a file at any time: a file is read from the store
// when it is used, and each tab tells the others what it has written, so that the names
// and whether a file is there stay true too.

import { requestDone, transactionDone } from './indexed_db.js';

const databaseName = 'tasto';
const storeName = 'files';
const channelName = 'tasto-files';

export class WorkingDirectory {
  // `database` is null where there is no storage.
  constructor(database, files) {
    this.database = database;
    this.files = files;
    // Called when another tab has changed a file.
    this.changed = () => {};
    this.channel = globalThis.BroadcastChannel ? new BroadcastChannel(channelName) : null;
    if (this.channel) {
      this.channel.onmessage = async ({ data }) => {
        await this.read(data.name);
        this.changed();
      };
    }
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

  // The file as stored now, or null.
  async read(name) {
    if (this.database) {
      try {
        const store = this.database.transaction(storeName).objectStore(storeName);
        const stored = await requestDone(store.get(name));
        if (stored === undefined) this.files.delete(name);
        else this.files.set(name, new Uint8Array(stored));
      } catch (error) {
        console.error(`TASTO: cannot read ${name}`, error);
      }
    }
    return this.files.get(name) ?? null;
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
    this.channel?.postMessage({ name });
    return true;
  }
}
