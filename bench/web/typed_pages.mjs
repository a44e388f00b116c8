// The pages the browser benchmarks type into: a drill of the site and a plain text field.
// Each gives `type(position)`, which types the key of that position (from 1 to keysTyped)
// and waits until the page has shown it.

import {
  drillColumn, startLowercaseDrill, toMainMenu, typeCharacters, visit,
} from '../../tests/web/harness.mjs';

export const keysTyped = 34;

// Keys 1 to 34 of a lowercase drill, each typed once the last one has been drawn: the
// pointer on row 9 stands under the next position.
export async function openDrill(browser, address) {
  const { context, page } = await visit(browser, address);
  await toMainMenu(page);
  const due = await startLowercaseDrill(page);
  return {
    context,
    page,
    async type(position) {
      await typeCharacters(page, due[position - 1]);
      await page.waitForFunction(
        (column) => document.querySelectorAll('#screen .row')[8].textContent[column - 1] === '▲',
        { polling: 'mutation' }, drillColumn(position + 1));
    },
  };
}

export async function openTextField(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setContent('<textarea autofocus></textarea>');
  await page.focus('textarea');
  return {
    context,
    page,
    async type(position) {
      await typeCharacters(page, 'a');
      await page.waitForFunction(
        (length) => document.querySelector('textarea').value.length === length,
        { polling: 'mutation' }, position);
    },
  };
}
