// The folder's names under node: what a given name becomes in the folder, the short name
// a list is offered, and the folder's order.
import assert from "node:assert/strict";
import { it } from "node:test";

import {
  baseName, folderName, inFolderOrder, namesForAdding, needsShortName, shortName, shownName,
} from "./folder_names.js";

it("keeps the last part of a name given with a path, and no name for . or ..", () => {
  const cases = [
    ["list.txt", "list.txt"], ["../up.GRP", "up.GRP"], ["/abs.GRP", "abs.GRP"],
    ["C:\\dos\\drive.GRP", "drive.GRP"], ["sub\\back.GRP", "back.GRP"], ["D:dot.GRP", "dot.GRP"],
    ["a/b/", ""], ["..", ""], ["sub/.", ""], ["", ""], ["..a", "..a"], ["a:b.txt", "b.txt"],
    ["ab:c.txt", "ab:c.txt"],
  ];
  for (const [given, base] of cases) assert.equal(baseName(given), base, given);
});

it("offers a short name only to a name the program cannot be given", () => {
  const cases = [
    ["phone.txt", false], ["phone-24.txt", false], ["abcdefghijkl", false],
    ["phone-list.txt", true], ["abcdefghijklm", true], ["liste €.txt", true],
    ["Änders.txt", false], ["é".repeat(12), false], ["é".repeat(13), true],
  ];
  for (const [name, needs] of cases) assert.equal(needsShortName(name), needs, name);
});

it("makes a short name as DOS does, with ~1, ~2 while the name is taken", () => {
  const none = () => false;
  const cases = [
    ["phone-list-2024.txt", none, "phone-li.txt"],
    ["liste €.txt", none, "liste_.txt"],
    ["my.list.of.names.text", none, "mylistof.tex"],
    ["no extension at all", none, "noextens"],
    [".hidden-list-file", none, "hidden-l"],
    ["€€€.txt", none, "___.txt"],
    ["phone-list-2025.txt", (name) => name === "phone-li.txt", "phone-~1.txt"],
    ["phone-list-2026.txt", (name) => ["phone-li.txt", "phone-~1.txt"].includes(name),
      "phone-~2.txt"],
  ];
  for (const [long, taken, short] of cases) assert.equal(shortName(long, taken), short, long);
});

it("names each file of an add, against the folder and the add's other files", () => {
  const given = ["../phone-list-2024.txt", "phone-list-2025.txt", "a-long-group-name.GRP",
    "..", "É0.GRP", "short.txt"];
  assert.deepEqual(namesForAdding(given, ["phone-li.txt"]), [
    { base: "phone-list-2024.txt", name: "phone-~1.txt", offered: true },
    { base: "phone-list-2025.txt", name: "phone-~2.txt", offered: true },
    { base: "a-long-group-name.GRP", name: "a-long-group-name.GRP", offered: false },
    null,
    { base: "É0.GRP", name: "\x900.GRP", offered: false },
    { base: "short.txt", name: "short.txt", offered: false },
  ]);
});

it("names a file by its code page 437 bytes, and shows it escaped", () => {
  assert.equal(folderName("ÉÄ0.GRP"), "\x90\x8e0.GRP");
  assert.equal(shownName("\x90\x8e0.GRP"), "ÉÄ0.GRP");
  assert.equal(shownName("A\\B0.GRP"), "A\\\\B0.GRP");
  assert.equal(shownName("ctl\x01.GRP"), "ctl\\x01.GRP");
});

it("lists the lists first, then the group files, in the order a person reads them", () => {
  const names = ["AB10.GRP", "b.txt", "AB2.GRP", "a10.txt", "É0.GRP", "Zoë.txt", "F0.GRP",
    "élan.txt", "AB1.GRP", "a2.txt", "E1.GRP", "Émile.txt", "ÉB0.GRP", "zed.txt", "EA0.GRP",
    "eve.txt", "Ab.txt", "ab.txt"].map(folderName);
  assert.deepEqual(inFolderOrder(names.map((name) => ({ name }))).map(({ name }) =>
    shownName(name)), [
    "a2.txt", "a10.txt", "ab.txt", "Ab.txt", "b.txt", "élan.txt", "Émile.txt", "eve.txt",
    "zed.txt", "Zoë.txt",
    "AB1.GRP", "AB2.GRP", "AB10.GRP", "É0.GRP", "E1.GRP", "EA0.GRP", "ÉB0.GRP", "F0.GRP"]);
});
