// The game area: the main form's images and labels on a canvas, its two buttons and the life
// bar as HTML elements above it, all laid out at the designed 740 × 500 (scaled to fit the
// window by first.ts). Over the leaves lies a grid of 25 cells: each cell is its leaf's tap
// area (the whole cell around the leaf, so a finger need not hit the drawn leaf) and tells a
// screen reader what lies there, in the core's words (Speech in wire.ts).
import { cssFont } from "./fonts.js";
import { FormCanvas, NO_FONT } from "./render.js";
import { Speech } from "./speech.js";
import { HintStrip } from "./strip.js";
import type { ButtonName, Control as ControlData, ControlChanges, LeafCells, Speech as SpeechWords } from "./wire.js";

type Controls = ReadonlyArray<ControlData | undefined>;

// The leaves as drawn, by index (the form's template, also named ImgLeaf0, is never shown).
function leaves(controls: Controls): (ControlData | undefined)[] {
  const out: (ControlData | undefined)[] = Array(25).fill(undefined);
  for (const c of controls) {
    const m = c && c.k === "img" && c.v ? /^ImgLeaf(\d+)$/.exec(c.n) : null;
    if (m && Number(m[1]) < 25) out[Number(m[1])] = c;
  }
  return out;
}

export const FORM_WIDTH = 740;
export const FORM_HEIGHT = 500;
// The least a finger should have to hit, in CSS pixels.
export const FINGER = 44;

export interface StageActions {
  button(name: ButtonName): void; // リセット, 正解例
  tapLeaf(index: number): Promise<boolean>; // false: the game refused it
}

// The touch texts: how to play by touch, beside the keys' description on the board.
const TOUCH_HELP = "となりの葉っぱをタップ…ニョロの移動\nニョロの葉っぱをタップ…文字の決定";
// The same in the strip beside a small board, in sentences.
const STRIP_HELP = "となりの葉っぱをタップすると、ニョロが動きます。\nニョロのいる葉っぱをタップすると、文字を食べます。";
// The buttons' keys (Alt+R: リセット, Alt+D: 正解例).
const BUTTON_KEYS = { BtnCancel: "Alt+R", BtnDemo: "Alt+D" } as const;

export class Stage {
  readonly form: FormCanvas;
  readonly speech: Speech;
  private readonly buttons = new Map<string, HTMLButtonElement>();
  private readonly faces = new Map<string, HTMLSpanElement>();
  private readonly captions = new Map<string, HTMLSpanElement>();
  private readonly bar: HTMLDivElement;
  private readonly barFill: HTMLDivElement;
  private readonly grid: HTMLDivElement;
  private readonly cells: HTMLDivElement[] = [];
  private readonly touchHelp: HTMLParagraphElement;
  private readonly effects: HTMLDivElement;
  readonly strip: HintStrip | null;
  private scale = 1;
  private life = "";
  private leafCells: LeafCells | null = null;

  constructor(root: HTMLElement, canvas: HTMLCanvasElement, status: HTMLElement,
              hintStrip: HTMLElement | null, private readonly actions: StageActions) {
    this.form = new FormCanvas(canvas, FORM_WIDTH, FORM_HEIGHT);
    this.speech = new Speech(status);
    this.strip = hintStrip ? new HintStrip(hintStrip) : null;
    canvas.setAttribute("aria-hidden", "true");

    this.grid = document.createElement("div");
    this.grid.className = "leaf-grid";
    this.grid.setAttribute("role", "grid");
    this.grid.setAttribute("aria-label", "葉っぱ");
    this.grid.setAttribute("aria-readonly", "true");
    for (let row = 0; row < 5; row++) {
      const r = document.createElement("div");
      r.setAttribute("role", "row");
      r.className = "leaf-row";
      for (let col = 0; col < 5; col++) {
        const cell = document.createElement("div");
        cell.setAttribute("role", "gridcell");
        cell.className = "leaf-cell";
        cell.dataset.leaf = String(row * 5 + col);
        cell.hidden = true;
        r.appendChild(cell);
        this.cells.push(cell);
      }
      this.grid.appendChild(r);
    }
    // A tap (or a click) on a cell: the leaf beside ニョロ moves it there, its own leaf eats.
    // The keys stay with the game.
    this.grid.addEventListener("pointerdown", (e) => e.preventDefault());
    this.grid.addEventListener("pointerup", (e) => {
      if (e.button !== 0) return;
      const cell = (e.target as HTMLElement).closest<HTMLElement>(".leaf-cell");
      if (!cell) return;
      e.preventDefault();
      const leaf = Number(cell.dataset.leaf);
      void this.actions.tapLeaf(leaf).then((taken) => {
        if (!taken) this.refused(leaf);
      });
    });
    root.appendChild(this.grid);

    for (const name of ["BtnCancel", "BtnDemo"] as const) {
      const b = document.createElement("button");
      b.type = "button";
      b.className = "form-button";
      b.dataset.control = name;
      const face = document.createElement("span");
      face.className = "form-face";
      b.appendChild(face);
      // Clicked with the mouse or a finger, the button leaves the keys with the game.
      b.addEventListener("pointerdown", (e) => e.preventDefault());
      b.addEventListener("click", () => this.actions.button(name));
      // ---- the button's key under its caption, as the desktop draws it (main.ts takes it) ----
      const caption = document.createElement("span");
      caption.className = "form-button-caption";
      const hint = document.createElement("small");
      hint.className = "form-button-key";
      hint.textContent = BUTTON_KEYS[name];
      hint.setAttribute("aria-hidden", "true");
      Object.assign(hint.style, { display: "block", fontSize: "75%", fontWeight: "normal", lineHeight: "1.1" });
      b.setAttribute("aria-keyshortcuts", BUTTON_KEYS[name]);
      face.append(caption, hint);
      this.captions.set(name, caption);
      // ---- end of the button's key ----
      root.appendChild(b);
      this.buttons.set(name, b);
      this.faces.set(name, face);
    }
    this.bar = document.createElement("div");
    this.bar.className = "life-bar";
    this.bar.setAttribute("role", "progressbar");
    this.bar.setAttribute("aria-label", "ライフ");
    this.barFill = document.createElement("div");
    this.bar.appendChild(this.barFill);
    root.appendChild(this.bar);

    this.touchHelp = document.createElement("p");
    this.touchHelp.className = "touch-help";
    this.touchHelp.textContent = TOUCH_HELP;
    this.touchHelp.setAttribute("aria-hidden", "true");
    root.appendChild(this.touchHelp);
    this.effects = document.createElement("div");
    this.effects.className = "stage-effects";
    this.effects.setAttribute("aria-hidden", "true");
    root.appendChild(this.effects);
  }

  // The designed area's scale on the screen (CSS pixels per designed pixel): the tap areas of
  // the buttons grow to a finger's size.
  setScale(scale: number): void {
    if (Math.abs(scale - this.scale) < 1e-4) return;
    this.scale = scale;
    this.syncAll();
  }

  apply(changes: ControlChanges): void {
    this.form.apply(changes);
    this.syncAll();
    this.showLifeLost();
  }

  // What the core tells a screen reader: the cells' names when they changed, and its words.
  speak(words: SpeechWords): void {
    if (words.cells) {
      this.leafCells = words.cells;
      this.syncCells();
    }
    this.speech.say(words.say);
  }

  private syncAll(): void {
    const controls = this.form.controls;
    const buttons: ControlData[] = [];
    for (const c of controls) {
      if (!c) continue;
      if (c.k === "btn" && this.buttons.has(c.n)) buttons.push(c);
      else if (c.k === "bar") this.syncBar(c);
    }
    this.syncButtons(buttons);
    this.syncCells();
    this.syncTouchHelp();
    // The strip beside a small board: the hint while one shows, else how to play by touch
    // (drawn too small on the board itself).
    if (this.strip) {
      const hint = controls.find((c) => c && c.n === "LblImi");
      const text = hint && hint.v ? (hint.t ?? "").replace(/\r\n?/g, "") : "";
      this.strip.show(text || STRIP_HELP, text === "");
    }
  }

  // Each button's tap area is at least a finger's size on the screen, centred on the drawn
  // button; where two would overlap they meet halfway between the drawn buttons. The face is
  // drawn in its designed place and size inside it.
  private syncButtons(list: ControlData[]): void {
    const need = FINGER / this.scale + 1;
    const areas = list.map((c) => {
      const w = Math.max(c.w, need), h = Math.max(c.h, need);
      return { c, x: c.x + (c.w - w) / 2, y: c.y + (c.h - h) / 2, w, h };
    });
    areas.sort((a, b) => a.c.y - b.c.y);
    for (let i = 1; i < areas.length; i++) {
      const a = areas[i - 1], b = areas[i];
      const sideBySide = a.x + a.w <= b.x || b.x + b.w <= a.x;
      if (sideBySide || a.y + a.h <= b.y) continue;
      const middle = (a.c.y + a.c.h + b.c.y) / 2;
      a.y = middle - a.h;
      b.y = middle;
    }
    for (const area of areas) {
      area.x = Math.max(0, Math.min(FORM_WIDTH - area.w, area.x));
      area.y = Math.max(0, Math.min(FORM_HEIGHT - area.h, area.y));
    }
    for (const { c, x, y, w, h } of areas) {
      const b = this.buttons.get(c.n)!;
      const face = this.faces.get(c.n)!;
      const caption = this.captions.get(c.n)!;
      const text = c.t ?? "";
      if (caption.textContent !== text) caption.textContent = text;
      b.disabled = !c.en;
      b.hidden = !c.v;
      const { n: name, h: height, c: colour, s: style } = c.f ?? { ...NO_FONT, h: 13 };
      Object.assign(b.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px`,
        font: cssFont(name, height, style), color: colour });
      Object.assign(face.style, { left: `${c.x - x}px`, top: `${c.y - y}px`, width: `${c.w}px`,
        height: `${c.h}px` });
    }
  }

  private syncBar(c: ControlData): void {
    const min = c.min ?? 0, max = c.max ?? 100, pos = c.pos ?? 0;
    Object.assign(this.bar.style, { left: `${c.x}px`, top: `${c.y}px`, width: `${c.w}px`,
      height: `${c.h}px` });
    this.bar.hidden = !c.v;
    const share = max > min ? Math.min(1, Math.max(0, (pos - min) / (max - min))) : 0;
    this.barFill.style.width = `${share * 100}%`;
    this.bar.setAttribute("aria-valuemin", String(min));
    this.bar.setAttribute("aria-valuemax", String(max));
    this.bar.setAttribute("aria-valuenow", String(pos));
  }

  // The cells: each leaf's cell reaches halfway to its neighbours (the board's pitch), so the
  // nearest leaf takes a tap anywhere in it.
  private syncCells(): void {
    const controls = this.form.controls;
    const all = leaves(controls);
    const names = this.leafCells;
    const pitch = (a: number, b: number, axis: "x" | "y", fallback: number) => {
      const p = all[a] && all[b] ? Math.abs(all[b]![axis] - all[a]![axis]) : 0;
      return p > 0 ? p : fallback;
    };
    const across = pitch(0, 1, "x", 100), down = pitch(0, 5, "y", 68);
    all.forEach((leaf, i) => {
      const cell = this.cells[i];
      cell.hidden = !leaf;
      if (!leaf) return;
      const cx = leaf.x + leaf.w / 2, cy = leaf.y + leaf.h / 2;
      const w = Math.max(leaf.w, across), h = Math.max(leaf.h, down);
      Object.assign(cell.style, { left: `${cx - w / 2}px`, top: `${cy - h / 2}px`, width: `${w}px`,
        height: `${h}px` });
      const name = names?.names[i] ?? "";
      if (cell.getAttribute("aria-label") !== name) cell.setAttribute("aria-label", name);
      cell.setAttribute("aria-selected", i === names?.nyoro ? "true" : "false");
    });
  }

  // Beside the keys' description, once a touch is seen (body.touch).
  private syncTouchHelp(): void {
    const keys = this.form.controls.find((c) => c && c.n === "LblSetumei");
    const shown = !!keys && !!keys.v;
    this.touchHelp.hidden = !shown;
    if (!keys || !shown) return;
    // Above the keys' description, as wide, two lines of its own.
    Object.assign(this.touchHelp.style, { left: `${keys.x}px`, top: `${keys.y - 32}px`,
      width: `${FORM_WIDTH - keys.x - 4}px` });
  }

  private effect(className: string, rect: { x: number; y: number; w: number; h: number }, text = ""): HTMLElement {
    const e = document.createElement("div");
    e.className = className;
    e.textContent = text;
    Object.assign(e.style, { left: `${rect.x}px`, top: `${rect.y}px`, width: `${rect.w}px`,
      height: `${rect.h}px` });
    e.addEventListener("animationend", () => e.remove());
    // Gone in any case, also where animations are turned off.
    window.setTimeout(() => e.remove(), 1500);
    this.effects.appendChild(e);
    return e;
  }

  // A tap the game did not take: the tapped leaf gives a small shake.
  refused(leaf: number): void {
    const c = leaves(this.form.controls)[leaf];
    if (!c) return;
    const shake = this.effect("leaf-refused", { x: c.x - 4, y: c.y - 4, w: c.w + 8, h: c.h + 8 });
    // The leaf's own pixels, shaken over its place.
    const copy = document.createElement("canvas");
    const canvas = this.form.canvas;
    const k = canvas.width / FORM_WIDTH;
    copy.width = Math.max(1, Math.round((c.w + 8) * k));
    copy.height = Math.max(1, Math.round((c.h + 8) * k));
    copy.getContext("2d")?.drawImage(canvas, (c.x - 4) * k, (c.y - 4) * k, copy.width, copy.height,
      0, 0, copy.width, copy.height);
    shake.appendChild(copy);
  }

  // A life lost: a mark at ニョロ, whose leaf it was lost on.
  private showLifeLost(): void {
    const lifeControl = this.form.controls.find((c) => c && c.n === "LblLife");
    const life = lifeControl?.t ?? "";
    const was = Number(this.life), now = Number(life);
    this.life = life;
    if (!(life !== "" && now < was)) return;
    const nyoro = this.form.controls.find((c) => c && c.n === "ImgNyoro");
    if (!nyoro || !nyoro.v) return;
    this.effect("life-lost", { x: nyoro.x - 12, y: nyoro.y - 30, w: nyoro.w + 24, h: nyoro.h + 30 }, "−1");
  }
}
