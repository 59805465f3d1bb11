// The browser draws the core's shell and keeps nothing of its own (Debian's chromium, headless):
// its line breaks are the core's (the native core's lines for every case of mojimori_wire_dump
// wrap, a box open or not, inside the core's hooks too); its menus are the session's menu tree for the browser, item for item (mojimori_wire_dump
// writes the tree; MOJIMORI_WIRE_DUMP names it, else the test build's); the 熟語帳 has the
// desktop's views, orders and keys and keeps them between openings; the items' own keys are
// the page's (Ctrl+R is 振り返り, not a reload); and いいえ after a save that failed keeps the
// game playing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { launch, root, screenshot, serve, siteBuilt, siteDir, answer, chooseMenu, open, started } from "./lib.mjs";

const skip = siteBuilt() ? false : `no site in ${siteDir}: run scripts/build-web.sh`;
const dump = process.env.MOJIMORI_WIRE_DUMP || path.join(root, "build-test", "tests", "mojimori_wire_dump");

function control(page, name) {
  return page.evaluate((n) => window.mojimori.stage.form.controls.find((c) => c && c.n === n), name);
}

// The menus as the page shows them, in the dump's terms: a caption with its Alt letter marked
// by "&" again, the kind from the item's role (a submenu: a menu item that opens a menu), its
// key as shown, a submenu's items from the menu it opens.
function domMenus(page) {
  return page.evaluate(() => {
    const caption = (element) => {
      let text = "";
      for (const node of element.childNodes) text += node.nodeName === "U" ? `&${node.textContent}` : node.textContent;
      return text;
    };
    const kinds = { menuitem: "command", menuitemradio: "radio", menuitemcheckbox: "check", separator: "separator" };
    const items = (ul) => [...ul.children].filter((li) => li.tagName === "LI").map((li) => {
      const sub = li.getAttribute("aria-haspopup") === "menu" ? li.querySelector(":scope > ul[role=menu]") : null;
      const kind = sub ? "submenu" : kinds[li.getAttribute("role")];
      const separator = kind === "separator";
      return {
        name: li.dataset.name,
        caption: separator ? "" : caption(li.querySelector(":scope > .menu-label")),
        kind,
        checked: li.getAttribute("aria-checked") === "true",
        enabled: separator || li.getAttribute("aria-disabled") !== "true",
        shortcut: li.querySelector(":scope > .menu-shortcut")?.textContent ?? "",
        items: sub ? items(sub) : [],
      };
    });
    return [...document.querySelectorAll("#menubar .menu")].map((menu) => {
      const top = menu.querySelector(".menu-top");
      return { name: top.id.replace(/^menu-/, ""), caption: caption(top), items: items(menu.querySelector(":scope > ul")) };
    });
  });
}

// The characters of the shipped 小学生 set's idioms.
function schoolCharacters() {
  const text = fs.readFileSync(path.join(root, "data", "問題集_小学生.txt"), "utf8");
  const lines = text.split("\n").filter((l) => l.trim() !== "" && !l.startsWith("#")).slice(1);
  return new Set(lines.flatMap((l) => [...l.split("\t")[0]]));
}

// The characters on the board's leaves now.
function boardCharacters(page) {
  return page.evaluate(() => window.mojimori.stage.form.controls
    .filter((c) => c && /^LblMoji\d+$/.test(c.n) && c.v && c.t).map((c) => c.t));
}

const focusedItem = (page) => page.evaluate(() => document.activeElement?.dataset?.name ?? "");

// Pixels of the board's canvas within a designed rectangle whose colour is the readings' teal
// (antialiased: blue and green alike, well above red).
function tealPixels(page, rect) {
  return page.evaluate((r) => {
    const canvas = document.getElementById("board");
    const scale = canvas.width / window.mojimori.stage.form.width;
    const x = Math.floor(r.x * scale), y = Math.floor(r.y * scale);
    const w = Math.ceil(r.w * scale), h = Math.ceil(r.h * scale);
    const data = canvas.getContext("2d").getImageData(x, y, w, h).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i + 2] - data[i] > 40 && Math.abs(data[i + 1] - data[i + 2]) < 24) n++;
    }
    return n;
  }, rect);
}

const notebook = (page) => page.locator("dialog.box-notebook[open]");

async function openNotebook(page) {
  await chooseMenu(page, "G1", "Notebook1");
  await notebook(page).waitFor();
}

async function closeNotebook(page) {
  await page.keyboard.press("Escape");
  await notebook(page).waitFor({ state: "detached" });
}

function rows(page) {
  return page.evaluate(() => [...document.querySelectorAll("dialog.box-notebook[open] tbody tr")].map((tr) => ({
    idiom: tr.cells[0].textContent, yomi: tr.cells[1].textContent, last: tr.cells[6].textContent,
  })));
}

// The rows once the core has answered a choice (the summary tells how many).
async function waitRows(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll("dialog.box-notebook[open] tbody tr").length === n &&
    document.querySelector("dialog.box-notebook[open] .notebook-summary")?.textContent.endsWith(` ${n}語を表示`), count);
}

const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e ? `${e.tagName.toLowerCase()}.${[...e.classList].join(".")}` : "";
});

describe("the shell in Chromium", { skip }, () => {
  let server;
  before(async () => { server = await serve(); });
  after(async () => { await server?.close(); });

  test("the page's line breaks are the native core's for every wrap case, also while a box waits and inside the core's own hook", async () => {
    assert.ok(fs.existsSync(dump), `${dump} is missing: build the test build's mojimori_wire_dump`);
    // The native core's lines of every meaning of the table and texts made for each part of
    // the rule, at every width; the page asks its binding (js/linewrap.js, the module the page
    // itself runs), which asks the core in WebAssembly.
    const cases = execFileSync(dump, ["wrap"], { encoding: "utf8", maxBuffer: 64 << 20 }).trim().split("\n").map((l) => JSON.parse(l))
      .map((c) => {
        const advance = [...c.text].flatMap((ch) => (ch.length === 2 ? [1, 0] : [1]));
        for (const [begin, length] of c.keep) for (let k = begin + 1; k < begin + length; k++) advance[k] = 0;
        return { ...c, advance, keep: c.keep.map(([begin, length]) => ({ begin, length })) };
      });
    assert.ok(cases.length > 170 * 30);
    assert.ok(cases.filter((c) => c.lines.length > 1).length > 1000, "most cases break at least once");
    const wrapAll = (page, list) => page.evaluate(async (all) => {
      const { wrapLines } = await import(new URL("js/linewrap.js", document.baseURI).href);
      return all.map((c) => wrapLines(c.text, c.advance, c.width, c.keep).map((l) => [l.begin, l.end]));
    }, list);
    const same = (got, list, when) => {
      for (const [i, c] of list.entries()) assert.deepEqual(got[i], c.lines, `${when}: ${c.text} at ${c.width}`);
    };
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      same(await wrapAll(page, cases), cases, "at rest");

      // While the 熟語帳 waits (a call of the core's queue is suspended in its box's loop).
      const some = cases.filter((_, i) => i % 7 === 0);
      await openNotebook(page);
      assert.equal(await page.evaluate(() => window.mojimori.core.running), true, "a call waits on the box");
      same(await wrapAll(page, some), some, "while a box waits");
      await closeNotebook(page);

      // From inside the core's own hook: present, called by the core in the middle of a key's
      // call, asks for line breaks, and the game goes on.
      const inside = cases.filter((c) => c.keep.length > 0 || c.text.length > 30).slice(0, 40);
      await page.evaluate(async (all) => {
        const { wrapLines } = await import(new URL("js/linewrap.js", document.baseURI).href);
        const hooks = window.mojimori.core.module.page;
        const present = hooks.present;
        window.wrappedInside = null;
        hooks.present = (json) => {
          window.wrappedInside ??= all.map((c) => wrapLines(c.text, c.advance, c.width, c.keep).map((l) => [l.begin, l.end]));
          present(json);
        };
      }, inside);
      await page.keyboard.press("Shift");
      await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblStage")?.t === "1回目");
      same(await page.evaluate(() => window.wrappedInside), inside, "inside present");
    } finally {
      await close();
    }
  });

  test("the menus are the session's menu tree for the browser, item for item, in its order", async () => {
    assert.ok(fs.existsSync(dump), `${dump} is missing: build the test build's mojimori_wire_dump`);
    const expected = JSON.parse(execFileSync(dump, ["menus", "browser"], { encoding: "utf8" }));
    // What the comparison rests on: the browser's own items in 設定, then the stored switches
    // together at its end (as many as the table has).
    const settings = expected.find((m) => m.name === "S1").items;
    assert.deepEqual(settings.slice(0, 5).map((i) => i.name), ["A1", "TuikaImport", "F1", "SaveExport", "SaveImport"]);
    assert.deepEqual(settings[5].kind, "submenu");
    assert.deepEqual(settings[5].items.map((i) => [i.name, i.kind]), [["SetStandard1", "radio"], ["SetSchool1", "radio"]]);
    assert.deepEqual(settings.slice(6, 9).map((i) => i.name), ["Sound1", "AutoReview1", "Practice1"]);
    assert.ok(settings.slice(6).every((i) => i.kind === "check"));
    // The browser starts with the readings over the hint on.
    assert.equal(settings.find((i) => i.name === "Furigana1").checked, true);
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      assert.deepEqual(await domMenus(page), expected);
    } finally {
      await close();
    }
  });

  test("熟語帳: the search box has the keys, three orders with Alt+O and the arrows, 見つかりません, all kept between openings", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      await page.keyboard.press("Shift");  // six idioms met today
      await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblStage")?.t === "1回目");
      await openNotebook(page);
      const box = notebook(page);
      assert.equal(await focused(page), "input.notebook-search");
      await waitRows(page, 170);
      const table = await rows(page);
      assert.deepEqual(await box.locator("select.notebook-order option").allInnerTexts(), ["表の順", "あいうえお順", "最後に出会った順", "復習が近い順"]);
      assert.equal(await box.locator("label.notebook-order-label").innerText(), "並べ方(O):");

      // Alt+O, then the arrows: あいうえお順 ...
      await page.keyboard.press("Alt+KeyO");
      assert.equal(await focused(page), "select.notebook-order");
      await page.keyboard.press("ArrowDown");
      await page.waitForFunction(() => document.querySelector("dialog.box-notebook[open] tbody tr")?.cells[1].textContent !== "");
      await page.waitForFunction((first) => document.querySelector("dialog.box-notebook[open] tbody tr").cells[0].textContent !== first, table[0].idiom);
      const reading = await rows(page);
      const collator = new Intl.Collator("ja");
      for (let i = 1; i < reading.length; i++) assert.ok(collator.compare(reading[i - 1].yomi, reading[i].yomi) <= 0, `${reading[i - 1].yomi} ${reading[i].yomi}`);
      assert.deepEqual(reading.map((r) => r.idiom).sort(), table.map((r) => r.idiom).sort());
      // ... 最後に出会った順: the six met first.
      await page.keyboard.press("ArrowDown");
      await page.waitForFunction(() => document.querySelector("dialog.box-notebook[open] select.notebook-order").value === "lastMet");
      await page.waitForFunction(() => [...document.querySelectorAll("dialog.box-notebook[open] tbody tr")].slice(0, 6).every((tr) => tr.cells[6].textContent !== ""));
      const lastMet = await rows(page);
      assert.equal(lastMet.filter((r) => r.last !== "").length, 6);
      assert.ok(lastMet.slice(6).every((r) => r.last === ""));

      // Alt+2 出会った, a row chosen, then a search that finds nothing.
      await page.keyboard.press("Alt+Digit2");
      await waitRows(page, 6);
      assert.equal(await box.locator('.notebook-view[aria-checked="true"]').innerText(), "出会った");
      await box.locator("tbody tr").nth(3).click();
      const chosen = (await rows(page))[3].idiom;
      assert.equal(await box.locator("tbody tr.chosen td.idiom").innerText(), chosen);
      await box.locator("input.notebook-search").fill("見当たらない言葉");
      await waitRows(page, 0);
      assert.equal(await box.locator(".notebook-nothing").isVisible(), true);
      assert.equal(await box.locator(".notebook-nothing").innerText(), "見つかりません");
      assert.equal(await box.locator(".notebook-summary").innerText(), "170語のうち 0語を表示");
      await closeNotebook(page);

      // Open again: as it was left, the search box with the keys.
      await openNotebook(page);
      await waitRows(page, 0);
      assert.equal(await focused(page), "input.notebook-search");
      assert.equal(await box.locator("input.notebook-search").inputValue(), "見当たらない言葉");
      assert.equal(await box.locator("select.notebook-order").inputValue(), "lastMet");
      assert.equal(await box.locator('.notebook-view[aria-checked="true"]').innerText(), "出会った");
      assert.equal(await box.locator(".notebook-nothing").isVisible(), true);
      // The search cleared: the row chosen before is chosen still, and stays so at the next opening.
      await box.locator("input.notebook-search").fill("");
      await waitRows(page, 6);
      assert.equal(await box.locator(".notebook-nothing").isVisible(), false);
      assert.equal(await box.locator("tbody tr.chosen td.idiom").innerText(), chosen);
      await closeNotebook(page);
      await openNotebook(page);
      await waitRows(page, 6);
      assert.equal(await box.locator("tbody tr.chosen td.idiom").innerText(), chosen);
      // The arrows in the rows move the chosen row.
      await box.locator("tbody tr.chosen").focus();
      await page.keyboard.press("ArrowDown");
      assert.equal(await box.locator("tbody tr.chosen td.idiom").innerText(), (await rows(page))[4].idiom);
      await closeNotebook(page);
    } finally {
      await close();
    }
  });

  test("an item's own key is the page's: Ctrl+R does not reload, and opens 振り返り once there is one", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      await page.evaluate(() => { window.stillHere = true; });
      await page.keyboard.press("Control+KeyR");
      await page.waitForTimeout(700);
      assert.equal(await page.evaluate(() => window.stillHere), true, "Ctrl+R reloaded the page");
      assert.equal(await page.locator("dialog.box-review").count(), 0, "no review before an attempt ended");
      assert.equal(await page.locator('li[data-name="Review1"] .menu-shortcut').innerText(), "Ctrl+R");
      // An attempt given up: there is a review now.
      await page.keyboard.press("Shift");
      await page.locator('[data-control="BtnCancel"]:not([disabled])').click();
      await page.locator('li[data-name="Review1"][aria-disabled="false"]').waitFor({ state: "attached" });
      await page.keyboard.press("Control+KeyR");
      const review = page.locator("dialog.box-review");
      await review.waitFor();
      assert.equal(await review.evaluate((d) => d.contains(document.activeElement)), true);
      assert.equal(await page.evaluate(() => window.stillHere), true);
    } finally {
      await close();
    }
  });

  test("終了, はい, the save fails, いいえ: the game goes on", async () => {
    const { context, close } = await launch();
    try {
      // A store that refuses while the test says so: every write to IndexedDB is aborted, as a
      // full quota aborts it, and localStorage takes nothing.
      await context.addInitScript(() => {
        window.refuseStore = false;
        const transaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function (...args) {
          const tx = transaction.apply(this, args);
          if (window.refuseStore && args[1] === "readwrite") {
            Promise.resolve().then(() => { try { tx.abort(); } catch { /* already done */ } });
          }
          return tx;
        };
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (...args) {
          if (window.refuseStore) throw new DOMException("refused", "QuotaExceededError");
          return setItem.apply(this, args);
        };
      });
      const page = await open(context, server.url, { title: true });
      await page.keyboard.press("Shift");
      await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblStage")?.t === "1回目");
      await page.evaluate(() => { window.refuseStore = true; });
      await chooseMenu(page, "G1", "Exit1");
      await answer(page, /^ゲームを保存しますか？/, "はい");
      await answer(page, /^ゲームを保存できませんでした。/, "OK");
      await answer(page, /^保存せずに終了しますか？\n「いいえ」でゲームに戻ります。/, "いいえ");
      // Still playing: the page is not closed and the keys move ニョロ.
      assert.equal(await page.locator("#closed").isVisible(), false);
      const before = await control(page, "ImgNyoro");
      const key = before.x > 300 ? "ArrowLeft" : "ArrowRight";
      await page.keyboard.press(key);
      await page.waitForFunction((x) => window.mojimori.stage.form.controls.find((c) => c && c.n === "ImgNyoro").x !== x, before.x);
      // With room again, 終了 saves and closes.
      await page.evaluate(() => { window.refuseStore = false; });
      await chooseMenu(page, "G1", "Exit1");
      await answer(page, /^ゲームを保存しますか？/, "はい");
      await answer(page, /^保存しました。/, "OK");
      await page.locator("#closed").waitFor();
    } finally {
      await close();
    }
  });

  test("問題集 → 小学生 by keys (the submenu as WAI-ARIA's menu), dealt from the set, saved at page hide, resumed with it after a reload", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      // Alt+S opens 設定 on its first item; the arrows reach 問題集, which opens with ArrowRight
      // on its first item and closes with ArrowLeft back to its item; Enter opens it again.
      await page.keyboard.press("Alt+KeyS");
      assert.equal(await focusedItem(page), "A1");
      for (let i = 0; i < 10 && (await focusedItem(page)) !== "IdiomSet1"; i++) await page.keyboard.press("ArrowDown");
      assert.equal(await focusedItem(page), "IdiomSet1");
      const parent = page.locator('li[data-name="IdiomSet1"]');
      assert.equal(await parent.getAttribute("aria-haspopup"), "menu");
      assert.equal(await parent.getAttribute("aria-expanded"), "false");
      await page.keyboard.press("ArrowRight");
      assert.equal(await focusedItem(page), "SetStandard1");
      assert.equal(await parent.getAttribute("aria-expanded"), "true");
      assert.equal(await page.locator('li[data-name="SetStandard1"]').getAttribute("aria-checked"), "true");
      await page.keyboard.press("ArrowLeft");
      assert.equal(await focusedItem(page), "IdiomSet1");
      assert.equal(await parent.getAttribute("aria-expanded"), "false");
      assert.equal(await page.locator("#menu-S1").getAttribute("aria-expanded"), "true", "設定 stays open");
      await page.keyboard.press("Enter");
      assert.equal(await focusedItem(page), "SetStandard1");
      await page.keyboard.press("Escape");
      assert.equal(await focusedItem(page), "IdiomSet1");
      await page.keyboard.press("ArrowRight");
      await page.keyboard.press("ArrowDown");
      assert.equal(await focusedItem(page), "SetSchool1");
      await page.keyboard.press("Enter");
      await page.locator('li[data-name="SetSchool1"][aria-checked="true"]').waitFor({ state: "attached" });
      assert.equal(await page.locator('li[data-name="SetStandard1"]').getAttribute("aria-checked"), "false");
      assert.equal(await page.locator("#menu-S1").getAttribute("aria-expanded"), "false", "the menus closed");

      // Shift deals from the set: every character on the board is one of its idioms'.
      await page.keyboard.press("Shift");
      await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblStage")?.t === "1回目");
      const school = schoolCharacters();
      const dealt = await boardCharacters(page);
      assert.equal(dealt.length, 24);
      for (const c of dealt) assert.ok(school.has(c), `${c} is no character of the 小学生 set`);
      // A reload hides the page: the game is saved then, and the next start resumes it with its set.
      await page.reload();
      await page.waitForFunction(() => window.mojimori && document.getElementById("loading").hidden, null, { timeout: 60_000 });
      await answer(page, /^前回の続きからゲームを始めますか？/, "はい");
      await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblStage")?.t === "1回目");
      assert.deepEqual((await boardCharacters(page)).sort(), [...dealt].sort());
      assert.equal(await page.locator('li[data-name="SetSchool1"]').getAttribute("aria-checked"), "true");
    } finally {
      await close();
    }
  });

  test("ふりがなを表示, on in the browser from the start: the hint drawn with its readings in teal; off, without", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      assert.equal(await page.locator('li[data-name="Furigana1"]').getAttribute("aria-checked"), "true");
      // 正解例 walks the round, bringing up each idiom's hint; wait for one with readings.
      let shown = null;
      for (let round = 0; round < 4 && !shown; round++) {
        await page.keyboard.press("Shift");
        await page.locator('[data-control="BtnDemo"]:not([disabled])').click();
        shown = await page.waitForFunction(() => {
          const form = window.mojimori.stage.form;
          const hint = form.controls.find((c) => c && c.n === "LblImi");
          return hint?.v && hint.t && form.hintReadings?.length > 0 ? { hint, readings: form.hintReadings } : null;
        }, null, { timeout: 60_000, polling: 50 }).then((h) => h.jsonValue()).catch(() => null);
        if (!shown) await page.locator('[data-control="BtnDemo"]:not([disabled])').click().catch(() => {});
      }
      assert.ok(shown, "a hint with readings came up");
      // Pause the demonstration right there (the menu pauses it) and look.
      await page.click("#menu-S1");
      await page.waitForTimeout(200);
      const { hint, readings } = await page.evaluate(() => {
        const form = window.mojimori.stage.form;
        return { hint: form.controls.find((c) => c && c.n === "LblImi"), readings: form.hintReadings };
      });
      for (const r of readings) assert.ok(r.begin + r.length <= hint.t.length && r.ruby !== "", JSON.stringify(r));
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const box = { x: hint.x, y: hint.y, w: hint.w, h: hint.h };
      const on = await tealPixels(page, box);
      await page.keyboard.press("Escape");
      await screenshot(page, "hint-ruby");
      assert.ok(on > 20, `teal readings over the hint: ${on} pixels`);
      // Off: the hint as designed, no readings.
      await chooseMenu(page, "S1", "Furigana1");
      await page.waitForFunction(() => window.mojimori.stage.form.hintReadings === null);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      assert.equal(await tealPixels(page, box), 0);
    } finally {
      await close();
    }
  });

  test("the 熟語帳's meanings: no line of one character at their end, none begun inside a word, at two widths", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      for (const width of [1024, 700]) {
        await page.setViewportSize({ width, height: 768 });
        await openNotebook(page);
        await waitRows(page, 170);
        // For each meaning, whether its last two characters stand on the same line, and how
        // many meanings wrap at all.
        const { lone, wrapped, inWords } = await page.evaluate(() => {
          let lone = [], wrapped = 0;
          const inWords = [];
          const segmenter = new Intl.Segmenter("ja", { granularity: "word" });
          for (const td of document.querySelectorAll("dialog.box-notebook[open] td.imi")) {
            const walker = document.createTreeWalker(td, NodeFilter.SHOW_TEXT, {
              acceptNode: (n) => (n.parentElement.closest("rt, rp") ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT),
            });
            const chars = [];
            for (let n = walker.nextNode(); n; n = walker.nextNode())
              for (let k = 0; k < n.data.length; k++) chars.push([n, k]);
            const top = ([n, k]) => {
              const r = document.createRange();
              r.setStart(n, k);
              r.setEnd(n, k + 1);
              return Math.round(r.getClientRects()[0]?.top ?? 0);
            };
            // Marks no line starts with go along with the character before them.
            const noStart = "、。」）ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
            let last = chars.length - 1;
            while (last > 0 && noStart.includes(chars[last][0].data[chars[last][1]])) last--;
            if (last < 1) continue;
            if (top(chars[0]) !== top(chars[chars.length - 1])) wrapped++;
            if (top(chars[last - 1]) !== top(chars[last])) lone.push(td.textContent);
            // Each line's first character, by its place in the text without the readings,
            // against the words the browser's own word breaker finds there.
            const text = chars.map(([n, k]) => n.data[k]).join("");
            const words = new Set([...segmenter.segment(text)].map((w) => w.index));
            for (let i = 1; i < chars.length; i++)
              if (top(chars[i]) > top(chars[i - 1]) && !words.has(i)) inWords.push(text.slice(0, i) + "／" + text.slice(i));
          }
          return { lone, wrapped, inWords };
        });
        assert.deepEqual(lone, [], `at ${width}`);
        assert.deepEqual(inWords, [], `at ${width}`);
        assert.ok(wrapped > 10, `at ${width} some meanings wrap (${wrapped})`);
        await closeNotebook(page);
      }
    } finally {
      await close();
    }
  });
});
