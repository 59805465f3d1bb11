/// <reference lib="webworker" />
// The service worker: after one visit the whole site is kept in the browser's cache, so the
// game starts with no network (on a train, in a classroom without Wi-Fi) and can be added to
// a home screen. The build writes MOJIMORI_SITE, the site's files and their combined hash,
// in front of this script: a new build is a new script, which the browser installs and which
// replaces the cache whole.

declare const MOJIMORI_SITE: { version: string; files: string[] };

const worker = self as unknown as ServiceWorkerGlobalScope;
const CACHE_PREFIX = "mojimori-";
const CACHE = CACHE_PREFIX + MOJIMORI_SITE.version;

worker.addEventListener("install", (event: ExtendableEvent) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // Straight from the server, never from the HTTP cache, so that one build's files stay
      // together.
      await cache.addAll(MOJIMORI_SITE.files.map((f) => new Request(f, { cache: "reload" })));
      await worker.skipWaiting();
    })(),
  );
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

worker.addEventListener("fetch", (event: FetchEvent) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== worker.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      // The page itself under any query (a home-screen start adds none, a link may).
      const key = request.mode === "navigate" ? new URL("./", worker.location.href).href : request;
      const kept = await cache.match(key, { ignoreSearch: request.mode === "navigate" });
      if (kept) return kept;
      return fetch(request);
    })(),
  );
});
