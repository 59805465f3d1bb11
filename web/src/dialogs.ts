// The game's boxes as HTML dialogs. A box the core opens (openBox) is answered by leaving an
// event where the core's waiting loop looks for it (boxEvent); the page never calls into the
// core for it. Event 0 always means the box was closed (いいえ, キャンセル, Escape, 閉じる).
//
// Kinds: "ask" (はい 1 / いいえ 0), "message" (OK 1), "font" (OK 1 with "style\nname"),
// "about" (1 the address clicked, 2 pointer on the address, 3 pointer elsewhere),
// "notebook" (1-4 a view, 10/11 an order, 20 a search text).
//
// The review (振り返り, showReview) is no box of the core's: it stays beside the board without
// holding up the game, as the desktop's review window does.
import { availableFonts, cssFamily, cssFont } from "./fonts.js";
import { FormCanvas } from "./render.js";
import type { ControlChanges } from "./types.js";

const TITLE = "モジモリ";

interface BoxEvent { code: number; text: string }

interface Box {
  id: number;
  kind: string;
  dialog: HTMLDialogElement;
  events: BoxEvent[];
  lastText: string;
  update?: (json: string) => void;
}

const boxes = new Map<number, Box>();
let nextId = 1;
let host: HTMLElement = document.body;
let giveBack: () => void = () => undefined;

// Where the dialogs go, and what takes the keyboard back when the last one closes.
export function setupDialogs(parent: HTMLElement, onAllClosed: () => void): void {
  host = parent;
  giveBack = onAllClosed;
}

// Whether any box of the page is open (the game's keys then belong to it). The review beside
// the board is not one.
export function anyDialogOpen(): boolean {
  return host.querySelector("dialog.box[open]:not(.box-review)") !== null;
}

// After the last box closed: the keys go back to the review when a box was opened from it
// (熟語帳で見る), else to the board.
function allClosed(): void {
  if (review?.dialog.open && review.opener) {
    review.opener = false;
    review.focusRows();
    return;
  }
  giveBack();
}

// Plain text with the game's line breaks (a carriage return, with or without a line feed).
function showText(element: HTMLElement, text: string): void {
  element.textContent = text.replace(/\r\n?/g, "\n");
}

function el<K extends keyof HTMLElementTagNameMap>(tag: K, className?: string, text?: string): HTMLElementTagNameMap[K] {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

function button(text: string, onClick: () => void): HTMLButtonElement {
  const b = el("button", "dialog-button", text);
  b.type = "button";
  b.addEventListener("click", onClick);
  return b;
}

// A dialog with a title bar; Escape sends `escape` instead of closing on its own.
function makeDialog(title: string, className: string, onEscape: () => void): { dialog: HTMLDialogElement; body: HTMLDivElement } {
  const dialog = el("dialog", `box ${className}`);
  const heading = el("h2", "box-title", title);
  heading.id = `box-title-${nextId}-${className}`;
  dialog.setAttribute("aria-labelledby", heading.id);
  const body = el("div", "box-body");
  dialog.append(heading, body);
  // Escape answers as the box says, also from a field that would take it for itself (a
  // search field clears on Escape and the dialog would never hear it).
  dialog.addEventListener("cancel", (e) => {
    e.preventDefault();
    onEscape();
  });
  dialog.addEventListener("keydown", (e) => {
    if (e.key !== "Escape" || e.isComposing) return;
    e.preventDefault();
    e.stopPropagation();
    onEscape();
  });
  host.appendChild(dialog);
  return { dialog, body };
}

function send(box: Box, code: number, text = ""): void {
  box.events.push({ code, text });
}

export function openBox(kind: string, json: string): number {
  const id = nextId++;
  const data = JSON.parse(json) as Record<string, unknown>;
  const box: Box = { id, kind, dialog: undefined as unknown as HTMLDialogElement, events: [], lastText: "" };
  const escape = () => send(box, kind === "message" ? 1 : 0);
  const { dialog, body } = makeDialog(kind === "font" ? "フォント" : kind === "notebook" ? "熟語帳"
    : kind === "about" ? String(data.title ?? TITLE) : TITLE, `box-${kind}`, escape);
  box.dialog = dialog;
  if (kind === "ask" || kind === "message") buildMessage(box, body, String(data.text ?? ""));
  else if (kind === "font") buildFont(box, body, data);
  else if (kind === "about") buildAbout(box, body, data);
  else if (kind === "notebook") buildNotebook(box, body, data);
  boxes.set(id, box);
  dialog.showModal();
  dialog.querySelector<HTMLElement>("[autofocus]")?.focus();
  return id;
}

export function updateBox(id: number, json: string): void {
  boxes.get(id)?.update?.(json);
}

export function closeBox(id: number): void {
  const box = boxes.get(id);
  if (!box) return;
  boxes.delete(id);
  box.dialog.close();
  box.dialog.remove();
  if (!anyDialogOpen()) allClosed();
}

export function boxEvent(id: number): number {
  const box = boxes.get(id);
  const event = box?.events.shift();
  if (!box || !event) return -1;
  box.lastText = event.text;
  return event.code;
}

export function boxText(id: number): string {
  return boxes.get(id)?.lastText ?? "";
}

// ---- a question or a message ----

function buildMessage(box: Box, body: HTMLElement, text: string): void {
  const ask = box.kind === "ask";
  box.dialog.setAttribute("role", "alertdialog");
  const row = el("div", "message-row");
  const icon = el("div", `message-icon ${ask ? "question" : "information"}`, ask ? "?" : "i");
  icon.setAttribute("aria-hidden", "true");
  const p = el("p", "message-text");
  p.id = `box-text-${box.id}`;
  showText(p, text);
  box.dialog.setAttribute("aria-describedby", p.id);
  row.append(icon, p);
  const buttons = el("div", "dialog-buttons");
  if (ask) {
    const yes = button("はい", () => send(box, 1));
    yes.autofocus = true;
    buttons.append(yes, button("いいえ", () => send(box, 0)));
  } else {
    const ok = button("OK", () => send(box, 1));
    ok.autofocus = true;
    buttons.append(ok);
  }
  body.append(row, buttons);
  // Enter answers with the button that has the keyboard, はい or OK unless the player moved it.
  box.dialog.addEventListener("keydown", (e) => {
    if (e.key !== "Enter" || e.isComposing) return;
    e.preventDefault();
    const focused = document.activeElement;
    const target = focused instanceof HTMLButtonElement && buttons.contains(focused)
      ? focused : buttons.querySelector<HTMLButtonElement>("button");
    target?.click();
  });
}

// ---- the font chooser ----

const STYLES: [string, number][] = [["標準", 0], ["太字", 1], ["斜体", 2], ["太字 斜体", 3]];

function listBox(label: string, id: string, options: [string, string][], selected: string): { wrap: HTMLElement; select: HTMLSelectElement } {
  const wrap = el("div", "font-column");
  const l = el("label", undefined, label);
  l.htmlFor = id;
  const select = el("select");
  select.id = id;
  select.size = 8;
  for (const [value, text] of options) {
    const o = el("option", undefined, text);
    o.value = value;
    o.selected = value === selected;
    select.appendChild(o);
  }
  if (select.selectedIndex < 0 && select.options.length > 0) select.selectedIndex = 0;
  wrap.append(l, select);
  return { wrap, select };
}

function buildFont(box: Box, body: HTMLElement, data: Record<string, unknown>): void {
  const families = Array.isArray(data.families) && data.families.length > 0
    ? (data.families as string[]) : availableFonts();
  const initial = String(data.name ?? "");
  const style = Number(data.style ?? 0) & 3;
  const columns = el("div", "font-columns");
  const names = listBox("フォント名(F):", `font-name-${box.id}`, families.map((f) => [f, f]), initial);
  const styles = listBox("スタイル(Y):", `font-style-${box.id}`, STYLES.map(([t, s]) => [String(s), t]), String(style));
  styles.select.size = 4;
  names.select.autofocus = true;
  for (const o of Array.from(names.select.options)) o.style.fontFamily = cssFamily(o.value);
  columns.append(names.wrap, styles.wrap);
  const sampleBox = el("fieldset", "font-sample");
  sampleBox.append(el("legend", undefined, "サンプル"));
  const sample = el("div", "font-sample-text", "四字熟語");
  sampleBox.append(sample);
  const showSample = () => {
    sample.style.font = cssFont(names.select.value, 32, Number(styles.select.value));
  };
  names.select.addEventListener("change", showSample);
  styles.select.addEventListener("change", showSample);
  showSample();
  const ok = () => send(box, 1, `${styles.select.value}\n${names.select.value}`);
  for (const s of [names.select, styles.select]) {
    s.addEventListener("keydown", (e) => {
      if (e.key === "Enter") {
        e.preventDefault();
        ok();
      }
    });
    s.addEventListener("dblclick", ok);
  }
  // Alt+F and Alt+Y pick the lists, as their labels say.
  box.dialog.addEventListener("keydown", (e) => {
    if (!e.altKey) return;
    if (e.code === "KeyF") { e.preventDefault(); names.select.focus(); }
    if (e.code === "KeyY") { e.preventDefault(); styles.select.focus(); }
  });
  const buttons = el("div", "dialog-buttons");
  buttons.append(button("OK", ok), button("キャンセル", () => send(box, 0)));
  body.append(columns, sampleBox, buttons);
}

// ---- the about box ----

function buildAbout(box: Box, body: HTMLElement, data: Record<string, unknown>): void {
  const width = Number(data.w ?? 393), height = Number(data.h ?? 226);
  const frame = el("div", "about-frame");
  frame.style.width = `${width}px`;
  frame.style.height = `${height}px`;
  const canvas = el("canvas", "about-canvas");
  canvas.setAttribute("aria-hidden", "true");
  const form = new FormCanvas(canvas, width, height);
  form.setScale(window.devicePixelRatio || 1);
  // The address is a real button over the place where it is drawn, for keys and readers.
  const link = el("button", "about-link");
  link.type = "button";
  link.addEventListener("click", () => send(box, 1));
  link.addEventListener("pointerenter", () => send(box, 2));
  link.addEventListener("focus", () => send(box, 2));
  canvas.addEventListener("pointerenter", () => send(box, 3));
  const apply = (changes: ControlChanges) => {
    form.apply(changes);
    const label = form.controls.find((c) => c && c.n === "Label2");
    const version = form.controls.find((c) => c && c.n === "Label1");
    if (label) {
      link.textContent = label.t ?? "";
      Object.assign(link.style, { left: `${label.x}px`, top: `${label.y}px`, width: `${label.w}px`,
        height: `${label.h}px` });
    }
    if (version) canvas.setAttribute("aria-label", version.t ?? "");
  };
  apply(data.view as ControlChanges);
  box.update = (json) => apply(JSON.parse(json) as ControlChanges);
  frame.append(canvas, link);
  const version = form.controls.find((c) => c && c.n === "Label1");
  const text = el("p", "visually-hidden", `モジモリ ${version?.t ?? ""}`);
  const close = button("OK", () => send(box, 0));
  close.autofocus = true;
  const buttons = el("div", "dialog-buttons");
  buttons.append(close);
  body.append(text, frame, buttons);
}

// ---- 熟語帳 ----

// A meaning comes as pieces: [text] or [kanji, reading] (the reading goes over the kanji).
type MeaningPiece = [string] | [string, string];
type NotebookRow = [string, string, MeaningPiece[], number, number, number, string, number];

function meaningCell(pieces: MeaningPiece[]): HTMLTableCellElement {
  const td = el("td", "imi");
  for (const piece of pieces) {
    if (piece.length === 1) {
      td.append(piece[0]);
      continue;
    }
    const ruby = el("ruby", undefined, piece[0]);
    ruby.append(el("rp", undefined, "("), el("rt", undefined, piece[1]), el("rp", undefined, ")"));
    td.append(ruby);
  }
  return td;
}

function idiomRuby(jukugo: string, yomi: string): HTMLElement {
  const ruby = el("ruby", undefined, jukugo);
  if (yomi) ruby.append(el("rp", undefined, "("), el("rt", undefined, yomi), el("rp", undefined, ")"));
  return ruby;
}

function buildNotebook(box: Box, body: HTMLElement, data: Record<string, unknown>): void {
  const controls = el("div", "notebook-controls");
  const views = el("div", "notebook-views");
  views.setAttribute("role", "radiogroup");
  views.setAttribute("aria-label", "表示");
  const viewButtons: HTMLButtonElement[] = [];
  ["すべて", "出会った", "苦手", "まだ"].forEach((caption, i) => {
    const b = button(caption, () => {
      viewButtons.forEach((x, j) => x.setAttribute("aria-checked", j === i ? "true" : "false"));
      send(box, i + 1);
    });
    b.setAttribute("role", "radio");
    b.setAttribute("aria-checked", i === 0 ? "true" : "false");
    b.setAttribute("aria-keyshortcuts", `Alt+${i + 1}`);
    b.title = `Alt+${i + 1}`;
    b.classList.add("notebook-view");
    viewButtons.push(b);
    views.appendChild(b);
  });
  const search = el("input", "notebook-search");
  search.type = "search";
  search.placeholder = "漢字または読みでさがす";
  search.setAttribute("aria-label", "さがす");
  let searchTimer = 0;
  search.addEventListener("input", () => {
    window.clearTimeout(searchTimer);
    searchTimer = window.setTimeout(() => send(box, 20, search.value), 150);
  });
  const order = el("select", "notebook-order");
  order.setAttribute("aria-label", "並べ方");
  for (const [value, text] of [["10", "表の順"], ["11", "あいうえお順"]]) {
    const o = el("option", undefined, text);
    o.value = value;
    order.appendChild(o);
  }
  order.addEventListener("change", () => send(box, Number(order.value)));
  controls.append(views, search, order);
  box.dialog.addEventListener("keydown", (e) => {
    if (e.altKey && /^Digit[1-4]$/.test(e.code)) {
      e.preventDefault();
      viewButtons[Number(e.code.slice(5)) - 1].click();
    }
  });

  const scroller = el("div", "notebook-table");
  const table = el("table");
  const head = el("thead");
  const headRow = el("tr");
  for (const h of ["熟語", "読み", "意味", "正解", "不正解", "未回答", "最後に出会った日"]) {
    const th = el("th", undefined, h);
    th.scope = "col";
    headRow.appendChild(th);
  }
  head.appendChild(headRow);
  const rowsBody = el("tbody");
  table.append(head, rowsBody);
  scroller.appendChild(table);
  const bottom = el("div", "notebook-bottom");
  const summary = el("p", "notebook-summary");
  summary.setAttribute("aria-live", "polite");
  const close = button("閉じる", () => send(box, 0));
  bottom.append(summary, close);

  let chosen: HTMLTableRowElement | null = null;
  const fill = (d: Record<string, unknown>) => {
    const rows = (d.rows as NotebookRow[]) ?? [];
    const focus = typeof d.focus === "string" ? d.focus : "";
    chosen = null;
    const fragment = document.createDocumentFragment();
    for (const [jukugo, yomi, imi, correct, wrong, notReached, last, weak] of rows) {
      const tr = el("tr");
      if (focus && jukugo === focus && !chosen) {
        chosen = tr;
        tr.classList.add("chosen");
        tr.tabIndex = -1;
      }
      const idiom = el("td", weak ? "idiom weak" : "idiom", jukugo);
      idiom.style.fontFamily = cssFamily("ＭＳ Ｐ明朝");
      tr.append(idiom, el("td", "yomi", yomi), meaningCell(imi),
        el("td", correct ? "number answered" : "number", String(correct)),
        el("td", wrong ? "number missed" : "number", String(wrong)),
        el("td", notReached ? "number dealt" : "number", String(notReached)),
        el("td", "date", last));
      fragment.appendChild(tr);
    }
    rowsBody.replaceChildren(fragment);
    summary.textContent = `${Number(d.total ?? 0)}語のうち ${rows.length}語を表示`;
  };
  fill(data);
  box.update = (json) => fill(JSON.parse(json) as Record<string, unknown>);
  body.append(controls, scroller, bottom);
  // Opened for an idiom (from the review): its row chosen in the middle of the list, or its
  // text searched for when the tables no longer hold it.
  if (typeof data.search === "string" && data.search) search.value = data.search;
  const row = chosen as HTMLTableRowElement | null;
  if (row) {
    queueMicrotask(() => {
      row.focus({ preventScroll: true });
      row.scrollIntoView({ block: "center" });
    });
  } else {
    viewButtons[0].autofocus = true;
  }
}

// ---- 振り返り ----

// A review row: [mark, "correct" | "wrong" | "open" | "earlier", idiom, reading, meaning,
// what became of it, where that shows the answers given ([begin, length], UTF-16 units)].
type ReviewRowData = [string, string, string, string, MeaningPiece[], string, [number, number][]];

interface ReviewPanel {
  dialog: HTMLDialogElement;
  heading: HTMLElement;
  rowsBody: HTMLTableSectionElement;
  toNotebook: HTMLButtonElement;
  rows: ReviewRowData[];
  current: number;
  opener: boolean; // a box was opened from it: the keys come back to it
  focusRows(): void;
}

let review: ReviewPanel | null = null;
let openNotebookFor: (idiom: string) => void = () => undefined;

// What 熟語帳で見る does: the core opens the notebook at the idiom.
export function setupReview(openNotebook: (idiom: string) => void): void {
  openNotebookFor = openNotebook;
}

// The answers are words the player made up, where a line must not break.
function resultCell(text: string, answers: [number, number][]): HTMLTableCellElement {
  const td = el("td", "result");
  let from = 0;
  for (const [at, length] of answers) {
    td.append(text.slice(from, at), el("span", "answer", text.slice(at, at + length)));
    from = at + length;
  }
  td.append(text.slice(from));
  return td;
}

function buildReview(): ReviewPanel {
  const dialog = el("dialog", "box box-review");
  const title = el("h2", "box-title", "振り返り");
  title.id = "review-title";
  dialog.setAttribute("aria-labelledby", title.id);
  const body = el("div", "box-body");
  const top = el("div", "review-top");
  const bigTitle = el("p", "review-title", "振り返り");
  bigTitle.setAttribute("aria-hidden", "true");
  bigTitle.style.fontFamily = cssFamily("ＭＳ Ｐ明朝");
  const heading = el("p", "review-heading");
  heading.id = "review-heading";
  dialog.setAttribute("aria-describedby", heading.id);
  top.append(bigTitle, heading);
  const scroller = el("div", "review-table");
  // A grid of rows to choose from: the arrows move the chosen row, Tab leaves for the buttons
  // and comes back to it.
  const table = el("table");
  table.setAttribute("role", "grid");
  table.setAttribute("aria-readonly", "true");
  table.setAttribute("aria-labelledby", title.id);
  const headRow = el("tr");
  for (const h of ["結果", "熟語", "意味", "解答"]) {
    const th = el("th", undefined, h);
    th.scope = "col";
    headRow.appendChild(th);
  }
  const head = el("thead");
  head.appendChild(headRow);
  const rowsBody = el("tbody");
  table.append(head, rowsBody);
  scroller.appendChild(table);
  const bottom = el("div", "review-bottom");
  const hint = el("p", "review-hint", "行をダブルクリックすると熟語帳で見られます");
  const open = (index: number) => {
    const row = panel.rows[index];
    if (!row) return;
    panel.opener = true;
    openNotebookFor(row[2]);
  };
  const toNotebook = button("熟語帳で見る(J)", () => open(panel.current));
  toNotebook.setAttribute("aria-keyshortcuts", "Alt+J");
  const closeButton = button("閉じる", () => hideReview());
  bottom.append(hint, toNotebook, closeButton);
  const panel: ReviewPanel = {
    dialog, heading, rowsBody, toNotebook, rows: [], current: 0, opener: false,
    focusRows: () => {
      const tr = rowsBody.rows[panel.current];
      if (tr) tr.focus();
      else closeButton.focus();
    },
  };
  body.append(top, scroller, bottom);
  dialog.append(title, body);

  const choose = (index: number) => {
    const trs = rowsBody.rows;
    if (trs.length === 0) return;
    panel.current = Math.max(0, Math.min(trs.length - 1, index));
    for (let i = 0; i < trs.length; i++) {
      trs[i].setAttribute("aria-selected", i === panel.current ? "true" : "false");
      trs[i].tabIndex = i === panel.current ? 0 : -1;
    }
    trs[panel.current].focus();
  };
  rowsBody.addEventListener("click", (e) => {
    const tr = (e.target as HTMLElement).closest("tr");
    if (tr) choose(tr.sectionRowIndex);
  });
  rowsBody.addEventListener("dblclick", (e) => {
    const tr = (e.target as HTMLElement).closest("tr");
    if (tr) open(tr.sectionRowIndex);
  });
  // The rows take the arrows; Enter and Escape close it, as its 閉じる button is the default.
  dialog.addEventListener("keydown", (e) => {
    if (e.isComposing) return;
    const inRows = rowsBody.contains(document.activeElement);
    if (e.altKey && e.code === "KeyJ") {
      e.preventDefault();
      open(panel.current);
    } else if (e.key === "Escape" || (e.key === "Enter" && (inRows || document.activeElement === closeButton))) {
      e.preventDefault();
      hideReview();
    } else if (inRows && (e.key === "ArrowDown" || e.key === "ArrowUp")) {
      e.preventDefault();
      choose(panel.current + (e.key === "ArrowDown" ? 1 : -1));
    } else if (inRows && (e.key === "Home" || e.key === "End")) {
      e.preventDefault();
      choose(e.key === "Home" ? 0 : rowsBody.rows.length - 1);
    } else {
      return;
    }
    e.stopPropagation();
  });
  dialog.addEventListener("cancel", (e) => {
    e.preventDefault();
    hideReview();
  });
  host.appendChild(dialog);
  return panel;
}

// Shows the review of the attempt that ended last. Chosen from the menu it takes the keys;
// shown by itself at an attempt's end it leaves them to the board (Shift starts the next one).
export function showReview(json: string, activate: boolean): void {
  const data = JSON.parse(json) as { heading?: string; rows?: ReviewRowData[] };
  review ??= buildReview();
  const panel = review;
  panel.rows = data.rows ?? [];
  panel.current = 0;
  panel.heading.textContent = data.heading ?? "";
  const fragment = document.createDocumentFragment();
  panel.rows.forEach(([mark, kind, jukugo, yomi, imi, result, answers], i) => {
    const tr = el("tr", `review-${kind}`);
    tr.tabIndex = i === 0 ? 0 : -1;
    tr.setAttribute("aria-selected", i === 0 ? "true" : "false");
    const idiom = el("td", "idiom");
    idiom.style.fontFamily = cssFamily("ＭＳ Ｐ明朝");
    idiom.append(idiomRuby(jukugo, yomi));
    tr.append(el("td", "mark", mark), idiom, meaningCell(imi), resultCell(result, answers));
    fragment.appendChild(tr);
  });
  panel.rowsBody.replaceChildren(fragment);
  panel.toNotebook.disabled = panel.rows.length === 0;
  const hadKeys = panel.dialog.contains(document.activeElement);
  if (!panel.dialog.open) panel.dialog.show();
  panel.dialog.querySelector(".review-table")?.scrollTo(0, 0);
  if (activate || hadKeys) panel.focusRows();
  // A browser may focus a dialog as it shows it: the keys stay where they were.
  else if (panel.dialog.contains(document.activeElement)) giveBack();
}

// Whether the review has the keys (then the game's keys are its own).
export function reviewHasKeys(): boolean {
  return review !== null && review.dialog.open && review.dialog.contains(document.activeElement);
}

// Play went on with the review in the background: it goes, as on the desktop (振り返り brings
// it back).
export function playWentOn(): void {
  if (review?.dialog.open && !reviewHasKeys()) review.dialog.close();
}

function hideReview(): void {
  if (!review?.dialog.open) return;
  review.dialog.close();
  if (!anyDialogOpen()) giveBack();
}

// ---- the page's own dialogs (the core does not wait for them) ----

// A text file the game opens for the player (the help text, the added-idiom file).
export function showDocument(title: string, text: string): boolean {
  const { dialog, body } = makeDialog(title, "box-document", () => close());
  const pre = el("pre", "document-text");
  showText(pre, text);
  pre.tabIndex = 0;
  const closeButton = button("閉じる", () => close());
  closeButton.autofocus = true;
  const buttons = el("div", "dialog-buttons");
  buttons.append(closeButton);
  body.append(pre, buttons);
  function close(): void {
    dialog.close();
    dialog.remove();
    if (!anyDialogOpen()) giveBack();
  }
  dialog.showModal();
  closeButton.focus();
  pre.scrollTop = 0;
  return true;
}

// Problems the game reports without stopping (a missing picture, a store that cannot keep
// anything): listed in one box that does not hold up the game.
let problemBox: HTMLElement | null = null;
const problems: string[] = [];

export function reportProblem(text: string): void {
  if (problems.includes(text)) return;
  problems.push(text);
  if (!problemBox) {
    problemBox = el("div", "problem-box");
    problemBox.setAttribute("role", "alert");
    const list = el("ul", "problem-list");
    const ok = button("OK", () => {
      problemBox?.remove();
      problemBox = null;
      giveBack();
    });
    problemBox.append(el("h2", "box-title", TITLE), list, ok);
    host.appendChild(problemBox);
  }
  const list = problemBox.querySelector("ul");
  list?.appendChild(el("li", undefined, text.replace(/\r\n?/g, "\n")));
}
