// What the browser tests share: the built site served from this machine, and Debian's
// chromium driven headless with a fresh profile each time. No browser is ever downloaded.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import assert from "node:assert/strict";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
// The site scripts/build-web.sh wrote; MOJIMORI_SITE names another.
export const siteDir = process.env.MOJIMORI_SITE || path.join(root, "build-web", "site");
export const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".css": "text/css", ".png": "image/png", ".svg": "image/svg+xml", ".jpg": "image/jpeg",
  ".bmp": "image/bmp", ".wav": "audio/wav", ".mp3": "audio/mpeg", ".txt": "text/plain; charset=utf-8", ".ico": "image/x-icon",
  ".woff2": "font/woff2", ".data": "application/octet-stream",
};

// A static server on a free loopback port. `requests` lists every path asked for.
export async function serve(dir = siteDir, options = {}) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    requests.push(url.pathname);
    let file = path.normalize(path.join(dir, decodeURIComponent(url.pathname)));
    if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
      if (options.delay) setTimeout(() => res.writeHead(200, headers).end(body), options.delay);
      else res.writeHead(200, headers).end(body);
    });
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, requests, close: () => new Promise((ok) => { server.closeAllConnections?.(); server.close(ok); }) };
}

export const chromiumArgs = [
  "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", "--no-first-run", "--autoplay-policy=no-user-gesture-required",
];

// A browser with a profile of its own (a fresh user-data-dir), removed on close.
export async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "mojimori-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumArgs,
    viewport: options.viewport || { width: 1024, height: 720 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    hasTouch: options.hasTouch || false,
    isMobile: options.isMobile || false,
    locale: "ja-JP",
    acceptDownloads: true,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close, profile };
}

// A browser on a profile that outlives it (for the tests that restart or kill the browser):
// closing it keeps the profile.
export async function launchIn(profile, options = {}) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumArgs,
    viewport: options.viewport || { width: 1024, height: 720 },
    locale: "ja-JP",
  });
  return { context, close: () => context.close(), profile };
}

// Kills (SIGKILL) the browser running on `profile`, with every process of its group: its
// main process is the one given that user-data-dir and no --type.
export function killBrowser(profile) {
  const flag = `--user-data-dir=${profile}`;
  for (const pid of fs.readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    let args;
    try { args = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0"); } catch { continue; }
    if (!args.includes(flag) || args.some((a) => a.startsWith("--type="))) continue;
    try { process.kill(-Number(pid), "SIGKILL"); } catch { process.kill(Number(pid), "SIGKILL"); }
    return Number(pid);
  }
  throw new Error(`no browser on ${profile}`);
}

export const screenshotDir = process.env.MOJIMORI_SCREENSHOTS || path.join(root, "build-web", "screenshots");
export async function screenshot(page, name) {
  fs.mkdirSync(screenshotDir, { recursive: true });
  await page.screenshot({ path: path.join(screenshotDir, name + ".png") });
}

export function siteBuilt() {
  return fs.existsSync(path.join(siteDir, "index.html"));
}

// ---- what every browser test does with the page ----

// Until the game has started (the core loaded, the loading notice gone).
export async function started(page) {
  await page.waitForFunction(() => window.mojimori && document.getElementById("loading").hidden,
    null, { timeout: 60_000 });
}

// A new page of the game, started; with `title`, also until the title asks for Shift.
export async function open(context, url, { title = false } = {}) {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.goto(url);
  await started(page);
  if (title) {
    await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblYomi")?.t ===
      "Shiftキーを押してください。", null, { timeout: 30_000 });
  }
  return page;
}

export async function chooseMenu(page, top, item) {
  await page.click(`#menu-${top}`);
  await page.click(`li.menu-item[data-name="${item}"]`);
}

// Every box `answer` saw (title, text, buttons), so that a test can check each speaks Japanese.
export const boxesSeen = [];

// Waits for the game's box with this text (or matching it) and presses `press`; unless
// `leaves` (the press reloads the page, taking the box with it), until this very box has
// gone, since the next one may open at once.
export async function answer(page, expected, press, leaves = false) {
  const box = page.locator("#dialogs dialog[open]").last();
  await box.waitFor({ timeout: 60_000 });
  const text = (await box.locator(".message-text").innerText()).trim();
  const buttons = await box.locator("button").allInnerTexts();
  boxesSeen.push({ title: await box.locator(".box-title").innerText(), text, buttons });
  if (expected instanceof RegExp) assert.match(text, expected);
  else assert.equal(text, expected);
  const element = await box.elementHandle();
  await box.locator("button", { hasText: press }).click();
  if (!leaves) await page.waitForFunction((e) => !e.isConnected, element);
}

// A control's caption as the core last sent it, and waiting until it reads `text`.
export function caption(page, name) {
  return page.evaluate((n) => window.mojimori.stage.form.controls.find((c) => c && c.n === n)?.t, name);
}

export async function waitCaption(page, name, text) {
  await page.waitForFunction(([n, t]) =>
    window.mojimori.stage.form.controls.find((c) => c && c.n === n)?.t === t, [name, text],
  { timeout: 30_000 });
}

// A save archive chosen through 設定 → セーブデータの読み込み (nothing answered yet).
export async function chooseSaveFile(page, bytes, name = "mojimori-save.zip") {
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), chooseMenu(page, "S1", "SaveImport")]);
  await chooser.setFiles({ name, mimeType: "application/zip", buffer: bytes });
}

// A save archive read in and taken (はい, then OK): the page starts again from it. `resume`
// answers the offer to resume the saved game ("はい" or "いいえ"); null leaves it open.
export async function importSave(page, bytes, options = {}) {
  await chooseSaveFile(page, bytes);
  await takeSave(page, options);
}

// The same once the archive is given (chosen or dropped): its question answered はい.
export async function takeSave(page, { resume = "はい" } = {}) {
  await answer(page, /読み込んだセーブデータに置き換えますか？/, "はい");
  const reloaded = page.waitForNavigation();
  await answer(page, "セーブデータを読み込みました。\nゲームを最初の画面から始め直します。", "OK", true);
  await reloaded;
  await started(page);
  if (resume) await answer(page, "前回の続きからゲームを始めますか？", resume);
}

// Changes the store's IndexedDB record with `change` (run in the page: (record) => void), as
// something else of the same site could between two visits.
export function changeStoredRecord(page, change) {
  return page.evaluate((source) => new Promise((ok, fail) => {
    const request = indexedDB.open("mojimori");
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction("store", "readwrite");
      const store = tx.objectStore("store");
      store.get("files").onsuccess = (e) => {
        const record = e.target.result;
        (0, eval)(source)(record);
        store.put(record, "files");
      };
      tx.oncomplete = () => { db.close(); ok(); };
      tx.onabort = () => fail(tx.error);
    };
    request.onerror = () => fail(request.error);
  }), change.toString());
}
