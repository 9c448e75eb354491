// web_library.js - the page side of the web host, linked in with --js-library: the canvas
// that shows the display at a whole scale with crisp pixels, the page's keys and pointer
// turned into the platform's codes and queued for the host (WebQueueEvent), the cursor,
// the speaker as a Web Audio square wave, and the sleeps of the poll clock in the
// browser's event loop.
//
// The page names its elements in Module before it loads projectile.js:
//   screen  the canvas          text   a <pre> for lines of the text mode
//   ended   the line shown when the program has ended, holding the button `again`
//   loading the line shown until the program runs
//   spoken  the live region that says the top strip's line (the host's strip reader)
//   tabNote a status line saying that the next Tab moves the focus out of the program
//   keys    the on-screen keys: buttons with data-key (the key's name, as in a key event),
//           the button `keyboard` and the text input `typing` that brings up a phone's
//           keyboard; shown on touch screens, and on a click of the button `showKeys`
// Keys reach the program while the canvas or `typing` has the focus. Ctrl+M, then Tab or
// Shift+Tab, moves the focus out of the program instead (Ctrl+M is not Enter in the page).
//   savePicture, saveNumbers    the buttons that save as F12 and Shift+F12 do
//   notice  a line above the canvas for what was wrong with the page's address, and what
//           became of a table of measurements
//   openMeasurements, measurementsFile  the button and the file input that read a table of
//           measurements; a file dropped onto the canvas and text pasted into it go the same
//           way, to the program's WebLoadMeasurements (web/projectile_web.cpp)
// The first picture that the program drew (the first menu) is marked in the page's
// performance timeline as "projectile: first picture". A saved picture is encoded by
// vendor/save_png.js (fast-png bundled, from web/node_modules), loaded at the first save.
//
// The program's texts come in ISO 8859-15, the font's character set (WebPage.text reads
// them); the page's own texts go through WebPage.tr, which finds them in the page's
// catalogue (Module.catalogue, a Map that web/page.js fills from the language's catalogue).

mergeInto(LibraryManager.library, {
  $WebPage: {
    width: 0,  // display size in pixels
    height: 0,
    context: null,    // the canvas's 2-D context
    image: null,      // image data over the host's colour buffer in the program's memory
    imageAddress: 0,  // where that buffer is
    pictureMarked: false,
    fitFrame: 0,        // the coming frame's fit, asked for (requestAnimationFrame)
    fitted: '',         // the canvas's size in device pixels, and their ratio, as last fitted
    listening: false,   // the page's event handlers are installed
    wake: null,         // ends the running sleep early; null while the program runs
    restartWake: null,  // starts the program again; null unless it has ended
    audio: null,        // the AudioContext, made at the first key or click
    oscillator: null,   // the tone playing; null while silent
    buttons: 0,         // pointer buttons held, bit 0 left, 1 right, 2 middle
    encoderLoad: null,  // the PNG encoder as it loads; null before the first save

    touchScreen: false,    // the page is on a touch screen (found when the display opens)
    tabMovesFocus: false,  // Ctrl+M was pressed: the next Tab moves the focus
    typed: '',             // the keys of the text in `typing` that have gone to the program
    sayTimer: 0,           // says a line again after clearing the live region

    latin9: null,  // the decoder of the program's texts, made at the first one

    tr: function(text) {
      var catalogue = Module['catalogue'];
      return (catalogue && catalogue.get(text)) || text;
    },

    // TEXT with each %s replaced by the next value.
    format: function(text) {
      var values = Array.prototype.slice.call(arguments, 1);
      return text.replace(/%s/g, function() { return String(values.shift()); });
    },

    // The program's text at ADDRESS, up to its NUL.
    text: function(address) {
      if (WebPage.latin9 === null) WebPage.latin9 = new TextDecoder('iso-8859-15');
      var end = address;
      while (HEAPU8[end] !== 0) ++end;
      return WebPage.latin9.decode(HEAPU8.subarray(address, end));
    },

    // TEXT into SIZE bytes at ADDRESS for the program, NUL included: each character as its
    // code of ISO 8859-15, or '?' for one it lacks.
    writeText: function(text, address, size) {
      var special = '\u20ac\u0160\u0161\u017d\u017e\u0152\u0153\u0178';
      var codes = [0xa4, 0xa6, 0xa8, 0xb4, 0xb8, 0xbc, 0xbd, 0xbe];
      var n = 0;
      for (var i = 0; i < text.length && n + 1 < size; ++i) {
        var c = text.charCodeAt(i);
        var at = special.indexOf(text[i]);
        var plain = c < 0x80 || (c >= 0xa0 && c <= 0xff && codes.indexOf(c) < 0);
        HEAPU8[address + n++] = at >= 0 ? codes[at] : plain ? c : 63;
      }
      HEAPU8[address + n] = 0;
    },

    // The kinds of event of WebQueueEvent (web_host.h).
    keyEvent: 0,
    moveEvent: 1,
    buttonsEvent: 2,

    // Keys that arrive as 0 and a scan code.
    extendedKeys: {
      F1: 59,
      F2: 60,
      F3: 61,
      F4: 62,
      F5: 63,
      F6: 64,
      F7: 65,
      F8: 66,
      F9: 67,
      F10: 68,
      Home: 71,
      ArrowUp: 72,
      PageUp: 73,
      ArrowLeft: 75,
      ArrowRight: 77,
      End: 79,
      ArrowDown: 80,
      PageDown: 81,
      Insert: 82,
      Delete: 83,
    },
    plainKeys: {Enter: 13, Escape: 27, Backspace: 8},

    // The key as [code, extended], or null for a key the program does not get: Alt and
    // Meta combinations, and characters outside printable ASCII.
    keyCodes: function(e) {
      if (e.altKey || e.metaKey) return null;
      if (e.key === 'Tab') return e.shiftKey ? [15, 1] : [9, 0];
      if (e.ctrlKey) {
        return /^[a-zA-Z]$/.test(e.key) ? [e.key.toUpperCase().charCodeAt(0) - 64, 0] : null;
      }
      if (e.key === 'F11' || e.key === 'F12') return WebPage.enhancedKey(e);
      if (e.key in WebPage.extendedKeys) return [WebPage.extendedKeys[e.key], 1];
      if (e.key in WebPage.plainKeys) return [WebPage.plainKeys[e.key], 0];
      if (e.key.length !== 1) return null;
      var code = e.key.charCodeAt(0);
      return code >= 32 && code <= 126 ? [code, 0] : null;
    },

    // F11 and F12 in their plain and Shift forms (133 to 136): the platform saves on F12
    // and Shift+F12 and drops the others, so F11 stays the browser's full screen.
    enhancedKey: function(e) {
      if (e.key === 'F11') return null;
      return [e.shiftKey ? 136 : 134, 1];
    },

    // The buttons under the canvas press F12 and Shift+F12; the keys go back to the canvas.
    saveButton: function(numbers) {
      WebPage.queue(WebPage.keyEvent, numbers ? 136 : 134, 1);
      Module['screen'].focus();
    },

    download: function(name, blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    },

    // The PNG encoder, loaded once, at the first save: its script defines
    // projectilePngEncoder(), which builds it. The one-file copy holds that script already.
    pngEncoder: function() {
      if (!WebPage.encoderLoad) {
        var loaded = new Promise(function(resolve, reject) {
          if (window['projectilePngEncoder']) return resolve();
          var script = document.createElement('script');
          script.src = 'vendor/save_png.js';
          script.onload = resolve;
          script.onerror = reject;
          document.head.appendChild(script);
        });
        WebPage.encoderLoad = loaded.then(function() { return window['projectilePngEncoder'](); });
        // A load that failed (the network gone) is tried again at the next save.
        WebPage.encoderLoad.catch(function() { WebPage.encoderLoad = null; });
      }
      return WebPage.encoderLoad;
    },

    // The notice stands above the picture: the picture is fitted again below it.
    notice: function(text) {
      var notice = Module['notice'];
      if (!notice) return;
      notice.textContent = text;
      notice.hidden = false;
      WebPage.fitSoon();
    },

    queue: function(kind, a, b) {
      _WebQueueEvent(kind, a, b);
      if (WebPage.wake !== null) setTimeout(WebPage.wake, 0);
    },

    sendKey: function(key) { WebPage.queue(WebPage.keyEvent, key[0], key[1]); },

    setTabMovesFocus: function(on) {
      WebPage.tabMovesFocus = on;
      Module['tabNote'].textContent = on ?
          WebPage.tr('The next Tab or Shift+Tab moves the focus out of the program; other ' +
                     'keys go to it.') :
          '';
    },

    // Ctrl+M arms the toggle (again: disarms it); the next key that the program would get
    // ends it, and when that key is Tab or Shift+Tab the browser moves the focus.
    takeTabToggle: function(e) {
      if (e.ctrlKey && !e.altKey && !e.metaKey && (e.key === 'm' || e.key === 'M')) {
        e.preventDefault();
        WebPage.setTabMovesFocus(!WebPage.tabMovesFocus);
        return true;
      }
      if (!WebPage.tabMovesFocus || WebPage.keyCodes(e) === null) return false;
      WebPage.setTabMovesFocus(false);
      return e.key === 'Tab';
    },

    // Every key the program gets is kept from the browser (F1 help, F5 reload, Tab moving
    // the focus, arrows and space scrolling, ...), except Ctrl combinations, which stay the
    // browser's shortcuts. A key whose character `typing` cannot tell (a phone keyboard's
    // composing) is left to its input event.
    onKeyDown: function(e) {
      WebPage.startAudio();
      if (WebPage.restartWake !== null) {
        if (e.key === 'Enter' && e.target === document.body) {
          e.preventDefault();
          WebPage.restart();
        }
        return;
      }
      if (e.target !== Module['screen'] && e.target !== Module['typing']) return;
      if (WebPage.takeTabToggle(e)) return;
      var key = WebPage.keyCodes(e);
      if (key === null || e.isComposing) return;
      if (!e.ctrlKey) e.preventDefault();
      WebPage.sendKey(key);
    },

    // The characters of text that the program takes as keys (printable ASCII), in order.
    sendable: function(text) {
      var keys = '';
      for (var i = 0; i < text.length; ++i) {
        if (WebPage.keyCodes({key: text[i]}) !== null) keys += text[i];
      }
      return keys;
    },

    // What a phone's keyboard typed into `typing`, sent as the keys that turn the keys sent
    // so far into those of the text there now: Backspaces only for keys that were sent and
    // are gone, then the new ones. Full-width letters and digits, as an input method in kana
    // mode writes them, count as the ASCII ones (NFKC); a character the program cannot take
    // (kana being composed, any other non-ASCII) is neither sent nor ever taken back.
    onTyping: function(e) {
      var input = Module['typing'];
      var now = WebPage.sendable(input.value.normalize('NFKC'));
      var same = 0;
      while (same < now.length && same < WebPage.typed.length &&
             now[same] === WebPage.typed[same]) {
        ++same;
      }
      for (var i = same; i < WebPage.typed.length; ++i) WebPage.sendKey([8, 0]);
      for (var j = same; j < now.length; ++j) WebPage.sendKey(WebPage.keyCodes({key: now[j]}));
      WebPage.typed = now;
      if (e.isComposing) return;
      input.value = '';
      WebPage.typed = '';
    },

    // An on-screen key sends what its key sends; pressing it leaves the focus where it was.
    onKeyButton: function(e) {
      WebPage.startAudio();
      if (WebPage.restartWake !== null) return;
      var key = WebPage.keyCodes({key: e.currentTarget.getAttribute('data-key')});
      if (key !== null) WebPage.sendKey(key);
    },

    // The text input takes the focus (a phone shows its keyboard), or gives it back to the
    // canvas.
    onKeyboardButton: function() {
      if (document.activeElement === Module['typing']) {
        Module['screen'].focus();
      } else {
        Module['typing'].focus();
      }
    },

    showKeys: function(shown) {
      Module['keys'].hidden = !shown;
      Module['showKeys'].setAttribute('aria-expanded', shown ? 'true' : 'false');
      WebPage.fitSoon();
    },

    listenToKeys: function() {
      var buttons = Module['keys'].querySelectorAll('button[data-key]');
      var keepFocus = function(e) { e.preventDefault(); };
      for (var i = 0; i < buttons.length; ++i) {
        buttons[i].addEventListener('click', WebPage.onKeyButton);
        buttons[i].addEventListener('pointerdown', keepFocus);
      }
      var keyboard = Module['keyboard'];
      var typing = Module['typing'];
      keyboard.addEventListener('pointerdown', keepFocus);
      keyboard.addEventListener('click', WebPage.onKeyboardButton);
      typing.addEventListener('input', WebPage.onTyping);
      typing.addEventListener('compositionend', WebPage.onTyping);
      typing.addEventListener(
          'focus', function() { keyboard.setAttribute('aria-pressed', 'true'); });
      typing.addEventListener('blur', function() {
        keyboard.setAttribute('aria-pressed', 'false');
        typing.value = '';
        WebPage.typed = '';
      });
      Module['screen'].addEventListener('blur', function() { WebPage.setTabMovesFocus(false); });
      Module['showKeys'].addEventListener(
          'click', function() { WebPage.showKeys(Module['keys'].hidden); });
      WebPage.showKeys(WebPage.touchScreen);
    },

    // Page pixels to display pixels; the platform keeps the mouse on the screen.
    moveTo: function(e) {
      var r = Module['screen'].getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) return;
      var x = Math.floor((e.clientX - r.left) * WebPage.width / r.width);
      var y = Math.floor((e.clientY - r.top) * WebPage.height / r.height);
      WebPage.queue(WebPage.moveEvent, x, y);
    },

    // A tap is a click where the finger left the screen: the press and the release both
    // go at the end, and a touch that turns into scrolling the page (cancelled) gives none.
    onTouch: function(e) {
      if (e.type === 'pointermove') return;
      if (e.type === 'pointerdown') {
        WebPage.startAudio();
        if (document.activeElement !== Module['typing']) Module['screen'].focus();
        return;
      }
      if (e.type !== 'pointerup') return;
      e.preventDefault();
      WebPage.moveTo(e);
      WebPage.queue(WebPage.buttonsEvent, 1, 0);
      WebPage.queue(WebPage.buttonsEvent, 0, 0);
    },

    // A press takes the pointer, so that its moves and its release outside the canvas
    // still reach the program.
    onPointer: function(e) {
      if (e.pointerType === 'touch') {
        WebPage.onTouch(e);
        return;
      }
      WebPage.moveTo(e);
      if (e.type === 'pointermove') return;
      e.preventDefault();
      if (e.type === 'pointerdown') {
        WebPage.startAudio();
        Module['screen'].focus();
        Module['screen'].setPointerCapture(e.pointerId);
      }
      var buttons = e.buttons & 7;
      if (buttons === WebPage.buttons) return;
      WebPage.buttons = buttons;
      WebPage.queue(WebPage.buttonsEvent, buttons, 0);
    },

    // Device pixels a display pixel: as many as let the picture fill the page's width (less
    // the on-screen keys, where they stand beside it: a phone on its side) and the window
    // below what stands above the picture, leaving room under it for the row of the save
    // buttons except on a touch screen; whole when a whole number fills at least 90 % of
    // that, otherwise the filling number, drawn with the nearest pixel. The canvas is a
    // whole number of device pixels wide and high.
    fit: function() {
      for (var i = 0; i < 3; ++i) {
        if (!WebPage.fitOnce()) return;
      }
    },

    // One measure of the page and the picture sized to it; true when the size changed. A
    // canvas that overflowed the page's width (its 640 x 480 CSS pixels on a phone on its
    // side) had zoomed the phone's page out, and the window measured with it is not the one
    // the fitted picture stands in, so the picture is fitted again until its size stays.
    fitOnce: function() {
      var canvas = Module['screen'];
      if (WebPage.width === 0 || canvas.hidden) return false;
      var ratio = window.devicePixelRatio || 1;
      var top = canvas.getBoundingClientRect().top + window.scrollY;
      var keys = Module['keys'];
      var beside = !keys.hidden && getComputedStyle(canvas.parentElement).display === 'flex';
      var besideWidth = beside ? keys.getBoundingClientRect().width + 8 : 0;
      var freeWidth =
          document.documentElement.clientWidth - 2 * Math.max(0, canvas.offsetLeft) - besideWidth;
      var saves = Module['savePicture'];
      var below = WebPage.touchScreen || !saves ?
          0 :
          saves.getBoundingClientRect().bottom - canvas.getBoundingClientRect().bottom;
      var freeHeight = window.innerHeight - top - below - 8;
      var fill = Math.min(freeWidth * ratio / WebPage.width, freeHeight * ratio / WebPage.height);
      var whole = Math.floor(fill);
      var scale = whole >= 1 && whole >= 0.9 * fill ? whole : fill;
      var width = Math.max(1, Math.floor(WebPage.width * scale));
      var height = Math.max(1, Math.floor(WebPage.height * scale));
      var fitted = width + ' ' + height + ' ' + ratio;
      if (fitted === WebPage.fitted) return false;
      WebPage.fitted = fitted;
      canvas.style.width = width / ratio + 'px';
      canvas.style.height = height / ratio + 'px';
      return true;
    },

    // Once in the coming frame, before it is laid out: what changed the page before then
    // (the canvas shown, the menu's row above it, a notice) is measured in one layout.
    fitSoon: function() {
      if (WebPage.fitFrame !== 0) return;
      WebPage.fitFrame = requestAnimationFrame(function() {
        WebPage.fitFrame = 0;
        WebPage.fit();
      });
    },

    listen: function() {
      if (WebPage.listening) return;
      WebPage.listening = true;
      WebPage.touchScreen =
          navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
      var canvas = Module['screen'];
      window.addEventListener('keydown', WebPage.onKeyDown);
      var pointerEvents = ['pointermove', 'pointerdown', 'pointerup', 'pointercancel'];
      for (var i = 0; i < pointerEvents.length; ++i) {
        canvas.addEventListener(pointerEvents[i], WebPage.onPointer);
      }
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('resize', WebPage.fit);
      Module['again'].addEventListener('click', WebPage.restart);
      WebPage.listenToKeys();
      if (Module['savePicture']) {
        Module['savePicture'].addEventListener('click', function() { WebPage.saveButton(false); });
        Module['saveNumbers'].addEventListener('click', function() { WebPage.saveButton(true); });
      }
      if (Module['measurementsFile']) WebPage.listenForMeasurements(canvas);
    },

    listenForMeasurements: function(canvas) {
      var input = Module['measurementsFile'];
      Module['openMeasurements'].addEventListener('click', function() { input.click(); });
      input.addEventListener('change', function() {
        if (input.files.length > 0) WebPage.readMeasurements(input.files[0]);
        input.value = '';
      });
      canvas.addEventListener('dragover', function(e) { e.preventDefault(); });
      canvas.addEventListener('drop', function(e) {
        e.preventDefault();
        if (e.dataTransfer.files.length > 0) WebPage.readMeasurements(e.dataTransfer.files[0]);
      });
      window.addEventListener('paste', function(e) {
        if (document.activeElement !== canvas) return;
        var text = e.clipboardData.getData('text');
        if (!text) return;
        e.preventDefault();
        WebPage.loadMeasurements(WebPage.tr('the pasted table'), new TextEncoder().encode(text));
      });
    },

    // Only the bytes the reader may take, and one more, are read from the file.
    readMeasurements: function(file) {
      file.slice(0, _WebMeasurementCapacity()).arrayBuffer().then(function(buffer) {
        WebPage.loadMeasurements(file.name, new Uint8Array(buffer));
      });
    },

    loadMeasurements: function(name, bytes) {
      bytes = bytes.subarray(0, _WebMeasurementCapacity());
      HEAPU8.set(bytes, _WebMeasurementText());
      WebPage.writeText(name, _WebMeasurementName(), 256);
      _WebLoadMeasurements(bytes.length);
    },

    // Browsers let a page make sound only after a key or a click; the context is made at
    // the first one and kept suspended while the speaker is silent.
    startAudio: function() {
      if (WebPage.audio !== null) return;
      var AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      WebPage.audio = new AudioContext();
      WebPage.audio.suspend();
    },

    sound: function(freqHz) {
      var audio = WebPage.audio;
      if (audio === null) return;
      if (WebPage.oscillator !== null) {
        WebPage.oscillator.stop();
        WebPage.oscillator.disconnect();
        WebPage.oscillator = null;
      }
      if (freqHz <= 0) {
        audio.suspend();
        return;
      }
      var gain = audio.createGain();
      gain.gain.value = 0.08;  // a quiet beep
      var oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = Math.min(freqHz, audio.sampleRate / 2);
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      WebPage.oscillator = oscillator;
      audio.resume();
    },

    showCursor: function(visible) { Module['screen'].style.cursor = visible ? 'default' : 'none'; },

    // A line said again is cleared first, so that screen readers hear it as new.
    say: function(line) {
      var region = Module['spoken'];
      clearTimeout(WebPage.sayTimer);
      if (region.textContent !== line || line === '') {
        region.textContent = line;
        return;
      }
      region.textContent = '';
      WebPage.sayTimer = setTimeout(function() { region.textContent = line; }, 100);
    },

    waitForRestart: function(wakeUp) { WebPage.restartWake = wakeUp; },

    restart: function() {
      if (WebPage.restartWake === null) return;
      var wakeUp = WebPage.restartWake;
      WebPage.restartWake = null;
      Module['ended'].hidden = true;
      Module['text'].textContent = '';
      Module['text'].hidden = true;
      setTimeout(wakeUp, 0);
    },
  },

  web_open_display__deps: ['$WebPage'],
  web_open_display: function(width, height) {
    var canvas = Module['screen'];
    WebPage.width = width;
    WebPage.height = height;
    canvas.width = width;
    canvas.height = height;
    WebPage.context = canvas.getContext('2d', {alpha: false});
    WebPage.context.fillStyle = '#000';
    WebPage.context.fillRect(0, 0, width, height);
    WebPage.image = null;
    Module['text'].hidden = true;
    Module['ended'].hidden = true;
    Module['loading'].hidden = true;
    canvas.hidden = false;
    WebPage.listen();
    // Not scrolled to: the canvas takes its fitted size only in the coming frame, and a
    // canvas larger than the window would be scrolled past what stands above it.
    canvas.focus({preventScroll: true});
    WebPage.fitSoon();
  },

  web_close_display__deps: ['$WebPage'],
  web_close_display: function() { Module['screen'].hidden = true; },

  web_present__deps: ['$WebPage'],
  web_present: function(address) {
    if (WebPage.image === null || WebPage.imageAddress !== address) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, address, WebPage.width * WebPage.height * 4);
      WebPage.image = new ImageData(bytes, WebPage.width, WebPage.height);
      WebPage.imageAddress = address;
    }
    WebPage.context.putImageData(WebPage.image, 0, 0);
    if (!WebPage.pictureMarked) {
      WebPage.pictureMarked = true;
      performance.mark('projectile: first picture');
    }
  },

  web_show_cursor__deps: ['$WebPage'],
  web_show_cursor: function(visible) { WebPage.showCursor(visible); },

  web_sound__deps: ['$WebPage'],
  web_sound: function(freqHz) { WebPage.sound(freqHz); },

  // The sleep ends when its time is up or, through WebPage.queue, at the next input event;
  // a delay of -1 waits for input alone.
  web_sleep__deps: ['$WebPage'],
  web_sleep: function(delayMs) {
    Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var done = function() {
        if (WebPage.wake !== done) return;
        WebPage.wake = null;
        clearTimeout(timer);
        wakeUp();
      };
      WebPage.wake = done;
      if (delayMs >= 0) timer = setTimeout(done, delayMs);
    });
  },

  web_write_text__deps: ['$WebPage'],
  web_write_text: function(line) {
    Module['text'].hidden = false;
    Module['text'].textContent += WebPage.text(line) + '\n';
  },

  web_say__deps: ['$WebPage'],
  web_say: function(line) { WebPage.say(WebPage.text(line)); },

  web_program_ended__deps: ['$WebPage'],
  web_program_ended: function() {
    Module['screen'].hidden = true;
    Module['ended'].hidden = false;
    Module['again'].focus();
  },

  // The bytes are copied before the program goes on.
  web_download__deps: ['$WebPage'],
  web_download: function(name, type, address, length) {
    var bytes = HEAPU8.slice(address, address + length);
    WebPage.download(UTF8ToString(name), new Blob([bytes], {type: UTF8ToString(type)}));
  },

  // The picture as a palette PNG, encoded by fast-png (vendor/, loaded at the first save).
  web_download_palette_png__deps: ['$WebPage'],
  web_download_palette_png: function(name, rows, width, height, depth, palette, colors) {
    var data = HEAPU8.slice(rows, rows + Math.ceil(width * depth / 8) * height);
    var rgb = HEAPU8.slice(palette, palette + colors * 3);
    var fileName = UTF8ToString(name);
    var entries = [];
    for (var i = 0; i < colors; ++i) entries.push([rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]]);
    WebPage.pngEncoder().then(
        function(encode) {
          var png = {
            width: width,
            height: height,
            data: data,
            depth: depth,
            channels: 1,
            palette: entries
          };
          WebPage.download(fileName, new Blob([encode(png)], {type: 'image/png'}));
        },
        function() { WebPage.notice(WebPage.tr('The picture could not be saved.')); });
  },

  web_show_notice__deps: ['$WebPage'],
  web_show_notice: function(text) { WebPage.notice(WebPage.text(text)); },

  web_wait_for_restart__deps: ['$WebPage'],
  web_wait_for_restart: function() { Asyncify.handleSleep(WebPage.waitForRestart); },

  // The page has no files by name: its tables come as text (WebLoadMeasurements). Built
  // without emscripten's file system, the runtime's own calls for these do nothing and
  // answer 0, which the program would take for an open file (standard input) and a stat
  // it never filled; here a name typed on the Lab data screen, or a catalogue gettext
  // looks for, is not found.
  __syscall_open: function(path, flags, varargs) { return -{{{ cDefine('ENOENT') }}}; },
  __syscall_fstatat64: function(dirfd, path, buf, flags) {
    return -{{{ cDefine('ENOENT') }}};
  },
});
