// 学習の記録 and プリント in the browser (Debian's chromium, headless): the 熟語帳's memory
// columns, the summary's figures as the core counts them, the SVG chart's dots where its data
// puts them, and the worksheet printed alone on two pages with the answers on the second.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { launch, screenshot, screenshotDir, serve, siteBuilt, siteDir, answer, chooseMenu, importSave, open, started, waitCaption } from "./lib.mjs";
import { craftedArchive, craftedRecord, emptyRoundTexts, stepKey, zip } from "./savefiles.mjs";

const skip = siteBuilt() ? false : `no site in ${siteDir}: run scripts/build-web.sh`;

// The crafted round resumed, its first three idioms answered by keys and the round given up:
// three reviewed as answered (Good), three as not reached (Again), six more dealt.
async function playCraftedRound(page) {
  await importSave(page, craftedArchive());
  await waitCaption(page, "LblStage", "1回目");
  for (let k = 0; k < 12; k++) {
    await page.keyboard.press(stepKey(k));
    await page.keyboard.press(" ");
  }
  await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblScore")?.t === "300 ");
  await page.locator('[data-control="BtnCancel"]:not([disabled])').click();
  // The attempt has ended once its review may be opened.
  await page.waitForFunction(() => document.querySelector('li.menu-item[data-name="Review1"]')?.getAttribute("aria-disabled") !== "true");
}

// "YYYY-MM-DD" of the day `offset` days from today, on this computer's clock as the page's.
function day(offset) {
  const d = new Date();
  d.setDate(d.getDate() + offset);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

// A notebook of three weeks' play up to yesterday: two idioms learned, two due today, and a
// line per day of how many were learned and due (due rising 0, 1, 2, ... , learned 0 then 2).
function historyNotebook() {
  const record = (idiom, stability, reviewed, due) =>
    `J\t${idiom}\t3\t0\t0\t${day(reviewed)}\to\t0\t0\t-\t${stability}\t5\t${day(reviewed)}\t${day(due)}\n`;
  let text = "MojimoriJukugocho\t3\n" +
    record("一石二鳥", 30, -10, 20) + record("七転八起", 40, -2, 38) +
    record("以心伝心", 5, -6, -1) + record("一期一会", 2, -3, -1);
  const days = [];
  for (let k = -21; k <= -1; k++) {
    const learned = k < -10 ? 0 : 2, due = (k + 21) % 5;
    days.push({ date: day(k), learned, due });
    text += `D\t${day(k)}\t4\t${learned}\t${due}\n`;
  }
  return { text: text + "End\t4\n", days };
}

describe("学習の記録 and プリント in Chromium", { skip }, () => {
  let server;
  before(async () => { server = await serve(); });
  after(() => server?.close());

  test("the 熟語帳 shows each idiom's next review and recall, orders them by the next review and prints the view alone on two pages", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      await playCraftedRound(page);
      await chooseMenu(page, "G1", "Notebook1");
      const box = page.locator("dialog.box-notebook[open]");
      await box.waitFor();
      const heads = await box.locator("thead th").allInnerTexts();
      assert.deepEqual(heads.slice(7), ["次の復習", "覚えぐあい"]);
      // The rows are drawn afresh when the core's page comes back: wait for that, not the select.
      await page.evaluate(() => { document.querySelector("dialog.box-notebook[open] tbody tr").dataset.old = "1"; });
      await box.locator("select.notebook-order").selectOption("nextReview");
      await page.waitForFunction(() => !document.querySelector("dialog.box-notebook[open] tbody tr").dataset.old);
      const rows = await page.evaluate(() => [...document.querySelectorAll("dialog.box-notebook[open] tbody tr")].map((tr) => ({
        idiom: tr.cells[0].textContent, next: tr.cells[7].textContent, recall: tr.cells[8].textContent })));
      // The six reviewed first, soonest review first, each just reviewed; then every other idiom
      // with empty columns.
      assert.equal(rows.length, 170);
      const days = (next) => (next === "今日" ? 0 : next === "明日" ? 1 : Number(/^(\d+)日後$/.exec(next)?.[1] ?? NaN));
      const reviewed = rows.slice(0, 6);
      for (const r of reviewed) {
        assert.ok(days(r.next) >= 1, r.next);
        assert.equal(r.recall, "100%");
      }
      for (let i = 1; i < 6; i++) assert.ok(days(reviewed[i].next) >= days(reviewed[i - 1].next));
      // Answered and not reached are not put off alike.
      assert.ok(days(reviewed[5].next) > days(reviewed[0].next));
      for (const r of rows.slice(6)) assert.deepEqual([r.next, r.recall], ["", ""]);
      // 今日の復習 holds none today: nothing to print.
      await box.locator('.notebook-view[data-view="due"]').click();
      await page.waitForFunction(() => document.querySelectorAll("dialog.box-notebook[open] tbody tr").length === 0);
      assert.equal(await box.locator(".notebook-print").isDisabled(), true);
      // 出会った, in the order of the next review: the sheet is those idioms, in that order.
      await box.locator('.notebook-view[data-view="met"]').click();
      await page.waitForFunction(() => document.querySelectorAll("dialog.box-notebook[open] tbody tr").length === 12);
      const met = await page.evaluate(() => [...document.querySelectorAll("dialog.box-notebook[open] tbody tr")].map((tr) => tr.cells[0].textContent));
      await screenshot(page, "learning-notebook");
      await page.evaluate(() => { window.printed = 0; window.print = () => { window.printed++; }; });
      await box.locator(".notebook-print").click();
      assert.equal(await page.evaluate(() => window.printed), 1);
      const sheet = await page.evaluate(() => [...document.querySelectorAll("#print-sheet .sheet-page")].map((p) => ({
        title: p.querySelector(".sheet-title").textContent,
        boxes: [...p.querySelectorAll(".sheet-item")].map((li) => [...li.querySelectorAll(".sheet-box")].map((b) => b.textContent).join("")),
        readings: [...p.querySelectorAll(".sheet-reading-line")].map((e) => e.textContent),
        tails: [...p.querySelectorAll(".sheet-meaning")].map((m) => m.querySelector(".imi-tail")?.textContent ?? ""),
      })));
      // Each meaning's last characters stay on one line, as in the 熟語帳 (the core says where).
      for (const page of sheet) assert.ok(page.tails.filter((t) => [...t].length >= 2).length >= 5, JSON.stringify(page.tails));
      assert.equal(sheet.length, 2);
      assert.equal(sheet[0].title, "四字熟語テスト");
      assert.equal(sheet[1].title, "四字熟語テスト　答え");
      assert.deepEqual(sheet[0].boxes, Array(10).fill(""));
      assert.deepEqual(sheet[1].boxes, met.slice(0, 10));
      assert.ok(sheet[1].readings.every((r) => r !== "") && sheet[0].readings.every((r) => r === ""));
      // Printed, only the sheet shows: the game and the dialog are gone from the page.
      await page.emulateMedia({ media: "print" });
      assert.equal(await page.locator("#print-sheet").isVisible(), true);
      assert.equal(await box.isVisible(), false);
      await screenshot(page, "learning-print-preview");
      const pdf = await page.pdf({ format: "A4", preferCSSPageSize: true });
      fs.mkdirSync(screenshotDir, { recursive: true });
      fs.writeFileSync(path.join(screenshotDir, "learning-print.pdf"), pdf);  // to look at
      const pages = (pdf.toString("latin1").match(/\/Type\s*\/Page[^s]/g) || []).length;
      assert.equal(pages, 2);
      await page.emulateMedia({ media: "screen" });
      assert.equal(await page.locator("#print-sheet").isVisible(), false);
    } finally {
      await close();
    }
  });

  test("学習の記録 is one step from the title: the core's figures, and the SVG chart's dots where its data puts them over 30 and 90 days", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      await playCraftedRound(page);
      await chooseMenu(page, "G1", "Summary1");
      const box = page.locator("dialog.box-summary[open]");
      await box.waitFor();
      const figures = await box.locator(".summary-figure").evaluateAll((cards) => cards.map((c) =>
        [c.querySelector(".summary-label").textContent, c.querySelector(".summary-value").textContent]));
      assert.deepEqual(figures, [["今日の復習", "0語"], ["覚えた", "0語"], ["出会った", "12語"], ["連続", "1日"]]);
      assert.match(await box.locator(".summary-reason").innerText(), /21日以上/);
      await screenshot(page, "learning-summary");
      for (const days of [30, 90]) {
        await box.locator(`.summary-range[data-days="${days}"]`).click();
        await page.waitForFunction((d) => document.querySelector("dialog.box-summary[open] .summary-chart")?.dataset.days === String(d), days);
        const chart = await page.evaluate(() => {
          const svg = document.querySelector("dialog.box-summary[open] .summary-chart svg");
          const lines = [...svg.querySelectorAll(".grid, .axis")].filter((l) => l.getAttribute("x1") !== l.getAttribute("x2"));
          const ys = lines.map((l) => Number(l.getAttribute("y1")));
          const dots = (name) => [...svg.querySelectorAll(`.dots.${name} circle`)].map((c) => ({
            x: Number(c.getAttribute("cx")), y: Number(c.getAttribute("cy")), value: Number(c.dataset.value) }));
          return { learned: dots("learned"), due: dots("due"), bottom: Math.max(...ys), topLine: Math.min(...ys),
            scale: [...svg.querySelectorAll(".scale")].map((t) => Number(t.textContent)),
            dates: [...svg.querySelectorAll(".date")].map((t) => t.textContent) };
        });
        assert.equal(chart.learned.length, days);
        assert.equal(chart.due.length, days);
        const top = Math.max(...chart.scale);
        for (const line of [chart.learned, chart.due]) {
          for (let i = 1; i < line.length; i++) assert.ok(line[i].x > line[i - 1].x);
          for (const dot of line) {
            const expected = chart.bottom - ((chart.bottom - chart.topLine) * dot.value) / top;
            assert.ok(Math.abs(dot.y - expected) < 0.01, `${dot.value} at ${dot.y}, not ${expected}`);
          }
        }
        // Today is the last day: its due idioms are none, and the ones reviewed today count tomorrow.
        assert.equal(chart.due.at(-1).value, 0);
        assert.ok(chart.dates.length >= 4);
        await screenshot(page, `learning-chart-${days}`);
      }
      await box.locator("button", { hasText: "閉じる" }).click();
      await box.waitFor({ state: "detached" });
    } finally {
      await close();
    }
  });

  test("学習の記録 of a notebook with three weeks of days: its figures, and each day's dots at its values", async () => {
    const { context, close } = await launch();
    try {
      const page = await open(context, server.url, { title: true });
      const history = historyNotebook();
      await importSave(page, zip([["record2.dat", craftedRecord()], ["Settei2.ini", emptyRoundTexts],
        ["Jukugocho.txt", Buffer.from(history.text)]]), { resume: "いいえ" });
      await chooseMenu(page, "G1", "Summary1");
      const box = page.locator("dialog.box-summary[open]");
      await box.waitFor();
      const figures = await box.locator(".summary-figure").evaluateAll((cards) => cards.map((c) =>
        [c.querySelector(".summary-label").textContent, c.querySelector(".summary-value").textContent]));
      // Played every day up to yesterday: the streak stands until today ends.
      assert.deepEqual(figures, [["今日の復習", "2語"], ["覚えた", "2語"], ["出会った", "4語"], ["連続", "21日"]]);
      await screenshot(page, "learning-summary-history");
      const chart = await page.evaluate(() => {
        const svg = document.querySelector("dialog.box-summary[open] .summary-chart svg");
        const dots = (name) => [...svg.querySelectorAll(`.dots.${name} circle`)].map((c) => Number(c.dataset.value));
        const ys = (name) => [...svg.querySelectorAll(`.dots.${name} circle`)].map((c) => Number(c.getAttribute("cy")));
        return { learned: dots("learned"), due: dots("due"), learnedY: ys("learned"), dueY: ys("due"),
          dates: [...svg.querySelectorAll(".date")].map((t) => t.textContent) };
      });
      // 30 days: eight before the notebook kept any, the 21 kept, then today as it stands.
      const expectLearned = [...Array(8).fill(0), ...history.days.map((d) => d.learned), 2];
      const expectDue = [...Array(8).fill(0), ...history.days.map((d) => d.due), 2];
      assert.deepEqual(chart.learned, expectLearned);
      assert.deepEqual(chart.due, expectDue);
      // A higher value stands higher, equal values level.
      for (let i = 0; i < 30; i++) {
        const [l, d] = [chart.learned[i], chart.due[i]];
        if (l > d) assert.ok(chart.learnedY[i] < chart.dueY[i], `day ${i}`);
        if (l < d) assert.ok(chart.learnedY[i] > chart.dueY[i], `day ${i}`);
        if (l === d) assert.ok(Math.abs(chart.learnedY[i] - chart.dueY[i]) < 0.01, `day ${i}`);
      }
      const [, m, dd] = day(0).split("-").map(Number);
      assert.equal(chart.dates.at(-1), `${m}/${dd}`);
    } finally {
      await close();
    }
  });
});
