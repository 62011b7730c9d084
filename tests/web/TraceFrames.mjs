// Where the long frames go: plays the largest level by touch as scripts/web-measure does, with
// the browser's own tracing on, and prints one JSON line: for the frames whose interval is over
// a limit (50 ms unless SORTWELL_LONG_MS says), what the page's main thread spent in animation
// frame callbacks (the game's wasm), in garbage collection and in compositing, and what the GPU
// process spent meanwhile; and the same split over all frames. SORTWELL_TRACE_FILE keeps the raw
// trace for chrome://tracing.
import { chromium } from "playwright-core";
import fs from "node:fs";
import path from "node:path";
import { findChromium, PhoneViewport, probe, serveSite, toCss, waitForFirstFrame } from "./SiteHarness.mjs";

const site = path.resolve(process.env.SORTWELL_SITE || "build-web/site");
const levelsFile = path.resolve(process.env.SORTWELL_LEVELS || "content/levels.json");
const longMs = Number(process.env.SORTWELL_LONG_MS || 50);
const levels = JSON.parse(fs.readFileSync(levelsFile, "utf8")).levels;
let levelIndex = 0, most = -1;
levels.forEach((level, index) => {
  const cups = level.conveyorBelts.reduce((sum, belt) => sum + belt.cups.length, 0);
  if (cups > most) { most = cups; levelIndex = index; }
});

const server = await serveSite(site);
const browser = await chromium.launch({
  executablePath: findChromium(), headless: true,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
const context = await browser.newContext({ viewport: { width: PhoneViewport.width, height: PhoneViewport.height },
                                           deviceScaleFactor: PhoneViewport.deviceScaleFactor, hasTouch: true, isMobile: true });
await context.addInitScript((index) => {
  if (!sessionStorage.getItem("measured")) {
    sessionStorage.setItem("measured", "1");
    localStorage.clear();
    localStorage.setItem("sortwell:values", "LEVEL\t" + index + "\n");
  }
}, levelIndex);
const page = await context.newPage();
await browser.startTracing(page, { categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8", "blink.user_timing",
                                                 "gpu", "viz", "toplevel", "disabled-by-default-devtools.timeline.frame", "benchmark", "cc"] });
await page.goto(server.url);
await waitForFirstFrame(page);
const end = Date.now() + 120000;
let state = await probe(page);
while (!["LEVELCOMPLETE", "GAMEOVER"].includes(state.state) && Date.now() < end) {
  if (state.state === "TUTORIAL" && state.quiet) await page.touchscreen.tap(PhoneViewport.width / 2, PhoneViewport.height * 0.3);
  else if (state.state === "GAME" && state.quiet && state.next) {
    const at = toCss(state, state.next.x, state.next.y);
    await page.touchscreen.tap(at.x, at.y);
  }
  await page.waitForTimeout(200);
  state = await probe(page);
}
const trace = JSON.parse((await browser.stopTracing()).toString());
await browser.close();
await server.close();
if (process.env.SORTWELL_TRACE_FILE) fs.writeFileSync(process.env.SORTWELL_TRACE_FILE, JSON.stringify(trace));

// Threads by name, and the complete events (ph X, or B/E pairs) on each.
const events = trace.traceEvents || trace;
const threadNames = new Map();
for (const e of events) if (e.ph === "M" && e.name === "thread_name") threadNames.set(`${e.pid}:${e.tid}`, e.args.name);
const processNames = new Map();
for (const e of events) if (e.ph === "M" && e.name === "process_name") processNames.set(e.pid, e.args.name);
const spans = [];
const open = new Map();
for (const e of events) {
  const key = `${e.pid}:${e.tid}`;
  if (e.ph === "X" && e.dur !== undefined) spans.push({ key, pid: e.pid, name: e.name, start: e.ts, end: e.ts + e.dur });
  else if (e.ph === "B") (open.get(key + e.name) || open.set(key + e.name, []).get(key + e.name)).push(e.ts);
  else if (e.ph === "E" && open.get(key + e.name)?.length) spans.push({ key, pid: e.pid, name: e.name, start: open.get(key + e.name).pop(), end: e.ts });
}
const thread = (s) => threadNames.get(s.key) || "?";
const process_ = (s) => processNames.get(s.pid) || "?";
// Animation frame callbacks on the page's main thread: one per game frame.
const frames = spans.filter((s) => s.name === "FireAnimationFrame" && thread(s) === "CrRendererMain").sort((a, b) => a.start - b.start);
const busy = (list, from, to) => {
  // Time covered by the spans within [from, to), overlaps counted once.
  const pieces = list.map((s) => [Math.max(s.start, from), Math.min(s.end, to)]).filter(([a, b]) => b > a).sort((a, b) => a[0] - b[0]);
  let total = 0, reach = -Infinity;
  for (const [a, b] of pieces) {
    if (b <= reach) continue;
    total += b - Math.max(a, reach);
    reach = b;
  }
  return total / 1000;
};
const onMain = spans.filter((s) => thread(s) === "CrRendererMain");
const gc = onMain.filter((s) => /^(MinorGC|MajorGC|V8\.GC|BlinkGC)/.test(s.name));
const mainAll = onMain.filter((s) => s.name === "ThreadControllerImpl::RunTask" || s.name === "RunTask");
const gpuTasks = spans.filter((s) => process_(s) === "GPU Process" && (s.name === "ThreadControllerImpl::RunTask" || s.name === "RunTask"));
const gpuNamed = (pattern) => spans.filter((s) => process_(s) === "GPU Process" && pattern.test(s.name));
const report = { level: levelIndex + 1, frames: frames.length, longFrames: [] };
let sums = { all: { frame: 0, gc: 0, main: 0, gpu: 0, n: 0 } };
for (let i = 1; i < frames.length; ++i) {
  const from = frames[i - 1].start, to = frames[i].start;
  const interval = (to - from) / 1000;
  const split = { intervalMs: Math.round(interval * 10) / 10, frameCallbackMs: busy([frames[i - 1]], from, to), gcMs: busy(gc, from, to),
                  mainThreadBusyMs: busy(mainAll, from, to), gpuProcessBusyMs: busy(gpuTasks, from, to) };
  sums.all.frame += split.frameCallbackMs; sums.all.gc += split.gcMs; sums.all.main += split.mainThreadBusyMs;
  sums.all.gpu += split.gpuProcessBusyMs; sums.all.n += 1;
  if (interval > longMs) {
    // What the GPU process ran longest in that interval.
    const inside = spans.filter((s) => process_(s) === "GPU Process" && s.end > from && s.start < to && s.name !== "ThreadControllerImpl::RunTask" && s.name !== "RunTask");
    const byName = {};
    for (const s of inside) byName[s.name] = (byName[s.name] || 0) + (Math.min(s.end, to) - Math.max(s.start, from)) / 1000;
    split.gpuTop = Object.entries(byName).sort((a, b) => b[1] - a[1]).slice(0, 4).map(([n, ms]) => `${n} ${ms.toFixed(1)}`);
    const mainInside = onMain.filter((s) => s.end > from && s.start < to && !/RunTask/.test(s.name));
    const mainByName = {};
    for (const s of mainInside) mainByName[s.name] = (mainByName[s.name] || 0) + (Math.min(s.end, to) - Math.max(s.start, from)) / 1000;
    split.mainTop = Object.entries(mainByName).sort((a, b) => b[1] - a[1]).slice(0, 4).map(([n, ms]) => `${n} ${ms.toFixed(1)}`);
    split.atSeconds = Math.round((from - frames[0].start) / 1e5) / 10;
    for (const k of ["frameCallbackMs", "gcMs", "mainThreadBusyMs", "gpuProcessBusyMs"]) split[k] = Math.round(split[k] * 10) / 10;
    report.longFrames.push(split);
  }
}
const n = Math.max(1, sums.all.n);
report.meanPerFrameMs = { frameCallback: +(sums.all.frame / n).toFixed(2), gc: +(sums.all.gc / n).toFixed(2),
                          mainThreadBusy: +(sums.all.main / n).toFixed(2), gpuProcessBusy: +(sums.all.gpu / n).toFixed(2) };
report.outcome = state.state;
report.probeIntervals = state.intervalMs;
console.log(JSON.stringify(report));
