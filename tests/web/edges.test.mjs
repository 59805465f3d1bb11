// The browser's edges: two files given in a row, the service worker's reach (the game only for
// its own pages, a Japanese 404 for the rest, the manifest as itself), a browser that does not
// promise to keep the store and one whose IndexedDB does not open, a damaged store entry told
// once and kept aside, a store written by a later version left alone, a new build deployed
// while a tab is open, Alt+R and Alt+D in a round, and a first visit that fetches each file
// once, compressed. The site is served by scripts/serve-web.mjs, as scripts/run-web.sh does.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { chromium } from "playwright-core";
import { chromiumArgs, chromiumPath, launch, root, siteBuilt, siteDir, answer, caption, changeStoredRecord, chooseMenu, open, started, takeSave, waitCaption } from "./lib.mjs";
import { craftedRecord, emptyRoundTexts, offsets, zip } from "./savefiles.mjs";
import { createSiteServer } from "../../scripts/serve-web.mjs";

const skip = siteBuilt() ? false : `no site in ${siteDir}: run scripts/build-web.sh`;

const SAVE = "ゲームを保存しますか？\n以前のデータは破棄されます。";
const NOTICE = "新しい版があります。";

// The site served as run-web.sh serves it; `log` has one entry per request.
async function serveSite(dir = siteDir) {
  const log = [];
  const server = createSiteServer(dir, {
    log: (req, status) => log.push({ path: new URL(req.url, "http://x").pathname, status }),
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    log,
    close: () => new Promise((ok) => { server.closeAllConnections(); server.close(ok); }),
  };
}

// Drops a file on the page as a player's drag from the desktop would.
async function drop(page, name, bytes) {
  await page.evaluate(([n, b]) => {
    const dt = new DataTransfer();
    dt.items.add(new File([new Uint8Array(b)], n, { type: "application/zip" }));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, [name, [...bytes]]);
}

// The crafted round at a score of its own, so that each archive shows which one was taken.
function archiveScoring(score) {
  const record = craftedRecord();
  record.writeInt32LE(score, offsets.Score);
  record.writeInt32LE(score, offsets.StageStartScore);
  return zip([["record2.dat", record], ["Settei2.ini", emptyRoundTexts]]);
}

// The store's database as the page sees it: every key with its value (bytes as arrays).
function readStore(page) {
  return page.evaluate(() => new Promise((ok, fail) => {
    const request = indexedDB.open("mojimori");
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction("store", "readonly");
      const out = {};
      const cursor = tx.objectStore("store").openCursor();
      const plain = (v) => v instanceof Uint8Array ? { bytes: v.length }
        : v && typeof v === "object" ? Object.fromEntries(Object.entries(v).map(([k, x]) => [k, plain(x)])) : v;
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        out[c.key] = plain(c.value);
        c.continue();
      };
      tx.oncomplete = () => { db.close(); ok(out); };
      tx.onabort = () => fail(tx.error);
    };
    request.onerror = () => fail(request.error);
  }));
}

// A round begun (Shift at the title), then 終了 with はい: the box that answers the save.
async function exitWithSave(page) {
  await startRound(page);
  await chooseMenu(page, "G1", "Exit1");
  await answer(page, SAVE, "はい");
  const box = page.locator("#dialogs dialog[open]").last();
  await box.waitFor();
  return box;
}

// The same, the save's answer `expected` taken, the page closed.
async function closeWithSave(page, expected) {
  await exitWithSave(page);
  await answer(page, expected, "OK");
  await page.locator("#closed").waitFor();
}

async function startRound(page) {
  await page.waitForTimeout(300);
  await page.keyboard.press("Shift");
  await page.locator('[data-control="BtnCancel"]:not([disabled])').waitFor();
}

async function problems(page, count) {
  const items = page.locator(".problem-box li");
  await items.nth(count - 1).waitFor();
  return items.allInnerTexts();
}

// Once the service worker has taken the page and kept the whole site.
async function offlineReady(page) {
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    return names.some((n) => n.startsWith("mojimori-"));
  }, null, { timeout: 60_000, polling: 200 });
  const registration = await page.evaluateHandle(() => navigator.serviceWorker.ready);
  await registration.dispose();
}

describe("the browser's edges", { skip }, () => {
  let server;
  before(async () => { server = await serveSite(); });
  after(async () => { await server?.close(); });

  test("each dropped file is its own import: a second one while the first one's question is open is refused by name", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      await drop(page, "first.zip", archiveScoring(700));
      const box = page.locator("#dialogs dialog[open]").last();
      await box.waitFor();
      await drop(page, "second.zip", archiveScoring(300));
      assert.deepEqual(await problems(page, 1), [
        "「second.zip」は読み込みませんでした。「first.zip」を読み込んでいるところです。それが終わってから、もう一度渡してください。",
      ]);
      // The first one's own question, declined: nothing is replaced, and the page takes files again.
      await answer(page, /読み込んだセーブデータに置き換えますか？/, "いいえ");
      await page.locator(".problem-box button", { hasText: "OK" }).click();
      await drop(page, "second.zip", archiveScoring(300));
      await takeSave(page);
      // second.zip's bytes, never first.zip's.
      await waitCaption(page, "LblScore", "300 ");
    } finally {
      await close();
    }
  });

  test("the service worker gives the game only for its own pages; the manifest is itself; anything else is a Japanese 404, offline too", async () => {
    const own = await serveSite();
    const { context, close } = await launch();
    try {
      const page = await open(context, own.url);
      await offlineReady(page);
      await own.close();  // from here on only the service worker answers
      const cases = [
        // [path, status, what the page is]
        ["", 200, "game"],
        ["index.html?from=link", 200, "game"],
        ["manifest.webmanifest", 200, "manifest"],
        ["nothing-here.html", 404, "not found"],
        ["icons/", 404, "not found"],
        ["data/", 404, "not found"],
      ];
      for (const [where, status, kind] of cases) {
        const response = await page.goto(own.url + where);
        assert.equal(response.status(), status, where);
        assert.equal(response.fromServiceWorker(), true, where);
        if (kind === "game") {
          await started(page);
        } else if (kind === "manifest") {
          assert.match(response.headers()["content-type"], /^application\/manifest\+json/);
          assert.equal(JSON.parse(await response.text()).name, "モジモリ");
        } else {
          assert.equal(await page.locator("h1").innerText(), "ページが見つかりません");
          assert.equal(await page.locator("#board").count(), 0, where);
        }
      }
    } finally {
      await close();
      await own.close();
    }
  });

  test("the server sends a Japanese 404, the core as application/wasm, compressed, with cache headers", async () => {
    const cases = [
      // [path, Accept-Encoding, status, type, encoding]
      ["/", "gzip, deflate, br", 200, "text/html; charset=utf-8", "br"],
      ["/mojimori.wasm", "gzip", 200, "application/wasm", "gzip"],
      ["/mojimori.wasm", "", 200, "application/wasm", undefined],
      ["/js/main.js", "br;q=0, gzip", 200, "text/javascript; charset=utf-8", "gzip"],
      ["/data/Haikei.jpg", "br", 200, "image/jpeg", undefined],
      ["/manifest.webmanifest", "br", 200, "application/manifest+json", "br"],
      ["/mojimori.wasm.br", "br", 404, "text/html; charset=utf-8", undefined],
      ["/nothing-here.html", "br", 404, "text/html; charset=utf-8", undefined],
      ["/../README.md", "", 404, "text/html; charset=utf-8", undefined],
    ];
    for (const [where, accept, status, type, encoding] of cases) {
      const response = await fetch(server.url.replace(/\/$/, "") + where, { headers: { "Accept-Encoding": accept } });
      const body = Buffer.from(await response.arrayBuffer());
      assert.equal(response.status, status, where);
      assert.equal(response.headers.get("content-type"), type, where);
      assert.equal(response.headers.get("cache-control"), "no-cache", where);
      // Node's fetch decodes: the bytes must be the file's own.
      if (status === 200) {
        assert.equal(response.headers.get("content-encoding") ?? undefined, encoding, where);
        assert.equal(response.headers.get("vary"), "Accept-Encoding", where);
        const file = where === "/" ? "index.html" : where.slice(1);
        assert.ok(body.equals(fs.readFileSync(path.join(siteDir, file))), where);
      } else {
        assert.match(body.toString(), /ページが見つかりません/, where);
      }
    }
  });

  test("a first visit fetches each of the site's files once, the core compressed; the worker keeps all of them", async () => {
    const own = await serveSite();
    const { context, close } = await launch();
    try {
      const page = await context.newPage();
      const core = page.waitForResponse((r) => r.url().endsWith("/mojimori.wasm"));
      await page.goto(own.url);
      await started(page);
      const byPage = own.log.length;
      assert.equal((await core).headers()["content-encoding"], "br");
      assert.equal((await core).headers()["content-type"], "application/wasm");
      await offlineReady(page);
      await page.waitForTimeout(500);
      const fetched = own.log.filter((r) => r.status === 200).map((r) => r.path);
      const twice = fetched.filter((p, i) => fetched.indexOf(p) !== i);
      assert.deepEqual(twice, [], "fetched again");
      const site = JSON.parse(fs.readFileSync(path.join(siteDir, "sw.js"), "utf8").match(/^const MOJIMORI_SITE = (.*);$/m)[1]);
      const kept = await page.evaluate(async () => (await caches.open((await caches.keys()).find((n) => n.startsWith("mojimori-")))).keys().then((r) => r.length));
      assert.equal(kept, site.files.length);
      // Each of the worker's own requests is one the page had not made.
      console.log(`first visit: ${byPage} requests by the page, ${own.log.length - byPage} after it (sw.js and the worker's), ${site.files.length} files kept`);
      assert.ok(own.log.length <= site.files.length + 4, `${own.log.length} requests for ${site.files.length} files`);
    } finally {
      await close();
      await own.close();
    }
  });

  test("a browser that does not promise to keep the store is told once; little room is told; an IndexedDB that does not open is told, and no save says it was saved", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      const persisted = await page.evaluate(() => navigator.storage.persisted());
      const notice = page.locator("#storage-notice");
      if (persisted) {
        await page.waitForTimeout(1000);
        assert.equal(await notice.count(), 0);
      } else {
        await notice.waitFor();
        assert.match(await notice.innerText(), /このブラウザーは、保存したデータをずっと残すとは約束していません。/);
        // In nobody's way: the first press goes to the game and puts it away.
        await page.keyboard.press("Shift");
        await notice.waitFor({ state: "detached" });
        await page.reload();
        await started(page);
        await page.waitForTimeout(1000);
        assert.equal(await notice.count(), 0, "told once");
      }
    } finally {
      await close();
    }
    // Little room left for the site: told at every start while it lasts.
    const full = await launch();
    try {
      await full.context.addInitScript(() => {
        StorageManager.prototype.estimate = async () => ({ quota: 3_000_000, usage: 2_500_000 });
      });
      const page = await open(full.context, server.url);
      const notice = page.locator("#storage-notice");
      await notice.waitFor();
      assert.match(await notice.innerText(), /空き容量が残り少ないため、保存できないことがあります。/);
      await page.reload();
      await started(page);
      await notice.waitFor();
      assert.equal(await notice.innerText(), "このブラウザーがこのページに使わせる空き容量が残り少ないため、保存できないことがあります。");
    } finally {
      await full.close();
    }
    const refused = await launch();
    try {
      await refused.context.addInitScript(() => {
        IDBFactory.prototype.open = function() { throw new DOMException("refused", "SecurityError"); };
      });
      const page = await open(refused.context, server.url);
      assert.ok((await problems(page, 1)).includes(
        "このブラウザーではデータを保存できません。ゲームの記録や設定は、ページを閉じると失われます。"));
      await page.locator(".problem-box button", { hasText: "OK" }).click();
      const box = await exitWithSave(page);
      assert.notEqual((await box.locator(".message-text").innerText()).trim(), "保存しました。");
    } finally {
      await refused.close();
    }
  });

  test("a private window (chromium's off-the-record context): told, saves and resumes within it, the next one starts with nothing", async () => {
    const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });
    try {
      const first = await browser.newContext({ viewport: { width: 1024, height: 720 }, locale: "ja-JP" });
      let page = await open(first, server.url);
      await page.locator("#storage-notice").waitFor();
      await closeWithSave(page, "保存しました。");
      await page.goto(server.url);
      await started(page);
      await answer(page, "前回の続きからゲームを始めますか？", "いいえ");
      await first.close();
      const next = await browser.newContext({ viewport: { width: 1024, height: 720 }, locale: "ja-JP" });
      page = await open(next, server.url);
      await page.locator("#storage-notice").waitFor();
      assert.deepEqual(await readStore(page), {});
      await next.close();
    } finally {
      await browser.close();
    }
  });

  const DAMAGES = [
    {
      what: "two entries that are not bytes",
      change: (record) => {
        record.files["Settei2.ini"] = null;
        record.files["Jukugocho.txt"] = "壊れた熟語帳";
      },
      told: "ブラウザーに保存されていた「Settei2.ini」（設定）、「Jukugocho.txt」（熟語帳）が壊れていたため、読み込めませんでした。" +
        "壊れたデータは別に残しました。ほかのデータはそのまま使い、これからの記録と設定は保存されます。",
      aside: (value) => assert.deepEqual(value.files, { "Settei2.ini": null, "Jukugocho.txt": "壊れた熟語帳" }),
      kept: ["record2.dat"],
    },
    {
      what: "a record whose format is no version",
      change: (record) => { record.format = "一"; },
      told: "ブラウザーに保存されていたデータが全体に壊れていたため、読み込めませんでした。" +
        "壊れたデータは別に残し、新しく始めます。ゲームはこのまま遊べ、これからの記録と設定は保存されます。",
      aside: (value) => {
        assert.equal(value.format, "一");
        assert.equal(typeof value.files["record2.dat"].bytes, "number");
      },
      kept: [],
    },
  ];
  for (const damage of DAMAGES) {
    test(`a damaged store (${damage.what}) is told once by name, kept aside, and the next save is stored`, async () => {
      const { context, close } = await launch();
      try {
        let page = await open(context, server.url);
        await closeWithSave(page, "保存しました。");
        await page.goto(server.url);
        await started(page);
        const before = await readStore(page);
        assert.equal(before.files.format, 1);
        await changeStoredRecord(page, damage.change);
        await page.close();
        page = await open(context, server.url);
        assert.deepEqual(await problems(page, 1), [damage.told]);
        await page.locator(".problem-box button", { hasText: "OK" }).click();
        const store = await readStore(page);
        const aside = Object.keys(store).filter((k) => k.startsWith("damaged-"));
        assert.equal(aside.length, 1);
        damage.aside(store[aside[0]]);
        assert.deepEqual(Object.keys(store.files.files).filter((n) => damage.kept.includes(n)), damage.kept);
        for (const name of damage.kept) assert.deepEqual(store.files.files[name], before.files.files[name], name);
        // The message is true: the next save is stored, and nothing is told again.
        await closeWithSave(page, "保存しました。");
        await page.goto(server.url);
        await started(page);
        await page.waitForTimeout(1000);
        assert.equal(await page.locator(".problem-box").count(), 0);
        const after = await readStore(page);
        assert.equal(after.files.format, 1);
        for (const name of ["record2.dat", "Settei2.ini"]) assert.equal(typeof after.files.files[name].bytes, "number", name);
        assert.equal(Object.keys(after).filter((k) => k.startsWith("damaged-")).length, 1);
      } finally {
        await close();
      }
    });
  }

  test("a store written by a later version is refused with the reason and never written over", async () => {
    const { context, close } = await launch();
    try {
      let page = await open(context, server.url);
      await closeWithSave(page, "保存しました。");
      await page.goto(server.url);
      await started(page);
      await changeStoredRecord(page, (record) => { record.format = 2; record.later = "a field this page does not know"; });
      await page.evaluate(() => localStorage.setItem("mojimori-snapshot", JSON.stringify({ format: 2, seq: 1, later: true })));
      const before = await readStore(page);
      await page.close();
      page = await open(context, server.url);
      assert.deepEqual(await problems(page, 1), [
        "このブラウザーには、新しい版のモジモリが保存したデータがあります。この版では読み込めないため、" +
        "そのデータには手を付けず、今回のゲームの記録や設定は保存しません。ページを読み込み直して、新しい版で遊んでください。",
      ]);
      await page.locator(".problem-box button", { hasText: "OK" }).click();
      const box = await exitWithSave(page);
      assert.notEqual((await box.locator(".message-text").innerText()).trim(), "保存しました。");
      assert.deepEqual(await readStore(page), before);
      assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem("mojimori-snapshot"))), { format: 2, seq: 1, later: true });
    } finally {
      await close();
    }
  });

  test("a second build deployed while a tab is open: told at the title and not in a round, taken at the next start", async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "mojimori-deploy-"));
    const site = path.join(work, "site");
    fs.cpSync(siteDir, site, { recursive: true });
    const own = await serveSite(site);
    const { context, close } = await launch();
    try {
      const page = await open(context, own.url);
      await offlineReady(page);
      // The second build: another page, a new worker with its list (as build-web.sh ends).
      const html = fs.readFileSync(path.join(site, "index.html"), "utf8");
      fs.writeFileSync(path.join(site, "index.html"), html.replace("<head>", '<head><meta name="build" content="second">'));
      for (const f of fs.readdirSync(site)) if (/\.(gz|br)$/.test(f)) fs.rmSync(path.join(site, f));
      execFileSync("bash", [path.join(root, "scripts/web-offline.sh"), site, path.join(path.dirname(siteDir), "icons")], { stdio: "ignore" });
      // The page looks again when it is shown again.
      await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
      const notice = page.locator("#new-version");
      await notice.waitFor({ timeout: 60_000 });
      assert.equal(await notice.innerText(), NOTICE);
      // Never during a round.
      await page.keyboard.press("Shift");
      await page.locator('[data-control="BtnCancel"]:not([disabled])').waitFor();
      await notice.waitFor({ state: "hidden" });
      assert.equal(await page.locator('meta[name="build"]').count(), 0, "the open tab plays on with its build");
      // The next start is the second build's, page and core.
      await page.reload();
      await page.waitForFunction(() => document.querySelector('meta[name="build"]') !== null, null, { timeout: 60_000 });
      await started(page);
      assert.equal(await page.locator("#new-version").isVisible().catch(() => false), false);
    } finally {
      await close();
      await own.close();
      fs.rmSync(work, { recursive: true, force: true });
    }
  });

  test("Alt+R and Alt+D press リセット and 正解例 in a round, as a click does; the buttons show their keys", async () => {
    const outcomes = {};
    for (const [name, key, how] of [
      ["BtnCancel", "Alt+KeyR", "key"], ["BtnCancel", "Alt+KeyR", "click"],
      ["BtnDemo", "Alt+KeyD", "key"], ["BtnDemo", "Alt+KeyD", "click"],
    ]) {
      const { context, close } = await launch();
      try {
        const page = await open(context, server.url);
        const button = page.locator(`[data-control="${name}"]`);
        assert.equal(await button.locator(".form-button-key").innerText(), key.replace("Key", ""));
        assert.equal(await button.getAttribute("aria-keyshortcuts"), key.replace("Key", ""));
        await waitCaption(page, "LblYomi", "Shiftキーを押してください。");
        for (const item of ["AutoReview1", "Practice1"]) {
          await chooseMenu(page, "S1", item);
          await page.locator(`li.menu-item[data-name="${item}"][aria-checked="true"]`).waitFor({ state: "attached" });
        }
        // At the title the button cannot be pressed, and neither can its key.
        await page.keyboard.press(key);
        await page.waitForTimeout(300);
        assert.equal(await page.locator("dialog.box-review").isVisible(), false);
        await page.keyboard.press("Shift");
        await page.locator(`[data-control="${name}"]:not([disabled])`).waitFor();
        if (how === "key") await page.keyboard.press(key);
        else await button.click();
        const review = page.locator("dialog.box-review");
        await review.waitFor();
        outcomes[`${name} ${how}`] = [(await review.locator(".review-heading").innerText()).split(/\s/)[0], await caption(page, "LblLife")];
      } finally {
        await close();
      }
    }
    console.log(JSON.stringify(outcomes));
    assert.deepEqual(outcomes["BtnCancel key"], outcomes["BtnCancel click"]);
    assert.deepEqual(outcomes["BtnDemo key"], outcomes["BtnDemo click"]);
    assert.equal(outcomes["BtnCancel key"][0], "リセット");
    assert.notDeepEqual(outcomes["BtnCancel key"], outcomes["BtnDemo key"]);
  });
});
