// Names in the page's local storage: a character that is no byte, as other
// hands may store it, reads as '?' each time, a save keeps what the player
// saw, and the copy kept of an entry that was not wholly a ranking holds its
// stored text as it was, under the first name of a copy that is free.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openbrowser, play, rankingkey, settle } from "./browser.mjs";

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
