// The page served by a hall: its Hall panel lists the hall's entries with
// their names as text, never as markup; a run played or watched in the page
// is sent with the name given, or the name typed in the game's ranking
// entry, and listed with the score the replay tool gives it; an entry's
// Watch button watches its run; the panel never covers the playfield.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";
import puppeteer from "puppeteer-core";
import { engine, lowranking, measure, overlaps, pagefolder, play, rankingkey, replay, settle } from "./browser.mjs";

const root = resolve(import.meta.dirname, "../..");
const hallprogram = process.env.ZEM_HALL ?? join(root, "build/hall/zem-hall");
const chromium = process.env.ZEM_CHROMIUM ?? "/usr/bin/chromium";
const folder = mkdtempSync(join(tmpdir(), "zem-hall-"));
let hall, address, browser;
// The hall's tests drive the Chromium they start: in another engine's run they are left out.
const skip = engine !== "chromium" && `${engine}: the hall's tests run in the Chromium they start, in Chromium's run`;

// A hall on a file of the test's folder, serving the built page; resolves
// to its address once it says it listens.
function starthall() {
  hall = spawn(hallprogram, ["--database", join(folder, "hall.db"), "--listen", "127.0.0.1:0", "--page", pagefolder, "--rate", "0"],
    { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((done, failed) => {
    let said = "";
    hall.stdout.on("data", (bytes) => {
      said += bytes;
      const where = said.match(/listening on (http:\/\/\S+\/)/);
      if (where)
        done(where[1]);
    });
    hall.on("exit", (status) => failed(new Error(`the hall ended with ${status}`)));
  });
}

before(async () => {
  if (skip)
    return;
  address = await starthall();
  const args = ["--headless", "--disable-gpu", "--no-first-run", `--user-data-dir=${join(folder, "profile")}`];
  if (process.getuid?.() === 0)
    args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
});
after(async () => {
  await browser?.close();
  hall?.kill("SIGTERM");
  rmSync(folder, { recursive: true, force: true });
});

const version = async (page) => (await page.title()).replace("zem ver.", "");

// A recording from a ranking of zeros whose game ends untouched, at the end pulse given.
const recording = (version, end) => [`recording 1 zem ${version}`, "scale 2", ...Array(10).fill("rank 0 nobody"),
  "1 key 32", "20 key left", "60 key up", `${end} end`].join("\n") + "\n";

async function send(text, name) {
  const response = await fetch(`${address}api/runs?name=${encodeURIComponent(name)}`, { method: "POST", body: text });
  assert.equal(response.status, 201, await response.clone().text());
  return response.json();
}

// A file dropped onto the page, as the player drops one.
async function drop(page, text, name) {
  await page.evaluate((text, name) => {
    const files = new DataTransfer();
    files.items.add(new File([text], name));
    document.dispatchEvent(new DragEvent("drop", { dataTransfer: files, bubbles: true, cancelable: true }));
  }, text, name);
}

test("names show as text in the Hall panel, a watched run is sent and listed with its replayed score", { skip }, async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(address);
  await page.waitForSelector("#zemhall");
  const zem = await version(page);
  for (const [end, name] of [[1500, "<img src=x>"], [1501, "<b>zem</b>"]])
    await send(recording(zem, end), name);
  await page.reload();
  await page.waitForFunction(() => document.querySelectorAll("#zemhalllist li").length === 2);
  assert.deepEqual(await page.$$eval("#zemhalllist .hallname", (names) => names.map((name) => name.textContent)),
    ["<img src=x>", "<b>zem</b>"]);
  assert.equal(await page.$$eval("#zemhall img, #zemhall b", (found) => found.length), 0, "a name became markup");

  // A run dropped onto the page to watch, then sent from the panel.
  const run = recording(zem, 1502);
  await drop(page, run, "mine.zemrec");
  await page.waitForSelector("#zemhallsend:not([hidden])");
  assert.match(await page.$eval("#zemhallwhat", (what) => what.textContent), /keys of mine\.zemrec and the name/);
  await page.$eval("#zemhallname", (field) => { field.value = "dropper"; });
  await page.click("#zemhallsendbutton");
  await page.waitForFunction(() => document.querySelectorAll("#zemhalllist li").length === 3);
  // The hall is asked before the replay tool runs, as the tool holds this
  // process up while the hall may close the connection it keeps.
  const hallnow = await (await fetch(`${address}api/hall`)).json();
  const states = replay(run.trimEnd().split("\n")).states;
  const score = states.find((state) => state.nextstate === 2).score;
  const sent = hallnow.entries.find((entry) => entry.name === "dropper");
  assert.equal(sent.score, score, "the hall's score is the replay tool's");
  assert.equal(await page.$$eval("#zemhalllist li.mine .hallname", (mine) => mine.map((name) => name.textContent).join()),
    "dropper", "the player's own entry is marked");

  // An entry's Watch button hands its run to the page to watch.
  await page.$eval("#zemrunnote", (note) => { note.textContent = ""; });
  await page.click("#zemhalllist li button");
  await page.waitForFunction(() => document.getElementById("zemrunnote").textContent !== "");
  assert.match(await page.$eval("#zemrunnote", (note) => note.textContent), /^hall-\d+\.zemrec: watching/);
  assert.deepEqual(errors, []);
  await page.close();
});

test("a game played in the page is offered to the hall when it ends and listed with its replayed score", { skip }, async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(address + "?hold");
  await page.waitForFunction(() => window.zemtest?.state() !== null && document.querySelector("#zemhall"));
  await play(page, ["3 key 32", "5 key left", "20 key up", "420 end"]);
  await page.waitForSelector("#zemhallsend:not([hidden])");
  const run = await page.evaluate(() => window.zemtest.run());
  // A file the page refuses leaves the game's run the one to send.
  const offered = await page.$eval("#zemhallwhat", (what) => what.textContent);
  await drop(page, "no run\n", "other.zemrec");
  await page.waitForFunction(() => document.getElementById("zemrunnote").textContent.startsWith("other.zemrec"));
  assert.equal(await page.$eval("#zemhallwhat", (what) => what.textContent), offered);
  await page.$eval("#zemhallname", (field) => { field.value = "player"; });
  await page.click("#zemhallsendbutton");
  await page.waitForFunction(() => /player: \d+ points/.test(document.getElementById("zemhallsay").textContent));
  const listed = (await (await fetch(`${address}api/hall`)).json()).entries.find((entry) => entry.name === "player");
  const score = replay(run.trimEnd().split("\n")).states.find((state) => state.nextstate === 2).score;
  assert.equal(listed.score, score, "the hall's score is the replay tool's");
  assert.deepEqual(errors, []);
  await page.close();
});

test("a game whose score enters the ranking fills the hall's name field with the name typed there", { skip }, async () => {
  const page = await browser.newPage();
  try {
    await page.goto(address + "?hold");
    await page.waitForFunction(() => window.zemtest?.state() !== null);
    await page.evaluate((key, text) => {
      window.localStorage.setItem(key, text);
      window.localStorage.setItem("zemhall/name", "player");
    }, rankingkey, lowranking);
    await page.reload();
    await page.waitForFunction(() => window.zemtest?.state() !== null && document.querySelector("#zemhall"));
    const states = await play(page, ["3 key 32", "5 key left", "440 end"]);
    assert.equal(states.at(-1).rec.typing, 1, "the ranking asks for a name");
    await page.waitForSelector("#zemhallsend:not([hidden])");
    assert.equal(await page.$eval("#zemhallname", (field) => field.value), "player", "until a name is typed, the name sent last");
    for (const key of ["W", "E", "Enter"])
      await page.keyboard.press(key);
    await settle(page);
    await page.evaluate(() => window.zemtest.step(1));
    assert.equal(await page.$eval("#zemhallname", (field) => field.value), "WE", "the name typed in the ranking");
    await page.click("#zemhallsendbutton");
    await page.waitForFunction(() => /^WE: \d+ points/.test(document.getElementById("zemhallsay").textContent));
  } finally {
    await page.evaluate(() => window.localStorage.clear());
    await page.close();
  }
});

// The page served by the hall at a shape, laid out with its Hall panel.
async function hallpage(viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(address);
  await page.waitForFunction(() => document.querySelector("canvas") && document.getElementById("zemhallbutton"));
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return page;
}

const inside = (box, m) => box.left >= -0.5 && box.top >= -0.5 && box.left + box.width <= m.width + 0.5 &&
  box.top + box.height <= m.height + 0.5;

test("the Hall panel covers nothing of the playfield: beside it on a wide screen, behind its button on a phone upright", { skip }, async () => {
  const shapes = [
    { name: "phone upright", width: 375, height: 667, deviceScaleFactor: 2, isMobile: true, hasTouch: true, beside: false },
    { name: "phone upright", width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true, beside: false },
    { name: "laptop", width: 1280, height: 800, deviceScaleFactor: 1, beside: true },
  ];
  for (const { name, beside, ...viewport } of shapes) {
    const shape = `${name} ${viewport.width}x${viewport.height}`;
    const page = await hallpage(viewport);
    const m = await measure(page);
    const playfield = { ...m.canvas, top: m.bar.top, height: m.canvas.height + m.bar.height };
    assert.ok(inside(playfield, m), `${shape}: the whole playfield shows: ${JSON.stringify(playfield)}`);
    for (const control of m.controls)
      assert.ok(inside(control, m) && !overlaps(control, playfield), `${shape}: ${control.name} ${JSON.stringify(control)}`);
    if (m.hall)
      assert.ok(inside(m.hall, m) && !overlaps(m.hall, playfield), `${shape}: the panel ${JSON.stringify(m.hall)}`);
    assert.ok(m.controls.some((control) => control.name === "zemhallbutton"), `${shape}: the Hall button shows`);
    if (beside) {
      assert.ok(m.hall, `${shape}: the panel shows beside the playfield`);
      for (const control of m.controls)
        assert.ok(!overlaps(control, m.hall), `${shape}: ${control.name} under the panel`);
    } else {
      assert.equal(m.hall, null, `${shape}: the panel folds`);
      await page.keyboard.press(" ");
      await page.waitForFunction(() => window.zemtest.state().state === 1);
      await page.click("#zemhallbutton");
      const opened = await measure(page);
      assert.ok(opened.hall && inside(opened.hall, opened), `${shape}: the button opens the panel`);
      const pulse = await page.evaluate(() => window.zemtest.state().pulse);
      await new Promise((done) => setTimeout(done, 400));
      assert.equal(await page.evaluate(() => window.zemtest.state().pulse), pulse, `${shape}: the game under the panel is paused`);
      for (const key of [" ", "p", "ArrowLeft"])
        await page.keyboard.press(key);
      await new Promise((done) => setTimeout(done, 400));
      assert.equal(await page.evaluate(() => window.zemtest.state().pulse), pulse, `${shape}: the keys go to the panel, not the game under it`);
      await page.keyboard.press("Escape");
      assert.equal((await measure(page)).hall, null, `${shape}: Escape closes the panel`);
      assert.equal(await page.evaluate(() => window.zemtest.state().pulse), pulse, `${shape}: the game stays paused after the panel`);
      await page.click("#zemhallbutton");
      await page.click("#zemhallclose");
      assert.equal((await measure(page)).hall, null, `${shape}: the panel closes`);
    }
    await page.close();
  }
});
