// The journal in the page: exercises kept in the browser's storage, shown under
// "Napredak" by the report of `tasto stats --html`, kept over reloads and without a
// network, handed to the terminal edition as its own file, and kept whole from two tabs.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import {
  keepScreenshot, launchBrowser, serveSite, sourceDirectory, textAt, typeCharacters, visit,
  waitForText,
} from './harness.mjs';

const terminalProgram = resolve(sourceDirectory, process.env.TASTO_PROGRAM ?? 'build/tasto');

let server;
let browser;
let downloads;

before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
  downloads = mkdtempSync(join(tmpdir(), 'tasto-web-journal-'));
});

after(async () => {
  await browser?.close();
  server?.stop();
  rmSync(downloads, { recursive: true, force: true });
});

// Position p of the drill's line stands at column 2p + 3 of row 8.
const drillPositions = 35;

// Starts the lowercase drill from the main menu and gives the characters it dealt.
async function startDrill(page) {
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  await page.keyboard.press('Enter');
  await waitForText(page, '< Vježbe >');
  await page.keyboard.type('s');
  await waitForText(page, '< Samo mala slova >');
  await page.keyboard.press('Space');
  await waitForText(page, 'Iza svaka 3 znaka stavite razmak');
  const dealt = [...await textAt(page, 1, 8, 80)];
  return Array.from({ length: drillPositions }, (_, i) => dealt[2 * (i + 1) + 2]);
}

// The fifth position first gets a wrong letter, then its own.
function withOneError(expected) {
  const wrong = expected[4] === 'q' ? 'w' : 'q';
  return { wrong, keys: expected.slice(0, 4).join('') + wrong + expected.slice(4).join('') };
}

// Opens the view, or shows it again where it is open.
async function openProgress(page) {
  if (await page.$eval('#progress', (view) => !view.hidden)) await page.click('#progress-button');
  await page.click('#progress-button');
  await page.waitForFunction(() => !document.querySelector('#progress').hasAttribute('aria-busy')
    && !document.querySelector('#progress').hidden);
}

// The report's tables as rows of cell texts, by their ids.
function reportTables(page) {
  return page.$eval('#progress-report', (frame) => Object.fromEntries(
    Array.from(frame.contentDocument.querySelectorAll('table[id]'), (table) => [table.id,
      Array.from(table.rows, (row) => Array.from(row.cells, (cell) => cell.textContent))])));
}

async function exercisesShown(page) {
  await openProgress(page);
  if (await page.$eval('#progress-report', (frame) => frame.hidden)) return [];
  return (await reportTables(page)).exercises.slice(1);
}

test('a drill with one error shows in Napredak with its rate, after a reload and without a network', async () => {
  const { page, errors } = await visit(browser, server.address);
  const expected = await startDrill(page);
  // The journal's module is not loaded before the first exercise is finished.
  const loaded = await page.evaluate(() =>
    performance.getEntriesByType('resource').map((entry) => entry.name));
  assert.deepEqual(loaded.filter((name) => name.includes('tasto-journal')), []);
  const { wrong, keys } = withOneError(expected);
  await typeCharacters(page, keys);
  await waitForText(page, 'Broj grešaka:');
  const shownRate = (await textAt(page, 3, 18, 60)).match(/(\d+)/)[1];

  await openProgress(page);
  await keepScreenshot(page, 'progress.png');
  const tables = await reportTables(page);
  const [exercise] = tables.exercises.slice(1);
  assert.equal(exercise[2], 'Samo mala slova');
  assert.equal(exercise[4], '1');
  assert.ok(exercise.includes(shownRate), `${shownRate} in ${exercise}`);
  const instead = tables.substitutions.slice(1);
  assert.deepEqual(instead, [[expected[4], wrong, '1']]);

  // Escape goes back to the screen, which has the keys again.
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#progress', (view) => view.hidden), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'entry');
  await waitForText(page, 'Da li želite nastaviti vježbati ? [D/N]');
  // So does the button again, which the view leaves uncovered; what it covers is inert.
  await openProgress(page);
  assert.equal(await page.$eval('#screen-box', (box) => box.inert), true);
  await page.click('#progress-button');
  assert.equal(await page.$eval('#progress', (view) => view.hidden), true);
  assert.equal(await page.$eval('#screen-box', (box) => box.inert), false);

  await page.reload();
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  assert.equal((await exercisesShown(page)).length, 1);

  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  assert.deepEqual((await exercisesShown(page)).map((row) => row[4]), ['1']);
  assert.deepEqual(errors, []);
});

test('a browser that stores nothing: practice goes on and a line says that progress is not kept', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1100, height: 760 });
  // As in a private window that refuses the site's storage.
  await page.evaluateOnNewDocument(() => {
    indexedDB.open = () => { throw new DOMException('The user denied permission.', 'SecurityError'); };
  });
  await page.goto(server.address);
  const expected = await startDrill(page);
  await typeCharacters(page, withOneError(expected).keys);
  await waitForText(page, 'Da li želite nastaviti vježbati ? [D/N]');
  await page.waitForFunction(() => document.querySelector('#journal-note').textContent !== '');
  assert.equal(await page.$eval('#journal-note', (note) => note.textContent),
    'Napredak se ne čuva: ovaj preglednik stranici ne dopušta spremanje podataka.');
  await keepScreenshot(page, 'progress-not-kept.png');
  await page.keyboard.type('d');
  await page.keyboard.press('Space');
  await waitForText(page, 'Iza svaka 3 znaka stavite razmak');
  await context.close();
});

test('an exercise the journal module could not be loaded for is kept at the next visit', async () => {
  const { page, errors } = await visit(browser, server.address);
  // The module's code does not arrive, as when the network goes in the middle of a visit.
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  const withoutModule = (request) => (request.url().endsWith('/tasto-journal.wasm')
    ? request.abort() : request.continue());
  page.on('request', withoutModule);
  await page.reload();
  const expected = await startDrill(page);
  await typeCharacters(page, withOneError(expected).keys);
  await waitForText(page, 'Da li želite nastaviti vježbati ? [D/N]');
  await page.waitForFunction(() => document.querySelector('#journal-note').textContent !== '');
  assert.match(await page.$eval('#journal-note', (note) => note.textContent),
    /^Napredak se ne čuva: dnevnik se ne može učitati/);

  page.off('request', withoutModule);
  await page.setRequestInterception(false);
  await page.reload();
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  assert.deepEqual((await exercisesShown(page)).map((row) => row[4]), ['1']);
  assert.deepEqual(errors, []);
});

test('the downloaded journal is one the terminal edition reads as its own', async () => {
  const { page, errors } = await visit(browser, server.address);
  const expected = await startDrill(page);
  await typeCharacters(page, withOneError(expected).keys);
  await waitForText(page, 'Broj grešaka:');
  await openProgress(page);
  const client = await page.createCDPSession();
  await client.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#journal-download');
  const file = join(downloads, 'journal.sqlite3');
  for (let tries = 0; !readdirSync(downloads).includes('journal.sqlite3') && tries < 100; ++tries)
    await new Promise((done) => setTimeout(done, 50));

  assert.equal(execFileSync('sqlite3', [file, 'PRAGMA integrity_check'], { encoding: 'utf8' }), 'ok\n');
  const csv = execFileSync(terminalProgram, ['stats', '--csv'],
    { encoding: 'utf8', env: { ...process.env, TASTO_JOURNAL: file } }).trim().split('\n');
  assert.equal(csv.length, 2, csv.join('\n'));
  const [header, row] = csv.map((line) => line.split(','));
  const field = (name) => row[header.indexOf(name)];
  assert.equal(field('kind'), 'drill');
  assert.equal(field('errors'), '1');
  assert.equal(field('keys'), String(drillPositions));
  assert.deepEqual(errors, []);
});

// A journal as the terminal edition writes it: the version-1 fixture merged into a fresh
// one by `tasto stats --merge`.
function terminalJournal() {
  const older = join(downloads, 'older.sqlite3');
  const terminal = join(downloads, 'terminal.sqlite3');
  execFileSync('sqlite3', [older], {
    input: readFileSync(join(sourceDirectory, 'tests/journal/fixtures/journal-v1.sql')) });
  execFileSync(terminalProgram, ['stats', '--merge', older],
    { env: { ...process.env, TASTO_JOURNAL: terminal } });
  return { older, terminal };
}

async function bringIn(page, file) {
  const input = await page.$('#journal-file');
  await page.$eval('#progress-message', (message) => { message.textContent = ''; });
  await input.uploadFile(file);
  await page.waitForFunction(() => document.querySelector('#progress-message').textContent !== '');
  return page.$eval('#progress-message', (message) => message.textContent);
}

test('a terminal journal brought in twice adds its exercises once; what is no journal is refused', async () => {
  const { page, errors } = await visit(browser, server.address);
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  const { older, terminal } = terminalJournal();
  const notAJournal = join(downloads, 'notes.sqlite3');
  writeFileSync(notAJournal, 'id,finished\n1,2026-12-22\n');

  await openProgress(page);
  assert.match(await bringIn(page, terminal), /terminal\.sqlite3: 4 /);
  await keepScreenshot(page, 'progress-brought-in.png');
  const once = await exercisesShown(page);
  assert.equal(once.length, 4);
  assert.match(await bringIn(page, terminal), /nema ništa novo/);
  assert.match(await bringIn(page, older), /nema ništa novo/);
  assert.match(await bringIn(page, notAJournal), /nije učitana: nije dnevnik programa TASTO/);
  assert.deepEqual(await exercisesShown(page), once);

  // The learner's name is kept in the journal, shown again when the view opens.
  await page.type('#learner-name', 'Ana Horvat');
  await page.click('#learner-name-save');
  await page.waitForFunction(() => document.querySelector('#progress-message').textContent
    === 'Ime je spremljeno.');
  await page.keyboard.press('Escape');
  await openProgress(page);
  assert.equal(await page.$eval('#learner-name', (field) => field.value), 'Ana Horvat');

  // English for a learner who picks it, the report too, and still after a reload.
  await page.select('#page-language', 'en');
  await page.waitForFunction(() => document.querySelector('#progress-button').textContent === 'Progress'
    && !document.querySelector('#progress').hasAttribute('aria-busy'));
  await keepScreenshot(page, 'progress-english.png');
  await page.reload();
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  assert.equal(await page.$eval('#progress-button', (button) => button.textContent), 'Progress');
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
  assert.deepEqual(errors, []);
});

test('two tabs finishing exercises at once keep both', async () => {
  const context = await browser.createBrowserContext();
  const tabs = [];
  for (let i = 0; i < 2; ++i) {
    const page = await context.newPage();
    await page.goto(server.address);
    tabs.push({ page, keys: withOneError(await startDrill(page)).keys });
  }
  // All but the last key in each, then the last keys together.
  for (const { page, keys } of tabs) await typeCharacters(page, keys.slice(0, -1));
  await Promise.all(tabs.map(({ page, keys }) => typeCharacters(page, keys.slice(-1))));
  // A tab in the background paints nothing until it is in front.
  for (const { page } of tabs) {
    await page.bringToFront();
    await waitForText(page, 'Broj grešaka:');
  }
  // Each tab keeps its exercise under the lock shared by the site's tabs.
  const [{ page }] = tabs;
  await page.bringToFront();
  let shown = [];
  for (let tries = 0; shown.length < 2 && tries < 40; ++tries) {
    await new Promise((done) => setTimeout(done, 100));
    shown = await exercisesShown(page);
    await page.keyboard.press('Escape');
  }
  assert.equal(shown.length, 2);
  await context.close();
});
