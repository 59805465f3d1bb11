// The line breaks of the text the page measures (wrapped labels, the hint with its readings),
// asked of the core: the rule is WrapLines in src/model/LineWrap.cpp, and only there. The page
// measures, the core decides. The call (mj_wrap, src/web/WebMain.cpp) is a plain one that never
// waits, so it is made directly, not through Core's queue: the page draws while a call of the
// queue waits on a box, and from inside the core's own hooks (present).
// Positions are UTF-16 code units, as the core's are.

export interface Span { begin: number; length: number }
export interface WrapLine { begin: number; end: number }

// What of the core's module the line breaks need.
export interface WrapCore {
  _malloc(size: number): number;
  _free(pointer: number): void;
  _mj_wrap(text: number, length: number, advance: number, width: number, keep: number, keeps: number,
           preferred: number, lines: number): number;
  _mj_phrases(text: number, length: number, words: number, out: number): void;
  HEAPU8: Uint8Array;
  HEAPU16: Uint16Array;
  HEAP32: Int32Array;
  HEAPF64: Float64Array;
}

let core: WrapCore | null = null;

// Core.load hands the module over as soon as it runs, before the core sends anything to draw.
export function useCore(module: WrapCore): void {
  core = module;
}

const segmenter = typeof Intl !== "undefined" && "Segmenter" in Intl
  ? new Intl.Segmenter("ja", { granularity: "word" }) : null;

// Where the browser's word breaker says words start (one entry more than the text has units);
// none where the browser has no word breaker.
function wordStarts(text: string): boolean[] | undefined {
  if (!segmenter) return undefined;
  const starts = new Array<boolean>(text.length + 1).fill(false);
  for (const s of segmenter.segment(text)) starts[s.index] = true;
  return starts;
}

// Where the text's phrases start, by the core (PhraseStarts) from the browser's word breaks:
// for text the browser lays out itself. None before the core runs or without a word breaker.
export function phraseStarts(text: string): boolean[] | undefined {
  const words = wordStarts(text);
  if (!core || !words || text.length === 0) return undefined;
  const n = text.length;
  const block = core._malloc(n * 2 + 2 * (n + 1));
  if (!block) return undefined;
  try {
    const u16 = core.HEAPU16;
    for (let k = 0; k < n; ++k) u16[block / 2 + k] = text.charCodeAt(k);
    const wordsAt = block + n * 2, outAt = wordsAt + n + 1;
    for (let k = 0; k <= n; ++k) core.HEAPU8[wordsAt + k] = words[k] ? 1 : 0;
    core._mj_phrases(block, n, wordsAt, outAt);
    return Array.from(core.HEAPU8.subarray(outAt, outAt + n + 1), (b) => b === 1);
  } finally {
    core._free(block);
  }
}

// Whether lines can be asked for yet (the page lays out before the core runs: the strip).
export function canWrap(): boolean {
  return core !== null;
}

// advance[i]: the width of unit i as drawn (0 after a character's first unit, and after the
// first of a word with a reading, which carries the word's width). keep: words never cut.
// preferred (text.length + 1 entries, or none): where a line prefers to start (phraseStarts).
export function wrapLines(text: string, advance: number[], width: number, keep: Span[] = [],
                          preferred?: boolean[]): WrapLine[] {
  // Everything the page wraps came from the core: nothing is drawn with lines before it runs.
  if (!core) throw new Error("the core is not loaded: no line breaks");
  const n = text.length;
  if (n === 0) return [];
  // One block: the advances (8-byte aligned, as malloc gives), the kept words and the lines as
  // 32-bit pairs, then the text.
  const keepAt = n * 8, linesAt = keepAt + keep.length * 8, textAt = linesAt + n * 8;
  const preferredAt = textAt + n * 2;
  const block = core._malloc(preferredAt + n + 1);
  if (!block) throw new Error("no memory for the line breaks");
  try {
    // The views are taken after malloc, which may have grown the memory.
    const f64 = core.HEAPF64, i32 = core.HEAP32, u16 = core.HEAPU16;
    for (let k = 0; k < n; ++k) f64[block / 8 + k] = k < advance.length ? advance[k] : 0;
    keep.forEach((s, i) => {
      i32[(block + keepAt) / 4 + 2 * i] = s.begin;
      i32[(block + keepAt) / 4 + 2 * i + 1] = s.length;
    });
    for (let k = 0; k < n; ++k) u16[(block + textAt) / 2 + k] = text.charCodeAt(k);
    const prefer = preferred !== undefined && preferred.length === n + 1;
    if (prefer) for (let k = 0; k <= n; ++k) core.HEAPU8[block + preferredAt + k] = preferred[k] ? 1 : 0;
    const count = core._mj_wrap(block + textAt, n, block, width, block + keepAt, keep.length,
      prefer ? block + preferredAt : 0, block + linesAt);
    // And again: the call itself may have grown it.
    const out = core.HEAP32;
    const lines: WrapLine[] = [];
    for (let i = 0; i < count; ++i)
      lines.push({ begin: out[(block + linesAt) / 4 + 2 * i], end: out[(block + linesAt) / 4 + 2 * i + 1] });
    return lines;
  } finally {
    core._free(block);
  }
}
