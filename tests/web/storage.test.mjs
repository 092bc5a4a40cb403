// Names in the page's local storage: a character that is no byte, as other
// hands may store it, reads as '?' each time, a save keeps what the player
// saw, and the copy kept of an entry that was not wholly a ranking holds its
// stored text as it was, under the first name of a copy that is free. Two
// tabs that save at once keep both entries; a save the storage refuses is
// said so on the page, and the panel shows the ranking as stored, until a
// later save that the storage takes.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { lacks, lowranking, openbrowser, play, rankingkey, settle } from "./browser.mjs";

let browser;
before(async () => { browser = await openbrowser(); });
after(async () => { await browser?.close(); });

// Stored names with characters above U+00FF: two of them, one beyond U+FFFF
// (a pair of surrogates) and a lone surrogate; each reads as one '?'.
const names = [
  ["\u0100\u0101", "??"],
  ["x\u{1F600}y", "x?y"],
  ["\uD800z", "?z"],
];

async function records(page) {
  await page.reload();
  await page.waitForFunction(() => window.zemtest?.state() !== null);
  return page.evaluate(() => window.zemtest.state().rec.records);
}

test("names with characters that are no byte read as '?' before and after a save, and the old entry's copy is kept whole beside an older copy", async () => {
  const page = await browser.open({ hold: true });
  // Ten entries and a line after them, so the save keeps a copy of the old entry.
  const stored = "!zem ver.0.02  <Nolv-lodrevi>\n" + names.map(([name]) => `0 ${name}\n`).join("") +
    "0 nobody\n".repeat(7) + "not a ranking's line\n";
  await page.evaluate((key, text) => {
    window.localStorage.clear();
    window.localStorage.setItem(key, text);
    window.localStorage.setItem(key + ".bak", "an older copy\n");
  }, rankingkey, stored);
  const shown = names.map(([, name]) => name);
  assert.deepEqual((await records(page)).slice(0, 3).map(([, name]) => name), shown, "the names as read");

  const states = await play(page, ["3 key 32", "5 key left", "440 end"]);
  assert.equal(states.at(-1).rec.typing, 1, "the ranking asks for a name");
  for (const key of ["W", "Enter"])
    await page.keyboard.press(key);
  await settle(page);
  assert.deepEqual((await records(page)).slice(1, 4).map(([, name]) => name), shown, "the names after the save");
  const after = await page.evaluate((key) => ["", ".bak", ".bak.2"].map((name) => window.localStorage.getItem(key + name)), rankingkey);
  assert.match(after[0], /^!zem ver\.0\.02  <Nolv-lodrevi>\n50 W {14}\n0 \?\?\n0 x\?y\n0 \?z\n/);
  assert.equal(after[1], "an older copy\n", "the older copy, untouched");
  assert.equal(after[2], stored, "the copy of the old entry, character for character");
  await page.close();
});

// A browser of the test's own, closed with everything it stored however the test ends.
async function withownbrowser(run) {
  const own = await openbrowser();
  try {
    await run(own);
  } finally {
    await own.close();
  }
}

// The held page, from its title, played to the name: the player steers
// left into a monster until the game is over, some 440 pulses on.
async function playtoname(page) {
  await play(page, ["3 key 32", "5 key left", "440 end"]);
  const asked = await page.evaluate(() => {
    for (let pulse = 0; pulse < 200 && window.zemtest.state().rec.typing !== 1; ++pulse)
      window.zemtest.step(1);
    return window.zemtest.state().rec.typing === 1;
  });
  assert.ok(asked, "the ranking asks for a name");
}

// The held page stepped on, a ranking that shows no entry of the player's
// closed with a key, until the title shows.
async function backtotitle(page) {
  for (let pulse = 0; pulse < 2000; ++pulse) {
    const state = await page.evaluate(() => {
      window.zemtest.step(1);
      return window.zemtest.state();
    });
    if (state.state === 0 && state.rec.hidden)
      return;
    if (!state.rec.hidden)
      await page.keyboard.press(" ");
  }
  assert.fail("the title comes back");
}

// The held page, reloaded onto the ranking stored, played to the name.
async function reloadtoname(page) {
  await page.reload();
  await page.waitForFunction(() => window.zemtest?.state() !== null);
  await playtoname(page);
}

test("two tabs that save their entries in the same millisecond keep both, as a third tab reads", { skip: lacks("sharedstore") }, async () => {
  await withownbrowser(async (own) => {
    const tabs = [await own.open({ hold: true, shared: true }), await own.open({ hold: true, shared: true })];
    for (let round = 1; round <= 3; ++round) {
      for (const tab of tabs)
        await tab.reload();
      await tabs[0].evaluate((key, text) => window.localStorage.setItem(key, text), rankingkey, lowranking);
      for (const [index, tab] of tabs.entries()) {
        await reloadtoname(tab);
        await tab.keyboard.press("AB"[index]);
      }
      // Enter in both tabs at the same moment of the clock they share.
      const moment = Date.now() + 300;
      await Promise.all(tabs.map((tab) => tab.evaluate((moment) => new Promise((done) => setTimeout(() => {
        document.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
        done();
      }, moment - Date.now())), moment)));
      // The tabs tell each other of their saves in a moment: the third tab
      // waits a little for both entries, then reads what is stored.
      const reader = await own.open({ shared: true });
      const both = (text) => /\n50 A {14}\n/.test(text) && /\n50 B {14}\n/.test(text);
      await reader.waitForFunction(`(${both})(localStorage.getItem(${JSON.stringify(rankingkey)}) ?? "")`, { timeout: 3000 })
        .catch(() => {});
      const stored = await reader.evaluate((key) => window.localStorage.getItem(key), rankingkey);
      assert.ok(both(stored ?? ""), `round ${round}: both entries stored:\n${stored}`);
      await reader.close();
    }
  });
});

test("a save that local storage refuses says so on the page, and the panel shows the ranking as stored; a later save that it takes clears the line", async () => {
  await withownbrowser(async (own) => {
    const page = await own.open({ hold: true });
    // The low ranking, then local storage filled until it takes not a character more.
    await page.evaluate((key, text) => {
      window.localStorage.setItem(key, text);
      for (let size = 1 << 22, filler = 0; size >= 1;) {
        try {
          window.localStorage.setItem(`filler${filler}`, "x".repeat(size));
          ++filler;
        } catch {
          size >>= 1;
        }
      }
    }, rankingkey, lowranking);
    await reloadtoname(page);
    for (const key of ["Q", "Enter"])
      await page.keyboard.press(key);
    await settle(page);
    const said = () => page.$eval("#zemsaid", (line) => [line.textContent, line.checkVisibility(), line.getBoundingClientRect().height > 0]);
    assert.deepEqual(await said(), [`the ranking was not saved: cannot store in the browser's local storage ${rankingkey}: No space left on device`, true, true]);
    const state = await page.evaluate(() => window.zemtest.state());
    assert.equal(state.rec.you, -1, "no row is the player's");
    assert.deepEqual(state.rec.records.map(([score]) => score), Array(10).fill(0), "the ranking as stored");
    assert.equal(await page.evaluate((key) => window.localStorage.getItem(key), rankingkey), lowranking);

    // Room made, the next game's entry is saved in the same page, and the line goes.
    await page.evaluate(() => Object.keys(window.localStorage).filter((key) => key.startsWith("filler"))
      .forEach((key) => window.localStorage.removeItem(key)));
    await backtotitle(page);
    await playtoname(page);
    for (const key of ["R", "Enter"])
      await page.keyboard.press(key);
    await settle(page);
    assert.match(await page.evaluate((key) => window.localStorage.getItem(key), rankingkey), /\n50 R {14}\n/);
    assert.deepEqual(await said(), ["", false, false]);
  });
});
