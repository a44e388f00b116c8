// What a screen reader hears of the screen: in a polite live region each new screen's
// heading with the keys its foot names, the results when typing ends, and the character
// due when the learner asks; and the screen's text for reading at leisure, a row a line,
// beside the grid of cells (which the reader skips). The lines hold their text in
// data-text, which the style sheet shows as generated text: find in page skips it.
//
// It reads the screen as the learner sees it, whenever the program waits for a key.

import { tr, trLater } from './messages.js';
import { rows } from './screen.js';

const programHeader = 'TASTO - verzija 1.0';
const linesDelayMs = 300;

const characterNames = new Map([
  [' ', trLater('blank')], ['.', trLater('full stop')], [',', trLater('comma')],
  [';', trLater('semicolon')], [':', trLater('colon')], ['-', trLater('hyphen')],
  ['?', trLater('question mark')], ['!', trLater('exclamation mark')],
  ['"', trLater('quotation mark')], ["'", trLater('apostrophe')],
  ['(', trLater('opening parenthesis')], [')', trLater('closing parenthesis')],
]);

// A row as words: frames, blocks, arrows and the brackets around captions dropped.
export function spokenRow(text) {
  return text.replace(/[\u2500-\u25ff]/g, ' ').replace(/<\s*([^<>]*?)\s*>/g, ' $1 ')
    .replace(/\s+/g, ' ').trim();
}

function sentence(words) {
  return /[.!?:\]]$/.test(words) ? words : `${words}.`;
}

function spokenCharacter(character) {
  if (characterNames.has(character)) return tr(characterNames.get(character));
  if (character !== character.toLowerCase()) return tr('capital {1}', character);
  return character;
}

export class Announcer {
  constructor({ region, reading, screen }) {
    this.region = region;
    this.reading = reading;
    this.screen = screen;
    this.lines = [];
    for (let row = 0; row < rows; ++row) {
      const line = document.createElement('p');
      reading.appendChild(line);
      this.lines.push(line);
    }
    this.typing = false;
    this.due = null;
    this.typingEnded = false;
    // The rows as at the last wait, and those that changed while the learner typed.
    this.shown = Array(rows).fill('');
    this.typedRows = new Set();
    this.screenName = '';
  }

  useKeysFor(typing, due) {
    if (this.typing && !typing) this.typingEnded = true;
    if (typing && !this.typing) this.typedRows.clear();
    this.typing = typing;
    this.due = due;
  }

  // The program waits for a key: what is on the screen now is what the learner meets.
  settled() {
    const now = this.screen.rowTexts();
    const changed = [];
    now.forEach((text, index) => {
      if (text !== this.shown[index]) changed.push(index);
    });
    this.showLinesWhenStill(now);
    if (this.typing) for (const index of changed) this.typedRows.add(index);

    const name = this.nameOfScreen(now);
    if (this.typingEnded) {
      // What came with the end of typing and never changed while typing: the results.
      const results = changed.filter((index) => !this.typedRows.has(index))
        .map((index) => spokenRow(now[index])).filter((words) => words !== '');
      this.typingEnded = false;
      if (results.length) this.say(results.map(sentence).join(' '));
    } else if (name !== this.screenName && !this.typing) {
      this.say(name);
    }
    this.screenName = name;
    this.shown = now;
  }

  // The rows for reading follow the screen once it has been still for a moment: a change
  // there lays the whole page out again, which a key of a drill should not wait for.
  showLinesWhenStill(texts) {
    clearTimeout(this.linesTimer);
    this.linesTimer = setTimeout(() => {
      texts.forEach((text, index) => {
        if (this.lines[index].dataset.text !== text) this.lines[index].dataset.text = text;
      });
    }, linesDelayMs);
  }

  // The screen's heading (its top row's caption, or the third row's where the top names
  // the program) and the keys its foot names.
  nameOfScreen(texts) {
    const top = spokenRow(texts[0]);
    const heading = top === programHeader || top === '' ? spokenRow(texts[2]) : top;
    const foot = spokenRow(texts[rows - 1]);
    return [heading, foot].filter((words) => words !== '').map(sentence).join(' ');
  }

  tellDue() {
    if (this.typing && this.due !== null) this.say(tr('Due: {1}', spokenCharacter(this.due)));
    else if (this.typing) this.say(tr('Free typing'));
    else this.say(this.screenName);
  }

  // A text said again is still said: the region changes each time.
  say(text) {
    this.repeat = !this.repeat;
    this.region.textContent = this.repeat ? text : `${text}\u00a0`;
  }
}
