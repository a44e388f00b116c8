// Draws the browser edition's icons into a directory: favicon.svg for the tab, and
// icon-192.png and icon-512.png for the app's manifest. All three are one picture, a
// yellow block T with its light-shade shadow on the screen's blue, as the title's logo.
// Run as: node tools/draw-icons.mjs DIRECTORY

import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

// 16x16 cells: T the block, s its shadow, . the blue.
const picture = [
  '................',
  '................',
  '..TTTTTTTTTTTT..',
  '..TTTTTTTTTTTTs.',
  '...ssssTTsssss..',
  '.......TTs......',
  '.......TTs......',
  '.......TTs......',
  '.......TTs......',
  '.......TTs......',
  '.......TTs......',
  '.......TTs......',
  '.......TTs......',
  '........ss......',
  '................',
  '................',
];
const colours = { '.': [0x00, 0x00, 0xaa], T: [0xff, 0xff, 0x55], s: [0xaa, 0xaa, 0xaa] };
const hex = (rgb) => `#${rgb.map((value) => value.toString(16).padStart(2, '0')).join('')}`;

function svg() {
  const rects = [];
  picture.forEach((line, y) => [...line].forEach((cell, x) => {
    if (cell !== '.') rects.push(`<rect x="${x}" y="${y}" width="1" height="1" fill="${hex(colours[cell])}"/>`);
  }));
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16" shape-rendering="crispEdges">`
    + `<rect width="16" height="16" fill="${hex(colours['.'])}"/>${rects.join('')}</svg>\n`;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// The picture scaled to `size` pixels a side, as an RGB PNG.
function png(size) {
  const cell = size / picture.length;
  const raw = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; ++y) {
    const line = picture[Math.floor(y / cell)];
    const start = y * (1 + size * 3);
    for (let x = 0; x < size; ++x)
      raw.set(colours[line[Math.floor(x / cell)]], start + 1 + x * 3);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const directory = process.argv[2];
mkdirSync(directory, { recursive: true });
writeFileSync(join(directory, 'favicon.svg'), svg());
for (const size of [192, 512]) writeFileSync(join(directory, `icon-${size}.png`), png(size));
