#!/usr/bin/env node
// Makes the one-file page: web/index.html with its style sheet, its scripts, the
// programs' WebAssembly and the sample list inline, and a Content-Security-Policy that
// lets it run those and nothing else: no connection of any kind, no script from anywhere.
//   build_page.mjs PROGRAMS.wasm TABLES.js OUTPUT.html
// The scripts are the page's plain modules, joined in order with their imports of one
// another dropped: the page's module (page.js after program_tables.js, cp437.js, names.js
// and zip.js) and the workers' classic script (worker.js after program_tables.js,
// cp437.js, names.js and host.js). TABLES.js is program_tables.js, the tables the build
// writes from the programs' own C++.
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

// One script from modules that import each other: each module's imports of its
// neighbours go, and its exports become plain declarations.
function joinModules(names) {
  return names.map((name) => {
    const text = read(name)
      .replace(/^import \{[^}]*\} from "\.\/[a-z_0-9]+\.js";\n/gm, "")
      .replace(/^export (?=(const|let|function|async function|class) )/gm, "");
    if (/^\s*(import|export)\b/m.test(text)) {
      throw new Error(`${name}: an import or export the page's build cannot join`);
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
const page = `\n${joinModules(["program_tables.js", "cp437.js", "names.js", "zip.js",
  "page.js"])}`;
const worker = joinModules(["program_tables.js", "cp437.js", "names.js", "host.js",
  "worker.js"]);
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
