// What the browser tests and the measurement script share: a static server for the built site
// on loopback, the system's Chromium through playwright-core (never a downloaded browser), a
// phone-sized page with touch, the game's own answers about what it shows, and a small PNG
// reader for screenshots.
import { chromium } from "playwright-core";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".json": "application/json",
};

// Serves `folder` on 127.0.0.1 at a free port; resolves to { url, close, bytesSent }.
export function serveSite(folder) {
  let bytesSent = 0;
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(folder, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    bytesSent += body.length;
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-cache" });
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)),
                bytesSent: () => bytesSent });
    });
  });
}

// Chromium from a setting (SORTWELL_CHROMIUM) or from PATH.
export function findChromium() {
  if (process.env.SORTWELL_CHROMIUM) return process.env.SORTWELL_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no Chromium on PATH (scripts/web.sh installs Debian's); or set SORTWELL_CHROMIUM");
}

export const PhoneViewport = { width: 360, height: 640, deviceScaleFactor: 2 };

// A fresh browser with an empty profile, at the phone viewport (or another) with touch. WebGL 2
// comes from SwiftShader: the machines have no GPU.
export async function launchPhone(viewport = PhoneViewport) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sortwell-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
    viewport: { width: viewport.width, height: viewport.height },
    deviceScaleFactor: viewport.deviceScaleFactor,
    hasTouch: true,
    isMobile: true,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// The game's answer to "what do you show" (see web/app/WebGameApp.h).
export async function probe(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._SortwellProbe())));
}

export async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => performance.getEntriesByName("sortwell-first-frame").length > 0, null, { timeout });
  return page.evaluate(() => performance.getEntriesByName("sortwell-first-frame")[0].startTime);
}

// A drawable pixel (from the bottom-left) as the page's CSS pixel (from the top-left).
export function toCss(state, x, y) {
  const ratio = state.pixelRatio;
  return { x: x / ratio, y: (state.drawable[1] - y) / ratio };
}

// Waits until the game answers with a state for which `test` holds; returns that state.
export async function waitForState(page, test, timeout = 30000, what = "the game") {
  const end = Date.now() + timeout;
  let state;
  while (Date.now() < end) {
    state = await probe(page);
    if (test(state)) return state;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last answer ${JSON.stringify(state)}`);
}

// Reads an 8-bit RGB or RGBA PNG (what Chromium's screenshots are) into { width, height, rgba }.
export function readPng(buffer) {
  let offset = 8;
  let width = 0, height = 0, colorType = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const kind = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("readPng: only 8-bit, non-interlaced images");
      colorType = body[9];
    } else if (kind === "IDAT") data.push(body);
    offset += 12 + length;
  }
  const channels = colorType === 6 ? 4 : colorType === 2 ? 3 : 0;
  if (!channels) throw new Error(`readPng: colour type ${colorType} not read`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = value & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = pixels[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? pixels[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}
