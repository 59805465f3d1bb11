// What a screen reader is told, in Japanese, from the controls the core draws: where ニョロ
// stands (row and column) and the character under it, what was eaten and the answer row, the
// hint when it appears, each judgement with the right idiom, the lives when they change, and
// on request (Enter) the whole state with the score and the clock. Told through one polite
// live region (#status); the leaves are also a grid (stage.ts) whose cells say the same.
import type { Control as ControlData } from "./wire.js";

type Controls = ReadonlyArray<ControlData | undefined>;

// The shown control of that name (the form's templates share their first copy's name).
function find(controls: Controls, name: string): ControlData | undefined {
  return controls.find((c) => c && c.n === name && c.v) ?? controls.find((c) => c && c.n === name);
}

function shown(controls: Controls, name: string): string {
  const c = find(controls, name);
  return c && c.v ? (c.t ?? "").replace(/\r\n?/g, "").trim() : "";
}

// The real leaves (the form's template, also named ImgLeaf0, is never shown).
export function leaves(controls: Controls): (ControlData | undefined)[] {
  const out: (ControlData | undefined)[] = Array(25).fill(undefined);
  for (const c of controls) {
    const m = c && c.k === "img" && c.v ? /^ImgLeaf(\d+)$/.exec(c.n) : null;
    if (m && Number(m[1]) < 25) out[Number(m[1])] = c;
  }
  return out;
}

// The leaf ニョロ stands on: the crawler is drawn 10 left of and 5 below its leaf's corner.
// None while it is on its way between two leaves or hidden.
export function nyoroLeaf(controls: Controls): number {
  const nyoro = find(controls, "ImgNyoro");
  if (!nyoro || !nyoro.v) return -1;
  return leaves(controls).findIndex((l) => l && l.x === nyoro.x + 10 && l.y === nyoro.y - 5);
}

export function character(controls: Controls, leaf: number): string {
  return shown(controls, `LblMoji${leaf}`);
}

export function place(leaf: number): string {
  return `${Math.floor(leaf / 5) + 1}行${(leaf % 5) + 1}列`;
}

// A leaf as the grid's cell names it.
export function cellName(controls: Controls, leaf: number, nyoro: number): string {
  const moji = character(controls, leaf);
  return `${place(leaf)} ${moji || "空き"}${leaf === nyoro ? " ニョロ" : ""}`;
}

function answerRow(controls: Controls): string {
  return [0, 1, 2, 3].map((i) => shown(controls, `LblKaito${i}`)).join("");
}

const JUDGEMENT: Record<string, string> = { "○": "○ 正解", "×": "× 不正解" };

export class Speech {
  private said = new Map<string, string>();
  private nyoro = -1;
  private under = "";
  private life = "";
  private toggle = false;

  constructor(private readonly status: HTMLElement) {}

  private say(parts: string[]): void {
    if (parts.length === 0) return;
    // The same words again are a new message: a live region reads only what changed.
    this.toggle = !this.toggle;
    this.status.textContent = parts.join("。") + (this.toggle ? "" : "\u00a0");
  }

  // What changed since the controls were last seen.
  update(controls: Controls): void {
    const said: string[] = [];
    const changed = (name: string, text: string): boolean => {
      const was = this.said.get(name);
      this.said.set(name, text);
      return text !== "" && was !== text;
    };
    const leaf = nyoroLeaf(controls);
    const under = leaf >= 0 ? character(controls, leaf) : "";
    if (leaf >= 0 && leaf !== this.nyoro) {
      said.push(`${place(leaf)} ${under || "空き"}`);
    } else if (leaf >= 0 && leaf === this.nyoro && this.under !== "" && under === "") {
      said.push(`${this.under}を食べました。答え ${answerRow(controls)}`);
    }
    if (leaf >= 0) {
      this.nyoro = leaf;
      this.under = under;
    }
    const bubble = shown(controls, "LblMsg");
    if (changed("LblMsg", bubble)) said.push(bubble);
    const judgement = shown(controls, "LblSeikaiHantei");
    if (changed("LblSeikaiHantei", judgement)) said.push(JUDGEMENT[judgement] ?? judgement);
    const reading = shown(controls, "LblYomi");
    if (changed("LblYomi", reading)) said.push(judgement === "○" ? `${answerRow(controls)} ${reading}` : reading);
    const right = shown(controls, "LblSeikai");
    if (changed("LblSeikai", right)) said.push(`正しくは ${right}`);
    const hint = shown(controls, "LblImi");
    if (changed("LblImi", hint)) said.push(`ヒント ${hint}`);
    const life = shown(controls, "LblLife");
    if (this.life !== "" && life !== "" && life !== this.life) said.push(`ライフ ${life}`);
    if (life !== "") this.life = life;
    this.say(said);
  }

  // Everything at once, on the player's request.
  all(controls: Controls): void {
    const leaf = nyoroLeaf(controls);
    const parts: string[] = [];
    const stage = shown(controls, "LblStage");
    if (stage) parts.push(stage);
    parts.push(`得点 ${shown(controls, "LblScore") || "0"}`);
    parts.push(`ライフ ${shown(controls, "LblLife")}`);
    const time = shown(controls, "LblTimeLimit");
    if (time) parts.push(`残り時間 ${time.replace(/"/, "分").replace(/\s+$/, "")}秒`);
    const count = shown(controls, "LblSeikaiCount");
    if (count) parts.push(count);
    if (leaf >= 0) parts.push(`ニョロ ${place(leaf)} ${character(controls, leaf) || "空き"}`);
    const row = answerRow(controls);
    parts.push(row ? `答え ${row}` : "答え なし");
    const hint = shown(controls, "LblImi");
    if (hint) parts.push(`ヒント ${hint}`);
    this.say(parts);
  }
}
