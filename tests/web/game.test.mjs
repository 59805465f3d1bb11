// モジモリ in a real browser (Debian's chromium, headless): a crafted round played by keys and
// by touch, the save question, a reload and the resume; a save archive imported, solved and
// exported; added idioms given as a file; an offline start after the first visit; every
// picture and sound of the site decoded; the background sharp once its @2x drawing has come;
// a second tab kept from the store while the first is open; every box in Japanese;
// screenshots of the title, a round, the notebook and a phone held sideways.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { launch, screenshot, serve, siteBuilt, siteDir, answer, boxesSeen, caption, chooseMenu, chooseSaveFile, importSave, open, started, waitCaption } from "./lib.mjs";
import { craftedArchive, field, snake, stepKey, unzip } from "./savefiles.mjs";

const skip = siteBuilt() ? false : `no site in ${siteDir}: run scripts/build-web.sh`;


function control(page, name) {
  return page.evaluate((n) => window.mojimori.stage.form.controls.find((c) => c && c.n === n), name);
}


async function exportArchive(page, saveAnswer) {
  const download = page.waitForEvent("download", { timeout: 60_000 });
  await chooseMenu(page, "S1", "SaveExport");
  if (saveAnswer) {
    await answer(page, "ゲームを保存しますか？\n以前のデータは破棄されます。", saveAnswer);
    if (saveAnswer === "はい") await answer(page, "保存しました。", "OK");
  }
  const file = await (await download).path();
  return unzip(fs.readFileSync(file));
}

// The crafted round as a saved game, imported and resumed at the next start.
async function resumeCraftedRound(page) {
  await importSave(page, craftedArchive());
  await waitCaption(page, "LblStage", "1回目");
}

// Where a leaf is on the screen, from the leaf's place in the designed form.
async function leafPoint(page, leaf) {
  const c = await control(page, `ImgLeaf${leaf}`);
  const box = await page.locator("#board").boundingBox();
  const scale = box.width / 740;
  return { x: box.x + (c.x + c.w / 2) * scale, y: box.y + (c.y + c.h / 2) * scale };
}

// Eats along the snake from step `from` to `to` (exclusive) with the keyboard.
async function eatByKeys(page, from, to) {
  for (let k = from; k < to; k++) {
    await page.keyboard.press(stepKey(k));
    await page.keyboard.press(" ");
  }
}

// The same by touch: a tap on the next leaf, then a tap on ニョロ's own leaf (or, every
// other time, the on-screen Space key).
async function eatByTouch(page, from, to) {
  for (let k = from; k < to; k++) {
    // The game takes events in order: the second tap finds ニョロ on the leaf already.
    const next = await leafPoint(page, snake[k + 1]);
    await page.touchscreen.tap(next.x, next.y);
    if (k % 2 === 0) await page.touchscreen.tap(next.x, next.y);
    else await page.locator("#key-space").tap();
    await waitCaption(page, `LblMoji${snake[k + 1]}`, "");
  }
}

// The length of a PCM WAV file in seconds.
function wavSeconds(file) {
  const b = fs.readFileSync(file);
  let at = 12, bytesPerSecond = 0;
  while (at + 8 <= b.length) {
    const id = b.toString("ascii", at, at + 4), size = b.readUInt32LE(at + 4);
    if (id === "fmt ") bytesPerSecond = b.readUInt32LE(at + 16);
    if (id === "data") return size / bytesPerSecond;
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no samples`);
}

function assertJapanese(boxes) {
  assert.ok(boxes.length > 0);
  for (const b of boxes) {
    for (const t of [b.title, b.text, ...b.buttons]) {
      // Latin words only where the game names a key, a format or a unit.
      const latin = (t.match(/[A-Za-z]+/g) || []).filter((w) => !["OK", "Shift", "Space", "ZIP", "zip", "MB", "CRC"].includes(w));
      assert.deepEqual(latin, [], `a box in Japanese: ${JSON.stringify(b)}`);
    }
    assert.match(b.text, /[\u3040-\u30ff\u4e00-\u9fff]/);
    assert.ok(b.buttons.every((x) => ["はい", "いいえ", "OK", "閉じる", "キャンセル"].includes(x)), JSON.stringify(b));
  }
}

describe("モジモリ in Chromium", { skip }, () => {
  let server;
  before(async () => { server = await serve(); });
  after(async () => { await server?.close(); });

  test("a crafted round by keys and by touch, the save question, a reload and the resume", async () => {
    const { context, close } = await launch({ hasTouch: true });
    try {
      const page = await open(context, server.url);
      await resumeCraftedRound(page);
      await eatByKeys(page, 0, 12);  // three idioms by keys
      await waitCaption(page, "LblScore", "300 ");
      await eatByTouch(page, 12, 16);  // the fourth by touch
      await waitCaption(page, "LblScore", "400 ");
      await screenshot(page, "round");

      await chooseMenu(page, "G1", "Exit1");
      await answer(page, "ゲームを保存しますか？\n以前のデータは破棄されます。", "はい");
      await answer(page, "保存しました。", "OK");
      await page.locator("#closed").waitFor();

      await page.reload();
      await started(page);
      await answer(page, "前回の続きからゲームを始めますか？", "はい");
      await waitCaption(page, "LblScore", "400 ");
      for (let k = 1; k < 25; k++)
        assert.equal(await caption(page, `LblMoji${snake[k]}`) === "", k <= 16, `leaf ${snake[k]}`);
      await eatByKeys(page, 16, 24);
      await waitCaption(page, "LblScore", "1600 ");  // six right and no life lost: 600 + 1000
    } finally {
      await close();
    }
  });

  test("with Ctrl, Alt or Meta held the arrows, Space and Shift are left to the browser", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      // The page hands the core one key at a time, in order: once a plain key's effect shows,
      // every key pressed before it has been handled (or left alone).
      for (const held of ["Control", "Alt", "Meta"]) await page.keyboard.press(`${held}+Shift`);
      await page.waitForTimeout(1000);  // ten ticks: the title would have gone by now
      assert.equal((await control(page, "LblSetumei")).v, 0);
      await page.keyboard.press("Shift");
      await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblSetumei")?.v === 1);
      assert.equal(await caption(page, "LblStage"), "1回目");
      const leafUnder = async () => {
        const nyoro = await control(page, "ImgNyoro");
        for (let i = 0; i < 25; i++) {
          const leaf = await control(page, `ImgLeaf${i}`);
          if (leaf.x === nyoro.x + 10 && leaf.y === nyoro.y - 5) return i;
        }
        throw new Error("ニョロ stands on no leaf");
      };
      const start = await leafUnder();
      const across = start % 5 < 4 ? "ArrowRight" : "ArrowLeft";
      const upDown = Math.floor(start / 5) < 4 ? "ArrowDown" : "ArrowUp";
      for (const held of ["Control", "Alt", "Meta"]) await page.keyboard.press(`${held}+${upDown}`);
      await page.keyboard.press(across);  // from the empty start leaf onto its neighbour
      const target = start + (across === "ArrowRight" ? 1 : -1);
      await page.waitForFunction(async (t) => {
        const f = window.mojimori.stage.form.controls;
        const nyoro = f.find((c) => c && c.n === "ImgNyoro");
        const leaf = f.find((c) => c && c.n === `ImgLeaf${t}`);
        return leaf.x === nyoro.x + 10 && leaf.y === nyoro.y - 5;
      }, target);
      const moji = await caption(page, `LblMoji${target}`);
      assert.notEqual(moji, "");
      assert.equal(await caption(page, "LblLife"), "5");
      for (const held of ["Control", "Alt", "Meta"]) await page.keyboard.press(`${held}+Space`);
      // Back to the start leaf: leaving the character uneaten costs a life.
      await page.keyboard.press(across === "ArrowRight" ? "ArrowLeft" : "ArrowRight");
      await waitCaption(page, "LblLife", "4");
      assert.equal(await leafUnder(), start);
      assert.equal(await caption(page, `LblMoji${target}`), moji);
    } finally {
      await close();
    }
  });

  test("an imported save, solved and exported, decodes to the cleared stage", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      await resumeCraftedRound(page);
      await eatByKeys(page, 0, 24);
      await waitCaption(page, "LblScore", "1600 ");
      const files = await exportArchive(page, "はい");
      // The import wrote all four files, the style byte as designed (bold) for the one the
      // crafted archive lacked.
      assert.deepEqual(Object.keys(files).sort(), ["Font2.dat", "Jukugocho.txt", "Settei2.ini", "record2.dat"]);
      assert.deepEqual([...files["Font2.dat"]], [1]);
      const record = files["record2.dat"];
      assert.equal(record.length, 688);
      assert.equal(field(record, "Stage"), 1);
      assert.equal(field(record, "StageClear"), 1);
      assert.equal(field(record, "StageFailed"), 0);
      assert.equal(field(record, "Score"), 1600);
      assert.equal(field(record, "SeikaiCount"), 6);
      assert.equal(field(record, "Life"), 5);
      for (let leaf = 0; leaf < 25; leaf++) assert.equal(field(record, "JukugoNo", leaf), -1, `leaf ${leaf}`);
      // The notebook travels too.
      assert.match(files["Jukugocho.txt"].toString(), /^MojimoriJukugocho\t3\n/);

      // A damaged archive is refused and changes nothing: the export after it is the same.
      const damaged = Buffer.from(craftedArchive());
      damaged[40] ^= 0xff;
      await chooseSaveFile(page, damaged);
      await answer(page, /^このセーブデータは読み込めません。\n/, "OK");
      const again = await exportArchive(page, "いいえ");
      assert.deepEqual(again["record2.dat"], record);
    } finally {
      await close();
    }
  });

  test("added idioms from a chosen file join the game at the next start", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      const header = "説明\n".repeat(15);
      const give = async (text, name = "追加問題.txt") => {
        const [chooser] = await Promise.all([page.waitForEvent("filechooser"), chooseMenu(page, "S1", "TuikaImport")]);
        await chooser.setFiles({ name, mimeType: "text/plain", buffer: Buffer.from(text) });
      };
      await give(header + "短い\n意味\nよみ\n");
      await answer(page, /^この追加問題のファイルは使えません。\n使える問題が1つもありませんでした。/, "OK");
      await give(header + "𠮟咤激励\n大声でしかり、はげますこと\nしったげきれい\n鷗鷺忘機\n欲を忘れること\nおうろぼうき\n");
      await answer(page, "追加問題を2問読み込みました。\n次の起動から出題されます。", "OK");
      await page.reload();
      await started(page);
      await chooseMenu(page, "G1", "Notebook1");
      const notebook = page.locator("#dialogs dialog[open]");
      await notebook.waitFor();
      await page.waitForFunction(() => document.querySelector("#dialogs dialog[open]")?.innerText.includes("鷗鷺忘機"));
      assert.match(await notebook.innerText(), /𠮟咤激励/);
    } finally {
      await close();
    }
  });

  test("after one visit the game starts with no network", async () => {
    const local = await serve();
    const { context, close } = await launch();
    try {
      const page = await open(context, local.url);
      await page.evaluate(async () => { await navigator.serviceWorker.ready; });
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30_000 });
      const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
      assert.equal(manifest.name, "モジモリ");
      assert.ok(manifest.icons.some((i) => i.sizes === "512x512"));
      await local.close();  // the network is gone
      const before = local.requests.length;
      await page.reload();
      await started(page);
      await page.keyboard.press("Shift");
      await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblStage")?.t === "1回目");
      assert.equal(local.requests.length, before);
    } finally {
      await close();
    }
  });

  test("every picture and sound of the site decodes in the browser, at its listed size and length", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      const media = await page.evaluate(async () => {
        const list = await (await fetch("data/media.json")).json();
        const size = async (file) => {
          const image = new Image();
          image.src = `data/${file}`;
          await image.decode();
          return [image.naturalWidth, image.naturalHeight];
        };
        const pictures = [];
        for (const p of list.pictures) {
          pictures.push({ ...p, size: await size(p.file), size2x: p.file2x ? await size(p.file2x) : null });
        }
        const audio = new OfflineAudioContext(1, 1, 44100);
        const sounds = [];
        for (const s of list.sounds) {
          const bytes = await (await fetch(`data/${s.file}`)).arrayBuffer();
          sounds.push({ ...s, seconds: (await audio.decodeAudioData(bytes)).duration });
        }
        return { pictures, sounds };
      });
      assert.ok(media.pictures.some((p) => p.name === "Haikei.bmp" && p.file2x));
      for (const p of media.pictures) {
        assert.deepEqual(p.size, [p.width, p.height], p.file);
        if (p.file2x) assert.deepEqual(p.size2x, [2 * p.width, 2 * p.height], p.file2x);
      }
      // Each sound as long as the desktop build's own, where that build is beside the site.
      assert.equal(media.sounds.length, 6);
      const host = path.join(siteDir, "..", "host", "data");
      for (const s of media.sounds) {
        assert.ok(s.seconds > 0.1, s.file);
        const wav = path.join(host, s.name);
        if (fs.existsSync(wav)) assert.ok(Math.abs(s.seconds - wavSeconds(wav)) < 0.03, `${s.file}: ${s.seconds} s`);
      }
    } finally {
      await close();
    }
  });

  test("a board shown larger than designed starts with the background in its designed size and goes on with its @2x drawing", async () => {
    const { context, close } = await launch({ deviceScaleFactor: 2 });
    try {
      const page = await context.newPage();
      const backgrounds = [];
      page.on("request", (r) => {
        const file = new URL(r.url()).pathname.split("/").pop();
        if (file.startsWith("Haikei")) backgrounds.push(file);
      });
      await page.goto(server.url);
      await started(page);
      await waitCaption(page, "LblYomi", "Shiftキーを押してください。");
      assert.equal(backgrounds[0], "Haikei.jpg");
      // How many of the board's pixels each drawing of the background would give, drawn over
      // the whole canvas as the board draws it: where the title's controls leave the background
      // bare, only the drawing on the board matches. The sharp one must end up there.
      const bare = () => page.evaluate(async () => {
        const board = document.getElementById("board");
        const { width, height } = board;
        const shown = board.getContext("2d").getImageData(0, 0, width, height).data;
        const matching = async (file) => {
          const image = new Image();
          image.src = `data/${file}`;
          await image.decode();
          const context = new OffscreenCanvas(width, height).getContext("2d");
          context.imageSmoothingEnabled = true;
          context.imageSmoothingQuality = "high";
          context.drawImage(image, 0, 0, width, height);
          const drawn = context.getImageData(0, 0, width, height).data;
          let same = 0;
          for (let i = 0; i < drawn.length; i += 4) {
            const d = Math.abs(drawn[i] - shown[i]) + Math.abs(drawn[i + 1] - shown[i + 1]) + Math.abs(drawn[i + 2] - shown[i + 2]);
            if (d === 0) same++;
          }
          return same / (width * height);
        };
        return { designed: await matching("Haikei.jpg"), sharp: await matching("Haikei@2x.jpg") };
      });
      let seen;
      for (let tries = 0; tries < 25; tries++) {
        seen = await bare();
        if (seen.sharp > 1.4 * seen.designed) break;
        await page.waitForTimeout(200);
      }
      console.log(`background on the board: ${JSON.stringify(seen)}`);
      assert.ok(seen.sharp > 1.4 * seen.designed, JSON.stringify(seen));
      assert.ok(backgrounds.includes("Haikei@2x.jpg"), backgrounds.join(" "));
    } finally {
      await close();
    }
  });

  test("振り返り: by itself beside the board at an attempt's end, gone when play goes on, from the menu with the keys, and 熟語帳で見る", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      await waitCaption(page, "LblYomi", "Shiftキーを押してください。");
      for (const item of ["AutoReview1", "Practice1"]) {
        await chooseMenu(page, "S1", item);
        // The core takes the choice in turn and then checks the item.
        await page.locator(`li.menu-item[data-name="${item}"][aria-checked="true"]`).waitFor({ state: "attached" });
      }
      const review = page.locator("dialog.box-review");
      const reviewHasKeys = () => page.evaluate(() => document.querySelector("dialog.box-review").contains(document.activeElement));
      // Given up: the attempt ends, the next one starts at once, and its review comes by itself
      // without taking the keys from the board.
      await page.keyboard.press("Shift");
      await page.locator('[data-control="BtnCancel"]:not([disabled])').click();
      await review.waitFor();
      assert.match(await review.locator(".review-heading").innerText(), /^リセット\s*正解 0／6/);
      const results = await review.locator("td.result").allInnerTexts();
      assert.deepEqual(results, Array(6).fill("未回答"));
      assert.equal(await reviewHasKeys(), false);
      assert.equal(await page.evaluate(() => document.activeElement.id), "stage");
      // Play goes on: it goes.
      await page.keyboard.press("ArrowRight");
      await review.waitFor({ state: "hidden" });

      // From the menu it takes the keys; the arrows choose a row, Alt+J opens the notebook there.
      await chooseMenu(page, "G1", "Review1");
      await review.waitFor();
      assert.equal(await reviewHasKeys(), true);
      await screenshot(page, "review");
      await page.keyboard.press("ArrowDown");
      const second = review.locator('tbody tr[aria-selected="true"]');
      assert.equal(await second.evaluate((tr) => tr.sectionRowIndex), 1);
      // Tab leaves the rows for the buttons; Shift+Tab comes back to the chosen row.
      await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.textContent), "熟語帳で見る(J)");
      await page.keyboard.press("Shift+Tab");
      assert.equal(await second.evaluate((tr) => tr === document.activeElement), true);
      const idiom = (await second.locator("td.idiom rt").count())
        ? await second.locator("td.idiom").evaluate((td) => td.querySelector("ruby").firstChild.textContent)
        : await second.locator("td.idiom").innerText();
      await page.keyboard.press("Alt+KeyJ");
      const notebook = page.locator("dialog.box-notebook[open]");
      await notebook.waitFor();
      await page.waitForFunction(() => document.activeElement?.matches("dialog.box-notebook tr.chosen"));
      assert.equal(await notebook.locator("tr.chosen td.idiom").innerText(), idiom);
      // Closed, the notebook gives the keys back to the review; closed, the review to the board.
      await page.keyboard.press("Escape");
      await notebook.waitFor({ state: "detached" });
      assert.equal(await reviewHasKeys(), true);
      await page.keyboard.press("Escape");
      await review.waitFor({ state: "hidden" });
      assert.equal(await page.evaluate(() => document.activeElement.id), "stage");

      // The two switches are kept in Settei2.ini as the desktop keeps them.
      const files = await exportArchive(page, "いいえ");
      const ini = files["Settei2.ini"].toString("latin1");
      assert.match(ini, /\[Review\][^[]*ShowAtEnd=1/);
      assert.match(ini, /\[Practice\][^[]*WeakFirst=1/);
    } finally {
      await close();
    }
  });

  test("a second tab says the game is open elsewhere, leaves the store alone, and starts when the first has gone", async () => {
    const { context, close } = await launch();
    const waitingTab = async () => {
      const page = await context.newPage();
      page.on("pageerror", (e) => console.error("page error:", e.message));
      await page.goto(server.url);
      const notice = page.locator("#elsewhere");
      await notice.waitFor({ state: "visible", timeout: 30_000 });
      assert.match(await notice.innerText(), /^モジモリはほかのタブですでに開いています。/);
      return page;
    };
    try {
      const first = await open(context, server.url);
      await waitCaption(first, "LblYomi", "Shiftキーを押してください。");
      const second = await waitingTab();
      // Only the core opens the store: the second tab never loaded it.
      await second.waitForTimeout(1000);
      assert.deepEqual(await second.evaluate(() => [typeof window.createMojimori, typeof window.mojimori]),
        ["undefined", "undefined"]);
      // The first tab closes: the second starts.
      await first.close();
      await started(second);
      assert.equal(await second.locator("#elsewhere").isVisible(), false);
      await waitCaption(second, "LblYomi", "Shiftキーを押してください。");
      // A third waits in turn, and starts once the game has ended in the second (終了).
      const third = await waitingTab();
      await chooseMenu(second, "G1", "Exit1");
      await second.locator("#closed").waitFor({ state: "visible", timeout: 30_000 });
      await started(third);
      await waitCaption(third, "LblYomi", "Shiftキーを押してください。");
    } finally {
      await close();
    }
  });

  test("screenshots: the title, the notebook, and a phone held sideways", async () => {
    const { context, close } = await launch({ deviceScaleFactor: 2 });
    try {
      const page = await open(context, server.url);
      await waitCaption(page, "LblYomi", "Shiftキーを押してください。");
      await screenshot(page, "title");
      await chooseMenu(page, "G1", "Notebook1");
      await page.locator("#dialogs dialog[open]").waitFor();
      await screenshot(page, "notebook");
    } finally {
      await close();
    }
    const phone = await launch({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    try {
      const page = await open(phone.context, server.url);
      await page.locator("#key-shift").tap();
      await waitCaption(page, "LblStage", "1回目");
      await screenshot(page, "phone-landscape");
      // The whole form and both touch keys fit the screen.
      for (const selector of ["#board", "#key-shift", "#key-space"]) {
        const b = await page.locator(selector).boundingBox();
        assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= 844 && b.y + b.height <= 390, `${selector} ${JSON.stringify(b)}`);
      }
    } finally {
      await phone.close();
    }
  });

  test("every box seen was in Japanese", () => {
    assertJapanese(boxesSeen);
  });
});
