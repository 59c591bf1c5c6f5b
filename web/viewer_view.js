// The viewer: grpview's table of the file state.viewer.shown, its verdict and its first
// fault, with the way to save it as a list.

import { shownText } from "./cp437.js";
import { $, byId, showText } from "./dom.js";
import { shownName } from "./folder_names.js";
import { verdictText } from "./wording.js";

function cell(tag, text) {
  const element = document.createElement(tag);
  element.textContent = text;
  return element;
}

// The table carries the file it was drawn from (`drawnFrom`): a draw for anything else
// (a refusal to save) leaves the table and its verdict as they are.
export function drawViewer(state) {
  const { shown, refused } = state.viewer;
  const table = $("viewer");
  byId("viewer-section").hidden = shown === null;
  if (shown && table.drawnFrom !== shown) {
    table.drawnFrom = shown;
    const { file } = shown;
    byId("viewer-title").textContent = shownName(shown.name);
    table.dataset.verdict = file.valid ? "valid" : "invalid";
    byId("viewer-verdict").textContent = verdictText(file);
    table.querySelector("tbody").replaceChildren(...(file.entries ?? []).map((entry, i) => {
      const row = document.createElement("tr");
      row.append(cell("th", String(i + 1)), cell("td", shownText(entry.column1)),
        cell("td", shownText(entry.column2)), cell("td", shownText(entry.column3)),
        cell("td", shownText(entry.column4)));
      row.firstChild.scope = "row";
      return row;
    }));
    byId("save-list").disabled = !file.valid;
  }
  showText(byId("list-refused"), refused);
  if (state.focus?.view === "viewer") byId("viewer-title").focus();
}

export function listenViewer(actions) {
  byId("save-list").addEventListener("click", () => actions.saveAsList(byId("list-utf8").checked));
  byId("close-viewer").addEventListener("click", () => actions.closeViewer());
}
