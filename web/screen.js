// The 80x25 screen as text in the page: a row element per screen row, holding a span for
// each run of cells that look alike, its class naming their DOS colours (f0-f15
// foreground, k0-k7 background, b for blink). The program sends the runs of cells that
// changed since its last frame; a row they touched is made again once the frame is in.

export const columns = 80;
export const rows = 25;

// Blinking cells and the cursor show for half of this and hide for the other half; where
// the user asks for less motion they stand still, shown.
const blinkPeriodMs = 1000;
const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

export class Screen {
  constructor(element) {
    this.element = element;
    this.rowElements = [];
    // Each cell's glyph, its attribute (-1 in the page's own colours) and the class it is
    // drawn with, one string for each look, so that cells are compared by identity.
    this.glyphs = new Uint32Array(columns * rows).fill(0x20);
    this.attributes = new Int16Array(columns * rows).fill(-1);
    this.classes = Array(columns * rows).fill('');
    this.backgrounds = Array(rows).fill('');
    this.texts = Array(rows).fill(' '.repeat(columns));
    // Rows changed since the rows were last made, and since their text was last read.
    this.rowsToMake = new Set();
    this.changedRows = new Set();
    // Which cells blink (1) and how many do.
    this.blinks = new Uint8Array(columns * rows);
    this.blinking = 0;
    this.cursor = -1;
    this.blinkTimer = null;
    for (let row = 0; row < rows; ++row) {
      const line = document.createElement('div');
      line.className = 'row';
      element.appendChild(line);
      this.rowElements.push(line);
      this.rowsToMake.add(row);
    }
    this.makeRows();
    document.addEventListener('visibilitychange', () => this.updateBlinking());
    reducedMotion.addEventListener('change', () => this.updateBlinking());
  }

  // `cells` holds, from (column, row) on, one value per cell: code point << 8 | attribute.
  drawRun(column, row, cells) {
    let index = (row - 1) * columns + (column - 1);
    for (const value of cells) {
      const attribute = value & 0xff;
      this.glyphs[index] = value >>> 8;
      this.attributes[index] = attribute;
      this.classes[index] = classOf(value >>> 8, attribute);
      this.blinking += (attribute >> 7) - this.blinks[index];
      this.blinks[index] = attribute >> 7;
      ++index;
    }
    this.rowChanged(row - 1);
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
    for (let index = 0; index < columns * rows; ++index) {
      this.glyphs[index] = (characters[index] ?? ' ').codePointAt(0);
      this.attributes[index] = -1;
      this.classes[index] = '';
    }
    for (let row = 0; row < rows; ++row) this.rowChanged(row);
    this.blinks.fill(0);
    this.blinking = 0;
    this.placeCursor(0, 0);
  }

  // Column and row 0 hide the cursor.
  placeCursor(column, row) {
    const cursor = column > 0 ? (row - 1) * columns + (column - 1) : -1;
    if (cursor === this.cursor) return;
    if (this.cursor >= 0) this.rowChanged(Math.floor(this.cursor / columns));
    this.cursor = cursor;
    if (cursor >= 0) this.rowChanged(row - 1);
    this.updateBlinking();
  }

  flash() {
    this.element.classList.remove('flash');
    void this.element.offsetWidth;
    this.element.classList.add('flash');
  }

  // A frame's runs come in one call of the program: the rows they touched are made once,
  // when it is done.
  rowChanged(row) {
    this.changedRows.add(row);
    if (this.rowsToMake.size === 0) queueMicrotask(() => this.makeRows());
    this.rowsToMake.add(row);
  }

  makeRows() {
    for (const row of this.rowsToMake) this.makeRow(row);
    this.rowsToMake.clear();
  }

  // A span for each run of cells of one class; the cursor's cell and each glyph that joins
  // its neighbours have one of their own. Spans that stay as they were are left alone,
  // which spares the browser their style and layout.
  makeRow(row) {
    const line = this.rowElements[row];
    const start = row * columns;
    // The row takes the background of its first cell, so that where its cells' edges
    // fall between device pixels, the pixel shared is blended with their own colour; the
    // screen takes the top row's, for the edges between rows where the layout cannot place
    // them on device pixels (at 110 % and 90 %).
    const attribute = this.attributes[start];
    const background = attribute < 0 ? '' : `var(--k${(attribute >> 4) & 0x07})`;
    if (this.backgrounds[row] !== background) {
      line.style.background = background;
      if (row === 0) this.element.style.background = background;
      this.backgrounds[row] = background;
    }
    let span = line.firstChild;
    for (let from = start; from < start + columns;) {
      const className = this.classNameAt(from);
      let to = from + 1;
      if (!this.standsAlone(from)) {
        while (to < start + columns && !this.standsAlone(to) && this.classes[to] === this.classes[from]) ++to;
      }
      const text = String.fromCodePoint(...this.glyphs.subarray(from, to));
      if (!span) {
        span = document.createElement('span');
        span.appendChild(document.createTextNode(''));
        line.appendChild(span);
      }
      if (span.className !== className) span.className = className;
      if (span.firstChild.data !== text) span.firstChild.data = text;
      span = span.nextSibling;
      from = to;
    }
    while (span) {
      const next = span.nextSibling;
      span.remove();
      span = next;
    }
  }

  // The glyphs of lines and shades reach the sides of their cell, and beyond it where the
  // cell is narrower than the font's advance: drawn in a run, where they overlap the pixel
  // shared is drawn twice, which shows as a brighter tick at each cell's edge along a line.
  // In a span of their own, the next cell's background covers what reaches into it. The
  // blocks painted as their cell's colour need not.
  standsAlone(index) {
    const glyph = this.glyphs[index];
    return index === this.cursor
      || (glyph >= 0x2500 && glyph <= 0x259f && !blockOf.has(glyph));
  }

  classNameAt(index) {
    return index === this.cursor ? `${this.classes[index]} cursor` : this.classes[index];
  }

  // One timer for all that blinks, running only while something on a visible page does, so
  // that a still screen costs nothing.
  updateBlinking() {
    const wanted = (this.blinking > 0 || this.cursor >= 0) && !document.hidden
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
const blockClasses = ['', ' full', ' upper', ' lower'];
const blockOf = new Map([[0x2588, 1], [0x2580, 2], [0x2584, 3]]);

// The class of a cell, made once for each attribute and kind of glyph.
const classNames = [];
function classOf(glyph, attribute) {
  const block = blockOf.get(glyph) ?? 0;
  const key = block << 8 | attribute;
  return classNames[key] ??= `f${attribute & 0x0f} k${(attribute >> 4) & 0x07}`
    + (attribute & 0x80 ? ' b' : '') + blockClasses[block];
}
// Scales the screen to fit the space it has, keeping its aspect. Rows are whole device
// pixels, and stand where the layout can place them exactly, so that glyphs stand on the
// pixel grid and no row's edge is blended with the black behind (a seam) at any scaling:
// the font size makes the glyphs fill the rows, a letter spacing of less than a pixel
// rounds their advance to the cell width.
// A row's runs of cells are as wide as the layout makes them, in 64ths of a pixel, and
// the glyphs within a run stand where their advances add up to: so that each column stands
// in one place in every row, however its row is split, the cell width is a whole number
// of 64ths (the nearest to whole device pixels), and the spacing is measured on a row of
// glyphs and mended, as the font's advance in the browser (hinted, or in fixed point) may
// differ a little from the font's own.
export function fitScreen(element, width, height) {
  const advancePerEm = 1233 / 2048;   // DejaVu Sans Mono's advance
  const rowHeightPerEm = 2384 / 2048; // its ascent and descent, where box lines end
  const pixel = 1 / window.devicePixelRatio;
  const step = exactStep(pixel);
  let rowHeight = Math.floor(height / rows / step) * step;
  let fontSize, cellWidth;
  for (;; rowHeight -= step) {
    fontSize = rowHeight / rowHeightPerEm;
    cellWidth = toLayoutUnits(Math.round(fontSize * advancePerEm / pixel) * pixel);
    if (rowHeight <= 4 || cellWidth * columns <= width) break;
  }
  element.style.setProperty('--row-height', `${rowHeight}px`);
  element.style.fontSize = `${fontSize}px`;
  let spacing = cellWidth - fontSize * advancePerEm;
  element.style.letterSpacing = `${spacing}px`;
  element.style.width = `${cellWidth * columns}px`;
  const probe = document.createElement('span');
  probe.style.position = 'absolute';
  probe.style.visibility = 'hidden';
  probe.textContent = 'M'.repeat(columns);
  element.appendChild(probe);
  spacing += (cellWidth * columns - probe.getBoundingClientRect().width) / columns;
  probe.remove();
  element.style.letterSpacing = `${spacing}px`;
  // Centred in the page, the screen may start between two such places: it moves to one.
  element.style.left = element.style.top = '0';
  const box = element.getBoundingClientRect();
  const toExact = (at) => Math.round(at / step) * step - at;
  element.style.left = `${toExact(box.left + window.scrollX)}px`;
  element.style.top = `${toExact(box.top + window.scrollY)}px`;
}

function toLayoutUnits(length) {
  return Math.round(length * 64) / 64;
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
