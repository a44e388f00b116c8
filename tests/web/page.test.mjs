// The page around the screen: no seams at any size or scaling, the app's manifest and
// icon, the last screen kept at a normal end.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  pixelsAlongRow, pixelsDownColumn, siteForTests, toMainMenu,
} from './harness.mjs';

const site = siteForTests();

// The menu's blank column 2 and row 2 are the scheme's blue from edge to edge: where a
// row's or a cell's edge falls between device pixels nothing darker shows through.
test('no seam between rows or cells at 1920x993, 1280x720 at 125 % and 1366x768 at 150 %', async () => {
  for (const [width, height, deviceScaleFactor] of [[1920, 993, 1], [1280, 720, 1.25], [1366, 768, 1.5]]) {
    const { context, page } = await site.visit({ width, height, deviceScaleFactor });
    await toMainMenu(page);
    const size = `${width}x${height} at ${deviceScaleFactor * 100} %`;
    for (const [line, colours] of [
      ['down column 2', await pixelsDownColumn(page, 2, 2, 24)],
      ['along row 2', await pixelsAlongRow(page, 2, 2, 78)]]) {
      assert.ok(colours.length > 300, `${size}: ${colours.length} pixels ${line}`);
      assert.deepEqual([...new Set(colours)], ['0,0,170'], `${size}, ${line}`);
    }
    await context.close();
  }
});
