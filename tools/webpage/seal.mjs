// Makes the built page ready to serve: writes its service worker with the
// page's files, the digest of each, and the build's version (a digest of
// them all, so any change makes a new one), keeps beside every file that compresses its gzip
// and brotli copies for the server to send, and touches the stamp that says
// the page is sealed. The files the page starts and plays with, and the
// manifest's icons, are kept by the worker when it installs; the others
// (index.html by that name, the faces' licence) when they are first asked
// for.
//
//   node tools/webpage/seal.mjs WORKER FOLDER STAMP START... --later LATER...
import { createHash } from "node:crypto";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [template, folder, stamp, ...names] = process.argv.slice(2);
const split = names.indexOf("--later");
if (!template || !folder || !stamp || split < 1) {
  console.error("usage: node tools/webpage/seal.mjs WORKER FOLDER STAMP START... --later LATER...");
  process.exit(2);
}
const start = names.slice(0, split);
const later = names.slice(split + 1);
const worker = "serviceworker.js";
const copies = [
  { suffix: ".gz", compress: (bytes) => gzipSync(bytes, { level: 9 }) },
  { suffix: ".br", compress: (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }) },
];

// Writes the file only when its bytes change, so that an unchanged file
// keeps its time and the browser's copy stays good.
function keep(path, bytes) {
  if (!existsSync(path) || !readFileSync(path).equals(bytes))
    writeFileSync(path, bytes);
}

const files = [...start, ...later];
const digest = createHash("sha256");
for (const name of files)
  digest.update(name).update("\0").update(readFileSync(join(folder, name)));
const version = digest.digest("hex").slice(0, 16);
// Each file's name with the SHA-256 digest of its bytes, which the worker
// checks what it fetches against; the page itself, "./", is index.html.
const digested = (name) => [name, createHash("sha256").update(readFileSync(join(folder, name === "./" ? "index.html" : name))).digest("hex")];
const source = readFileSync(template, "utf8")
  .replace("@VERSION@", version)
  .replace("@START@", JSON.stringify(["./", ...start].map(digested)))
  .replace("@LATER@", JSON.stringify(later.map(digested)));
keep(join(folder, worker), Buffer.from(source));

for (const name of [...files, worker]) {
  const bytes = readFileSync(join(folder, name));
  for (const copy of copies) {
    const compressed = copy.compress(bytes);
    const path = join(folder, name + copy.suffix);
    if (compressed.length < bytes.length)
      keep(path, compressed);
    else
      rmSync(path, { force: true });
  }
}
writeFileSync(stamp, version + "\n");
