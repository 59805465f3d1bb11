// Makes web/src/wire.ts, the page's types of the messages between the core and the page, from
// their one declaration, web/wire/wire.schema.json. build-web.sh runs it before the page is
// compiled; with --check it only says whether the checked-in file is current.
//   node web/tools/wire-types.mjs [--check]
// It knows the part of JSON Schema that file uses: objects, arrays, enums, const, oneOf, $ref.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const schemaFile = path.join(here, "..", "wire", "wire.schema.json");
export const typesFile = path.join(here, "..", "src", "wire.ts");

function comment(text, indent = "") {
  return text ? `${indent}// ${text.replace(/\n/g, `\n${indent}// `)}\n` : "";
}

function typeOf(s) {
  if (s.$ref) {
    const m = /^#\/definitions\/(\w+)$/.exec(s.$ref);
    if (!m) throw new Error(`unknown reference ${s.$ref}`);
    return m[1];
  }
  if (s.const !== undefined) return JSON.stringify(s.const);
  if (s.enum) return s.enum.map((v) => JSON.stringify(v)).join(" | ");
  if (s.oneOf) return s.oneOf.map(typeOf).join(" | ");
  switch (s.type) {
    case "string": return "string";
    case "integer": case "number": return "number";
    case "boolean": return "boolean";
    case "null": return "null";
    case "array": {
      const item = typeOf(s.items);
      // A fixed number of items: a tuple.
      if (s.minItems !== undefined && s.minItems === s.maxItems) return `[${Array(s.minItems).fill(item).join(", ")}]`;
      return /[ |]/.test(item) ? `Array<${item}>` : `${item}[]`;
    }
    case "object": return objectBody(s, "");
    default: throw new Error(`no type for ${JSON.stringify(s)}`);
  }
}

function objectBody(s, indent) {
  const required = new Set(s.required || []);
  let body = "{\n";
  for (const [name, p] of Object.entries(s.properties || {})) {
    body += comment(p.description, `${indent}  `);
    body += `${indent}  ${name}${required.has(name) ? "" : "?"}: ${typeOf(p)};\n`;
  }
  return `${body}${indent}}`;
}

export function generate(schema) {
  let out = "// The messages between the game core and the page: made by web/tools/wire-types.mjs from\n" +
    "// web/wire/wire.schema.json, their one declaration. Do not edit; change the schema.\n";
  out += comment(schema.description);
  for (const [name, s] of Object.entries(schema.definitions)) {
    out += "\n" + comment(s.description);
    if (s.type === "object" && !s.oneOf) out += `export interface ${name} ${objectBody(s, "")}\n`;
    else out += `export type ${name} = ${typeOf(s)};\n`;
  }
  return out;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const text = generate(JSON.parse(fs.readFileSync(schemaFile, "utf8")));
  if (process.argv.includes("--check")) {
    const current = fs.existsSync(typesFile) ? fs.readFileSync(typesFile, "utf8") : "";
    if (current !== text) {
      console.error(`${typesFile} is not made from ${schemaFile}: run node web/tools/wire-types.mjs`);
      process.exit(1);
    }
  } else {
    fs.writeFileSync(typesFile, text);
  }
}
