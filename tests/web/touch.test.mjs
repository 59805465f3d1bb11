// Every child can play (Debian's chromium, headless): on a touch screen at an iPad's size held
// both ways and on a phone held sideways, a crafted round played by taps alone, each tap a
// finger's width off the drawn leaf; every control a finger uses measured; a refused tap and a
// lost life shown; the hint readable on the phone; the phone held upright asked to turn. And a
// round played from what the accessibility tree says, with the keys alone. Screenshots of each
// screen go to build-web/screenshots.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { launch, screenshot, serve, siteBuilt, siteDir, answer, chooseMenu, open, started } from "./lib.mjs";
import { craftedArchive, snake } from "./savefiles.mjs";

const skip = siteBuilt() ? false : `no site in ${siteDir}: run scripts/build-web.sh`;
const FINGER = 44;

// strip: whether the hint strip shows beside or below the board.
const screens = [
  { name: "ipad-landscape", viewport: { width: 1024, height: 768 }, isMobile: false, strip: false },
  { name: "ipad-portrait", viewport: { width: 768, height: 1024 }, isMobile: false, strip: true },
  { name: "phone-landscape", viewport: { width: 844, height: 390 }, isMobile: true, strip: true },
];

// The shown control of that name (the form's templates of a leaf and an answer slot share
// the first one's name).
function control(page, name) {
  return page.evaluate((n) => {
    const f = window.mojimori.stage.form.controls;
    return f.find((c) => c && c.n === n && c.v) ?? f.find((c) => c && c.n === n);
  }, name);
}

async function waitCaption(page, name, text) {
  await page.waitForFunction(([n, t]) =>
    window.mojimori.stage.form.controls.find((c) => c && c.n === n)?.t === t, [name, text],
  { timeout: 30_000 });
}

// The crafted round (its leaves spell the six idioms along the snake) as a saved game,
// imported and resumed at the next start.
async function resumeCraftedRound(page) {
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), chooseMenu(page, "S1", "SaveImport")]);
  await chooser.setFiles({ name: "mojimori-save.zip", mimeType: "application/zip", buffer: craftedArchive() });
  await answer(page, /読み込んだセーブデータに置き換えますか？/, "はい");
  const reloaded = page.waitForNavigation();
  await answer(page, /^セーブデータを読み込みました。/, "OK", true);
  await reloaded;
  await started(page);
  await answer(page, /^前回の続きからゲームを始めますか？$/, "はい");
  await waitCaption(page, "LblStage", "1回目");
}

// A leaf's drawn rectangle and its tap area (its grid cell) on the screen.
async function leafBoxes(page, leaf) {
  const c = await control(page, `ImgLeaf${leaf}`);
  const board = await page.locator("#board").boundingBox();
  const k = board.width / 740;
  const drawn = { x: board.x + c.x * k, y: board.y + c.y * k, width: c.w * k, height: c.h * k };
  const cell = await page.locator(`.leaf-cell[data-leaf="${leaf}"]`).boundingBox();
  return { drawn, cell };
}

function nyoroLeaf(page) {
  return page.evaluate(() => {
    const f = window.mojimori.stage.form.controls;
    const nyoro = f.find((c) => c && c.n === "ImgNyoro");
    for (let i = 0; i < 25; i++) {
      const leaf = f.find((c) => c && c.n === `ImgLeaf${i}` && c.v);
      if (leaf && leaf.x === nyoro.x + 10 && leaf.y === nyoro.y - 5) return i;
    }
    return -1;
  });
}

// Taps a leaf off its drawing: below it (or above, for the bottom row), inside its cell but
// outside the drawn leaf, where only the cell takes the tap.
async function tapOffLeaf(page, leaf) {
  const { drawn, cell } = await leafBoxes(page, leaf);
  const x = drawn.x + drawn.width / 2;
  const below = drawn.y + drawn.height + 3;
  const y = below < cell.y + cell.height - 1 ? below : drawn.y - 3;
  assert.ok(y < drawn.y || y > drawn.y + drawn.height, "off the drawn leaf");
  await page.touchscreen.tap(x, y);
}

// The hint strip's lines as the core broke them (each a .strip-line), whether each is shown on
// one line (its characters' boxes, Range.getClientRects, all at one height) within the strip's
// width, and each line that
// starts inside a word, as the browser's own word segmenter (Intl.Segmenter) has the text's
// words: 「…動／作、…」.
function stripLines(page) {
  return page.evaluate(() => {
    const strip = document.getElementById("hint-strip");
    const spans = [...strip.querySelectorAll(".strip-line")];
    const text = spans.map((s) => s.textContent).join("");
    const starts = [];
    let at = 0, unbroken = true;
    for (const span of spans) {
      starts.push(at);
      at += span.textContent.length;
      const node = span.firstChild;
      if (!node) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
      if (tops.size > 1) unbroken = false;
    }
    const words = new Set([...new Intl.Segmenter("ja", { granularity: "word" }).segment(text)].map((w) => w.index));
    const cut = (i) => text.slice(0, i) + "／" + text.slice(i);
    // Nor wider than the strip: no line runs past its edge.
    if (strip.scrollWidth > strip.clientWidth) unbroken = false;
    return { text, lines: spans.length, texts: spans.map((s) => s.textContent), unbroken,
      inWords: starts.filter((i) => i > 0 && !words.has(i)).map(cut),
      px: parseFloat(getComputedStyle(strip).fontSize) };
  });
}

// The strip's lines once it shows what the board does: the hint, or how to play by touch while
// no hint shows. Noted in `seen` by text.
async function noteStrip(page, seen) {
  await page.waitForFunction(() => {
    const hint = window.mojimori.stage.form.controls.find((c) => c && c.n === "LblImi");
    const strip = document.getElementById("hint-strip");
    return hint && hint.v && hint.t ? strip.textContent === hint.t.replace(/\r\n?/g, "") : strip.classList.contains("strip-help");
  });
  const lines = await stripLines(page);
  seen.set(lines.text, lines);
}

// The crafted round by taps alone: the next leaf, then ニョロ's own leaf or (every other time)
// the on-screen Space key. With `seen`, the hint strip's lines after each character.
async function playByTaps(page, seen = null) {
  if (seen) await noteStrip(page, seen);
  for (let k = 0; k < 24; k++) {
    await tapOffLeaf(page, snake[k + 1]);
    await page.waitForFunction((leaf) => {
      const f = window.mojimori.stage.form.controls;
      const nyoro = f.find((c) => c && c.n === "ImgNyoro");
      const l = f.find((c) => c && c.n === `ImgLeaf${leaf}` && c.v);
      return l.x === nyoro.x + 10 && l.y === nyoro.y - 5;
    }, snake[k + 1]);
    if (k % 2 === 0) await tapOffLeaf(page, snake[k + 1]);
    else await page.locator("#key-space").tap();
    await waitCaption(page, `LblMoji${snake[k + 1]}`, "");
    if (seen) await noteStrip(page, seen);
  }
  await waitCaption(page, "LblScore", "1600 ");  // six right and no life lost
}

// The boxes of everything a finger uses that is on the screen now: [what, box].
async function boxesOf(page, selector, what) {
  const out = [];
  for (const l of await page.locator(selector).all()) {
    if (!(await l.isVisible())) continue;
    const label = (await l.getAttribute("aria-label")) || (await l.innerText()).trim().split("\n")[0] || selector;
    out.push([`${what} ${label}`, await l.boundingBox()]);
  }
  assert.ok(out.length > 0, `${what}: ${selector} on the screen`);
  return out;
}

function assertFinger(measured, screen) {
  const small = measured.filter(([, b]) => b.width < FINGER - 0.01 || b.height < FINGER - 0.01);
  const sizes = new Map();
  for (const [what, b] of measured) {
    const kind = what.split(" ")[0];
    const size = `${b.width.toFixed(0)}×${b.height.toFixed(0)}`;
    sizes.set(kind, [...new Set([...(sizes.get(kind) ?? []), size])]);
  }
  console.log(`${screen}: ${[...sizes].map(([k, v]) => `${k} ${v.join(" ")}`).join("; ")}`);
  assert.deepEqual(small.map(([w, b]) => `${w} ${b.width.toFixed(1)}×${b.height.toFixed(1)}`), [], screen);
}

// Every control a finger uses, measured on this screen: the menus and their items, the board's
// buttons and leaves, the touch keys, the boxes' buttons, the notebook's and the review's
// controls and rows.
async function measureControls(page, screen) {
  const measured = [];
  measured.push(...await boxesOf(page, "#menubar .menu-top", "menu"));
  for (const top of await page.locator("#menubar .menu-top").all()) {
    await top.click();
    // Each item can be reached on the screen (a long menu scrolls on a low one).
    for (const item of await page.locator(".menu-list:not([hidden]) > .menu-item").all()) {
      await item.scrollIntoViewIfNeeded();
      const b = await item.boundingBox();
      assert.ok(b.y >= 0 && b.y + b.height <= page.viewportSize().height + 0.5, `${await item.innerText()} on the screen: ${JSON.stringify(b)}`);
    }
    // The menu scrolled, not the page.
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY, document.getElementById("app").scrollTop]), [0, 0, 0]);
    measured.push(...await boxesOf(page, ".menu-list:not([hidden]) > .menu-item", "item"));
    await page.keyboard.press("Escape");
  }
  measured.push(...await boxesOf(page, ".form-button", "button"));
  measured.push(...await boxesOf(page, ".leaf-cell", "leaf"));
  measured.push(...await boxesOf(page, ".touch-key", "key"));
  // A box of the game's: the version window's OK.
  await chooseMenu(page, "Help1", "About1");
  measured.push(...await boxesOf(page, "dialog[open] .dialog-button", "dialog"));
  await page.keyboard.press("Escape");
  await page.locator("dialog.box-about").waitFor({ state: "detached" });
  // The help text, with how to play by touch before how to play.
  await chooseMenu(page, "Help1", "Help2");
  const help = page.locator("dialog.box-document[open]");
  await help.waitFor();
  const text = await help.locator(".document-text").innerText();
  assert.ok(text.indexOf("■ タッチでの遊び方") > text.indexOf("■ 操作方法") && text.indexOf("■ タッチでの遊び方") < text.indexOf("■ 遊び方"), text.slice(0, 800));
  assert.match(text, /ニョロのいる葉っぱをタップ …… その文字を食べて/);
  measured.push(...await boxesOf(page, "dialog.box-document[open] .dialog-button", "dialog"));
  await help.locator("button", { hasText: "閉じる" }).click();
  await help.waitFor({ state: "detached" });
  // The 熟語帳: its views, search, order, rows and 閉じる.
  await chooseMenu(page, "G1", "Notebook1");
  const notebook = page.locator("dialog.box-notebook[open]");
  await notebook.waitFor();
  measured.push(...await boxesOf(page, "dialog.box-notebook[open] button", "notebook"));
  measured.push(...await boxesOf(page, "dialog.box-notebook[open] input, dialog.box-notebook[open] select", "notebook"));
  measured.push(...(await boxesOf(page, "dialog.box-notebook[open] tbody tr", "row")).slice(0, 3));
  await screenshot(page, `touch-${screen}-notebook`);
  await notebook.locator("button", { hasText: "閉じる" }).click();
  await notebook.waitFor({ state: "detached" });
  // The review (of an attempt given up with リセット): its rows and buttons, and its touch words.
  await page.locator('[data-control="BtnCancel"]:not([disabled])').tap();
  await page.locator('li.menu-item[data-name="Review1"][aria-disabled="false"]').waitFor({ state: "attached" });
  await chooseMenu(page, "G1", "Review1");
  const review = page.locator("dialog.box-review");
  await review.waitFor();
  assert.equal(await review.locator(".review-hint").innerText(), "行をタップして「熟語帳で見る」をタップすると熟語帳で見られます");
  measured.push(...await boxesOf(page, "dialog.box-review button", "review"));
  // Its title bar below the menu bar, its buttons on the screen.
  const menuBottom = (await page.locator("#menubar").boundingBox()).y + (await page.locator("#menubar").boundingBox()).height;
  assert.ok((await review.locator(".box-title").boundingBox()).y >= menuBottom - 1, "the review's title below the menus");
  for (const b of await review.locator("button").all()) {
    const box = await b.boundingBox();
    assert.ok(box.y + box.height <= page.viewportSize().height, `${await b.innerText()} on the screen`);
  }
  measured.push(...(await boxesOf(page, "dialog.box-review tbody tr", "row")).slice(0, 3));
  await screenshot(page, `touch-${screen}-review`);
  await review.locator("button", { hasText: "閉じる" }).click();
  await review.waitFor({ state: "hidden" });
  assertFinger(measured, screen);
}

describe("モジモリ by touch and by a screen reader", { skip }, () => {
  let server;
  before(async () => { server = await serve(); });
  after(async () => { await server?.close(); });

  for (const screen of screens) {
    test(`${screen.name} (${screen.viewport.width} × ${screen.viewport.height}): a round by taps alone, every control a finger's size, a refused tap and a lost life shown`, async () => {
      const { context, close } = await launch({ viewport: screen.viewport, hasTouch: true, isMobile: screen.isMobile, deviceScaleFactor: 2 });
      try {
        const page = await open(context, server.url, { title: true });
        // Once a touch is seen, the page says how to play by touch, and its keys carry words.
        await page.locator("#key-shift").tap();
        await waitCaption(page, "LblStage", "1回目");
        assert.deepEqual(await page.locator(".touch-key").allInnerTexts(), ["Shift\nはじめる", "Space\nたべる"]);
        const touchHelp = page.locator(".touch-help");
        assert.equal(await touchHelp.isVisible(), true);
        assert.equal(await touchHelp.innerText(), "となりの葉っぱをタップ…ニョロの移動\nニョロの葉っぱをタップ…文字の決定");
        // The keys' row sits below the board in portrait, beside it in landscape.
        const board = await page.locator("#board").boundingBox();
        const shift = await page.locator("#key-shift").boundingBox();
        const space = await page.locator("#key-space").boundingBox();
        for (const b of [board, shift, space])
          assert.ok(b.x >= -1 && b.y >= -1 && b.x + b.width <= screen.viewport.width + 1 && b.y + b.height <= screen.viewport.height + 1, JSON.stringify(b));
        assert.equal(await page.locator("#hint-strip").isVisible(), screen.strip, "the hint strip");
        if (screen.viewport.height > screen.viewport.width) {
          assert.ok(shift.y >= board.y + board.height && space.y >= board.y + board.height, "keys below the board");
          assert.ok(board.width >= screen.viewport.width - 1, `the board takes the width: ${board.width}`);
          // From the menu bar down: the board, the strip with the hint, the keys, one after
          // the other, and little green left: at 768 × 1024, 12 px below the keys and 24 px in
          // all (380 px when the board and the keys stood alone in the middle).
          const menu = await page.locator("#menubar").boundingBox();
          const strip = await page.locator("#hint-strip").boundingBox();
          const keysTop = Math.min(shift.y, space.y), keysBottom = Math.max(shift.y + shift.height, space.y + space.height);
          assert.ok(board.y >= menu.y + menu.height - 1 && strip.y >= board.y + board.height - 1 &&
            strip.y + strip.height <= keysTop + 1 && strip.y + strip.height <= screen.viewport.height + 1, JSON.stringify({ menu, board, strip }));
          const below = screen.viewport.height - keysBottom;
          const empty = screen.viewport.height - menu.height - board.height - strip.height - (keysBottom - keysTop);
          console.log(`${screen.name}: ${below.toFixed(0)} px below the keys, ${empty.toFixed(0)} px empty in all`);
          assert.ok(below <= 24, `${below} px below the keys`);
          assert.ok(empty <= 0.05 * screen.viewport.height, `${empty} px empty`);
        } else {
          assert.ok(shift.x + shift.width <= board.x && space.x >= board.x + board.width, "keys beside the board");
        }
        console.log(`${screen.name}: board ${board.width.toFixed(0)} × ${board.height.toFixed(0)}`);
        await screenshot(page, `touch-${screen.name}`);

        // A tap on a leaf that is not beside ニョロ is refused, and the leaf shakes. The marks
        // last a moment: each one shown is noted.
        await page.evaluate(() => {
          window.marks = [];
          new MutationObserver((changes) => {
            for (const c of changes) for (const n of c.addedNodes) {
              const r = n.getBoundingClientRect();
              window.marks.push({ kind: n.className, text: n.textContent, x: r.x + r.width / 2, y: r.y + r.height / 2 });
            }
          }).observe(document.querySelector(".stage-effects"), { childList: true });
        });
        const start = await nyoroLeaf(page);
        const far = [0, 4, 20, 24].find((l) => Math.abs(Math.floor(l / 5) - Math.floor(start / 5)) + Math.abs((l % 5) - (start % 5)) >= 2);
        await tapOffLeaf(page, far);
        await page.waitForFunction(() => window.marks.some((m) => m.kind === "leaf-refused"), null, { timeout: 5000 })
          .catch(async (e) => { throw new Error(`no shake: ニョロ on ${start}, tapped ${far}, now on ${await nyoroLeaf(page)}: ${e.message}`); });
        const [shake] = await page.evaluate(() => window.marks.filter((m) => m.kind === "leaf-refused"));
        const farBox = (await leafBoxes(page, far)).drawn;
        assert.ok(Math.abs(shake.x - (farBox.x + farBox.width / 2)) < 2 && Math.abs(shake.y - (farBox.y + farBox.height / 2)) < 2, "the tapped leaf shakes");
        assert.equal(await nyoroLeaf(page), start);
        // Onto a character and back to the empty leaf: a life lost, marked at ニョロ.
        const beside = start % 5 < 4 ? start + 1 : start - 1;
        await tapOffLeaf(page, beside);
        await page.waitForFunction((l) => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblMoji" + l)?.t !== "", beside);
        await page.waitForFunction(async (l) => {
          const f = window.mojimori.stage.form.controls;
          const nyoro = f.find((c) => c && c.n === "ImgNyoro");
          const leaf = f.find((c) => c && c.n === `ImgLeaf${l}` && c.v);
          return leaf.x === nyoro.x + 10 && leaf.y === nyoro.y - 5;
        }, beside);
        await tapOffLeaf(page, start);
        await waitCaption(page, "LblLife", "4");
        await page.waitForFunction(() => window.marks.some((m) => m.kind === "life-lost"), null, { timeout: 5000 })
          .catch(async (e) => { throw new Error(`no mark: ${JSON.stringify(await page.evaluate(() => window.marks))}: ${e.message}`); });
        const [mark] = await page.evaluate(() => window.marks.filter((m) => m.kind === "life-lost"));
        const at = (await leafBoxes(page, start)).drawn;
        // ニョロ sits at its leaf's left end.
        assert.ok(Math.abs(mark.x - at.x) < at.width / 2 && Math.abs(mark.y - (at.y + at.height / 2)) < at.height, `the mark at ニョロ's leaf: ${JSON.stringify(mark)} ${JSON.stringify(at)}`);
        assert.equal(mark.text, "−1");

        // Every control a finger uses.
        await measureControls(page, screen.name);

        // The crafted round by taps alone, each tap off the drawn leaf.
        await resumeCraftedRound(page);
        await page.evaluate(() => {
          window.refusals = 0;
          new MutationObserver((changes) => {
            for (const c of changes) for (const n of c.addedNodes) if (n.className === "leaf-refused") window.refusals++;
          }).observe(document.querySelector(".stage-effects"), { childList: true });
        });
        const strips = new Map();
        await playByTaps(page, screen.strip ? strips : null);
        // Every tap of the round was taken: none shook.
        assert.equal(await page.evaluate(() => window.refusals), 0);
        if (screen.strip) {
          // The six idioms' hints and how to play by touch, each broken between words only.
          const texts = [...strips.values()];
          console.log(`${screen.name}: the strip at ${texts[0].px} px, ${texts.map((t) => t.lines).join(" ")} lines`);
          assert.equal(texts.length, 7, [...strips.keys()].join("\n"));
          assert.deepEqual(texts.flatMap((t) => t.inWords), []);
          assert.ok(texts.every((t) => t.unbroken), "each of the core's lines shows as one line");
        }
        await screenshot(page, `touch-${screen.name}-cleared`);
      } finally {
        await close();
      }
    });
  }

  test("a phone held sideways shows the hint at 12 CSS pixels or more; held upright it asks to be turned", async () => {
    const { context, close } = await launch({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
    try {
      const page = await open(context, server.url, { title: true });
      await resumeCraftedRound(page);
      await page.locator("#key-space").tap();  // nothing to eat on the start leaf
      // No hint yet: the strip says how to play by touch, readable.
      const strip = page.locator("#hint-strip");
      await strip.waitFor({ state: "visible" });
      const help = await stripLines(page);
      assert.equal(help.text, "となりの葉っぱをタップすると、ニョロが動きます。ニョロのいる葉っぱをタップすると、文字を食べます。");
      // Each sentence begins a line of its own; no line begins inside a word.
      assert.ok(help.texts.some((t) => t.startsWith("ニョロのいる")), JSON.stringify(help.texts));
      assert.deepEqual(help.inWords, [], JSON.stringify(help.texts));
      assert.ok(help.unbroken);
      // The first character eaten: its idiom's hint shows.
      await tapOffLeaf(page, snake[1]);
      await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "ImgNyoro"));
      await page.waitForTimeout(300);
      await page.locator("#key-space").tap();
      await waitCaption(page, `LblMoji${snake[1]}`, "");
      await page.waitForFunction(() => window.mojimori.stage.form.controls.find((c) => c && c.n === "LblImi")?.v === 1);
      const hint = (await control(page, "LblImi")).t.replace(/\r\n?/g, "");
      await page.waitForFunction((h) => document.getElementById("hint-strip").textContent === h, hint);
      const px = await strip.evaluate((e) => parseFloat(getComputedStyle(e).fontSize));
      const board = await page.locator("#board").boundingBox();
      const designed = (await control(page, "LblImi")).f.h * board.width / 740;
      console.log(`phone sideways: hint on the board ${designed.toFixed(1)} px, in the strip ${px} px`);
      assert.ok(px >= 12, `${px} px`);
      // Its lines start between words, as those of how to play by touch did.
      const lines = await stripLines(page);
      assert.ok(lines.lines >= 2, JSON.stringify(lines));
      assert.deepEqual(lines.inWords, []);
      const box = await strip.boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= 844 && box.y + box.height <= 390, JSON.stringify(box));
      await screenshot(page, "touch-phone-landscape-hint");

      await page.setViewportSize({ width: 390, height: 844 });
      const turn = page.locator("#turn");
      await turn.waitFor({ state: "visible" });
      assert.match(await turn.innerText(), /^横向きにしてください/);
      await screenshot(page, "touch-phone-portrait");
      await page.setViewportSize({ width: 844, height: 390 });
      await turn.waitFor({ state: "hidden" });
    } finally {
      await close();
    }
  });

  test("a round played from what the accessibility tree says, with the keys alone", async () => {
    const { context, close } = await launch({ viewport: { width: 1024, height: 768 } });
    try {
      const page = await open(context, server.url, { title: true });
      await resumeCraftedRound(page);
      // Everything the live region says, in order, as a screen reader hears it.
      await page.evaluate(() => {
        window.heard = [];
        const status = document.getElementById("status");
        new MutationObserver(() => window.heard.push(status.textContent.trim())).observe(status, { childList: true, characterData: true, subtree: true });
      });
      const heard = async () => page.evaluate(() => window.heard.splice(0));
      await page.locator("#stage").focus();
      const grid = page.getByRole("grid", { name: "葉っぱ" });
      // The tree's grid: 25 cells "r行c列 character", ニョロ's selected.
      const cells = async () => {
        const yaml = await grid.ariaSnapshot();
        const out = [];
        for (const m of yaml.matchAll(/- gridcell "(\d)行(\d)列 (\S+)( ニョロ)?"( \[selected\])?/g))
          out.push({ row: Number(m[1]), col: Number(m[2]), moji: m[3], nyoro: !!m[4], selected: !!m[5] });
        return out;
      };
      const rowOf = (leaf) => Math.floor(leaf / 5) + 1, colOf = (leaf) => (leaf % 5) + 1;
      let seen = await cells();
      assert.equal(seen.length, 25);
      let here = seen.find((c) => c.selected);
      assert.deepEqual([here.row, here.col, here.moji, here.nyoro], [1, 1, "空き", true]);
      const spelled = [];
      const all = [];
      let answers = 0;
      for (let k = 0; k < 24; k++) {
        const to = snake[k + 1];
        const target = seen.find((c) => c.row === rowOf(to) && c.col === colOf(to));
        const key = target.row > here.row ? "ArrowDown" : target.col > here.col ? "ArrowRight" : "ArrowLeft";
        await page.keyboard.press(key);
        await page.waitForFunction(() => window.heard.length > 0);
        const said = (await heard()).join("。");
        assert.ok(said.startsWith(`${target.row}行${target.col}列 ${target.moji}`), said);
        await page.keyboard.press(" ");
        await page.waitForFunction(() => window.heard.length > 0);
        let eaten = (await heard()).join("。");
        spelled.push(target.moji);
        assert.ok(eaten.startsWith(`${target.moji}を食べました。答え ${spelled.join("")}`), eaten);
        if (spelled.length === 4) {
          // The judgement, with the idiom and its reading.
          assert.match(eaten, new RegExp(`○ 正解。${spelled.join("")} [ぁ-ん]+`));
          answers++;
          spelled.length = 0;
        }
        all.push(said, eaten);
        seen = await cells();
        here = seen.find((c) => c.selected);
        assert.deepEqual([here.row, here.col, here.moji], [target.row, target.col, "空き"]);
      }
      assert.equal(answers, 6);
      // Each idiom's hint was told as it appeared.
      assert.equal(all.filter((s) => /ヒント \S/.test(s)).length >= 6, true, all.join("\n"));
      // On request, the whole state with the score, the lives and the clock.
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.getElementById("status").textContent.includes("得点"));
      const state = await page.locator("#status").innerText();
      assert.match(state, /得点 1600/);
      assert.match(state, /ライフ 5/);
      assert.match(state, /正解:6/);
      assert.match(state, new RegExp(`ニョロ ${here.row}行${here.col}列 空き`));
    } finally {
      await close();
    }
  });
});
