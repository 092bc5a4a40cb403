// The page in a browser engine, headless, for the page's tests: Debian's
// Chromium, or its Firefox ESR with ZEM_ENGINE=firefox, or WebKitGTK through
// its WebDriver with ZEM_ENGINE=webkit; the built page served
// from build-web/page/, a fresh browser profile for every browser and a fresh
// store for every tab, and the replay tool of the desktop build to say what
// the page must show.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "../../tools/webserve.mjs";
import { startwebkit } from "./webdriver.mjs";

const root = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "../..");
export const pagefolder = process.env.ZEM_PAGE ?? join(root, "build-web/page");
const replaytool = process.env.ZEM_REPLAY ?? join(root, "build/tools/zem-replay");

// The engine the tests run in, and what its automation cannot do: a test
// that needs one of those is left out for it, with the reason.
export const engine = process.env.ZEM_ENGINE ?? "chromium";
const engines = {
  chromium: { browser: "chrome", executable: process.env.ZEM_CHROMIUM ?? "/usr/bin/chromium", cannot: {} },
  firefox: {
    browser: "firefox",
    executable: process.env.ZEM_FIREFOX ?? "/usr/bin/firefox-esr",
    cannot: {
      devtools: "Firefox's automation speaks no Chromium DevTools protocol, which the check of installability asks",
      audit: "the audit runs in Chromium alone, through its DevTools protocol",
      offlineidle: "Firefox's automation never sees the worker's answers to an offline tab end, so it never finds the network idle",
      quietrefusal: "Firefox reports a worker's refused answer as an error of the page itself",
    },
  },
};
// WebKit's driver is no puppeteer: a test that needs more than the tab of
// webdriver.mjs gives is left out.
engines.webkit = {
  cannot: {
    devtools: "WebKit's driver speaks no Chromium DevTools protocol",
    audit: "the audit runs in Chromium alone, through its DevTools protocol",
    offlineidle: "WebKit's driver cannot take a tab offline",
    touch: "WebKit's driver turns touches into mouse events and emulates no touch screen",
    ratio: "WebKit's driver cannot set the device's pixel ratio",
    beforeload: "WebKit's driver runs no script before the page's own, as the stand-in controller needs",
    sharedstore: "each tab of WebKit's driver is a session of its own, with its own store",
    canvasshot: "WebKit's driver's picture of the canvas lacks the score line the page drew into it, whether the page draws offscreen or not",
    friend: "the test opens a friend's browser as a context of puppeteer's, which WebKit's driver has none of",
  },
};
if (!engines[engine])
  throw new Error(`ZEM_ENGINE: no engine named '${engine}' (chromium, firefox, webkit)`);

// Why a test that needs these is left out in this engine, or false when it runs.
export function lacks(...needs) {
  const reasons = needs.map((need) => engines[engine].cannot[need]).filter(Boolean);
  return reasons.length ? `${engine}: ${reasons.join("; ")}` : false;
}

// The ranking's entry in the page's local storage, as the desktop names its file.
export const rankingkey = "settings/Nolv/zem.dat";
// A ranking of ten zeros, which any finished game's score enters.
export const lowranking = "!zem ver.0.02  <Nolv-lodrevi>\n" + "0 nobody\n".repeat(10);

// Stores the ranking's text in the page's storage and loads the page again with it.
export async function startwithranking(page, text) {
  await page.evaluate((key, ranking) => window.localStorage.setItem(key, ranking), rankingkey, text);
  await page.reload();
  await page.waitForFunction(() => window.zemtest?.state() !== null);
}

// The page of the folder given, the build's by default.
export async function openbrowser({ folder = pagefolder } = {}) {
  const profile = mkdtempSync(join(tmpdir(), `zem-${engine}-`));
  const { server, address } = await serve(folder);
  const sockets = new Set();
  server.on("connection", (socket) => sockets.add(socket));
  const browser = engine === "webkit" ? await startwebkit() : await launch(profile);
  // Firefox emulates no finger for one tab: a tab with touch opens in a
  // second Firefox whose pointer is a finger, started when first wanted.
  let touchbrowser;
  const touchprofile = join(profile, "touch");
  const tabs = new Map();
  const browserfor = async (viewport) => {
    if (engine !== "firefox" || !viewport?.hasTouch)
      return browser;
    touchbrowser ??= launch(touchprofile, { touch: true });
    return touchbrowser;
  };
  return {
    browser,
    address,
    // A new tab on the page, in a viewport when one is given; with hold, the
    // page's clock stands still until the test steps it; prepare runs before
    // the page loads. The browser's first tab has the fresh profile to
    // itself; every later one a store of its own that goes with it, so that
    // nothing a test stored, even one that failed, reaches the next; with
    // shared, the tab opens in the profile, beside the others opened so.
    async open({ hold = false, search = "", viewport, prepare, shared = false } = {}) {
      const owner = await browserfor(viewport);
      tabs.set(owner, (tabs.get(owner) ?? 0) + 1);
      const page = engine === "webkit" ? await owner.newPage() : await newtab(owner, !shared && tabs.get(owner) > 1);
      if (viewport)
        await page.setViewport(viewport);
      await prepare?.(page);
      // WebKit's driver tells of no error in the page: its tabs' list stays empty.
      if (engine !== "webkit") {
        page.errors = [];
        page.on("pageerror", (error) => page.errors.push(error.message));
      }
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
      await (await touchbrowser)?.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The engine's browser, headless, on a profile of its own; with touch, a
// Firefox whose primary pointer is a finger on a touch screen.
function launch(profile, { touch = false } = {}) {
  const { browser, executable } = engines[engine];
  if (browser === "firefox") {
    mkdirSync(profile, { recursive: true });
    const finger = { "ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1, "dom.maxtouchpoints.testing.value": 5 };
    return puppeteer.launch({ browser, executablePath: executable, headless: true, userDataDir: profile,
      extraPrefsFirefox: touch ? finger : {} });
  }
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0)
    args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: executable, headless: true, args });
}

// A tab in the browser's own profile, or in a context of its own whose
// stored state ends when the tab closes.
async function newtab(browser, apart) {
  if (!apart)
    return browser.newPage();
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const close = page.close.bind(page);
  page.close = async (...args) => {
    await close(...args);
    await context.close();
  };
  return page;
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
// drawn into the main canvas (through its offscreen canvas), both as
// ImageData, and the arguments given; gives what it returns. Compare goes to
// the page as its text, so it must stand alone.
export function comparecanvas(page, picture, compare, ...args) {
  return page.evaluate(async (picture, compare, args) => {
    const image = new Image();
    image.src = "data:image/png;base64," + picture;
    await image.decode();
    const scratch = document.createElement("canvas");
    scratch.width = image.width;
    scratch.height = image.height;
    scratch.getContext("2d").drawImage(image, 0, 0);
    const canvas = document.querySelector("canvas").offscreen;
    const pixels = (c) => c.getContext("2d").getImageData(0, 0, c.width, c.height);
    return new Function(`return ${compare}`)()(pixels(scratch), pixels(canvas), ...args);
  }, picture, String(compare), args);
}

// The page's parts as laid out: the page's size, the canvas and its title
// bar, every control a player can press that shows, and the Hall panel
// where it shows.
export function measure(page) {
  return page.evaluate(() => {
    const box = (element) => { const { left, top, width, height } = element.getBoundingClientRect(); return { left, top, width, height }; };
    const canvas = document.querySelector("canvas");
    const controls = [...document.querySelectorAll(".padkey, #zemruns a, #zemruns label")]
      .filter((element) => element.getClientRects().length > 0)
      .map((element) => ({ name: element.id || element.textContent, ...box(element) }));
    const hall = document.getElementById("zemhall");
    return { width: innerWidth, height: innerHeight, ratio: devicePixelRatio, canvas: box(canvas), store: canvas.offscreen.width,
      bar: box(document.querySelector(".titlebar")), rendering: getComputedStyle(canvas).imageRendering, controls,
      hall: hall?.getClientRects().length ? box(hall) : null };
  });
}

// Whether two boxes share more than half a pixel each way.
export const overlaps = (a, b) => a.left < b.left + b.width - 0.5 && b.left < a.left + a.width - 0.5 &&
  a.top < b.top + b.height - 0.5 && b.top < a.top + a.height - 0.5;

// Lets the page handle the events sent so far: its queue runs soon after each event.
export async function settle(page) {
  await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
}

// The keys a replay script gives for a pulse, pressed as the browser's keys.
const browserkeys = { left: "ArrowLeft", right: "ArrowRight", up: "ArrowUp", down: "ArrowDown", enter: "Enter", 32: " " };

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
