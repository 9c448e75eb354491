// page.js - the page's own script, before the program's loader: the Module record that
// hands the page's elements and the address's presets to the program, and what the page
// says when the program cannot start (opened from a file, no WebAssembly, a file that did
// not load). Served beside index.html; the page's Content-Security-Policy allows scripts
// only from its own files, none inline. In the one-file copy, projectile-offline.html,
// this script, the loader and the WebAssembly are inlined: the WebAssembly as a data block
// (#program-wasm) that is handed to the loader, so that the copy runs from a file.
(function() {
  var MaxQueryLength = 4096;
  function element(id) { return document.getElementById(id); }
  var inlined = element('program-wasm');
  function tell(lines, command, link) {
    var problem = element('problem');
    if (!problem.hidden) return;
    problem.textContent = lines;
    if (link) {
      var a = document.createElement('a');
      a.href = link;
      a.textContent = link;
      problem.appendChild(a);
      problem.appendChild(document.createTextNode(' (it holds the whole program, and runs ' +
                                                  'from a file), or serve this folder:'));
    }
    if (command) {
      var code = document.createElement('code');
      code.textContent = command;
      problem.appendChild(code);
      problem.appendChild(document.createTextNode('Then open http://127.0.0.1:8000/'));
    }
    problem.hidden = false;
    element('loading').hidden = true;
  }
  // The folder of this page as a word for a POSIX shell.
  function quotedFolder() {
    var folder = decodeURIComponent(location.pathname).replace(/[^\/]*$/, '');
    if (/^\/[A-Za-z]:\//.test(folder)) folder = folder.slice(1);
    return "'" + folder.replace(/'/g, "'\\''") + "'";
  }
  // The address's presets refused before the program reads them, with the notice the
  // program gives for a bad one: text that the C strings of the command line cannot hold
  // whole (a NUL would end them early, "1%00x" read as 1), other control characters, and
  // an address longer than any set of presets (one of 800 KB would fill the program's stack).
  function refusePresets(why) {
    var notice = element('notice');
    notice.textContent = 'The address\'s presets are not used (' + why +
                         '): the program starts on its defaults.';
    notice.hidden = false;
    return [];
  }
  // The address's query, ?v0=10&model=3, as the presets --v0=10 --model=3.
  function presetArguments() {
    if (location.search.length > MaxQueryLength) {
      return refusePresets('the address is ' + location.search.length +
                           ' characters long after its "?", more than ' + MaxQueryLength);
    }
    var pairs = Array.from(new URLSearchParams(location.search));
    for (var i = 0; i < pairs.length; ++i) {
      if (/[\u0000-\u001f\u007f]/.test(pairs[i][0] + pairs[i][1])) {
        return refusePresets(JSON.stringify(pairs[i][0]).slice(0, 40) +
                             ' holds a control character, such as NUL');
      }
    }
    return pairs.map(function(pair) { return '--' + pair[0] + '=' + pair[1]; });
  }
  // The program's WebAssembly is compiled while its loader is fetched and run (the preload
  // has fetched it already); the loader hands its imports to instantiateWasm. A server that
  // does not send it as application/wasm gets the compile from its bytes.
  var compiled = inlined || typeof WebAssembly !== 'object' || location.protocol === 'file:' ?
      null : WebAssembly.compileStreaming(fetch('projectile.wasm', {credentials: 'same-origin'}))
      .catch(function() {
        return fetch('projectile.wasm', {credentials: 'same-origin'}).then(function(response) {
          if (!response.ok) throw new Error('the server answered ' + response.status);
          return response.arrayBuffer();
        }).then(WebAssembly.compile);
      });
  // The start's stages are marked in the page's performance timeline, for its figures.
  function instantiate(imports, receive) {
    performance.mark('projectile: loader run');
    compiled.then(function(module) {
      performance.mark('projectile: compiled');
      return WebAssembly.instantiate(module, imports);
    }).then(function(instance) {
      performance.mark('projectile: instantiated');
      receive(instance);
    }, function(e) { Module.onAbort(String(e)); });
    return {};
  }
  window.Module = {
    instantiateWasm: compiled ? instantiate : undefined,
    screen: element('screen'),
    text: element('text'),
    ended: element('ended'),
    again: element('again'),
    loading: element('loading'),
    spoken: element('spoken'),
    tabNote: element('tab-note'),
    keys: element('keys'),
    showKeys: element('show-keys'),
    keyboard: element('keyboard'),
    typing: element('typing'),
    savePicture: element('save-picture'),
    saveNumbers: element('save-numbers'),
    openMeasurements: element('open-measurements'),
    measurementsFile: element('measurements-file'),
    notice: element('notice'),
    described: element('described'),
    describedMenu: element('described-menu'),
    arguments: presetArguments(),
    wasmBinary: inlined ? Uint8Array.from(atob(inlined.textContent), function(c) {
      return c.charCodeAt(0);
    }) : undefined,
    onScriptError: function() {
      tell('The program could not start: its file projectile.js did not load from the server.');
    },
    onAbort: function(what) {
      tell(Module.calledRun ?
           'The program stopped: ' + what + '. Reload the page to try again.' :
           'The program could not start: its file projectile.wasm did not load or did not ' +
           'compile (' + what + '). Reload the page to try again.');
    },
  };
  window.addEventListener('error', function(e) {
    tell('The program stopped: ' + e.message + '. Reload the page to try again.');
  });
  // Said first: what follows from it (projectile.js failing to load the program) says less.
  if (location.protocol === 'file:' && !inlined) {
    tell('This page was opened from a file, and browsers run it only from a web server. ' +
         'Open the program\'s copy in one file instead, from the same folder: ',
         'python3 -m http.server 8000 --bind 127.0.0.1 --directory ' + quotedFolder(),
         'projectile-offline.html');
  } else if (typeof WebAssembly !== 'object') {
    tell('The program could not start: this browser does not run WebAssembly (it is ' +
         'missing or turned off, as in some high-security modes), and the program needs it.');
  }
  // The program's loader, loaded from here so that its failure to load is said: the
  // page's policy allows no handler written in the page itself. The one-file copy holds it
  // after this script.
  if (inlined) return;
  var loader = document.createElement('script');
  loader.src = 'projectile.js';
  loader.onerror = function() { Module.onScriptError(); };
  document.body.appendChild(loader);
})();
