// Minifies the page's script in place, once the build has linked it: shorter
// local names and plainer code, the names the page and the wasm share kept.
//
//   node tools/webpage/minify.mjs FILE
import { readFileSync, writeFileSync } from "node:fs";
import { minify } from "terser";

const [file] = process.argv.slice(2);
if (!file) {
  console.error("usage: node tools/webpage/minify.mjs FILE");
  process.exit(2);
}
const { code } = await minify(readFileSync(file, "utf8"), { ecma: 2020, compress: true, mangle: true });
writeFileSync(file, code);
