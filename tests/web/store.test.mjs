// The browser's store keeps every game: reloads and closed tabs at random moments of a round
// give back exactly the round of the moment the page was hidden; a killed browser gives back
// the last save or the one it was making, whole, never an older one, and the store never
// holds the core's temporary files or journal; a refusing store, a damaged store and a store
// deleted under the running game are told and the game goes on.
//
// The randomness is seeded: MOJIMORI_STORE_SEED=<n> repeats a run (the seed is printed).
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { killBrowser, launch, launchIn, serve, siteBuilt, siteDir, answer, changeStoredRecord, chooseMenu, importSave, open, started, waitCaption } from "./lib.mjs";
import { craftedRecord, emptyRoundTexts, field, offsets, snake, stepKey, zip } from "./savefiles.mjs";

const skip = siteBuilt() ? false : `no site in ${siteDir}: run scripts/build-web.sh`;

const seed = Number(process.env.MOJIMORI_STORE_SEED || Date.now() % 1_000_000);
console.log(`store tests: seed ${seed} (MOJIMORI_STORE_SEED=${seed} repeats this run)`);
function mulberry32(a) {
  return () => {
    a |= 0; a = (a + 0x6d2b79f5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const random = mulberry32(seed);
const between = (low, high) => low + Math.floor(random() * (high - low + 1));

// What the store may hold: the core's list (kStoredFiles), the save set first.
const STORED = ["record2.dat", "Settei2.ini", "Font2.dat", "Jukugocho.txt", "追加問題.txt"];
const SAVE_SET = STORED.slice(0, 4);

// The controls that show a round: the board, the score, the lives, the stage; the clock
// (LblTimeLimit) is compared apart, as it runs on after a resume. (The crawler and the answer
// slots may be caught halfway through a move or a judgement, which a resume settles.)
const ROUND = [...Array.from({ length: 25 }, (_, i) => `LblMoji${i}`), "LblScore", "LblLife", "LblStage"];

// The crafted round with the clock on and its whole time left.
function timedArchive() {
  const record = craftedRecord();
  record[offsets.TimeLimitOn] = 1;
  record.writeInt32LE(2400, offsets.TimeLeft);
  return zip([["record2.dat", record], ["Settei2.ini", emptyRoundTexts]]);
}

function timeText(tenths) {
  const seconds = Math.floor(tenths / 10) % 60;
  return `${Math.floor(tenths / 600)}"${seconds < 10 ? "0" : ""}${seconds} `;
}

// Kept by the page, before the game's own handler saves, at the first pagehide or hiding of
// the page: what the round shows at that moment.
function recordAtHide(names) {
  let taken = false;
  const take = () => {
    if (taken || !window.mojimori) return;
    taken = true;
    const state = {};
    for (const c of window.mojimori.stage.form.controls) {
      if (c && (names.includes(c.n) || c.n === "LblTimeLimit"))
        state[c.n] = c.k === "img" ? [c.x, c.y, c.v] : [c.t, c.v];
    }
    localStorage.setItem("test-at-hide", JSON.stringify(state));
  };
  window.addEventListener("pagehide", take);
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") take(); });
}

function roundShown(page) {
  return page.evaluate((names) => {
    const state = {};
    for (const c of window.mojimori.stage.form.controls) {
      if (c && (names.includes(c.n) || c.n === "LblTimeLimit"))
        state[c.n] = c.k === "img" ? [c.x, c.y, c.v] : [c.t, c.v];
    }
    return state;
  }, ROUND);
}
const withoutClock = (state) => Object.fromEntries(Object.entries(state).filter(([n]) => n !== "LblTimeLimit"));

// The store as the page's origin holds it: the IndexedDB record and the localStorage snapshot.
function readStore(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open("mojimori");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains("store")) { db.close(); resolve({ record: null }); return; }
      const get = db.transaction("store").objectStore("store").get("files");
      get.onsuccess = () => {
        db.close();
        const r = get.result;
        const files = {};
        if (r) for (const [name, bytes] of Object.entries(r.files)) files[name] = bytes instanceof Uint8Array ? Array.from(bytes) : typeof bytes;
        const snapshot = localStorage.getItem("mojimori-snapshot");
        resolve({ record: r ? { seq: r.seq, files } : null, snapshot: snapshot && JSON.parse(snapshot) });
      };
      get.onerror = () => reject(get.error);
    };
  }));
}

// 終了, up to its question: what the round shows then (the board as it stood before the
// menu hid it, the clock as the menu stopped it).
async function askToSave(page) {
  const board = await roundShown(page);
  await chooseMenu(page, "G1", "Exit1");
  const box = page.locator("#dialogs dialog[open]").last();
  await box.waitFor();
  assert.equal((await box.locator(".message-text").innerText()).trim(), SAVE);
  return { ...board, LblTimeLimit: (await roundShown(page)).LblTimeLimit };
}

// 終了 with はい, saved: what the round showed when asked (askToSave), once the page has closed.
async function saveAndClose(page) {
  const expected = await askToSave(page);
  await answer(page, SAVE, "はい");
  await answer(page, "保存しました。", "OK");
  await page.locator("#closed").waitFor();
  return expected;
}

const RESUME = "前回の続きからゲームを始めますか？";
const SAVE = "ゲームを保存しますか？\n以前のデータは破棄されます。";

// The timed crafted round, imported and resumed: the page is then in the round.
async function startTimedRound(page) {
  await importSave(page, timedArchive());
  await waitCaption(page, "LblStage", "1回目");
}

// Eats `count` more leaves along the crafted round's snake from step `done`: always right, so
// the round goes on; the score, the board, the slots and the crawler change.
async function eat(page, done, count) {
  for (let k = done; k < done + count; k++) {
    await page.keyboard.press(stepKey(k));
    await page.keyboard.press(" ");
  }
  if (count > 0) await waitCaption(page, `LblMoji${snake[done + count]}`, "");
  return done + count;
}

// The record2.dat of the store's record: its round, for the fields the page does not show
// exactly (the clock in tenths).
function storedRecord(store) {
  assert.ok(store.record, "the store holds a record");
  return Buffer.from(store.record.files["record2.dat"]);
}

function assertOnlyListed(store) {
  for (const name of Object.keys(store.record?.files || {})) assert.ok(STORED.includes(name), `stored: ${name}`);
  for (const [name, value] of Object.entries(store.record?.files || {})) assert.ok(Array.isArray(value), `${name} is bytes`);
  for (const name of Object.keys(store.snapshot?.files || {})) assert.ok(SAVE_SET.includes(name), `snapshot: ${name}`);
}

// After a restart: the offer to resume comes, the store holds the round `expected` (what the
// page showed when it went), and the page shows it again once resumed.
async function assertResumes(page, expected) {
  const store = await readStore(page);
  assertOnlyListed(store);
  const record = storedRecord(store);
  assert.equal(timeText(field(record, "TimeLeft")), expected.LblTimeLimit[0], "the clock stored");
  assert.equal(field(record, "Score"), Number(expected.LblScore[0]), "the score stored");
  assert.equal(field(record, "Life"), Number(expected.LblLife[0]), "the lives stored");
  await answer(page, RESUME, "はい");
  await waitCaption(page, "LblScore", expected.LblScore[0]);
  const shown = await roundShown(page);
  assert.deepEqual(withoutClock(shown), withoutClock(expected));
  // The clock goes on from where it stood: a tick or a few since the resume.
  const left = field(record, "TimeLeft");
  const near = Array.from({ length: 31 }, (_, d) => timeText(left - d));
  assert.ok(near.includes(shown.LblTimeLimit[0]), `clock ${shown.LblTimeLimit[0]} after ${expected.LblTimeLimit[0]}`);
  return store;
}

describe("the browser's store", { skip }, () => {
  let server;
  before(async () => { server = await serve(); });
  after(async () => { await server?.close(); });

  // One page hidden at a random moment, `restart` brings the page back: each time the offer
  // to resume and exactly the round of that moment.
  async function hideAndResume(restart, label) {
    const { context, close } = await launch();
    await context.addInitScript(recordAtHide, ROUND);
    try {
      let page = await open(context, server.url);
      await startTimedRound(page);
      let done = 0;
      for (let i = 0; i < 20; i++) {
        done = await eat(page, done, Math.min(between(0, 2), 23 - done));
        await page.waitForTimeout(between(0, 800));
        page = await restart(page);
        const expected = await page.evaluate(() => JSON.parse(localStorage.getItem("test-at-hide")));
        await page.evaluate(() => localStorage.removeItem("test-at-hide"));
        assert.ok(expected, `${label} ${i}: the state at hide was taken`);
        await assertResumes(page, expected).catch((e) => {
          e.message = `${label} ${i} (seed ${seed}): ${e.message}`;
          throw e;
        });
      }
    } finally {
      await close();
    }
  }

  test("20 reloads at random moments of a round, without 終了: each the offer to resume and the round of that moment", async () => {
    await hideAndResume(async (page) => {
      await page.reload();
      await started(page);
      return page;
    }, "reload");
  });

  test("20 tabs closed at random moments of a round and opened again: the same", async () => {
    await hideAndResume(async (page) => {
      const context = page.context();
      await page.close();
      return open(context, server.url);
    }, "tab");
  });

  test("30 kills of the browser at random moments, some right after はい: the last save or the new one whole, never an older one", async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mojimori-kill-"));
    const kinds = { play: 0, saving: 0, saved: 0 };
    const found = { finished: 0, beingMade: 0 };  // which save each start resumed
    let browser = null;
    try {
      browser = await launchIn(profile);
      let page = await open(browser.context, server.url);
      await startTimedRound(page);
      // What the store holds for sure, and how far along the snake that round is.
      let saved = { state: withoutClock(await roundShown(page)), done: 0 };
      let done = 0;
      for (let i = 0; i < 30; i++) {
        const where = `kill ${i} (seed ${seed})`;
        done = await eat(page, done, Math.min(between(0, 2), 23 - done));
        const kind = ["play", "saving", "saving", "saved"][between(0, 3)];
        kinds[kind]++;
        let candidate = null;  // the save being made when the browser was killed
        if (kind === "play") {
          await page.waitForTimeout(between(0, 500));
        } else {
          candidate = { state: withoutClock(await askToSave(page)), done };
          await answer(page, SAVE, "はい");
          if (kind === "saving") {
            await new Promise((ok) => setTimeout(ok, between(0, 60)));
          } else {
            await answer(page, "保存しました。", "OK");
            saved = candidate;
            candidate = null;
          }
        }
        const closed = new Promise((ok) => browser.context.once("close", ok));
        killBrowser(profile);
        await closed;

        browser = await launchIn(profile);
        page = await open(browser.context, server.url);
        const store = await readStore(page);
        assertOnlyListed(store);
        await answer(page, RESUME, "はい");
        await waitCaption(page, "LblStage", "1回目");
        const shown = withoutClock(await roundShown(page));
        const isOld = JSON.stringify(shown) === JSON.stringify(saved.state);
        const isNew = candidate !== null && JSON.stringify(shown) === JSON.stringify(candidate.state);
        assert.ok(isOld || isNew, `${where} (${kind}): resumed ${JSON.stringify(shown)}\n saved ${JSON.stringify(saved.state)}\n new ${JSON.stringify(candidate?.state)}`);
        found[isNew && !isOld ? "beingMade" : "finished"]++;
        if (isNew && !isOld) saved = candidate;
        done = saved.done;
      }
      console.log(`kills: ${JSON.stringify(kinds)}; resumed ${JSON.stringify(found)}`);
    } finally {
      await browser?.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    }
  });

  test("終了 with a refusing store: told at once, いいえ goes on playing, and the save works once the store takes it again", async () => {
    const { context, close } = await launch();
    // A full quota as the browser shows it: the transaction aborts after the put.
    await context.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        const tx = this.transaction;
        if (window.refuseStore) queueMicrotask(() => { try { tx.abort(); } catch { /* done already */ } });
        return request;
      };
    });
    try {
      const page = await open(context, server.url);
      await startTimedRound(page);
      await eat(page, 0, 2);
      const before = storedRecord(await readStore(page));
      await page.evaluate(() => { window.refuseStore = true; });
      await chooseMenu(page, "G1", "Exit1");
      await answer(page, SAVE, "はい");
      const asked = Date.now();
      await answer(page, "ゲームを保存できませんでした。", "OK");
      assert.ok(Date.now() - asked < 3000, `refused after ${Date.now() - asked} ms`);
      await answer(page, /^保存せずに終了しますか？\n「いいえ」でゲームに戻ります。/, "いいえ");
      // The game goes on: not closed; Shift takes up the round paused by the menu, the clock
      // runs and the keys play.
      assert.equal(await page.locator("#closed").isVisible(), false);
      const clock = (await roundShown(page)).LblTimeLimit[0];
      await page.keyboard.press("Shift");
      await page.waitForFunction((c) => window.mojimori.stage.form.controls.find((x) => x && x.n === "LblTimeLimit")?.t !== c,
        clock, { timeout: 10_000 });
      await eat(page, 2, 2);
      await waitCaption(page, "LblScore", "100 ");
      // Nothing of the refused save reached the store.
      assert.deepEqual(storedRecord(await readStore(page)), before);
      // Room again: the next 終了 saves, and the next visit resumes that round.
      await page.evaluate(() => { window.refuseStore = false; });
      const expected = await saveAndClose(page);
      await page.reload();
      await started(page);
      await assertResumes(page, expected);
    } finally {
      await close();
    }
  });

  test("a store damaged between two visits: told in Japanese, the rest kept, the game goes on", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      await startTimedRound(page);
      await eat(page, 0, 5);
      const expected = await saveAndClose(page);
      // Between the visits, on a page of the same site that is not the game: the notebook's
      // entry is no longer bytes, a name outside the list has come in, and a snapshot newer
      // than the record is not base64.
      await page.goto(server.url + "data/media.json");
      await changeStoredRecord(page, (record) => {
        record.files["Jukugocho.txt"] = "壊れた熟語帳";
        record.files[".mojimori-journal"] = new Uint8Array([1, 2, 3]);
      });
      await page.evaluate(() => localStorage.setItem("mojimori-snapshot",
        JSON.stringify({ seq: 1e9, files: { "record2.dat": "これは base64 ではない" } })));
      await page.goto(server.url);
      await started(page);
      const problems = page.locator(".problem-box li");
      await problems.nth(1).waitFor();
      assert.deepEqual(await problems.allInnerTexts(), [
        "ブラウザーに保存されていた「Jukugocho.txt」（熟語帳）、名前の分からないデータが壊れていたため、読み込めませんでした。" +
        "壊れたデータは別に残しました。ほかのデータはそのまま使い、これからの記録と設定は保存されます。",
        "ページを閉じたときに保存したデータが壊れていたため、その前に保存したデータから始めます。",
      ]);
      await page.locator(".problem-box button", { hasText: "OK" }).click();
      // The rest is kept: the saved round resumes, and goes on.
      await assertResumes(page, expected);
      await eat(page, 5, 1);
      // The next save stores a whole, clean set again.
      await chooseMenu(page, "G1", "Exit1");
      await answer(page, SAVE, "はい");
      await answer(page, "保存しました。", "OK");
      const store = await readStore(page);
      assertOnlyListed(store);
      for (const name of SAVE_SET) assert.ok(Array.isArray(store.record.files[name]), name);
      assert.equal(store.snapshot, null);
    } finally {
      await close();
    }
  });

  test("the store deleted under the running game: the next save is stored, and the next visit resumes it", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      await startTimedRound(page);
      await eat(page, 0, 3);
      const deleted = await page.evaluate(() => new Promise((ok) => {
        const request = indexedDB.deleteDatabase("mojimori");
        request.onsuccess = () => ok("deleted");
        request.onblocked = () => ok("blocked");
        request.onerror = () => ok(String(request.error));
      }));
      assert.equal(deleted, "deleted");
      await eat(page, 3, 2);
      const expected = await saveAndClose(page);
      await page.reload();
      await started(page);
      const store = await assertResumes(page, expected);
      for (const name of SAVE_SET) assert.ok(Array.isArray(store.record.files[name]), name);
    } finally {
      await close();
    }
  });

  test("the save the earlier store (emscripten's IDBFS) kept is taken over at the first start, and that store removed", async () => {
    const { context, close } = await launch();
    try {
      const page = await context.newPage();
      await page.goto(server.url + "data/media.json");
      const folder = "/home/web_user/.local/share/mojimori";
      await page.evaluate(([folder, record, ini]) => new Promise((ok, fail) => {
        const request = indexedDB.open(folder, 21);
        request.onupgradeneeded = () => request.result.createObjectStore("FILE_DATA");
        request.onsuccess = () => {
          const db = request.result;
          const tx = db.transaction("FILE_DATA", "readwrite");
          const store = tx.objectStore("FILE_DATA");
          const file = (bytes) => ({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(bytes) });
          store.put({ timestamp: new Date(), mode: 0o40755 }, folder);
          store.put(file(record), `${folder}/record2.dat`);
          store.put(file(ini), `${folder}/Settei2.ini`);
          // What the earlier store wrongly kept: a commit journal and a temporary file.
          store.put(file([77, 111]), `${folder}/.mojimori-journal`);
          store.put(file([1]), `${folder}/.mojimori-tmp-1-2.new`);
          tx.oncomplete = () => { db.close(); ok(); };
          tx.onabort = () => fail(tx.error);
        };
        request.onerror = () => fail(request.error);
      }), [folder, [...(() => { const r = craftedRecord(); r.writeInt32LE(300, offsets.Score); return r; })()], [...emptyRoundTexts]]);
      await page.goto(server.url);
      await started(page);
      await answer(page, RESUME, "はい");
      await waitCaption(page, "LblScore", "300 ");
      const store = await readStore(page);
      assert.deepEqual(Object.keys(store.record.files).sort(), ["Settei2.ini", "record2.dat"]);
      await page.waitForFunction(async (name) => !(await indexedDB.databases()).some((d) => d.name === name), folder);
    } finally {
      await close();
    }
  });
});
