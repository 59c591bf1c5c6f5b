// The few lines for a newcomer, open or folded (state.about).

import { byId } from "./dom.js";

export function drawAbout(state) {
  const about = byId("about");
  if (about.open !== state.about.open) about.open = state.about.open;
}

export function listenAbout(actions) {
  const about = byId("about");
  about.addEventListener("toggle", () => actions.aboutToggled(about.open));
}
