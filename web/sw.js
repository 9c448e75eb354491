// sw.js - the page's service worker: it keeps the page, its script, its WebAssembly, its
// icons and the PNG encoder of the saves in a cache of their own, so that after the first
// visit the page starts, runs and saves with no network. The build writes the cache's name,
// from the contents of the files, and the list of files into this copy (the two lines marked
// below), so that every build that changes a file is a new worker to the browser.
//
// A new build is fetched into its own cache while the old one still serves; it takes over
// once every tab of the page is closed, or when a page starts before it is used (service.js
// asks), and then deletes the caches of every other build.
const cacheName = 'projectile-@CACHE_VERSION@';  // written by the build
const files = ['@CACHE_FILES@'];                 // written by the build

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, so that the cache holds this build's files.
  event.waitUntil(caches.open(cacheName).then(
      (cache) => cache.addAll(files.map((file) => new Request(file, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then(
      (names) =>
          Promise.all(names.filter((name) => name.startsWith('projectile-') && name !== cacheName)
                          .map((name) => caches.delete(name)))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

// The page for its folder's address and for index.html, presets (?v0=25) included, and each
// other file from this build's cache; what the cache does not hold (the one-file copy
// among them) comes from the network. A language's catalogue (locale/) is kept once it has
// come, so that the page keeps its language offline.
const folder = new URL('./', self.location).pathname;

async function fetchAndKeep(cache, request) {
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const path = new URL(request.url).pathname;
  const page = request.mode === 'navigate' && (path === folder || path === folder + 'index.html');
  event.respondWith(caches.open(cacheName).then(async (cache) => {
    const kept = await cache.match(page ? 'index.html' : request);
    if (kept) return kept;
    return path.startsWith(folder + 'locale/') ? fetchAndKeep(cache, request) : fetch(request);
  }));
});
