// A newcomer's first visit, two sites side by side in one run (a benchmark, not a test): the
// requests and bytes of the whole first visit (the page's, then the service worker's install)
// and the time to the title on a throttled network (chromium's own emulation, CDP
// Network.emulateNetworkConditions, on the page), each load in a fresh browser context.
//   node perf/web/first_visit.mjs BEFORE_SITE [AFTER_SITE] [RUNS]
// BEFORE_SITE is served as scripts/run-web.sh served it before it had its own server
// (python3 -m http.server); AFTER_SITE (build-web/site) by scripts/serve-web.mjs, as run-web.sh
// serves it now. Both behind a counting proxy: the requests (request lines) and the bytes the
// server sent (headers and bodies, as on the wire). The emulation throttles the page's
// requests; the service worker's, made after the title, are counted but not throttled.
// Needs tests/web's packages: (cd tests/web && npm ci).
import { spawn } from "node:child_process";
import net from "node:net";
import path from "node:path";
import { chromium } from "../../tests/web/node_modules/playwright-core/index.mjs";
import { chromiumArgs, chromiumPath, root, siteDir } from "../../tests/web/lib.mjs";
import { titleFrameProbe } from "./probes.mjs";

const [before, after = siteDir, runsArg = "3"] = process.argv.slice(2);
if (!before) {
  console.error("usage: node perf/web/first_visit.mjs BEFORE_SITE [AFTER_SITE] [RUNS]");
  process.exit(2);
}
const runs = Number(runsArg);
const NETWORKS = [
  { name: "1.6 Mbit/s, 150 ms", down: 1.6e6 / 8, up: 750e3 / 8, latency: 150 },
  { name: "10 Mbit/s, 40 ms", down: 10e6 / 8, up: 5e6 / 8, latency: 40 },
  { name: "not throttled", down: -1, up: -1, latency: 0 },
];

function freePort() {
  return new Promise((ok) => {
    const s = net.createServer().listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => ok(p)); });
  });
}

async function waitForPort(port) {
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((ok) => {
      const c = net.connect(port, "127.0.0.1", () => { c.end(); ok(true); }).on("error", () => ok(false));
    });
    if (up) return;
    await new Promise((ok) => setTimeout(ok, 100));
  }
  throw new Error(`nothing listens on ${port}`);
}

// A server process for `site`, and a counting proxy in front of it.
async function start(kind, site) {
  const port = await freePort();
  const child = kind === "before"
    ? spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", site], { stdio: "ignore" })
    : spawn(process.execPath, [path.join(root, "scripts/serve-web.mjs"), site, String(port)], { stdio: "ignore" });
  await waitForPort(port);
  const counts = { requests: 0, bytes: 0 };
  const proxy = net.createServer((client) => {
    const upstream = net.connect(port, "127.0.0.1");
    client.on("data", (d) => {
      counts.requests += (d.toString("latin1").match(/(?:^|\r\n)(?:GET|HEAD) \S+ HTTP\/1\.[01]\r\n/g) || []).length;
      upstream.write(d);
    });
    upstream.on("data", (d) => { counts.bytes += d.length; client.write(d); });
    upstream.on("end", () => client.end());
    client.on("end", () => upstream.end());
    upstream.on("error", () => client.destroy());
    client.on("error", () => upstream.destroy());
  });
  await new Promise((ok) => proxy.listen(0, "127.0.0.1", ok));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`, counts,
    stop: () => { proxy.close(); child.kill(); },
  };
}


const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumArgs });
async function visit(server, network) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 720 }, locale: "ja-JP" });
  try {
    const page = await context.newPage();
    await page.addInitScript(titleFrameProbe);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: network.latency, downloadThroughput: network.down, uploadThroughput: network.up,
    });
    server.counts.requests = 0;
    server.counts.bytes = 0;
    await page.goto(server.url);
    await page.waitForFunction(() => window.titleFrame !== undefined, null, { timeout: 300_000, polling: 50 });
    const title = await page.evaluate(() => window.titleFrame);
    const atTitle = { ...server.counts };
    // The rest of the first visit: the sounds, the worker's install; done once the worker has
    // the page and nothing has come for 2 s.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 300_000 });
    let last = -1, still = 0;
    while (still < 20) {
      await new Promise((ok) => setTimeout(ok, 100));
      still = server.counts.bytes === last ? still + 1 : 0;
      last = server.counts.bytes;
    }
    return { title, atTitle, all: { ...server.counts } };
  } finally {
    await context.close();
  }
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

const sites = { before: await start("before", path.resolve(before)), after: await start("after", path.resolve(after)) };
console.log(`first visit, ${runs} loads per site and network, alternated; chromium ${browser.version()}`);
for (const network of NETWORKS) {
  const results = { before: [], after: [] };
  for (let r = 0; r < runs; r++)
    for (const kind of r % 2 ? ["after", "before"] : ["before", "after"]) results[kind].push(await visit(sites[kind], network));
  console.log(`\n${network.name}`);
  for (const kind of ["before", "after"]) {
    const xs = results[kind];
    const kB = (b) => (b / 1000).toFixed(1);
    console.log(`  ${kind.padEnd(6)} title median ${median(xs.map((x) => x.title)).toFixed(0)} ms [${xs.map((x) => x.title.toFixed(0)).join(" ")}]; ` +
      `to the title ${median(xs.map((x) => x.atTitle.requests))} requests, ${kB(median(xs.map((x) => x.atTitle.bytes)))} kB; ` +
      `whole first visit ${median(xs.map((x) => x.all.requests))} requests, ${kB(median(xs.map((x) => x.all.bytes)))} kB`);
  }
}
await browser.close();
for (const s of Object.values(sites)) s.stop();
