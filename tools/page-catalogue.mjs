// Writes the page's catalogue: the Croatian of each text the page's scripts mark (the
// template xgettext makes of them), taken from the translators' catalogue, as a module the
// page imports, so that its texts are there before the program has loaded, or when it
// cannot load.
// Usage: node tools/page-catalogue.mjs po/hr.po page.pot site/catalogue.js

import { readFileSync, writeFileSync } from 'node:fs';

const [catalogueFile, templateFile, outputFile] = process.argv.slice(2);
if (!outputFile) {
  console.error('usage: page-catalogue.mjs CATALOGUE.po TEMPLATE.pot OUTPUT.js');
  process.exit(2);
}

const escapes = { n: '\n', t: '\t', '"': '"', '\\': '\\' };

// A quoted string of a PO file, its escapes resolved.
function unquoted(quoted) {
  return quoted.slice(1, -1).replace(/\\(.)/g, (escape, character) => {
    if (!(character in escapes)) throw new Error(`unknown escape ${escape} in ${quoted}`);
    return escapes[character];
  });
}

// The singular entries of a PO file, msgid to msgstr; the header, fuzzy, obsolete and
// plural entries are left out.
function entriesOf(text) {
  const entries = new Map();
  for (const block of text.split(/\n\s*\n/)) {
    const lines = block.split('\n').filter((line) => line.trim() !== '');
    if (lines.some((line) => line.startsWith('#,') && line.includes('fuzzy'))) continue;
    const fields = {};
    let current = null;
    for (const line of lines) {
      if (line.startsWith('#')) continue;
      const field = line.match(/^(msgid|msgid_plural|msgstr(?:\[\d+\])?|msgctxt)\s+(".*")$/);
      if (field) {
        current = field[1];
        fields[current] = unquoted(field[2]);
      } else if (current && /^".*"$/.test(line)) {
        fields[current] += unquoted(line);
      } else {
        throw new Error(`cannot read this line of a PO file: ${line}`);
      }
    }
    if (!fields.msgid || 'msgid_plural' in fields || 'msgctxt' in fields) continue;
    entries.set(fields.msgid, fields.msgstr ?? '');
  }
  return entries;
}

const translations = entriesOf(readFileSync(catalogueFile, 'utf8'));
const croatian = {};
for (const english of entriesOf(readFileSync(templateFile, 'utf8')).keys()) {
  const translated = translations.get(english);
  if (!translated) throw new Error(`${catalogueFile} has no translation of "${english}"`);
  croatian[english] = translated;
}
writeFileSync(outputFile, `// Made by the build from ${catalogueFile.replace(/.*\//, 'po/')}.\n`
  + `export const croatian = ${JSON.stringify(croatian, null, 1)};\n`);
