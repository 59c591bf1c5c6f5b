#!/usr/bin/env node
// Makes the one-file page: web/index.html with its style sheet, its scripts, the
// programs' WebAssembly and the sample list inline, and a Content-Security-Policy that
// lets it run those and nothing else: no connection of any kind, no script from anywhere.
//   build_page.mjs PROGRAMS.wasm TABLES.js OUTPUT.html
// The scripts are the page's plain modules, each joined after the modules it imports, with
// those imports dropped: the page's module (page.js and what it imports) and the workers'
// classic script (worker.js and what it imports). TABLES.js is program_tables.js, the
// tables the build writes from the programs' own C++, which a module imports as any other.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import url from "node:url";

const here = path.dirname(url.fileURLToPath(import.meta.url));
const [wasmPath, tablesPath, outputPath] = process.argv.slice(2);
if (!wasmPath || !tablesPath || !outputPath) {
  console.error("usage: build_page.mjs PROGRAMS.wasm TABLES.js OUTPUT.html");
  process.exit(2);
}

const read = (name) => fs.readFileSync(name === "program_tables.js" ? tablesPath :
  path.join(here, name), "utf8");

const Imports = /^import \{[^}]*\} from "\.\/([a-z_0-9]+\.js)";\n/gm;

// The modules `entry` needs, each after the modules it imports, and `entry` last.
function modulesOf(entry, order = [], importers = []) {
  if (importers.includes(entry)) {
    throw new Error(`${[...importers, entry].join(" imports ")}: a cycle`);
  }
  if (order.includes(entry)) return order;
  for (const [, name] of read(entry).matchAll(Imports)) {
    modulesOf(name, order, [...importers, entry]);
  }
  order.push(entry);
  return order;
}

// One script from `entry` and the modules it imports: each module's imports of its
// neighbours go, and its exports become plain declarations, all in one scope, where no
// two modules may declare the same name.
function joinModules(entry) {
  const declared = new Map();  // name -> the module that declares it
  return modulesOf(entry).map((name) => {
    const text = read(name)
      .replace(Imports, "")
      .replace(/^export (?=(const|let|function|async function|class) )/gm, "");
    if (/^\s*(import|export)\b/m.test(text)) {
      throw new Error(`${name}: an import or export the page's build cannot join`);
    }
    for (const [, each] of text.matchAll(/^(?:const|let|(?:async )?function|class) ([\w$]+)/gm)) {
      if (declared.has(each)) {
        throw new Error(`${name} and ${declared.get(each)} both declare ${each}`);
      }
      declared.set(each, name);
    }
    return `// ${name}\n${text}`;
  }).join("\n");
}

function inline(text, what) {
  if (/<\/script|<!--/i.test(text)) throw new Error(`${what} holds text that ends a script`);
  return text;
}

const hash = (text) => `'sha256-${crypto.createHash("sha256").update(text).digest("base64")}'`;

const style = `\n${read("style.css")}`;
const page = `\n${joinModules("page.js")}`;
const worker = joinModules("worker.js");
const wasm = fs.readFileSync(wasmPath).toString("base64");
// The README's sample list, byte for byte (its CR LF line ends would not survive as text).
const sample = fs.readFileSync(path.join(here, "../examples/phone.txt")).toString("base64");

const policy = [
  "default-src 'none'",
  `script-src ${hash(page)} 'wasm-unsafe-eval'`,
  // The workers' script is the page's own text, handed to them as a blob: URL; no other
  // script may come from one.
  "worker-src blob:",
  `style-src ${hash(style)}`,
  "connect-src 'none'",
  // The page's icon is an empty one of its own, so no browser asks a server for one.
  "img-src data:",
  "form-action 'none'",
  "base-uri 'none'",
].join("; ");

let html = read("index.html");
const replace = (from, to) => {
  if (!html.includes(from)) throw new Error(`index.html lacks ${from}`);
  html = html.replace(from, () => to);
};
replace("@CONTENT_SECURITY_POLICY@", policy);
replace('<link rel="stylesheet" href="style.css">', `<style>${inline(style, "style.css")}</style>`);
replace('<script type="module" src="page.js"></script>',
  `<script type="application/octet-stream" id="programs-wasm">${wasm}</script>\n` +
  `<script type="application/octet-stream" id="sample-list">${sample}</script>\n` +
  `<script type="text/plain" id="worker-source">${inline(worker, "the worker")}</script>\n` +
  `<script type="module">${inline(page, "the page's script")}</script>`);
fs.writeFileSync(outputPath, html);
