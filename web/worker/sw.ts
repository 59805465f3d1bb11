/// <reference lib="webworker" />
// The service worker: after one visit the whole site is kept in the browser's cache, so the
// game starts with no network (on a train, in a classroom without Wi-Fi) and can be added to
// a home screen. The build writes MOJIMORI_SITE, the site's files, the hash of each and their
// combined hash, in front of this script: a new build is a new script, which the browser
// installs and which replaces the cache whole.
//
// A new build waits while a page of the old one is open (page and core must come from one
// build): the page notices it (web/src/version.ts), says so at the title, and at its next
// start asks it to take over ("take") before it loads the core.

declare const MOJIMORI_SITE: { version: string; files: string[]; hashes: Record<string, string> };

const worker = self as unknown as ServiceWorkerGlobalScope;
const CACHE_PREFIX = "mojimori-";
const CACHE = CACHE_PREFIX + MOJIMORI_SITE.version;
const scope = new URL("./", worker.location.href);

async function sha256(response: Response): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

// One file of this build: what the page already fetched (the browser's HTTP cache) when it is
// this build's, else straight from the server. Anything else (a file of another build, a
// deploy half done) fails the install, which the browser tries again later.
async function fetchFile(file: string): Promise<Response> {
  const want = MOJIMORI_SITE.hashes[file];
  for (const cache of ["force-cache", "reload"] as const) {
    let response: Response;
    try {
      response = await fetch(new Request(file, { cache }));
    } catch (error) {
      if (cache === "reload") throw error;
      continue;
    }
    if (response.ok && (await sha256(response)) === want) return response;
  }
  throw new Error(`${file} is not this build's`);
}

worker.addEventListener("install", (event: ExtendableEvent) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // A few at a time: the first visit's own requests are still going on.
      const queue = [...MOJIMORI_SITE.files];
      const one = async (): Promise<void> => {
        for (let file = queue.shift(); file !== undefined; file = queue.shift())
          await cache.put(file, await fetchFile(file));
      };
      await Promise.all([one(), one(), one(), one(), one(), one()]);
      // The first version takes over at once; a later one waits for the page's word.
      if (!worker.registration.active) await worker.skipWaiting();
    })(),
  );
});

worker.addEventListener("message", (event: ExtendableMessageEvent) => {
  if (event.data === "take") void worker.skipWaiting();
});

worker.addEventListener("activate", (event: ExtendableEvent) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
      await worker.clients.claim();
    })(),
  );
});

// What a page of the site that does not exist gets: a page of its own, never the game.
function notFound(): Response {
  const page = `<!doctype html><html lang="ja"><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>ページが見つかりません — モジモリ</title>
<h1>ページが見つかりません</h1><p>このアドレスのページはありません。</p><p><a href="${scope.pathname}">モジモリを始める</a></p></html>`;
  return new Response(page, { status: 404, headers: { "Content-Type": "text/html; charset=utf-8" } });
}

worker.addEventListener("fetch", (event: FetchEvent) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== worker.location.origin) return;
  if (!url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length);
  // The game's own pages under any query (a home-screen start adds none, a link may); every
  // other file as the build has it.
  const key = file === "" || file === "index.html" ? "./" : file;
  const known = key in MOJIMORI_SITE.hashes;
  if (!known && request.mode !== "navigate") return;
  event.respondWith(
    (async () => {
      if (!known) return notFound();
      const kept = await caches.match(key, { cacheName: CACHE });
      return kept ?? fetch(request);
    })(),
  );
});
