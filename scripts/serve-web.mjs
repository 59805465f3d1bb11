// Serves the built site as a real server should (web/README.md, "Serving the site"): each
// file with its type (application/wasm for the core), the precompressed copy build-web.sh
// made (.br, else .gz) when the browser takes it, with Content-Encoding and
// Vary: Accept-Encoding, an ETag and Cache-Control: no-cache (the browser asks again and gets
// 304 while the file is unchanged: the file names carry no version), and a page in Japanese
// for anything the site does not have (404). Node.js only, no package.
//   node scripts/serve-web.mjs SITE_DIR [PORT] [HOST]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".css": "text/css; charset=utf-8", ".svg": "image/svg+xml", ".png": "image/png", ".jpg": "image/jpeg",
  ".mp3": "audio/mpeg", ".txt": "text/plain; charset=utf-8",
};

const NOT_FOUND = `<!doctype html><html lang="ja"><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>ページが見つかりません — モジモリ</title>
<h1>ページが見つかりません</h1><p>このアドレスのページはありません。</p><p><a href="/">モジモリを始める</a></p></html>`;

// The file of the site a path names, or null: only regular files inside the site, the folder's
// own address giving its index.html. The precompressed copies are never asked for by name.
function fileFor(site, pathname) {
  let decoded;
  try {
    decoded = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (decoded.includes("\0") || /\.(gz|br)$/.test(decoded)) return null;
  let file = path.join(site, path.normalize(decoded));
  if (file !== site && !file.startsWith(site + path.sep)) return null;
  try {
    if (fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// The encodings the request takes, by its Accept-Encoding (q=0 refuses one).
function accepted(header) {
  const taken = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

export function createSiteServer(site, { log = () => undefined } = {}) {
  site = path.resolve(site);
  return http.createServer((req, res) => {
    const url = new URL(req.url || "/", "http://localhost");
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const file = fileFor(site, url.pathname);
    if (!file) {
      res.writeHead(404, { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-cache" });
      res.end(req.method === "HEAD" ? undefined : NOT_FOUND);
      log(req, 404, 0);
      return;
    }
    const takes = accepted(req.headers["accept-encoding"]);
    let body = file, encoding = null;
    for (const [name, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (takes.has(name) && fs.existsSync(file + ext)) {
        body = file + ext;
        encoding = name;
        break;
      }
    }
    const stat = fs.statSync(body);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: etag,
      Vary: "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, headers).end();
      log(req, 304, 0);
      return;
    }
    headers["Content-Length"] = stat.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
    } else {
      fs.createReadStream(body).pipe(res);
    }
    log(req, 200, stat.size);
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, port = "8640", host = "127.0.0.1"] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, "index.html"))) {
    console.error("serve-web: no site (give the folder build-web.sh wrote)");
    process.exit(1);
  }
  createSiteServer(site).listen(Number(port), host);
}
