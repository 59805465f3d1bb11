// The strip beside (or, upright, below) a small board: the hint large enough to read, or how to
// play by touch. Its lines are broken as the board's hint is, by the core's rule (linewrap.ts):
// the page measures each character in the strip's own font at the strip's width, and the core
// says where the lines begin, preferring the places between phrases that it makes of the
// browser's word breaks. So no line starts with a small kana or a closing mark, none ends on one
// lone character, and the lines are the same in every browser.
import { canWrap, phraseStarts, wrapLines } from "./linewrap.js";

export class HintStrip {
  private text = "";
  private laidOut = false;  // the lines stand for this text
  private readonly context = document.createElement("canvas").getContext("2d")!;
  private readonly body = document.createElement("div");

  constructor(private readonly element: HTMLElement) {
    this.body.className = "strip-text";
    element.replaceChildren(this.body);
    // Turned, resized or its font arrived: the same text laid out again.
    new ResizeObserver(() => this.layout()).observe(element);
    document.fonts?.addEventListener?.("loadingdone", () => this.layout());
  }

  show(text: string, help: boolean): void {
    this.element.classList.toggle("strip-help", help);
    if (text === this.text && this.laidOut) return;
    this.text = text;
    this.layout();
  }

  // The lines as they stand, for a test to read.
  get lines(): string[] {
    return [...this.body.children].map((line) => line.textContent ?? "");
  }

  private layout(): void {
    const style = getComputedStyle(this.element);
    // A pixel to spare: the characters' widths summed may round apart from the line drawn whole.
    const width = this.element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 1;
    this.laidOut = false;
    // Not shown, or the core not yet running: laid out at the next show.
    if (!(width > 0) || !canWrap()) return;
    this.context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const lines: string[] = [];
    // A line break of the text itself (the touch help's two sentences) stays one.
    for (const part of this.text.split("\n")) {
      const advance = new Array<number>(part.length).fill(0);
      let k = 0;
      for (const ch of part) {
        advance[k] = this.context.measureText(ch).width;
        k += ch.length;
      }
      if (part === "") lines.push("");
      else for (const { begin, end } of wrapLines(part, advance, width, [], phraseStarts(part))) lines.push(part.slice(begin, end));
    }
    this.laidOut = true;
    this.body.replaceChildren(...lines.map((line) => {
      const span = document.createElement("span");
      span.className = "strip-line";
      span.textContent = line;
      return span;
    }));
  }
}
