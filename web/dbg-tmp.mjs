import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';
const server = await serve('/work/wt/web/build/web', 0);
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'] });
const page = await browser.newPage();
page.on('console', (m) => console.log('page:', m.text()));
await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await new Promise((r) => setTimeout(r, 3000));
const show = async () => console.log(await page.evaluate(() => JSON.stringify({p: JSON.parse(UTF8ToString(Module._topple_probe())).frames, s: Module.savesStored, files: FS.readdir('/save'), hidden: document.hidden})));
await show();
await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
await new Promise((r) => setTimeout(r, 1000));
await show();
await new Promise((r) => setTimeout(r, 1000));
await show();
await browser.close(); server.close();
