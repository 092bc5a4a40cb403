// The tests' own browser: a tab a test left open, as one that failed does,
// leaves nothing stored for the tab the next test opens.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openbrowser, rankingkey } from "./browser.mjs";

let browser;
before(async () => { browser = await openbrowser(); });
after(async () => { await browser?.close(); });

test("a tab left open with a ranking stored leaves the next tab none", async () => {
  for (const viewport of [undefined, { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]) {
    const left = await browser.open({ viewport });
    await left.evaluate((key) => window.localStorage.setItem(key, "left behind"), rankingkey);
    const next = await browser.open({ viewport });
    assert.equal(await next.evaluate((key) => window.localStorage.getItem(key), rankingkey), null);
    await next.close();
  }
});
