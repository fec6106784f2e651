// The page as a phone app: installable, offline after the first visit, a new build replacing the
// old offline copy, its saves kept when the tab closes at once or a stored copy is damaged, and
// its canvas drawing at most two device pixels per CSS pixel.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { writeWorker } from '../stamp-page.mjs';
import { browser, buildFolder, changeStoredSave, goButton, hideAndStore, middleBox, openGame, origin, phone, probe,
         savesStored, serveBuild, setHidden, storeMainSave, tapAt, useServedBuildAndBrowser, waitForFrames,
         waitForOfflineCopy, waitForStored } from './support.mjs';

// The sound switch, left of "LEVEL N" on the pre-level screen, in 720x1280 virtual pixels.
const soundSwitch = { x: 65, y: 142 };

useServedBuildAndBrowser();

const cacheNames = (page) => page.evaluate(() => caches.keys());

// The server stops answering at all, every open connection cut.
function stop(stopped) {
  stopped.closeAllConnections();
  return new Promise((done) => stopped.close(done));
}

describe('the page as an app', () => {
  test('Chromium finds nothing that keeps the page from installing, and the manifest and icons hold', async () => {
    // Chromium installs nothing from an incognito profile, which every other test uses.
    const page = await browser.defaultBrowserContext().newPage();
    const failed = [];
    page.on('response', (response) => { if (response.status() >= 400) failed.push(response.url()); });
    await page.setViewport(phone);
    await page.goto(origin);
    await waitForFrames(page, 5);
    await waitForOfflineCopy(page);
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    // What the check may not judge headless: every icon is the image its entry says.
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const manifest = await (await fetch(link.href)).json();
      for (const icon of manifest.icons) {
        const response = await fetch(new URL(icon.src, link.href));
        const bytes = new Uint8Array(await response.clone().arrayBuffer());
        const image = await createImageBitmap(await response.blob());
        // A maskable icon may be cut to the circle of 40 per cent of its width round the middle:
        // outside it, only the background (the colour of the top left corner).
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        let drawnOutsideTheSafeZone = 0;
        for (let y = 0; y < image.height; ++y)
          for (let x = 0; x < image.width; ++x) {
            if (Math.hypot(x + 0.5 - image.width / 2, y + 0.5 - image.height / 2) <= 0.4 * image.width) continue;
            const at = (y * image.width + x) * 4;
            if ([0, 1, 2, 3].some((c) => Math.abs(pixels[at + c] - pixels[c]) > 2)) ++drawnOutsideTheSafeZone;
          }
        Object.assign(icon, { status: response.status, served: response.headers.get('Content-Type'),
                              png: [...bytes.slice(0, 8)].join() === '137,80,78,71,13,10,26,10',
                              drawn: `${image.width}x${image.height}`, drawnOutsideTheSafeZone,
                              opaque: pixels[3] === 255 });
      }
      const favicon = await fetch(document.querySelector('link[rel=icon]').href);
      return { ...manifest, favicon: [favicon.status, favicon.headers.get('Content-Type')] };
    });
    assert.equal(manifest.name, 'Topple');
    assert.ok(manifest.short_name.length > 0 && manifest.short_name.length <= 12, manifest.short_name);
    assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(new URL(manifest.start_url, origin).href, origin);
    for (const colour of [manifest.theme_color, manifest.background_color]) assert.match(colour, /^#[0-9a-f]{6}$/);
    for (const icon of manifest.icons) {
      assert.equal(icon.status, 200, icon.src);
      assert.equal(icon.drawn, icon.sizes, `${icon.src} is drawn at its stated size`);
      assert.equal(icon.type, 'image/png');
      assert.equal(icon.served, 'image/png', icon.src);
      assert.ok(icon.png, `${icon.src} is a PNG file`);
      assert.ok(['any', 'maskable'].includes(icon.purpose), icon.purpose);
      if (icon.purpose === 'maskable')
        assert.deepEqual([icon.opaque, icon.drawnOutsideTheSafeZone], [true, 0], `${icon.src} as a maskable icon`);
    }
    for (const size of ['192x192', '512x512'])
      assert.ok(manifest.icons.some((icon) => icon.sizes === size && icon.purpose === 'any'), `an icon of ${size}`);
    assert.deepEqual(manifest.favicon, [200, 'image/x-icon']);
    assert.deepEqual(failed, [], 'every request the page made was answered');
    await page.close();
  });

  test('after the first visit the game starts and plays with the server gone and the network off', async () => {
    const own = await serveBuild();
    const context = await browser.createBrowserContext();
    const page = await openGame(context, own.origin);
    await waitForOfflineCopy(page);
    await stop(own.server);
    await page.setOfflineMode(true);
    await page.reload();
    await waitForFrames(page, 5);
    await tapAt(page, goButton);
    await waitForFrames(page, 10);
    assert.equal((await probe(page)).inPlay, true, 'the level started');
    await tapAt(page, middleBox);
    await waitForFrames(page, 2);
    assert.ok((await probe(page)).bulletsFlying >= 1, 'a bullet flies');
    await context.close();
  });

  test('a new build replaces the offline copy of the old one and deletes it', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'topple-web-'));
    await cp(buildFolder, folder, { recursive: true });
    const first = await writeWorker(new URL('../sw.js', import.meta.url), folder);
    const own = await serveBuild(folder);
    const context = await browser.createBrowserContext();
    try {
      const page = await openGame(context, own.origin);
      await waitForOfflineCopy(page);
      assert.deepEqual(await cacheNames(page), [`topple-${first}`]);
      // The next build changes the page.
      const html = join(folder, 'index.html');
      await writeFile(html, (await readFile(html, 'utf8')).replace('<title>', '<meta name="build" content="2">\n<title>'));
      const second = await writeWorker(new URL('../sw.js', import.meta.url), folder);
      assert.notEqual(second, first);
      await page.reload();
      await page.waitForFunction(async (name) => (await caches.keys()).join() === name, { timeout: 60000, polling: 200 },
        `topple-${second}`);
      await stop(own.server);
      await page.setOfflineMode(true);
      await page.reload();
      await waitForFrames(page, 2);
      assert.equal(await page.$eval('meta[name=build]', (meta) => meta.content), '2', 'the new build\'s page, offline');
    } finally {
      await context.close();
      own.server.close();
      await rm(folder, { recursive: true, force: true });
    }
  });

  const screenKeptOn = (page) => page.evaluate(() => Module.wakeLock?.released === false);

  test('the first tap goes full screen in portrait; the screen stays on while the page is shown', async () => {
    const context = await browser.createBrowserContext();
    const page = await openGame(context, origin);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    await tapAt(page, goButton);
    await waitForFrames(page, 5);
    assert.deepEqual(await page.evaluate(() => [document.fullscreenElement === document.documentElement,
                                                screen.orientation.type.startsWith('portrait')]), [true, true]);
    assert.equal((await probe(page)).inPlay, true, 'the same tap reached the game');
    assert.ok(await screenKeptOn(page));
    await setHidden(page, true);
    await page.waitForFunction(() => Module.wakeLock === null, { timeout: 5000 });
    await setHidden(page, false);
    await page.waitForFunction(() => Module.wakeLock?.released === false, { timeout: 5000 });
    await context.close();
  });

  test('a browser that refuses full screen, the portrait lock and the wake lock leaves the game as it is', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.evaluateOnNewDocument(() => {
      const refuse = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
      if (!isSecureContext) return;  // the blank page before the game's
      Element.prototype.requestFullscreen = refuse;
      ScreenOrientation.prototype.lock = refuse;
      Object.getPrototypeOf(navigator.wakeLock).request = refuse;
    });
    await page.setViewport(phone);
    await page.goto(origin);
    await waitForFrames(page, 5);
    await tapAt(page, goButton);
    await waitForFrames(page, 5);
    assert.equal((await probe(page)).inPlay, true);
    assert.equal(await screenKeptOn(page), false);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the first download shows its progress, and the bar goes when the game starts', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(phone);
    // About 4.5 MB at 1 MB a second.
    await page.emulateNetworkConditions({ download: 1024 * 1024, upload: 1024 * 1024, latency: 20 });
    await page.goto(origin, { waitUntil: 'domcontentloaded' });
    const seen = new Set();
    while (!(await page.evaluate(() => globalThis.Module?.started))) {
      seen.add(await page.evaluate(() => {
        const bar = document.getElementById('progress');
        return bar === null ? 'gone' : Math.floor(bar.value * 4) / 4;
      }));
      await new Promise((done) => setTimeout(done, 100));
    }
    assert.ok([0.25, 0.5, 0.75].every((quarter) => seen.has(quarter)), `the bar showed ${[...seen]}`);
    assert.equal(await page.$('#status'), null, 'the status and its bar are gone once the game runs');
    await context.close();
  });

  test('without WebGL2 the page says so in one line and downloads nothing', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(origin);
    assert.equal(await page.$eval('#status', (status) => status.innerText), 'Topple needs WebGL2, which this browser does not offer.');
    assert.ok(!asked.some((path) => path.startsWith('/topple.')), `asked for ${asked}`);
    await context.close();
  });
});

describe('saves in the browser\'s storage', () => {
  test('a skin bought and the tab closed at once is owned on the next visit', async () => {
    const context = await browser.createBrowserContext();
    let page = await openGame(context, origin);
    await hideAndStore(page);
    await storeMainSave(page, origin, { coin: 150 });
    await page.goto(origin);
    await waitForFrames(page, 5);
    assert.equal((await probe(page)).coins, 150);
    // The skins screen, then the prism list's second skin at 100 coins.
    await tapAt(page, { x: 360, y: 390 });
    await waitForFrames(page, 10);
    await tapAt(page, { x: 360, y: 647 });
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._topple_probe())).coins === 50,
      { timeout: 20000, polling: 'raf' });
    await page.close();

    page = await openGame(context, origin);
    assert.equal((await probe(page)).coins, 50, 'the price stays paid');
    const skins = await page.evaluate(() => JSON.parse(FS.readFile('/save/prismskins.kvs', { encoding: 'utf8' })));
    assert.deepEqual(skins.entries.find((entry) => entry.key === '2')?.value, [-1, -1], 'the skin is owned');
    await context.close();
  });

  test('a claimed reward and the tab closed at once is kept on the next visit', async () => {
    const context = await browser.createBrowserContext();
    let page = await openGame(context, origin);
    await hideAndStore(page);
    // The coin reward was last claimed long ago: it is ready.
    await storeMainSave(page, origin, { reward_date_coin: '2000-01-01T00:00:00.000000' });
    await page.goto(origin);
    await waitForFrames(page, 5);
    const { coins } = await probe(page);
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._topple_probe())).videoReady,
      { timeout: 60000, polling: 100 });
    await tapAt(page, { x: 185, y: 1210 });
    await page.waitForFunction((before) => JSON.parse(UTF8ToString(Module._topple_probe())).coins > before,
      { timeout: 60000, polling: 'raf' }, coins);
    const paid = (await probe(page)).coins;
    await page.close();

    page = await openGame(context, origin);
    assert.equal((await probe(page)).coins, paid);
    await context.close();
  });

  test('a switch turned off is stored at once, and stays off after a tab closed without a word', async () => {
    const context = await browser.createBrowserContext();
    let page = await openGame(context, origin);
    // As a tab the system kills: the page's own store on hide and leave never runs.
    await page.evaluate(() => {
      addEventListener('pagehide', (event) => event.stopImmediatePropagation(), true);
      document.addEventListener('visibilitychange', (event) => event.stopImmediatePropagation(), true);
    });
    const stored = await savesStored(page);
    await tapAt(page, soundSwitch);
    await waitForStored(page, stored);
    await page.close();

    page = await openGame(context, origin);
    const settings = await page.evaluate(() => JSON.parse(FS.readFile('/save/settings.kvs', { encoding: 'utf8' })));
    assert.equal(settings.entries.find((entry) => entry.key === 'sound')?.value, 0, 'the sound stays off');
    await context.close();
  });

  test('saves the earlier builds stored (a database named after the folder) are read and kept', async () => {
    const context = await browser.createBrowserContext();
    let page = await context.newPage();
    await page.goto(origin + 'topple.js');
    await page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('/save', 21);
      open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const save = { format: 'topple-save', version: 1, entries: [{ key: 'coin', type: 'int', value: 150 }] };
        const transaction = open.result.transaction('FILE_DATA', 'readwrite');
        const files = transaction.objectStore('FILE_DATA');
        files.put({ timestamp: new Date(), mode: 0o40755 }, '/save');
        files.put({ timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(JSON.stringify(save)) },
                  '/save/main.kvs');
        transaction.oncomplete = () => { open.result.close(); done(); };
      };
    }));
    page = await openGame(context, origin);
    assert.equal((await probe(page)).coins, 150, 'the earlier build\'s save is read');
    await hideAndStore(page);
    await page.goto(origin + 'topple.js');
    await page.evaluate(() => new Promise((done) => { indexedDB.deleteDatabase('/save').onsuccess = done; }));
    await page.goto(origin);
    await waitForFrames(page, 5);
    assert.equal((await probe(page)).coins, 150, 'and kept in the storage of this one');
    await context.close();
  });

  // The stored main save file gave the player 100 coins, then its newest copy 150; that copy is
  // then damaged or lost.
  for (const [damage, change] of [
    ['cut short', (copies) => ({ key: copies[0].key, copy: { ...copies[0], bytes: copies[0].bytes.slice(0, 40) } })],
    ['spoilt in place', (copies) => ({ key: copies[0].key, copy: { ...copies[0], bytes: copies[0].bytes.map((b) => b ^ 1) } })],
    ['missing', (copies) => ({ remove: copies[0].key })],
  ]) {
    test(`a stored copy ${damage} leaves the copy before it`, async () => {
      const context = await browser.createBrowserContext();
      let page = await openGame(context, origin);
      await hideAndStore(page);
      await storeMainSave(page, origin, { coin: 100 });
      await storeMainSave(page, origin, { coin: 150 });
      await changeStoredSave(page, origin, 'main.kvs', change);
      await page.goto(origin);
      await waitForFrames(page, 5);
      assert.equal((await probe(page)).coins, 100, 'the copy before it is read');
      const files = await page.evaluate(() => FS.readdir('/save'));
      assert.ok(!files.some((name) => name.includes('.corrupt-')), `nothing set aside: ${files}`);
      await context.close();
    });
  }
});

describe('fill rate', () => {
  const screen = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  // The settings file as the game writes it, with the quality given.
  const settingsWith = (quality) => ({ format: 'topple-save', version: 1, entries: [
    { key: 'sound', type: 'int', value: 1 }, { key: 'music', type: 'int', value: 1 },
    { key: 'quality', type: 'int', value: quality }] });

  for (const [quality, canvas] of [[null, [780, 1688]], [1, [780, 1688]], [0, [390, 844]]]) {
    test(`at pixel ratio 3 and ${quality === null ? 'no' : quality} quality setting the canvas is ${canvas.join('x')}`,
      async () => {
      const context = await browser.createBrowserContext();
      let page = await openGame(context, origin, { screen });
      if (quality !== null) {
        await changeStoredSave(page, origin, 'settings.kvs',
          (copies, settings) => ({ bytes: new TextEncoder().encode(JSON.stringify(settings)) }), settingsWith(quality));
        page = await openGame(context, origin, { screen });
      }
      const sizes = await page.evaluate(() => ({
        canvas: [Module.canvas.width, Module.canvas.height],
        css: [Module.canvas.clientWidth, Module.canvas.clientHeight],
      }));
      assert.deepEqual(sizes.css, [390, 844]);
      assert.deepEqual(sizes.canvas, canvas, 'the browser scales it up to the CSS size');
      await context.close();
    });
  }
});
