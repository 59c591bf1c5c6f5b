// The folder's grid under node: where each key moves from an item, within the grid.
import assert from "node:assert/strict";
import { it } from "node:test";

import { gridMove, gridRowCount, gridRowIndex } from "./grid.js";

it("moves by the arrow keys, ten rows a page, to a row's and the folder's ends", () => {
  // A folder of 1002 rows of 4 items: the name and three buttons.
  const cases = [
    ["ArrowDown", false, [0, 0], [1, 0]],
    ["ArrowUp", false, [5, 2], [4, 2]],
    ["ArrowRight", false, [5, 2], [5, 3]],
    ["ArrowLeft", false, [5, 2], [5, 1]],
    ["PageDown", false, [0, 0], [10, 0]],
    ["PageDown", false, [991, 3], [1001, 3]],
    ["PageUp", false, [1001, 3], [991, 3]],
    ["PageUp", false, [20, 1], [10, 1]],
    ["Home", false, [7, 3], [7, 0]],
    ["End", false, [7, 0], [7, 3]],
    // With Ctrl, the grid's first item and its last row's last, from anywhere.
    ["Home", true, [7, 3], [0, 0]],
    ["Home", true, [0, 2], [0, 0]],
    ["End", true, [7, 1], [1001, 3]],
    ["End", true, [1001, 0], [1001, 3]],
    // At the grid's edges a move stays within it.
    ["ArrowUp", false, [0, 1], [0, 1]],
    ["ArrowDown", false, [1001, 1], [1001, 1]],
    ["ArrowLeft", false, [3, 0], [3, 0]],
    ["ArrowRight", false, [3, 3], [3, 3]],
    ["PageUp", false, [4, 0], [0, 0]],
    ["PageDown", false, [995, 0], [1001, 0]],
  ];
  for (const [key, ctrl, [row, column], to] of cases) {
    assert.deepEqual(gridMove(key, ctrl, { row, column }, 1002, 4), { row: to[0], column: to[1] },
      `${ctrl ? "Ctrl+" : ""}${key} from ${row}, ${column}`);
  }
});

it("leaves every other key to the browser", () => {
  for (const key of ["Tab", "Enter", " ", "Escape", "a"]) {
    assert.equal(gridMove(key, false, { row: 3, column: 1 }, 10, 4), null, key);
  }
});

it("numbers the rows as assistive technology counts them, the heading row first", () => {
  // 1000 group files and their list: 1001 files, 1002 rows with the heading's.
  assert.equal(gridRowCount(1001), 1002);
  assert.equal(gridRowCount(0), 1);
  for (const [index, row] of [[0, 2], [1, 3], [698, 700], [1000, 1002]]) {
    assert.equal(gridRowIndex(index), row, `the file at ${index}`);
  }
});
