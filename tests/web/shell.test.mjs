// The browser draws the core's shell and keeps nothing of its own (Debian's chromium, headless):
// its menus are the session's menu tree for the browser, item for item (mojimori_wire_dump
// writes the tree; MOJIMORI_WIRE_DUMP names it, else the test build's); the 熟語帳 has the
// desktop's views, orders and keys and keeps them between openings; the items' own keys are
// the page's (Ctrl+R is 振り返り, not a reload); and いいえ after a save that failed keeps the
// game playing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { launch, root, serve, siteBuilt, siteDir } from "./lib.mjs";

const skip = siteBuilt() ? false : `no site in ${siteDir}: run scripts/build-web.sh`;
const dump = process.env.MOJIMORI_WIRE_DUMP || path.join(root, "build-test", "tests", "mojimori_wire_dump");

async function open(context, url) {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.mojimori && document.getElementById("loading").hidden, null, { timeout: 60_000 });
  await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblYomi")?.t === "Shiftキーを押してください。");
  return page;
}

function control(page, name) {
  return page.evaluate((n) => window.mojimori.stage.form.controls.find((c) => c && c.n === n), name);
}

async function chooseMenu(page, top, item) {
  await page.click(`#menu-${top}`);
  await page.click(`li.menu-item[data-name="${item}"]`);
}

// Waits for the game's box with this text and presses `press`.
async function answer(page, text, press) {
  const box = page.locator("#dialogs dialog[open]").last();
  await box.waitFor({ timeout: 60_000 });
  assert.match((await box.locator(".message-text").innerText()).trim(), text);
  const element = await box.elementHandle();
  await box.locator("button", { hasText: press }).click();
  await page.waitForFunction((e) => !e.isConnected, element);
}

// The menus as the page shows them, in the dump's terms: a caption with its Alt letter marked
// by "&" again, the kind from the item's role, its key as shown.
function domMenus(page) {
  return page.evaluate(() => {
    const caption = (element) => {
      let text = "";
      for (const node of element.childNodes) text += node.nodeName === "U" ? `&${node.textContent}` : node.textContent;
      return text;
    };
    const kinds = { menuitem: "command", menuitemradio: "radio", menuitemcheckbox: "check", separator: "separator" };
    return [...document.querySelectorAll("#menubar .menu")].map((menu) => {
      const top = menu.querySelector(".menu-top");
      return {
        name: top.id.replace(/^menu-/, ""),
        caption: caption(top),
        items: [...menu.querySelectorAll("li")].map((li) => {
          const kind = kinds[li.getAttribute("role")];
          const separator = kind === "separator";
          return {
            name: li.dataset.name,
            caption: separator ? "" : caption(li.querySelector(".menu-label")),
            kind,
            checked: li.getAttribute("aria-checked") === "true",
            enabled: separator || li.getAttribute("aria-disabled") !== "true",
            shortcut: li.querySelector(".menu-shortcut")?.textContent ?? "",
          };
        }),
      };
    });
  });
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

  test("the menus are the session's menu tree for the browser, item for item, in its order", async () => {
    assert.ok(fs.existsSync(dump), `${dump} is missing: build the test build's mojimori_wire_dump`);
    const expected = JSON.parse(execFileSync(dump, ["menus", "browser"], { encoding: "utf8" }));
    // What the comparison rests on: the browser's own items in 設定, then the stored switches
    // together at its end (as many as the table has).
    const settings = expected.find((m) => m.name === "S1").items;
    assert.deepEqual(settings.slice(0, 5).map((i) => i.name), ["A1", "TuikaImport", "F1", "SaveExport", "SaveImport"]);
    assert.deepEqual(settings.slice(5, 8).map((i) => i.name), ["Sound1", "AutoReview1", "Practice1"]);
    assert.ok(settings.slice(5).every((i) => i.kind === "check"));
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
      assert.deepEqual(await domMenus(page), expected);
    } finally {
      await close();
    }
  });

  test("熟語帳: the search box has the keys, three orders with Alt+O and the arrows, 見つかりません, all kept between openings", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url);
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
      const page = await open(context, server.url);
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
      const page = await open(context, server.url);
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
});
