// The program's keyboard in the page: key presses and text input, each key once.
//
// Key presses are read from keydown as they come, and their default is prevented, so the
// browser makes no text of them. Text that arrives as input rather than as key presses
// (an input method's composition, dictation, a touch keyboard) goes to the entry, a
// focused editable element that is kept empty, and each of its characters becomes a key.
// A tap on the screen focuses the entry, which opens a touch device's keyboard; outside
// typing, a tap or a click on a place that stands for a key (a menu's line, a key its foot
// names) is that key instead.
//
// Outside typing Tab is the browser's, so the keyboard reaches the page's buttons; the
// page's own chords work everywhere; Ctrl/Cmd+F and Ctrl/Cmd+A stay the browser's.

import { dosKeyOf } from './keys.js';
import { columns, rows } from './screen.js';

// What the entry holds between keys, selected: a focused field with a selection shows no
// blinking caret, which would cost the browser a frame twice a second while nothing
// happens; and a touch keyboard's Backspace finds something to delete.
const placeholder = '\u200b';

const enter = 13;
const backspace = 8;
const ctrlC = 3;

// Chords of Ctrl+Shift with a letter, which no screen reads and browsers leave to pages.
export const pageChords = {
  leave: { code: 'KeyL', name: 'Ctrl+Shift+L' },
  tellDue: { code: 'KeyZ', name: 'Ctrl+Shift+Z' },
};

function isPageChord(event, chord) {
  return event.ctrlKey && event.shiftKey && !event.altKey && !event.metaKey
    && event.code === chord.code;
}

// Find and select all, with Ctrl or with Cmd.
function isBrowsersOwn(event) {
  return (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey
    && (event.code === 'KeyF' || event.code === 'KeyA');
}

export class Keyboard {
  // `keyTaken(key)` gets each key for the program; `leave()` and `tellDue()` act on the
  // page's chords.
  constructor({ entry, screen, keyTaken, leave, tellDue }) {
    this.entry = entry;
    this.screen = screen;
    this.keyTaken = keyTaken;
    this.leave = leave;
    this.tellDue = tellDue;
    this.typing = false;
    this.spots = [];
    this.composing = false;

    window.addEventListener('keydown', (event) => this.onKeyDown(event));
    entry.addEventListener('beforeinput', (event) => this.onBeforeInput(event));
    entry.addEventListener('input', () => this.takeEntryText());
    entry.addEventListener('compositionstart', () => { this.composing = true; });
    entry.addEventListener('focus', () => this.empty());
    entry.addEventListener('compositionend', (event) => {
      this.composing = false;
      this.empty();
      this.takeText(event.data ?? '');
    });
    // A press on a spot leaves the focus where it was, so that a touch keyboard neither
    // opens nor closes for it, and starts no selection.
    screen.addEventListener('mousedown', (event) => {
      if (this.spotAt(event)) event.preventDefault();
    });
    // A click that selected text on the screen leaves the selection to be copied.
    screen.addEventListener('click', (event) => {
      if (!window.getSelection().isCollapsed) return;
      const spot = this.spotAt(event);
      if (!spot) {
        this.focus();
        return;
      }
      if (!this.ownsFocus()) this.screen.focus({ preventScroll: true });
      this.keyTaken(spot.key);
    });
    screen.addEventListener('mousemove', (event) => {
      const cursor = this.spotAt(event) ? 'pointer' : '';
      if (this.screen.style.cursor !== cursor) this.screen.style.cursor = cursor;
    });
  }

  focus() {
    this.entry.focus({ preventScroll: true });
  }

  // Holding the placeholder alone, selected.
  empty() {
    this.entry.value = placeholder;
    this.entry.setSelectionRange(0, placeholder.length);
  }

  // While typing every key is the program's, Tab too; outside it `spots` are the places
  // of the screen that stand for keys, as the program tells them.
  useKeysFor(typing, spots) {
    this.typing = typing;
    this.spots = typing ? [] : spots;
    // The pointer shows a hand again only when it moves onto a spot of the new screen.
    if (this.screen.style.cursor !== '') this.screen.style.cursor = '';
  }

  // The spot under the pointer of a mouse or touch event, if any; without spots the
  // screen's box is not asked for, which could make the browser lay the page out.
  spotAt(event) {
    if (this.spots.length === 0) return undefined;
    const box = this.screen.getBoundingClientRect();
    const column = Math.floor(((event.clientX - box.left) / box.width) * columns) + 1;
    const row = Math.floor(((event.clientY - box.top) / box.height) * rows) + 1;
    return this.spots.find((spot) => spot.row === row && column >= spot.column
      && column < spot.column + spot.width);
  }

  // The keys of the screen come from the entry, the screen itself or the page at large;
  // on a button or another control of the page they are that control's.
  ownsFocus() {
    const focused = document.activeElement;
    return focused === this.entry || focused === this.screen || focused === document.body
      || focused === null;
  }

  onKeyDown(event) {
    if (isPageChord(event, pageChords.leave)) {
      event.preventDefault();
      this.leave();
      return;
    }
    if (isPageChord(event, pageChords.tellDue)) {
      event.preventDefault();
      this.tellDue();
      return;
    }
    if (!this.ownsFocus() || isBrowsersOwn(event)) {
      // Select all takes the screen's text, which the entry's own would not hold.
      if (isBrowsersOwn(event) && event.code === 'KeyA' && this.ownsFocus()) {
        event.preventDefault();
        this.screen.focus({ preventScroll: true });
        window.getSelection().selectAllChildren(this.screen);
      }
      return;
    }
    if (event.key === 'Tab' && !this.typing) return;
    const key = dosKeyOf(event);
    if (key === null) return;
    // With text selected on the screen, Ctrl+C copies it; without, it ends the program as
    // Ctrl+Break did.
    if (key === ctrlC && !window.getSelection().isCollapsed) return;
    event.preventDefault();
    if (document.activeElement !== this.entry) this.focus();
    this.keyTaken(key);
  }

  // Text the browser is about to put into the entry is taken as keys instead; a
  // composition runs its course in the entry and is taken at its end.
  onBeforeInput(event) {
    if (event.isComposing || this.composing || event.inputType === 'insertCompositionText')
      return;
    const keys = {
      insertText: event.data, insertReplacementText: event.dataTransfer?.getData('text/plain'),
    };
    if (event.inputType in keys) {
      event.preventDefault();
      this.takeText(keys[event.inputType] ?? event.data ?? '');
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      event.preventDefault();
      this.keyTaken(enter);
    } else if (event.inputType === 'deleteContentBackward') {
      event.preventDefault();
      this.keyTaken(backspace);
    } else if (event.cancelable) {
      // Pasted, dropped or deleted: none of it is typing.
      event.preventDefault();
    }
  }

  // Whatever reached the entry all the same (a browser whose input could not be
  // cancelled) is taken and the entry emptied.
  takeEntryText() {
    if (this.composing || this.entry.value === placeholder) return;
    const text = this.entry.value.replaceAll(placeholder, '');
    this.empty();
    this.takeText(text);
  }

  takeText(text) {
    for (const character of text) {
      if (character === '\n' || character === '\r') this.keyTaken(enter);
      else if (character >= ' ' && character !== placeholder) this.keyTaken(character.codePointAt(0));
    }
  }
}
