// The largest shipped levels drawn in the browser as the desktop draws them: each is opened in
// the page at the phone viewport and at a small phone's, and its screenshot is compared, tile by
// tile, with the desktop's offscreen picture of the same level at the same pixel size
// (`sortwell-levels render`). A piece the browser leaves out (a rail, a waiting slot, a tray)
// leaves whole tiles unlike the desktop's. Run by CTest (label `web`) on the built site.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchPhone, probe, readPng, serveSite, waitForFirstFrame, PhoneViewport } from "./SiteHarness.mjs";

const site = path.resolve(process.env.SORTWELL_SITE || "build-web/site");
const levelsFile = path.resolve(process.env.SORTWELL_LEVELS_FILE || "../../content/levels.json");
const desktopTool = path.resolve(process.env.SORTWELL_NATIVE_LEVELS || "../../build/bin/sortwell-levels");
const viewports = [PhoneViewport, { width: 320, height: 568, deviceScaleFactor: 2 }];
const work = fs.mkdtempSync(path.join(os.tmpdir(), "sortwell-large-levels-"));
let server;

before(async () => {
  server = await serveSite(site);
});

after(async () => {
  await server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// The levels with the most trays, then the most belts: the boards that stand farthest from
// the camera and draw the most.
function largestLevels(count) {
  const levels = JSON.parse(fs.readFileSync(levelsFile, "utf8")).levels;
  const size = (level) => [level.trayLines.reduce((sum, line) => sum + line.trays.length, 0), level.conveyorBelts.length];
  return levels
    .map((level, index) => ({ index, size: size(level) }))
    .sort((a, b) => b.size[0] - a.size[0] || b.size[1] - a.size[1] || a.index - b.index)
    .slice(0, count)
    .map((entry) => entry.index);
}

// Tiles of `tile` pixels where more than `share` of the pixels differ by more than 40 in some
// channel. Edges and shading may differ by a pixel or a shade between the two rasterisers; a
// piece drawn in one and not the other differs across whole tiles.
function unlikeTiles(a, b, tile = 16, share = 0.3) {
  const tiles = [];
  for (let ty = 0; ty < a.height; ty += tile) {
    for (let tx = 0; tx < a.width; tx += tile) {
      let pixels = 0;
      let differ = 0;
      for (let y = ty; y < Math.min(ty + tile, a.height); ++y) {
        for (let x = tx; x < Math.min(tx + tile, a.width); ++x) {
          const i = (y * a.width + x) * 4;
          const d = Math.max(Math.abs(a.rgba[i] - b.rgba[i]), Math.abs(a.rgba[i + 1] - b.rgba[i + 1]),
                             Math.abs(a.rgba[i + 2] - b.rgba[i + 2]));
          pixels += 1;
          if (d > 40) differ += 1;
        }
      }
      if (differ > share * pixels) tiles.push([tx, ty]);
    }
  }
  return tiles;
}

function desktopPicture(level, width, height) {
  assert.ok(fs.existsSync(desktopTool), `the desktop ${desktopTool} is not built (scripts/setup.sh builds it)`);
  const out = path.join(work, `desktop-${level}-${width}x${height}.png`);
  execFileSync(desktopTool, ["render", levelsFile, "--level", String(level), "--screen", `${width}x${height}`, "--out", out],
               { stdio: ["ignore", "ignore", "pipe"] });
  return readPng(fs.readFileSync(out));
}

// Opens `level` in a fresh page as a player who left the game there, and waits until its board
// stands still with nothing over it.
async function browserPicture(context, level) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.addInitScript((saved) => localStorage.setItem("sortwell:values", saved), `LEVEL\t${level}\n`);
  try {
    await page.goto(server.url);
    await waitForFirstFrame(page);
    const end = Date.now() + 40000;
    let state;
    for (;;) {
      state = await probe(page);
      if (state.state === "GAME" && state.quiet && state.next) break;
      assert.ok(Date.now() < end, `level ${level + 1} did not come to rest; last answer ${JSON.stringify(state)}`);
      await page.waitForTimeout(150);
    }
    assert.equal(state.level, level, "the page plays the saved level");
    // The board is at rest; the loading screen takes a moment more to fade off it, and what
    // moves on after that (the press hint) is small.
    await page.waitForTimeout(1500);
    const png = await page.screenshot();
    assert.deepEqual(errors, []);
    return { png, picture: readPng(png), drawable: state.drawable };
  } finally {
    await page.close();
  }
}

for (const viewport of viewports) {
  const size = `${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}x`;
  test(`the largest levels are drawn as the desktop draws them at ${size}`, async () => {
    const phone = await launchPhone(viewport);
    try {
      for (const level of largestLevels(3)) {
        const { png, picture, drawable } = await browserPicture(phone.context, level);
        assert.deepEqual([picture.width, picture.height], drawable, "the screenshot is the canvas, pixel for pixel");
        const desktop = desktopPicture(level, picture.width, picture.height);
        const tiles = unlikeTiles(picture, desktop);
        // Kept for a look when they differ.
        const shot = path.join(os.tmpdir(), `sortwell-level-${level + 1}-${picture.width}x${picture.height}-browser.png`);
        if (tiles.length) fs.writeFileSync(shot, png);
        assert.equal(tiles.length, 0,
                     `level ${level + 1} at ${picture.width}x${picture.height}: ${tiles.length} tiles of 16 px unlike the desktop's, ` +
                     `the first at ${JSON.stringify(tiles.slice(0, 8))} (x, y from the top left); the browser's picture is ${shot}`);
      }
    } finally {
      await phone.close();
    }
  });
}
