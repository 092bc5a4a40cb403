// The page installed and offline: its manifest and icons, and its service
// worker, which keeps the page's files under the build's version so that the
// page plays with the server gone, which a new build replaces, and which
// keeps nothing of a build only half copied.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { lacks, openbrowser, pagefolder } from "./browser.mjs";

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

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

test("after the first visit the page starts and plays with the server gone, with no request failing, and the licence read once is kept", { skip: lacks("offlineidle") }, async () => {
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
    const failed = [];
    page.on("requestfailed", (request) => failed.push(`${request.url()}: ${request.failure()?.errorText}`));
    await page.reload();
    await plays(page);
    assert.equal(await licence(page), text);
    // The icons the browser asks for by itself come a moment after the page.
    await page.waitForNetworkIdle({ idleTime: 300 });
    assert.deepEqual(failed, []);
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
    // A new build: another version, another page, which its worker knows;
    // its compressed copies are gone.
    const rebuild = (name, change) => {
      writeFileSync(join(folder, name), change(readFileSync(join(folder, name), "utf8")));
      rmSync(join(folder, name + ".gz"), { force: true });
      rmSync(join(folder, name + ".br"), { force: true });
    };
    const oldpage = readFileSync(join(folder, "index.html"), "utf8");
    const newpage = oldpage.replace("</body>", "<p id=\"newbuild\"></p></body>");
    rebuild("index.html", () => newpage);
    rebuild("serviceworker.js", (text) => text.replace(/const version = "\w+"/, "const version = \"newbuild\"")
      .replaceAll(sha256(oldpage), sha256(newpage)));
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

// A wasm custom section of this name and text, which changes the module's
// bytes and nothing it does.
function customsection(name, text) {
  const payload = Buffer.concat([Buffer.from([name.length]), Buffer.from(name), Buffer.from(text)]);
  return Buffer.concat([Buffer.from([0, payload.length]), payload]);
}

// The digest of the wasm the store of this name keeps, or null.
function keptwasm(page, store) {
  return page.evaluate(async (store) => {
    if (!(await caches.has(store)))
      return null;
    const kept = await (await caches.open(store)).match("index.wasm");
    if (!kept)
      return null;
    const digest = await crypto.subtle.digest("SHA-256", await kept.arrayBuffer());
    return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0")).join("");
  }, store);
}

// Has the browser look for a new worker and gives, once the one it found
// was kept or thrown away, its state then ("activated" or "redundant"), or
// null when it found none.
function updated(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    let found = null;
    registration.addEventListener("updatefound", () => { found = registration.installing; }, { once: true });
    await registration.update().catch(() => {});
    const worker = found ?? registration.installing ?? registration.waiting;
    if (!worker)
      return null;
    await new Promise((done) => {
      const over = () => ["activated", "redundant"].includes(worker.state) && done();
      worker.addEventListener("statechange", over);
      over();
    });
    return worker.state;
  });
}

test("a visit while a new build is being copied keeps nothing of it, and the first visit after the copy keeps it whole", { skip: lacks("quietrefusal") }, async () => {
  const folder = mkdtempSync(join(tmpdir(), "zem-page-"));
  cpSync(pagefolder, folder, { recursive: true });
  const browser = await openbrowser({ folder });
  try {
    const page = await browser.open();
    const [old] = await kept(page);
    // A new build whose wasm differs; its worker has its own version and knows that wasm.
    const wasm = readFileSync(join(folder, "index.wasm"));
    const newwasm = Buffer.concat([wasm, customsection("zem-build", "new")]);
    const newworker = readFileSync(join(folder, "serviceworker.js"), "utf8")
      .replace(/const version = "\w+"/, "const version = \"newbuild\"")
      .replaceAll(sha256(wasm), sha256(newwasm));
    const copy = (name, bytes) => {
      writeFileSync(join(folder, name), bytes);
      rmSync(join(folder, name + ".gz"), { force: true });
      rmSync(join(folder, name + ".br"), { force: true });
    };
    // The worker is copied first, the wasm not yet: a visit finds the old wasm.
    copy("serviceworker.js", newworker);
    await page.reload();
    assert.equal(await updated(page), "redundant", "the new build's worker, tried and thrown away");
    assert.deepEqual(await page.evaluate(() => caches.keys()), [old], "no store of the new build, the old one kept");
    assert.equal(await keptwasm(page, old), sha256(wasm), "the old build's wasm");
    await plays(page);
    // A file kept when first asked for, which is not the build's own there, is neither served nor kept.
    const licence = readFileSync(join(folder, "fonts/LICENSE.txt"));
    copy("fonts/LICENSE.txt", "another licence\n");
    assert.equal(await page.evaluate(() => fetch("fonts/LICENSE.txt").then(() => "served", () => "refused")), "refused");
    assert.equal(await page.evaluate(async (store) => (await caches.open(store)).match("fonts/LICENSE.txt"), old), undefined);
    copy("fonts/LICENSE.txt", licence);

    copy("index.wasm", newwasm);
    await page.reload();
    await page.waitForFunction(async () => (await caches.keys()).join() === "zem-newbuild", { timeout: 10000 });
    assert.equal(await keptwasm(page, "zem-newbuild"), sha256(newwasm));
    await page.reload();
    await plays(page);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
    rmSync(folder, { recursive: true, force: true });
  }
});
