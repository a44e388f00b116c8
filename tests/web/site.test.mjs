// The browser edition as a user meets it: the built site served on this machine and used
// in headless chromium, from the title screen to a password that holds after a reload.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  cellAt, coloursOverTime, dosColours, keepScreenshot, screenRows, setPasswordFromMenu,
  siteForTests, sourceDirectory, startLowercaseDrill, textAt, toMainMenu, typeCharacters,
  waitForText, wrongFor,
} from './harness.mjs';

const site = siteForTests();

test('the title screen in its colours and blinking, then Enter to the menu', async () => {
  const { page, errors } = await site.visit();
  assert.equal(await waitForText(page, 'Program za učenje slijepog tipkanja'), 18);
  assert.equal(await textAt(page, 33, 1, 15), '< verzija 1.0 >');
  assert.equal(await textAt(page, 1, 1, 1), '╔');
  assert.equal(await textAt(page, 79, 25, 1), '╝');

  // The logo: blocks in the accent colour (yellow) and shades in the text colour (white) on
  // blue, both blinking; the credit line below stands still.
  const block = await cellAt(page, 5, 3);
  assert.deepEqual(block, {
    glyph: '█', foreground: dosColours[14], background: dosColours[1], blink: true });
  const shade = await cellAt(page, 15, 4);
  assert.deepEqual(shade, {
    glyph: '░', foreground: dosColours[15], background: dosColours[1], blink: true });
  const credit = await cellAt(page, 23, 18);
  assert.deepEqual(credit, {
    glyph: 'P', foreground: dosColours[14], background: dosColours[1], blink: false });

  // Blinking hides the blocks' glyphs for a while and shows them again; the credit stays.
  const seen = await coloursOverTime(page, [[5, 3], [23, 18]], 50, 30);
  const blockColours = new Set(seen.map(([blockColour]) => blockColour));
  assert.deepEqual([...blockColours].sort(), [dosColours[14], 'rgba(0, 0, 0, 0)'].sort());
  assert.ok(seen.every(([, creditColour]) => creditColour === dosColours[14]));

  // The screen is drawn in the font the site ships.
  assert.ok(await page.evaluate(() => document.fonts.check(`16px 'TASTO Mono'`)));
  assert.ok(await page.evaluate(() => performance.getEntriesByType('resource')
    .some((entry) => entry.name.endsWith('/fonts/DejaVuSansMono.ttf'))));
  await keepScreenshot(page, 'title.png');

  await page.keyboard.press('Enter');
  await waitForText(page, '< Vježbe >');
  assert.match((await screenRows(page))[16], /Zvučni signali: Uključeno/);
  assert.deepEqual(await cellAt(page, 7, 5), {
    glyph: 'A', foreground: dosColours[14], background: dosColours[1], blink: false });
  await keepScreenshot(page, 'menu.png');
  assert.deepEqual(errors, []);
});

test('a lowercase drill typed from the screen with one error, counted in the tally', async () => {
  const { page, errors } = await site.visit();
  await toMainMenu(page);
  const expected = await startLowercaseDrill(page);
  assert.match(expected.join(''), /^([a-zčćđšž]{3} ){8}[a-zčćđšž]{3}$/);

  // The fifth position gets a wrong letter first, then its own.
  const wrongAt = 4;
  const wrong = wrongFor(expected[wrongAt]);
  await typeCharacters(page, expected.slice(0, wrongAt).join('') + wrong);
  await typeCharacters(page, expected.slice(wrongAt).join(''));
  await waitForText(page, 'Broj grešaka:');
  assert.equal(await textAt(page, 3, 17, 20), 'Broj grešaka:      1');
  assert.equal(await textAt(page, 5, 14, 69), await textAt(page, 5, 8, 69));
  await waitForText(page, 'Da li želite nastaviti vježbati ? [D/N]');

  await page.keyboard.type('n');
  await waitForText(page, '< Vježbe >');
  await page.keyboard.type('g');
  await waitForText(page, 'Popis znakova sa pripadnim brojem grešaka:');
  // Rows 6 to 16 hold the three boxes of characters and their counts.
  const boxes = (await screenRows(page)).slice(5, 16).join('\n');
  const counts = [...boxes.matchAll(/(\S) (\d+)/g)].map(([entry]) => entry);
  assert.ok(counts.length > 80, counts.join(' '));
  assert.deepEqual(counts.filter((entry) => !entry.endsWith(' 0')), [`${expected[wrongAt]} 1`]);
  assert.deepEqual(errors, []);
});

// By its own name and named the DOS way, in capitals, as in the terminal.
test('a prepared text opened in the text practice', async () => {
  for (const name of ['ta001.txt', 'TA001.TXT']) {
    const { page, errors } = await site.visit();
    await toMainMenu(page);
    await page.keyboard.type('c');
    await waitForText(page, 'Unesite puno ime datoteke:');
    await page.keyboard.type(name);
    await page.keyboard.press('Enter');
    assert.equal(await waitForText(page, `< Vježba na tekstu ${name} >`), 1, name);
    await page.keyboard.press('Space');

    // The first line to copy is the text's beginning (the site has it in CP852, the
    // sources in UTF-8).
    const source = readFileSync(join(sourceDirectory, 'data/texts/ta001.txt'), 'utf8');
    const firstWords = source.trim().split(/\s+/).slice(0, 4).join(' ');
    await waitForText(page, firstWords);
    assert.deepEqual(errors, [], name);
  }
});

test('a password set from the menu is asked for after a reload, also without a network', async () => {
  const { page, errors } = await site.visit();
  await toMainMenu(page);
  await setPasswordFromMenu(page, 'Tajna7');
  await page.keyboard.press('Enter');
  await waitForText(page, '< Vježbe >');

  // The service worker has the whole site by now; the reload finds no network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload();
  assert.equal(await waitForText(page, 'Unesite korisničku lozinku:'), 1);
  assert.doesNotMatch((await screenRows(page)).join('\n'), /Program za učenje/);
  await page.keyboard.type('Tajna7');
  await page.keyboard.press('Enter');
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  assert.deepEqual(errors, []);
});

// The page hands over the modifiers of an extended key as a terminal does: Shift+F1 gives the
// PC keyboard's 0 and 84, which the menu takes for T (the clock), Ctrl+Left 0 and 115, s.
test('modified function and arrow keys open the screens their codes name', async () => {
  const chords = [
    { modifier: 'Shift', key: 'F1', shown: 'Točno vrijeme:' },
    { modifier: 'Control', key: 'ArrowLeft', shown: 'Za početak pritisnite <SPACE> !' },
  ];
  for (const { modifier, key, shown } of chords) {
    const { page, errors } = await site.visit();
    await toMainMenu(page);
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
    await waitForText(page, shown);
    assert.deepEqual(errors, [], `${modifier}+${key}`);
    await page.close();
  }
});
