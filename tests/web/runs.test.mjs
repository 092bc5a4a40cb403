// The runs of the page: a game played in the page is offered as a recording
// that the replay tool plays to the same states, and a recording handed to
// the page is watched there as zem --watch watches it, from its own ranking
// and writing none; one that cannot be read is said so and changes nothing,
// and one handed over while a name is typed is refused with "finish the
// name first" and must be handed over again.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, test } from "node:test";
import { lacks, lowranking, openbrowser, play, rankingkey, replay, settle, startwithranking } from "./browser.mjs";

const desktop = process.env.ZEM_DESKTOP ?? join(dirname(fileURLToPath(import.meta.url)), "../../build/zem");

let browser;
const folder = mkdtempSync(join(tmpdir(), "zem-runs-"));
before(async () => { browser = await openbrowser(); });
after(async () => {
  await browser?.close();
  rmSync(folder, { recursive: true, force: true });
});

// A file of the test's folder with this text.
function writefixture(name, text) {
  const path = join(folder, name);
  writeFileSync(path, text);
  return path;
}

// The lines of a recording, as the replay tool reads a script.
const lines = (text) => text.trimEnd().split("\n");

// Hands the page a file as a drop onto it.
function drop(page, name, text) {
  return page.evaluate((name, text) => {
    const files = new DataTransfer();
    files.items.add(new File([text], name));
    document.dispatchEvent(new DragEvent("drop", { dataTransfer: files, bubbles: true, cancelable: true }));
  }, name, text);
}

// What the page says of the file it was handed last, once it said it.
async function said(page) {
  await page.waitForFunction(() => document.getElementById("zemrunnote").textContent !== "");
  return page.$eval("#zemrunnote", (note) => note.textContent);
}

// Steps the held page a pulse at a time until its clock stops, at most this
// many pulses; gives the state after each.
function stepall(page, most) {
  return page.evaluate((most) => {
    const states = [];
    for (let i = 0; i < most; ++i) {
      const before = window.zemtest.state().pulse;
      window.zemtest.step(1);
      if (window.zemtest.state().pulse === before)
        break;
      states.push(window.zemtest.state());
    }
    return states;
  }, most);
}

test("a game played in the page is offered when it ends as a run of its own, which replays to the states the page showed from the game's start", async () => {
  const page = await browser.open({ hold: true });
  assert.equal(await page.evaluate(() => window.zemtest.run()), null, "nothing is offered before a game ends");
  const states = await play(page, ["3 key 32", "5 key left", "20 key up", "420 end"]);
  const over = states.findIndex((state) => state.state === 2) + 1;
  assert.ok(over > 0, "the game ended");
  const run = await page.evaluate(() => window.zemtest.run());
  assert.match(run, /^recording 1 zem \S+\nscale 1\n(rank 10000 Nolv\n)/);
  const start = states.findIndex((state) => state.state === 1) + 1;
  assert.match(run, /\n(randoms \d+\n)?hiscore 10000\nboard( -?\d+){15}\npanel( -?\d+){3}\n1 key 32\n/, "the game's start");
  assert.equal(lines(run).at(-1), `${over - start + 1} end`, "the run ends with the pulse the game ended at");
  assert.match(await page.$eval("#zemrun", (link) => link.download), /^zem-\d{8}-\d{6}-\d{3}\.zemrec$/);
  const rebased = states.slice(start - 1, over).map((state) => ({ ...state, pulse: state.pulse - start + 1 }));
  assert.deepEqual(replay(lines(run)).states, rebased);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// A run as the desktop records it, from a low ranking, whose score enters
// it: a name is typed and saved, in the ranking the run holds.
function desktoprun(version) {
  return [`recording 1 zem ${version}`, "scale 2", ...Array(10).fill("rank 0 nobody"),
    "3 key 32", "5 key left", "441 key W", "442 key E", "443 key B", "444 key enter", "470 end"].join("\n") + "\n";
}

// Whether the page's name field opened or took the focus since this was called:
// a watched run types its name through its own keys, with no keyboard opened.
function watchnamefield(page) {
  return page.evaluate(() => {
    const field = document.getElementById("zemname");
    window.zemnamefieldopened = false;
    const opened = () => { window.zemnamefieldopened = true; };
    field.addEventListener("focus", opened);
    new MutationObserver(() => { if (!field.hidden) opened(); }).observe(field, { attributes: true });
  });
}

test("a recording picked in the page is watched to the replay tool's states, its name typed with the name field closed, and no ranking is written", async () => {
  const page = await browser.open({ hold: true });
  const version = (await page.title()).replace("zem ver.", "");
  const run = desktoprun(version);
  await page.evaluate(() => window.zemtest.step(7));
  const input = await page.$("#zempick");
  await input.uploadFile(writefixture("desktop.zemrec", run));
  assert.equal(await said(page), "desktop.zemrec: watching the recorded run");
  assert.equal(await page.evaluate(() => window.zemtest.state().pulse), 0, "the watch starts afresh");
  await page.keyboard.press(" ");
  await settle(page);
  await watchnamefield(page);
  const states = await stepall(page, 600);
  const expected = replay(lines(run)).states;
  assert.deepEqual(states, expected, "every state, the player's Space left out");
  assert.ok(states.some((state) => state.rec.typing === 1), "the run reaches its name entry");
  assert.equal(await page.evaluate(() => window.zemnamefieldopened), false, "the name field stays closed");
  assert.deepEqual(states.at(-1).rec.records[0], [50, "WEB            "], "the name went into the run's own ranking");
  assert.equal(await page.evaluate((key) => window.localStorage.getItem(key), rankingkey), null, "no ranking written");
  assert.equal(await page.$$eval(".zemwindow", (panels) => panels.length), 1);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The state a watch shows, whatever pulses the page's clock has counted.
const atpulse = (state, pulse) => ({ ...state, pulse });

test("a watched run's slider and keys beside the playfield jump to the replay tool's state at that pulse", async () => {
  const page = await browser.open({ hold: true });
  const version = (await page.title()).replace("zem ver.", "");
  const run = desktoprun(version);
  const expected = replay(lines(run)).states;
  assert.equal(await page.$eval("#zemwatch", (bar) => bar.hidden), true, "no watch's bar while playing");
  await (await page.$("#zempick")).uploadFile(writefixture("jump.zemrec", run));
  assert.equal(await said(page), "jump.zemrec: watching the recorded run");
  const line = () => page.$eval("#zemwatchline", (words) => words.textContent);
  assert.equal(await line(), "watching 0/470 at 1x");
  const keys = await page.$$eval("#zemwatchkeys button", (buttons) => buttons.map((button) => button.textContent));
  assert.ok(keys.includes("End: on to the run's end") && keys.includes("Home: back to the run's start"), keys.join());
  for (const pulse of [300, 100, 441, 1]) {
    await page.$eval("#zemwatchslider", (slider, pulse) => {
      slider.value = pulse;
      slider.dispatchEvent(new Event("input"));
    }, pulse);
    await settle(page);
    const state = await page.evaluate(() => window.zemtest.state());
    assert.deepEqual(atpulse(state, pulse), expected[pulse - 1], `the state after a jump to ${pulse}`);
    assert.equal(await line(), `watching ${pulse}/470 at 1x`);
  }
  assert.equal(await page.$eval("#zemname", (field) => field.hidden), true, "a name asked for on the way is no longer");
  await page.click("#zemwatchkeys button:nth-child(2)");
  await settle(page);
  assert.equal(await line(), "watching 1/470 at 2x", "Up's button doubles the speed");
  const end = await page.$$("#zemwatchkeys button").then((buttons) => buttons[5]);
  await end.click();
  await settle(page);
  assert.deepEqual(atpulse(await page.evaluate(() => window.zemtest.state()), 470), expected.at(-1));
  assert.equal(await line(), "watched 470/470, the run is over");
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Opens a link in a browser context of its own, as a friend's browser
// would, with the page's clock held; gives the page once it said what it
// made of the link.
async function openlink(link) {
  const context = await browser.browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(link.replace("#", "?hold#"));
  await page.waitForFunction(() => window.zemtest?.state() !== null && document.querySelector("canvas"));
  page.context = context;
  return page;
}

// The link "Share this run" shows for the run offered.
async function sharedlink(page) {
  await page.click("#zemshare");
  await page.waitForFunction(() => !document.getElementById("zemsharelink").hidden);
  return page.$eval("#zemsharelink", (field) => field.value);
}

test("a run shared from the page, and one shared by the desktop, open in another browser and are watched to the replay tool's states", { skip: lacks("friend") }, async () => {
  const page = await browser.open({ hold: true });
  const version = (await page.title()).replace("zem ver.", "");
  await play(page, ["3 key 32", "5 key left", "20 key up", "420 end"]);
  const run = await page.evaluate(() => window.zemtest.run());
  const link = await sharedlink(page);
  assert.match(link, new RegExp(`^${browser.address}#run=[A-Za-z0-9_-]+$`));
  const desktoplink = execFileSync(desktop, ["--share", writefixture("desktop.zemrec", desktoprun(version)),
    "--page-address", browser.address], { encoding: "utf8" }).trim();
  for (const [shared, text] of [[link, run], [desktoplink, desktoprun(version)]]) {
    const friend = await openlink(shared);
    assert.equal(await said(friend), "the link: watching the recorded run");
    assert.equal(await friend.evaluate(() => window.location.hash), "", "the fragment goes once read");
    const expected = replay(lines(text)).states;
    assert.deepEqual(await stepall(friend, expected.length + 5), expected);
    assert.match(await sharedlink(friend), /#run=/, "the watched run is shared in turn");
    assert.deepEqual(friend.errors, []);
    await friend.context.close();
  }
  await page.close();
});

test("a link cut short gives the one line a file cut there gives, and a run too long for a link says so", { skip: lacks("friend") }, async () => {
  const page = await browser.open({ hold: true });
  const version = (await page.title()).replace("zem ver.", "");
  const link = execFileSync(desktop, ["--share", writefixture("cut.zemrec", desktoprun(version)),
    "--page-address", browser.address], { encoding: "utf8" }).trim();
  const friend = await openlink(link.slice(0, Math.floor(link.length * 2 / 3)));
  assert.match(await said(friend), /^the link:\d+: /);
  const state = await friend.evaluate(() => { window.zemtest.step(60); return window.zemtest.state(); });
  assert.equal(state.state, -1, "the game goes on to its ranking");
  await friend.context.close();
  const random = Array.from({ length: 3000 }, (_, i) => `${i + 1} key ${(i * 7919 + 13) % 251}`);
  const long = [`recording 1 zem ${version}`, "scale 1", ...Array(10).fill("rank 0 nobody"), ...random, "3001 end"];
  await drop(page, "long.zemrec", long.join("\n") + "\n");
  assert.equal(await said(page), "long.zemrec: watching the recorded run");
  await page.click("#zemshare");
  await page.waitForFunction(() => document.getElementById("zemrunnote").textContent.startsWith("The run is too long"));
  assert.match(await page.$eval("#zemrunnote", (note) => note.textContent),
    /^The run is too long for a link \(\d+ characters, at most 8000\): download it instead$/);
  assert.equal(await page.$eval("#zemsharelink", (field) => field.hidden), true);
  assert.equal(await page.$eval("#zemrun", (download) => download.hidden), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a recording that cannot be watched is said so on the page, and the game goes on", async () => {
  const page = await browser.open({ hold: true });
  const version = (await page.title()).replace("zem ver.", "");
  await play(page, ["3 key 32", "30 end"]);
  const cases = [
    ["damaged.zemrec", desktoprun(version).replace("5 key left", "5 kye left"), /^damaged\.zemrec:14: unknown event 'kye'/],
    ["other.zemrec", desktoprun("9.9"), /^other\.zemrec:1: a recording of zem '9\.9'; this is zem /],
    ["empty.zemrec", "", /^empty\.zemrec: is empty$/],
    ["large.zemrec", "#".repeat((64 << 20) + 1), /^large\.zemrec: is larger than 64 MB/],
  ];
  for (const [name, text, message] of cases) {
    await page.$eval("#zemrunnote", (note) => { note.textContent = ""; });
    await drop(page, name, text);
    assert.match(await said(page), message);
    const state = await page.evaluate(() => { window.zemtest.step(1); return window.zemtest.state(); });
    assert.equal(state.state, 1, `${name}: the game plays on`);
  }
  assert.equal(await page.evaluate(() => window.zemtest.state().pulse), 34, "the same window, pulse after pulse");
  await page.close();
});

test("a recording handed over while a name is typed is refused in one line, and the name is typed on and saved", async () => {
  const page = await browser.open({ hold: true });
  try {
    await startwithranking(page, lowranking);
    const states = await play(page, ["3 key 32", "5 key left", "440 end"]);
    assert.equal(states.at(-1).rec.typing, 1, "the ranking asks for a name");
    await page.keyboard.press("W");
    await settle(page);
    const run = desktoprun((await page.title()).replace("zem ver.", ""));
    await drop(page, "dropped.zemrec", run);
    assert.equal(await said(page), "dropped.zemrec: finish the name first");
    await page.$eval("#zemrunnote", (note) => { note.textContent = ""; });
    await (await page.$("#zempick")).uploadFile(writefixture("picked.zemrec", run));
    assert.equal(await said(page), "picked.zemrec: finish the name first");
    assert.equal((await page.evaluate(() => window.zemtest.state())).rec.typing, 1, "the name is still asked for");
    for (const key of ["E", "Enter"])
      await page.keyboard.press(key);
    await settle(page);
    assert.match(await page.evaluate((key) => window.localStorage.getItem(key), rankingkey), /\n50 WE {13}\n/);
    assert.deepEqual(page.errors, []);
  } finally {
    await page.evaluate(() => window.localStorage.clear());
    await page.close();
  }
});
