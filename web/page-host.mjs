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
export async function until(page, what, check, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await dump(page);
    if (check(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last dump: ${JSON.stringify(last).slice(0, 1500)}`);
}
export async function locate(page, what, seconds = 15) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const at = await page.evaluate((w) => window.hexpopLocate(w), what);
    if (at) return at;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what} is not on the screen`);
}
// A tap as a player makes it: the pointer moves there, goes down, and comes up a moment later.
export async function tap(page, what) {
  const at = await locate(page, what);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
  return at;
}
// Taps until the game shows what the tap leads to (a button can be on screen a moment before it takes
// taps, while its panel slides in).
export async function tapUntil(page, what, goal, check, tries = 20) {
  for (let i = 0; i < tries; i++) {
    if (await page.evaluate((w) => window.hexpopLocate(w), what)) await tap(page, what);
    try {
      return await until(page, goal, check, 1.5);
    } catch { /* not yet */ }
  }
  return until(page, goal, check, 1);
}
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
  const at = await locate(page, `world:${target.x},${target.y}`);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await page.waitForTimeout(80);
  await page.mouse.up();
}
