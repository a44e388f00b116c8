// The browser edition under test: the built site served on this machine, Debian's chromium
// driven through puppeteer-core, and the page's screen read back as text and colours.

import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

export const sourceDirectory = fileURLToPath(new URL('../..', import.meta.url));
const root = sourceDirectory;
export const siteDirectory = resolve(root, process.env.TASTO_SITE ?? 'build-web/site');
export const artifactsDirectory = resolve(
  root, process.env.TASTO_ARTIFACTS ?? 'build-web/test-artifacts');

// The DOS colours as the page paints them.
export const dosColours = [
  'rgb(0, 0, 0)', 'rgb(0, 0, 170)', 'rgb(0, 170, 0)', 'rgb(0, 170, 170)',
  'rgb(170, 0, 0)', 'rgb(170, 0, 170)', 'rgb(170, 85, 0)', 'rgb(170, 170, 170)',
  'rgb(85, 85, 85)', 'rgb(85, 85, 255)', 'rgb(85, 255, 85)', 'rgb(85, 255, 255)',
  'rgb(255, 85, 85)', 'rgb(255, 85, 255)', 'rgb(255, 255, 85)', 'rgb(255, 255, 255)',
];

// The site's server, as `make web-run` starts it, on a free port.
export async function serveSite() {
  const server = spawn(process.execPath, [join(root, 'tools/serve-site.mjs'), siteDirectory, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, TASTO_LOG_REQUESTS: '1' } });
  const lines = createInterface({ input: server.stdout });
  // The paths asked for, in order.
  const requests = [];
  lines.on('line', (line) => {
    const asked = line.match(/^TASTO: GET (\S+)/);
    if (asked) requests.push(asked[1]);
  });
  const address = await new Promise((resolveAddress, reject) => {
    server.once('exit', (code) => reject(new Error(`the server ended with ${code}`)));
    lines.on('line', (line) => {
      const found = line.match(/http:\/\/\S+/);
      if (found) resolveAddress(found[0]);
    });
  });
  return { address, requests, stop: () => server.kill() };
}

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: 'new',
    // Tabs in the background keep their timers, as tests drive several at once.
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
  });
}

// The site served and a browser for the tests of one file: `site.visit()` opens a page.
export function siteForTests() {
  const site = {};
  before(async () => {
    site.server = await serveSite();
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    site.server?.stop();
  });
  site.visit = (viewport) => visit(site.browser, site.server.address, viewport);
  return site;
}

// A page of the site in a browser context of its own: its own storage, as a first visit.
export async function visit(browser, address, viewport = { width: 1100, height: 760 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(address);
  return { context, page, errors };
}

export function screenRows(page) {
  return page.evaluate(() =>
    Array.from(document.querySelectorAll('#screen .row'), (row) => row.textContent));
}

// The text of `length` cells from (column, row), both from 1.
export async function textAt(page, column, row, length) {
  const rows = await screenRows(page);
  return [...rows[row - 1]].slice(column - 1, column - 1 + length).join('');
}

// Waits until a row shows the text, and gives the row's number.
export async function waitForText(page, text, timeout = 10000) {
  const handle = await page.waitForFunction(
    (wanted) => {
      const rows = Array.from(document.querySelectorAll('#screen .row'), (row) => row.textContent);
      const index = rows.findIndex((row) => row.includes(wanted));
      return index >= 0 ? index + 1 : false;
    },
    { timeout }, text).catch(async (error) => {
    throw new Error(`no "${text}" on the screen:\n${(await screenRows(page)).join('\n')}\n${error}`);
  });
  return handle.jsonValue();
}

// Defines, in the page, `screenCell(column, row)`: the element that draws a cell and a range
// over its glyph, found by the cell's place in its row's text, however the row's elements
// split it.
async function defineScreenCell(page) {
  await page.evaluate(() => {
    window.screenCell ??= (column, row) => {
      const line = document.querySelectorAll('#screen .row')[row - 1];
      const texts = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
      let offset = column - 1;
      for (let text = texts.nextNode(); text; text = texts.nextNode()) {
        if (offset < text.length) {
          const glyph = document.createRange();
          glyph.setStart(text, offset);
          glyph.setEnd(text, offset + 1);
          return { element: text.parentElement, glyph };
        }
        offset -= text.length;
      }
      throw new Error(`no cell at column ${column} of row ${row}`);
    };
  });
}

// A cell as it shows: its glyph, its painted colours and whether it blinks.
export async function cellAt(page, column, row) {
  await defineScreenCell(page);
  return page.evaluate((column, row) => {
    const { element, glyph } = window.screenCell(column, row);
    const style = getComputedStyle(element);
    return {
      glyph: glyph.toString(),
      foreground: style.color,
      background: style.backgroundColor,
      blink: element.classList.contains('b'),
    };
  }, column, row);
}

// The foreground a cell is painted in now, sampled every `interval` ms `count` times for
// each of the cells, given as [column, row].
export async function coloursOverTime(page, cells, interval, count) {
  await defineScreenCell(page);
  return page.evaluate((cells, interval, count) => new Promise((resolve) => {
    const samples = [];
    const timer = setInterval(() => {
      samples.push(cells.map(([column, row]) =>
        getComputedStyle(window.screenCell(column, row).element).color));
      if (samples.length === count) {
        clearInterval(timer);
        resolve(samples);
      }
    }, interval);
  }), cells, interval, count);
}

export async function toMainMenu(page) {
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  await page.keyboard.press('Enter');
  await waitForText(page, '< Vježbe >');
}

// From the menu, a password set (typed twice) where none was: ends on its closing page.
export async function setPasswordFromMenu(page, password) {
  await page.keyboard.type('l');
  await waitForText(page, 'Lozinka trenutno NIJE postavljena.');
  await page.keyboard.type('d');
  await waitForText(page, 'Da');
  for (let entry = 0; entry < 2; ++entry) {
    await page.keyboard.type(password);
    await page.keyboard.press('Enter');
  }
  await waitForText(page, '< Enter - kraj >');
}

// Position p of the drill's line stands at column 2p + 3 of row 8, typed on row 14.
export const drillPositions = 35;
export const drillColumn = (position) => 2 * position + 3;

// From the menu into a lowercase drill dealt and waiting: the characters to type.
export async function startLowercaseDrill(page) {
  await page.keyboard.type('s');
  await waitForText(page, '< Samo mala slova >');
  await page.keyboard.press('Space');
  await waitForText(page, 'Iza svaka 3 znaka stavite razmak');
  const dealt = [...await textAt(page, 1, 8, 80)];
  const expected = [];
  for (let position = 1; position <= drillPositions; ++position)
    expected.push(dealt[drillColumn(position) - 1]);
  return expected;
}

// A character other than the one due.
export const wrongFor = (due) => (due === 'q' ? 'w' : 'q');

// Types the characters as a keyboard whose layout has them delivers them: one key event
// each, the character in its `key`, as with č on a Croatian layout.
export async function typeCharacters(page, text) {
  const client = await page.createCDPSession();
  for (const character of text) {
    const event = { key: character, text: character, unmodifiedText: character };
    await client.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
  }
  await client.detach();
}

// Where the glyph of each row's cell in `column` starts, in CSS pixels from the left.
export async function columnLefts(page, column) {
  await defineScreenCell(page);
  return page.evaluate((column) => Array.from(document.querySelectorAll('#screen .row'),
    (row, index) => window.screenCell(column, index + 1).glyph.getBoundingClientRect().left),
  column);
}

// The colours, as "r,g,b", of every device pixel along a line through the screen as a
// screenshot shows it: down the middle of a column from the top of one row to the bottom
// of another, or along the middle of a row from the left of one column to the right of
// another.
export async function pixelsDownColumn(page, column, fromRow, toRow) {
  return pixelsAlong(page, { column, fromRow, toRow });
}
export async function pixelsAlongRow(page, row, fromColumn, toColumn) {
  return pixelsAlong(page, { row, fromColumn, toColumn });
}

async function pixelsAlong(page, line) {
  await defineScreenCell(page);
  const screenshot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (png, line) => {
    // The cell's box: as wide as its glyph, as high as its row.
    const cellBox = (column, row) => {
      const glyph = window.screenCell(column, row).glyph.getBoundingClientRect();
      const box = document.querySelectorAll('#screen .row')[row - 1].getBoundingClientRect();
      return { left: glyph.left, right: glyph.right, width: glyph.width,
        top: box.top, bottom: box.bottom, height: box.height };
    };
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
    const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
    context.drawImage(image, 0, 0);
    const scale = image.width / window.innerWidth;
    let x, y, width, height;
    if (line.column) {
      const first = cellBox(line.column, line.fromRow);
      const last = cellBox(line.column, line.toRow);
      x = Math.floor((first.left + first.width / 2) * scale);
      y = Math.ceil(first.top * scale);
      [width, height] = [1, Math.floor(last.bottom * scale) - y];
    } else {
      const first = cellBox(line.fromColumn, line.row);
      const last = cellBox(line.toColumn, line.row);
      y = Math.floor((first.top + first.height / 2) * scale);
      x = Math.ceil(first.left * scale);
      [width, height] = [Math.floor(last.right * scale) - x, 1];
    }
    const { data } = context.getImageData(x, y, width, height);
    const colours = [];
    for (let i = 0; i < data.length; i += 4) colours.push(`${data[i]},${data[i + 1]},${data[i + 2]}`);
    return colours;
  }, screenshot, line);
}

// Taken at the start of the half second in which blinking cells show, so that a person
// looking at it sees them.
export async function keepScreenshot(page, name) {
  mkdirSync(artifactsDirectory, { recursive: true });
  const screen = await page.$('#screen');
  if (await screen.evaluate((element) => element.querySelector('.b, .cursor') !== null)) {
    await screen.evaluate((element) => new Promise((resolve) => {
      const watch = new MutationObserver(() => {
        if (element.classList.contains('blink-hidden')) return;
        watch.disconnect();
        resolve();
      });
      watch.observe(element, { attributes: true, attributeFilter: ['class'] });
    }));
  }
  const path = join(artifactsDirectory, name);
  await page.screenshot({ path });
  return path;
}
