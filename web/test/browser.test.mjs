// The web build in headless Chromium (WebGL2 on SwiftShader), driven as a phone: a 360x640
// touch screen at pixel ratio 2, so the 720x1280 layout fills it exactly.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { aimButton, browser, changeStoredSave, goButton, hideAndStore, middleBox, openGame as openPage, origin, phone,
         pixelsOf, probe, savesStored, tapAt, useServedBuildAndBrowser, waitForFrames, waitForStored } from './support.mjs';

useServedBuildAndBrowser();

// A page in a fresh profile (its own storage), showing the game once `frames` frames have run.
const openGame = (context, query = '', frames = 5) => openPage(context, origin + query, { frames });

function hueOf([r, g, b]) {
  const high = Math.max(r, g, b), low = Math.min(r, g, b);
  if (high === low) return 0;
  const span = high - low;
  const sixth = high === r ? (g - b) / span : high === g ? 2 + (b - r) / span : 4 + (r - g) / span;
  return (sixth * 60 + 360) % 360;
}

// The material's colour in light or shade: its hue, neither black nor brighter than itself.
function isLitShadeOf(pixel, material) {
  const gap = Math.abs(hueOf(pixel) - hueOf(material));
  const brightness = Math.max(...pixel) / Math.max(...material);
  return Math.min(gap, 360 - gap) < 20 && brightness > 0.2 && brightness < 1.05;
}

describe('the web build in a phone browser', () => {
  test('the first frame shows the course with its crates lit in their colours and "LEVEL 1"', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context);
    const state = await probe(page);
    const pixel = await pixelsOf(page);
    assert.equal(state.levelLabel.text, 'LEVEL 1');
    const { min, max, color } = state.levelLabel;
    let textPixels = 0;
    for (let y = min[1]; y < max[1]; ++y)
      for (let x = min[0]; x < max[0]; ++x)
        if (pixel(x, y).every((c, i) => Math.abs(c - color[i]) < 0.1)) ++textPixels;
    assert.ok(textPixels > 200, `${textPixels} pixels of the label's colour in its rectangle`);
    assert.ok(state.crates.length >= 6, 'the first level\'s crates');
    for (const crate of state.crates)
      assert.ok(isLitShadeOf(pixel(...crate.at), crate.color),
        `the crate at ${crate.at} looks ${pixel(...crate.at)}, its colour is ${crate.color}`);
    await context.close();
  });

  test('turned to landscape, the canvas takes the screen at its pixel ratio and the game keeps its portrait layout', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context);
    await page.setViewport({ ...phone, width: 640, height: 360 });
    await waitForFrames(page, 5);
    assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [1280, 720]);
    // Layout pixels scale by 720/1280: the 405-pixel-wide portrait screen stands in the middle.
    const pixel = await pixelsOf(page);
    for (const x of [100, 1180]) assert.deepEqual(pixel(x, 360), [0, 0, 0], `the bar at x ${x}`);
    const state = await probe(page);
    const { min, max, color } = state.levelLabel;
    const scale = 720 / 1280, left = (1280 - 720 * scale) / 2;
    let textPixels = 0;
    for (let y = min[1] * scale; y < max[1] * scale; ++y)
      for (let x = left + min[0] * scale; x < left + max[0] * scale; ++x)
        if (pixel(x, y).every((c, i) => Math.abs(c - color[i]) < 0.1)) ++textPixels;
    assert.ok(textPixels > 60, `${textPixels} pixels of the label's colour where the label is`);
    await context.close();
  });

  test('a touch on go starts the level and a tap fires a bullet, as touches and not as clicks', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context);
    assert.equal((await probe(page)).inPlay, false);
    await tapAt(page, goButton);
    await waitForFrames(page, 3);
    let state = await probe(page);
    assert.equal(state.inPlay, true, 'the tap reached the go button');
    assert.equal(state.bulletsFlying, 0);
    await waitForFrames(page, 10);
    await tapAt(page, middleBox);
    await waitForFrames(page, 2);
    state = await probe(page);
    assert.ok(state.bulletsFlying >= 1, `${state.bulletsFlying} bullets flying after the tap`);
    assert.equal(state.fingers, 2, 'both taps reached the game as touches');
    assert.equal(state.mouseButtons, 0, 'no tap came through as a mouse click');
    // The browser's own gestures stay off the canvas: no panning or zooming, no long-press menu.
    assert.deepEqual(await page.evaluate(() => {
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      Module.canvas.dispatchEvent(menu);
      return [getComputedStyle(Module.canvas).touchAction, menu.defaultPrevented];
    }), ['none', true]);
    await context.close();
  });

  // Headless Chromium lets sound start without a gesture, so the test holds the sound back itself,
  // after the first touch, as a phone browser does when it does not count a touchstart as one.
  test('a suspended sound resumes on the next tap, after the first touch was spent', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context);
    await tapAt(page, goButton);
    await waitForFrames(page, 3);
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), 'suspended');
    await tapAt(page, middleBox);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000, polling: 50 });
    await context.close();
  });

  test('a rewarded video on the screen pauses the game under it, which stores the saves', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context);
    const stored = await savesStored(page);
    // The shipped settings load a video in two seconds; the aim button shows it.
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._topple_probe())).videoReady,
      { timeout: 60000, polling: 100 });
    await tapAt(page, aimButton);
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._topple_probe())).advert === 'rewarded video',
      { timeout: 20000, polling: 50 });
    const up = await probe(page);
    await waitForFrames(page, 10);
    const later = await probe(page);
    assert.equal(later.advert, 'rewarded video');
    assert.equal(later.gameTime, up.gameTime, 'the game\'s clock stands still under the video');
    await waitForStored(page, stored);
    // Its five seconds over, the game goes on.
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._topple_probe())).advert === null,
      { timeout: 60000, polling: 100 });
    await waitForFrames(page, 3);
    assert.ok((await probe(page)).gameTime > up.gameTime, 'the game\'s clock runs again');
    await context.close();
  });

  test('a finished level and its coins are stored when the page is hidden and kept across a reload',
    { timeout: 240000 }, async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, '?autoplay');
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._topple_probe())).finishedLevels >= 1,
      { timeout: 200000, polling: 100 });
    // The player switches apps: the page is hidden, which pauses the game and syncs its saves.
    await hideAndStore(page);
    const finished = await probe(page);
    assert.equal(finished.levelLabel.text, 'LEVEL 2');
    assert.ok(finished.coins > 0, 'the finished level paid coins');
    await page.goto(origin);
    await waitForFrames(page, 5);
    const reloaded = await probe(page);
    assert.equal(reloaded.levelLabel.text, 'LEVEL 2', 'the reloaded page opens the next level');
    assert.equal(reloaded.coins, finished.coins, 'the coins are kept');
    await context.close();
  });

  test('a corrupt stored save file is set aside and the game starts afresh', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context);
    await hideAndStore(page);
    // With no game running, the stored file is spoilt: its newest copy holds what is no save file.
    await changeStoredSave(page, origin, 'main.kvs', () => ({ bytes: new TextEncoder().encode('not a save file') }));
    await page.goto(origin);
    await waitForFrames(page, 5);
    const files = await page.evaluate(() => FS.readdir('/save'));
    assert.ok(files.some((name) => name.startsWith('main.kvs.corrupt-')), `the save folder holds ${files}`);
    assert.equal((await probe(page)).levelLabel.text, 'LEVEL 1');
    await context.close();
  });
});
