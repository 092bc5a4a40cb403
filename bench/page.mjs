// The page's costs in headless Chromium: the bytes of each of the page's
// files raw, gzip and brotli as the build compressed them; what the server
// sends on a first visit and on a second (when the page's worker has it all
// and only the check for a new version goes out); the time from navigation
// to the first frame; and, side by side for the same minute, the CPU time
// of the page's renderer while a game plays against that of a floor page
// that only draws a whole canvas of the same size ten times a second, with the
// pulses the game got in that minute; both at the device-pixel ratio asked
// (1 unless told), where the page's canvas holds a pixel a device pixel.
//
//   bash tools/web-build.sh && node bench/page.mjs [SECONDS [RATIO]]
//   (ZEM_PAGE=FOLDER measures another build's page)
import { existsSync, readFileSync, readdirSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { openbrowser, pagefolder } from "../tests/web/browser.mjs";

const seconds = Number(process.argv[2] ?? 60);
const viewport = { width: 800, height: 600, deviceScaleFactor: Number(process.argv[3] ?? 1) };

// The page's files and their compressed copies' sizes (raw where the build kept none).
function filesizes(dir = pagefolder) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory())
      return filesizes(path);
    if (/\.(gz|br)$/.test(entry.name))
      return [];
    const raw = statSync(path).size;
    const copy = (suffix) => existsSync(path + suffix) ? statSync(path + suffix).size : raw;
    return [{ name: relative(pagefolder, path), raw, gzip: copy(".gz"), brotli: copy(".br") }];
  });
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

// The floor page, its canvas width by height: the least page that paints a
// whole frame every pulse, drawn through an offscreen canvas, which costs
// some half of a canvas drawn as it is.
const floorpage = (width, height) => `<!doctype html><body style="margin:0;background:#000">
<canvas width="${width}" height="${height}"></canvas><script>
const context = document.querySelector("canvas").transferControlToOffscreen().getContext("2d");
const picture = context.createImageData(${width}, ${height});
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

function milliseconds(values) {
  const { min, median, max } = spread(values);
  return `min ${min.toFixed(1)} ms, median ${median.toFixed(1)} ms, max ${max.toFixed(1)} ms`;
}

// A visit in a new tab: the time to its first frame, once the page's worker is in charge.
async function visit(zem) {
  const page = await zem.browser.newPage();
  await page.goto(zem.address);
  await page.waitForFunction(() => performance.getEntriesByName("zem-first-frame").length > 0);
  const firstframe = await page.evaluate(() => performance.getEntriesByName("zem-first-frame")[0].startTime);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  // The check for a new version goes out on navigation; let it end.
  await new Promise((done) => setTimeout(done, 500));
  await page.close();
  return firstframe;
}

const sizes = filesizes();
console.log("file                       raw     gzip   brotli");
for (const size of sizes)
  console.log(`${size.name.padEnd(22)} ${String(size.raw).padStart(7)} ${String(size.gzip).padStart(8)} ${String(size.brotli).padStart(8)}`);
const total = (key) => sizes.reduce((sum, size) => sum + size[key], 0);
console.log(`${"all".padEnd(22)} ${String(total("raw")).padStart(7)} ${String(total("gzip")).padStart(8)} ${String(total("brotli")).padStart(8)}`);

const zem = await openbrowser();
const floor = await openbrowser();
try {
  const firstvisit = await visit(zem);
  const first = zem.transferred();
  const secondvisit = await visit(zem);
  const second = zem.transferred() - first;
  console.log(`transferred: first visit ${first} bytes, second visit ${second} bytes`);
  const later = [secondvisit];
  for (let run = 0; run < 4; ++run)
    later.push(await visit(zem));
  console.log(`navigation to first frame: first visit ${firstvisit.toFixed(1)} ms; later visits ${milliseconds(later)}`);

  const game = await zem.open({ viewport });
  const canvas = await game.$eval("canvas", (shown) => ({ width: shown.offscreen.width, height: shown.offscreen.height }));
  const blank = await floor.browser.newPage();
  await blank.setViewport(viewport);
  await blank.setContent(floorpage(canvas.width, canvas.height));
  await game.keyboard.press("Space");
  const zemstart = renderercpu(zem.browser.process().pid);
  const floorstart = renderercpu(floor.browser.process().pid);
  const pulsestart = await game.evaluate(() => window.zemtest.state().pulse);
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const pulses = await game.evaluate(() => window.zemtest.state().pulse) - pulsestart;
  const zemcpu = renderercpu(zem.browser.process().pid) - zemstart;
  const floorcpu = renderercpu(floor.browser.process().pid) - floorstart;
  console.log(`pulses in ${seconds} s: ${pulses}, canvas ${canvas.width}x${canvas.height} at ratio ${viewport.deviceScaleFactor}`);
  console.log(`renderer CPU in ${seconds} s: page ${zemcpu.toFixed(2)} s, floor ${floorcpu.toFixed(2)} s, ratio ${(zemcpu / floorcpu).toFixed(2)}`);
} finally {
  await zem.close();
  await floor.close();
}
