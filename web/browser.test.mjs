// The web version played in Debian's headless Chromium: the consent, the map, level 1 won by real
// pointer events on the canvas, back to the map, the state through the page's dump hook, screenshots
// at a phone's and a desktop's size, and the progress kept over a reload.
//   HEXPOP_WEB_SITE   the built folder (default ../build-web/site)
//   HEXPOP_WEB_SHOTS  where the screenshots go (default ../build-web/shots)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, mkdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve, chromiumArgs, chromiumPath, site, watch, ready, dump, until, locate, tap, tapUntil, shown, hidden, aim, startLevel, shootAt } from "./page-host.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const shots = resolve(process.env.HEXPOP_WEB_SHOTS || join(here, "..", "build-web", "shots"));

let server, context, profile, base;
before(async () => {
  statSync(join(site, "index.html")); // a clear failure when the web version was not built
  mkdirSync(shots, { recursive: true });
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = mkdtempSync(join(tmpdir(), "hexpop-chromium-"));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args: chromiumArgs(), viewport: { width: 360, height: 640 },
  });
});
after(async () => {
  if (context) await context.close();
  if (server) server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

async function open(page) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await watch(page);
  await page.goto(base + "?no-ads"); // the house ads come at moments of their own; the test plays without
  await ready(page);
  return errors;
}

// From the map: level 1 opened, won by pointer shots at the field, and the map again with its stars
// and level 2 open. Returns the stars won.
async function winLevelOne(page, size) {
  let d;
  await tapUntil(page, "level:1", "the play dialog", (x) => (x.dialogs || []).length > 0);
  d = await tapUntil(page, "PlayButton", "level 1", (x) => x.scene === "game");
  d = await startLevel(page, d);
  assert.equal(d.state, "Playing", `level 1 did not start: ${JSON.stringify(d.dialogs)}`);
  assert.deepEqual(d.dialogs, [], "nothing stands before the field");
  await page.screenshot({ path: join(shots, `level1-${size}.png`) });

  let shots_ = 0;
  while (d.state === "Playing" && shots_ < 40) {
    d = await until(page, "the launcher to be ready",
                    (x) => x.state !== "Playing" || (!x.shot && !x.sweeping && !(x.falling > 0) && x.launcher.catapult));
    if (d.state !== "Playing") break;
    await shootAt(page, aim(d));
    shots_++;
    d = await until(page, "the shot to leave", (x) => x.state !== "Playing" || x.shot || x.moves < d.moves, 5, { quiet: true })
      .catch(() => dump(page));
  }
  d = await until(page, "the win", (x) => x.state === "Win" || (x.dialogs || []).some((n) => /Complete/.test(String(n))), 60);
  assert.ok(shots_ > 0);
  await page.waitForTimeout(2500);
  await page.screenshot({ path: join(shots, `won-${size}.png`) });
  d = await dump(page);
  const stars = d.stars;
  assert.ok(stars >= 1, `a win brings at least one star, got ${stars}`);

  // Back to the map from the win's dialog.
  for (let i = 0; i < 30 && d.scene !== "map"; i++) {
    for (const n of ["Next", "Continue", "Close", "Map", "OK"]) {
      const at = await page.evaluate((w) => window.hexpopLocate(w), n);
      if (at) { await tap(page, n); break; }
    }
    await page.waitForTimeout(700);
    d = await dump(page);
  }
  d = await until(page, "the map again", (x) => x.scene === "map" && x.map);
  assert.equal(d.map.levels[0].stars, stars, "the map shows level 1's stars");
  assert.equal(d.map.levels[1].locked, false, "level 2 is open after level 1 is won");

  return stars;
}

test("a player wins level 1 in the page and keeps it over a reload", async () => {
  const page = context.pages()[0] || (await context.newPage());
  const errors = await open(page);

  let d = await until(page, "the consent on the title", (x) => x.scene === "start" && x.frame > 30);
  d = await tapUntil(page, "Accept", "the consent to close", () => hidden(page, "ConcentPanel"));
  d = await until(page, "the title to finish loading",
                  () => (page.hexpopEvents || []).some((e) => e.type === "loading_done"));
  await page.waitForTimeout(1000);
  await page.screenshot({ path: join(shots, "title-360x640.png") });
  d = await tapUntil(page, "PlayMain", "the level map", (x) => x.scene === "map" && x.map);
  const before = d.map.levels;
  assert.equal(before[0].locked, false);
  assert.equal(before[1].locked, true, "level 2 is locked before level 1 is won");
  await page.waitForTimeout(1000);
  await page.screenshot({ path: join(shots, "map-360x640.png") });

  const stars = await winLevelOne(page, "360x640");

  // The desktop's size.
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(shots, "map-1280x800.png") });

  // A reload: the consent is not asked again, level 1's stars and level 2's lock are as they were.
  await page.waitForFunction(() => !window.hexpopFlushBusy, null, { timeout: 10000 });
  page.hexpopEvents = [];
  await page.reload();
  await ready(page);
  d = await until(page, "the title after the reload", (x) => x.scene === "start" && x.frame > 60);
  assert.ok(!shown(page, "ConcentPanel"), "the consent is not asked again");
  assert.equal(await page.evaluate(() => window.hexpopLocate("Accept")), null);
  await page.screenshot({ path: join(shots, "title-1280x800.png") });
  d = await tapUntil(page, "PlayMain", "the map after the reload", (x) => x.scene === "map" && x.map);
  assert.equal(d.map.levels[0].stars, stars);
  assert.equal(d.map.levels[1].locked, false);
  await page.setViewportSize({ width: 360, height: 640 });
  assert.deepEqual(errors, []);
});

test("at a desktop's size (1280x800) level 1 is won by pointer shots and the map shows it", async () => {
  const dir = mkdtempSync(join(tmpdir(), "hexpop-chromium-"));
  const wide = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(), headless: true, args: chromiumArgs(), viewport: { width: 1280, height: 800 },
  });
  try {
    const page = wide.pages()[0] || (await wide.newPage());
    const errors = await open(page);
    await until(page, "the consent on the title", (x) => x.scene === "start" && x.frame > 30);
    await tapUntil(page, "Accept", "the consent to close", () => hidden(page, "ConcentPanel"));
    await tapUntil(page, "PlayMain", "the level map", (x) => x.scene === "map" && x.map);
    const stars = await winLevelOne(page, "1280x800");
    assert.ok(stars >= 1);
    assert.deepEqual(errors, []);
  } finally {
    await wide.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test("a browser that keeps nothing: the game says so and plays on in memory", async () => {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs() });
  const page = await browser.newPage({ viewport: { width: 360, height: 640 } });
  // As in a private window whose storage is blocked: no IndexedDB at all.
  await page.addInitScript(() => { Object.defineProperty(window, "indexedDB", { value: undefined }); });
  await watch(page);
  const messages = [];
  page.on("console", (m) => messages.push(m.text()));
  await page.goto(base + "?no-ads");
  await ready(page);
  let d = await until(page, "the title", (x) => x.scene === "start" && x.frame > 30);
  assert.ok(messages.some((m) => /goes on without saving/.test(m)), `the game says it cannot save: ${messages}`);
  const notice = await page.evaluate(() => document.getElementById("notice").textContent);
  assert.match(notice, /goes on without saving/);
  // The consent is asked (nothing was kept for this page) and taking it works as anywhere.
  assert.ok(shown(page, "ConcentPanel"), "the consent is asked");
  await tapUntil(page, "Accept", "the consent to close", () => hidden(page, "ConcentPanel"));
  await until(page, "the title to finish loading",
              () => (page.hexpopEvents || []).some((e) => e.type === "loading_done"));
  await page.waitForTimeout(1000);
  d = await tapUntil(page, "PlayMain", "the level map", (x) => x.scene === "map" && x.map);
  assert.equal(d.map.levels[1].locked, true, "this page never saw level 1 won");
  await browser.close();
});

test("?level=1&autoplay: the built-in player wins the level in the page", async () => {
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs() });
  try {
    const page = await browser.newPage({ viewport: { width: 360, height: 640 } });
    await watch(page);
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    await page.goto(base + "?level=1&autoplay&no-ads&seed=3");
    await ready(page);
    const d = await until(page, "the built-in player's win", (x) => x.state === "Win", 90);
    assert.equal(d.level, 1);
    const result = await (async () => {
      for (let i = 0; i < 100; i++) {
        const line = lines.find((l) => l.startsWith("{\"frames\""));
        if (line) return JSON.parse(line);
        await page.waitForTimeout(100);
      }
      return null;
    })();
    assert.ok(result, "the player's result line is written");
    assert.equal(result.result, "win");
    assert.equal(result.level, 1);
    assert.ok(result.shots > 0 && result.moves_used > 0);
  } finally {
    await browser.close();
  }
});
