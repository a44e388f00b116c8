// The browser edition's figures: the size of what a visit loads, the time to the first
// drawn screen in headless chromium, the main thread's time per key in a drill, and the
// time the page costs while it waits. The key and the idle menu stand beside floors
// measured in the same run, in turns: a key typed into a plain text field of the same
// chromium, and a blank page, whose CPU is counted over every process of the browser.

import { readFileSync, readdirSync, statSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import {
  launchBrowser, serveSite, siteDirectory, visit, waitForText,
} from '../../tests/web/harness.mjs';
import { keysTyped, openDrill, openTextField } from './typed_pages.mjs';

const runs = Number(process.env.TASTO_BENCH_RUNS ?? 7);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function compressed(path) {
  const bytes = readFileSync(path);
  return {
    raw: bytes.length,
    gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
}

function sum(sizes) {
  return sizes.reduce((a, b) => ({
    raw: a.raw + b.raw, gzip: a.gzip + b.gzip, brotli: a.brotli + b.brotli }));
}

function filesUnder(directory) {
  return readdirSync(directory).flatMap((name) => {
    const path = join(directory, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const ms = (value) => `${value.toFixed(2)} ms`;
const results = [];
function report(name, value, shown, target, met) {
  results.push({ name, value, shown, target, verdict: met ? 'met' : 'NOT MET' });
}

// Main-thread time (all tasks: script, style, layout, paint) since the last call.
async function mainThreadClock(page) {
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  let last = 0;
  const read = async () => {
    const { metrics } = await client.send('Performance.getMetrics');
    return metrics.find((metric) => metric.name === 'TaskDuration').value * 1000;
  };
  last = await read();
  return async () => {
    const now = await read();
    const spent = now - last;
    last = now;
    return spent;
  };
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

async function firstFrameTimes(browser, address) {
  const cold = [];
  const warm = [];
  for (let run = 0; run < runs; ++run) {
    const { context, page } = await visit(browser, address);
    await waitForText(page, 'Program za učenje');
    cold.push(await page.evaluate(
      () => performance.getEntriesByName('tasto-first-frame')[0].startTime));
    // A second visit: the service worker serves the site from its cache.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await waitForText(page, 'Program za učenje');
    warm.push(await page.evaluate(
      () => performance.getEntriesByName('tasto-first-frame')[0].startTime));
    await context.close();
  }
  return { cold: median(cold), warm: median(warm) };
}

// Main-thread milliseconds a key of a drill and of a plain text field, typed key by key in
// turns, so that the machine's load falls on both alike. Each page is in a browser of its
// own, where it is the page shown, which a page in the background would not be painted as.
async function keyTimes(drillBrowser, fieldBrowser, address) {
  const pages = [await openDrill(drillBrowser, address), await openTextField(fieldBrowser)];
  const clocks = await Promise.all(pages.map(({ page }) => mainThreadClock(page)));
  const keys = keysTyped;
  for (let position = 1; position <= keys; ++position) {
    // Which goes first changes from key to key.
    for (const typed of position % 2 ? pages : [...pages].reverse()) await typed.type(position);
  }
  const [drill, field] = await Promise.all(clocks.map(async (spent) => (await spent()) / keys));
  await Promise.all(pages.map(({ context }) => context.close()));
  return { drill, field };
}

// Main-thread milliseconds per second of waiting on a screen, over five seconds.
async function idleTime(browser, address, reach) {
  const { context, page } = await visit(browser, address);
  await waitForText(page, 'Program za učenje');
  await reach(page);
  await sleep(1000);
  const spent = await mainThreadClock(page);
  await sleep(5000);
  const perSecond = (await spent()) / 5;
  await context.close();
  return perSecond;
}

// CPU milliseconds used so far by the browser and every process it started (renderers,
// the GPU and audio services, utilities), from /proc.
const clockTicksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());
function browserCpuMs(browser) {
  const parents = new Map();
  const ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // The command may hold blanks and brackets: the fields follow its last ')'.
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  const root = browser.process().pid;
  const inBrowser = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) if (at === root) return true;
    return false;
  };
  let total = 0;
  for (const [pid, used] of ticks) if (inBrowser(pid)) total += used;
  return (total * 1000) / clockTicksPerSecond;
}

// CPU milliseconds a second of each whole browser while its page waits, over the same
// twenty seconds, so that the machine's load falls on all alike: /proc counts in hundredths
// of a second, which makes a step of 0.5 ms a second. `opened` holds a browser and the
// page it waits with.
async function browsersIdleCpu(opened) {
  const seconds = 20;
  await sleep(3000);
  const before = opened.map(({ browser }) => browserCpuMs(browser));
  await sleep(seconds * 1000);
  const perSecond = opened.map(({ browser }, index) =>
    (browserCpuMs(browser) - before[index]) / seconds);
  await Promise.all(opened.map(({ context }) => context.close()));
  return perSecond;
}

// The site's parts by what they are and when a visit loads them: the program and its
// journal module are built from C++ (each a .wasm and the .js that loads it), the page is
// the page's own html, css and js, the service worker carries the list of the site's files
// with their digests and is fetched once the page has loaded.
const programFiles = ['tasto.wasm', 'tasto.js'];
const journalFiles = ['tasto-journal.wasm', 'tasto-journal.js'];
const workerFiles = ['sw.js'];
const pageFiles = readdirSync(siteDirectory).filter((name) => /\.(html|css|js)$/.test(name)
  && ![...programFiles, ...journalFiles, ...workerFiles].includes(name));
const sizeOf = (names) => sum(names.map((name) => compressed(join(siteDirectory, name))));
const gzipAndRaw = (size) => `${kb(size.gzip)} (raw ${kb(size.raw)})`;
const program = sizeOf(programFiles);
const page = sizeOf(pageFiles);
const font = sizeOf(['fonts/DejaVuSansMono.ttf']);
const site = sum(filesUnder(siteDirectory).map(compressed));
report('program (tasto.wasm + tasto.js), gzip', program.gzip,
  `${kb(program.gzip)} (brotli ${kb(program.brotli)}, raw ${kb(program.raw)})`, '< 150 KiB', program.gzip < 150 * 1024);
report('page (its own html, css, js), gzip', page.gzip, gzipAndRaw(page), '< 20 KiB', page.gzip < 20 * 1024);
report('screen font, gzip', font.gzip, gzipAndRaw(font), 'for reference', true);
report('what the first screen waits for (program, page, font), gzip', program.gzip + page.gzip + font.gzip,
  kb(program.gzip + page.gzip + font.gzip), 'for reference', true);
const journal = sizeOf(journalFiles);
report('journal module, loaded at an exercise\'s end, gzip', journal.gzip, gzipAndRaw(journal), 'for reference', true);
const worker = sizeOf(workerFiles);
report('service worker with the site\'s list, gzip', worker.gzip, gzipAndRaw(worker), 'for reference', true);
report('whole site with font and texts, gzip', site.gzip, gzipAndRaw(site), 'for reference', true);

const server = await serveSite();
const browser = await launchBrowser();
try {
  const first = await firstFrameTimes(browser, server.address);
  report('first drawn screen, first visit', first.cold, ms(first.cold), '< 1000 ms', first.cold < 1000);
  report('first drawn screen, second visit', first.warm, ms(first.warm), '< 500 ms', first.warm < 500);

  const drill = [];
  const field = [];
  const fieldBrowser = await launchBrowser();
  try {
    for (let run = 0; run < runs; ++run) {
      const times = await keyTimes(browser, fieldBrowser, server.address);
      drill.push(times.drill);
      field.push(times.field);
    }
  } finally {
    await fieldBrowser.close();
  }
  const keyRatio = median(drill.map((time, run) => time / field[run]));
  report('main thread per drill key, against a text field', keyRatio,
    `${keyRatio.toFixed(2)}x (${ms(median(drill))} against ${ms(median(field))})`, '<= 1.5x', keyRatio <= 1.5);

  const toMenu = async (page) => {
    await page.keyboard.press('Enter');
    await waitForText(page, '< Vježbe >');
  };
  // The menu reached with a key, which lets the page's audio in, as a learner's would.
  // The menu and a blank page each in a browser of its own, both started for this, so
  // that neither carries what the runs before left running (the site's service worker).
  const blank = [];
  const idleMenu = [];
  const [menuBrowser, blankBrowser] = await Promise.all([launchBrowser(), launchBrowser()]);
  try {
    for (let run = 0; run < Math.min(runs, 5); ++run) {
      const blankContext = await blankBrowser.createBrowserContext();
      const blankPage = await blankContext.newPage();
      await blankPage.setContent('<!doctype html><title>blank</title>');
      const menuVisit = await visit(menuBrowser, server.address);
      await waitForText(menuVisit.page, 'Program za učenje');
      await toMenu(menuVisit.page);
      const [menuTime, blankTime] = await browsersIdleCpu([
        { browser: menuBrowser, context: menuVisit.context },
        { browser: blankBrowser, context: blankContext }]);
      idleMenu.push(menuTime);
      blank.push(blankTime);
    }
  } finally {
    await Promise.all([menuBrowser.close(), blankBrowser.close()]);
  }
  const idleExtra = median(idleMenu.map((time, run) => time - blank[run]));
  report('whole browser while the menu waits, beyond a blank page', idleExtra,
    `${ms(idleExtra)} per s (${ms(median(idleMenu))} against ${ms(median(blank))})`, '<= 2 ms per s',
    idleExtra <= 2);
  const menu = await idleTime(browser, server.address, toMenu);
  report('main thread while the menu waits', menu, `${ms(menu)} per s`, '< 1 ms per s', menu < 1);
  const clock = await idleTime(browser, server.address, async (page) => {
    await toMenu(page);
    await page.keyboard.type('t');
    await sleep(500);
  });
  // One frame a second, for the clock's next second: under 1% of a core.
  report('main thread while the clock runs', clock, `${ms(clock)} per s`, '< 10 ms per s', clock < 10);
  const title = await idleTime(browser, server.address, async () => {});
  // Two repaints of the blinking cells a second.
  report('main thread on the blinking title', title, `${ms(title)} per s`, '< 20 ms per s', title < 20);
} finally {
  await browser.close();
  server.stop();
}

const width = Math.max(...results.map((result) => result.name.length));
console.log(`The browser edition in headless chromium (median of ${runs} runs where timed)`);
for (const result of results)
  console.log(`  ${result.name.padEnd(width)}  ${result.shown}  [target ${result.target}: ${result.verdict}]`);
