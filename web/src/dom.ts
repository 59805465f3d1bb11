// The page's small pieces of DOM, shared by its boxes (dialogs.ts) and its printed sheet
// (learning.ts).
import type { MeaningPiece } from "./wire.js";

export function el<K extends keyof HTMLElementTagNameMap>(tag: K, className?: string, text?: string): HTMLElementTagNameMap[K] {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

// A meaning as pieces: the reading of a hard word goes over it. The browser breaks the lines
// (line-break: strict keeps closing marks and small kana off a line's start); its end from
// `tail` on, where the core's rule says the last line starts at the latest (no meaning ends on
// a line of one character: 「…こと。」 keeps 「こと。」), stays on one line (.imi-tail).
export function appendMeaning(into: HTMLElement, pieces: MeaningPiece[], tail: number): void {
  const end = el("span", "imi-tail");
  let at = 0;
  for (const piece of pieces) {
    const begin = at;
    at += piece.t.length;
    if (piece.r === undefined) {
      const cut = Math.min(Math.max(tail - begin, 0), piece.t.length);
      if (cut > 0) into.append(piece.t.slice(0, cut));
      if (cut < piece.t.length) end.append(piece.t.slice(cut));
      continue;
    }
    const ruby = el("ruby", undefined, piece.t);
    ruby.append(el("rp", undefined, "("), el("rt", undefined, piece.r), el("rp", undefined, ")"));
    // The end never starts inside a word with a reading: the word goes whole, with it or not.
    (begin >= tail ? end : into).append(ruby);
  }
  if (end.hasChildNodes()) into.append(end);
}
