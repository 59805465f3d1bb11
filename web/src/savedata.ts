// The player's files carried in and out of the browser. The core's items in 設定 (its menu
// tree has them for the browser) ask the page for them: セーブデータの書き出し hands the page
// one .zip of the game's files to download (saveFile), セーブデータの読み込み and
// 追加問題の読み込み ask it to let the player choose a file (pickFile), which goes to the core.
// A file dropped on the page is taken the same way (a .zip as save data, anything else as
// added idioms). The core checks everything and asks and tells the player in its own boxes;
// the page only moves the bytes.
//
// Each file is its own import: its bytes belong to it alone, from the drop or the choice until
// the core has answered (a question of the core's may be open all that while). Another file
// given meanwhile is refused, and the player is told which one and why.
import type { Core } from "./core.js";
import { reportProblem } from "./dialogs.js";
import type { FileKind } from "./wire.js";

// More than the core ever reads: a larger file is cut here (the core then says it is too
// large) instead of being read whole into memory.
const READ_AT_MOST = 8 << 20;

// The import under way: its file's name and, once read, its bytes (what the core takes).
let importing: { name: string; bytes: Uint8Array } | null = null;

let core: Core | null = null;

// The hooks the core calls (src/web/WebMain.cpp): a file to choose, the chosen file's bytes,
// and a file to save.
export const saveDataHooks = {
  pickFile: (kind: FileKind): void => {
    const target = core;
    if (!target) return;
    if (kind === "save") pick(".zip,application/zip", (file) => void importSave(target, file));
    else pick(".txt,text/plain", (file) => void give(target, "mj_import_tuika", file));
  },
  pendingFile: (): Uint8Array => importing?.bytes ?? new Uint8Array(0),
  saveFile: (name: string, bytes: Uint8Array): void => {
    const url = URL.createObjectURL(new Blob([bytes.slice()], { type: "application/zip" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    a.hidden = true;
    document.body.appendChild(a);
    a.click();
    a.remove();
    // The download has its own copy once it started.
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
  },
};

// Hands a file to the core's entry point `entry`; its answer (1: the save data was replaced).
// A second file while one is under way is not read at all: undefined.
async function give(to: Core, entry: string, file: File): Promise<unknown> {
  if (importing) {
    reportProblem(`「${file.name}」は読み込みませんでした。「${importing.name}」を読み込んでいるところです。` +
                  "それが終わってから、もう一度渡してください。");
    return undefined;
  }
  const mine = { name: file.name, bytes: new Uint8Array(0) };
  importing = mine;
  try {
    mine.bytes = new Uint8Array(await file.slice(0, READ_AT_MOST).arrayBuffer());
    return await to.call(entry, ["number"], [mine.bytes.length]);
  } finally {
    importing = null;
  }
}

async function importSave(to: Core, file: File): Promise<void> {
  // Replaced: the game starts again from the new files, and nothing of this run may be
  // saved over them (the core has stopped taking events).
  if ((await give(to, "mj_import_save", file)) === 1) location.reload();
}

function pick(accept: string, then: (file: File) => void): void {
  const input = document.createElement("input");
  input.type = "file";
  input.accept = accept;
  input.hidden = true;
  input.addEventListener("change", () => {
    const file = input.files?.[0];
    input.remove();
    if (file) then(file);
  });
  document.body.appendChild(input);
  input.click();
}

export function setupSaveData(theCore: Core, dropArea: HTMLElement): void {
  core = theCore;

  dropArea.addEventListener("dragover", (e) => {
    if (e.dataTransfer?.types.includes("Files")) {
      e.preventDefault();
      e.dataTransfer.dropEffect = "copy";
    }
  });
  dropArea.addEventListener("drop", (e) => {
    const file = e.dataTransfer?.files[0];
    if (!file) return;
    e.preventDefault();
    if (/\.zip$/i.test(file.name)) void importSave(theCore, file);
    else void give(theCore, "mj_import_tuika", file);
  });
}

// Whether the browser keeps the store: it is asked to (navigator.storage.persist(): granted
// by some browsers at once, by some after asking the player, by some only to an installed or
// often used site). When it does not promise it, the player is told once in this browser (a
// private window forgets that it was told, and is told again): what is stored may be cleared
// when space runs short, and a private window's is gone when it closes. The page cannot tell
// a private window from another.
const TOLD_KEY = "mojimori-told-storage";
export const STORAGE_NOTICE =
  "このブラウザーは、保存したデータをずっと残すとは約束していません。空き容量が少なくなったときや、" +
  "プライベートウィンドウを閉じたときには消えます。大切な記録は、設定の「セーブデータの書き出し」で" +
  "ファイルにしておけます。";

// The room the browser leaves the site below which a save may not fit (the stored files and a
// copy of them while a commit runs, with room to spare); told at every start while it lasts.
const LOW_ROOM = 4 << 20;
export const LOW_ROOM_NOTICE =
  "このブラウザーがこのページに使わせる空き容量が残り少ないため、保存できないことがあります。";

export async function askToKeep(parent: HTMLElement): Promise<void> {
  const storage = navigator.storage as StorageManager | undefined;
  let kept = false;
  try {
    kept = (await storage?.persisted?.()) ?? false;
    if (!kept && storage?.persist) kept = await storage.persist();
  } catch {
    kept = false;
  }
  const texts: string[] = [];
  if (!kept) {
    try {
      if (!localStorage.getItem(TOLD_KEY)) {
        localStorage.setItem(TOLD_KEY, "1");
        texts.push(STORAGE_NOTICE);
      }
    } catch {
      // No localStorage at all: told at every start, which is true of such a browser.
      texts.push(STORAGE_NOTICE);
    }
  }
  try {
    const estimate = await storage?.estimate?.();
    if (estimate?.quota !== undefined && estimate.quota - (estimate.usage ?? 0) < LOW_ROOM)
      texts.push(LOW_ROOM_NOTICE);
  } catch {
    // Nothing known of the room: nothing to tell.
  }
  if (texts.length === 0) return;
  // Over the game but never in its way: every press goes through it, and the first one (a
  // key, a click, a touch) puts it away.
  const notice = document.createElement("div");
  notice.id = "storage-notice";
  notice.setAttribute("role", "status");
  notice.textContent = texts.join("\n");
  Object.assign(notice.style, {
    position: "fixed", left: "12px", bottom: "12px", maxWidth: "min(24em, calc(100vw - 24px))",
    zIndex: "20", background: "#fffbe6", border: "1px solid #b8860b", padding: "8px 10px",
    font: "14px sans-serif", color: "#000", boxShadow: "0 2px 8px rgba(0, 0, 0, .3)",
    pointerEvents: "none", whiteSpace: "pre-line",
  });
  const away = () => {
    notice.remove();
    for (const type of ["keydown", "pointerdown"]) document.removeEventListener(type, away, true);
  };
  for (const type of ["keydown", "pointerdown"]) document.addEventListener(type, away, true);
  parent.appendChild(notice);
}
