// How long a hidden page takes to have its game committed (a benchmark, run by hand; not a
// test): from the page's hiding to the save set in localStorage (the snapshot) and to the
// IndexedDB transaction's `complete`, in headless Chromium, during the timed crafted round.
//   A. the page stays (another tab chosen): `visibilitychange` to hidden, the page alive after;
//   B. the page goes (another address): `pagehide`, then the next page reads what was stored.
//
//   node perf/web/store_commit.mjs [RUNS]        (the site from scripts/build-web.sh)
// Needs tests/web's packages: (cd tests/web && npm ci).
import os from "node:os";
import { launch, serve } from "../../tests/web/lib.mjs";
import { craftedRecord, emptyRoundTexts, offsets, zip } from "../../tests/web/savefiles.mjs";

const runs = Number(process.argv[2] || 20);

function stats(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return `median ${at(0.5).toFixed(2)} ms, 90 % ${at(0.9).toFixed(2)} ms, max ${s[s.length - 1].toFixed(2)} ms (n ${s.length})`;
}

// Times kept by the page: when it was hidden, and when the store wrote the snapshot and
// completed a transaction (in localStorage too, for a page that goes).
function instrument() {
  const times = { hidden: [], snapshot: [], complete: [], bytes: [] };
  window.benchTimes = times;
  const keep = () => {
    try { Storage.prototype.setItem.call(localStorage, "bench-times", JSON.stringify(times)); } catch { /* full */ }
  };
  const mark = () => { times.hidden.push(performance.now()); };
  window.addEventListener("pagehide", mark);
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") mark(); });
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    setItem.call(this, key, value);
    if (key === "mojimori-snapshot") {
      times.snapshot.push(performance.now());
      times.bytes.push(value.length);
      keep();
    }
  };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (...args) {
    const tx = transaction.apply(this, args);
    if (this.name === "mojimori" && args[1] === "readwrite")
      tx.addEventListener("complete", () => { times.complete.push(performance.now()); keep(); });
    return tx;
  };
}

async function started(page) {
  await page.waitForFunction(() => window.mojimori && document.getElementById("loading").hidden, null, { timeout: 60_000 });
}
async function answer(page, press) {
  const box = page.locator("#dialogs dialog[open]").last();
  await box.waitFor({ timeout: 30_000 });
  await box.locator("button", { hasText: press }).click();
}

const server = await serve();
const { context, close } = await launch();
await context.addInitScript(instrument);
const page = await context.newPage();
await page.goto(server.url);
await started(page);
const record = craftedRecord();
record[offsets.TimeLimitOn] = 1;
record.writeInt32LE(2400, offsets.TimeLeft);
await page.click("#menu-S1");
const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click('li.menu-item[data-name="SaveImport"]')]);
await chooser.setFiles({ name: "s.zip", mimeType: "application/zip", buffer: zip([["record2.dat", record], ["Settei2.ini", emptyRoundTexts]]) });
await answer(page, "はい");
const reloaded = page.waitForNavigation();
await answer(page, "OK");
await reloaded;
await started(page);
await answer(page, "はい");

// A: hidden and shown again, `runs` times, the round played on between.
const hide = [], toSnapshot = [], toComplete = [], bytes = [];
for (let i = 0; i < runs; i++) {
  // The hiding paused the round: Shift takes it up, and the clock runs on, so the next hiding
  // has a changed record to save.
  if (i > 0) await page.keyboard.press("Shift");
  await page.waitForTimeout(300);
  const t = await page.evaluate(async () => {
    const times = window.benchTimes;
    const from = { s: times.snapshot.length, c: times.complete.length };
    const state = (v) => Object.defineProperty(document, "visibilityState", { configurable: true, get: () => v });
    state("hidden");
    document.dispatchEvent(new Event("visibilitychange"));
    const after = performance.now();
    const t0 = times.hidden[times.hidden.length - 1];
    while (times.complete.length === from.c) await new Promise((ok) => setTimeout(ok, 1));
    state("visible");
    document.dispatchEvent(new Event("visibilitychange"));
    delete document.visibilityState;
    return { handler: after - t0, snapshot: times.snapshot[times.snapshot.length - 1] - t0,
      complete: times.complete[times.complete.length - 1] - t0, bytes: times.bytes[times.bytes.length - 1],
      snapshots: times.snapshot.length - from.s };
  });
  hide.push(t.handler); toSnapshot.push(t.snapshot); toComplete.push(t.complete); bytes.push(t.bytes);
}
console.log(`A. page kept (hidden, then shown): ${hide.length} runs, snapshot ${Math.max(...bytes)} characters`);
console.log(`   the hiding's handler (the whole save): ${stats(hide)}`);
console.log(`   hidden → snapshot in localStorage:     ${stats(toSnapshot)}`);
console.log(`   hidden → IndexedDB complete:           ${stats(toComplete)}`);

// B: the page goes to another address of the site; the next page reads what was stored.
const leaveSnapshot = [];
let recordHad = 0, onlySnapshot = 0;
for (let i = 0; i < runs; i++) {
  await page.goto(server.url);
  await started(page);
  await answer(page, "はい");
  await page.waitForFunction(() => !document.querySelector("#dialogs dialog[open]"));
  await page.evaluate(() => localStorage.removeItem("bench-times"));
  // A step only while the round lasts: a hidden page saves whatever it shows.
  await page.keyboard.press("ArrowRight");
  await page.waitForTimeout(150);
  await page.goto(server.url + "data/media.json");
  const seen = await page.evaluate(() => new Promise((ok) => {
    const times = JSON.parse(localStorage.getItem("bench-times") || "null");
    const snapshot = JSON.parse(localStorage.getItem("mojimori-snapshot") || "null");
    const request = indexedDB.open("mojimori");
    request.onsuccess = () => {
      const get = request.result.transaction("store").objectStore("store").get("files");
      get.onsuccess = () => { request.result.close(); ok({ times, snapshotSeq: snapshot?.seq ?? 0, recordSeq: get.result?.seq ?? 0 }); };
    };
  }));
  if (seen.times?.snapshot.length) leaveSnapshot.push(seen.times.snapshot[seen.times.snapshot.length - 1] - seen.times.hidden[0]);
  if (seen.recordSeq >= seen.snapshotSeq) recordHad++;
  else onlySnapshot++;
}
console.log(`B. page left for another address: ${runs} runs`);
console.log(`   pagehide → snapshot in localStorage:   ${leaveSnapshot.length ? stats(leaveSnapshot) : "no snapshot written"}`);
console.log(`   the next page found the save in IndexedDB already: ${recordHad} of ${runs}; in the snapshot only: ${onlySnapshot}`);
console.log(`load average ${os.loadavg().map((x) => x.toFixed(2)).join(" ")}`);
await close();
await server.close();
