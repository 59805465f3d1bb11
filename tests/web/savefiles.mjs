// The game's save files made and read here independently of the game: a stored .zip, and a
// record2.dat of a crafted round whose board the tests know.

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
export function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// entries: [name, Buffer]
export function zip(entries) {
  const parts = [], central = [];
  let offset = 0;
  for (const [name, data] of entries) {
    const n = Buffer.from(name, "utf8");
    const common = Buffer.alloc(26);
    common.writeUInt16LE(10, 0); common.writeUInt16LE(0x800, 2); common.writeUInt16LE(0, 4);
    common.writeUInt16LE(0, 6); common.writeUInt16LE(0x21, 8); common.writeUInt32LE(crc32(data), 10);
    common.writeUInt32LE(data.length, 14); common.writeUInt32LE(data.length, 18);
    common.writeUInt16LE(n.length, 22); common.writeUInt16LE(0, 24);
    const local = Buffer.concat([Buffer.from([0x50, 0x4b, 3, 4]), common, n, data]);
    const tail = Buffer.alloc(14);
    tail.writeUInt32LE(offset, 10);
    central.push(Buffer.concat([Buffer.from([0x50, 0x4b, 1, 2, 10, 3]), common, tail, n]));
    parts.push(local);
    offset += local.length;
  }
  const cd = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8); end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(cd.length, 12); end.writeUInt32LE(offset, 16);
  return Buffer.concat([...parts, cd, end]);
}

// The entries of a zip of stored entries, checked against their CRC: { name: Buffer }.
export function unzip(buffer) {
  const end = buffer.lastIndexOf(Buffer.from([0x50, 0x4b, 5, 6]));
  if (end < 0) throw new Error("no end record");
  const count = buffer.readUInt16LE(end + 10);
  let at = buffer.readUInt32LE(end + 16);
  const files = {};
  for (let i = 0; i < count; i++) {
    if (buffer.readUInt32LE(at) !== 0x02014b50) throw new Error("bad directory");
    const method = buffer.readUInt16LE(at + 10), crc = buffer.readUInt32LE(at + 16);
    const size = buffer.readUInt32LE(at + 24), nameLength = buffer.readUInt16LE(at + 28);
    const extra = buffer.readUInt16LE(at + 30), comment = buffer.readUInt16LE(at + 32);
    const local = buffer.readUInt32LE(at + 42);
    const name = buffer.subarray(at + 46, at + 46 + nameLength).toString("utf8");
    if (method !== 0) throw new Error("compressed entry");
    const data = local + 30 + buffer.readUInt16LE(local + 26) + buffer.readUInt16LE(local + 28);
    files[name] = buffer.subarray(data, data + size);
    if (crc32(files[name]) !== crc) throw new Error(`CRC of ${name}`);
    at += 46 + nameLength + extra + comment;
  }
  return files;
}

// The leaves in the order the crafted round is eaten: a snake from the top-left leaf, row by
// row, turning at each end. The crawler starts on leaf 0; the k-th leaf after it holds
// character k % 4 + 1 of idiom k / 4, so the walk spells the six idioms in turn.
export const snake = [];
for (let row = 0; row < 5; row++)
  for (let i = 0; i < 5; i++) snake.push(row * 5 + (row % 2 === 0 ? i : 4 - i));
// The arrow key that takes the crawler from snake[k] to snake[k + 1].
export function stepKey(k) {
  const from = snake[k], to = snake[k + 1];
  if (to === from + 1) return "ArrowRight";
  if (to === from - 1) return "ArrowLeft";
  return "ArrowDown";
}

export const offsets = {
  JukugoNo: 0, MojiNo: 100, JukugoUsed: 200, MondaiIndex: 372, JukugoUsedCount: 396,
  CurRow: 400, CurCol: 404, Life: 408, Facing: 412, StartRow: 416, StartCol: 420, KaitoPos: 424,
  KaitoFixed: 428, KaitoCount: 444, CurJukugo: 448, Score: 452, StageStartScore: 456,
  Playing: 460, TimeLeft: 464, SeikaiCount: 468, Stage: 472, StageClear: 476, StageFailed: 477,
  TimeLimitOn: 478, HighScore: 480, RetryCount: 484, OrgJukugoNo: 488, OrgMojiNo: 588,
};

// Stage 1 just dealt with the built-in idioms 0 to 5, laid along the snake.
export function craftedRecord() {
  const r = Buffer.alloc(688);
  const o = offsets;
  for (let k = 0; k < 25; k++) {
    const leaf = snake[k];
    const slot = k === 0 ? -1 : Math.floor((k - 1) / 4), pos = k === 0 ? 0 : ((k - 1) % 4) + 1;
    r.writeInt32LE(slot, o.JukugoNo + 4 * leaf); r.writeInt32LE(pos, o.MojiNo + 4 * leaf);
    r.writeInt32LE(slot, o.OrgJukugoNo + 4 * leaf); r.writeInt32LE(pos, o.OrgMojiNo + 4 * leaf);
  }
  for (let s = 0; s < 6; s++) { r[o.JukugoUsed + s] = 1; r.writeInt32LE(s, o.MondaiIndex + 4 * s); }
  r.writeInt32LE(6, o.JukugoUsedCount);
  r.writeInt32LE(5, o.Life);
  for (let i = 0; i < 4; i++) r.writeInt32LE(1, o.KaitoFixed + 4 * i);
  r.writeInt32LE(-1, o.CurJukugo);
  r[o.Playing] = 1;
  r.writeInt32LE(1, o.Stage);
  r.writeInt32LE(8100, o.HighScore);
  return r;
}

export const emptyRoundTexts = Buffer.from(
  "[RecordData]\r\nKaitoran0=\r\nKaitoran1=\r\nKaitoran2=\r\nKaitoran3=\r\nLblImi=\r\nLblSeikai=\r\nLblYomi=\r\n");

export function craftedArchive() {
  return zip([["record2.dat", craftedRecord()], ["Settei2.ini", emptyRoundTexts]]);
}

export function field(record, name, index = 0) {
  const at = offsets[name];
  return ["Playing", "StageClear", "StageFailed", "TimeLimitOn"].includes(name)
    ? record[at] : record.readInt32LE(at + 4 * index);
}
