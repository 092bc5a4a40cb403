// The page's audit, as a browser's own tools give it: performance,
// accessibility, best practices and search engines, on a phone and on a
// desktop, each scored 100; the scores are printed. Performance is timed on
// this machine, which other work may slow: the best of three runs counts.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import lighthouse from "lighthouse";
import desktop from "lighthouse/core/config/desktop-config.js";
import { lacks, openbrowser } from "./browser.mjs";

const categories = ["performance", "accessibility", "best-practices", "seo"];
const runs = 3;
let browser;
before(async () => { if (!lacks("audit")) browser = await openbrowser(); });
after(async () => { await browser?.close(); });

for (const [form, config] of [["mobile", undefined], ["desktop", desktop]]) {
  test(`the ${form} audit scores 100 in each of its four parts`, { skip: lacks("audit") }, async (t) => {
    const port = Number(new URL(browser.browser.wsEndpoint()).port);
    let best;
    for (let run = 1; run <= runs && !(best?.scores.performance >= 100); ++run) {
      const { lhr } = await lighthouse(browser.address, { port, logLevel: "error", onlyCategories: categories }, config);
      const scores = Object.fromEntries(categories.map((name) => [name, Math.round(lhr.categories[name].score * 100)]));
      t.diagnostic(`${form}, run ${run}: ${categories.map((name) => `${name} ${scores[name]}`).join(", ")}`);
      if (!best || scores.performance > best.scores.performance)
        best = { lhr, scores };
    }
    const { lhr, scores } = best;
    const failing = Object.values(lhr.audits).filter((audit) => audit.score !== null && audit.score < 1 &&
      audit.scoreDisplayMode !== "informative" && audit.scoreDisplayMode !== "manual").map((audit) => `${audit.id}: ${audit.title}`);
    assert.deepEqual(scores, Object.fromEntries(categories.map((name) => [name, 100])), failing.join("; "));
  });
}
