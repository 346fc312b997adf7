// The page's host for the test and the benchmark: the built folder served on the loopback address,
// and Debian's Chromium.
import assert from "node:assert/strict";
import { execSync } from "node:child_process";
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import { dirname, extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const site = resolve(process.env.HEXPOP_WEB_SITE || join(here, "..", "build-web", "site"));

// A plain static server on the loopback address, as any static host would serve the folder.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
export function serve(folder) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    const file = join(folder, path.endsWith("/") ? path + "index.html" : path);
    try {
      if (!file.startsWith(folder) || !statSync(file).isFile()) throw new Error("no file");
      res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
      res.end(readFileSync(file));
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

export function chromiumArgs() {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

export function chromiumPath() {
  try {
    return execSync("command -v chromium", { shell: "/bin/sh" }).toString().trim();
  } catch {
    throw new Error("Debian's chromium is not on PATH (apt-get install chromium)");
  }
}


// Playing through the page, as a player does: taps and shots are pointer events on the canvas.
// The dump hook; every event a dump hands over is also kept in the page's log (a dump takes the events
// since the last one).
export async function dump(page) {
  const d = await page.evaluate(() => window.hexpopDump());
  (page.hexpopEvents ||= []).push(...((d && d.events) || []));
  return d;
}
// Waits for a dump that passes the check. A page whose frames stand still for 10 s, or that opened a
// tab of its own, fails at once with the page's report; so does the end of the wait. `quiet` leaves
// the report out (for the short waits of a tap that is tried again).
export async function until(page, what, check, seconds = 30, { quiet = false } = {}) {
  const end = Date.now() + seconds * 1000;
  let last, frame = -1, since = Date.now();
  const fail = async (why) =>
    assert.fail(`${why} waiting for ${what}; last dump: ${JSON.stringify(last).slice(0, 1500)}` +
                (quiet ? "" : `\n${await report(page)}`));
  while (Date.now() < end) {
    last = await dump(page);
    if (check(last)) {
      if (process.env.HEXPOP_WEB_TRACE) console.log(`# ${new Date().toISOString()} ${what}: frame ${last.frame}`);
      return last;
    }
    if (last && last.frame !== frame) { frame = last.frame; since = Date.now(); }
    if (!quiet && Date.now() - since > 10000) await fail(`the page's frames stood still at ${frame} for 10 s`);
    const popups = (page.hexpopWatch && page.hexpopWatch.popups) || [];
    if (!quiet && popups.length) await fail(`the page opened a tab (${popups.join(", ")})`);
    await page.waitForTimeout(100);
  }
  await fail("timed out");
}

// The game's loop has started in the page.
export async function ready(page) {
  try {
    await page.waitForFunction(() => window.hexpopReady === true, null, { timeout: 60000 });
  } catch (e) {
    assert.fail(`the game did not start in the page: ${e.message}\n${await report(page)}`);
  }
}

// What a page did, for the report of a test that failed on it: its errors, its last console lines,
// the focus, blur and visibility changes it saw, and the animation frames it was given, counted by
// the page itself beside the game's loop.
export async function watch(page) {
  const w = (page.hexpopWatch = { errors: [], console: [], crashed: false, opened: Date.now() });
  const stamp = () => ((Date.now() - w.opened) / 1000).toFixed(1) + " s";
  page.on("pageerror", (e) => w.errors.push(`${stamp()} ${e.stack || e.message}`));
  page.on("console", (m) => {
    w.console.push(`${stamp()} ${m.type()}: ${m.text()}`.slice(0, 400));
    if (w.console.length > 30) w.console.shift();
  });
  page.on("crash", () => { w.crashed = true; });
  // A link the game opens comes up as a tab of its own in front of the game's, whose frames then stop.
  w.popups = [];
  page.on("popup", (p) => w.popups.push(`${stamp()} ${p.url()}`));
  await page.addInitScript(() => {
    window.hexpopAnimationFrames = 0;
    const tick = () => { window.hexpopAnimationFrames++; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    const log = (window.hexpopPageLog = []);
    const note = (what) => {
      log.push(`${Math.round(performance.now())} ms ${what} (hidden ${document.hidden}, focus ${document.hasFocus()}, ` +
               `frames ${window.hexpopAnimationFrames})`);
      if (log.length > 40) log.shift();
    };
    for (const type of ["focus", "blur"])
      window.addEventListener(type, (e) => { if (e.target === window) note(type); }, true);
    document.addEventListener("visibilitychange", () => note("visibility " + document.visibilityState));
    for (const type of ["freeze", "resume"]) document.addEventListener(type, () => note(type));
    window.addEventListener("pagehide", () => note("pagehide"));
    for (const type of ["webglcontextlost", "webglcontextrestored"])
      window.addEventListener(type, () => note(type), true);
  });
  return w;
}
export async function report(page) {
  const w = page.hexpopWatch || {};
  const sample = () => Promise.race([
    page.evaluate(() => ({
      animationFrames: window.hexpopAnimationFrames,
      loop: window.hexpopLoopState ? window.hexpopLoopState() : null,
      hidden: document.hidden,
      focus: document.hasFocus(),
      status: (document.getElementById("status") || {}).textContent,
      log: window.hexpopPageLog,
    })),
    new Promise((ok) => setTimeout(() => ok("the page did not answer in 5 s"), 5000)),
  ]).catch((e) => `the page could not be read: ${e.message}`);
  const first = await sample();
  await new Promise((ok) => setTimeout(ok, 1000));
  const second = await sample();
  const line = (s) => (typeof s === "string" ? s :
    `animation frames ${s.animationFrames}, loop ${JSON.stringify(s.loop)}, hidden ${s.hidden}, focus ${s.focus}`);
  return [
    `the page now: ${line(first)}; a second later: ${line(second)}`,
    `status: ${typeof second === "object" ? JSON.stringify(second.status) : "?"}${w.crashed ? "; the page crashed" : ""}`,
    `focus and visibility: ${typeof second === "object" ? JSON.stringify(second.log) : "?"}`,
    `page errors: ${JSON.stringify((w.errors || []).slice(-5))}`,
    `tabs the page opened: ${JSON.stringify(w.popups || [])}; addresses the game opened: ` +
      JSON.stringify((page.hexpopEvents || []).filter((e) => e.type === "open_url")),
    `last console lines:\n  ${(w.console || []).join("\n  ")}`,
  ].join("\n");
}
export async function locate(page, what, seconds = 15) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const at = await page.evaluate((w) => window.hexpopLocate(w), what);
    if (at) return at;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what} is not on the screen\n${await report(page)}`);
}
// The game takes the pointer once a frame: everything since the last frame is one state (where the
// pointer is, whether it went down, whether it came up). A press and a release, or two taps, that fall
// into one frame of a busy page are one tap there, at the last place: the next tap of a test on a
// loaded machine would then land where the game has not yet moved on (a tap on the title's Play while
// the consent is still up is a tap on its "Privacy policy", whose tab stops the game's frames). So a
// tap, like a player's, lasts frames: each step waits for a frame of the game to take it.
const gameFrame = (page) => page.evaluate(() => window.hexpopLoopState().frame);
export async function nextFrame(page, seconds = 15) {
  const from = await gameFrame(page);
  const end = Date.now() + seconds * 1000;
  while ((await gameFrame(page)) <= from) {
    if (Date.now() > end) assert.fail(`the page's frames stood still at ${from} for ${seconds} s\n${await report(page)}`);
    await page.waitForTimeout(10);
  }
}
// A press at a point of the page held for a moment: down and up in frames of their own.
export async function press(page, at, holdMs = 60) {
  await page.mouse.move(at.x, at.y);
  await nextFrame(page);
  await page.mouse.down();
  await page.waitForTimeout(holdMs);
  await nextFrame(page);
  await page.mouse.up();
  await nextFrame(page);
}
// A tap as a player makes it on a button, a map level or a field point.
export async function tap(page, what) {
  const at = await locate(page, what);
  await press(page, at);
  return at;
}
// Taps until the game shows what the tap leads to (a button can be on screen a moment before it takes
// taps, while its panel slides in).
export async function tapUntil(page, what, goal, check, tries = 20) {
  for (let i = 0; i < tries; i++) {
    if (await page.evaluate((w) => window.hexpopLocate(w), what)) await tap(page, what);
    try {
      return await until(page, goal, check, 1.5, { quiet: true });
    } catch { /* not yet */ }
    const popups = (page.hexpopWatch && page.hexpopWatch.popups) || [];
    if (popups.length) assert.fail(`tapping ${what} opened a tab (${popups.join(", ")})\n${await report(page)}`);
  }
  return until(page, goal, check, 1);
}
// Whether the game last showed or hid the object (from the events the dumps handed over).
export const hidden = (page, name) => {
  const seen = (page.hexpopEvents || []).filter((e) => e.object === name && (e.type === "shown" || e.type === "hidden"));
  return seen.length > 0 && seen[seen.length - 1].type === "hidden";
};
export const shown = (page, name) => (page.hexpopEvents || []).some((e) => e.type === "shown" && e.object === name);
export const dialogOpen = (d, name) => (d.dialogs || []).some((x) => (typeof x === "string" ? x : x.name) === name);


// The shot: aimed at a ball of the launcher's colour, the lowest one first (the nearest group).
export function aim(d) {
  const colour = d.launcher && d.launcher.catapult;
  const same = (d.field || []).filter((b) => b.color === colour);
  const pool = same.length ? same : d.field || [];
  pool.sort((a, b) => a.y - b.y || Math.abs(a.x) - Math.abs(b.x));
  const b = pool[0];
  return b ? { x: b.x, y: b.y } : { x: 0, y: 4 };
}

// Closes whatever panel comes before play (the level's goal, a tutorial) by its own button; done once
// play has gone on for a while with nothing open (a panel can slide in a moment after the level
// starts).
export async function startLevel(page, d) {
  let clearSince = null;
  for (let i = 0; i < 120; i++) {
    const open = (d.dialogs || []).length > 0;
    if (!open && d.state === "Playing") {
      clearSince ??= Date.now();
      if (Date.now() - clearSince > 2000) break;
    } else {
      clearSince = null;
    }
    if (open)
      for (const n of ["PlayButton", "Play", "Close", "Continue"]) {
        const at = await page.evaluate((w) => window.hexpopLocate(w), n);
        if (at) { await tap(page, n); break; }
      }
    await page.waitForTimeout(250);
    d = await dump(page);
  }
  return d;
}

// A shot: the finger goes down on the field's point and comes up there.
export async function shootAt(page, target) {
  await press(page, await locate(page, `world:${target.x},${target.y}`), 80);
}
