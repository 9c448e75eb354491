// service.js - installs the page's service worker (sw.js), which keeps the page for use
// without a network. Served pages only: opened from a file, or in a browser without
// service workers (or on plain http from another machine, where browsers offer none), the
// page runs as it always did, from the network.
//
// A new build found in the background waits until the next start, so that the page, its
// script and its WebAssembly always come from the same build: once every tab of the page
// is closed, or when a page starts while it waits and nothing has been typed or clicked
// yet (that page then loads once more, from the new build).
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  const workers = navigator.serviceWorker;
  const startedWith = workers.controller;
  let used = false;  // a key or a click: the page is in use, and stays as it is
  for (const type of ['keydown', 'pointerdown']) {
    addEventListener(type, function() { used = true; }, {capture: true, once: true});
  }
  // Chromium does not act on a take-over asked while the page is still starting (its files
  // in the old worker's hands): it is asked 2 s after the start, and again each second
  // while the new build still waits, until the page is used.
  const MaxAsks = 10;
  const FirstAskMs = 2000;
  const ask = function(waiting, left) {
    if (used || waiting.state !== 'installed' || left === 0) return;
    waiting.postMessage('take over');
    setTimeout(function() { ask(waiting, left - 1); }, 1000);
  };
  const takeOver = function(waiting) {
    if (used || !startedWith || !waiting) return;
    workers.addEventListener('controllerchange', function() { location.reload(); }, {once: true});
    setTimeout(function() { ask(waiting, MaxAsks); }, FirstAskMs);
  };
  // Without a worker the page runs from the network, as before.
  workers.register('sw.js').then(
      function(registration) {
        takeOver(registration.waiting);
        registration.addEventListener('updatefound', function() {
          const installing = registration.installing;
          installing.addEventListener('statechange', function() {
            if (installing.state === 'installed') takeOver(installing);
          });
        });
      },
      function() {});
}
