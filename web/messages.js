// The page's texts in the learner's language. They are written in English, which is also
// their id in the translators' catalogue (po/hr.po), and looked up in the catalogue built
// into the program. Croatian, as the screens, unless the learner picks English; the choice
// is remembered for the next visit.

const storageKey = 'tasto-language';
export const languages = [{ code: 'hr', name: 'Hrvatski' }, { code: 'en', name: 'English' }];

let program = null;
let language = remembered() ?? 'hr';
const listeners = [];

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

// Calls the program's `name` with a string, giving back the string it answers, if any.
// Not by ccall: while the program waits for a key, ccall would wait for the program.
function callProgram(name, text) {
  const bytes = new TextEncoder().encode(`${text}\0`);
  const at = program._malloc(bytes.length);
  try {
    program.HEAPU8.set(bytes, at);
    const answer = program[name](at);
    if (!answer) return null;
    const heap = program.HEAPU8;
    return new TextDecoder().decode(heap.subarray(answer, heap.indexOf(0, answer)));
  } finally {
    program._free(at);
  }
}

// The program, once loaded, whose catalogue the texts come from.
export function useProgram(module) {
  program = module;
  callProgram('_tastoUseLanguage', language);
  document.documentElement.lang = language;
}

export function chooseLanguage(code) {
  language = code;
  try {
    localStorage.setItem(storageKey, code);
  } catch {
    // Not remembered where the browser keeps nothing; it holds for this visit.
  }
  if (program) callProgram('_tastoUseLanguage', code);
  document.documentElement.lang = code;
  for (const listener of listeners) listener(code);
}

// `listener(code)` hears every change of the language.
export function onLanguageChange(listener) {
  listeners.push(listener);
}

// The text in the language in use, its places {1}, {2}, … filled with `values`.
export function tr(english, ...values) {
  const pattern = program ? callProgram('_tastoTranslate', english) : english;
  return pattern.replace(/\{(\d+)\}/g, (place, n) => String(values[n - 1] ?? place));
}
