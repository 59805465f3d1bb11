// Prepares the pictures and sounds for the site, smaller than the desktop build keeps them
// (a BMP is stored raw, a WAV as plain samples):
// - the opaque background becomes a JPEG (cjpeg, no chroma subsampling: its fine fibres and
//   leaf veins blur with it);
// - every other BMP becomes a PNG with the same pixels, squeezed by optipng: the game makes
//   the colour of a picture's bottom-left pixel see-through, which only works with exact
//   pixels;
// - every WAV becomes an MP3 (lame, variable rate -V 2), which every browser decodes;
// and data/media.json lists what the page loads: each picture and sound under the name the
// core knows it by, with the file that holds it (and the file of a picture's @2x drawing).
//
//   node web/tools/media.mjs FOLDER
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";

const CRC_TABLE = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});

function crc32(bytes) {
  let c = -1;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An uncompressed 24- or 32-bit BMP as rows of RGB, top row first; null for anything else.
function readBmp(file) {
  const b = fs.readFileSync(file);
  if (b.length < 54 || b.toString("ascii", 0, 2) !== "BM") return null;
  const offset = b.readUInt32LE(10);
  const width = b.readInt32LE(18);
  const rawHeight = b.readInt32LE(22);
  const bits = b.readUInt16LE(28);
  const compression = b.readUInt32LE(30);
  if (width <= 0 || rawHeight === 0 || (bits !== 24 && bits !== 32)) return null;
  if (compression !== 0 && !(compression === 3 && bits === 32)) return null;
  const height = Math.abs(rawHeight);
  const bytesPerPixel = bits / 8;
  const stride = Math.ceil((width * bytesPerPixel) / 4) * 4;
  if (offset + stride * height > b.length) return null;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; y++) {
    const source = offset + stride * (rawHeight > 0 ? height - 1 - y : y);
    for (let x = 0; x < width; x++) {
      const s = source + x * bytesPerPixel, d = (y * width + x) * 3;
      rgb[d] = b[s + 2];
      rgb[d + 1] = b[s + 1];
      rgb[d + 2] = b[s];
    }
  }
  return { width, height, rgb };
}

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Each row with the filter that leaves the smallest sum of bytes, as PNG encoders usually choose.
function writePng(file, { width, height, rgb }) {
  const rowBytes = width * 3;
  const out = Buffer.alloc((rowBytes + 1) * height);
  const candidate = Buffer.alloc(rowBytes);
  for (let y = 0; y < height; y++) {
    const row = rgb.subarray(y * rowBytes, (y + 1) * rowBytes);
    const up = y > 0 ? rgb.subarray((y - 1) * rowBytes, y * rowBytes) : null;
    let best = -1, bestScore = Infinity;
    for (let filter = 0; filter < 5; filter++) {
      let score = 0;
      for (let i = 0; i < rowBytes; i++) {
        const a = i >= 3 ? row[i - 3] : 0, b = up ? up[i] : 0, c = up && i >= 3 ? up[i - 3] : 0;
        const predicted = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
        const v = (row[i] - predicted) & 0xff;
        candidate[i] = v;
        score += v < 128 ? v : 256 - v;
      }
      if (score < bestScore) {
        bestScore = score;
        best = filter;
        out[y * (rowBytes + 1)] = filter;
        candidate.copy(out, y * (rowBytes + 1) + 1);
      }
    }
    void best;
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header), chunk("IDAT", zlib.deflateSync(out, { level: 9 })), chunk("IEND", Buffer.alloc(0)),
  ]));
}

// The size of a JPEG from its frame header; null when none is found.
function jpegSize(file) {
  const b = fs.readFileSync(file);
  let at = 2;
  while (at + 9 < b.length && b[at] === 0xff) {
    const marker = b[at + 1];
    const length = b.readUInt16BE(at + 2);
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker))
      return { width: b.readUInt16BE(at + 7), height: b.readUInt16BE(at + 5) };
    at += 2 + length;
  }
  return null;
}

// The designed size of a picture file (PNG, BMP or JPEG), so that the core can be told it
// before the picture itself has arrived.
function sizeOf(file) {
  const b = fs.readFileSync(file);
  if (b.length > 24 && b.toString("ascii", 1, 4) === "PNG") return { width: b.readUInt32BE(16), height: b.readUInt32BE(20) };
  if (b.length > 26 && b.toString("ascii", 0, 2) === "BM") return { width: b.readInt32LE(18), height: Math.abs(b.readInt32LE(22)) };
  return jpegSize(file);
}

const folder = process.argv[2];
if (!folder) {
  console.error("usage: node media.mjs FOLDER");
  process.exit(2);
}
// The pictures the game only ever draws opaque (never with a see-through colour), and the JPEG
// quality of each size: errors of the @2x drawing are halved on the screen, so it takes less.
// Chosen by comparing crops of the decoded pictures with the BMPs: largest error 10 and 17 of
// 255 on the paper's fibres, none visible at the size drawn.
const OPAQUE = new Set(["Haikei.bmp"]);
const JPEG_QUALITY = { 1: 95, 2: 90 };
const run = (command, args) => execFileSync(command, args, { stdio: ["ignore", "ignore", "inherit"] });

// The file that holds a picture: a JPEG for an opaque one, else its PNG when the BMP converts,
// else the file itself.
const fileFor = (name, opaque, scale) => {
  if (!name.endsWith(".bmp")) return name;
  const source = path.join(folder, name);
  if (opaque) {
    const jpg = name.slice(0, -4) + ".jpg";
    run("cjpeg", ["-quality", String(JPEG_QUALITY[scale]), "-sample", "1x1", "-optimize",
      "-outfile", path.join(folder, jpg), source]);
    fs.unlinkSync(source);
    return jpg;
  }
  const bmp = readBmp(source);
  if (!bmp) return name;
  const png = name.slice(0, -4) + ".png";
  writePng(path.join(folder, png), bmp);
  run("optipng", ["-quiet", "-o2", path.join(folder, png)]);
  fs.unlinkSync(source);
  return png;
};
const files = fs.readdirSync(folder).sort();
const pictures = [];
for (const name of files.filter((f) => /\.(bmp|jpg|png)$/.test(f) && !f.includes("@2x"))) {
  const dot = name.lastIndexOf(".");
  const sharp = `${name.slice(0, dot)}@2x${name.slice(dot)}`;
  const opaque = OPAQUE.has(name);
  const entry = { name, file: fileFor(name, opaque, 1) };
  const size = sizeOf(path.join(folder, entry.file));
  if (size) Object.assign(entry, size);
  if (files.includes(sharp)) entry.file2x = fileFor(sharp, opaque, 2);
  pictures.push(entry);
}
// Each sound under the name the core plays it by, in the file that holds it.
const sounds = files.filter((f) => f.endsWith(".wav")).map((name) => {
  const file = name.slice(0, -4) + ".mp3";
  run("lame", ["--quiet", "-V", "2", "-q", "0", path.join(folder, name), path.join(folder, file)]);
  fs.unlinkSync(path.join(folder, name));
  return { name, file };
});
fs.writeFileSync(path.join(folder, "media.json"), JSON.stringify({ pictures, sounds }, null, 1) + "\n");
