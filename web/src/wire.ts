// The messages between the game core and the page: made by web/tools/wire-types.mjs from
// web/wire/wire.schema.json, their one declaration. Do not edit; change the schema.
// Every message is JSON. The core writes the core-to-page ones in src/web/Wire.cpp and src/web/FormView.cpp, the page reads them through the types web/tools/wire-types.mjs makes of this file (web/src/wire.ts). The page writes the page-to-core ones, which src/web/Wire.cpp parses. Controls travel at every tick and keep one- and two-letter names; everything else has whole words.

// A yes/no of a control, 0 or 1 (shorter than false and true at every tick).
export type Bit = 0 | 1;

// #rrggbb
export type Colour = string;

// A control's font.
export interface Font {
  // the game's font name ("ＭＳ Ｐゴシック", ...)
  n: string;
  // height in pixels
  h: number;
  c: Colour;
  // style bits: 1 bold, 2 italic, 4 underline, 8 strike-out
  s: number;
}

// lbl a label, img an image, btn a button, bar the progress bar
export type ControlKind = "lbl" | "img" | "btn" | "bar";

// 0 left, 1 right, 2 centre
export type Align = 0 | 1 | 2;

// A 1-pixel black line x1, y1, x2, y2 in the image, the end point left out.
export type LineSegment = [number, number, number, number];

// One control of a form, as the core holds it.
export interface Control {
  // its place in the form's stacking order
  i: number;
  k: ControlKind;
  // the control's name in the core ("LblMsg", "ImgLeaf12", ...)
  n: string;
  // visible
  v: Bit;
  x: number;
  y: number;
  w: number;
  h: number;
  // labels, buttons: the caption; a carriage return breaks the line
  t?: string;
  f?: Font;
  // labels: the background
  bg?: Colour;
  // see-through (labels: no background; images: the bottom-left colour)
  tr?: Bit;
  al?: Align;
  // labels: word wrap
  ww?: Bit;
  // labels: sizes to its text
  as?: Bit;
  // images: the picture's file name, "" for none
  p?: string;
  // images: stretched into the box, keeping proportions
  st?: Bit;
  ln?: LineSegment[];
  // buttons: enabled
  en?: Bit;
  min?: number;
  max?: number;
  pos?: number;
}

// The controls that changed since the last message. full: the list is complete and replaces the old one.
export interface ControlChanges {
  full: boolean;
  c: Control[];
}

// submenu: an item that opens the menu of its items
export type ItemKind = "command" | "radio" | "check" | "separator" | "submenu";

// An item of a menu.
export interface MenuEntry {
  // the item's name, which the page hands back when it is chosen (mj_menu)
  name: string;
  // with its Alt letter marked by "&"; empty for a separator
  caption: string;
  kind: ItemKind;
  checked: boolean;
  enabled: boolean;
  // a key of its own ("Ctrl+R"), or empty
  shortcut: string;
  // a submenu's items in order (their Alt letters are their own); empty for every other kind
  items: MenuEntry[];
}

// A menu of the menu bar, its items in order.
export interface MenuTop {
  name: string;
  caption: string;
  items: MenuEntry[];
}

// A reading drawn over the UTF-16 units [begin, begin + length) of a text.
export interface Reading {
  begin: number;
  length: number;
  ruby: string;
}

// The readings over the board's hint (LblImi's caption). on: ふりがなを表示 is on, and the hint keeps a band for readings above each line even with none; off, the hint is drawn as designed.
export interface HintReadings {
  on: boolean;
  readings: Reading[];
}

// The leaves' grid as a screen reader reads it: each leaf's name by index (row * 5 + column), "1行2列 花", "3行3列 空き ニョロ"; nyoro: ニョロ's leaf, -1 while it is not on the board.
export interface LeafCells {
  names: [string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string];
  nyoro: number;
}

// What a screen reader is told (src/shell/Speech.h): the cells when any changed (null: unchanged), and the words for the live region, said even when they are the same as the last ("": nothing to say).
export interface Speech {
  cells: LeafCells | null;
  say: string;
}

// What changed after an event (Module.page.present): the main form's controls, the whole menu tree when anything of it changed, the readings over the hint when they changed, and what a screen reader is told when there is anything (null: unchanged).
export interface Present {
  controls: ControlChanges | null;
  menus: MenuTop[] | null;
  hint: HintReadings | null;
  speech: Speech | null;
}

// The boxes the core opens and waits for (Module.page.openBox).
export type BoxKind = "ask" | "message" | "font" | "about" | "notebook" | "summary";

// ask: a question, answered with ok (はい) or close (いいえ).
export interface AskBox {
  text: string;
}

// message: a message, answered with ok.
export interface MessageBox {
  text: string;
}

// font: the board's font chooser, answered with font or close.
export interface FontBox {
  families: string[];
  name: string;
  style: number;
}

// about: the version window, a form of its own; its updates are ControlChanges.
export interface AboutBox {
  title: string;
  w: number;
  h: number;
  view: ControlChanges;
}

// A piece of a meaning: its text, and the reading that goes over it when it is a hard word.
export interface MeaningPiece {
  t: string;
  r?: string;
}

// all すべて, met 出会った, weak 苦手, notYet まだ, due 今日の復習
export type NotebookView = "all" | "met" | "weak" | "notYet" | "due";

// table 表の順, reading あいうえお順, lastMet 最後に出会った順, nextReview 復習が近い順
export type NotebookOrder = "table" | "reading" | "lastMet" | "nextReview";

export interface NotebookRow {
  idiom: string;
  yomi: string;
  imi: MeaningPiece[];
  // where the meaning's end begins that no line break may part, by the core's line rule (UnbreakableTail): UTF-16 units into the text of all its pieces; the text's length when it cannot break
  imiTail: number;
  correct: number;
  wrong: number;
  notReached: number;
  // "2026/12/16", empty before the first meeting
  lastMet: string;
  // 苦手
  weak: boolean;
  // the next review: "今日", "明日", "3日後"; empty before the first review
  next: string;
  // the chance of recalling it today, "87%", with "（覚えた）" once learned; empty before the first review
  recall: string;
  // 覚えた
  learned: boolean;
}

// What the player chose in the 熟語帳, kept while the game runs.
export interface NotebookState {
  view: NotebookView;
  order: NotebookOrder;
  search: string;
  // the idiom of the chosen row, empty for none
  chosen: string;
  // what takes the keys as it opens: the search box, or the chosen row (opened at an idiom from the review)
  focus: "search" | "row";
}

// The rows the 熟語帳 shows now.
export interface NotebookPage {
  rows: NotebookRow[];
  // "170語のうち 12語を表示"
  summary: string;
  // no row: the box says NotebookBox.texts.nothingFound
  nothingFound: boolean;
  // the index of the chosen row in rows, -1 for none
  chosen: number;
}

export interface NotebookViewChoice {
  view: NotebookView;
  caption: string;
  shortcut: string;
}

export interface NotebookOrderChoice {
  order: NotebookOrder;
  caption: string;
}

export interface NotebookTexts {
  title: string;
  searchHint: string;
  // with its Alt letter marked by "&"
  orderLabel: string;
  nothingFound: string;
  // the print button, with its Alt letter marked by "&"
  print: string;
  columns: string[];
}

// notebook: the 熟語帳 as it opens; answered only with close, it sends view, order, search and row meanwhile and gets a NotebookUpdate after each but row.
export interface NotebookBox {
  texts: NotebookTexts;
  views: NotebookViewChoice[];
  orders: NotebookOrderChoice[];
  state: NotebookState;
  page: NotebookPage;
  worksheet: Worksheet;
}

// The 熟語帳 after a choice of the player's.
export interface NotebookUpdate {
  state: NotebookState;
  page: NotebookPage;
  worksheet: Worksheet;
}

export interface WorksheetItem {
  idiom: string;
  yomi: string;
  imi: MeaningPiece[];
  // as a notebook row's: where the meaning's end begins that no line break may part
  imiTail: number;
}

// プリント: the test sheet of the view shown (its first idioms in its order), the answers on a second page.
export interface Worksheet {
  title: string;
  subtitle: string;
  answerTitle: string;
  nameLabel: string;
  readingLabel: string;
  items: WorksheetItem[];
}

export interface SummaryFigure {
  label: string;
  value: string;
}

// Learned and due per day, oldest first, on a scale from 0 to top with lines every step; the dates of the days in labelled are written under it.
export interface Chart {
  days: number;
  caption: string;
  dates: string[];
  learned: number[];
  due: number[];
  top: number;
  step: number;
  labelled: number[];
}

// summary: 学習の記録, answered with close.
export interface SummaryBox {
  title: string;
  figures: SummaryFigure[];
  learnedReason: string;
  chartTitle: string;
  legend: {
  learned: string;
  due: string;
};
  charts: Chart[];
}

// correct ○, wrong ×, open not reached, earlier settled before a save the notebook did not see
export type ReviewResult = "correct" | "wrong" | "open" | "earlier";

// A part of a text, in UTF-16 code units.
export interface TextSpan {
  at: number;
  length: number;
}

export interface ReviewRow {
  // ○, ×, －, …
  mark: string;
  result: ReviewResult;
  idiom: string;
  yomi: string;
  imi: MeaningPiece[];
  // where the meaning's end begins that no line break may part, by the core's line rule (UnbreakableTail): UTF-16 units into the text of all its pieces; the text's length when it cannot break
  imiTail: number;
  // what became of it: 正解, 不正解：…, 未回答, 中断前に解答済み
  text: string;
  // where text shows the answers given
  answers: TextSpan[];
}

// 振り返り, beside the board (Module.page.showReview): activate says whether it takes the keys.
export interface Review {
  heading: string;
  rows: ReviewRow[];
  // the chosen row, -1 for none
  chosen: number;
  activate: boolean;
  // what says that a row opens in the 熟語帳: with a mouse, and by touch
  openHint: {
  mouse: string;
  touch: string;
};
}

// いいえ, キャンセル, 閉じる, Escape: every box
export interface BoxClosed {
  e: "close";
}

// はい, OK: ask, message
export interface BoxOk {
  e: "ok";
}

// OK in the font chooser
export interface FontChosen {
  e: "font";
  name: string;
  style: number;
}

// the about box's address clicked
export interface AboutLinkClicked {
  e: "aboutLink";
}

// the pointer came over the about box's address (link) or the rest of it
export interface AboutPointer {
  e: "aboutPointer";
  over: "link" | "rest";
}

export interface NotebookViewChosen {
  e: "view";
  view: NotebookView;
}

export interface NotebookOrderChosen {
  e: "order";
  order: NotebookOrder;
}

export interface NotebookSearched {
  e: "search";
  text: string;
}

export interface NotebookRowChosen {
  e: "row";
  idiom: string;
}

// What the page leaves for the box the core waits on (Module.page.boxEvent).
export type BoxEvent = BoxClosed | BoxOk | FontChosen | AboutLinkClicked | AboutPointer | NotebookViewChosen | NotebookOrderChosen | NotebookSearched | NotebookRowChosen;

// The argument of mj_key: the game's key codes, Shift 16, Space 32, ← 37, ↑ 38, → 39, ↓ 40.
export type GameKey = 16 | 32 | 37 | 38 | 39 | 40;

// The argument of mj_button: the button control's name (リセット, 正解例).
export type ButtonName = "BtnCancel" | "BtnDemo";

// What the page lets the player choose (Module.page.pickFile) and hands to the core: tuika a 追加問題.txt (mj_import_tuika), save a save archive (mj_import_save).
export type FileKind = "tuika" | "save";
