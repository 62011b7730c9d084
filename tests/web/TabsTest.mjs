// Two tabs of the game open at once on one site's storage: a write in one tab keeps what the
// other saved, and each tab's values follow the other's writes as they happen; and a saved item
// with a NUL character in it is read to its end. Run by CTest (label `web`) on the built site.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { launchPhone, probe, serveSite, toCss, waitForFirstFrame, waitForState, PhoneViewport } from "./SiteHarness.mjs";

const site = path.resolve(process.env.SORTWELL_SITE || "build-web/site");
const item = "sortwell:values";
let server;
let phone;
const errors = [];

before(async () => {
  server = await serveSite(site);
  phone = await launchPhone();
});

after(async () => {
  await phone?.close();
  await server?.close();
});

async function openTab(page) {
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.url);
  await waitForFirstFrame(page);
}

// Plays the level on screen to its level-complete screen by touch.
async function winByTouch(page) {
  const end = Date.now() + 90000;
  let state = await probe(page);
  while (state.state !== "LEVELCOMPLETE") {
    assert.ok(Date.now() < end, `level not won in time; last answer ${JSON.stringify(state)}`);
    if (state.state === "TUTORIAL" && state.quiet) {
      await page.touchscreen.tap(PhoneViewport.width / 2, PhoneViewport.height * 0.3);
    } else if (state.state === "GAME" && state.quiet && state.next) {
      const at = toCss(state, state.next.x, state.next.y);
      await page.touchscreen.tap(at.x, at.y);
    }
    await page.waitForTimeout(150);
    state = await probe(page);
  }
}

const lines = (text) => (text || "").split("\n").filter((line) => line !== "").sort();

test("a win in one tab keeps a setting another tab saved, and the other tab sees the win at once", async () => {
  const first = phone.context.pages()[0] || (await phone.context.newPage());
  await openTab(first);
  await waitForState(first, (s) => (s.state === "TUTORIAL" || s.state === "GAME") && s.level === 0, 30000,
                     "level 1 on a first visit");
  const second = await phone.context.newPage();
  await openTab(second);
  const menu = await waitForState(second, (s) => s.state === "MENU" && s.gameTime > 6, 30000, "the second tab's menu");
  assert.equal(menu.level, 0);

  // Another tab switches vibration off. Written from the first tab's own page, which the browser
  // does not tell of its own writes, so this is the other tab's write that the first has not heard
  // of yet when it saves: its save must take up the item as it is, not as it was.
  await first.evaluate((name) => localStorage.setItem(name, localStorage.getItem(name) + "VIBRATION\t0\n"), item);
  await winByTouch(first);
  await waitForState(first, (s) => s.level === 1, 5000, "the win to be saved");
  const saved = lines(await first.evaluate((name) => localStorage.getItem(name), item));
  assert.deepEqual(saved.filter((line) => /^(LEVEL|VIBRATION|First)\t/.test(line)), ["First\t1", "LEVEL\t1", "VIBRATION\t0"],
                   `the win and the other tab's switch are both kept: ${JSON.stringify(saved)}`);

  // The second tab was told: its values name level 2 as the next one without a reload.
  await waitForState(second, (s) => s.level === 1, 5000, "the second tab to see the won level");

  // Reloaded, the first tab opens on the menu of level 2, and the switch is still off.
  await first.reload();
  await waitForFirstFrame(first);
  const back = await waitForState(first, (s) => s.state === "MENU" && s.gameTime > 6, 30000, "the first tab after a reload");
  assert.equal(back.level, 1);
  assert.match(await first.evaluate((name) => localStorage.getItem(name), item), /^VIBRATION\t0$/m);
  await second.close();
});

test("a NUL character inside the saved item does not cut off the values after it", async () => {
  const page = await phone.context.newPage();
  await page.addInitScript((name) => {
    if (!sessionStorage.getItem("started")) {
      sessionStorage.setItem("started", "1");
      localStorage.setItem(name, "COINS\t25\nLEVEL\t2\nodd\u0000key\t1\nFirst\t1\n");
    }
  }, item);
  await openTab(page);
  // "First" comes after the NUL: read, the game opens on the menu, not as a first visit. The
  // first screen is chosen once the loading screen is gone.
  const state = await waitForState(page, (s) => s.gameTime > 6, 30000, "the game to start");
  assert.equal(state.state, "MENU", "a returning player's start");
  assert.equal(state.level, 2);
  await page.close();
});

test("the pages raised no script errors", () => {
  assert.deepEqual(errors, []);
});
