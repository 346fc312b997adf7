// The web version's figures (a benchmark, not a test): the compressed size of everything the page
// loads, the time from navigation to the title's first frame on loopback, the game frames' times while
// the built-in player (?autoplay) plays a level in the page, and the page's peak memory.
//   node bench.mjs [--runs N] [--level N] [--seconds S]
import { readdirSync, readFileSync, mkdtempSync, rmSync } from "node:fs";
import { gzipSync, brotliCompressSync, constants } from "node:zlib";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { serve, chromiumArgs, chromiumPath, site, dump, until } from "./page-host.mjs";

const opt = (name, def) => {
  const i = process.argv.indexOf("--" + name);
  return i > 0 ? Number(process.argv[i + 1]) : def;
};
const runs = opt("runs", 5), level = opt("level", 9), seconds = opt("seconds", 20);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];

// Everything the page loads is the folder's files.
let raw = 0, gz = 0, br = 0;
const files = (dir) => readdirSync(dir, { withFileTypes: true })
  .flatMap((e) => (e.isDirectory() ? files(join(dir, e.name)) : [join(dir, e.name)]));
for (const f of files(site)) {
  const data = readFileSync(f);
  raw += data.length;
  gz += gzipSync(data, { level: 9 }).length;
  br += brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}
const mb = (n) => (n / 1e6).toFixed(2) + " MB";
console.log(`size: ${mb(raw)} as files, ${mb(gz)} gzip -9, ${mb(br)} brotli 11 (goal: at most 6 MB compressed)`);

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const launch = async () => {
  const profile = mkdtempSync(join(tmpdir(), "hexpop-bench-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args: chromiumArgs(), viewport: { width: 540, height: 960 },
  });
  return { context, done: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); } };
};

// The first frame: a fresh browser each run, nothing cached.
const firsts = [];
for (let i = 0; i < runs; i++) {
  const b = await launch();
  const page = b.context.pages()[0] || (await b.context.newPage());
  await page.goto(base + "?no-ads");
  await page.waitForFunction(() => window.hexpopFirstFrame !== undefined, null, { timeout: 60000 });
  firsts.push(await page.evaluate(() => window.hexpopFirstFrame));
  await b.done();
}
console.log(`first frame of the title after navigation: median ${median(firsts).toFixed(0)} ms ` +
            `(runs: ${firsts.map((t) => t.toFixed(0)).join(", ")}; goal: at most 2000 ms)`);

// A level played by the built-in player; the level's start (scene load, the pre-level panel) is left out.
{
  const b = await launch();
  const page = b.context.pages()[0] || (await b.context.newPage());
  const cdp = await b.context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(base + `?level=${level}&autoplay&no-ads`);
  await page.waitForFunction(() => window.hexpopReady === true, null, { timeout: 60000 });
  let d = await until(page, "play to begin", (x) => x.state === "Playing", 30);
  await page.waitForTimeout(500);
  await page.evaluate(() => window.hexpopFrameTimes());
  let peakHeap = 0, peakWasm = 0;
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    await page.waitForTimeout(500);
    d = await dump(page);
    const m = await cdp.send("Performance.getMetrics");
    peakHeap = Math.max(peakHeap, m.metrics.find((x) => x.name === "JSHeapTotalSize").value);
    peakWasm = Math.max(peakWasm, await page.evaluate(() => HEAP8.buffer.byteLength));
    if (d.state !== "Playing") break;
  }
  const f = await page.evaluate(() => window.hexpopFrameTimes());
  d = await dump(page);
  console.log(`level ${level} by the built-in player: ${f.frames} frames, median ${f.median_ms.toFixed(2)} ms, ` +
              `99th percentile ${f.p99_ms.toFixed(2)} ms, worst ${f.worst_ms.toFixed(2)} ms (goal: p99 at most 4 ms); ` +
              `state ${d.state}, score ${d.score}`);
  console.log(`peak memory: wasm ${mb(peakWasm)}, JavaScript heap ${mb(peakHeap)}`);
  await b.done();
}
server.close();
