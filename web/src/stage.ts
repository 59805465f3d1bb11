// The game area: the main form's images and labels on a canvas, its two buttons and the life
// bar as HTML elements above it, all laid out at the designed 740 × 500 (scaled to fit the
// window by first.ts).
import { cssFont } from "./fonts.js";
import { FormCanvas, NO_FONT } from "./render.js";
import type { ButtonName, Control as ControlData, ControlChanges } from "./wire.js";

export const FORM_WIDTH = 740;
export const FORM_HEIGHT = 500;

export interface StageActions {
  button(name: ButtonName): void; // リセット, 正解例
  tapLeaf(index: number): void;
}

// The buttons' keys (Alt+R: リセット, Alt+D: 正解例).
const BUTTON_KEYS = { BtnCancel: "Alt+R", BtnDemo: "Alt+D" } as const;

export class Stage {
  readonly form: FormCanvas;
  private readonly buttons = new Map<string, HTMLButtonElement>();
  private readonly bar: HTMLDivElement;
  private readonly barFill: HTMLDivElement;
  private readonly status: HTMLElement;
  private said = new Map<string, string>();

  constructor(root: HTMLElement, canvas: HTMLCanvasElement,
              status: HTMLElement, private readonly actions: StageActions) {
    this.form = new FormCanvas(canvas, FORM_WIDTH, FORM_HEIGHT);
    this.status = status;
    for (const name of ["BtnCancel", "BtnDemo"] as const) {
      const b = document.createElement("button");
      b.type = "button";
      b.className = "form-button";
      b.dataset.control = name;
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
      b.append(caption, hint);
      // ---- end of the button's key ----
      root.appendChild(b);
      this.buttons.set(name, b);
    }
    this.bar = document.createElement("div");
    this.bar.className = "life-bar";
    this.bar.setAttribute("role", "progressbar");
    this.bar.setAttribute("aria-label", "ライフ");
    this.barFill = document.createElement("div");
    this.bar.appendChild(this.barFill);
    root.appendChild(this.bar);
    canvas.addEventListener("pointerup", (e) => this.tap(e));
  }

  apply(changes: ControlChanges): void {
    this.form.apply(changes);
    for (const c of this.form.controls) {
      if (!c) continue;
      if (c.k === "btn") this.syncButton(c);
      else if (c.k === "bar") this.syncBar(c);
    }
    this.announce();
  }

  private syncButton(c: ControlData): void {
    const b = this.buttons.get(c.n);
    if (!b) return;
    const text = c.t ?? "";
    const caption = b.firstElementChild ?? b;
    if (caption.textContent !== text) caption.textContent = text;
    b.disabled = !c.en;
    b.hidden = !c.v;
    const { n: name, h: height, c: colour, s: style } = c.f ?? { ...NO_FONT, h: 13 };
    Object.assign(b.style, { left: `${c.x}px`, top: `${c.y}px`, width: `${c.w}px`,
      height: `${c.h}px`, font: cssFont(name, height, style), color: colour });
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

  // What a screen reader is told: the bubble, the judgement and the reading or the right
  // idiom, each when it appears or changes.
  private announce(): void {
    const said: string[] = [];
    for (const name of ["LblMsg", "LblSeikaiHantei", "LblYomi", "LblSeikai", "LblImi"]) {
      const c = this.form.controls.find((x) => x && x.n === name);
      const text = c && c.v ? (c.t ?? "").replace(/\r\n?/g, " ") : "";
      if (text !== "" && this.said.get(name) !== text) said.push(text);
      this.said.set(name, text);
    }
    if (said.length > 0) this.status.textContent = said.join("。");
  }

  // A tap or click on a leaf: the leaf beside ニョロ moves it there, its own leaf eats.
  private tap(e: PointerEvent): void {
    if (e.button !== 0) return;
    const p = this.form.toForm(e.clientX, e.clientY);
    for (const c of this.form.controls) {
      if (!c || c.k !== "img" || !c.v) continue;
      const m = /^ImgLeaf(\d+)$/.exec(c.n);
      if (!m) continue;
      if (p.x >= c.x && p.x < c.x + c.w && p.y >= c.y && p.y < c.y + c.h) {
        e.preventDefault();
        this.actions.tapLeaf(Number(m[1]));
        return;
      }
    }
  }
}
