// Fonts: the game's designed names stand for the Japanese fonts each kind of computer has,
// and the font chooser offers the Japanese families this browser can draw.

export const GOTHIC = "ＭＳ Ｐゴシック";
export const MINCHO = "ＭＳ Ｐ明朝";

const GOTHIC_STACK = [GOTHIC, "MS PGothic", "Hiragino Kaku Gothic ProN", "Hiragino Sans",
  "Yu Gothic", "YuGothic", "Meiryo", "Noto Sans CJK JP", "Noto Sans JP", "IPAPGothic",
  "IPAGothic", "VL PGothic", "Droid Sans Japanese"];
const MINCHO_STACK = [MINCHO, "MS PMincho", "Hiragino Mincho ProN", "Yu Mincho", "YuMincho",
  "Noto Serif CJK JP", "Noto Serif JP", "IPAPMincho", "IPAMincho"];

// Families that can show Japanese, offered in the font chooser when the browser has them.
const CANDIDATES = [
  "Noto Sans CJK JP", "Noto Serif CJK JP", "Noto Sans JP", "Noto Serif JP",
  "Noto Sans Mono CJK JP", "IPAPGothic", "IPAPMincho", "IPAGothic", "IPAMincho",
  "IPAexGothic", "IPAexMincho", "VL PGothic", "VL Gothic", "TakaoPGothic", "TakaoPMincho",
  "Hiragino Sans", "Hiragino Kaku Gothic ProN", "Hiragino Mincho ProN",
  "Hiragino Maru Gothic ProN", "Yu Gothic", "Yu Mincho", "YuGothic", "YuMincho", "Meiryo",
  "MS PGothic", "MS PMincho", "MS Gothic", "MS Mincho", "BIZ UDPGothic", "BIZ UDPMincho",
  "UD Digi Kyokasho N-R", "Klee", "Tsukushi A Round Gothic", "Toppan Bunkyu Mincho",
  "Kosugi Maru", "Sawarabi Gothic", "Sawarabi Mincho", "M PLUS 1p", "Zen Kaku Gothic New",
];

function quote(name: string): string {
  return `"${name.replace(/["\\]/g, "")}"`;
}

// The CSS font-family of a font name of the game.
export function cssFamily(name: string): string {
  const stack = name === MINCHO ? MINCHO_STACK : name === GOTHIC ? GOTHIC_STACK : [name, ...GOTHIC_STACK];
  return stack.map(quote).join(", ") + (name === MINCHO ? ", serif" : ", sans-serif");
}

// The CSS font of a font of the game at a size in pixels.
export function cssFont(name: string, pixels: number, style: number): string {
  const italic = style & 2 ? "italic " : "";
  const bold = style & 1 ? "bold " : "";
  return `${italic}${bold}${pixels}px ${cssFamily(name)}`;
}

const SAMPLE = "漢字かなカナ四字熟語";

// document.fonts.check() alone says yes to any family the page does not load itself, so a
// family counts as there only when text drawn in it also measures the same whichever generic
// family stands behind it, and differently from at least one of them on its own.
function canDraw(name: string, context: CanvasRenderingContext2D): boolean {
  if (!document.fonts.check(`16px ${quote(name)}`, SAMPLE)) return false;
  const width = (family: string) => {
    context.font = `40px ${family}`;
    return context.measureText(SAMPLE).width;
  };
  const withMono = width(`${quote(name)}, monospace`);
  const withSerif = width(`${quote(name)}, serif`);
  if (withMono !== withSerif) return false;
  return withMono !== width("monospace") || withSerif !== width("serif");
}

let available: string[] | null = null;

// The names the font chooser offers: the two designed names first, then the families found.
export function availableFonts(): string[] {
  if (available) return available;
  const context = document.createElement("canvas").getContext("2d");
  const found = context ? CANDIDATES.filter((name) => canDraw(name, context)) : [];
  available = [GOTHIC, MINCHO, ...found];
  return available;
}
