// The page's two workers (web/worker.js): the folder's holds the folder and runs asc2grp;
// the viewer's runs grpview on the file the viewer shows, even while a run goes on. Each
// answers its requests in turn.

import { byId } from "./dom.js";

export const workers = { folder: null, viewer: null };

// A worker of the script at `source`; each listing of the folder it sends goes to
// `onListing`.
function startWorker(source, onListing) {
  // Built: the worker's script is in the page. Unbuilt, its modules served over http:
  // the module beside this one.
  const worker = source ? new Worker(source) :
    new Worker(new URL("./worker.js", import.meta.url), { type: "module" });
  let nextId = 0;
  const waiting = new Map();  // request id -> { resolve, onOutput, onProgress }
  worker.onmessage = (event) => {
    const message = event.data;
    // Each listing holds the content of the files changed since the last one: every one
    // is taken.
    if (message.listing) onListing(message.listing);
    const request = waiting.get(message.id);
    if (!request) return;
    if (message.type === "output") {
      request.onOutput?.(message.stream, message.bytes);
      return;
    }
    if (message.type === "progress") {
      request.onProgress?.(message);
      return;
    }
    waiting.delete(message.id);
    request.resolve(message);
  };
  return {
    ask(message, { onOutput, onProgress } = {}) {
      const id = nextId++;
      return new Promise((resolve) => {
        waiting.set(id, { resolve, onOutput, onProgress });
        worker.postMessage({ ...message, id });
      });
    },
  };
}

export function startWorkers(onListing) {
  const source = byId("worker-source");
  const script = source &&
    URL.createObjectURL(new Blob([source.textContent], { type: "text/javascript" }));
  workers.folder = startWorker(script, onListing);
  workers.viewer = startWorker(script, onListing);
}

// The bytes the built page holds in the script element `id`, or, unbuilt, those of the
// file `address` beside it.
export async function bytesOfPage(id, address) {
  const embedded = byId(id);
  if (embedded) {
    const text = atob(embedded.textContent.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  const response = await fetch(new URL(address, document.baseURI));
  return new Uint8Array(await response.arrayBuffer());
}
