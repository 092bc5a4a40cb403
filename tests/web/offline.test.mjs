// The page installed and offline: its manifest and icons, and its service
// worker, which keeps the page's files under the build's version so that the
// page plays with the server gone, and which a new build replaces.
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { lacks, openbrowser, pagefolder } from "./browser.mjs";

// The name of the store the page's worker keeps its files in, once it is in charge.
async function kept(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return page.evaluate(() => caches.keys());
}

async function plays(page) {
  await page.waitForFunction(() => window.zemtest?.state() !== null && document.querySelector("canvas"));
  await page.keyboard.press(" ");
  await page.waitForFunction(() => window.zemtest.state().msg === "READY !", { timeout: 5000 });
}

test("the browser finds the page installable, and the manifest's icons are there at their sizes", { skip: lacks("devtools") }, async () => {
  const browser = await openbrowser();
  try {
    const page = await browser.open();
    const session = await page.createCDPSession();
    assert.deepEqual((await session.send("Page.getAppManifest")).errors, []);
    assert.deepEqual((await session.send("Page.getInstallabilityErrors")).installabilityErrors, []);
  } finally {
    await browser.close();
  }
  const manifest = JSON.parse(readFileSync(join(pagefolder, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.display, "standalone");
  assert.ok(manifest.icons.some((icon) => icon.purpose === "maskable"), "a maskable icon");
  for (const icon of manifest.icons) {
    const png = readFileSync(join(pagefolder, icon.src));
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
  }
  assert.deepEqual(manifest.icons.map((icon) => icon.sizes).sort(), ["192x192", "512x512", "512x512"]);
});

test("after the first visit the page starts and plays with the server gone, and the licence read once is kept", async () => {
  const browser = await openbrowser();
  const licence = (page) => page.evaluate(async () => (await fetch("fonts/LICENSE.txt")).text());
  try {
    const page = await browser.open();
    const version = readFileSync(join(pagefolder, "serviceworker.js"), "utf8").match(/const version = "(\w+)"/)[1];
    assert.deepEqual(await kept(page), [`zem-${version}`]);
    const text = await licence(page);
    assert.match(text, /Apache License/);
    browser.stopserving();
    await page.setOfflineMode(true);
    await page.reload();
    await plays(page);
    assert.equal(await licence(page), text);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test("a new build's worker replaces the old files on the next visit", async () => {
  const folder = mkdtempSync(join(tmpdir(), "zem-page-"));
  cpSync(pagefolder, folder, { recursive: true });
  const browser = await openbrowser({ folder });
  try {
    const page = await browser.open();
    const [old] = await kept(page);
    // A new build: another version, another page; its compressed copies are gone.
    const rebuild = (name, change) => {
      writeFileSync(join(folder, name), change(readFileSync(join(folder, name), "utf8")));
      rmSync(join(folder, name + ".gz"), { force: true });
      rmSync(join(folder, name + ".br"), { force: true });
    };
    rebuild("index.html", (text) => text.replace("</body>", "<p id=\"newbuild\"></p></body>"));
    rebuild("serviceworker.js", (text) => text.replace(/const version = "\w+"/, "const version = \"newbuild\""));
    await page.reload();
    await page.waitForFunction(async () => (await caches.keys()).join() === "zem-newbuild", { timeout: 10000 });
    assert.notEqual(old, "zem-newbuild");
    await page.reload();
    await plays(page);
    assert.ok(await page.$("#newbuild"), "the new build's page");
  } finally {
    await browser.close();
    rmSync(folder, { recursive: true, force: true });
  }
});
