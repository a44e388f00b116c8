// The page's keyboard and what a screen reader hears: text input as a touch keyboard or
// dictation delivers it, the live region, Tab and the page's chords, the warning before
// the tab closes during an exercise.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  drillPositions, siteForTests, startLowercaseDrill, textAt, toMainMenu, waitForText,
  wrongFor,
} from './harness.mjs';

const site = siteForTests();

const announced = (page) => page.$eval('#announcer', (region) => region.textContent.trim());

// Ctrl+Shift with the key.
async function pressPageChord(page, code) {
  await page.keyboard.down('Control');
  await page.keyboard.down('Shift');
  await page.keyboard.press(code);
  await page.keyboard.up('Shift');
  await page.keyboard.up('Control');
}

async function waitForAnnouncement(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(
    document.getElementById('announcer').textContent), { timeout: 5000 }, pattern.source)
    .catch(async () => assert.fail(`announced "${await announced(page)}", not ${pattern}`));
  return announced(page);
}

test('a drill typed as text input, without key events: one wrong key counted, the character due and the results announced', async () => {
  const { page, errors } = await site.visit();
  await toMainMenu(page);
  assert.match(await announced(page), /Odaberite opciju pritiskom na osvijetljeno slovo/);
  const expected = await startLowercaseDrill(page);

  const client = await page.createCDPSession();
  const insert = async (text) => {
    for (const character of text) await client.send('Input.insertText', { text: character });
  };
  await pressPageChord(page, 'KeyZ');
  assert.equal(await waitForAnnouncement(page, /Na redu/), `Na redu: ${expected[0]}`);

  await insert(expected.slice(0, 3).join(''));
  // Position 4 is the blank between groups: its name is said.
  await pressPageChord(page, 'KeyZ');
  assert.equal(await waitForAnnouncement(page, /razmak/), 'Na redu: razmak');

  await insert(wrongFor(expected[3]) + expected.slice(3).join(''));
  await waitForText(page, 'Da li želite nastaviti vježbati ? [D/N]');
  assert.equal(await textAt(page, 3, 17, 20), 'Broj grešaka:      1');
  assert.equal(await textAt(page, 5, 14, 2 * drillPositions - 1), await textAt(page, 5, 8, 69));
  // Nothing reached the program twice, and the entry holds nothing typed: only its
  // placeholder, selected, so that no caret blinks.
  assert.deepEqual(await page.$eval('#entry', (entry) =>
    [entry.value, entry.selectionStart, entry.selectionEnd]), ['\u200b', 0, 1]);

  const results = await waitForAnnouncement(page, /Broj grešaka/);
  assert.match(results, /Broj grešaka: 1\b/);
  assert.match(results, /(Odličan|Vrlo dobar|Dobar|Loš) rezultat !|Previše grešaka !/);
  assert.match(results, /Tipki na minutu: \d+/);
  assert.doesNotMatch(results, /Iza svaka 3 znaka/);

  // The screen's text for reading: a line a row, which find in page does not find a
  // second time beside the screen's.
  await page.waitForFunction(() => /Broj grešaka/.test(
    document.querySelectorAll('#screen-text p')[16].dataset.text));
  const lines = await page.$$eval('#screen-text p', (all) => all.map((line) => line.dataset.text));
  assert.equal(lines.length, 25);
  assert.match(lines[16], /Broj grešaka:      1/);
  assert.match(lines[7], /^│ +([a-zčćđšž] ){3} /);
  const found = await page.evaluate(() => {
    const places = [];
    while (places.length < 5 && window.find('Broj grešaka', false, false, false))
      places.push(getSelection().anchorNode.parentElement.closest('[id]').id);
    return places;
  });
  // (The live region still holds what it said last.)
  assert.deepEqual(found.filter((place) => place !== 'announcer'), ['screen']);
  // A screen reader has the lines: the top row with its brackets is theirs alone (the live
  // region says the heading without them).
  await client.send('Accessibility.enable');
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  assert.ok(nodes.some((node) => node.role?.value === 'StaticText'
    && /< Samo mala slova >/.test(node.name?.value)));
  assert.deepEqual(errors, []);
});

test('Tab reaches the buttons outside typing and is a key in it; the page chord leaves the screen; closing warns only while typing', async () => {
  const { page, errors } = await site.visit();
  await toMainMenu(page);
  const focused = () => page.evaluate(() => document.activeElement.id);
  assert.equal(await focused(), 'entry');

  // From the menu Tab goes to the first button, and Enter on it opens the file chooser.
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'add-text');
  assert.ok(await page.$eval('#add-text', (button) => button.matches(':focus-visible')));
  // The browser takes the chooser over only some moments after it is asked to: a key
  // pressed at once may open the browser's own, which nobody sees.
  const choosing = page.waitForFileChooser({ timeout: 10000 });
  await new Promise((resolve) => setTimeout(resolve, 200));
  await page.keyboard.press('Enter');
  await (await choosing).cancel();
  assert.match(await textAt(page, 1, 25, 80), /Odaberite opciju/);

  // A click on the screen brings the keys back to it.
  await page.click('#screen');
  assert.equal(await focused(), 'entry');
  const expected = await startLowercaseDrill(page);
  const unload = async () => {
    let warned = false;
    const onDialog = async (dialog) => {
      warned = dialog.type() === 'beforeunload';
      await dialog.dismiss();
    };
    page.once('dialog', onDialog);
    await page.close({ runBeforeUnload: true });
    await new Promise((resolve) => setTimeout(resolve, 300));
    page.off('dialog', onDialog);
    return warned;
  };

  // In the drill Tab is a wrong key, and the focus stays.
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'entry');
  await page.keyboard.type(expected.join(''));
  await waitForText(page, 'Broj grešaka:      1');

  await page.keyboard.type('d');
  await page.keyboard.press('Space');
  await waitForText(page, 'Iza svaka 3 znaka stavite razmak');
  assert.equal(await unload(), true);
  assert.equal(page.isClosed(), false);

  await pressPageChord(page, 'KeyL');
  assert.equal(await focused(), 'add-text');
  assert.deepEqual(errors, []);

  await page.click('#screen');
  await page.keyboard.press('Escape');
  await waitForText(page, 'Da li želite nastaviti vježbati ? [D/N]');
  assert.equal(await unload(), false);
});

// Option+C makes ç on a US layout: the character is typed; Alt+S makes no other character
// and stays a chord, which the line input ignores. AltGr+V makes @ on a Croatian layout, and
// an input method's composition gives its text once, at its end.
test('a character made with Alt, Option or AltGr, or composed, arrives as itself once; other Alt chords stay chords', async () => {
  const { page, errors } = await site.visit();
  await toMainMenu(page);
  await page.keyboard.type('c');
  await waitForText(page, 'Unesite puno ime datoteke:');
  const client = await page.createCDPSession();
  const [alt, ctrlAlt] = [1, 3];
  for (const [modifiers, code, key] of [[alt, 'KeyC', 'ç'], [alt, 'KeyS', 's'], [alt, 'KeyA', 'å'],
    [ctrlAlt, 'KeyV', '@']]) {
    await client.send('Input.dispatchKeyEvent',
      { type: 'keyDown', modifiers, code, key, text: key, unmodifiedText: key });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', modifiers, code, key });
  }
  await client.send('Input.imeSetComposition', { text: 'c', selectionStart: 1, selectionEnd: 1 });
  await client.send('Input.imeSetComposition', { text: 'č', selectionStart: 1, selectionEnd: 1 });
  await client.send('Input.insertText', { text: 'č' });
  await page.keyboard.type('x');
  // å has no place in the screen's code page, and is dropped as a terminal would.
  const row = await waitForText(page, 'ç@čx');
  assert.match(await textAt(page, 1, row, 80), /datoteke: ç@čx /);
  assert.deepEqual(errors, []);
});

// Find and select all are the browser's: neither reaches the program.
test("Ctrl+F stays the browser's and Ctrl+A selects the screen; the keys after them are the program's", async () => {
  const { page, errors } = await site.visit();
  await toMainMenu(page);
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (event) => window.keysSeen.push(
      `${event.key}${event.defaultPrevented ? ' taken' : ''}`));
  });
  for (const code of ['KeyF', 'KeyA']) {
    await page.keyboard.down('Control');
    await page.keyboard.press(code);
    await page.keyboard.up('Control');
  }
  assert.deepEqual(await page.evaluate(() => window.keysSeen.filter((key) => key !== 'Control')),
    ['f', 'a taken']);
  const selected = await page.evaluate(() => getSelection().toString());
  assert.match(selected, /Odaberite opciju pritiskom na osvijetljeno slovo/);
  assert.doesNotMatch(selected, /Dodaj tekst/);
  await page.keyboard.type('u');
  await waitForText(page, 'Tipkanje se uvijek započinje');
  assert.deepEqual(errors, []);
});

// The middle of a cell of the screen, in the page's coordinates.
function cellMiddle(page, column, row) {
  return page.$eval('#screen', (screen, column, row) => {
    const box = screen.getBoundingClientRect();
    return { x: box.left + ((column - 0.5) * box.width) / 80, y: box.top + ((row - 0.5) * box.height) / 25 };
  }, column, row);
}

async function tap(page, column, row) {
  const { x, y } = await cellMiddle(page, column, row);
  await page.touchscreen.tap(x, y);
}

test('a tap on a menu line or on a key a foot names is that key; elsewhere, and in typing, it only focuses the entry', async () => {
  const { page, errors } = await site.visit({ width: 1100, height: 760, hasTouch: true });
  const focused = () => page.evaluate(() => document.activeElement.id);
  await waitForText(page, 'Program za učenje slijepog tipkanja');
  // The title's foot: "< Enter - nastavak >" from column 21.
  await tap(page, 25, 25);
  await waitForText(page, '< Vježbe >');

  // From a button, a tap on the end of the line "Upute za rad", past its label; the keys
  // are the screen's again afterwards.
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'add-text');
  await tap(page, 35, 6);
  await waitForText(page, 'Tipkanje se uvijek započinje');
  assert.notEqual(await focused(), 'add-text');
  await page.keyboard.press('Enter');
  await waitForText(page, '< Vježbe >');

  // A blank row stands for no key: the entry gets the focus, which opens a touch keyboard.
  await page.keyboard.press('Tab');
  await tap(page, 20, 2);
  assert.equal(await focused(), 'entry');
  assert.match(await textAt(page, 1, 25, 80), /Odaberite opciju/);

  // Lesson 1 from its line in the right box, then its phrase 2, and Space from the foot.
  await tap(page, 70, 6);
  await waitForText(page, 'Fraze u ovoj lekciji su:');
  await tap(page, 60, 15);
  await waitForText(page, '< SPACE - početak vježbe >');
  await tap(page, 25, 25);
  await waitForText(page, 'Iza svaka 3 znaka stavite razmak');

  // In typing the foot's ESC is no key: the line goes on from its first character.
  const due = await textAt(page, 5, 8, 1);
  await tap(page, 47, 25);
  assert.equal(await focused(), 'entry');
  await page.keyboard.type(due);
  await page.waitForFunction((due) => document.querySelectorAll('#screen .row')[13]
    .textContent.slice(4, 5) === due, {}, due);
  assert.doesNotMatch((await textAt(page, 1, 23, 80)), /nastaviti/);
  assert.deepEqual(errors, []);
});
