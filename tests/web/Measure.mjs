// The browser build's figures as one JSON line (scripts/web-measure): download size, first drawn
// frame, frame times while the largest level is played by touch, memory. Headless Chromium at a
// 360x640 viewport at 2x with touch, the site served on loopback.
import { chromium } from "playwright-core";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { findChromium, PhoneViewport, probe, serveSite, toCss, waitForFirstFrame } from "./SiteHarness.mjs";

const site = path.resolve(process.env.SORTWELL_SITE || "build-web/site");
const levelsFile = path.resolve(process.env.SORTWELL_LEVELS || "content/levels.json");
const rounds = Number(process.env.SORTWELL_ROUNDS || 3);
const launchOptions = {
  executablePath: findChromium(),
  headless: true,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--enable-precise-memory-info"],
};
const phone = { viewport: { width: PhoneViewport.width, height: PhoneViewport.height },
                deviceScaleFactor: PhoneViewport.deviceScaleFactor, hasTouch: true, isMobile: true };

const round1 = (x) => Math.round(x * 10) / 10;
const minMedian = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: round1(sorted[0]), median: round1(sorted[Math.floor((sorted.length - 1) / 2)]), rounds: sorted.length };
};

// What the page fetches to start the game: the code, and the data (the levels and the fonts;
// older builds packed them into sortwell.data).
function downloadBytes() {
  const parts = { js: ["sortwell.js"], wasm: ["sortwell.wasm"],
                  data: ["sortwell.data", "content/levels.json", "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"] };
  const result = { raw: 0, gzipped: 0 };
  for (const [part, names] of Object.entries(parts)) {
    result[part] = 0;
    for (const name of names) {
      if (!fs.existsSync(path.join(site, name))) continue;
      const body = fs.readFileSync(path.join(site, name));
      const gzipped = zlib.gzipSync(body, { level: 9 }).length;
      result.raw += body.length;
      result.gzipped += gzipped;
      result[part] += gzipped;
    }
  }
  return result;
}

function largestLevel() {
  const levels = JSON.parse(fs.readFileSync(levelsFile, "utf8")).levels;
  let best = 0, cups = -1;
  levels.forEach((level, index) => {
    const count = level.conveyorBelts.reduce((sum, belt) => sum + belt.cups.length, 0);
    if (count > cups) { best = index; cups = count; }
  });
  return { index: best, cups };
}

const server = await serveSite(site);
const result = { download: downloadBytes() };

// First drawn frame from navigation: in a browser already running (a fresh profile each round,
// so nothing comes from a cache), and with the browser's own start.
const warm = [], cold = [];
const browser = await chromium.launch(launchOptions);
for (let i = 0; i < rounds; ++i) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(server.url);
  warm.push(await waitForFirstFrame(page));
  await context.close();
  const started = performance.now();
  const fresh = await chromium.launch(launchOptions);
  const freshPage = await (await fresh.newContext(phone)).newPage();
  await freshPage.goto(server.url);
  await waitForFirstFrame(freshPage);
  cold.push(performance.now() - started);
  await fresh.close();
}
result.firstFrameMs = minMedian(warm);
result.firstFrameWithBrowserStartMs = minMedian(cold);

// The largest level, played by touch from its start to its end.
const level = largestLevel();
const plays = [];
for (let i = 0; i < rounds; ++i) {
  const context = await browser.newContext(phone);
  await context.addInitScript((index) => {
    if (!sessionStorage.getItem("measured")) {
      sessionStorage.setItem("measured", "1");
      localStorage.clear();
      localStorage.setItem("sortwell:values", "LEVEL\t" + index + "\n");
    }
  }, level.index);
  const page = await context.newPage();
  await page.goto(server.url);
  await waitForFirstFrame(page);
  const end = Date.now() + 180000;
  let state = await probe(page);
  let presses = 0;
  while (!["LEVELCOMPLETE", "GAMEOVER"].includes(state.state) && Date.now() < end) {
    if (state.state === "TUTORIAL" && state.quiet) await page.touchscreen.tap(PhoneViewport.width / 2, PhoneViewport.height * 0.3);
    else if (state.state === "GAME" && state.quiet && state.next) {
      const at = toCss(state, state.next.x, state.next.y);
      await page.touchscreen.tap(at.x, at.y);
      presses += 1;
    }
    await page.waitForTimeout(200);
    state = await probe(page);
  }
  const cdp = await context.newCDPSession(page);
  const heap = await cdp.send("Runtime.getHeapUsage");
  const memory = await page.evaluate(() => ({ wasm: Module.HEAP8.length }));
  plays.push({ outcome: state.state, presses, frames: state.frames, work: state.workMs, interval: state.intervalMs,
               over50: state.over50Ms, wasmBytes: memory.wasm, jsHeapBytes: heap.usedSize });
  await context.close();
}
await browser.close();
await server.close();

result.largestLevel = { level: level.index + 1, cups: level.cups, outcomes: plays.map((p) => p.outcome),
                        presses: plays.map((p) => p.presses), frames: plays.map((p) => p.frames) };
result.frameIntervalP99Ms = minMedian(plays.map((p) => p.interval.p99));
result.wasmMsPerFrameMedian = minMedian(plays.map((p) => p.work.median));
result.framesOver50MsAfterFirst = plays.map((p) => p.over50);
result.longestFrameIntervalMs = minMedian(plays.map((p) => p.interval.max));
result.wasmMemoryMB = minMedian(plays.map((p) => p.wasmBytes / 1048576));
result.jsHeapMB = minMedian(plays.map((p) => p.jsHeapBytes / 1048576));
console.log(JSON.stringify(result));
