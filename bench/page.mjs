// The page's costs in headless Chromium: what a browser fetches (gzip), the
// time from navigation to the first frame, and, side by side for the same
// minute, the CPU time of the page's renderer while a game plays against that
// of a floor page that only draws a canvas of the same size ten times a
// second, with the pulses the game got in that minute.
//
//   bash tools/web-build.sh && node bench/page.mjs [SECONDS]
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { openbrowser, pagefolder } from "../tests/web/browser.mjs";

const seconds = Number(process.argv[2] ?? 60);
const fetched = ["index.html", "index.js", "index.wasm", "index.data"];

function transfersize() {
  const sizes = Object.fromEntries(fetched.map((name) => {
    const bytes = readFileSync(join(pagefolder, name));
    return [name, { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length }];
  }));
  const total = Object.values(sizes).reduce((sum, size) => sum + size.gzip, 0);
  return { sizes, total };
}

// The CPU time, in seconds, of every renderer process under the browser's.
function renderercpu(browserpid) {
  const ticks = 100;
  const processes = readdirSync("/proc").filter((name) => /^\d+$/.test(name)).map((pid) => {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      return { pid: Number(pid), parent: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / ticks,
        renderer: readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer") };
    } catch {
      return null;
    }
  }).filter(Boolean);
  const under = new Set([browserpid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const p of processes)
      if (!under.has(p.pid) && under.has(p.parent)) {
        under.add(p.pid);
        grown = true;
      }
  }
  return processes.filter((p) => p.renderer && under.has(p.pid)).reduce((sum, p) => sum + p.cpu, 0);
}

const floorpage = `<!doctype html><body style="margin:0;background:#000">
<canvas width="376" height="476"></canvas><script>
const context = document.querySelector("canvas").getContext("2d");
const picture = context.createImageData(376, 476);
let frame = 0;
setInterval(() => {
  picture.data.fill(++frame & 255);
  context.putImageData(picture, 0, 0);
}, 100);
</script></body>`;

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted.at(-1) };
}

const size = transfersize();
console.log(`transfer (gzip): ${size.total} bytes`, JSON.stringify(size.sizes));

const zem = await openbrowser();
const floor = await openbrowser();
try {
  const firstframes = [];
  for (let run = 0; run < 5; ++run) {
    const page = await zem.browser.newPage();
    await page.goto(zem.address);
    await page.waitForFunction(() => performance.getEntriesByName("zem-first-frame").length > 0);
    firstframes.push(await page.evaluate(() => performance.getEntriesByName("zem-first-frame")[0].startTime));
    await page.close();
  }
  const first = spread(firstframes);
  console.log(`navigation to first frame: min ${first.min.toFixed(1)} ms, median ${first.median.toFixed(1)} ms, max ${first.max.toFixed(1)} ms`);

  const game = await zem.open();
  const blank = await floor.browser.newPage();
  await blank.setContent(floorpage);
  await game.keyboard.press("Space");
  const zemstart = renderercpu(zem.browser.process().pid);
  const floorstart = renderercpu(floor.browser.process().pid);
  const pulsestart = await game.evaluate(() => window.zemtest.state().pulse);
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const pulses = await game.evaluate(() => window.zemtest.state().pulse) - pulsestart;
  const zemcpu = renderercpu(zem.browser.process().pid) - zemstart;
  const floorcpu = renderercpu(floor.browser.process().pid) - floorstart;
  console.log(`pulses in ${seconds} s: ${pulses}`);
  console.log(`renderer CPU in ${seconds} s: page ${zemcpu.toFixed(2)} s, floor ${floorcpu.toFixed(2)} s, ratio ${(zemcpu / floorcpu).toFixed(2)}`);
} finally {
  await zem.close();
  await floor.close();
}
