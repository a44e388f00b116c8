// The page's texts in the learner's language. They are written in English, which is also
// their id in the translators' catalogue (po/hr.po), whose Croatian the build puts beside
// the page (catalogue.js), so that the texts are there before the program has loaded.
// Croatian, as the screens, unless the learner picks English; the choice is remembered for
// the next visit, and the program's own messages follow it.

import { croatian } from './catalogue.js';

const storageKey = 'tasto-language';
export const languages = [{ code: 'hr', name: 'Hrvatski' }, { code: 'en', name: 'English' }];

let program = null;
let language = remembered() ?? 'hr';
const listeners = [];
document.documentElement.lang = language;

function remembered() {
  try {
    const code = localStorage.getItem(storageKey);
    return languages.some((known) => known.code === code) ? code : null;
  } catch {
    return null;
  }
}

export function languageInUse() {
  return language;
}

// Tells the program the language of its messages. Not by ccall: while the program waits
// for a key, ccall would wait for the program.
function tellProgram() {
  const bytes = new TextEncoder().encode(`${language}\0`);
  const at = program._malloc(bytes.length);
  try {
    program.HEAPU8.set(bytes, at);
    program._tastoUseLanguage(at);
  } finally {
    program._free(at);
  }
}

// The program, once loaded, which writes its own messages in the language in use.
export function useProgram(module) {
  program = module;
  tellProgram();
}

export function chooseLanguage(code) {
  language = code;
  try {
    localStorage.setItem(storageKey, code);
  } catch {
    // Not remembered where the browser keeps nothing; it holds for this visit.
  }
  if (program) tellProgram();
  document.documentElement.lang = code;
  for (const listener of listeners) listener(code);
}

// `listener(code)` hears every change of the language.
export function onLanguageChange(listener) {
  listeners.push(listener);
}

// The text in the language in use, its places {1}, {2}, … filled with `values`.
export function tr(english, ...values) {
  const pattern = language === 'hr' ? croatian[english] ?? english : english;
  return pattern.replace(/\{(\d+)\}/g, (place, n) => String(values[n - 1] ?? place));
}

// Marks a text for the catalogue where it is not yet shown (in a table of texts); tr()
// translates it where it is.
export const trLater = (english) => english;
