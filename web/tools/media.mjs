// Prepares the pictures and sounds for the site: every BMP the desktop build draws becomes a
// PNG with the same pixels (a BMP is stored raw, ten times the size), and data/media.json
// lists what the page loads: each picture under the name the core knows it by, with the file
// that holds it and the file of its @2x drawing.
//
//   node web/tools/media.mjs FOLDER
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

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

const folder = process.argv[2];
if (!folder) {
  console.error("usage: node media.mjs FOLDER");
  process.exit(2);
}
// The file that holds a picture: its PNG when the BMP converts, else the file itself.
const fileFor = (name) => {
  if (!name.endsWith(".bmp")) return name;
  const bmp = readBmp(path.join(folder, name));
  if (!bmp) return name;
  const png = name.slice(0, -4) + ".png";
  writePng(path.join(folder, png), bmp);
  fs.unlinkSync(path.join(folder, name));
  return png;
};
const files = fs.readdirSync(folder).sort();
const pictures = [];
for (const name of files.filter((f) => /\.(bmp|jpg|png)$/.test(f) && !f.includes("@2x"))) {
  const dot = name.lastIndexOf(".");
  const sharp = `${name.slice(0, dot)}@2x${name.slice(dot)}`;
  const entry = { name, file: fileFor(name) };
  if (files.includes(sharp)) entry.file2x = fileFor(sharp);
  pictures.push(entry);
}
const sounds = files.filter((f) => f.endsWith(".wav"));
fs.writeFileSync(path.join(folder, "media.json"), JSON.stringify({ pictures, sounds }, null, 1) + "\n");
