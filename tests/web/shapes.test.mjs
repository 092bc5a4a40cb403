// The page at every shape of screen players hold it in: real devices' sizes,
// upright and on their side, at their pixel ratios, with touch or a mouse.
// The pad and every control lie inside the page and never over the
// playfield, each at least a fingertip's size on a touch screen; the
// playfield is as large as the room left allows, sharp or nearest-neighbour;
// on a phone on its side the arrows and the pause key lie on its two sides.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { lacks, measure, openbrowser, overlaps } from "./browser.mjs";

let browser;
before(async () => { browser = await openbrowser(); });
after(async () => { await browser?.close(); });

const touch = { isMobile: true, hasTouch: true };
// Each device upright; those held either way on their side as well.
const devices = [
  { name: "small phone", width: 320, height: 568, deviceScaleFactor: 2, ...touch, turns: true },
  { name: "phone", width: 360, height: 640, deviceScaleFactor: 3, ...touch, turns: true },
  { name: "phone", width: 390, height: 844, deviceScaleFactor: 3, ...touch, turns: true },
  { name: "large phone", width: 430, height: 932, deviceScaleFactor: 3, ...touch, turns: true },
  { name: "small tablet", width: 768, height: 1024, deviceScaleFactor: 2, ...touch, turns: true },
  { name: "tablet", width: 820, height: 1180, deviceScaleFactor: 2, ...touch, turns: true },
  { name: "large tablet", width: 1024, height: 1366, deviceScaleFactor: 2, ...touch, turns: true },
  { name: "smallest screen", width: 320, height: 480, deviceScaleFactor: 1, turns: true },
  { name: "laptop", width: 1280, height: 800, deviceScaleFactor: 1 },
  { name: "laptop", width: 1440, height: 900, deviceScaleFactor: 2 },
  { name: "desktop", width: 1920, height: 1080, deviceScaleFactor: 1 },
  { name: "desktop", width: 2560, height: 1440, deviceScaleFactor: 1 },
];
const shapes = devices.flatMap(({ turns, ...device }) => [device,
  ...turns ? [{ ...device, width: device.height, height: device.width, name: `${device.name} on its side` }] : []]);

for (const shape of shapes) {
  const { name, ...viewport } = shape;
  const skip = (viewport.hasTouch && lacks("touch")) || (viewport.deviceScaleFactor !== 1 && lacks("ratio"));
  test(`${name}, ${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}${viewport.hasTouch ? ", touch" : ""}`, { skip }, async (t) => {
    const page = await browser.open({ viewport });
    // Arranged once the pad, when wanted, shows.
    await page.waitForFunction((touch) => !touch || !document.querySelector("#zempad").hidden, {}, Boolean(viewport.hasTouch));
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const m = await measure(page);
    const { canvas } = m;
    t.diagnostic(`playfield ${Math.round(canvas.width)}x${Math.round(canvas.height)} at ${Math.round(canvas.left)},${Math.round(canvas.top)}; ` +
      m.controls.filter((c) => c.name.startsWith("zempad")).map((c) => `${c.name.slice(7)} ${Math.round(c.left)},${Math.round(c.top)}`).join(" "));
    for (const control of m.controls) {
      const where = `${control.name} ${JSON.stringify(control)}`;
      assert.ok(control.left >= -0.5 && control.top >= -0.5 && control.left + control.width <= m.width + 0.5 &&
        control.top + control.height <= m.height + 0.5, `inside the page: ${where}`);
      assert.ok(!overlaps(control, canvas), `not over the playfield: ${where}`);
      if (viewport.hasTouch)
        assert.ok(control.width >= 44 && control.height >= 44, `a fingertip's size: ${where}`);
    }
    if (viewport.hasTouch)
      assert.equal(m.controls.filter((c) => c.name.startsWith("zempad")).length, 5, "the pad's five keys show");
    // A playfield larger by a ninth, its title bar above it, would leave the page or meet a control.
    const grown = { width: canvas.width / 0.9, height: canvas.height / 0.9 };
    Object.assign(grown, { left: canvas.left + (canvas.width - grown.width) / 2,
      top: canvas.top + (canvas.height - grown.height) / 2 - m.bar.height });
    grown.height += m.bar.height;
    const leaves = grown.left < 0 || grown.top < 0 || grown.left + grown.width > m.width || grown.top + grown.height > m.height;
    assert.ok(leaves || m.controls.some((control) => overlaps(control, grown)),
      `the playfield fills nine tenths of its room: ${JSON.stringify(canvas)}`);
    // Sharp: a whole number of device pixels a content pixel, else the
    // whole scale below drawn nearest-neighbour (a content pixel a store
    // pixel where less than a device pixel each is room).
    const factor = m.store / 376;
    assert.ok(Number.isInteger(factor) && factor >= 1, `the store is at a whole scale: ${m.store}`);
    const devicewidth = canvas.width * m.ratio;
    assert.equal(factor, Math.max(1, Math.floor((devicewidth + 1) / 376)), `the whole scale at or below the shown: ${devicewidth}`);
    assert.ok(Math.abs(devicewidth - m.store) < 1 || m.rendering === "pixelated",
      `one store pixel a device pixel, or nearest-neighbour: ${devicewidth} for ${m.store}`);
    if (viewport.hasTouch && viewport.width > viewport.height && viewport.height < 500) {
      const key = (id) => m.controls.find((c) => c.name === `zempad-${id}`);
      const right = canvas.left + canvas.width;
      const sides = ["up", "down", "left", "right"].every((id) => key(id).left + key(id).width <= canvas.left) &&
        key("pause").left >= right;
      assert.ok(sides, "the arrows left of the playfield and the pause key right of it");
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}
