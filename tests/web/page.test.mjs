// The page around the screen: no seams at any size or scaling, the app's manifest and
// icon, the last screen kept at a normal end.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  columnLefts, pixelsAlongRow, pixelsDownColumn, screenRows, serveSite, setPasswordFromMenu,
  siteForTests, startLowercaseDrill, toMainMenu, visit, waitForText, wrongFor,
} from './harness.mjs';

const site = siteForTests();

// The menu's blank column 2 and row 2 are the scheme's blue from edge to edge: where a
// row's or a cell's edge falls between device pixels nothing darker shows through (a
// level less of blue at most, where the edge blends with itself). Its rows are split into
// runs of cells in different places (frames, captions, items), and each column stands in
// one place in all of them.
test('no seam between rows or cells, columns in line, at 1920x993, 1280x720 at 125 %, 1366x768 at 150 % and 1440x900 at 110 %', async () => {
  const blue = (colour) => /^0,0,1(69|70)$/.test(colour);
  for (const [width, height, deviceScaleFactor] of [
    [1920, 993, 1], [1280, 720, 1.25], [1366, 768, 1.5], [1440, 900, 1.1]]) {
    const { context, page } = await site.visit({ width, height, deviceScaleFactor });
    await toMainMenu(page);
    const size = `${width}x${height} at ${deviceScaleFactor * 100} %`;
    for (const [line, colours] of [
      ['down column 2', await pixelsDownColumn(page, 2, 2, 24)],
      ['along row 2', await pixelsAlongRow(page, 2, 2, 78)]]) {
      assert.ok(colours.length > 300, `${size}: ${colours.length} pixels ${line}`);
      assert.deepEqual([...new Set(colours)].filter((colour) => !blue(colour)), [],
        `${size}, ${line}`);
    }
    for (const column of [2, 41, 79]) {
      const lefts = await columnLefts(page, column);
      assert.ok(Math.max(...lefts) - Math.min(...lefts) < 0.05,
        `${size}: column ${column} starts at ${[...new Set(lefts)].join(', ')}`);
    }
    await context.close();
  }
});

test('a first visit fetches each file once, the manifest and its icons load, the tab shows the icon', async () => {
  // A server of its own, which no other visit asks.
  const server = await serveSite();
  const { page, errors } = await visit(site.browser, server.address);
  await toMainMenu(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const requests = server.requests;
  const counts = new Map();
  for (const path of requests) counts.set(path, (counts.get(path) ?? 0) + 1);
  const twice = [...counts].filter(([, count]) => count > 1);
  assert.deepEqual(twice, [], requests.join(' '));
  // The worker has the whole site: the program, the texts and the icons among it.
  for (const path of ['/tasto.wasm', '/texts/ta001.txt', '/icon-512.png', '/manifest.webmanifest'])
    assert.ok(counts.has(path), path);

  const client = await page.createCDPSession();
  const manifest = await client.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.short_name, 'TASTO');
  const sizes = await page.evaluate((icons) => Promise.all(icons.map(async (icon) => {
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    return `${icon.sizes} ${image.naturalWidth}x${image.naturalHeight}`;
  })), parsed.icons.filter((icon) => icon.type === 'image/png'));
  assert.deepEqual(sizes, ['192x192 192x192', '512x512 512x512']);
  const favicon = await page.$eval('link[rel=icon]', async (link) => {
    const response = await fetch(link.href);
    return `${response.status} ${response.headers.get('content-type')}`;
  });
  assert.equal(favicon, '200 image/svg+xml');
  assert.deepEqual(errors, []);
  server.stop();
});

test('at a normal end the closing screen stays under the button that starts the program again', async () => {
  const { page, errors } = await site.visit();
  await toMainMenu(page);
  await page.keyboard.type('i');
  await waitForText(page, 'Hvala Vam što ste koristili program "TASTO" !');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#restart:not([hidden])');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
  assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
  const rows = await screenRows(page);
  assert.match(rows[6], /Hvala Vam što ste koristili program "TASTO" !/);
  assert.match(rows[0], /< TASTO - verzija 1\.0 >/);

  await page.keyboard.press('Enter');
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  assert.deepEqual(errors, []);
});

// Two tabs of one browser: a password set in one holds for the other's next start.
test('a password set in one tab is asked for at the next start of another', async () => {
  const { context, page: first, errors } = await site.visit();
  const second = await context.newPage();
  await second.setViewport({ width: 1100, height: 760 });
  await second.goto(site.server.address);
  await toMainMenu(second);

  await first.bringToFront();
  await toMainMenu(first);
  await setPasswordFromMenu(first, 'Tajna7');

  // The second tab leaves and starts again from its button.
  await second.bringToFront();
  await second.keyboard.type('i');
  await waitForText(second, 'Hvala Vam');
  await second.keyboard.press('Enter');
  await second.waitForSelector('#restart:not([hidden])');
  await second.keyboard.press('Enter');
  assert.equal(await waitForText(second, 'Unesite korisničku lozinku:'), 1);
  assert.deepEqual(errors, []);
});

// A running audio context costs the browser CPU in silence.
test('the audio runs while a signal plays and is suspended otherwise', async () => {
  const { page, errors } = await site.visit();
  await page.evaluateOnNewDocument(() => {
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
      constructor(...options) {
        super(...options);
        window.audioContexts = [...(window.audioContexts ?? []), this];
      }
    };
  });
  await page.reload();
  await toMainMenu(page);
  const states = () => page.evaluate(() => (window.audioContexts ?? []).map((audio) => audio.state));
  await page.waitForFunction(() => window.audioContexts?.[0]?.state === 'suspended');

  const [due] = await startLowercaseDrill(page);
  await page.keyboard.type(wrongFor(due));
  // The error signal sounds for 400 ms.
  await page.waitForFunction(() => window.audioContexts[0].state === 'running', { timeout: 2000 });
  await page.waitForFunction(() => window.audioContexts[0].state === 'suspended', { timeout: 5000 });
  assert.deepEqual(await states(), ['suspended']);
  assert.deepEqual(errors, []);
});

// The bar's texts, the status line and the reading region's name, as the page shows them.
const pageTexts = (page) => page.evaluate(() => ({
  button: document.getElementById('add-text').textContent,
  keys: document.getElementById('keys-help').textContent,
  status: document.getElementById('status').textContent,
  screen: document.getElementById('screen-text').getAttribute('aria-label'),
}));

// The page with its program blocked, in the language remembered from an earlier visit.
async function visitWithoutProgram(language) {
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  if (language) {
    await page.evaluateOnNewDocument((code) => localStorage.setItem('tasto-language', code),
      language);
  }
  await page.setRequestInterception(true);
  page.on('request', (request) => (new URL(request.url()).pathname === '/tasto.wasm'
    ? request.abort() : request.continue()));
  await page.goto(site.server.address);
  await page.waitForFunction(() => document.body.dataset.state === 'loading'
    && /:/.test(document.getElementById('status').textContent));
  const texts = await pageTexts(page);
  await context.close();
  return texts;
}

test("the page's own texts come in the page's language, also when the program cannot load", async () => {
  const croatian = await visitWithoutProgram(null);
  assert.match(croatian.status, /^TASTO se ne može pokrenuti: /);
  assert.equal(croatian.button, 'Dodaj tekst (.txt)');
  assert.equal(croatian.keys, 'Tab vodi do gumba izvan vježbe · Ctrl+Shift+L: sa zaslona na '
    + 'gumbe · Ctrl+Shift+Z: koji je znak na redu');
  assert.equal(croatian.screen, 'Zaslon programa TASTO');
  const english = await visitWithoutProgram('en');
  assert.match(english.status, /^TASTO cannot start: /);
  assert.equal(english.button, 'Add a text (.txt)');
  assert.match(english.keys, /^Tab leads to the buttons outside an exercise · Ctrl\+Shift\+L: /);

  // A language picked while the program runs changes the bar at once.
  const { page, errors } = await site.visit();
  await toMainMenu(page);
  await page.click('#progress-button');
  await page.select('#page-language', 'en');
  assert.equal((await pageTexts(page)).button, 'Add a text (.txt)');
  await page.select('#page-language', 'hr');
  assert.equal((await pageTexts(page)).button, 'Dodaj tekst (.txt)');
  assert.deepEqual(errors, []);
});

// Browser zoom gives the page fewer CSS pixels and more device pixels to each: as Ctrl+plus
// to 125 % does to a 1100x760 window.
test('browser zoom makes the screen bigger, and the page scrolls to the rest of it', async () => {
  const { page, errors } = await site.visit({ width: 1100, height: 760 });
  await toMainMenu(page);
  const devicePixelsWide = () => page.$eval('#screen',
    (screen) => screen.getBoundingClientRect().width * window.devicePixelRatio);
  const before = await devicePixelsWide();
  await page.setViewport({ width: 880, height: 608, deviceScaleFactor: 1.25 });
  await page.waitForFunction((before) => document.getElementById('screen')
    .getBoundingClientRect().width * window.devicePixelRatio > before * 1.15, {}, before);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth));
  assert.ok(await devicePixelsWide() > before * 1.15);
  assert.deepEqual(errors, []);
});

// The title's logo blinks: screenshots a third of a second apart differ, unless the system
// asks for reduced motion.
test('reduced motion stops the blinking', async () => {
  const looks = async (reduce) => {
    const { context, page } = await site.visit();
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: reduce ? 'reduce' : 'no-preference' }]);
    await page.reload();
    await waitForText(page, 'Program za učenje slijepog tipkanja');
    const shots = new Set();
    for (let shot = 0; shot < 4; ++shot) {
      shots.add((await page.screenshot({ encoding: 'base64' })));
      await new Promise((resolve) => setTimeout(resolve, 330));
    }
    await context.close();
    return shots.size;
  };
  assert.ok(await looks(false) > 1);
  assert.equal(await looks(true), 1);
});

// A touch keyboard leaves the page the visual viewport, which headless chromium does not
// shrink: a stand-in that does tells the page as the browser would.
test('the screen fits what a touch keyboard leaves of the window', async () => {
  const { page, errors } = await site.visit({ width: 640, height: 360, hasTouch: true, isMobile: true });
  await page.evaluateOnNewDocument(() => {
    const viewport = new EventTarget();
    Object.assign(viewport, { width: innerWidth, height: innerHeight, scale: 1 });
    Object.defineProperty(window, 'visualViewport', { value: viewport });
  });
  await page.reload();
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  const screenHeight = () => page.$eval('#screen', (screen) => screen.getBoundingClientRect().height);
  assert.ok(await screenHeight() > 200);
  await page.evaluate(() => {
    window.visualViewport.height = 200;
    window.visualViewport.dispatchEvent(new Event('resize'));
  });
  // With the bar below it, where the browser scrolls what has the focus into view.
  const barHeight = await page.$eval('#bar', (bar) => bar.offsetHeight);
  assert.ok(await screenHeight() + barHeight <= 200, `${await screenHeight()} + ${barHeight}`);
  assert.deepEqual(errors, []);
});
