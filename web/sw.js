// Keeps the whole game (page, script, wasm, data, icons) in a cache named after the build, so it
// starts and plays offline after the first visit. stamp-page.mjs writes the build's version and
// its list of files into the copy beside the build; a new build is a new version, whose worker
// fills its own cache, takes over and deletes the caches of the builds before it.
'use strict';

const version = 'BUILD_VERSION';
const files = BUILD_FILES;
const cacheName = `topple-${version}`;

self.addEventListener('install', (event) => {
  // Asked of the server again (a file the browser's HTTP cache holds is checked, not fetched twice
  // when unchanged), never taken unchecked from that cache, which may hold the build before.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('topple-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The build's own files from its cache; the address's query (`?autoplay`) does not change a file.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((cached) => cached ?? fetch(request)));
});
