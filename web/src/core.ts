// The core (mojimori.js / mojimori.wasm, built from src/web) and the one way the page calls
// into it. Calls run one at a time, in order: a call that opens a box of the game (a question,
// a message, the font chooser, the notebook, the about box) only returns once the box is
// answered, and meanwhile the core ticks by itself. So the page never calls into the core
// while such a call runs: events wait in the queue, ticks are skipped. Only the line breaks of
// what the page draws (linewrap.ts) are asked at any time, by a call that never waits.

import { useCore, type WrapCore } from "./linewrap.js";
import type { BoxKind, ButtonName, FileKind, GameKey } from "./wire.js";

// The hooks the core calls (src/web/WebPlatform.cpp and WebMain.cpp, through Module.page).
// The JSON they carry is declared in web/wire/wire.schema.json (the types in wire.ts).
export interface PageHooks {
  present(json: string): void; // Present
  pictureSize(name: string): number; // (width << 16) | height, 0 for a missing picture
  playSound(name: string): void; // "" stops the sound playing
  openBox(kind: BoxKind, json: string): number; // AskBox, MessageBox, FontBox, AboutBox, NotebookBox
  updateBox(id: number, json: string): void; // ControlChanges (about), NotebookUpdate
  closeBox(id: number): void;
  boxEvent(id: number): string; // the next BoxEvent, "" while nothing happened
  report(text: string): void;
  showDocument(title: string, text: string): boolean;
  openUrl(url: string): boolean;
  fonts(): string[];
  closed(): void;
  showReview(json: string): void; // Review: 振り返り, beside the board
  pickFile(kind: FileKind): void; // let the player choose a file, then hand it to the core
  pendingFile(): Uint8Array; // the file the player chose, for the core (savedata.ts)
  saveFile(name: string, bytes: Uint8Array): void; // a file for the player to download
}

type ArgType = "number" | "string";

// Besides the queued calls, the line breaks' own plain call (linewrap.ts).
interface MojimoriModule extends WrapCore {
  ccall(name: string, returnType: ArgType | null, argTypes: ArgType[], args: unknown[],
        options: { async: boolean }): Promise<unknown>;
}

declare function createMojimori(options: { page: PageHooks }): Promise<MojimoriModule>;

export class Core {
  private busy = false;
  private readonly queue: Array<() => Promise<unknown>> = [];
  private idleWaiters: Array<() => void> = [];

  private constructor(private readonly module: MojimoriModule) {}

  static async load(page: PageHooks): Promise<Core> {
    // The core's loader (mojimori.js, asked for by first.ts after the first frame) is run only
    // now: compiling and starting the core takes the page's thread for a while.
    if (typeof createMojimori === "undefined") {
      await new Promise<void>((loaded, failed) => {
        const script = document.createElement("script");
        script.src = "mojimori.js";
        script.addEventListener("load", () => loaded());
        script.addEventListener("error", () => failed(new Error("mojimori.js did not load")));
        document.body.appendChild(script);
      });
    }
    const module = await createMojimori({ page });
    useCore(module);
    return new Core(module);
  }

  // Whether a call is running (a box of the game may be open).
  get running(): boolean {
    return this.busy;
  }

  call(name: string, argTypes: ArgType[] = [], args: unknown[] = []): Promise<unknown> {
    return new Promise((resolve, reject) => {
      this.queue.push(() => this.module.ccall(name, "number", argTypes, args, { async: true })
        .then(resolve, reject));
      void this.pump();
    });
  }

  // A tick is dropped, not queued, while the core is busy: a box's loop ticks by itself.
  tick(): void {
    if (!this.busy && this.queue.length === 0) void this.call("mj_tick");
  }

  // Runs f once no call is running or waiting.
  whenIdle(f: () => void): void {
    if (!this.busy && this.queue.length === 0) f();
    else this.idleWaiters.push(f);
  }

  private async pump(): Promise<void> {
    if (this.busy) return;
    while (this.queue.length > 0) {
      const job = this.queue.shift()!;
      this.busy = true;
      try {
        await job();
      } catch (error) {
        console.error(error);
      } finally {
        this.busy = false;
      }
    }
    const waiters = this.idleWaiters;
    this.idleWaiters = [];
    for (const f of waiters) f();
  }

  start(): Promise<unknown> { return this.call("mj_start"); }
  key(code: GameKey): void { void this.call("mj_key", ["number"], [code]); }
  menuOpened(): void { void this.call("mj_menu_open"); }
  menu(name: string): void { void this.call("mj_menu", ["string"], [name]); }
  button(name: ButtonName): void { void this.call("mj_button", ["string"], [name]); }
  // Whether the game took the tap (false: refused, e.g. a leaf not beside ニョロ).
  async tapLeaf(index: number): Promise<boolean> {
    return (await this.call("mj_tap_leaf", ["number"], [index])) === 1;
  }
  // The whole state, said with the next Present (Enter).
  speakAll(): void { void this.call("mj_speak_all"); }
  reviewRow(row: number): void { void this.call("mj_review_row", ["number"], [row]); }
  reviewNotebook(): void { void this.call("mj_review_notebook"); }
  pageHidden(): Promise<unknown> { return this.call("mj_page_hidden"); }
}
