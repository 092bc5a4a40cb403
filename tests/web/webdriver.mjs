// WebKit for the page's tests: Debian's WebKitGTK driver on a virtual
// display of its own, spoken to as a W3C WebDriver, and a tab of it shaped
// as the tests' other engines give theirs, for what the tests ask of one:
// scripts, waits, keys, clicks, element pictures and files, the title, a
// reload, the window's size. Each tab is a session of its own, its store
// gone with it.
import { spawn } from "node:child_process";
import { createServer } from "node:net";

const driverbinary = process.env.ZEM_WEBKITDRIVER ?? "/usr/bin/WebKitWebDriver";
const browserbinary = process.env.ZEM_WEBKIT ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// The keys the tests press, as WebDriver names them.
const keycodes = {
  Enter: "\uE007", Escape: "\uE00C", Shift: "\uE008", ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014",
  ArrowDown: "\uE015", F1: "\uE031", Backspace: "\uE003",
};

// A port no one listens on.
function freeport() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.on("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// A virtual display that takes a free number itself, and that number once it answers.
function startdisplay() {
  const display = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "3200x2400x24", "-nolisten", "tcp", "-noreset"],
    { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  return new Promise((done, fail) => {
    let said = "";
    display.on("error", () => fail(new Error("Xvfb is missing: install the package xvfb")));
    display.on("exit", (code) => fail(new Error(`Xvfb ended with status ${code} before it answered`)));
    display.stdio[3].on("data", (bytes) => {
      said += bytes;
      if (said.includes("\n"))
        done({ display, number: said.trim() });
    });
  });
}

const wait = (ms) => new Promise((done) => setTimeout(done, ms));

// A driver of its own on the display, for one session: it holds one at a time.
async function startdriver(number) {
  const port = await freeport();
  const driver = spawn(driverbinary, [`--port=${port}`], { env: { ...process.env, DISPLAY: `:${number}` }, stdio: "ignore" });
  const failed = new Promise((_, fail) => driver.on("error", () =>
    fail(new Error("WebKitWebDriver is missing: install the package webkit2gtk-driver"))));
  const base = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    const ready = await Promise.race([failed, fetch(base + "/status").then((r) => r.ok, () => false)]);
    if (ready)
      break;
    if (tries > 200)
      throw new Error("WebKitWebDriver did not answer");
    await wait(25);
  }
  const call = async (method, path, body) => {
    const reply = await fetch(base + path, { method, headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const { value } = await reply.json();
    if (!reply.ok)
      throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
    return value;
  };
  return { driver, call };
}

// The display, tabs on it each with a driver of its own, and their end.
export async function startwebkit() {
  const { display, number } = await startdisplay();
  const drivers = new Set();
  return {
    async newPage() {
      const { driver, call } = await startdriver(number);
      drivers.add(driver);
      const { sessionId } = await call("POST", "/session", { capabilities: { alwaysMatch: {
        "webkitgtk:browserOptions": { binary: browserbinary, args: ["--automation"] } } } });
      const tab = webkittab((method, path, body) => call(method, `/session/${sessionId}${path}`, body));
      tab.close = async () => {
        await call("DELETE", `/session/${sessionId}`).catch(() => {});
        driver.kill();
        drivers.delete(driver);
      };
      return tab;
    },
    async close() {
      for (const driver of drivers)
        driver.kill();
      display.kill();
    },
  };
}

// A function, or the text of one, and its arguments as a script of
// WebDriver's, which hands back what it gives, awaited, or what it threw;
// a text that is no function is an expression, as puppeteer takes one.
function scriptof(fn, args, source = false) {
  const body = typeof fn === "function" || source ? `(${fn})` : `(() => (${fn}))`;
  return {
    script: `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => ${body}(...arguments[0])).then((value) => done({ value, none: value === undefined }),
        (error) => done({ error: String(error) }));`,
    args: [args],
  };
}

function webkittab(call) {
  const run = async (script) => {
    const { value, none, error } = await call("POST", "/execute/async", script);
    if (error)
      throw new Error(`in the page: ${error}`);
    // JSON has no undefined: the page's own is handed back as one.
    return none ? undefined : value;
  };
  const evaluate = (fn, ...args) => run(scriptof(fn, args));
  // The text of a function of the adapter's own, called with the arguments.
  const callsource = (source, ...args) => run(scriptof(source, args, true));
  // An element found by a selector: WebDriver's own for its place and
  // picture, the page's first of the selector for scripts.
  const element = (id, selector, index = 0) => ({
    click: () => call("POST", `/element/${id}/click`, {}),
    async boundingBox() {
      const { x, y, width, height } = await call("GET", `/element/${id}/rect`);
      return { x, y, width, height };
    },
    evaluate: (fn, ...args) => callsource(
      `(selector, index, ...args) => (${fn})(document.querySelectorAll(selector)[index], ...args)`, selector, index, ...args),
    screenshot: () => call("GET", `/element/${id}/screenshot`),
    uploadFile: (path) => call("POST", `/element/${id}/value`, { text: path }),
  });
  const find = async (selector) => {
    const found = await call("POST", "/elements", { using: "css selector", value: selector });
    return found.length ? element(Object.values(found[0])[0], selector) : null;
  };
  const keyactions = (key) => {
    const value = keycodes[key] ?? key;
    return [{ type: "keyDown", value }, { type: "keyUp", value }];
  };
  const tab = {
    errors: [],
    evaluate,
    async goto(address) {
      await call("POST", "/url", { url: address });
    },
    async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
      const until = Date.now() + timeout;
      for (;;) {
        if (await evaluate(fn, ...args))
          return;
        if (Date.now() > until)
          throw new Error(`Waiting failed: ${timeout}ms exceeded`);
        await wait(20);
      }
    },
    $: find,
    async $$(selector) {
      const found = await call("POST", "/elements", { using: "css selector", value: selector });
      return found.map((reference, index) => element(Object.values(reference)[0], selector, index));
    },
    $eval: (selector, fn, ...args) => callsource(`(selector, ...args) => (${fn})(document.querySelector(selector), ...args)`,
      selector, ...args),
    $$eval: (selector, fn, ...args) => callsource(
      `(selector, ...args) => (${fn})([...document.querySelectorAll(selector)], ...args)`, selector, ...args),
    keyboard: {
      press: (key) => call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: keyactions(key) }] }),
    },
    mouse: {
      click: (x, y) => call("POST", "/actions", { actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
        actions: [{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
          { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }] }] }),
    },
    async click(selector) {
      const found = await call("POST", "/element", { using: "css selector", value: selector });
      await call("POST", `/element/${Object.values(found)[0]}/click`, {});
    },
    title: () => call("GET", "/title"),
    reload: () => call("POST", "/refresh", {}),
    // The page's size: the window's, less what the window takes around the page.
    async setViewport({ width, height }) {
      const [outerwidth, outerheight, innerwidth, innerheight] = await evaluate(() =>
        [window.outerWidth, window.outerHeight, window.innerWidth, window.innerHeight]);
      await call("POST", "/window/rect", { width: width + outerwidth - innerwidth, height: height + outerheight - innerheight });
    },
  };
  return tab;
}
