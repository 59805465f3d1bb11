// モジモリ in the browser: starts the core and wires the page to it. The page's structure
// (index.html) is: #menubar (the menus), #play holding #touch-left (Shift), #stage-box >
// #stage > #board (the game area) and #touch-right (Space), #status (read to screen
// readers), #dialogs (every box). window.mojimori exposes the pieces for the page's further
// features (see web/README.md).
import { Core, type PageHooks } from "./core.js";
import * as dialogs from "./dialogs.js";
import { availableFonts } from "./fonts.js";
import { MenuBar } from "./menus.js";
import { holdTheGame } from "./onetab.js";
import { adoptPicture, loadPictures, pictureSize, type PictureFile } from "./pictures.js";
import { askToKeep, saveDataHooks, setupSaveData } from "./savedata.js";
import { fetchSounds, playSound, unlockSound, type SoundFile } from "./sound.js";
import { Stage } from "./stage.js";
import { followNewVersion, takeNewVersion, watchVersions } from "./version.js";
import type { ButtonName, GameKey, Present } from "./wire.js";

// The game's key codes (GameKey).
const KEYS: Record<string, GameKey> = {
  ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, " ": 32, Spacebar: 32, Shift: 16,
};

// The buttons' own keys, as on the desktop (src/app/MainWindow.cpp): Alt and the letter.
const BUTTON_KEYS: Record<string, ButtonName> = { KeyR: "BtnCancel", KeyD: "BtnDemo" };

const MEDIA = "data";

interface MediaList { pictures: PictureFile[]; sounds: SoundFile[] }

function byId<T extends HTMLElement>(id: string): T {
  const e = document.getElementById(id);
  if (!e) throw new Error(`#${id} is missing`);
  return e as T;
}

function isTyping(target: EventTarget | null): boolean {
  return target instanceof HTMLElement &&
    (target.isContentEditable || ["INPUT", "SELECT", "TEXTAREA"].includes(target.tagName));
}

async function boot(): Promise<void> {
  const stageElement = byId<HTMLDivElement>("stage");
  const loading = byId<HTMLElement>("loading");
  // index.html's first script has laid out the game area and drawn the background on the
  // board (first.ts); the page goes on from there.
  const first = window.mojimoriFirst;
  if (!first) throw new Error("index.html's first script did not run");

  let core: Core | null = null;
  const focusGame = () => stageElement.focus({ preventScroll: true });
  dialogs.setupDialogs(byId("dialogs"), focusGame);
  dialogs.setupReview({
    chooseRow: (row) => core?.reviewRow(row),
    openNotebook: () => core?.reviewNotebook(),
  });

  const stage = new Stage(stageElement, byId<HTMLCanvasElement>("board"), byId("status"),
    document.getElementById("hint-strip"), {
      button: (name) => core?.button(name),
      tapLeaf: async (index) => {
        unlockSound();
        dialogs.playWentOn();
        return core ? core.tapLeaf(index) : true;
      },
    });
  const menus = new MenuBar(byId("menubar"), {
    opened: () => core?.menuOpened(),
    chose: (name) => core?.menu(name),
    closed: focusGame,
  });

  // The list as build-web.sh wrote it into the page, else from its file.
  const inline = document.getElementById("media")?.textContent;
  const media = (inline ? JSON.parse(inline) : await (await fetch(`${MEDIA}/media.json`)).json()) as MediaList;
  // The background first.ts drew, kept in its designed size until its @2x drawing comes (when
  // the board is shown larger than designed), and drawn until the core sends the form: taken
  // before the board's canvas gets the screen's pixels, which clears it.
  const background = await first.background;
  const listedBackground = media.pictures.find((p) => p.name === "Haikei.bmp");
  if (background && listedBackground) adoptPicture(listedBackground, background, first.sharp);
  stage.form.backdrop = "Haikei.bmp";

  // The designed area scaled to fit the window (first.ts), the board's drawing with it.
  const layout = () => {
    const scale = first.layout();
    stage.form.setScale(scale * (window.devicePixelRatio || 1));
    stage.setScale(scale);
    dialogs.setTouch(document.body.classList.contains("touch"));
  };
  window.addEventListener("resize", layout);
  layout();

  let ticker = 0;
  let releaseTheGame: (() => void) | null = null;
  const page: PageHooks = {
    present: (json) => {
      const message = JSON.parse(json) as Present;
      if (message.controls) stage.apply(message.controls);
      if (message.menus) menus.update(message.menus);
      if (message.hint) stage.form.setHintReadings(message.hint.on ? message.hint.readings : null);
      if (message.speech) stage.speak(message.speech);
    },
    pictureSize,
    playSound,
    openBox: (kind, json) => {
      menus.close(false);
      return dialogs.openBox(kind, json);
    },
    updateBox: dialogs.updateBox,
    closeBox: dialogs.closeBox,
    boxEvent: dialogs.boxEvent,
    report: dialogs.reportProblem,
    showDocument: dialogs.showDocument,
    openUrl: (url) => {
      // With noopener the browser returns no window, so there is nothing to check.
      window.open(url, "_blank", "noopener");
      return true;
    },
    fonts: availableFonts,
    showReview: dialogs.showReview,
    ...saveDataHooks,
    closed: () => {
      window.clearInterval(ticker);
      releaseTheGame?.();
      byId("closed").hidden = false;
      byId<HTMLButtonElement>("restart").focus();
    },
  };
  // The other pictures in the size first.ts chose (the @2x drawings whenever the board is
  // shown larger than designed). The core knows their sizes from the list; each is drawn when
  // it arrives. A list without sizes (an older build) waits for all of them.
  const sized = media.pictures.every((p) => p.width && p.height);
  const pictures = loadPictures(MEDIA, media.pictures, first.sharp, () => stage.form.schedule());
  // Only the tab that holds the game loads the core, and with it the store.
  // A new build that waits takes over before this page loads a core (version.ts).
  const stopFollowing = followNewVersion();
  const gameHeld = holdTheGame(byId("elsewhere"), loading).then(async (release) => {
    await takeNewVersion();
    stopFollowing();
    return release;
  });
  [core] = await Promise.all([gameHeld.then(() => Core.load(page)), sized ? undefined : pictures]);
  // Once the game has ended here (終了), another tab may have it.
  releaseTheGame = await gameHeld;
  const theCore = core;
  byId<HTMLButtonElement>("restart").addEventListener("click", () => location.reload());

  // Keys: the game's keys go to the game unless a menu, a box or a text field has them.
  document.addEventListener("keydown", (e) => {
    unlockSound();
    if (dialogs.anyDialogOpen()) {
      // A box holds up the game: an item's own key does nothing meanwhile (and is no reload).
      if (menus.isShortcut(e)) e.preventDefault();
      return;
    }
    if (menus.handleGlobalKey(e)) {
      e.preventDefault();
      return;
    }
    if (menus.isOpen || isTyping(e.target) || dialogs.reviewHasKeys()) return;
    // ---- Alt+R, Alt+D: the buttons' keys, pressed only while the button can be clicked ----
    const buttonName = BUTTON_KEYS[e.code];
    if (buttonName && e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey) {
      e.preventDefault();
      const b = document.querySelector<HTMLButtonElement>(`.form-button[data-control="${buttonName}"]`);
      if (b && !b.disabled && !b.hidden) {
        theCore.button(buttonName);
        dialogs.playWentOn();
      }
      return;
    }
    // ---- end of the buttons' keys ----
    // Enter, a key the game does not use, reads out where the game stands.
    if (e.key === "Enter" && !e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey && e.target === stageElement) {
      e.preventDefault();
      theCore.speakAll();
      return;
    }
    const code = KEYS[e.key];
    if (code === undefined || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    theCore.key(code);
    dialogs.playWentOn();
  }, true);
  // Browsers differ in which events count as the player's permission to make sound (Safari
  // takes the end of a touch, not its start): every one of them tries.
  for (const type of ["pointerdown", "pointerup", "touchend", "click", "keyup"]) {
    document.addEventListener(type, () => unlockSound(), { capture: true, passive: true });
  }
  // A long press on the board would open the browser's menu for the canvas.
  stageElement.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("touchstart", () => {
    unlockSound();
    if (!document.body.classList.contains("touch")) {
      document.body.classList.add("touch");
      layout();
    }
  }, { capture: true, passive: true });

  // The on-screen Shift and Space beside the board.
  for (const [id, code] of [["key-shift", KEYS.Shift], ["key-space", KEYS[" "]]] as const) {
    const b = byId<HTMLButtonElement>(id);
    b.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      unlockSound();
      theCore.key(code);
      dialogs.playWentOn();
    });
    // A keyboard or switch user presses the button itself.
    b.addEventListener("click", (e) => {
      if (e.detail !== 0) return;
      theCore.key(code);
      dialogs.playWentOn();
    });
  }

  // Hidden or closed: saved as a close with はい would save it (once until shown again).
  let savedSinceShown = false;
  const hidden = () => {
    if (savedSinceShown) return;
    savedSinceShown = true;
    theCore.whenIdle(() => void theCore.pageHidden());
  };
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") hidden();
    else savedSinceShown = false;
  });
  window.addEventListener("pagehide", hidden);

  setupSaveData(theCore, document.body);
  await theCore.start();
  ticker = window.setInterval(() => theCore.tick(), 100);
  loading.hidden = true;
  layout();
  focusGame();
  // What the title does not need comes after it: the sounds (heard only after the first key
  // anyway) and the service worker, whose first install fetches the whole site.
  fetchSounds(MEDIA, media.sounds);
  watchVersions(byId("stage-box"), document.querySelector<HTMLButtonElement>('.form-button[data-control="BtnCancel"]'));
  void askToKeep(document.body);

  // pictures: settles once every picture has arrived (the game runs before that).
  (window as unknown as { mojimori: unknown }).mojimori = { core: theCore, menus, stage, dialogs, pictures };
}

boot().catch((error: unknown) => {
  console.error(error);
  const loading = document.getElementById("loading");
  if (loading) {
    loading.hidden = false;
    loading.textContent = "ゲームを始められませんでした。ページを読み込み直してください。";
  }
});
