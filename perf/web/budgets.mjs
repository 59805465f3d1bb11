// The browser game's budgets, measured side by side in one run (a benchmark, not a test):
//   1. the whole site without fonts, compressed (gzip -9 as a server would send it; brotli too);
//   2. the first frame in headless Chromium against a minimal page that shows one 740 × 500
//      picture, the two loaded in turn, each in a fresh browser context (no cache);
//   3. animation frames requested at the title: none while nothing changes.
//
//   node perf/web/budgets.mjs [RUNS]        (the site from scripts/build-web.sh)
// Needs tests/web's packages: (cd tests/web && npm ci).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { chromium } from "../../tests/web/node_modules/playwright-core/index.mjs";
import { chromiumArgs, chromiumPath, serve, siteDir } from "../../tests/web/lib.mjs";
import { titleFrameProbe } from "./probes.mjs";

const runs = Number(process.argv[2] || 7);
const SIZE_BUDGET = 1_500_000;  // bytes
const FRAME_BUDGET = 1.5;       // × the minimal page
const isFont = (f) => /\.(woff2?|ttf|otf)$/i.test(f);
// The server's precompressed copies (x.gz and x.br beside x) are what it sends instead of x,
// never beside it: x alone is counted, compressed here as the server would.
const isPrecompressed = (f) => /\.(gz|br)$/.test(f) && fs.existsSync(f.replace(/\.(gz|br)$/, ""));

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

function walk(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

// ---- 1. size ----
let raw = 0, gzip = 0, brotli = 0;
const biggest = [];
for (const file of walk(siteDir)) {
  if (isFont(file) || isPrecompressed(file)) continue;
  const bytes = fs.readFileSync(file);
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzip += gz;
  brotli += zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  biggest.push([gz, path.relative(siteDir, file)]);
}
biggest.sort((a, b) => b[0] - a[0]);

// ---- 2. first frame ----
// The minimal page: the game's background picture alone, at its designed size.
const minimalDir = fs.mkdtempSync(path.join(os.tmpdir(), "mojimori-minimal-"));
const picture = ["Haikei.png", "Haikei.jpg", "Haikei.bmp"].find((f) => fs.existsSync(path.join(siteDir, "data", f)));
fs.copyFileSync(path.join(siteDir, "data", picture), path.join(minimalDir, picture));
fs.writeFileSync(path.join(minimalDir, "index.html"), `<!doctype html><meta charset="utf-8"><title>minimal</title>
<img src="${picture}" width="740" height="500" alt="" onload="requestAnimationFrame(() => { window.firstFrame = performance.now(); })">`);

// In the game, the first frame is the first animation frame after the form was first drawn
// on the board's canvas (its background, drawn before the core runs). Beside it, not a budget:
// the title (titleFrameProbe).
const gameProbe = () => {
  const draw = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (...args) {
    if (window.firstFrame === undefined && !window.firstDraw && this.canvas.id === "board") {
      window.firstDraw = true;
      requestAnimationFrame(() => { window.firstFrame = performance.now(); });
    }
    return draw.apply(this, args);
  };
};

const game = await serve(siteDir);
const minimal = await serve(minimalDir);
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });
async function firstFrame(url, probe) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 720 }, locale: "ja-JP" });
  try {
    const page = await context.newPage();
    if (probe) {
      await page.addInitScript(probe);
      await page.addInitScript(titleFrameProbe);
    }
    await page.goto(url);
    await page.waitForFunction(() => window.firstFrame !== undefined, null, { timeout: 120_000 });
    if (probe) {
      await page.waitForFunction(() => window.titleFrame !== undefined, null, { timeout: 120_000 });
      titleTimes.push(await page.evaluate(() => window.titleFrame));
    }
    return await page.evaluate(() => window.firstFrame);
  } finally {
    await context.close();
  }
}
const gameTimes = [], minimalTimes = [], titleTimes = [];
await firstFrame(minimal.url);  // the browser's own first start is counted for neither
for (let i = 0; i < runs; i++) {
  minimalTimes.push(await firstFrame(minimal.url));
  gameTimes.push(await firstFrame(game.url, gameProbe));
}

// ---- 3. animation frames at the title ----
const context = await browser.newContext({ viewport: { width: 1024, height: 720 }, locale: "ja-JP" });
const page = await context.newPage();
await page.addInitScript(() => {
  window.frames_ = { requested: 0, idle: 0, presents: 0, sinceLast: 0 };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    const f = window.frames_;
    f.requested++;
    if (f.sinceLast === 0) f.idle++;  // asked for although nothing was presented since
    f.sinceLast = 0;
    return request(callback);
  };
});
await page.goto(game.url);
await page.waitForFunction(() => window.mojimori && document.getElementById("loading").hidden, null, { timeout: 120_000 });
// Past the title's tenth tick; then the page's own counters from a clean start.
await page.waitForTimeout(2000);
await page.evaluate(() => {
  const stage = window.mojimori.stage;
  const apply = stage.apply.bind(stage);
  stage.apply = (changes) => { window.frames_.presents++; window.frames_.sinceLast++; return apply(changes); };
  Object.assign(window.frames_, { requested: 0, idle: 0, presents: 0, sinceLast: 1 });
});
const seconds = 5;
await page.waitForTimeout(seconds * 1000);
const title = await page.evaluate(() => ({ ...window.frames_ }));
await context.close();
await browser.close();
await game.close();
await minimal.close();
fs.rmSync(minimalDir, { recursive: true, force: true });

// ---- report ----
const kB = (n) => (n / 1000).toFixed(1) + " kB";
const ratio = median(gameTimes) / median(minimalTimes);
console.log(`chromium ${chromiumPath}; load average ${os.loadavg().map((x) => x.toFixed(2)).join(" ")}; ${runs} runs each`);
console.log(`1. site without fonts: ${kB(raw)} raw, ${kB(gzip)} gzip -9, ${kB(brotli)} brotli; budget ${kB(SIZE_BUDGET)} → ${gzip <= SIZE_BUDGET ? "met" : "MISSED"}`);
console.log(`   largest (gzip): ${biggest.slice(0, 5).map(([n, f]) => `${f} ${kB(n)}`).join(", ")}`);
console.log(`2. first frame: game median ${median(gameTimes).toFixed(0)} ms [${gameTimes.map((x) => x.toFixed(0)).join(" ")}], ` +
  `minimal page median ${median(minimalTimes).toFixed(0)} ms [${minimalTimes.map((x) => x.toFixed(0)).join(" ")}]; ` +
  `ratio ${ratio.toFixed(2)} (budget ${FRAME_BUDGET}) → ${ratio <= FRAME_BUDGET ? "met" : "MISSED"}`);
console.log(`   the title on the screen (not a budget): median ${median(titleTimes).toFixed(0)} ms [${titleTimes.map((x) => x.toFixed(0)).join(" ")}]`);
console.log(`3. title, ${seconds} s: ${title.presents} presents of changes, ${title.requested} animation frames requested, ` +
  `${title.idle} without a change → ${title.idle === 0 ? "met" : "MISSED"}`);
