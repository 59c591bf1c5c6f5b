// The run: its answers, the Run button, what the status beside it says while a run goes
// and at its end (state.run), the console's exit status, and the UTF-8 switch the end may
// offer. The skip link past the folder leads here.

import { $, byId, showText } from "./dom.js";
import { ListHint } from "./run_end.js";

function drawFill(fill) {
  const name = $("answer-name");
  if (fill.name !== undefined && (fill.replacing === undefined || name.value === fill.replacing)) {
    name.value = fill.name;
  }
  if (fill.id !== undefined) $("answer-id").value = fill.id;
}

// Focus goes where it is asked to: `onlyIfLost` when the run's end asks, so that focus
// the person took elsewhere while the run went (the viewer, say) stays there. Focus is
// lost with the Run button, disabled while the run went, or left in the answers or on the
// sample's button.
function drawRunFocus(focus) {
  const active = document.activeElement;
  const lost = !active || active === document.body || byId("run-form").contains(active) ||
    active === $("sample");
  if (focus.onlyIfLost && !lost) return;
  const target = { "answer-name": $("answer-name"), "answer-id": $("answer-id"),
    "utf8": $("utf8"), "run-status": byId("run-status"), "run-title": byId("run-title") }[focus.on];
  target.focus();
}

// The program's hints of the last run, one paragraph each; the one that offers the UTF-8
// switch describes the switch.
function drawHints(run) {
  const box = byId("run-hints");
  if (box.children.length === run.hints.length &&
    run.hints.every((hint, i) => box.children[i].textContent === hint)) return;
  box.replaceChildren(...run.hints.map((hint) => {
    const shown = document.createElement("p");
    shown.textContent = hint;
    if (hint.startsWith(ListHint)) shown.id = "utf8-hint";
    return shown;
  }));
}

export function drawRun(state) {
  const { run } = state;
  const idle = state.ready && !run.running;
  $("run").disabled = !idle;
  $("sample").disabled = !idle;
  showText($("run"), run.running ? "Running…" : "Run asc2grp");
  showText(byId("run-status"), run.status);
  showText(byId("run-progress"), run.progress);
  const shown = $("console");
  if (run.exitStatus === null) {
    shown.removeAttribute("data-exit-status");
  } else {
    shown.dataset.exitStatus = String(run.exitStatus);
  }
  drawHints(run);
  byId("utf8-field").classList.toggle("offered", run.offered);
  // Offered, the switch is described by the hint that offers it, where focus goes.
  if (run.offered) {
    $("utf8").setAttribute("aria-describedby", "utf8-hint");
  } else {
    $("utf8").removeAttribute("aria-describedby");
  }
  if (state.fill) drawFill(state.fill);
  if (state.focus?.view === "run") drawRunFocus(state.focus);
  if (state.ready) document.documentElement.dataset.ready = "true";
}

export function listenRun(actions) {
  byId("run-form").addEventListener("submit", (event) => {
    event.preventDefault();
    actions.runConverter({ name: $("answer-name").value, id: $("answer-id").value });
  });
  $("answer-name").addEventListener("input", () => actions.nameTyped());
  const utf8 = $("utf8");
  // The switch as the browser gives it (it may keep it from the page's last visit).
  actions.utf8Switched(utf8.checked);
  utf8.addEventListener("change", () => actions.utf8Switched(utf8.checked));
  $("sample").addEventListener("click", () => actions.trySample());
  byId("skip").addEventListener("click", (event) => {
    event.preventDefault();
    actions.skipToConsole();
  });
}
