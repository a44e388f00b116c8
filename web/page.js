// The page of the browser edition: loads the program, gives it the screen, the keys, the
// sound and the files, and starts it again when it has ended.

import createTasto from './tasto.js';
import { Announcer } from './announcer.js';
import { Journal } from './journal.js';
import { Keyboard, pageChords } from './keyboard.js';
import { learnLayout } from './keys.js';
import { onLanguageChange, tr, useProgram } from './messages.js';
import { ProgressView } from './progress.js';
import { Screen, fitScreen } from './screen.js';
import { Sound } from './sound.js';
import { WorkingDirectory } from './storage.js';

// More keys than a person types ahead; beyond them a key is dropped.
const keyQueueLimit = 256;
// A text to practise is at most 17,700 bytes; a larger one is still taken, so that the
// program can say so, but not one that would only fill the browser's storage.
const ownTextLimit = 1 << 20;

const screenElement = document.getElementById('screen');
const entryElement = document.getElementById('entry');
const readingElement = document.getElementById('screen-text');
const keysHelpElement = document.getElementById('keys-help');
const statusElement = document.getElementById('status');
const ownTextsElement = document.getElementById('own-texts');
const restartButton = document.getElementById('restart');
const addTextButton = document.getElementById('add-text');
const fileInput = document.getElementById('text-file');
const bar = document.getElementById('bar');

const screen = new Screen(screenElement);
const announcer = new Announcer({
  region: document.getElementById('announcer'),
  reading: readingElement,
  screen,
});
const keyboard = new Keyboard({
  entry: entryElement,
  screen: screenElement,
  keyTaken,
  // To the first of the page's buttons, wherever the focus was.
  leave: () => bar.querySelector('button:not([hidden])')?.focus(),
  tellDue: () => announcer.tellDue(),
});
const sound = new Sound();
let progress = null;
const journal = new Journal({ onKeeping: (error) => progress?.keeping(error) });
let directory = null;
let siteTexts = new Set();
let program = null;
let running = false;
let firstFrameDrawn = false;
// Whether every key is the exercise's now: closing the tab would lose the exercise.
let typing = false;

// Keys taken from the page's events and not yet read by the program, and the program's
// wait for the next one.
const keys = [];
let keyArrived = null;

function setState(state) {
  document.body.dataset.state = state;
}

// What the status line says, made again when the language changes.
let statusText = () => '';

// A line of the bar may grow it, which leaves the screen less room.
function say(text) {
  statusText = text;
  statusElement.textContent = text();
  fit();
}

function showOwnTexts() {
  const texts = directory?.names().filter((name) => /\.txt$/i.test(name)) ?? [];
  ownTextsElement.textContent = texts.length ? tr('Your texts: {1}', texts.join(', ')) : '';
  fit();
}

// The page's own texts, in the language in use.
function showTexts() {
  entryElement.setAttribute('aria-label', tr('The keys of the program TASTO'));
  readingElement.setAttribute('aria-label', tr('The screen of the program TASTO'));
  addTextButton.textContent = tr('Add a text (.txt)');
  addTextButton.title = tr("Adds a text for the text exercise (C) to the program's working directory");
  restartButton.textContent = tr('Start again');
  keysHelpElement.textContent = tr(
    'Tab leads to the buttons outside an exercise · {1}: from the screen to the buttons · {2}: which character is due',
    pageChords.leave.name, pageChords.tellDue.name);
  statusElement.textContent = statusText();
  showOwnTexts();
}

// The screen fills the room the window has, less what a touch keyboard covers. Browser
// zoom enlarges it, so the room is measured as at the zoom the page was opened with, and
// pinching keeps it.
const openedAtPixelRatio = window.devicePixelRatio;
function fit() {
  const zoom = window.devicePixelRatio / openedAtPixelRatio;
  const viewport = window.visualViewport;
  const height = viewport ? viewport.height * viewport.scale : window.innerHeight;
  fitScreen(screenElement, (window.innerWidth - 16) * zoom,
    (height - bar.offsetHeight - 16) * zoom);
}

// What the program calls: see src/web/.
const page = {
  drawRun(column, row, cells) {
    screen.drawRun(column, row, cells);
    if (!firstFrameDrawn) {
      firstFrameDrawn = true;
      performance.mark('tasto-first-frame');
    }
  },
  placeCursor: (column, row) => screen.placeCursor(column, row),
  showNotice: (text) => screen.showNotice(text),
  ringBell: () => screen.flash(),
  takeKey: () => (keys.length ? keys.shift() : -1),
  waitForKey(milliseconds) {
    if (keys.length) return Promise.resolve();
    announcer.settled();
    return new Promise((resolve) => {
      const timer = milliseconds >= 0 ? setTimeout(done, milliseconds) : null;
      function done() {
        clearTimeout(timer);
        keyArrived = null;
        resolve();
      }
      keyArrived = done;
    });
  },
  useKeysFor(typingNow, due, spots) {
    typing = typingNow;
    keyboard.useKeysFor(typingNow, spots);
    announcer.useKeysFor(typingNow, due);
  },
  audioSampleRate: () => sound.sampleRate(),
  playSamples: (samples) => sound.play(samples),
  files: {
    exists: (path) => (isSitePath(path) ? siteTexts.has(path) : directory.has(path)),
    // Those of the working directory for '', else those of the site's directory, which ends
    // in a slash.
    names: (siteDirectory) => (siteDirectory === '' ? directory.names()
      : [...siteTexts].filter((path) => path.startsWith(siteDirectory))
        .map((path) => path.slice(siteDirectory.length))
        .filter((name) => !name.includes('/'))),
    async read(path) {
      if (!isSitePath(path)) return directory.read(path);
      if (!siteTexts.has(path)) return null;
      try {
        const response = await fetch(path);
        return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
      } catch {
        return null;
      }
    },
    write: (name, bytes) => directory.write(name, bytes),
  },
  keepExercise: (record) => journal.keep(record),
  programEnded(exitCode, report) {
    running = false;
    typing = false;
    keyboard.useKeysFor(false, []);
    keys.length = 0;
    document.body.dataset.exitCode = exitCode;
    say(() => (report ? tr('The program has ended: {1}', report) : tr('The program has ended.')));
  },
};

// A name without a directory is one of the working directory; any other path a file of
// the site, such as texts/ta001.txt.
function isSitePath(path) {
  return path.includes('/');
}

function keyTaken(key) {
  if (!running) return;
  sound.start();
  if (keys.length >= keyQueueLimit) return;
  keys.push(key);
  keyArrived?.();
}

async function addOwnTexts(files) {
  const added = [];
  const refused = [];
  for (const file of files) {
    if (!/\.txt$/i.test(file.name) || file.size > ownTextLimit) {
      refused.push(file.name);
      continue;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (await directory.write(file.name, bytes)) added.push(file.name);
    else refused.push(file.name);
  }
  say(() => [
    added.length ? tr('Added: {1}. In the text exercise (C) type the name of the file.', added.join(', ')) : '',
    refused.length ? tr('Not added (only .txt up to 1 MB): {1}.', refused.join(', ')) : '',
  ].filter((message) => message !== '').join(' '));
  showOwnTexts();
}

async function run() {
  running = true;
  keys.length = 0;
  setState('running');
  restartButton.hidden = true;
  say(() => (directory.persistent ? '' : tr(
    'This browser keeps no files: the password and the texts added hold while the page is open.')));
  keyboard.focus();
  try {
    await program.ccall('tastoRun', 'number', [], [], { async: true });
  } catch (error) {
    running = false;
    say(() => tr('The program crashed: {1}', error));
    program = null;
  }
  setState('ended');
  restartButton.hidden = false;
  restartButton.focus();
}

async function start() {
  showTexts();
  onLanguageChange(showTexts);
  fit();
  window.addEventListener('resize', fit);
  window.visualViewport?.addEventListener('resize', fit);
  window.addEventListener('beforeunload', (event) => {
    if (typing) event.preventDefault();
  });
  restartButton.addEventListener('click', () => (program ? run() : location.reload()));
  addTextButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', () => {
    addOwnTexts([...fileInput.files]);
    fileInput.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    addOwnTexts([...event.dataTransfer.files]);
  });

  say(() => tr('Loading…'));
  const [workingDirectory, texts, module] = await Promise.all([
    WorkingDirectory.open(),
    fetch('texts/index.json').then((response) => response.json()),
    createTasto({ page }),
    document.fonts.load(`16px 'TASTO Mono'`),
    learnLayout(),
  ]);
  directory = workingDirectory;
  directory.changed = showOwnTexts;
  siteTexts = new Set(texts.map((name) => `texts/${name}`));
  program = module;
  useProgram(module);
  progress = new ProgressView({ journal, bar, backToScreen: () => keyboard.focus() });
  journal.keepLeftOver();
  showOwnTexts();
  run();
  keepForOffline();
}

// The service worker keeps the site once the page has loaded what it needs, which it then
// takes from the browser's cache instead of fetching it again.
function keepForOffline() {
  if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return;
  const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}

start().catch((error) => say(() => tr('TASTO cannot start: {1}', error)));

