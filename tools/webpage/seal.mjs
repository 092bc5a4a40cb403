// Makes the built page ready to serve: writes its service worker with the
// list of the page's files and the build's version (a digest of those
// files, so any change makes a new one), then keeps beside every file that
// compresses its gzip and brotli copies for the server to send.
//
//   node tools/webpage/seal.mjs WORKER FOLDER
import { createHash } from "node:crypto";
import { existsSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [template, folder] = process.argv.slice(2);
if (!template || !folder) {
  console.error("usage: node tools/webpage/seal.mjs WORKER FOLDER");
  process.exit(2);
}
const worker = "serviceworker.js";
const copies = [
  { suffix: ".gz", compress: (bytes) => gzipSync(bytes, { level: 9 }) },
  { suffix: ".br", compress: (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }) },
];

// The page's files below the folder, as addresses relative to it, in order.
function pagefiles(dir = folder) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory())
      return pagefiles(path);
    const name = relative(folder, path);
    return name === worker || copies.some((copy) => name.endsWith(copy.suffix)) ? [] : [name];
  }).sort();
}

// Writes the file only when its bytes change, so that an unchanged file
// keeps its time and the browser's copy stays good.
function keep(path, bytes) {
  if (!existsSync(path) || !readFileSync(path).equals(bytes))
    writeFileSync(path, bytes);
}

const files = pagefiles();
const digest = createHash("sha256");
for (const name of files)
  digest.update(name).update("\0").update(readFileSync(join(folder, name)));
const version = digest.digest("hex").slice(0, 16);
const source = readFileSync(template, "utf8")
  .replace("@VERSION@", version)
  .replace("@FILES@", JSON.stringify(["./", ...files]));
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
