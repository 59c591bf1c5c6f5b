// The page's elements, by their test hook or their id. Only the views change them.

export const $ = (testId) => document.querySelector(`[data-testid="${testId}"]`);
export const byId = (id) => document.getElementById(id);

// Writes `text` into `element` only when it says something else: a status is announced
// when it changes, not at every draw.
export function showText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
