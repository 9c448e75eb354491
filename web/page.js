// page.js - the page's own script, before the program's loader: the Module record that
// hands the page's elements and the address's presets to the program, and what the page
// says when the program cannot start (opened from a file, no WebAssembly, a file that did
// not load). Served beside index.html; the page's Content-Security-Policy allows scripts
// only from its own files, none inline. In the one-file copy, projectile-offline.html,
// this script, the loader and the WebAssembly are inlined: the WebAssembly as a data block
// (#program-wasm) that is handed to the loader, so that the copy runs from a file.
//
// The language is the address's (?lang=de) or else the first of the browser's that has a
// catalogue (locale/CODE.mo, the program's own, which msgfmt built), English otherwise.
// Only for another language than English, its catalogue and locale/language.js, which
// reads it, are fetched before the loader: the page's texts (its elements marked data-tr,
// their aria-labels marked data-tr-label, and the texts of the scripts, marked tr) take
// their translations from it, and the program gets it before it starts. The one-file copy
// stays English.
(function() {
  var MaxQueryLength = 4096;
  var Catalogued = ['de', 'fr', 'es'];  // the languages of locale/, besides English
  function element(id) { return document.getElementById(id); }
  var inlined = element('program-wasm');
  var catalogue = new Map();
  function tr(text) { return catalogue.get(text) || text; }
  // TEXT with each %s replaced by the next value.
  function format(text) {
    var values = Array.prototype.slice.call(arguments, 1);
    return text.replace(/%s/g, function() { return String(values.shift()); });
  }
  function tell(lines, command, link) {
    var problem = element('problem');
    if (!problem.hidden) return;
    problem.textContent = lines;
    if (link) {
      var a = document.createElement('a');
      a.href = link;
      a.textContent = link;
      problem.appendChild(a);
      problem.appendChild(document.createTextNode(
          tr(' (it holds the whole program, and runs from a file), or serve this folder:')));
    }
    if (command) {
      var code = document.createElement('code');
      code.textContent = command;
      problem.appendChild(code);
      problem.appendChild(document.createTextNode(tr('Then open http://127.0.0.1:8000/')));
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
  // A line of the notice above the picture; one said before stays.
  function notify(text) {
    var notice = element('notice');
    notice.textContent = notice.hidden ? text : notice.textContent + ' ' + text;
    notice.hidden = false;
  }
  // The address's presets refused before the program reads them, with the notice the
  // program gives for a bad one: text that the C strings of the command line cannot hold
  // whole (a NUL would end them early, "1%00x" read as 1), other control characters, and
  // an address longer than any set of presets (one of 800 KB would fill the program's stack).
  function refusePresets(why) {
    notify(format(tr('The address\'s presets are not used (%s): the program starts on its ' +
                     'defaults.'), why));
    return [];
  }
  // The address's query, ?v0=10&model=3, as the presets --v0=10 --model=3.
  function presetArguments() {
    if (location.search.length > MaxQueryLength) {
      return refusePresets(format(tr('the address is %s characters long after its "?", more ' +
                                     'than %s'), location.search.length, MaxQueryLength));
    }
    var pairs = Array.from(new URLSearchParams(location.search));
    for (var i = 0; i < pairs.length; ++i) {
      if (/[\u0000-\u001f\u007f]/.test(pairs[i][0] + pairs[i][1])) {
        return refusePresets(format(tr('%s holds a control character, such as NUL'),
                                    JSON.stringify(pairs[i][0]).slice(0, 40)));
      }
    }
    return pairs.filter(function(pair) { return pair[0] !== 'lang'; }).map(function(pair) {
      return '--' + pair[0] + '=' + pair[1];
    });
  }
  // The language's code: the address's lang (its region dropped: de-AT is de), else the
  // first of the browser's languages that the page has, else English. An address's code
  // that the page lacks gets the notice.
  function chosenLanguage() {
    var asked = new URLSearchParams(location.search).get('lang');
    var has = function(code) { return code === 'en' || Catalogued.indexOf(code) >= 0; };
    if (asked !== null) {
      var code = asked.split(/[-_]/)[0].toLowerCase();
      if (has(code)) return code;
      notify(format('The address\'s language %s is not one of this page\'s (%s): the page is ' +
                    'in English.', JSON.stringify(asked.slice(0, 40)), 'en de fr es'));
      return 'en';
    }
    var wanted = navigator.languages || [navigator.language || 'en'];
    for (var i = 0; i < wanted.length; ++i) {
      var browsers = String(wanted[i]).split(/[-_]/)[0].toLowerCase();
      if (has(browsers)) return browsers;
    }
    return 'en';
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
    catalogue: catalogue,
    decimalSeparator: '.',
    wasmBinary: inlined ? Uint8Array.from(atob(inlined.textContent), function(c) {
      return c.charCodeAt(0);
    }) : undefined,
    onScriptError: function() {
      tell(tr('The program could not start: its file projectile.js did not load from the ' +
              'server.'));
    },
    onAbort: function(what) {
      tell(Module.calledRun ?
           format(tr('The program stopped: %s. Reload the page to try again.'), what) :
           format(tr('The program could not start: its file projectile.wasm did not load or ' +
                     'did not compile (%s). Reload the page to try again.'), what));
    },
  };
  window.addEventListener('error', function(e) {
    tell(format(tr('The program stopped: %s. Reload the page to try again.'), e.message));
  });
  // Said first: what follows from it (projectile.js failing to load the program) says less.
  if (location.protocol === 'file:' && !inlined) {
    tell(tr('This page was opened from a file, and browsers run it only from a web server. ' +
            'Open the program\'s copy in one file instead, from the same folder: '),
         'python3 -m http.server 8000 --bind 127.0.0.1 --directory ' + quotedFolder(),
         'projectile-offline.html');
  } else if (typeof WebAssembly !== 'object') {
    tell(tr('The program could not start: this browser does not run WebAssembly (it is ' +
            'missing or turned off, as in some high-security modes), and the program needs ' +
            'it.'));
  }
  // The program's loader, loaded from here so that its failure to load is said: the
  // page's policy allows no handler written in the page itself. The one-file copy holds it
  // after this script.
  function load() {
    var loader = document.createElement('script');
    loader.src = 'projectile.js';
    loader.onerror = function() { Module.onScriptError(); };
    document.body.appendChild(loader);
  }
  var language = inlined ? 'en' : chosenLanguage();
  if (language === 'en') {
    if (!inlined) load();
    return;
  }
  // A catalogue that does not come (no network, and the worker has not kept it) leaves the
  // page in English, and says so.
  var reader = new Promise(function(resolve, reject) {
    var script = document.createElement('script');
    script.src = 'locale/language.js';
    script.onload = resolve;
    script.onerror = function() { reject(new Error('locale/language.js did not load')); };
    document.head.appendChild(script);
  });
  var texts = fetch('locale/' + language + '.mo').then(function(response) {
    if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
    return response.arrayBuffer();
  });
  Promise.all([texts, reader]).then(function(loaded) {
    window.projectileLanguage(language, loaded[0], Module);
  }).catch(function(what) {
    catalogue.clear();
    notify(format('The texts in the language %s did not load (%s): the page is in English.',
                  language, what.message));
  }).then(load);
})();
