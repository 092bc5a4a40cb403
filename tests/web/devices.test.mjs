// The page on a phone, with a game controller and in a tab that is hidden:
// touch emulated at a phone's size and pixel ratio, a stand-in for the
// browser's controllers, and the page's visibility switched as a browser does.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { comparecanvas, lacks, lowranking, openbrowser, play, rankingkey, replay, settle, startwithranking } from "./browser.mjs";

let browser;
before(async () => { browser = await openbrowser(); });
after(async () => { await browser?.close(); });

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const steering = ["3 key up", "16 key left", "30 key up", "45 key right", "60 key down", "80 end"];

// A tab on the page at a phone's size, its clock held when asked.
async function openphone({ hold = false } = {}) {
  const page = await browser.open({ hold, viewport: phone });
  await page.waitForFunction(() => document.querySelector("canvas").offscreen.width === 376 * 3);
  return page;
}

// The middle of the main canvas, in CSS pixels.
async function middle(page) {
  const box = await (await page.$("canvas")).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// A swipe of 30 CSS pixels from the canvas's middle, the way a word of a script names.
async function swipe(page, word) {
  const step = { left: [-1, 0], right: [1, 0], up: [0, -1], down: [0, 1] }[word];
  const { x, y } = await middle(page);
  await page.touchscreen.touchStart(x, y);
  for (const share of [1, 2, 3])
    await page.touchscreen.touchMove(x + step[0] * 10 * share, y + step[1] * 10 * share);
  await page.touchscreen.touchEnd();
}

test("on a phone the canvas holds a pixel for each device pixel upright and two on its side, and a tap starts a game", { skip: lacks("touch", "ratio") }, async () => {
  const page = await openphone();
  // The canvas's own size and its size on the page.
  const arranged = () => page.evaluate(() => {
    const canvas = document.querySelector("canvas");
    const box = canvas.getBoundingClientRect();
    return [canvas.offscreen.width, canvas.offscreen.height, Math.round(box.width), Math.round(box.height)];
  });
  assert.deepEqual(await arranged(), [1128, 1428, 376, 476], "upright: across most of the width");
  await page.setViewport({ ...phone, width: phone.height, height: phone.width });
  await page.waitForFunction(() => document.querySelector("canvas").offscreen.width === 376 * 2);
  assert.deepEqual(await arranged(), [752, 952, 291, 368], "on its side: the playfield fills the height");
  const { x, y } = await middle(page);
  await page.touchscreen.tap(x, y);
  await page.waitForFunction(() => window.zemtest.state().state === 1, { timeout: 3000 });
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Each line of text in an RGBA picture: the rows it spans and its leftmost and
// rightmost lit columns; and the share of its lit pixels that differ from the
// first pixel of their block of scale by scale, none for a picture enlarged.
function textlines({ data, width, height }, scale) {
  const lit = (x, y) => { const i = (y * width + x) * 4; return data[i] + data[i + 1] + data[i + 2] > 384; };
  const lines = [];
  let lits = 0;
  let unblocked = 0;
  for (let y = 0; y < height; ++y) {
    let left = width;
    let right = -1;
    for (let x = 0; x < width; ++x) {
      if (!lit(x, y))
        continue;
      left = Math.min(left, x);
      right = x;
      ++lits;
      unblocked += lit(x - x % scale, y - y % scale) ? 0 : 1;
    }
    const line = lines.at(-1);
    if (right < 0)
      continue;
    if (line && line.bottom === y - 1)
      Object.assign(line, { bottom: y, left: Math.min(line.left, left), right: Math.max(line.right, right) });
    else
      lines.push({ top: y, bottom: y, left, right });
  }
  return { lines, unblocked: unblocked / lits };
}

test("the title's text is rasterised at the device's pixels, as the desktop draws it at that scale", { skip: lacks("ratio") }, async () => {
  const { png } = replay(["1 end"], { pictures: [1], scale: 3 });
  const page = await openphone({ hold: true });
  await page.evaluate(() => window.zemtest.step(1));
  const [want, got] = await comparecanvas(page, png[1],
    `(...pictures) => pictures.map((picture) => (${textlines})(picture, 3))`);
  assert.equal(got.lines.length, want.lines.length, "as many lines of text");
  for (const [index, line] of got.lines.entries()) {
    const desktop = want.lines[index];
    assert.ok(Math.abs(line.top - desktop.top) <= 1 && Math.abs(line.bottom - desktop.bottom) <= 1,
      `line ${index + 1} spans the desktop's rows: ${JSON.stringify([line, desktop])}`);
    const drift = 3 + (desktop.right - desktop.left) / 50;
    assert.ok(Math.abs(line.left - desktop.left) <= 3 && Math.abs(line.right - desktop.right) <= drift,
      `line ${index + 1} is as wide as the desktop's, but for the rounding of its advances: ${JSON.stringify([line, desktop])}`);
  }
  assert.ok(got.unblocked > 0.05, `the text's edges are finer than a content pixel: ${got.unblocked}`);
  await page.close();
});

// A tap on a key of the on-screen pad.
async function tappadkey(page, name) {
  const key = await (await page.$(`#zempad-${name}`)).boundingBox();
  await page.touchscreen.tap(key.x + key.width / 2, key.y + key.height / 2);
}

test("swipes steer the player pulse for pulse as the same script's cursor keys do in the replay tool", { skip: lacks("touch") }, async () => {
  const page = await openphone({ hold: true });
  const states = await play(page, steering, (word) => swipe(page, word));
  assert.deepEqual(states, replay(steering).states);
  await page.close();
});

test("a touch player is told how to start and steer until the first touch, a swipe lights the key it chose, and full screen is offered", { skip: lacks("touch") }, async () => {
  const desktop = await browser.open();
  assert.deepEqual(await desktop.evaluate(() => [zemhint.hidden, zemfull.hidden]), [true, true], "nothing of the sort with a mouse");
  await desktop.close();

  const page = await openphone({ hold: true });
  const hint = () => page.evaluate(() => !zemhint.hidden && zemhint.getClientRects().length > 0 && zemhint.textContent);
  assert.equal(await hint(), "Tap to start; swipe or use the arrows to steer.");
  const canvas = await page.$eval("canvas", (c) => JSON.stringify(c.getBoundingClientRect()));
  const told = await page.$eval("#zemhint", (p) => JSON.stringify(p.getBoundingClientRect()));
  assert.ok(JSON.parse(told).top >= JSON.parse(canvas).bottom, "the hint lies outside the playfield");
  const { x, y } = await middle(page);
  await page.touchscreen.tap(x, y);
  await page.evaluate(() => window.zemtest.step(3));
  assert.equal(await hint(), false, "gone once play starts");
  await swipe(page, "left");
  assert.equal(await page.$eval("#zempad-left", (key) => key.classList.contains("lit")), true, "the swipe lights its key");
  await page.waitForFunction(() => !document.querySelector("#zempad-left").classList.contains("lit"), { timeout: 1000 });
  assert.equal(await page.$eval("#zempad-up", (key) => key.classList.contains("lit")), false, "and no other");
  // Full screen where the browser allows it.
  if (await page.evaluate(() => document.fullscreenEnabled)) {
    const named = () => page.$eval("#zemfull", (button) => !button.hidden && button.getAttribute("aria-label"));
    assert.equal(await named(), "Full screen");
    await page.tap("#zemfull");
    await page.waitForFunction(() => document.fullscreenElement !== null &&
      zemfull.getAttribute("aria-label") === "Leave full screen", { timeout: 2000 });
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the on-screen pad shows under a finger, goes with a fine pointer or a keyboard, and its keys steer", { skip: lacks("touch") }, async () => {
  const desktop = await browser.open();
  assert.equal(await desktop.$eval("#zempad", (pad) => pad.hidden), true, "no pad with a mouse");
  await desktop.close();

  const page = await openphone({ hold: true });
  const shown = () => page.$eval("#zempad", (pad) => !pad.hidden && pad.getBoundingClientRect().height > 0);
  assert.equal(await shown(), true, "the pad under a finger");
  const states = await play(page, steering, (name) => tappadkey(page, name));
  assert.deepEqual(states, replay(steering).states, "the pad's keys are the cursor keys");
  await page.keyboard.press("Shift");
  await page.waitForFunction(() => document.querySelector("#zempad").hidden);
  const { x, y } = await middle(page);
  await page.touchscreen.tap(x, y);
  await page.waitForFunction(() => !document.querySelector("#zempad").hidden);
  await page.close();
});

test("a name typed with a phone's keyboard is in the ranking after a reload", { skip: lacks("touch") }, async () => {
  const page = await openphone({ hold: true });
  await startwithranking(page, lowranking);
  // Played by touch alone: a tap starts the game, the pad steers.
  const touch = async (word) => word === "start" ? page.touchscreen.tap(...Object.values(await middle(page)))
    : tappadkey(page, word);
  const states = await play(page, ["3 key start", "5 key left", "440 end"], touch);
  assert.equal(states.at(-1).rec.typing, 1, "the ranking asks for a name");
  assert.equal(await page.evaluate(() => document.activeElement.id), "zemname", "the text field has the focus");
  // A phone's keyboard types into the field with input events, a word it
  // composes at once, and names its keys to none.
  await page.evaluate(() => {
    const field = document.activeElement;
    for (const text of ["P", "h\u00e9"]) {
      field.value += text;
      field.dispatchEvent(new InputEvent("input", { data: text, inputType: "insertText" }));
    }
    field.dispatchEvent(new CompositionEvent("compositionstart"));
    field.value += "ONE";
    field.dispatchEvent(new InputEvent("input", { data: "ONE", inputType: "insertCompositionText", isComposing: true }));
    field.dispatchEvent(new CompositionEvent("compositionend", { data: "ONE" }));
  });
  await settle(page);
  assert.equal(await page.$eval("#zemname", (field) => field.value), "", "the field keeps nothing");
  assert.equal((await page.evaluate(() => window.zemtest.state())).rec.records[0][1], "PhONE", "the accented letter is refused");
  // The keyboard's Enter, a key with a name, ends the entry but leaves the pad and the layout as they were.
  const layout = () => page.evaluate(() => [document.querySelector("#zempad").hidden,
    JSON.stringify(document.querySelector("canvas").getBoundingClientRect())]);
  const before = await layout();
  assert.equal(before[0], false, "the pad is shown");
  await page.keyboard.press("Enter");
  await settle(page);
  assert.equal(await page.$eval("#zemname", (field) => field.hidden && document.activeElement !== field), true,
    "the field closes with the entry");
  assert.deepEqual(await layout(), before, "the pad stays and the content keeps its place");
  await page.reload();
  await page.waitForFunction(() => window.zemtest?.state() !== null);
  assert.deepEqual((await page.evaluate(() => window.zemtest.state())).rec.records[0], [50, "PhONE          "]);
  await page.evaluate((key) => window.localStorage.removeItem(key), rankingkey);
  await page.close();
});

test("a paused game is left for the title from the pad, as losing its last life would, and its score still enters the ranking", { skip: lacks("touch") }, async () => {
  const page = await openphone({ hold: true });
  await startwithranking(page, lowranking);
  const offered = () => page.$eval("#zemtitle", (button) => !button.hidden && button.getClientRects().length > 0);
  const touch = async (word) => word === "start" ? page.touchscreen.tap(...Object.values(await middle(page)))
    : tappadkey(page, word);
  const states = await play(page, ["3 key start", "5 key left", "80 end"], touch);
  assert.ok(states.at(-1).score > 0 && states.at(-1).left >= 0, "a game under way, with a score");
  assert.equal(await offered(), false, "not while the game goes on");
  await tappadkey(page, "pause");
  await settle(page);
  assert.equal(await offered(), true, "offered while paused");
  const key = await (await page.$("#zemtitle")).boundingBox();
  await page.touchscreen.tap(key.x + key.width / 2, key.y + key.height / 2);
  await settle(page);
  const over = await page.evaluate(() => { window.zemtest.step(1); return window.zemtest.state(); });
  assert.deepEqual([over.msg, over.left], ["GAME OVER", -1], "the game ends as losing its lives would");
  assert.equal(await offered(), false, "gone as the game goes on to its end");
  const asked = await page.evaluate(() => {
    for (let i = 0; i < 100 && window.zemtest.state().rec.typing !== 1; ++i)
      window.zemtest.step(1);
    return window.zemtest.state();
  });
  assert.equal(asked.rec.typing, 1, "the ranking asks for a name for the score");
  // The run the page offers holds End, and leaves the game at its pulse in the replay tool.
  const run = await page.evaluate(() => window.zemtest.run());
  const end = Number(run.match(/^(\d+) key end$/m)?.[1]);
  const replayed = replay(run.trimEnd().split("\n")).states;
  assert.equal(replayed.findIndex((state) => state.left === -1) + 1, end, "the run leaves the game where the page did");
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Hides or shows the page as a browser does for another tab or a locked screen.
function sethidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => hidden ? "hidden" : "visible" });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

const wait = (ms) => new Promise((done) => setTimeout(done, ms));
const pulses = (page) => page.evaluate(() => window.zemtest.state().pulse);

// A page that leaves the player, and how it comes back.
const leavings = [
  { name: "a hidden page", leave: (page) => sethidden(page, true), back: (page) => sethidden(page, false) },
  { name: "a window that loses focus", leave: (page) => page.evaluate(() => window.dispatchEvent(new Event("blur"))),
    back: (page) => page.evaluate(() => window.dispatchEvent(new Event("focus"))) },
];

for (const { name, leave, back } of leavings) {
  test(`${name} pauses the game until the player goes on, and then no burst of pulses`, async () => {
    const page = await browser.open();
    await page.keyboard.press(" ");
    await page.waitForFunction(() => window.zemtest.state().state === 1 && window.zemtest.state().timer === 0, { timeout: 5000 });
    await leave(page);
    await settle(page);
    const left = await pulses(page);
    await wait(700);
    await back(page);
    await wait(300);
    assert.equal(await pulses(page), left, "no pulse while away, and still paused on return");
    await page.keyboard.press("p");
    await wait(350);
    const after = await pulses(page) - left;
    assert.ok(after >= 1 && after <= 5, `the game goes on at its pace: ${after} pulses in 350 ms`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test("no pulse runs on the title screen while the page is hidden, and none are made up after", async () => {
  const page = await browser.open();
  await sethidden(page, true);
  const hidden = await pulses(page);
  await wait(700);
  assert.equal(await pulses(page), hidden, "no pulse while hidden");
  await sethidden(page, false);
  await wait(350);
  const after = await pulses(page) - hidden;
  assert.ok(after >= 1 && after <= 5, `the pulse goes on at its pace: ${after} pulses in 350 ms`);
  await page.close();
});

test("a stand-in game controller steers as the same script's keys do", { skip: lacks("beforeload") }, async () => {
  // The standard pad: Start is button 9, the D-pad 12 to 15.
  const page = await browser.open({ hold: true, prepare: (page) => page.evaluateOnNewDocument(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    const pad = { id: "stand-in", index: 0, connected: true, mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0], buttons };
    window.padreads = 0;
    navigator.getGamepads = () => (++window.padreads, [pad]);
    window.standin = pad;
  }) });
  const frames = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  // No pad is read before the browser says one is there, as it does at a
  // pad's first press.
  await frames();
  assert.equal(await page.evaluate(() => window.padreads), 0, "no pad read before one connects");
  await page.evaluate(() => {
    const event = new Event("gamepadconnected");
    Object.defineProperty(event, "gamepad", { value: window.standin });
    window.dispatchEvent(event);
  });
  // Start, the D-pad and, for down, the left stick pulled and let go.
  const buttons = { enter: 9, left: 14, right: 15, up: 12 };
  const press = async (word) => {
    for (const pressed of [true, false]) {
      await page.evaluate((index, pressed) => {
        if (index === undefined)
          window.standin.axes[1] = pressed ? 0.9 : 0;
        else
          window.standin.buttons[index] = { pressed, value: pressed ? 1 : 0 };
      }, buttons[word], pressed);
      await frames();
    }
  };
  const script = ["3 key enter", ...steering.slice(1)];
  const states = await play(page, script, press);
  assert.deepEqual(states, replay(script).states);
  await page.close();
});
