// The page in a real browser: it shows the title, starts a game on a key,
// steers and draws as the replay tool says the desktop game does, keeps a
// new ranking entry in the browser's local storage, and opens and closes
// the About window, from the corner or F1.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, test } from "node:test";
import { comparecanvas, lacks, lowranking, openbrowser, play, rankingkey, replay, settle, startwithranking } from "./browser.mjs";

let browser;
before(async () => { browser = await openbrowser(); });
after(async () => { await browser?.close(); });

const playfield = { left: 20, top: 50, width: 353, height: 401 };
// The main window's title, with the version the build gives the program.
const version = readFileSync(new URL("../../CMakeLists.txt", import.meta.url), "utf8").match(/project\(zem VERSION (\S+)/)[1];
const maintitle = `zem ver.${version}`;

// How many pixels of the main canvas's rectangle are not black.
function litpixels(page, area) {
  return page.evaluate(({ left, top, width, height }) => {
    const data = document.querySelector("canvas").offscreen.getContext("2d").getImageData(left, top, width, height).data;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4)
      lit += data[i] || data[i + 1] || data[i + 2] ? 1 : 0;
    return lit;
  }, area);
}

test("the title screen appears, and a key starts a game that shows READY", async () => {
  const page = await browser.open();
  await page.waitForFunction(() => window.zemtest.state().pulse >= 1);
  assert.equal((await page.evaluate(() => window.zemtest.state())).state, 0, "the title screen");
  assert.equal(await page.title(), maintitle, "the main window's title names the page");
  const name = await page.$(".titlebar span");
  assert.equal(await name.evaluate((span) => span.textContent), maintitle);
  // The name as the browser drew it: the pixels of its picture that differ from the bar's colour.
  const background = await page.$eval(".titlebar", (bar) => getComputedStyle(bar).backgroundColor.match(/\d+/g).map(Number));
  const ink = await comparecanvas(page, await name.screenshot({ encoding: "base64" }), (shot, _, [red, green, blue]) => {
    let count = 0;
    for (let i = 0; i < shot.data.length; i += 4)
      count += shot.data[i] !== red || shot.data[i + 1] !== green || shot.data[i + 2] !== blue ? 1 : 0;
    return count;
  }, background);
  assert.ok(ink > 100, `the title bar's text leaves ink in a face the browser can draw (${ink} pixels)`);
  assert.ok(await litpixels(page, { left: 0, top: 0, width: 376, height: 476 }) > 1000, "the title's texts are drawn");
  await page.keyboard.press(" ");
  await page.waitForFunction(() => window.zemtest.state().msg === "READY !", { timeout: 5000 });
  assert.ok(await litpixels(page, playfield) > 5000, "the maze is drawn");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("cursor keys steer the player pulse for pulse as the replay tool says", async () => {
  const script = ["3 key 32", "16 key left", "30 key up", "45 key right", "60 key down", "80 end"];
  const expected = replay(script).states;
  const page = await browser.open({ hold: true });
  const states = await play(page, script);
  for (const [index, state] of states.entries())
    assert.deepEqual(state, expected[index], `the state after pulse ${index + 1}`);
  const positions = new Set(states.map((state) => `${state.player.x},${state.player.y}`));
  assert.ok(positions.size > 10, "the player moved");
  await page.close();
});

test("a game's window content equals the replay tool's picture at the same pulse, playfield and all", async () => {
  const script = ["3 key 32", "14 key right", "70 end"];
  const { states, png } = replay(script, { pictures: [70] });
  assert.equal(states[69].msg, "", "no message over the playfield at that pulse");
  const page = await browser.open({ hold: true });
  await play(page, script);
  // The playfield's bytes that differ, both pictures being of the content's size.
  const differing = await comparecanvas(page, png[70], (want, got, { left, top, width, height }) => {
    let count = 0;
    for (let y = top; y < top + height; ++y)
      for (let i = (y * want.width + left) * 4; i < (y * want.width + left + width) * 4; ++i)
        count += want.data[i] === got.data[i] ? 0 : 1;
    return count;
  }, playfield);
  assert.equal(differing, 0, "playfield bytes that differ");
  await page.close();
});

test("the canvas on the page shows the picture drawn into it, pixel for pixel", { skip: lacks("canvasshot") }, async () => {
  // A content pixel a device pixel, the canvas on whole device pixels.
  const page = await browser.open({ hold: true, viewport: { width: 800, height: 560 } });
  await page.waitForFunction(() => Math.abs(document.querySelector("canvas").getBoundingClientRect().width - 376) < 1);
  await play(page, ["3 key 32", "14 key right", "40 end"]);
  // The browser's next frames take what was drawn last.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const shot = await (await page.$("canvas")).screenshot({ encoding: "base64" });
  const differing = await comparecanvas(page, shot, (shown, drawn) => {
    if (shown.width !== drawn.width || shown.height !== drawn.height)
      return `shown ${shown.width}x${shown.height}, drawn ${drawn.width}x${drawn.height}`;
    let count = 0;
    for (let i = 0; i < drawn.data.length; ++i)
      count += shown.data[i] === drawn.data[i] ? 0 : 1;
    return count;
  });
  assert.equal(differing, 0, "bytes of the shown canvas that differ from the drawn picture");
  await page.close();
});

test("a name typed after a game with a low ranking is kept in local storage and shown after a reload", async () => {
  const page = await browser.open({ hold: true });
  await startwithranking(page, lowranking);
  const script = ["3 key 32", "5 key left", "440 end"];
  const states = await play(page, script);
  assert.deepEqual(states, replay(script, { ranking: lowranking }).states, "the whole game, as the replay tool plays it from the same ranking file");
  assert.equal(states.at(-1).rec.typing, 1, "the ranking asks for a name");
  for (const key of ["W", "E", "B", "Enter"])
    await page.keyboard.press(key);
  await settle(page);
  const stored = await page.evaluate((key) => window.localStorage.getItem(key), rankingkey);
  assert.match(stored, /^!zem ver\.0\.02  <Nolv-lodrevi>\n50 WEB {12}\n(0 nobody\n){9}$/);

  await page.reload();
  await page.waitForFunction(() => window.zemtest?.state() !== null);
  const state = await page.evaluate(() => window.zemtest.state());
  assert.deepEqual(state.rec.records[0], [50, "WEB            "]);
  assert.equal(state.hiscore, 50, "the best score is the high score");
  await page.close();
});

test("a damaged ranking entry gives the default ranking", async () => {
  const page = await browser.open({ hold: true });
  await page.evaluate((key) => window.localStorage.setItem(key, "\u00ff\u0000damaged"), rankingkey);
  await page.reload();
  await page.waitForFunction(() => window.zemtest?.state() !== null);
  const state = await page.evaluate(() => window.zemtest.state());
  assert.deepEqual(state.rec.records.map(([score]) => score), [10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000]);
  await page.evaluate((key) => window.localStorage.removeItem(key), rankingkey);
  await page.close();
});

test("the page shows the content at the largest whole scale that fills the room, else at the room's own, nearest-neighbour", { skip: lacks("ratio") }, async () => {
  const page = await browser.open();
  // The canvas's own width, a pixel for each device pixel at a whole scale,
  // and its width on the page, once the page has arranged itself for the new size.
  const shown = async (viewport, expected) => {
    await page.setViewport(viewport);
    await page.waitForFunction((width) => Math.abs(document.querySelector("canvas").getBoundingClientRect().width - width) < 1,
      { timeout: 2000 }, expected).catch(() => {});
    return page.$eval("canvas", (canvas) => [canvas.offscreen.width, Math.round(canvas.getBoundingClientRect().width)]);
  };
  assert.deepEqual(await shown({ width: 800, height: 560 }, 376), [376, 376]);
  assert.deepEqual(await shown({ width: 1000, height: 1100 }, 752), [752, 752]);
  assert.deepEqual(await shown({ width: 1200, height: 1600 }, 1128), [1128, 1128]);
  assert.deepEqual(await shown({ width: 800, height: 560, deviceScaleFactor: 2 }, 376), [752, 376], "two device pixels a content pixel");
  // 534 pixels of room below the title bar, which one content pixel a pixel would fill only to 89 %.
  assert.deepEqual(await shown({ width: 800, height: 600 }, 422), [376, 422], "the room's own scale");
  assert.equal(await page.$eval("canvas", (canvas) => getComputedStyle(canvas).imageRendering), "pixelated");
  await page.close();
});

test("after the last life is lost the count of lives shows 0 when a new size redraws the window", async () => {
  const script = ["3 key 32", "5 key left"];
  const { states } = replay([...script, "440 end"]);
  const last = states.findIndex((state) => state.left === 0) + 1;
  const over = states.findIndex((state) => state.left === -1) + 1;
  assert.ok(last > 0 && over > last, "the last life starts, and is lost");
  // The lives' number as the page draws it at two pixels a content pixel: its red bytes.
  const lives = (page) => page.evaluate(() => Array.from(document.querySelector("canvas").offscreen.getContext("2d")
    .getImageData(100, 904, 100, 36).data.filter((_, i) => i % 4 === 0)).join());
  const reference = await browser.open({ hold: true, viewport: { width: 1000, height: 1100 } });
  await play(reference, [...script, `${last + 1} end`]);
  const none = await lives(reference);
  await reference.close();

  const page = await browser.open({ hold: true, viewport: { width: 800, height: 560 } });
  await play(page, [...script, `${over + 1} end`]);
  await page.setViewport({ width: 1000, height: 1100 });
  await page.waitForFunction(() => document.querySelector("canvas").offscreen.width === 752);
  await page.evaluate(() => window.zemtest.step(1));
  assert.equal(await lives(page), none, "the count of lives after a redraw at game over is the 0 of the last life");
  await page.close();
});

test("the About window opens from the corner or F1, at most once, and closes", async () => {
  const page = await browser.open();
  await page.setViewport({ width: 1000, height: 1100 });
  await page.waitForFunction(() => document.querySelector("canvas").getBoundingClientRect().width === 752);
  const box = await (await page.$("canvas")).boundingBox();
  // A point of the content, clicked in the middle of its 2 by 2 screen pixels.
  const at = (x, y) => [box.x + 2 * x + 1, box.y + 2 * y + 1];
  const panels = () => page.$$eval(".zemwindow", (all) => all.map((panel) => panel.querySelector("canvas").offscreen.width));
  await page.mouse.click(...at(300, 20));
  await page.mouse.click(...at(340, 50));
  await settle(page);
  assert.deepEqual(await panels(), [752], "the corner is right of x 300 and above y 50");
  await page.waitForFunction(() => window.zemtest.state().state === 1, { timeout: 2000 });  // those clicks started a game
  await page.mouse.click(...at(301, 49));
  await page.waitForFunction(() => document.querySelectorAll(".zemwindow").length === 2);
  assert.deepEqual(await panels(), [752, 402]);
  await page.mouse.click(...at(301, 49));
  await settle(page);
  assert.deepEqual(await panels(), [752, 402], "a second About window never opens");
  await page.click(".closebox");
  await page.waitForFunction(() => document.querySelectorAll(".zemwindow").length === 1);
  await page.mouse.click(...at(301, 49));
  await page.waitForFunction(() => document.querySelectorAll(".zemwindow").length === 2);
  // Escape closes it from its own keys, and F1 opens it, as on the desktop.
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.querySelectorAll(".zemwindow").length === 1);
  await page.keyboard.press("F1");
  await page.waitForFunction(() => document.querySelectorAll(".zemwindow").length === 2);
  assert.deepEqual(page.errors, []);
  await page.close();
});
