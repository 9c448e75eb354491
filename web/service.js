// service.js - installs the page's service worker (sw.js), which keeps the page for use
// without a network. Served pages only: opened from a file, or in a browser without
// service workers (or on plain http from another machine, where browsers offer none), the
// page runs as it always did, from the network.
//
// A new build found in the background waits until the next start: a page that starts while
// one waits hands over to it and loads again, before the student has typed anything, so
// that the page, its script and its WebAssembly always come from the same build.
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  navigator.serviceWorker.register('sw.js').then(
      function(registration) {
        var waiting = registration.waiting;
        if (!waiting || !navigator.serviceWorker.controller) return;
        navigator.serviceWorker.addEventListener(
            'controllerchange', function() { location.reload(); }, {once: true});
        waiting.postMessage('take over');
      },
      function() {});  // no worker: the page runs from the network, as before
}
