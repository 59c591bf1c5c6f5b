// The names of the folder's files, as the page, its workers and the node runner keep them:
// a byte string, one character for each byte of the name as the program has it (code page
// 437), so any name the program can make has a key. These two are the only way between a
// name's bytes and its key.

export function bytesToName(bytes) {
  let name = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    name += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return name;
}

export function nameToBytes(name) {
  const bytes = new Uint8Array(name.length);
  for (let i = 0; i < name.length; ++i) bytes[i] = name.charCodeAt(i) & 0xff;
  return bytes;
}
