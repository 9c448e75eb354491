// web_library.js - the page side of the web host, linked in with --js-library: the canvas
// that shows the display at a whole scale with crisp pixels, the page's keys and pointer
// turned into the platform's codes and queued for the host (WebQueueEvent), the cursor,
// the speaker as a Web Audio square wave, and the sleeps of the poll clock in the
// browser's event loop.
//
// The page names its elements in Module before it loads projectile.js:
//   screen  the canvas          text   a <pre> for lines of the text mode
//   ended   the line shown when the program has ended, holding the button `again`
//   savePicture, saveNumbers    the buttons that save as F12 and Shift+F12 do
//   notice  a line above the canvas for what was wrong with the page's address
// The first picture that the program drew (the first menu) is marked in the page's
// performance timeline as "projectile: first picture".

mergeInto(LibraryManager.library, {
  $WebPage: {
    width: 0,  // display size in pixels
    height: 0,
    context: null,    // the canvas's 2-D context
    image: null,      // image data over the host's colour buffer in the program's memory
    imageAddress: 0,  // where that buffer is
    pictureMarked: false,
    listening: false,   // the page's event handlers are installed
    wake: null,         // ends the running sleep early; null while the program runs
    restartWake: null,  // starts the program again; null unless it has ended
    audio: null,        // the AudioContext, made at the first key or click
    oscillator: null,   // the tone playing; null while silent
    buttons: 0,         // pointer buttons held, bit 0 left, 1 right, 2 middle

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

    queue: function(kind, a, b) {
      _WebQueueEvent(kind, a, b);
      if (WebPage.wake !== null) setTimeout(WebPage.wake, 0);
    },

    // Every key the program gets is kept from the browser (F1 help, F5 reload, Tab moving
    // the focus, arrows and space scrolling, ...), except Ctrl combinations, which stay the
    // browser's shortcuts.
    onKeyDown: function(e) {
      WebPage.startAudio();
      if (WebPage.restartWake !== null) {
        if (e.key === 'Enter' && e.target === document.body) {
          e.preventDefault();
          WebPage.restart();
        }
        return;
      }
      var key = WebPage.keyCodes(e);
      if (key === null) return;
      if (!e.ctrlKey) e.preventDefault();
      WebPage.queue(WebPage.keyEvent, key[0], key[1]);
    },

    // Page pixels to display pixels; the platform keeps the mouse on the screen.
    moveTo: function(e) {
      var r = Module['screen'].getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) return;
      var x = Math.floor((e.clientX - r.left) * WebPage.width / r.width);
      var y = Math.floor((e.clientY - r.top) * WebPage.height / r.height);
      WebPage.queue(WebPage.moveEvent, x, y);
    },

    // A press takes the pointer, so that its moves and its release outside the canvas
    // still reach the program.
    onPointer: function(e) {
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

    // The largest whole number of device pixels a display pixel that lets the picture fit
    // the window below the page's text; never less than the device pixels of one CSS pixel.
    fit: function() {
      var canvas = Module['screen'];
      if (WebPage.width === 0 || canvas.hidden) return;
      var ratio = window.devicePixelRatio || 1;
      var top = canvas.getBoundingClientRect().top + window.scrollY;
      var freeWidth = document.documentElement.clientWidth - 2 * Math.max(0, canvas.offsetLeft);
      var freeHeight = window.innerHeight - top - 8;
      var scale = Math.floor(
          Math.min(freeWidth * ratio / WebPage.width, freeHeight * ratio / WebPage.height));
      scale = Math.max(scale, Math.max(1, Math.round(ratio)));
      canvas.style.width = WebPage.width * scale / ratio + 'px';
      canvas.style.height = WebPage.height * scale / ratio + 'px';
    },

    listen: function() {
      if (WebPage.listening) return;
      WebPage.listening = true;
      var canvas = Module['screen'];
      window.addEventListener('keydown', WebPage.onKeyDown);
      var pointerEvents = ['pointermove', 'pointerdown', 'pointerup', 'pointercancel'];
      for (var i = 0; i < pointerEvents.length; ++i) {
        canvas.addEventListener(pointerEvents[i], WebPage.onPointer);
      }
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('resize', WebPage.fit);
      Module['again'].addEventListener('click', WebPage.restart);
      if (Module['savePicture']) {
        Module['savePicture'].addEventListener('click', function() { WebPage.saveButton(false); });
        Module['saveNumbers'].addEventListener('click', function() { WebPage.saveButton(true); });
      }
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
    canvas.hidden = false;
    WebPage.listen();
    WebPage.fit();
    canvas.focus();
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

  // The sleep ends when its time is up or, through WebPage.queue, at the next input event.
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
      timer = setTimeout(done, delayMs);
    });
  },

  web_write_text__deps: ['$WebPage'],
  web_write_text: function(line) {
    Module['text'].hidden = false;
    Module['text'].textContent += UTF8ToString(line) + '\n';
  },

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

  // The picture at the display's size, whatever the canvas's size on the page.
  web_download_picture__deps: ['$WebPage'],
  web_download_picture: function(name, address, width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var bytes = new Uint8ClampedArray(HEAPU8.slice(address, address + width * height * 4).buffer);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    var fileName = UTF8ToString(name);
    canvas.toBlob(function(blob) { WebPage.download(fileName, blob); }, 'image/png');
  },

  web_show_notice: function(text) {
    var notice = Module['notice'];
    if (!notice) return;
    notice.textContent = UTF8ToString(text);
    notice.hidden = false;
  },

  web_wait_for_restart__deps: ['$WebPage'],
  web_wait_for_restart: function() { Asyncify.handleSleep(WebPage.waitForRestart); },
});
