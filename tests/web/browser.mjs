// The page in Debian's Chromium, headless, for the page's tests: the built
// page served from build-web/page/, a fresh browser profile for every browser, and
// the replay tool of the desktop build to say what the page must show.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "../../tools/webserve.mjs";

const root = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "../..");
export const pagefolder = process.env.ZEM_PAGE ?? join(root, "build-web/page");
const replaytool = process.env.ZEM_REPLAY ?? join(root, "build/tools/zem-replay");
const chromium = process.env.ZEM_CHROMIUM ?? "/usr/bin/chromium";

// The ranking's entry in the page's local storage, as the desktop names its file.
export const rankingkey = "settings/Nolv/zem.dat";

// The page of the folder given, the build's by default.
export async function openbrowser({ folder = pagefolder } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "zem-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0)
    args.push("--no-sandbox");
  const { server, address } = await serve(folder);
  const sockets = new Set();
  server.on("connection", (socket) => sockets.add(socket));
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  return {
    browser,
    address,
    // A new tab on the page, in a viewport when one is given; with hold, the
    // page's clock stands still until the test steps it.
    async open({ hold = false, search = "", viewport } = {}) {
      const page = await browser.newPage();
      if (viewport)
        await page.setViewport(viewport);
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      page.errors = errors;
      await page.goto(address + (hold ? "?hold" : search));
      await page.waitForFunction(() => window.zemtest?.state() !== null && document.querySelector("canvas"));
      return page;
    },
    // The bytes the server has sent so far, headers and all.
    transferred() {
      return [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
    },
    // The server ends, its open connections too, as when the network is gone.
    stopserving() {
      server.closeAllConnections();
      server.close();
    },
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The replay tool's state lines for a script, and its pictures for the pulses
// asked, at the scale asked; its settings folder holds the ranking file
// given, or none.
export function replay(script, { pictures = [], ranking, scale = 1 } = {}) {
  const folder = mkdtempSync(join(tmpdir(), "zem-replay-"));
  try {
    writeFileSync(join(folder, "script"), script.join("\n") + "\n");
    if (ranking !== undefined) {
      mkdirSync(join(folder, "Nolv"));
      writeFileSync(join(folder, "Nolv", "zem.dat"), ranking, "latin1");
    }
    const options = pictures.length ? ["--png", folder, "--png-at", pictures.join(","), "--scale", String(scale)] : [];
    const lines = execFileSync(replaytool, [...options, join(folder, "script")],
      { encoding: "utf8", maxBuffer: 1 << 28, env: { ...process.env, XDG_CONFIG_HOME: folder } });
    const png = Object.fromEntries(pictures.map((pulse) =>
      [pulse, readFileSync(join(folder, `pulse-${String(pulse).padStart(6, "0")}.png`)).toString("base64")]));
    return { states: lines.trim().split("\n").map((line) => JSON.parse(line)), png };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Runs compare in the page on the pixels of a PNG picture (base64) and those
// of the main canvas, both as ImageData, and the arguments given; gives what
// it returns. Compare goes to the page as its text, so it must stand alone.
export function comparecanvas(page, picture, compare, ...args) {
  return page.evaluate(async (picture, compare, args) => {
    const image = new Image();
    image.src = "data:image/png;base64," + picture;
    await image.decode();
    const scratch = document.createElement("canvas");
    scratch.width = image.width;
    scratch.height = image.height;
    scratch.getContext("2d").drawImage(image, 0, 0);
    const canvas = document.querySelector("canvas");
    const pixels = (c) => c.getContext("2d").getImageData(0, 0, c.width, c.height);
    return new Function(`return ${compare}`)()(pixels(scratch), pixels(canvas), ...args);
  }, picture, String(compare), args);
}

// Lets the page handle the events sent so far: its queue runs soon after each event.
export async function settle(page) {
  await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
}

// The keys a replay script gives for a pulse, pressed as the browser's keys.
const browserkeys = { left: "ArrowLeft", right: "ArrowRight", up: "ArrowUp", down: "ArrowDown", enter: "Enter", 32: "Space" };

// Plays a replay script on the held page: before each pulse its keys (as
// the browser's keys, or as press gives them), then the pulse; gives the
// page's state line after every pulse.
export async function play(page, script, press = (word) => page.keyboard.press(browserkeys[word] ?? word)) {
  const events = new Map();
  let last = 1;
  for (const line of script) {
    const [pulse, kind, ...words] = line.split(" ");
    if (kind === "end")
      last = Number(pulse);
    else
      events.set(Number(pulse), [...(events.get(Number(pulse)) ?? []), ...words]);
  }
  const states = [];
  for (let pulse = 1; pulse <= last;) {
    for (const word of events.get(pulse) ?? [])
      await press(word);
    await settle(page);
    // The pulses up to the next key press run in one go.
    let until = pulse;
    while (until < last && !events.has(until + 1))
      ++until;
    states.push(...await page.evaluate((count) => Array.from({ length: count }, () => {
      window.zemtest.step(1);
      return window.zemtest.state();
    }), until - pulse + 1));
    pulse = until + 1;
  }
  return states;
}
