// Key events into the program's DOS key codes. A typed character is handed on as its
// Unicode value (the program turns it into CP852, as it does a terminal's UTF-8); a
// control key as its DOS code; an extended key as extendedKeyBase plus its scan code, which
// the program delivers as 0 and then the scan code.

// Beyond every Unicode character; the program knows the same value. An extended key is this
// plus its scan code plus 256 times the modifiers held with it.
export const extendedKeyBase = 0x110000;

const controlKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

// Scan codes of the extended keys alone; the modifiers held with one are handed over beside
// it (see dosKeyOf), and the program gives it the code the PC keyboard gave.
const extendedKeys = {
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  F11: 133, F12: 134,
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79,
  ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
};

// Scan codes of Alt with a letter, a digit, '-' or '=', by the key's unshifted US
// character, as DOS gave them; every other Alt chord gives otherAltChord, a code no screen
// acts on, as the terminal edition does.
const altScanCodes = Object.fromEntries([
  ...[...'qwertyuiop'].map((c, i) => [c, 16 + i]),
  ...[...'asdfghjkl'].map((c, i) => [c, 30 + i]),
  ...[...'zxcvbnm'].map((c, i) => [c, 44 + i]),
  ...[...'1234567890'].map((c, i) => [c, 120 + i]),
  ['-', 130], ['=', 131],
]);
const otherAltChord = 2;

// The unshifted US character of a physical key, for Alt chords on layouts whose keys give
// other letters (a Cyrillic layout, or a Mac's Option characters).
const usCharacters = {
  Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']', Semicolon: ';', Quote: "'",
  Backquote: '`', Backslash: '\\', Comma: ',', Period: '.', Slash: '/',
};
function usCharacterOf(code) {
  if (/^Key[A-Z]$/.test(code)) return code.slice(3).toLowerCase();
  if (/^Digit[0-9]$/.test(code)) return code.slice(5);
  return usCharacters[code];
}

// The plain character of each physical key on the user's layout, where the browser tells
// it (learnLayout); and whether Option makes characters, as on a Mac.
let layout = null;
const optionTypes = /Mac|iPhone|iPad/.test(globalThis.navigator?.platform ?? '');

export async function learnLayout() {
  layout = await globalThis.navigator?.keyboard?.getLayoutMap?.().catch(() => null) ?? null;
}

// Whether Alt (Option) made the key give a character other than its own, which is then
// typed rather than a chord: where the layout is known, a character other than the key's
// plain one; where not, on a Mac, one that is neither a letter or digit nor the key's US
// character.
function madeByOption(key, code) {
  const plain = layout?.get(code);
  if (plain !== undefined) return key.toLowerCase() !== plain.toLowerCase();
  return optionTypes && !/^[a-z0-9]$/i.test(key) && key !== usCharacterOf(code);
}

function isCharacter(key) {
  return [...key].length === 1 && key >= ' ' && key !== '\x7f';
}

// The key value for the program, or null for a key that is not the program's (a lone
// modifier, a dead key, a browser or system chord with Ctrl+Shift or Meta), which the page
// leaves to the browser.
export function dosKeyOf(event) {
  const key = event.key;
  if (event.isComposing || event.metaKey || key === 'Dead' || key === 'Unidentified')
    return null;
  // AltGr is not Alt: on a Croatian layout it types characters such as @, { and [.
  const altGraph = event.getModifierState('AltGraph') || (event.ctrlKey && event.altKey);
  const alt = event.altKey && !altGraph;
  const ctrl = event.ctrlKey && !altGraph;

  if (key in extendedKeys) {
    // Shift 1, Alt 2, Ctrl 4: the bits of a terminal's modifier parameter, above the scan code.
    const held = (event.shiftKey ? 1 : 0) | (alt ? 2 : 0) | (ctrl ? 4 : 0);
    return extendedKeyBase + held * 256 + extendedKeys[key];
  }
  if (alt && isCharacter(key) && madeByOption(key, event.code)) return key.codePointAt(0);
  if (alt) {
    if (!isCharacter(key) && !(key in controlKeys)) return null;
    const lower = key.toLowerCase();
    const scanCode = altScanCodes[lower] ?? altScanCodes[usCharacterOf(event.code)];
    return extendedKeyBase + (scanCode ?? otherAltChord);
  }
  if (key === 'Tab' && event.shiftKey) return extendedKeyBase + 15;
  if (key in controlKeys) return controlKeys[key];
  if (!isCharacter(key)) return null;
  if (ctrl) {
    if (event.shiftKey) return null;
    const letter = /^[a-z]$/i.test(key) ? key.toLowerCase() : usCharacterOf(event.code);
    return letter && /^[a-z]$/.test(letter) ? letter.charCodeAt(0) - 96 : null;
  }
  return key.codePointAt(0);
}
