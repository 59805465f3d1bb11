// The wire between the core and the page held to its one declaration, web/wire/wire.schema.json:
// the page's types (web/src/wire.ts) are made from it; every kind of message the core's real
// code writes (mojimori_wire_dump, MOJIMORI_WIRE_DUMP) validates against it; and the core reads
// exactly the page events it allows. Run by ctest (wire.schema) through run-wire.sh.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { describe, test } from "node:test";
import Ajv from "ajv";
import { generate, schemaFile, typesFile } from "../../web/tools/wire-types.mjs";

const dump = process.env.MOJIMORI_WIRE_DUMP;
const schema = JSON.parse(fs.readFileSync(schemaFile, "utf8"));

function validator() {
  const ajv = new Ajv({ strict: true, allErrors: true });
  ajv.addVocabulary(["messages"]);
  ajv.addSchema(schema);
  return (def, value) => {
    const validate = ajv.getSchema(`${schema.$id}#/definitions/${def}`);
    assert.ok(validate, `no definition ${def}`);
    return validate(value) ? null : ajv.errorsText(validate.errors);
  };
}

function run(args, input = "") {
  return execFileSync(dump, args, { encoding: "utf8", input });
}

describe("the declared wire", { skip: dump ? false : "MOJIMORI_WIRE_DUMP names no mojimori_wire_dump" }, () => {
  const check = validator();

  test("the page's types are made from the declaration as it stands", () => {
    assert.equal(fs.readFileSync(typesFile, "utf8"), generate(schema),
      "web/src/wire.ts is stale: run node web/tools/wire-types.mjs");
  });

  test("every kind of message the core writes is as declared", () => {
    const all = run(["messages"]).trim().split("\n").map((l) => JSON.parse(l));
    // The core's names for every value of its enums: each one the schema's, and all of them.
    const names = all.filter((l) => l.enum);
    for (const def of new Set(names.map((l) => l.enum))) {
      const values = names.filter((l) => l.enum === def).map((l) => l.value);
      for (const v of values) assert.equal(check(def, v), null, `${def} ${v}`);
      assert.deepEqual([...new Set(values)].sort(), [...schema.definitions[def].enum].sort(), def);
    }
    assert.deepEqual([...new Set(names.map((l) => l.enum))].sort(), ["ItemKind", "NotebookOrder", "NotebookView", "ReviewResult"]);
    const lines = all.filter((l) => l.def);
    const seen = new Set();
    for (const { def, message } of lines) {
      seen.add(def);
      assert.equal(check(def, message), null, `${def}: ${JSON.stringify(message).slice(0, 400)}`);
    }
    assert.deepEqual([...seen].sort(), [...schema.messages.coreToPage].sort());
    // What the messages are for: a full form first, a notebook that opens at the review's
    // idiom with that row chosen, a search that finds nothing, the review's chosen row.
    const of = (def) => lines.filter((l) => l.def === def).map((l) => l.message);
    const [title, round, whole, hint] = of("Present");
    assert.equal(title.controls.full, true);
    assert.ok(title.controls.c.some((c) => c.n === "BtnDemo" && c.k === "btn"));
    assert.ok(title.menus.length === 3);
    assert.equal(round.menus, null, "an unchanged menu tree is not sent again");
    assert.ok(hint.hint.on && hint.hint.readings.length > 0 && hint.controls === null && hint.menus === null);
    assert.equal(hint.speech, null);
    // What a screen reader is told: ニョロ's leaf named as such in the cells, where it stands said
    // first; the whole state with the cells left as they were.
    for (const { speech } of [title, round]) {
      const { names, nyoro } = speech.cells;
      assert.ok(nyoro >= 0, JSON.stringify(speech));
      assert.deepEqual(names.map((n, i) => [i, n.endsWith(" ニョロ")]).filter(([, at]) => at).map(([i]) => i), [nyoro]);
      assert.match(names[nyoro], /^\d行\d列 空き ニョロ$/);
    }
    assert.ok(title.speech.say.startsWith(title.speech.cells.names[title.speech.cells.nyoro].replace(/ ニョロ$/, "")), title.speech.say);
    assert.equal(round.speech.cells.names.filter((n) => !/ 空き( ニョロ)?$/.test(n)).length, 24, "a dealt board");
    assert.equal(whole.speech.cells, null);
    assert.match(whole.speech.say, /^1回目。得点 0。ライフ 5。正解:0。ニョロ \d行\d列 空き。答え なし$/);
    const settings = title.menus.find((m) => m.name === "S1");
    const sets = settings.items.find((i) => i.kind === "submenu");
    assert.deepEqual(sets.items.map((i) => [i.name, i.kind, i.checked]),
      [["SetStandard1", "radio", true], ["SetSchool1", "radio", false]]);
    const [plain, atIdiom] = of("NotebookBox");
    assert.equal(plain.state.focus, "search");
    assert.equal(plain.page.rows.length, 170);
    assert.equal(atIdiom.state.focus, "row");
    assert.equal(atIdiom.page.rows[atIdiom.page.chosen].idiom, atIdiom.state.chosen);
    assert.deepEqual(plain.orders.map((o) => o.order), ["table", "reading", "lastMet", "nextReview"]);
    // プリント's sheet comes with every page: the view's first ten, in its order.
    assert.deepEqual(plain.worksheet.items.map((i) => i.idiom), plain.page.rows.slice(0, 10).map((r) => r.idiom));
    // Its meanings keep their ends together as the 熟語帳's do.
    assert.deepEqual(plain.worksheet.items.map((i) => i.imiTail), plain.page.rows.slice(0, 10).map((r) => r.imiTail));
    const [met, nothing, due] = of("NotebookUpdate");
    assert.deepEqual(met.worksheet.items.map((i) => i.idiom), met.page.rows.slice(0, 10).map((r) => r.idiom));
    assert.deepEqual([nothing.worksheet.items, due.page.rows, due.worksheet.items], [[], [], []]);
    // 学習の記録: both ranges, a value per day, today last.
    const [summary] = of("SummaryBox");
    assert.deepEqual(summary.charts.map((c) => [c.days, c.dates.length, c.learned.length, c.due.length]), [[30, 30, 30, 30], [90, 90, 90, 90]]);
    assert.deepEqual(summary.figures.map((f) => f.label), ["今日の復習", "覚えた", "出会った", "連続"]);
    // Met: the six of the attempt given up (which counts for nothing) and the six the next one
    // dealt, all on the day the dump plays.
    assert.equal(met.page.rows.length, 12);
    assert.ok(met.page.rows.every((r) => r.lastMet === "2027/01/02" && r.notReached === 0));
    assert.equal(nothing.page.nothingFound, true);
    assert.deepEqual(nothing.page.rows, []);
    const [shown, chosen] = of("Review");
    assert.equal(shown.rows.length, 6);
    // Each meaning's unbreakable end (the 熟語帳's and the review's alike): within its text,
    // never inside a word with a reading, and two characters at least, closing marks aside.
    for (const row of [...plain.page.rows, ...shown.rows]) {
      const text = row.imi.map((p) => p.t).join("");
      assert.ok(row.imiTail > 0 && row.imiTail < text.length, `${row.idiom}: ${row.imiTail} of ${text.length}`);
      let at = 0;
      for (const piece of row.imi) {
        if (piece.r !== undefined) assert.ok(row.imiTail <= at || row.imiTail >= at + piece.t.length, `${row.idiom} cuts ${piece.t}`);
        at += piece.t.length;
      }
      const characters = [...text.slice(row.imiTail)].filter((c) => !"、。」）".includes(c));
      assert.ok(characters.length >= 2, `${row.idiom}: ${text.slice(row.imiTail)}`);
    }
    const koto = plain.page.rows.filter((r) => r.imi.map((p) => p.t).join("").slice(r.imiTail) === "こと").length;
    assert.ok(koto > 50, `many meanings end in こと, kept together (${koto})`);
    assert.ok(shown.rows.every((r) => r.result === "open"));
    assert.deepEqual([shown.chosen, shown.activate, chosen.chosen, chosen.activate], [0, false, 2, true]);
  });

  test("both front ends' menu trees are as declared", () => {
    for (const host of ["desktop", "browser"]) {
      const menus = JSON.parse(run(["menus", host]));
      for (const top of menus) assert.equal(check("MenuTop", top), null, `${host} ${top.name}`);
    }
  });

  test("the core reads exactly the page events the declaration allows", () => {
    // Each candidate is valid or not by the schema; the core must agree, and read a valid one
    // back unchanged.
    const candidates = [
      { e: "close" }, { e: "ok" },
      { e: "font", name: "ＭＳ Ｐ明朝", style: 1 }, { e: "font", name: "", style: 1 },
      { e: "font", name: "a", style: 256 }, { e: "font", name: "a" },
      { e: "aboutLink" }, { e: "aboutPointer", over: "link" }, { e: "aboutPointer", over: "rest" },
      { e: "aboutPointer", over: "away" },
      ...["all", "met", "weak", "notYet", "due", "starred"].map((view) => ({ e: "view", view })),
      ...["table", "reading", "lastMet", "nextReview", "random"].map((order) => ({ e: "order", order })),
      { e: "search", text: "" }, { e: "search", text: "\"𠮷\"\\\n\r\t\u0001 かな" }, { e: "search" },
      { e: "row", idiom: "一石二鳥" }, { e: "row", idiom: 5 },
      { e: "close", extra: true }, { e: "reload" }, {},
    ];
    const read = run(["events"], candidates.map((c) => JSON.stringify(c)).join("\n") + "\n")
      .trim().split("\n").map((l) => JSON.parse(l));
    assert.equal(read.length, candidates.length);
    let valid = 0;
    candidates.forEach((c, i) => {
      const allowed = check("BoxEvent", c) === null;
      if (allowed) valid++;
      assert.deepEqual(read[i], allowed ? c : null, JSON.stringify(c));
    });
    // Every kind of event is among the valid ones.
    const kinds = schema.definitions.BoxEvent.oneOf.map((r) => schema.definitions[r.$ref.split("/").pop()].properties.e.const);
    assert.deepEqual([...new Set(candidates.filter((c) => check("BoxEvent", c) === null).map((c) => c.e))].sort(), kinds.sort());
    assert.ok(valid < candidates.length);
  });
});
