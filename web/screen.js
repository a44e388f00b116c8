// The 80x25 screen as text in the page: a row element per screen row, a span per cell,
// each span's class naming its DOS colours (f0-f15 foreground, k0-k7 background, b for
// blink). The program sends the runs of cells that changed since its last frame.

export const columns = 80;
export const rows = 25;

// Blinking cells and the cursor show for half of this and hide for the other half; where
// the user asks for less motion they stand still, shown.
const blinkPeriodMs = 1000;
const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

export class Screen {
  constructor(element) {
    this.element = element;
    this.cells = [];
    this.rowElements = [];
    // Each row's text, made again from the cells when a row has changed.
    this.glyphs = new Uint32Array(columns * rows).fill(0x20);
    // Each cell's value as last drawn, -1 where the page's own text stands.
    this.drawn = new Int32Array(columns * rows).fill(-1);
    this.texts = Array(rows).fill(' '.repeat(columns));
    this.changedRows = new Set();
    // Which cells blink (1) and how many do.
    this.blinks = new Uint8Array(columns * rows);
    this.blinking = 0;
    this.cursor = null;
    this.blinkTimer = null;
    for (let row = 0; row < rows; ++row) {
      const line = document.createElement('div');
      line.className = 'row';
      for (let column = 0; column < columns; ++column) {
        const cell = document.createElement('span');
        cell.textContent = ' ';
        line.appendChild(cell);
        this.cells.push(cell);
      }
      element.appendChild(line);
      this.rowElements.push(line);
    }
    document.addEventListener('visibilitychange', () => this.updateBlinking());
    reducedMotion.addEventListener('change', () => this.updateBlinking());
  }

  // `cells` holds, from (column, row) on, one value per cell: code point << 8 | attribute.
  drawRun(column, row, cells) {
    let index = (row - 1) * columns + (column - 1);
    // The row takes the background of its first cell, so that where its cells' edges
    // fall between device pixels, the pixel shared is blended with their own colour.
    if (column === 1) this.rowElements[row - 1].style.background = `var(--k${(cells[0] >> 4) & 0x07})`;
    for (const value of cells) {
      // A run may carry cells that did not change, between those that did: they are left
      // as they are, which spares the browser their style and layout.
      if (this.drawn[index] === value) {
        ++index;
        continue;
      }
      this.drawn[index] = value;
      const cell = this.cells[index];
      const attribute = value & 0xff;
      const glyph = value >>> 8;
      this.glyphs[index] = glyph;
      cell.firstChild.data = String.fromCodePoint(glyph);
      cell.className = classOf(glyph, attribute);
      this.blinking += (attribute >> 7) - this.blinks[index];
      this.blinks[index] = attribute >> 7;
      if (cell === this.cursor) cell.classList.add('cursor');
      ++index;
    }
    this.changedRows.add(row - 1);
    this.updateBlinking();
  }

  // The rows as text, top to bottom.
  rowTexts() {
    for (const row of this.changedRows)
      this.texts[row] = String.fromCodePoint(...this.glyphs.subarray(row * columns, (row + 1) * columns));
    this.changedRows.clear();
    return [...this.texts];
  }

  // The text from the top-left corner in the page's own colours, in place of the screen.
  showNotice(text) {
    const characters = [...text];
    this.cells.forEach((cell, index) => {
      cell.textContent = characters[index] ?? ' ';
      cell.className = '';
      this.rowElements[Math.floor(index / columns)].style.background = '';
      this.glyphs[index] = cell.textContent.codePointAt(0);
    });
    for (let row = 0; row < rows; ++row) this.changedRows.add(row);
    this.blinks.fill(0);
    this.drawn.fill(-1);
    this.blinking = 0;
    this.placeCursor(0, 0);
  }

  // Column and row 0 hide the cursor.
  placeCursor(column, row) {
    const cell = column > 0 ? this.cells[(row - 1) * columns + (column - 1)] : null;
    if (cell === this.cursor) return;
    if (this.cursor) this.cursor.classList.remove('cursor');
    this.cursor = cell;
    if (cell) cell.classList.add('cursor');
    this.updateBlinking();
  }

  flash() {
    this.element.classList.remove('flash');
    void this.element.offsetWidth;
    this.element.classList.add('flash');
  }

  // One timer for all that blinks, running only while something on a visible page does, so
  // that a still screen costs nothing.
  updateBlinking() {
    const wanted = (this.blinking > 0 || this.cursor !== null) && !document.hidden
      && !reducedMotion.matches;
    if (wanted && this.blinkTimer === null) {
      this.blinkTimer = setInterval(
        () => this.element.classList.toggle('blink-hidden'), blinkPeriodMs / 2);
    } else if (!wanted && this.blinkTimer !== null) {
      clearInterval(this.blinkTimer);
      this.blinkTimer = null;
      this.element.classList.remove('blink-hidden');
    }
  }
}

// The block glyphs are painted as the cell's own colour besides being drawn, since glyphs
// at fractional positions leave hairline seams where blocks should join.
const blockClasses = new Map([[0x2588, ' full'], [0x2580, ' upper'], [0x2584, ' lower']]);

function classOf(glyph, attribute) {
  const colours = `f${attribute & 0x0f} k${(attribute >> 4) & 0x07}`;
  return colours + (attribute & 0x80 ? ' b' : '') + (blockClasses.get(glyph) ?? '');
}

// Scales the screen to fit the space it has, keeping its aspect. Rows are whole device
// pixels, and stand where the layout can place them exactly, so that glyphs stand on the
// pixel grid and no row's edge is blended with the black behind (a seam) at any scaling:
// the font size makes the glyphs fill the rows, a letter spacing of less than a pixel
// rounds their advance to the cell width.
export function fitScreen(element, width, height) {
  const advancePerEm = 1233 / 2048;   // DejaVu Sans Mono's advance
  const rowHeightPerEm = 2384 / 2048; // its ascent and descent, where box lines end
  const pixel = 1 / window.devicePixelRatio;
  const step = exactStep(pixel);
  let rowHeight = Math.floor(height / rows / step) * step;
  let fontSize, cellWidth;
  for (;; rowHeight -= step) {
    fontSize = rowHeight / rowHeightPerEm;
    cellWidth = Math.round(fontSize * advancePerEm / pixel) * pixel;
    if (rowHeight <= 4 || cellWidth * columns <= width) break;
  }
  element.style.setProperty('--row-height', `${rowHeight}px`);
  element.style.fontSize = `${fontSize}px`;
  element.style.letterSpacing = `${cellWidth - fontSize * advancePerEm}px`;
  element.style.width = `${cellWidth * columns}px`;
  // Centred in the page, the screen may start between two such places: it moves to one.
  element.style.left = element.style.top = '0';
  const box = element.getBoundingClientRect();
  const toExact = (at) => Math.round(at / step) * step - at;
  element.style.left = `${toExact(box.left + window.scrollX)}px`;
  element.style.top = `${toExact(box.top + window.scrollY)}px`;
}

// The smallest length in CSS pixels that is a whole number of device pixels and that the
// layout, which counts in 64ths of a CSS pixel, holds exactly (1 at 100 %, 4 at 125 %,
// 2 at 150 %); a pixel where there is none such.
function exactStep(pixel) {
  for (let devicePixels = 1; devicePixels <= 16; ++devicePixels) {
    const length = devicePixels * pixel;
    if (Math.abs(length * 64 - Math.round(length * 64)) < 1e-6) return length;
  }
  return pixel;
}
