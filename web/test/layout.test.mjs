// The web build's layout on phones of every shape: the game fills a portrait screen from 3:4 to
// 9:21, keeps its controls inside the safe area, and cuts nothing off. Headless Chromium with
// WebGL2 on SwiftShader, as the browser test runs it.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browser, openGame as openPage, origin, probe, screenshotOf, useServedBuildAndBrowser } from './support.mjs';

const touch = { isMobile: true, hasTouch: true };

useServedBuildAndBrowser();

// The game in a fresh profile on a screen of `viewport`, with the safe-area `insets` (CSS pixels).
const openGame = (context, viewport, insets = {}) => openPage(context, origin, { frames: 2, screen: viewport, insets });

// The screenshot's pixels, as [r, g, b] in 0..1 at a CSS point.
async function pixelsOf(page, viewport) {
  const pixels = await screenshotOf(page);
  const scale = pixels.width / viewport.width;
  const at = (x, y) => {
    const i = (Math.min(Math.floor(y * scale), pixels.height - 1) * pixels.width +
               Math.min(Math.floor(x * scale), pixels.width - 1)) * 4;
    return [0, 1, 2].map((c) => pixels.data[i + c] / 255);
  };
  return { at, width: pixels.width, height: pixels.height };
}

// How many pixels of a row of the screenshot (CSS y) are the bars' black.
function blackInRow(pixels, viewport, y) {
  let black = 0;
  for (let x = 0; x < viewport.width; x += 0.5)
    if (pixels.at(x, y).every((c) => c === 0)) black++;
  return black;
}

// A virtual-screen point (720 wide) as a CSS point: the game fills the viewport.
const toCss = (viewport, point) => ({ x: point[0] * viewport.width / 720, y: point[1] * viewport.width / 720 });
const centreOf = (rect) => [(rect.min[0] + rect.max[0]) / 2, (rect.min[1] + rect.max[1]) / 2];
// A point on a button's face left of its caption.
const faceOf = (rect) => [rect.min[0] + 30, (rect.min[1] + rect.max[1]) / 2];
const isGreen = ([r, g, b]) => g > r + 0.2 && g > b + 0.2;

// The controls at the screen's edges that the player needs, within `area`.
function assertInside(layout, area, names) {
  for (const name of names) {
    const rect = layout[name];
    assert.ok(rect, `the probe reports ${name}`);
    assert.ok(rect.min[0] >= area.min[0] - 0.5 && rect.min[1] >= area.min[1] - 0.5 &&
              rect.max[0] <= area.max[0] + 0.5 && rect.max[1] <= area.max[1] + 0.5,
              `${name} ${JSON.stringify(rect)} lies inside ${JSON.stringify(area)}`);
  }
}

const needed = ['go', 'aim', 'coins', 'level', 'rewardCoin', 'rewardDiamond'];

describe('a 19.5:9 phone, 390x844 at pixel ratio 3, with a notch and a home bar', () => {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, ...touch };
  const insets = { top: 47, bottom: 34 };
  let context, page;

  before(async () => {
    context = await browser.createBrowserContext();
    page = await openGame(context, phone, insets);
  });
  after(async () => context?.close());

  test('the first frames reach the top and bottom edges: no bars', async () => {
    const pixels = await pixelsOf(page, phone);
    for (const y of [0, 1, phone.height - 1.5, phone.height - 0.5])
      assert.equal(blackInRow(pixels, phone, y), 0, `row ${y} of the page is a bar`);
    const { layout } = await probe(page);
    assert.ok(Math.abs(layout.size[1] - 720 * 844 / 390) < 0.5, `a screen as tall as the phone: ${layout.size}`);
  });

  test('go, aim, the counters and the rewards lie inside the safe area, and go takes a tap there', async () => {
    const { layout, inPlay } = await probe(page);
    const perCss = 720 / phone.width;
    assert.ok(Math.abs(layout.safe.min[1] - insets.top * perCss) < 0.5, `the notch's inset: ${layout.safe.min}`);
    assert.ok(Math.abs(layout.safe.max[1] - (layout.size[1] - insets.bottom * perCss)) < 0.5,
      `the home bar's inset: ${layout.safe.max}`);
    assertInside(layout, layout.safe, needed);
    assert.ok(layout.go.max[1] > layout.safe.max[1] - 300, 'go sits at the bottom, where a thumb rests');

    const pixels = await pixelsOf(page, phone);
    const face = toCss(phone, faceOf(layout.go));
    assert.ok(isGreen(pixels.at(face.x, face.y)), `go is drawn where it is laid out: ${pixels.at(face.x, face.y)}`);
    const go = toCss(phone, centreOf(layout.go));
    assert.equal(inPlay, false);
    await page.touchscreen.tap(go.x, go.y);
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._topple_probe())).inPlay, { timeout: 20000 });
  });
});

// The widest and the tallest shapes the game fills: everything the player needs on the screen.
for (const [shape, viewport] of [['3:4', { width: 600, height: 800, deviceScaleFactor: 1 }],
                                 ['9:21', { width: 360, height: 840, deviceScaleFactor: 2 }]]) {
  test(`on ${shape} the game fills the page and cuts nothing off`, async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await openGame(context, { ...viewport, ...touch });
      const pixels = await pixelsOf(page, viewport);
      for (const y of [0, viewport.height - 0.5])
        assert.equal(blackInRow(pixels, viewport, y), 0, `row ${y} of the page is a bar`);
      const { layout } = await probe(page);
      assert.ok(Math.abs(layout.size[1] - 720 * viewport.height / viewport.width) < 0.5, `${layout.size}`);
      assertInside(layout, { min: [0, 0], max: layout.size }, needed);
      const face = toCss(viewport, faceOf(layout.go));
      assert.ok(isGreen(pixels.at(face.x, face.y)), `go is drawn where it is laid out: ${pixels.at(face.x, face.y)}`);
    } finally {
      await context.close();
    }
  });
}
