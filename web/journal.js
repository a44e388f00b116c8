// The journal of progress in the browser: the file the terminal edition keeps, here as
// its bytes in the browser's storage for the site (IndexedDB). The journal module, which
// holds SQLite and the journal's own code, is loaded only when it is first needed.
//
// Every change runs under a lock that every tab of the site shares: read the latest
// bytes, open them, change them, store the new bytes. So two tabs finishing exercises at
// once keep both, and the stored bytes are always a whole journal, as one write of
// IndexedDB is stored whole or not at all.
//
// A finished exercise is stored at once as it came from the program, among those waiting,
// and leaves them in the same write that stores the journal holding it: one whose tab
// closed before the module was loaded is added at the next visit, and none is added twice.

import { requestDone, transactionDone } from './indexed_db.js';
import { languageInUse, tr } from './messages.js';

const databaseName = 'tasto-journal';
const storeName = 'journal';
const waitingName = 'waiting';
const fileKey = 'journal.sqlite3';
const lockName = 'tasto-journal';

// The faults the module answers with, 1 plus their place in JournalFault.
const faults = ['cannotOpen', 'locked', 'notADatabase', 'damaged', 'newerSchema',
  'notAJournal', 'diskFull', 'failed'];

// journalSetName's answer for a name the journal does not take.
const refusedName = -1;

export class JournalError extends Error {
  constructor(fault, detail) {
    super(`${fault}: ${detail}`);
    this.fault = fault;
    this.detail = detail;
  }
}

// Where the bytes are kept. Opened at the first use, not with the page.
class JournalStorage {
  #database = null;

  async #open() {
    if (this.#database) return this.#database;
    const opening = indexedDB.open(databaseName, 2);
    opening.onupgradeneeded = () => {
      const database = opening.result;
      if (!database.objectStoreNames.contains(storeName)) database.createObjectStore(storeName);
      if (!database.objectStoreNames.contains(waitingName))
        database.createObjectStore(waitingName, { autoIncrement: true });
    };
    this.#database = await requestDone(opening);
    // Asked for, not required: storage the browser may not clear when space runs short.
    navigator.storage?.persist?.().catch(() => {});
    return this.#database;
  }

  // The bytes kept, or an empty array where there is no journal yet.
  async read() {
    const database = await this.#open();
    const bytes = await requestDone(
      database.transaction(storeName).objectStore(storeName).get(fileKey));
    return bytes ? new Uint8Array(bytes) : new Uint8Array();
  }

  // Stores the journal's new bytes and drops the waiting exercises they now hold.
  async write(bytes, kept = []) {
    const transaction = (await this.#open()).transaction([storeName, waitingName], 'readwrite');
    transaction.objectStore(storeName).put(bytes, fileKey);
    for (const key of kept) transaction.objectStore(waitingName).delete(key);
    await transactionDone(transaction);
  }

  // An exercise, { record, finishedMs }, to be added to the journal.
  async wait(exercise) {
    const transaction = (await this.#open()).transaction(waitingName, 'readwrite');
    transaction.objectStore(waitingName).add(exercise);
    await transactionDone(transaction);
  }

  // The exercises waiting, in the order they came, each with its key.
  async waiting() {
    const store = (await this.#open()).transaction(waitingName).objectStore(waitingName);
    const [keys, exercises] = await Promise.all(
      [requestDone(store.getAllKeys()), requestDone(store.getAll())]);
    return keys.map((key, i) => ({ key, ...exercises[i] }));
  }

  async erase() {
    const transaction = (await this.#open()).transaction([storeName, waitingName], 'readwrite');
    transaction.objectStore(storeName).delete(fileKey);
    transaction.objectStore(waitingName).clear();
    await transactionDone(transaction);
  }
}

// The journal module's calls, with bytes and texts carried across its memory.
class JournalModule {
  constructor(module) {
    this.module = module;
  }

  static async load() {
    const { default: createJournal } = await import('./tasto-journal.js');
    return new JournalModule(await createJournal());
  }

  #check(code) {
    if (code === 0) return;
    const detail = this.module.ccall('journalDetail', 'string', [], []);
    throw new JournalError(faults[code - 1] ?? 'failed', detail);
  }

  // Calls `name` with the bytes in the module's memory and any further arguments.
  #withBytes(name, bytes, ...more) {
    const module = this.module;
    const at = module._malloc(Math.max(bytes.length, 1));
    try {
      module.HEAPU8.set(bytes, at);
      return module.ccall(name, 'number', ['number', 'number', ...more.map(() => 'number')],
        [at, bytes.length, ...more]);
    } finally {
      module._free(at);
    }
  }

  useLanguage(code) {
    this.module.ccall('journalUseLanguage', null, ['string'], [code]);
  }

  open(bytes) {
    this.#check(this.#withBytes('journalOpen', bytes));
  }

  record(record, finishedMs) {
    this.#check(this.#withBytes('journalRecord', record, finishedMs));
  }

  // The report's page, or '' where the journal holds no exercise.
  report(heading) {
    this.#check(this.module.ccall('journalReport', 'number', ['string'], [heading]));
    return this.module.ccall('journalText', 'string', [], []);
  }

  // Counts what the other journal's bytes added and what was here already.
  merge(bytes) {
    this.#check(this.#withBytes('journalMerge', bytes));
    return {
      added: this.module.ccall('journalAdded', 'number', [], []),
      alreadyThere: this.module.ccall('journalAlreadyThere', 'number', [], []),
    };
  }

  name() {
    this.#check(this.module.ccall('journalName', 'number', [], []));
    return this.module.ccall('journalText', 'string', [], []);
  }

  // False for a name the journal does not take.
  setName(name) {
    const code = this.module.ccall('journalSetName', 'number', ['string'], [name]);
    if (code === refusedName) return false;
    this.#check(code);
    return true;
  }

  bytes() {
    this.#check(this.module.ccall('journalTakeBytes', 'number', [], []));
    const at = this.module.ccall('journalData', 'number', [], []);
    const size = this.module.ccall('journalSize', 'number', [], []);
    return this.module.HEAPU8.slice(at, at + size);
  }
}

// Runs `work` while no other tab of the site works on the journal. Browsers without the
// lock (pages not served securely) run it at once: a tab may then lose another's
// exercise, but the stored journal stays whole.
function underLock(work) {
  return navigator.locks ? navigator.locks.request(lockName, work) : work();
}

// What a fault of the storage or of the module is to the learner.
function reasonOf(error) {
  if (error instanceof JournalError && error.ofFile) {
    if (error.fault === 'newerSchema') return tr('it was written by a newer TASTO');
    if (error.fault === 'damaged') return tr('it is damaged');
    if (['notADatabase', 'notAJournal'].includes(error.fault)) return tr('it is no TASTO journal');
  }
  if (error instanceof JournalError) {
    if (error.fault === 'newerSchema') return tr('the journal kept here was written by a newer TASTO');
    if (['notADatabase', 'damaged', 'notAJournal'].includes(error.fault))
      return tr('the journal kept here is damaged');
    return `${tr('the journal could not be written')} (${error.detail})`;
  }
  if (error?.name === 'QuotaExceededError') return tr("the browser's storage for this site is full");
  if (error?.name === 'JournalLoadError') return tr('the journal could not be loaded');
  return tr('this browser does not let the page store data');
}

export class Journal {
  #storage = new JournalStorage();
  #module = null;
  // Exercises finished and not yet among those waiting in the storage, with the moment
  // their results were shown.
  #unstored = [];
  #work = Promise.resolve();

  // `onKeeping(error)` hears after every attempt to keep exercises: null when all are
  // kept, else the error that kept them out (reasonOf says it to the learner).
  constructor({ onKeeping = () => {} } = {}) {
    this.onKeeping = onKeeping;
  }

  async #loaded() {
    if (!this.#module) {
      this.#module = JournalModule.load().catch((error) => {
        this.#module = null;
        throw Object.assign(new Error(String(error)), { name: 'JournalLoadError' });
      });
    }
    const module = await this.#module;
    module.useLanguage(languageInUse());
    return module;
  }

  // One piece of work at a time in this tab, each after the one before.
  #queue(work) {
    const done = this.#work.then(work);
    this.#work = done.catch(() => {});
    return done;
  }

  // The journal as stored, opened in the module; `change(module)` may alter it, and what
  // it returns is given back once the new bytes are stored.
  #change(change) {
    return underLock(async () => {
      const [module, bytes] = await Promise.all([this.#loaded(), this.#storage.read()]);
      module.open(bytes);
      const answer = change(module);
      await this.#storage.write(module.bytes());
      return answer;
    });
  }

  // A record as the program hands it over, at the moment its results were shown. It is
  // kept at once; one that cannot be stored waits in this tab for the next exercise.
  keep(record) {
    this.#unstored.push({ record, finishedMs: Date.now() });
    this.#keepWaiting();
  }

  // Adds what waits from earlier visits, if anything does; the module is loaded only then.
  async keepLeftOver() {
    try {
      if ((await this.#storage.waiting()).length) this.#keepWaiting();
    } catch {
      // A browser that stores nothing has nothing left over.
    }
  }

  #keepWaiting() {
    this.#queue(async () => {
      while (this.#unstored.length) {
        await this.#storage.wait(this.#unstored[0]);
        this.#unstored.shift();
      }
      await underLock(async () => {
        const [module, bytes, waiting] = await Promise.all(
          [this.#loaded(), this.#storage.read(), this.#storage.waiting()]);
        if (waiting.length === 0) return;
        module.open(bytes);
        for (const { record, finishedMs } of waiting) module.record(record, finishedMs);
        await this.#storage.write(module.bytes(), waiting.map(({ key }) => key));
      });
    }).then(() => this.onKeeping(null), (error) => {
      console.error('TASTO: exercises not kept', error);
      this.onKeeping(error);
    });
  }

  // The report's page for what is stored, or '' where no exercise is, and the learner's
  // name.
  report(heading) {
    return this.#queue(async () => {
      const [module, bytes] = await Promise.all([this.#loaded(), this.#storage.read()]);
      if (bytes.length === 0) return { page: '', name: '' };
      module.open(bytes);
      return { page: module.report(heading), name: module.name() };
    });
  }

  // Brings in the exercises of another journal file, each once. A file that is no
  // journal, or is damaged, throws a JournalError marked `ofFile`, and nothing changes.
  merge(file) {
    return this.#queue(() => this.#change((module) => {
      try {
        return module.merge(file);
      } catch (error) {
        throw Object.assign(error, { ofFile: true });
      }
    }));
  }

  // False, and nothing changed, for a name the journal does not take.
  setName(name) {
    return this.#queue(() => this.#change((module) => module.setName(name)));
  }

  // The stored file as it is, whole: the bytes of the last stored change.
  file() {
    return this.#queue(() => this.#storage.read());
  }

  erase() {
    return this.#queue(() => underLock(() => this.#storage.erase()));
  }

  reasonOf(error) {
    return reasonOf(error);
  }
}
