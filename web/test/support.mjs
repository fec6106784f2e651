// What the browser tests share: the served build, a headless Chromium with WebGL2 on SwiftShader,
// and ways to drive the game and read its state on a page.
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

export const buildFolder = fileURLToPath(new URL('../../build/web', import.meta.url));
// A 360x640 touch screen at pixel ratio 2: the 720x1280 layout fills it exactly.
export const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Screen points of the first level's pre-level screen and course on the 720x1280 layout.
export const goButton = { x: 210, y: 1075 };
export const middleBox = { x: 360, y: 316 };
export const aimButton = { x: 560, y: 1075 };

// The build's folder served on a free port; `origin` ends with a slash.
export async function serveBuild(folder = buildFolder) {
  const server = await serve(folder, 0);
  return { server, origin: `http://127.0.0.1:${server.address().port}/` };
}

export function launchBrowser() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
}

// A test file's served build (at `origin`) and its browser, there from before its first test to
// after its last: a file calls `useServedBuildAndBrowser()` once at its top.
export let browser, origin;
export function useServedBuildAndBrowser() {
  let server;
  before(async () => {
    ({ server, origin } = await serveBuild());
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
}

// A page of `context` showing the game at `address` once `frames` frames have run; `insets` (CSS
// pixels by side) stand in for the device's safe-area insets through the page's own inset variables.
export async function openGame(context, address, { frames = 5, screen = phone, insets = {} } = {}) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.setViewport(screen);
  await page.evaluateOnNewDocument((sides) => {
    document.addEventListener('DOMContentLoaded', () => {
      for (const [side, px] of Object.entries(sides))
        document.documentElement.style.setProperty(`--inset-${side}`, `${px}px`);
    });
  }, insets);
  await page.goto(address);
  await waitForFrames(page, frames);
  return page;
}

export const probe = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._topple_probe())));

export async function waitForFrames(page, count) {
  await page.waitForFunction(() => globalThis.Module?.started, { timeout: 60000 });
  const from = (await probe(page)).frames ?? 0;
  await page.waitForFunction((target) => JSON.parse(UTF8ToString(Module._topple_probe())).frames >= target,
    { timeout: 60000 }, from + count);
}

// Resolves once the page's service worker has the build in its cache and answers the page.
export const waitForOfflineCopy = (page) => page.waitForFunction(async () => {
  await navigator.serviceWorker.ready;
  return navigator.serviceWorker.controller !== null && (await caches.keys()).length > 0;
}, { timeout: 60000, polling: 200 });

// A tap at a point of the 720x1280 layout (CSS pixels are half of it).
export const tapAt = (page, point) => page.touchscreen.tap(point.x / 2, point.y / 2);

// A screenshot of the page as { width, height, data }, data holding four bytes (RGBA) a pixel.
export async function screenshotOf(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return { width: image.width, height: image.height,
             data: Array.from(context.getImageData(0, 0, image.width, image.height).data) };
  }, png);
}

// The screenshot's pixels as [r, g, b] in 0..1 at a point of the 720x1280 layout.
export async function pixelsOf(page) {
  const pixels = await screenshotOf(page);
  return (x, y) => {
    const at = (Math.floor(y) * pixels.width + Math.floor(x)) * 4;
    return [0, 1, 2].map((c) => pixels.data[at + c] / 255);
  };
}

// How many writes of the save files the browser's storage has finished on the page.
export const savesStored = (page) => page.evaluate(() => Module.savesStored ?? 0);

// Resolves once every write of the save files asked for so far is in the browser's storage.
export async function waitForStored(page, before) {
  await page.waitForFunction((count) => Module.savesStored > count && !Module.storing, { timeout: 20000 }, before);
}

// The page's visibility as the phone would change it.
export const setHidden = (page, hidden) => page.evaluate((hidden) => {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// The page is hidden, as when the player switches apps or locks the phone; resolves once the
// save files it wrote are in the browser's storage.
export async function hideAndStore(page) {
  const stored = await savesStored(page);
  await setHidden(page, true);
  await waitForStored(page, stored);
}

// With no game running (a page of the origin showing a file, with the page's storage module
// loaded), `change(copies, argument)` runs in the page on the stored copies of the save file
// `name`, newest first: [{ key, serial, size, sum, bytes }]. What it returns is put in the storage:
// { bytes } as the newest copy (with its checksum), { key, copy } as it is, or { remove: key }.
export async function changeStoredSave(page, origin, name, change, argument) {
  await page.goto(origin + 'topple.js');
  await page.evaluate(() => { globalThis.Module = {}; });
  await page.addScriptTag({ url: origin + 'saves.js' });
  await page.evaluate(async (name, changeText, argument) => {
    const change = eval(`(${changeText})`);
    const done = (request) => new Promise((resolve, fail) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => fail(request.error);
    });
    const database = await done(indexedDB.open(ToppleSaves.databaseName));
    const read = database.transaction(ToppleSaves.storeName).objectStore(ToppleSaves.storeName);
    const range = IDBKeyRange.bound([name, 0], [name, 1]);
    const [keys, values] = await Promise.all([done(read.getAllKeys(range)), done(read.getAll(range))]);
    const copies = keys.map((key, i) => ({ key, ...values[i] })).sort((a, b) => b.serial - a.serial);
    const outcome = change(copies, argument);
    const store = database.transaction(ToppleSaves.storeName, 'readwrite').objectStore(ToppleSaves.storeName);
    if (outcome.remove) {
      await done(store.delete(outcome.remove));
    } else if (outcome.copy) {
      await done(store.put(outcome.copy, outcome.key));
    } else {
      const newest = copies[0];
      const { bytes } = outcome;
      const copy = { serial: (newest?.serial ?? 0) + 1, size: bytes.length, sum: ToppleSaves.crc32(bytes), bytes };
      await done(store.put(copy, [name, newest ? 1 - newest.key[1] : 0]));
    }
    database.close();
  }, name, change.toString(), argument);
}

// The stored main save file with `values` ({ key: value }) in place of its own, as a new copy.
export function storeMainSave(page, origin, values) {
  return changeStoredSave(page, origin, 'main.kvs', (copies, values) => {
    const save = JSON.parse(new TextDecoder().decode(copies[0].bytes));
    for (const [key, value] of Object.entries(values)) save.entries.find((entry) => entry.key === key).value = value;
    return { bytes: new TextEncoder().encode(JSON.stringify(save)) };
  }, values);
}
