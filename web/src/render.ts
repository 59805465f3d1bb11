// Draws a form's images and labels onto a canvas at any scale, as the desktop's ControlCanvas
// does: in stacking order, pictures at their designed size, labels with lines one character
// height apart. The canvas has as many pixels as the screen shows, so text stays sharp.
import { cssFont } from "./fonts.js";
import { keyedPicture, picture } from "./pictures.js";
import { wrapLines } from "./linewrap.js";
import type { Control as ControlData, ControlChanges, LineSegment, Reading } from "./wire.js";

export interface Rect { x: number; y: number; w: number; h: number }

// The lines of a caption: a carriage return (with or without a line feed) breaks the line.
function captionLines(text: string): string[] {
  return text.replace(/\r\n/g, "\n").replace(/\r/g, "\n").split("\n");
}

// Each code unit's advance as drawn: a character's width at its first unit, 0 after it.
function advances(context: CanvasRenderingContext2D, line: string): number[] {
  const out = new Array<number>(line.length).fill(0);
  let k = 0;
  for (const ch of line) {
    out[k] = context.measureText(ch).width;
    k += ch.length;
  }
  return out;
}

// The core's line breaks (linewrap.ts); a line after the first starts without spaces.
function wrap(context: CanvasRenderingContext2D, line: string, width: number): string[] {
  if (line === "") return [""];
  return wrapLines(line, advances(context, line), width)
    .map(({ begin, end }, i) => (i === 0 ? line.slice(begin, end) : line.slice(begin, end).trimStart()));
}

interface Layout { lines: string[]; rect: Rect; widths: number[] }

// What a label without a font of its own is drawn with.
export const NO_FONT = { n: "", h: 12, c: "#000000", s: 0 };

export function layoutLabel(context: CanvasRenderingContext2D, c: ControlData): Layout {
  const { n: name, h: height, s: style } = c.f ?? NO_FONT;
  const pitch = height > 0 ? height : 12;
  context.font = cssFont(name, pitch, style);
  let lines = captionLines(c.t ?? "");
  if (c.ww) lines = lines.flatMap((l) => wrap(context, l, c.w));
  const widths = lines.map((l) => context.measureText(l).width);
  let rect: Rect = { x: c.x, y: c.y, w: c.w, h: c.h };
  if (c.as) {
    const text = c.t ?? "";
    const widest = text === "" ? context.measureText(" ").width : Math.max(...widths);
    rect = { x: c.x, y: c.y, w: c.ww ? c.w : Math.ceil(widest), h: lines.length * pitch };
  }
  return { lines, rect, widths };
}

// A label with readings over its words (the board's hint while ふりがなを表示 is on), as the
// desktop draws it: every line keeps a band for the readings above it, the lines the designed
// pitch apart below their bands, all inside the label's box.
function drawRubyLabel(context: CanvasRenderingContext2D, c: ControlData, readings: Reading[]): void {
  const { n: name, h: height, c: colour, s: style } = c.f ?? NO_FONT;
  const pitch = height > 0 ? height : 12;
  const rubyPx = Math.max(10, Math.round(pitch * 0.6));
  const band = rubyPx - 1;
  const text = c.t ?? "";
  const font = cssFont(name, pitch, style);
  // As bold as the hint, as on the desktop: thin small kana over bold text fade.
  const rubyFont = cssFont(name, rubyPx, style);
  // Units: a word with its reading, or one character.
  interface Unit { begin: number; end: number; width: number; textWidth: number; ruby: string; rubyWidth: number }
  const units: Unit[] = [];
  context.font = font;
  const sorted = [...readings].sort((a, b) => a.begin - b.begin);
  let next = 0;
  for (let i = 0; i < text.length;) {
    while (next < sorted.length && sorted[next].begin < i) ++next;
    const r = sorted[next];
    let end: number, ruby = "";
    if (r && r.begin === i && r.length > 0 && i + r.length <= text.length) {
      end = i + r.length;
      ruby = r.ruby;
      ++next;
    } else {
      end = i + (String.fromCodePoint(text.codePointAt(i) ?? 0).length);
    }
    const textWidth = context.measureText(text.slice(i, end)).width;
    units.push({ begin: i, end, width: textWidth, textWidth, ruby, rubyWidth: 0 });
    i = end;
  }
  // A reading longer than its word may reach over half a character of a neighbour without a
  // reading, as printed ruby does (and the desktop's RubyText); only what is left widens it.
  const overhang = context.measureText("あ").width / 2;
  context.font = rubyFont;
  units.forEach((u, k) => {
    if (!u.ruby) return;
    u.rubyWidth = context.measureText(u.ruby).width;
    let room = 0;
    if (k > 0 && !units[k - 1].ruby) room += overhang;
    if (k + 1 < units.length && !units[k + 1].ruby) room += overhang;
    u.width = Math.max(u.textWidth, u.rubyWidth - room);
  });
  const advance = new Array<number>(text.length).fill(0);
  for (const u of units) advance[u.begin] = u.width;
  const keep = units.filter((u) => u.ruby).map((u) => ({ begin: u.begin, length: u.end - u.begin }));
  const lines = wrapLines(text, advance, c.w, keep);
  if (!c.tr) {
    context.fillStyle = c.bg ?? "#f0f0f0";
    context.fillRect(c.x, c.y, c.w, c.h);
  }
  context.save();
  context.beginPath();
  context.rect(c.x, c.y, c.w, c.h);
  context.clip();
  context.textBaseline = "alphabetic";
  const baseline = band + Math.round(pitch * 0.88);
  lines.forEach((line, i) => {
    const top = c.y + i * (band + pitch);
    let x = c.x;
    for (const u of units) {
      if (u.begin < line.begin || u.begin >= line.end) continue;
      if (u.ruby) {
        context.font = rubyFont;
        context.fillStyle = "#008080";
        const rx = Math.max(c.x, Math.min(x + (u.width - u.rubyWidth) / 2, c.x + c.w - u.rubyWidth));
        context.fillText(u.ruby, rx, top + band - 1);
      }
      context.font = font;
      context.fillStyle = colour;
      context.fillText(text.slice(u.begin, u.end), x + (u.width - u.textWidth) / 2, top + baseline);
      x += u.width;
    }
  });
  context.restore();
}

function drawLabel(context: CanvasRenderingContext2D, c: ControlData): void {
  const { lines, rect, widths } = layoutLabel(context, c);
  if (!c.tr) {
    context.fillStyle = c.bg ?? "#f0f0f0";
    context.fillRect(rect.x, rect.y, rect.w, rect.h);
  }
  if (!c.t) return;
  const { h: height, c: colour, s: style } = c.f ?? NO_FONT;
  const pitch = height > 0 ? height : 12;
  const baseline = Math.round(pitch * 0.88);
  context.save();
  context.beginPath();
  context.rect(rect.x, rect.y, rect.w, rect.h);
  context.clip();
  context.fillStyle = colour;
  context.strokeStyle = colour;
  context.textBaseline = "alphabetic";
  lines.forEach((line, i) => {
    let x = rect.x;
    if (c.al === 1) x = rect.x + rect.w - widths[i];
    if (c.al === 2) x = rect.x + (rect.w - widths[i]) / 2;
    const y = rect.y + i * pitch + baseline;
    context.fillText(line, x, y);
    const lineWidth = Math.max(1, pitch / 16);
    if (style & 4) context.fillRect(x, y + lineWidth, widths[i], lineWidth);
    if (style & 8) context.fillRect(x, y - pitch * 0.3, widths[i], lineWidth);
  });
  context.restore();
}

// The pixels of a 1-pixel line, the end point left out (as the desktop draws the connectors).
function drawLine(context: CanvasRenderingContext2D, ox: number, oy: number,
                  [x1, y1, x2, y2]: LineSegment): void {
  const dx = Math.abs(x2 - x1), dy = -Math.abs(y2 - y1);
  const sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  if (dy === 0) {
    if (dx > 0) context.fillRect(ox + (sx > 0 ? x1 : x2 + 1), oy + y1, dx, 1);
    return;
  }
  if (dx === 0) {
    context.fillRect(ox + x1, oy + (sy > 0 ? y1 : y2 + 1), 1, -dy);
    return;
  }
  let x = x1, y = y1, err = dx + dy;
  while (!(x === x2 && y === y2)) {
    context.fillRect(ox + x, oy + y, 1, 1);
    const e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

function drawImage(context: CanvasRenderingContext2D, c: ControlData): void {
  context.save();
  context.beginPath();
  context.rect(c.x, c.y, c.w, c.h);
  context.clip();
  const p = c.p ? picture(c.p) : undefined;
  if (p) {
    const source = c.tr ? keyedPicture(p) : p.image;
    if (c.st && p.width > 0 && p.height > 0) {
      const scale = Math.min(c.w / p.width, c.h / p.height);
      context.drawImage(source, c.x, c.y, p.width * scale, p.height * scale);
    } else {
      context.drawImage(source, c.x, c.y, p.width, p.height);
    }
  }
  context.fillStyle = "#000000";
  for (const line of c.ln ?? []) drawLine(context, c.x, c.y, line);
  context.restore();
}

// A form's controls as the core last sent them, drawn onto one canvas.
export class FormCanvas {
  controls: ControlData[] = [];
  // The readings over the board's hint (LblImi) the core last sent; null: drawn as designed.
  hintReadings: Reading[] | null = null;
  private scale = 0;
  private pending = false;
  onDrawn: (() => void) | null = null;
  // A picture drawn over the whole form until the core sends the first controls, so that the
  // page shows the game's background while the core is still loading.
  backdrop: string | null = null;

  constructor(readonly canvas: HTMLCanvasElement, readonly width: number,
              readonly height: number) {
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
  }

  apply(changes: ControlChanges): void {
    if (changes.full) this.controls = [];
    for (const control of changes.c) this.controls[control.i] = control;
    this.schedule();
  }

  setHintReadings(readings: Reading[] | null): void {
    this.hintReadings = readings;
    this.schedule();
  }

  // pixelsPerUnit: screen pixels per designed pixel (the fitted scale × devicePixelRatio).
  setScale(pixelsPerUnit: number): void {
    const scale = Math.max(0.25, pixelsPerUnit);
    if (Math.abs(scale - this.scale) < 1e-3 && this.canvas.width > 0) return;
    const width = Math.round(this.width * scale), height = Math.round(this.height * scale);
    // A canvas that comes with this size keeps what it shows (the board, with the background
    // index.html drew on it) until the next change: drawing it again would change nothing.
    const kept = this.scale === 0 && this.canvas.width === width && this.canvas.height === height;
    this.scale = scale;
    if (kept) return;
    this.canvas.width = width;
    this.canvas.height = height;
    this.schedule();
  }

  // Draws at the next animation frame, once however many changes came.
  schedule(): void {
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      this.draw();
    });
  }

  draw(): void {
    const context = this.canvas.getContext("2d");
    if (!context) return;
    context.setTransform(this.scale, 0, 0, this.scale, 0, 0);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
    context.fillStyle = "#f0f0f0";
    context.fillRect(0, 0, this.width, this.height);
    const backdrop = this.controls.length === 0 && this.backdrop ? picture(this.backdrop) : undefined;
    if (backdrop) context.drawImage(backdrop.image, 0, 0, this.width, this.height);
    for (const c of this.controls) {
      if (!c || !c.v) continue;
      if (c.k === "lbl" && c.n === "LblImi" && this.hintReadings && c.t)
        drawRubyLabel(context, c, this.hintReadings);
      else if (c.k === "lbl") drawLabel(context, c);
      else if (c.k === "img") drawImage(context, c);
    }
    this.onDrawn?.();
  }

  // The rectangle a control takes as drawn (a label that sizes to its text included).
  rectOf(c: ControlData): Rect {
    if (c.k === "lbl" && c.as) {
      const context = this.canvas.getContext("2d");
      if (context) return layoutLabel(context, c).rect;
    }
    return { x: c.x, y: c.y, w: c.w, h: c.h };
  }

  // A point of the canvas on the screen, in designed pixels.
  toForm(clientX: number, clientY: number): { x: number; y: number } {
    const r = this.canvas.getBoundingClientRect();
    return { x: ((clientX - r.left) * this.width) / r.width,
             y: ((clientY - r.top) * this.height) / r.height };
  }
}
