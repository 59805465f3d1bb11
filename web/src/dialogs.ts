// The game's boxes as HTML dialogs. A box the core opens (openBox) is answered by leaving an
// event (BoxEvent in wire.ts) where the core's waiting loop looks for it (boxEvent); the page
// never calls into the core for it. {e: "close"} always closes a box (いいえ, キャンセル,
// Escape, 閉じる); the kinds and what each sends are declared in web/wire/wire.schema.json.
//
// The review (振り返り, showReview) is no box of the core's: it stays beside the board without
// holding up the game, as the desktop's review window does.
import { appendMeaning, el } from "./dom.js";
import { availableFonts, cssFamily, cssFont } from "./fonts.js";
import { buildSummary, printWorksheet } from "./learning.js";
import { FormCanvas } from "./render.js";
import type {
  AboutBox, AskBox, BoxEvent, BoxKind, ControlChanges, FontBox, MeaningPiece, NotebookBox,
  NotebookPage, NotebookState, NotebookUpdate, Review, ReviewRow, SummaryBox, Worksheet,
} from "./wire.js";

const TITLE = "モジモリ";

interface Box {
  id: number;
  kind: BoxKind;
  dialog: HTMLDialogElement;
  events: BoxEvent[];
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

// Whether a touch has been seen: the texts that say how to use a control by hand say tap.
let touch = false;

export function setTouch(on: boolean): void {
  touch = on;
  if (review) showOpenHint(review);
}

// How to play by touch, shown in the help text of the browser only (the desktop has no
// on-screen keys): before its part on how to play.
const HELP_FILE = "作品について.txt";
const TOUCH_PART = `■ タッチでの遊び方

　葉っぱをタップ …… となりの葉っぱへニョロを動かします。
　ニョロのいる葉っぱをタップ …… その文字を食べて、答えの欄に確定します。
　「Space　たべる」のボタンでも食べられます。
　「Shift　はじめる」のボタン …… Shiftキーと同じです（ゲームを始める、
　　　　　　　　次のステージへ進む、やり直す、一時停止から再開する）。
　動けない葉っぱをタップすると、その葉っぱがゆれて知らせます。


`;

function withTouchPart(title: string, text: string): string {
  if (!touch || title !== HELP_FILE) return text;
  const at = text.indexOf("■ 遊び方");
  return at < 0 ? `${text}\n\n${TOUCH_PART}` : text.slice(0, at) + TOUCH_PART + text.slice(at);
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

function send(box: Box, event: BoxEvent): void {
  box.events.push(event);
}

function titleOf(kind: BoxKind, data: unknown): string {
  if (kind === "font") return "フォント";
  if (kind === "notebook") return (data as NotebookBox).texts.title;
  if (kind === "about") return (data as AboutBox).title;
  if (kind === "summary") return (data as SummaryBox).title;
  return TITLE;
}

export function openBox(kind: BoxKind, json: string): number {
  const id = nextId++;
  const data: unknown = JSON.parse(json);
  const box: Box = { id, kind, dialog: undefined as unknown as HTMLDialogElement, events: [] };
  const { dialog, body } = makeDialog(titleOf(kind, data), `box-${kind}`, () => send(box, { e: "close" }));
  box.dialog = dialog;
  if (kind === "ask" || kind === "message") buildMessage(box, body, (data as AskBox).text);
  else if (kind === "font") buildFont(box, body, data as FontBox);
  else if (kind === "about") buildAbout(box, body, data as AboutBox);
  else if (kind === "notebook") buildNotebook(box, body, data as NotebookBox);
  else if (kind === "summary") buildSummary(body, data as SummaryBox, () => send(box, { e: "close" }));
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

export function boxEvent(id: number): string {
  const event = boxes.get(id)?.events.shift();
  return event ? JSON.stringify(event) : "";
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
    const yes = button("はい", () => send(box, { e: "ok" }));
    yes.autofocus = true;
    buttons.append(yes, button("いいえ", () => send(box, { e: "close" })));
  } else {
    const ok = button("OK", () => send(box, { e: "ok" }));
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

function buildFont(box: Box, body: HTMLElement, data: FontBox): void {
  const families = data.families.length > 0 ? data.families : availableFonts();
  const initial = data.name;
  const style = data.style & 3;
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
  const ok = () => {
    if (names.select.value) send(box, { e: "font", name: names.select.value, style: Number(styles.select.value) });
  };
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
  buttons.append(button("OK", ok), button("キャンセル", () => send(box, { e: "close" })));
  body.append(columns, sampleBox, buttons);
}

// ---- the about box ----

function buildAbout(box: Box, body: HTMLElement, data: AboutBox): void {
  const width = data.w, height = data.h;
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
  link.addEventListener("click", () => send(box, { e: "aboutLink" }));
  link.addEventListener("pointerenter", () => send(box, { e: "aboutPointer", over: "link" }));
  link.addEventListener("focus", () => send(box, { e: "aboutPointer", over: "link" }));
  canvas.addEventListener("pointerenter", () => send(box, { e: "aboutPointer", over: "rest" }));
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
  apply(data.view);
  box.update = (json) => apply(JSON.parse(json) as ControlChanges);
  frame.append(canvas, link);
  const version = form.controls.find((c) => c && c.n === "Label1");
  const text = el("p", "visually-hidden", `モジモリ ${version?.t ?? ""}`);
  const close = button("OK", () => send(box, { e: "close" }));
  close.autofocus = true;
  const buttons = el("div", "dialog-buttons");
  buttons.append(close);
  body.append(text, frame, buttons);
}

// ---- 熟語帳 ----

function meaningCell(pieces: MeaningPiece[], tail: number): HTMLTableCellElement {
  const td = el("td", "imi");
  appendMeaning(td, pieces, tail);
  return td;
}

function idiomRuby(jukugo: string, yomi: string): HTMLElement {
  const ruby = el("ruby", undefined, jukugo);
  if (yomi) ruby.append(el("rp", undefined, "("), el("rt", undefined, yomi), el("rp", undefined, ")"));
  return ruby;
}

// A caption with its Alt letter marked by "&" ("並べ方(&O):"): the text and the letter's key
// code ("KeyO").
function altCaption(caption: string): { text: string; code: string } {
  const at = caption.indexOf("&");
  if (at < 0 || at + 1 >= caption.length) return { text: caption, code: "" };
  return { text: caption.slice(0, at) + caption.slice(at + 1), code: `Key${caption[at + 1].toUpperCase()}` };
}

// The 熟語帳 as the core says: its views, search, orders and rows. The page only draws them and
// tells the core each choice; where it opens (the view, order, search and chosen row the player
// left, or an idiom from the review) is the core's to say.
function buildNotebook(box: Box, body: HTMLElement, data: NotebookBox): void {
  const { texts } = data;
  const controls = el("div", "notebook-controls");
  const views = el("div", "notebook-views");
  views.setAttribute("role", "radiogroup");
  views.setAttribute("aria-label", "表示");
  const viewButtons = data.views.map((v) => {
    const b = button(v.caption, () => send(box, { e: "view", view: v.view }));
    b.setAttribute("role", "radio");
    b.setAttribute("aria-keyshortcuts", v.shortcut);
    b.title = v.shortcut;
    b.classList.add("notebook-view");
    b.dataset.view = v.view;
    views.appendChild(b);
    return b;
  });
  const search = el("input", "notebook-search");
  search.type = "search";
  search.placeholder = texts.searchHint;
  search.setAttribute("aria-label", texts.searchHint);
  search.value = data.state.search;
  let searchTimer = 0;
  search.addEventListener("input", () => {
    window.clearTimeout(searchTimer);
    searchTimer = window.setTimeout(() => send(box, { e: "search", text: search.value }), 150);
  });
  const orderCaption = altCaption(texts.orderLabel);
  const order = el("select", "notebook-order");
  order.id = `notebook-order-${box.id}`;
  const orderLabel = el("label", "notebook-order-label");
  orderLabel.htmlFor = order.id;
  const at = texts.orderLabel.indexOf("&");
  if (at >= 0) orderLabel.append(orderCaption.text.slice(0, at), el("u", undefined, orderCaption.text[at]), orderCaption.text.slice(at + 1));
  else orderLabel.textContent = orderCaption.text;
  if (orderCaption.code) order.setAttribute("aria-keyshortcuts", `Alt+${orderCaption.code.slice(3)}`);
  for (const o of data.orders) {
    const option = el("option", undefined, o.caption);
    option.value = o.order;
    order.appendChild(option);
  }
  order.addEventListener("change", () => {
    const chosen = data.orders.find((o) => o.order === order.value);
    if (chosen) send(box, { e: "order", order: chosen.order });
  });
  controls.append(views, search, orderLabel, order);
  // The views' keys (Alt+1 ...) and the order's (Alt+O, then the arrows choose), as the
  // desktop's window has them.
  box.dialog.addEventListener("keydown", (e) => {
    if (!e.altKey || e.ctrlKey || e.metaKey) return;
    const view = data.views.findIndex((v) => `Alt+${e.code.replace(/^Digit/, "")}` === v.shortcut);
    if (view >= 0) {
      e.preventDefault();
      viewButtons[view].click();
    } else if (orderCaption.code && e.code === orderCaption.code) {
      e.preventDefault();
      order.focus();
    } else if (printCaption.code && e.code === printCaption.code && !print.disabled) {
      e.preventDefault();
      print.click();
    }
  });

  const scroller = el("div", "notebook-table");
  const table = el("table");
  table.setAttribute("role", "grid");
  table.setAttribute("aria-readonly", "true");
  table.setAttribute("aria-label", texts.title);
  const head = el("thead");
  const headRow = el("tr");
  for (const h of texts.columns) {
    const th = el("th", undefined, h);
    th.scope = "col";
    headRow.appendChild(th);
  }
  head.appendChild(headRow);
  const rowsBody = el("tbody");
  table.append(head, rowsBody);
  const nothing = el("p", "notebook-nothing", texts.nothingFound);
  nothing.setAttribute("role", "status");
  scroller.append(table, nothing);
  const bottom = el("div", "notebook-bottom");
  const summary = el("p", "notebook-summary");
  summary.setAttribute("aria-live", "polite");
  const close = button("閉じる", () => send(box, { e: "close" }));
  // プリント: the worksheet of the view shown, which the core sends with every page.
  let worksheet: Worksheet = data.worksheet;
  const printCaption = altCaption(texts.print);
  const print = button(printCaption.text, () => printWorksheet(worksheet));
  print.classList.add("notebook-print");
  if (printCaption.code) print.setAttribute("aria-keyshortcuts", `Alt+${printCaption.code.slice(3)}`);
  bottom.append(summary, print, close);

  let page: NotebookPage = data.page;
  let chosen = -1;
  // The chosen row: marked, in the tab order, told to the core.
  const choose = (index: number, tell: boolean) => {
    const trs = rowsBody.rows;
    if (chosen >= 0 && trs[chosen]) {
      trs[chosen].classList.remove("chosen");
      trs[chosen].setAttribute("aria-selected", "false");
      trs[chosen].tabIndex = -1;
    }
    chosen = index >= 0 && index < trs.length ? index : -1;
    if (chosen < 0) return;
    const tr = trs[chosen];
    tr.classList.add("chosen");
    tr.setAttribute("aria-selected", "true");
    tr.tabIndex = 0;
    if (tell) send(box, { e: "row", idiom: page.rows[chosen].idiom });
  };
  const fill = (state: NotebookState, next: NotebookPage) => {
    page = next;
    viewButtons.forEach((b) => b.setAttribute("aria-checked", b.dataset.view === state.view ? "true" : "false"));
    order.value = state.order;
    const fragment = document.createDocumentFragment();
    for (const row of page.rows) {
      const tr = el("tr");
      tr.tabIndex = -1;
      tr.setAttribute("aria-selected", "false");
      const idiom = el("td", row.weak ? "idiom weak" : "idiom", row.idiom);
      idiom.style.fontFamily = cssFamily("ＭＳ Ｐ明朝");
      tr.append(idiom, el("td", "yomi", row.yomi), meaningCell(row.imi, row.imiTail),
        el("td", row.correct ? "number answered" : "number", String(row.correct)),
        el("td", row.wrong ? "number missed" : "number", String(row.wrong)),
        el("td", row.notReached ? "number dealt" : "number", String(row.notReached)),
        el("td", "date", row.lastMet),
        el("td", row.next === "今日" ? "next due" : "next", row.next),
        el("td", row.learned ? "recall learned" : "recall", row.recall));
      fragment.appendChild(tr);
    }
    const hadKeys = rowsBody.contains(document.activeElement);
    rowsBody.replaceChildren(fragment);
    chosen = -1;
    choose(page.chosen, false);
    nothing.hidden = !page.nothingFound;
    summary.textContent = page.summary;
    print.disabled = page.nothingFound;
    if (hadKeys) (chosen >= 0 ? rowsBody.rows[chosen] : search).focus();
  };
  fill(data.state, data.page);
  box.update = (json) => {
    const update = JSON.parse(json) as NotebookUpdate;
    worksheet = update.worksheet;
    fill(update.state, update.page);
  };
  rowsBody.addEventListener("click", (e) => {
    const tr = (e.target as HTMLElement).closest("tr");
    if (tr) choose(tr.sectionRowIndex, true);
  });
  rowsBody.addEventListener("keydown", (e) => {
    const last = rowsBody.rows.length - 1;
    const to = e.key === "ArrowDown" ? chosen + 1 : e.key === "ArrowUp" ? chosen - 1
      : e.key === "Home" ? 0 : e.key === "End" ? last : null;
    if (to === null || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    choose(Math.max(0, Math.min(last, to)), true);
    rowsBody.rows[chosen]?.focus();
  });
  body.append(controls, scroller, bottom);
  // The keys go to the search box, or to the chosen row when it opened at an idiom from the
  // review (that row in the middle of the list).
  const row = data.state.focus === "row" && chosen >= 0 ? rowsBody.rows[chosen] : null;
  if (row) {
    queueMicrotask(() => {
      row.focus({ preventScroll: true });
      row.scrollIntoView({ block: "center" });
    });
  } else {
    search.autofocus = true;
  }
}

// ---- 振り返り ----

interface ReviewPanel {
  dialog: HTMLDialogElement;
  heading: HTMLElement;
  hint: HTMLElement;
  openHint: Review["openHint"]; // the core's words for it, by mouse and by touch
  rowsBody: HTMLTableSectionElement;
  toNotebook: HTMLButtonElement;
  rows: ReviewRow[];
  current: number;
  opener: boolean; // a box was opened from it: the keys come back to it
  focusRows(): void;
}

// What the review tells the core: the chosen row, and 熟語帳で見る at it.
export interface ReviewActions {
  chooseRow(row: number): void;
  openNotebook(): void;
}

let review: ReviewPanel | null = null;
let reviewActions: ReviewActions = { chooseRow: () => undefined, openNotebook: () => undefined };

export function setupReview(actions: ReviewActions): void {
  reviewActions = actions;
}

// The answers are words the player made up, where a line must not break.
function resultCell(row: ReviewRow): HTMLTableCellElement {
  const td = el("td", "result");
  let from = 0;
  for (const { at, length } of row.answers) {
    td.append(row.text.slice(from, at), el("span", "answer", row.text.slice(at, at + length)));
    from = at + length;
  }
  td.append(row.text.slice(from));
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
  const hint = el("p", "review-hint");
  // The notebook at a row's idiom: the core knows the chosen row.
  const open = (index: number) => {
    if (!panel.rows[index]) return;
    if (index !== panel.current) choose(index);
    panel.opener = true;
    reviewActions.openNotebook();
  };
  const toNotebook = button("熟語帳で見る(J)", () => open(panel.current));
  toNotebook.setAttribute("aria-keyshortcuts", "Alt+J");
  const closeButton = button("閉じる", () => hideReview());
  bottom.append(hint, toNotebook, closeButton);
  const panel: ReviewPanel = {
    dialog, heading, hint, openHint: { mouse: "", touch: "" }, rowsBody, toNotebook, rows: [], current: 0, opener: false,
    focusRows: () => {
      const tr = rowsBody.rows[panel.current];
      if (tr) tr.focus();
      else closeButton.focus();
    },
  };
  body.append(top, scroller, bottom);
  dialog.append(title, body);

  function choose(index: number): void {
    const trs = rowsBody.rows;
    if (trs.length === 0) return;
    const next = Math.max(0, Math.min(trs.length - 1, index));
    if (next !== panel.current) reviewActions.chooseRow(next);
    panel.current = next;
    markChosen(panel);
    trs[panel.current].focus();
  }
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

function markChosen(panel: ReviewPanel): void {
  const trs = panel.rowsBody.rows;
  for (let i = 0; i < trs.length; i++) {
    trs[i].setAttribute("aria-selected", i === panel.current ? "true" : "false");
    trs[i].tabIndex = i === panel.current ? 0 : -1;
  }
}

// Shows the review of the attempt that ended last, with the row the core says is chosen.
// Chosen from the menu it takes the keys; shown by itself at an attempt's end it leaves them
// to the board (Shift starts the next one).
export function showReview(json: string): void {
  const data = JSON.parse(json) as Review;
  review ??= buildReview();
  const panel = review;
  panel.rows = data.rows;
  panel.current = Math.max(0, data.chosen);
  panel.heading.textContent = data.heading;
  panel.openHint = data.openHint;
  showOpenHint(panel);
  const fragment = document.createDocumentFragment();
  for (const row of panel.rows) {
    const tr = el("tr", `review-${row.result}`);
    const idiom = el("td", "idiom");
    idiom.style.fontFamily = cssFamily("ＭＳ Ｐ明朝");
    idiom.append(idiomRuby(row.idiom, row.yomi));
    tr.append(el("td", "mark", row.mark), idiom, meaningCell(row.imi, row.imiTail), resultCell(row));
    fragment.appendChild(tr);
  }
  panel.rowsBody.replaceChildren(fragment);
  markChosen(panel);
  const activate = data.activate;
  panel.toNotebook.disabled = panel.rows.length === 0;
  const hadKeys = panel.dialog.contains(document.activeElement);
  if (!panel.dialog.open) panel.dialog.show();
  panel.dialog.querySelector(".review-table")?.scrollTo(0, 0);
  if (activate || hadKeys) panel.focusRows();
  // A browser may focus a dialog as it shows it: the keys stay where they were.
  else if (panel.dialog.contains(document.activeElement)) giveBack();
}

function showOpenHint(panel: ReviewPanel): void {
  panel.hint.textContent = touch ? panel.openHint.touch : panel.openHint.mouse;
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
  showText(pre, withTouchPart(title, text.replace(/\r\n?/g, "\n")));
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
