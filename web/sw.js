// The service worker: keeps the game's files so that it starts without a network after
// the first visit. Each file is answered from the cache and refreshed in the background,
// so a new build reaches the player on the visit after it was published.
const CACHE = 'polyrun-v1';
const FILES = [
  'polyrun.html', 'polyrun.js', 'polyrun.wasm', 'polyrun.data', 'manifest.webmanifest',
  'icons/polyrun-192.png', 'icons/polyrun-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(event.request, {ignoreSearch: true});
    const fresh = fetch(event.request)
      .then((response) => {
        if (response.ok) cache.put(event.request, response.clone());
        return response;
      })
      .catch(() => undefined);
    if (cached) {
      event.waitUntil(fresh);
      return cached;
    }
    const response = await fresh;
    return response || new Response('Offline, and this file was never stored.', {status: 503});
  }));
});
