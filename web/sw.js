// The service worker: answers the page's address without a network after the first visit.
// The page itself downloads the game's files and keeps them in the build's cache, so this
// worker never fetches a second copy. The cache is named after the build (a hash of the
// site's files, written in by the build): a new build brings a new worker, which deletes
// the caches of the builds before it.
const CACHE = 'polyrun-@POLYRUN_BUILD@';

self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('polyrun-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  if (event.request.mode === 'navigate') {
    // The page from the network when there is one, so that the next visit after a new
    // build runs it; the kept page when there is none.
    event.respondWith(fetch(event.request).catch(async () => {
      const cache = await caches.open(CACHE);
      const kept = (await cache.match(event.request, {ignoreSearch: true})) || (await cache.match('polyrun.html'));
      return kept || new Response('Polyrun needs a network for its first visit.', {status: 503});
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(event.request, {ignoreSearch: true});
    return kept || fetch(event.request);
  }));
});
