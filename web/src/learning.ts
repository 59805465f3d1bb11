// 学習の記録 (the summary with its chart over days, drawn as SVG) and プリント (the 熟語帳's
// worksheet, printed through the browser's own print with web/learning.css). Both draw what
// the core sent: the figures, the chart's values and scale, the sheet's idioms.
import { appendMeaning, el } from "./dom.js";
import type { Chart, SummaryBox, Worksheet } from "./wire.js";

const SVG = "http://www.w3.org/2000/svg";

function svg<K extends keyof SVGElementTagNameMap>(tag: K, attrs: Record<string, string | number>, text?: string): SVGElementTagNameMap[K] {
  const e = document.createElementNS(SVG, tag);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  if (text !== undefined) e.textContent = text;
  return e;
}

// The chart's box in the SVG's own units; it scales with the page.
const W = 640, H = 260;
const PLOT = { left: 44, top: 28, right: W - 14, bottom: H - 28 };

// Where a day's value is drawn.
export function chartPoint(chart: Chart, day: number, value: number): { x: number; y: number } {
  const n = chart.dates.length;
  const width = PLOT.right - PLOT.left, height = PLOT.bottom - PLOT.top;
  const x = n <= 1 ? PLOT.left + width / 2 : PLOT.left + (width * day) / (n - 1);
  return { x, y: PLOT.bottom - (height * value) / Math.max(1, chart.top) };
}

export function chartSvg(chart: Chart, legend: { learned: string; due: string }, title: string): SVGSVGElement {
  const root = svg("svg", { viewBox: `0 0 ${W} ${H}`, class: "chart", role: "img", "aria-label": `${title}（${chart.caption}）` });
  for (let v = 0; v <= chart.top; v += chart.step) {
    const y = chartPoint(chart, 0, v).y;
    root.append(svg("line", { x1: PLOT.left, x2: PLOT.right, y1: y, y2: y, class: v === 0 ? "axis" : "grid" }));
    root.append(svg("text", { x: PLOT.left - 6, y: y + 4, class: "scale" }, String(v)));
  }
  for (const day of chart.labelled) {
    const x = chartPoint(chart, day, 0).x;
    root.append(svg("line", { x1: x, x2: x, y1: PLOT.bottom, y2: PLOT.bottom + 4, class: "axis" }));
    root.append(svg("text", { x, y: PLOT.bottom + 18, class: "date" }, chart.dates[day] ?? ""));
  }
  const dot = chart.dates.length > 45 ? 2 : 3;
  for (const line of ["due", "learned"] as const) {
    const values = chart[line];
    const points = values.map((v, i) => chartPoint(chart, i, v));
    root.append(svg("polyline", { points: points.map((p) => `${p.x},${p.y}`).join(" "), class: `line ${line}` }));
    const dots = svg("g", { class: `dots ${line}` });
    points.forEach((p, i) => {
      const c = svg("circle", { cx: p.x, cy: p.y, r: dot });
      c.dataset.day = String(i);
      c.dataset.value = String(values[i]);
      dots.append(c);
    });
    root.append(dots);
  }
  // The legend at the top right.
  let x = PLOT.right;
  for (const line of ["due", "learned"] as const) {
    const name = legend[line];
    x -= name.length * 13;
    root.append(svg("text", { x, y: 16, class: "legend" }, name));
    x -= 22;
    root.append(svg("line", { x1: x, x2: x + 16, y1: 11, y2: 11, class: `line ${line}` }));
    x -= 16;
  }
  return root;
}

// The summary box's body: the figures as cards, the learned reason, the chart with its two
// ranges (the core sent both; the buttons only show one or the other).
export function buildSummary(body: HTMLElement, data: SummaryBox, close: () => void): void {
  const figures = el("div", "summary-figures");
  for (const f of data.figures) {
    const card = el("div", "summary-figure");
    card.append(el("span", "summary-value", f.value), el("span", "summary-label", f.label));
    figures.append(card);
  }
  const reason = el("p", "summary-reason", data.learnedReason);
  const bar = el("div", "summary-chart-bar");
  bar.append(el("h3", "summary-chart-title", data.chartTitle));
  const ranges = el("div", "summary-ranges");
  ranges.setAttribute("role", "radiogroup");
  bar.append(ranges);
  const holder = el("div", "summary-chart");
  const buttons = data.charts.map((chart, i) => {
    const b = el("button", "summary-range", chart.caption);
    b.type = "button";
    b.setAttribute("role", "radio");
    b.dataset.days = String(chart.days);
    b.addEventListener("click", () => show(i));
    ranges.append(b);
    return b;
  });
  function show(index: number): void {
    const chart = data.charts[index];
    if (!chart) return;
    holder.replaceChildren(chartSvg(chart, data.legend, data.chartTitle));
    holder.dataset.days = String(chart.days);
    buttons.forEach((b, i) => b.setAttribute("aria-checked", i === index ? "true" : "false"));
  }
  show(0);
  const bottom = el("div", "summary-bottom");
  const closeButton = el("button", undefined, "閉じる");
  closeButton.type = "button";
  closeButton.autofocus = true;
  closeButton.addEventListener("click", close);
  bottom.append(closeButton);
  body.append(figures, reason, bar, holder, bottom);
}

// ---- プリント ----

function sheetPage(sheet: Worksheet, answers: boolean): HTMLElement {
  const page = el("section", answers ? "sheet-page sheet-answers" : "sheet-page");
  const head = el("header", "sheet-head");
  const titles = el("div");
  titles.append(el("h1", "sheet-title", answers ? sheet.answerTitle : sheet.title), el("p", "sheet-subtitle", sheet.subtitle));
  head.append(titles);
  if (!answers) {
    const name = el("div", "sheet-name");
    name.append(el("span", undefined, sheet.nameLabel), el("span", "sheet-name-line"));
    head.append(name);
  }
  page.append(head);
  const list = el("ol", "sheet-items");
  sheet.items.forEach((item) => {
    const li = el("li", "sheet-item");
    const left = el("div", "sheet-text");
    const reading = el("div", "sheet-reading");
    reading.append(el("span", "sheet-reading-label", sheet.readingLabel), el("span", "sheet-reading-line", answers ? item.yomi : ""));
    const meaning = el("p", "sheet-meaning");
    appendMeaning(meaning, item.imi, item.imiTail);
    left.append(meaning, reading);
    const boxes = el("div", "sheet-boxes");
    const chars = [...item.idiom];
    for (let k = 0; k < 4; k++) boxes.append(el("span", "sheet-box", answers ? chars[k] ?? "" : ""));
    li.append(left, boxes);
    list.append(li);
  });
  page.append(list);
  return page;
}

// Puts the sheet in the page (only it prints, web/learning.css) and opens the browser's print.
export function printWorksheet(sheet: Worksheet): void {
  let holder = document.getElementById("print-sheet");
  if (!holder) {
    holder = el("div");
    holder.id = "print-sheet";
    document.body.append(holder);
  }
  holder.replaceChildren(sheetPage(sheet, false), sheetPage(sheet, true));
  window.print();
}
