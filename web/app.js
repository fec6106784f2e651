// The page as a phone app: it installs (manifest.webmanifest) and runs offline (sw.js), shows the
// first download's progress, goes full screen in portrait on the first tap where the browser
// lets it, keeps the screen on while it is shown, and writes the saves through to the browser's
// storage the moment the page is hidden or left. Loaded after the page's Module and saves.js.
'use strict';

(() => {
  const line = document.getElementById('status-line');
  const progress = document.getElementById('progress');

  function hasWebGl2() {
    const context = document.createElement('canvas').getContext('webgl2');
    context?.getExtension('WEBGL_lose_context')?.loseContext();
    return context !== null;
  }

  // A file's bytes, the bar moving as they arrive. `sizes` holds every download's expected size.
  async function download(file, sizes, arrived) {
    const response = await fetch(file);
    if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
    sizes.set(file, Number(response.headers.get('Content-Length')) || 0);
    const parts = [];
    let length = 0;
    for (const reader = response.body.getReader();;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      arrived(file, length);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // The game's wasm and data, then its script, which takes them from the Module.
  async function loadGame() {
    const sizes = new Map(), received = new Map();
    const arrived = (file, length) => {
      received.set(file, length);
      const total = [...sizes.values()].reduce((sum, size) => sum + size, 0);
      const got = [...received.values()].reduce((sum, size) => sum + size, 0);
      // Without the sizes (a server that does not send them) the bar only shows that it works.
      if (total > 0) progress.value = Math.min(1, got / total);
      else progress.removeAttribute('value');
    };
    line.textContent = 'Downloading…';
    const [wasm, data] = await Promise.all([download('topple.wasm', sizes, arrived),
                                            download('topple.data', sizes, arrived)]);
    progress.value = 1;
    line.textContent = 'Starting…';
    Module.wasmBinary = wasm;
    Module.getPreloadedPackage = () => data.buffer;
    const script = document.createElement('script');
    script.src = 'topple.js';
    script.onerror = () => Module.showStatus('Topple cannot be downloaded: topple.js did not load.');
    document.body.append(script);
  }

  // Full screen and portrait on the first tap (a user's gesture is what the browser asks for);
  // a browser that refuses either is left as it is.
  function goFullScreenOnFirstTap() {
    const goFullScreen = () => {
      removeEventListener('pointerup', goFullScreen);
      const page = document.documentElement;
      if (document.fullscreenElement || !page.requestFullscreen) return;
      page.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation?.lock?.('portrait'))
        .catch(() => {});
    };
    addEventListener('pointerup', goFullScreen);
  }

  // The screen stays on while the game is shown; the lock goes when the page is hidden (the
  // browser drops it then too) and is asked for again when it shows.
  function keepScreenOn() {
    if (!navigator.wakeLock) return;
    const ask = () => {
      if (document.hidden || Module.wakeLock) return;
      navigator.wakeLock.request('screen').then((lock) => {
        Module.wakeLock = lock;
        lock.addEventListener('release', () => { if (Module.wakeLock === lock) Module.wakeLock = null; });
      }).catch(() => {});
    };
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) Module.wakeLock?.release().catch(() => {});
      else ask();
    });
    // Some browsers grant the lock only after a gesture.
    addEventListener('pointerup', ask);
    ask();
  }

  // The game's frames stop while the page is hidden, so its own pause would come too late: the
  // saves are synced and written through here, in the event, and on leaving the page.
  function storeOnLeave() {
    const store = () => { if (Module.started) Module._topple_sync_saves(); };
    document.addEventListener('visibilitychange', () => { if (document.hidden) store(); });
    addEventListener('pagehide', store);
  }

  if (!hasWebGl2()) {
    Module.showStatus('Topple needs WebGL2, which this browser does not offer.');
    return;
  }
  navigator.serviceWorker?.register('sw.js').catch((error) => console.error('topple: no offline copy: ' + error));
  goFullScreenOnFirstTap();
  keepScreenOn();
  storeOnLeave();
  loadGame().catch((error) => Module.showStatus('Topple cannot be downloaded: ' + error.message));
})();
