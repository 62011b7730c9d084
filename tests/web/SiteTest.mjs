// The site in a phone browser: level 1 played by touch to the level-complete screen, the saved
// level across a reload, game time held while the page is hidden, a start with no network, the
// board drawn again after the drawing context is lost and restored, and storage that refuses to
// keep anything (last: it empties the site's storage). Run by CTest (label `web`) on the built site; see README.md, "In a browser".
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { launchPhone, probe, readPng, serveSite, toCss, waitForFirstFrame, waitForState, PhoneViewport } from "./SiteHarness.mjs";

const site = path.resolve(process.env.SORTWELL_SITE || "build-web/site");
let server;
let phone;
let page;
const messages = [];

before(async () => {
  server = await serveSite(site);
  phone = await launchPhone();
  page = phone.context.pages()[0] || (await phone.context.newPage());
  // What the game asks the phone to vibrate, kept for the test to read.
  await page.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
      return true;
    };
  });
  page.on("console", (message) => messages.push(message.text()));
  page.on("pageerror", (error) => messages.push("page error: " + error.message));
});

after(async () => {
  await phone?.close();
  await server?.close();
});

// Counts the pixels of the cups' two colours in the picture, and how many of them differ from
// the other picture's (a cup that moved leaves its colour behind and paints it elsewhere).
function cupColours(picture, other) {
  const kinds = { red: 0, blue: 0, redMoved: 0, blueMoved: 0 };
  const isRed = (r, g, b) => r > 90 && r > 2.2 * g && r > 2.2 * b;
  const isBlue = (r, g, b) => b > 90 && b > 1.8 * r && b > 1.3 * g;
  const p = picture.rgba, q = other.rgba;
  for (let i = 0; i < p.length; i += 4) {
    const here = isRed(p[i], p[i + 1], p[i + 2]) ? "red" : isBlue(p[i], p[i + 1], p[i + 2]) ? "blue" : null;
    const there = isRed(q[i], q[i + 1], q[i + 2]) ? "red" : isBlue(q[i], q[i + 1], q[i + 2]) ? "blue" : null;
    if (here) kinds[here] += 1;
    if (here !== there) kinds[(here || there) + "Moved"] += 1;
  }
  return kinds;
}

async function tapDrawablePixel(state, x, y) {
  const at = toCss(state, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

test("level 1 is played by touch to the level-complete screen, its cups drawn in flight", async () => {
  await page.goto(server.url);
  const firstFrame = await waitForFirstFrame(page);
  assert.ok(firstFrame > 0);
  let state = await waitForState(page, (s) => s.state === "TUTORIAL" || (s.state === "GAME" && s.quiet && s.next), 30000,
                                 "level 1 to be ready");
  assert.equal(state.level, 0, "a fresh profile starts at level 1");
  assert.deepEqual(state.drawable, [PhoneViewport.width * 2, PhoneViewport.height * 2], "the canvas is the viewport at 2x");

  let flights = 0;
  let checkedFlight = false;
  const end = Date.now() + 90000;
  while (state.state !== "LEVELCOMPLETE") {
    assert.ok(Date.now() < end, `level 1 not won in time; last answer ${JSON.stringify(state)}`);
    if (state.state === "TUTORIAL" && state.quiet) {
      // The hint goes at the first touch anywhere.
      await page.touchscreen.tap(PhoneViewport.width / 2, PhoneViewport.height * 0.3);
    } else if (state.state === "GAME" && state.quiet && state.next) {
      const before = checkedFlight ? null : readPng(await page.screenshot());
      await tapDrawablePixel(state, state.next.x, state.next.y);
      flights += 1;
      if (before) {
        await page.waitForTimeout(250);
        const during = readPng(await page.screenshot());
        const seen = cupColours(during, before);
        assert.ok(seen.red > 200 && seen.blue > 200, `cups of both colours are drawn mid-flight: ${JSON.stringify(seen)}`);
        assert.ok(seen.redMoved + seen.blueMoved > 200, `the pressed cups moved: ${JSON.stringify(seen)}`);
        checkedFlight = true;
      }
    }
    await page.waitForTimeout(150);
    state = await probe(page);
  }
  assert.ok(flights >= 1);
  assert.ok(checkedFlight);
  const vibrations = await page.evaluate(() => window.vibrations);
  assert.ok(vibrations.length >= flights, `presses and landings vibrate: ${JSON.stringify(vibrations)}`);
  // Requests that come too soon after the last one may be dropped, so which kinds made it depends
  // on timing; what did is made only of the kinds' own patterns.
  const light = (pattern) => pattern.every((ms) => ms >= 1 && ms <= 4) || pattern.join() === "20";
  const known = ["10", "35", "60", "40,60,40", "80,60,80", "120,80,200"];
  for (const pattern of vibrations)
    assert.ok(light(pattern) || known.includes(pattern.join()), `an unknown vibration ${JSON.stringify(pattern)}`);
  await waitForState(page, (s) => s.level === 1, 5000, "the won level to be saved");
});

test("after a reload the saved progress names level 2 as the next one", async () => {
  const saved = await page.evaluate(() => localStorage.getItem("sortwell:values"));
  assert.match(saved, /^LEVEL\t1$/m, "the won level is in the page's storage");
  assert.match(saved, /^First\t1$/m, "so is the first start");
  await page.reload();
  await waitForFirstFrame(page);
  const state = await waitForState(page, (s) => s.state === "MENU" || s.state === "GAME", 30000, "the game after reload");
  assert.equal(state.level, 1, "level 2 (saved counter 1) comes next");
});

test("game time holds while the page is hidden and runs on when it shows again", async () => {
  // Headless Chromium has no window to hide, so the page is told as a browser tells it: the
  // document reports hidden and the visibility event fires.
  const setHidden = (hidden) =>
    page.evaluate((isHidden) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => isHidden });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (isHidden ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  const running = await waitForState(page, (s) => s.gameTime > 0.5, 10000, "game time to run");
  await setHidden(true);
  const hidden = await probe(page);
  assert.equal(hidden.hidden, true);
  await page.waitForTimeout(1500);
  const stillHidden = await probe(page);
  assert.equal(stillHidden.gameTime, hidden.gameTime, "no game time passes while hidden");
  assert.ok(hidden.gameTime >= running.gameTime);
  await setHidden(false);
  const shown = await waitForState(page, (s) => s.gameTime > hidden.gameTime + 0.3, 10000, "game time to run again");
  assert.ok(shown.gameTime - hidden.gameTime < 1.4, "the hidden time is not made up for at once");
  assert.equal(shown.hiddenCount, 1);
});

test("after the first visit the game starts with no network, and the manifest installs it full screen", async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await waitForFirstFrame(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "the offline worker serves the page");
  await phone.context.setOffline(true);
  try {
    await page.reload();
    await waitForFirstFrame(page);
    const state = await waitForState(page, (s) => s.frames > 5, 20000, "the game to run offline");
    assert.equal(state.level, 1, "offline, the saved progress is still there");
  } finally {
    await phone.context.setOffline(false);
  }
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const response = await fetch(link.href);
    const body = await response.json();
    const icons = await Promise.all(body.icons.map(async (icon) => {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      return [icon.sizes, image.naturalWidth + "x" + image.naturalHeight];
    }));
    return { display: body.display, orientation: body.orientation, icons };
  });
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "portrait");
  assert.deepEqual(manifest.icons, [["192x192", "192x192"], ["512x512", "512x512"]]);
});

// Share of pixels that differ between two pictures of the same size by more than a little.
function changedShare(a, b) {
  let changed = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    const d = Math.max(Math.abs(a.rgba[i] - b.rgba[i]), Math.abs(a.rgba[i + 1] - b.rgba[i + 1]), Math.abs(a.rgba[i + 2] - b.rgba[i + 2]));
    if (d > 24) changed += 1;
  }
  return changed / (a.width * a.height);
}

test("a lost drawing context comes back: the board draws again, and the game goes on where it was", async () => {
  // A browser of its own: its storage is not shared with the pages of the tests above.
  const lossPhone = await launchPhone();
  const lossPage = lossPhone.context.pages()[0] || (await lossPhone.context.newPage());
  const lines = [];
  lossPage.on("console", (message) => lines.push(message.text()));
  lossPage.on("pageerror", (error) => messages.push("page error: " + error.message));
  // Straight into level 4 (three belts, cups of three colours), as a player who left it there.
  await lossPage.addInitScript(() => {
    if (!localStorage.getItem("sortwell:values")) localStorage.setItem("sortwell:values", "LEVEL\t3\n");
  });
  await lossPage.goto(server.url);
  await waitForFirstFrame(lossPage);
  const atRest = (s) => s.state === "GAME" && s.quiet && s.next;
  // A hint that comes up goes at a touch anywhere.
  const untilAtRest = async (test, what, timeout = 30000) => {
    const end = Date.now() + timeout;
    for (;;) {
      const s = await probe(lossPage);
      if (atRest(s) && test(s)) return s;
      assert.ok(Date.now() < end, `timed out waiting for ${what}; last answer ${JSON.stringify(s)}`);
      if (s.state === "TUTORIAL" && s.quiet) await lossPage.touchscreen.tap(PhoneViewport.width / 2, PhoneViewport.height * 0.3);
      await lossPage.waitForTimeout(150);
    }
  };
  // One press first, so the board is one the game could only have by playing. A press while
  // the loading screen still fades out is not taken; it is made again.
  let before = null;
  for (let attempt = 0; !before; ++attempt) {
    const state = await untilAtRest(() => true, "level 4 to be ready");
    assert.equal(state.level, 3);
    const at = toCss(state, state.next.x, state.next.y);
    await lossPage.touchscreen.tap(at.x, at.y);
    try {
      before = await untilAtRest((s) => s.board !== state.board, "the press to settle", 5000);
    } catch (error) {
      if (attempt >= 3) throw error;
    }
  }
  await lossPage.waitForTimeout(300);
  const pictureBefore = readPng(await lossPage.screenshot());

  await lossPage.evaluate(() => {
    window.contextLoss = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.contextLoss.loseContext();
  });
  const lost = await waitForState(lossPage, (s) => s.contextLost, 5000, "the context to be lost");
  await lossPage.waitForTimeout(800);
  const stillLost = await probe(lossPage);
  assert.equal(stillLost.gameTime, lost.gameTime, "no game time passes without a context");
  assert.equal(stillLost.frames, lost.frames, "nothing is drawn without a context");

  await lossPage.evaluate(() => window.contextLoss.restoreContext());
  const back = await waitForState(lossPage, (s) => !s.contextLost && s.frames > lost.frames + 20, 15000, "frames with the context back");
  assert.equal(back.contextRestores, 1);
  assert.equal(back.state, "GAME");
  assert.equal(back.level, before.level);
  assert.equal(back.board, before.board, "the board is the one left when the context went");
  assert.ok(back.gameTime - lost.gameTime < 1.5, "the time without a context is not made up for at once");
  const pictureAfter = readPng(await lossPage.screenshot());
  const lostShare = changedShare(pictureBefore, pictureAfter);
  assert.ok(lostShare < 0.01, `the board draws as it did before the loss (${(lostShare * 100).toFixed(2)} % of pixels differ)`);
  const seen = cupColours(pictureAfter, pictureBefore);
  assert.ok(seen.red > 200 && seen.blue > 200, `cups of both colours are drawn: ${JSON.stringify(seen)}`);

  // And it plays on: the next press moves cups again.
  const next = toCss(back, back.next.x, back.next.y);
  await lossPage.touchscreen.tap(next.x, next.y);
  await waitForState(lossPage, (s) => s.board !== back.board, 15000, "a press after the context came back");
  assert.ok(lines.some((line) => line.includes("the drawing context is back")), JSON.stringify(lines));
  await lossPhone.close();
});

test("storage that refuses every write: one line, and the game plays on in memory", async () => {
  const refusing = await phone.context.newPage();
  const lines = [];
  refusing.on("console", (message) => lines.push(message.text()));
  // A first visit (the game then saves its starting coins at once) to storage that keeps nothing.
  await refusing.addInitScript(() => {
    localStorage.clear();
    Storage.prototype.setItem = function () {
      throw new DOMException("the quota has been exceeded", "QuotaExceededError");
    };
  });
  await refusing.goto(server.url);
  await waitForFirstFrame(refusing);
  // The first start goes straight into level 1, which saves the starting coins.
  const playing = await waitForState(refusing, (s) => s.state === "TUTORIAL" || s.state === "GAME", 30000,
                                     "level 1 to start without storage");
  await refusing.waitForTimeout(500);
  const later = await probe(refusing);
  assert.ok(later.frames > playing.frames, "the game goes on");
  assert.equal(later.level, 0);
  const refusals = lines.filter((line) => line.includes("local storage refused a write"));
  assert.equal(refusals.length, 1, `one line about the refused write: ${JSON.stringify(lines)}`);
  assert.ok(refusals[0].includes("QuotaExceededError"));
  await refusing.close();
});

test("the page raised no script errors, and the levels and both font faces arrived", () => {
  assert.deepEqual(messages.filter((m) => m.startsWith("page error")), []);
  assert.deepEqual(messages.filter((m) => /could not be fetched|is not drawn|drawn in the regular face|levels could not be read/.test(m)), []);
});
