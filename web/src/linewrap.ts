// The core's line-breaking rule (src/model/LineWrap.cpp, WrapLines) for the page, which
// measures its own text: a line never starts with a closing mark, a small kana, "ー" or "々",
// inside one character, a run of Latin letters and digits or a word with a reading, nor right
// after an opening bracket; and a text never ends on a line of one character. The same cases
// run through both (tests/web/wire.test.mjs, "wrap"), so that the two cannot drift apart.
// Positions are UTF-16 code units, as the core's are.

const NO_LINE_START =
  "、。，．,.・：；:;？！?!ー々ゝゞヽヾ〻ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ" +
  "」』）〕］｝〉》】〙〗〟’”)]}…‥〜～゛゜";
const NO_LINE_END = "「『（〔［｛〈《【〘〖〝‘“([{";

export interface Span { begin: number; length: number }
export interface WrapLine { begin: number; end: number }

function continuesCharacter(text: string, k: number): boolean {
  const c = text.charCodeAt(k);
  if (c >= 0xdc00 && c <= 0xdfff) return true;
  if ((c >= 0x0300 && c <= 0x036f) || c === 0x3099 || c === 0x309a || (c >= 0xfe00 && c <= 0xfe0f) ||
      c === 0x200d) return true;
  if (k > 0 && text.charCodeAt(k - 1) === 0x200d) return true;
  if (c === 0xdb40 && k + 1 < text.length) {
    const d = text.charCodeAt(k + 1);
    if (d >= 0xdd00 && d <= 0xddef) return true;
  }
  return false;
}

function latinOrDigit(c: number): boolean {
  return (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x5a) || (c >= 0x61 && c <= 0x7a) ||
    (c >= 0xff10 && c <= 0xff19) || (c >= 0xff21 && c <= 0xff3a) || (c >= 0xff41 && c <= 0xff5a);
}

export function lineStartAllowed(text: string): boolean[] {
  const allowed = new Array<boolean>(text.length + 1).fill(true);
  for (let k = 1; k < text.length; ++k) {
    if (continuesCharacter(text, k) || NO_LINE_START.includes(text[k]) || NO_LINE_END.includes(text[k - 1]) ||
        (latinOrDigit(text.charCodeAt(k)) && latinOrDigit(text.charCodeAt(k - 1)))) allowed[k] = false;
  }
  return allowed;
}

// advance[i]: the width of unit i as drawn (0 after a character's first unit, and after the
// first of a word with a reading, which carries the word's width). keep: words never cut.
export function wrapLines(text: string, advance: number[], width: number, keep: Span[] = []): WrapLine[] {
  const n = text.length;
  const lines: WrapLine[] = [];
  if (n === 0) return lines;
  const allowed = lineStartAllowed(text);
  const whole = new Array<boolean>(n + 1).fill(false);
  for (let k = 1; k < n; ++k) whole[k] = continuesCharacter(text, k);
  for (const s of keep) for (let k = s.begin + 1; k < s.begin + s.length && k < n; ++k) whole[k] = true;
  for (let k = 1; k < n; ++k) allowed[k] = allowed[k] && !whole[k];
  const at = (k: number) => (k < advance.length ? advance[k] : 0);

  for (let start = 0; start < n;) {
    let x = 0, u = start, lastAllowed = 0;
    for (; u < n; ++u) {
      if (u > start && allowed[u]) lastAllowed = u;
      if (u > start && x + at(u) > width) break;
      x += at(u);
    }
    let end = n;
    if (u < n) {
      if (lastAllowed) end = lastAllowed;
      else for (end = u; end < n && whole[end]; ++end) { /* never inside a character */ }
    }
    lines.push({ begin: start, end });
    start = end;
  }

  if (lines.length >= 2) {
    const last = lines[lines.length - 1], previous = lines[lines.length - 2];
    let characters = 0;
    for (let k = last.begin; k < n; ++k)
      if (!continuesCharacter(text, k) && !NO_LINE_START.includes(text[k])) ++characters;
    if (characters === 1) {
      let tail = 0;
      for (let k = last.begin; k < n; ++k) tail += at(k);
      for (let p = last.begin; p-- > previous.begin + 1;) {
        tail += at(p);
        if (tail > width) break;
        if (allowed[p]) {
          previous.end = last.begin = p;
          break;
        }
      }
    }
  }
  return lines;
}
