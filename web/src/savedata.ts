// The player's files carried in and out of the browser. The core's items in 設定 (its menu
// tree has them for the browser) ask the page for them: セーブデータの書き出し hands the page
// one .zip of the game's files to download (saveFile), セーブデータの読み込み and
// 追加問題の読み込み ask it to let the player choose a file (pickFile), which goes to the core.
// A file dropped on the page is taken the same way (a .zip as save data, anything else as
// added idioms). The core checks everything and asks and tells the player in its own boxes;
// the page only moves the bytes.
import type { Core } from "./core.js";
import type { FileKind } from "./wire.js";

// More than the core ever reads: a larger file is cut here (the core then says it is too
// large) instead of being read whole into memory.
const READ_AT_MOST = 8 << 20;

let pending: Uint8Array = new Uint8Array(0);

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
  pendingFile: (): Uint8Array => pending,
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
async function give(to: Core, entry: string, file: File): Promise<unknown> {
  pending = new Uint8Array(await file.slice(0, READ_AT_MOST).arrayBuffer());
  try {
    return await to.call(entry, ["number"], [pending.length]);
  } finally {
    pending = new Uint8Array(0);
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

// Offline and installable: the service worker (web/worker/sw.ts) keeps the site, and the
// browser is asked to keep the game's store even when space runs short.
export function keepOffline(): void {
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch((error: unknown) => console.warn(error));
  }
  void navigator.storage?.persist?.().catch(() => false);
}
