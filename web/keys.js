// Key events into the program's DOS key codes. A typed character is handed on as its
// Unicode value (the program turns it into CP852, as it does a terminal's UTF-8); a
// control key as its DOS code; an extended key as extendedKeyBase plus its scan code, which
// the program delivers as 0 and then the scan code.

// Beyond every Unicode character; the program knows the same value.
export const extendedKeyBase = 0x110000;

const controlKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

// Scan codes of the extended keys, alone and with Alt.
const extendedKeys = {
  F1: [59, 104], F2: [60, 105], F3: [61, 106], F4: [62, 107], F5: [63, 108],
  F6: [64, 109], F7: [65, 110], F8: [66, 111], F9: [67, 112], F10: [68, 113],
  F11: [133, 139], F12: [134, 140],
  Home: [71, 151], ArrowUp: [72, 152], PageUp: [73, 153], ArrowLeft: [75, 155],
  ArrowRight: [77, 157], End: [79, 159], ArrowDown: [80, 160], PageDown: [81, 161],
  Insert: [82, 162], Delete: [83, 163],
};

// Scan codes of Alt with a character key, by the key's unshifted US character; Alt with a
// control key gives the key's own scan code, as DOS did.
const altScanCodes = Object.fromEntries([
  ...[...'qwertyuiop'].map((c, i) => [c, 16 + i]),
  ...[...'asdfghjkl'].map((c, i) => [c, 30 + i]),
  ...[...'zxcvbnm'].map((c, i) => [c, 44 + i]),
  ...[...'1234567890'].map((c, i) => [c, 120 + i]),
  ['-', 130], ['=', 131],
  ['[', 26], [']', 27], [';', 39], ["'", 40], ['`', 41], ['\\', 43],
  [',', 51], ['.', 52], ['/', 53],
  ['Escape', 1], ['Backspace', 14], ['Tab', 165], ['Enter', 28],
]);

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

  if (key in extendedKeys) return extendedKeyBase + extendedKeys[key][alt ? 1 : 0];
  if (alt) {
    const lower = key.length === 1 ? key.toLowerCase() : key;
    const scanCode = altScanCodes[lower] ?? altScanCodes[usCharacterOf(event.code)];
    return scanCode === undefined ? null : extendedKeyBase + scanCode;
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
