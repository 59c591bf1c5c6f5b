// The page's state under node: the question before the page is left, and the draws a
// handler asks for, each view drawn once at the end of its task with what was asked once.
import assert from "node:assert/strict";
import { it } from "node:test";

import {
  askForDraw, askForFill, askForFocus, drawViewsWith, notDownloaded, stampOf, state,
} from "./state.js";

it("asks before leaving only for a group file made and not downloaded as it is now", () => {
  const file = (name, made, id, version = 1) => ({ name, made, id, version });
  const cases = [
    [[], [], false],
    // The person's own files: lists and group files added.
    [[file("phone.txt", false, 1), file("MINE.GRP", false, 2)], [], false],
    // A list a run wrote to is no group file.
    [[file("phone.txt", true, 1)], [], false],
    [[file("AB0.GRP", true, 3)], [], true],
    [[file("AB0.GRP", true, 3)], ["3.1"], false],
    [[file("ab0.grp", true, 3)], [], true],
    // Written to again since it was downloaded.
    [[file("AB0.GRP", true, 3, 2)], ["3.1"], true],
    [[file("AB0.GRP", true, 3), file("AB1.GRP", true, 4)], ["3.1"], true],
  ];
  for (const [files, downloaded, asks] of cases) {
    assert.equal(notDownloaded({ folder: { files }, downloaded: new Set(downloaded) }), asks,
      JSON.stringify([files, downloaded]));
  }
  assert.equal(stampOf(file("AB0.GRP", true, 3, 2)), "3.2");
});

it("draws each view asked for once, in order, at the end of the task", async () => {
  const drawn = [];
  const seen = (name) => (now) => drawn.push([name, now.focus?.on, now.fill?.name]);
  drawViewsWith({ first: seen("first"), second: seen("second"), third: seen("third") });
  askForDraw("third");
  askForFocus("second", { on: "title" });
  askForFill({ name: "phone.txt" });
  askForDraw("third", "first");
  assert.deepEqual(drawn, [], "nothing is drawn within the task");
  await Promise.resolve();
  assert.deepEqual(drawn, [["first", "title", "phone.txt"], ["second", "title", "phone.txt"],
    ["third", "title", "phone.txt"]]);
  // What was asked once is done once.
  assert.equal(state.focus, null);
  assert.equal(state.fill, null);
  askForDraw("second");
  await Promise.resolve();
  assert.deepEqual(drawn.slice(3), [["second", undefined, undefined]]);
});
