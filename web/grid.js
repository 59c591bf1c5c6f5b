// Where a key moves within the folder's table, a grid (the ARIA grid pattern): the arrow
// keys to the next item and row, Page Up and Down ten rows, Home and End a row's ends,
// with Ctrl the folder's first item and its last row's last. A plain function of places.

export const PageRows = 10;

// The grid's own heading row counts among its rows, as assistive technology counts them:
// the table says it has one row more than the folder has files, and the file at `index`
// is row index + 2, so that a screen reader tells a row's place among all of them,
// whichever rows it has been given.
export const HeadingRows = 1;

export function gridRowCount(files) {
  return files + HeadingRows;
}

export function gridRowIndex(index) {
  return index + HeadingRows + 1;
}

// The place { row, column } that `key` (with Ctrl when `ctrl`) moves to from `at` in a
// grid of `rows` rows of `columns` items each, kept within it; null for a key the grid
// leaves to the browser.
export function gridMove(key, ctrl, at, rows, columns) {
  let { row, column } = at;
  switch (key) {
    case "ArrowLeft": column -= 1; break;
    case "ArrowRight": column += 1; break;
    case "ArrowUp": row -= 1; break;
    case "ArrowDown": row += 1; break;
    case "PageUp": row -= PageRows; break;
    case "PageDown": row += PageRows; break;
    case "Home":
      if (ctrl) row = 0;
      column = 0;
      break;
    case "End":
      if (ctrl) row = rows - 1;
      column = columns - 1;
      break;
    default: return null;
  }
  return { row: Math.max(0, Math.min(rows - 1, row)),
    column: Math.max(0, Math.min(columns - 1, column)) };
}
