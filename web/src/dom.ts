// The page's small pieces of DOM, shared by its boxes (dialogs.ts) and its printed sheet
// (learning.ts).
import { phraseStarts } from "./linewrap.js";
import type { MeaningPiece } from "./wire.js";

export function el<K extends keyof HTMLElementTagNameMap>(tag: K, className?: string, text?: string): HTMLElementTagNameMap[K] {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

// A meaning as pieces: the reading of a hard word goes over it. The browser breaks the lines,
// but only between the text's phrases (the core's, from the browser's word breaks: each phrase
// is one span that does not break, .phrase) and with line-break: strict (no closing mark or small
// kana at a line's start); its end from `tail` on, where the core's rule says the last line
// starts at the latest (no meaning ends on a line of one character: 「…こと。」 keeps 「こと。」),
// stays on one line (.imi-tail), from the start of its phrase. A word with a reading is never
// parted.
export function appendMeaning(into: HTMLElement, pieces: MeaningPiece[], coreTail: number): void {
  const text = pieces.map((p) => p.t).join("");
  const phrases = phraseStarts(text);  // none before the core runs or without a word breaker
  // An end that starts inside a phrase takes the whole phrase along (「…恩の／たとえ」, not
  // 「…恩のた／とえ」).
  let tail = coreTail;
  if (phrases && tail < text.length) {
    let t = tail;
    while (t > 0 && !phrases[t]) t--;
    if (t > 0) tail = t;
  }
  const end = el("span", "imi-tail");
  let group: HTMLElement | null = null;
  // Whether unit k begins a group of its own: the end, or (before it) a phrase.
  const begins = (k: number) => group === null || (k >= tail ? group !== end : phrases?.[k] === true);
  const open = (k: number) => {
    if (k >= tail) group = end;
    else if (phrases) group = into.appendChild(el("span", "phrase"));
    else group = into;  // no phrases known: the browser breaks where it may
  };
  let at = 0;
  for (const piece of pieces) {
    const begin = at;
    at += piece.t.length;
    if (piece.r !== undefined) {
      // A word with a reading goes whole into one group, never parted.
      if (begins(begin)) open(begin);
      const ruby = el("ruby", undefined, piece.t);
      ruby.append(el("rp", undefined, "("), el("rt", undefined, piece.r), el("rp", undefined, ")"));
      group!.append(ruby);
      continue;
    }
    let from = begin;
    for (let k = begin; k < at; ++k) {
      if (!begins(k)) continue;
      if (k > from) group!.append(piece.t.slice(from - begin, k - begin));
      from = k;
      open(k);
    }
    if (at > from) group!.append(piece.t.slice(from - begin));
  }
  if (end.hasChildNodes()) into.append(end);
}
