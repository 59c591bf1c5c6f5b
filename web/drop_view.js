// Drops: files dropped anywhere in the window go into the folder. While they are dragged
// over it (state.dragDepth), the folder is marked and a note at the window's edge says
// where they will land. Text dragged within the page is left to the browser.

// What a drop brings of one item, taken while the drop is handled, for only then are they
// there: the file, and the way to a folder's files. Chromium reads a dropped folder through
// its handle, which it gives in a page opened from disk too; Firefox through its entry.
function droppedItem(item) {
  const handle = item.getAsFileSystemHandle?.() ?? null;
  return { handle, entry: handle ? null : item.webkitGetAsEntry?.() ?? null,
    file: item.getAsFile() };
}

// The files a drop brings: the files themselves, and of a folder the files directly in it.
async function droppedFiles(items) {
  const files = [];
  for (const { handle, entry, file } of items) {
    const opened = await handle?.catch(() => null);
    if (opened?.kind === "directory") {
      for await (const inner of opened.values()) {
        if (inner.kind === "file") files.push(await inner.getFile());
      }
    } else if (entry?.isDirectory) {
      files.push(...await filesInEntry(entry));
    } else if (file) {
      files.push(file);
    }
  }
  return files;
}

async function filesInEntry(folder) {
  const reader = folder.createReader();
  const files = [];
  for (;;) {
    const entries = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (entries.length === 0) return files;
    for (const entry of entries.filter((each) => each.isFile)) {
      files.push(await new Promise((resolve, reject) => entry.file(resolve, reject)));
    }
  }
}

export function drawDrops(state) {
  document.documentElement.classList.toggle("dropping", state.dragDepth > 0);
}

export function listenDrops(actions) {
  const bringsFiles = (event) => event.dataTransfer?.types.includes("Files") ?? false;
  document.addEventListener("dragenter", (event) => {
    if (!bringsFiles(event)) return;
    event.preventDefault();
    actions.dragEntered();
  });
  document.addEventListener("dragover", (event) => {
    if (bringsFiles(event)) event.preventDefault();
  });
  document.addEventListener("dragleave", (event) => {
    if (bringsFiles(event)) actions.dragLeft();
  });
  document.addEventListener("drop", (event) => {
    if (!bringsFiles(event)) return;
    event.preventDefault();
    const at = performance.timeOrigin + performance.now();
    const items = [...(event.dataTransfer?.items ?? [])].filter((item) => item.kind === "file")
      .map(droppedItem);
    actions.dropped();
    droppedFiles(items).then((files) => actions.addFiles(files, at));
  });
}
