// Times the page from its navigation to the first frame the game drew, in three fresh profiles:
// the first visit (everything downloaded) and a later one offline (the service worker's copy).
//   cd web && node --no-experimental-fetch first-frame.mjs      (after make web)
import { launchBrowser, phone, serveBuild, waitForOfflineCopy } from './test/support.mjs';
const { server, origin } = await serveBuild();
const browser = await launchBrowser();
const firstFrame = (page) => page.waitForFunction(() => globalThis.Module?.started &&
  JSON.parse(UTF8ToString(Module._topple_probe())).frames >= 1 && performance.now(), { polling: 'raf', timeout: 60000 })
  .then((handle) => handle.jsonValue());
for (let run = 0; run < 3; ++run) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  await page.goto(origin);
  const first = await firstFrame(page);
  await waitForOfflineCopy(page);
  await page.setOfflineMode(true);
  await page.reload();
  const cached = await firstFrame(page);
  console.log(`run ${run}: first visit ${first.toFixed(0)} ms, from the offline copy ${cached.toFixed(0)} ms`);
  await context.close();
}
await browser.close(); server.close();
