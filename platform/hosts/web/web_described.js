// web_described.js - the program's descriptions (platform/description.h) presented in the
// page, linked in with --js-library beside web_library.js: the open menu as real buttons,
// the open screen's lines as text and its fields as labelled inputs, an error as an alert
// that stays while it is on the screen, the graphs, the run's summary, readings and the
// points of step mode in a status line, and the program's end. Nothing here is a second program: a button or an
// input acts only by sending the program's own keys (WebPage.sendKey), as a student would
// type them.
//
// The page names two elements in Module: `described`, an empty container below the
// picture, and `describedMenu`, one above it for the menu's buttons (without it the menu
// goes into `described` too); the elements inside them are made here.

mergeInto(LibraryManager.library, {
  $WebDescribed__deps: ['$WebPage'],
  $WebDescribed: {
    made: false,
    menu: null,       // the nav holding the menu's buttons
    text: null,       // the open screen's lines
    fields: null,     // the form holding the open screen's inputs
    graphs: null,     // a list of the graphs shown
    alert: null,      // role=alert: the error on the message line
    status: null,     // role=status: the summary, a reading, the program's end
    menuCount: 0,     // items of the open menu
    highlighted: 0,   // its highlighted item
    units: {},        // what each field of the next screen counts, by field number
    fieldCount: 0,    // fields of the open screen
    cursorField: 0,   // the editor's cursor
    widths: {},       // each field's width, by field number
    entered: {},      // the text last entered into each field, by field number

    // The record's kinds, in the order of DescriptionKind.
    kinds: ['menu', 'item', 'highlight', 'menu-end', 'screen', 'line', 'field', 'unit',
            'cursor', 'screen-end', 'cleared', 'message', 'graph', 'summary', 'reading', 'step'],

    tag: function(name, parent, attributes, text) {
      var e = document.createElement(name);
      for (var key in attributes) e.setAttribute(key, attributes[key]);
      if (text !== undefined) e.textContent = text;
      if (parent) parent.appendChild(e);
      return e;
    },

    make: function() {
      if (WebDescribed.made) return;
      WebDescribed.made = true;
      var box = Module['described'];
      var tag = WebDescribed.tag;
      var tr = WebPage.tr;
      WebDescribed.menu = tag('nav', Module['describedMenu'] || box,
                              {'id': 'menu', 'aria-label': tr('Menu')});
      WebDescribed.alert = tag('p', box, {'id': 'described-alert', 'role': 'alert'});
      WebDescribed.fields = tag('form', box, {'id': 'fields', 'aria-label': tr('Fields')});
      WebDescribed.fields.hidden = true;
      WebDescribed.fields.addEventListener('submit', function(e) { e.preventDefault(); });
      WebDescribed.text = tag('div', box, {'id': 'screen-text', 'aria-label': tr('Screen text'),
                                           'role': 'region'});
      WebDescribed.graphs = tag('ul', box, {'id': 'graphs', 'aria-label': tr('Graphs')});
      WebDescribed.status = tag('p', box, {'id': 'described-status', 'role': 'status'});
      WebPage.fitSoon();  // the menu's row now stands above the picture
    },

    words: function(text) { return text.replace(/\s+/g, ' ').trim(); },

    // A new control takes the focus when the one that had it has gone with what it
    // belonged to (a menu closed, a screen ended), so that a keyboard user goes on from it.
    offer: function(element) {
      var active = document.activeElement;
      if (active === null || active === document.body) element.focus();
    },

    // With the language's decimal separator, as the program's screen shows numbers.
    number: function(value) {
      if (!isFinite(value)) return String(value);
      var separator = Module['decimalSeparator'] || '.';
      return (Math.round(value * 100) / 100).toFixed(2).replace('.', separator);
    },

    // ------------------------------------------------------------ the menu
    openMenu: function(count, highlighted) {
      WebDescribed.menu.textContent = '';
      WebDescribed.removeContinue();
      WebDescribed.menu.hidden = false;
      WebDescribed.menuCount = count;
      WebDescribed.highlighted = highlighted;
    },

    // A button chooses its item with the program's keys: Right until the highlight is
    // on it, then Enter.
    addItem: function(item, highlighted, caption) {
      var button = WebDescribed.tag('button', WebDescribed.menu, {'type': 'button'}, caption);
      button.dataset.item = item;
      if (highlighted) button.setAttribute('aria-current', 'true');
      if (highlighted) WebDescribed.offer(button);
      button.addEventListener('click', function() {
        WebPage.startAudio();
        var moves = (item - WebDescribed.highlighted + WebDescribed.menuCount) %
                    Math.max(1, WebDescribed.menuCount);
        for (var i = 0; i < moves; ++i) WebPage.sendKey([77, 1]);
        WebPage.sendKey([13, 0]);
      });
    },

    highlight: function(item) {
      WebDescribed.highlighted = item;
      var buttons = WebDescribed.menu.querySelectorAll('button');
      for (var i = 0; i < buttons.length; ++i) {
        if (Number(buttons[i].dataset.item) === item) {
          buttons[i].setAttribute('aria-current', 'true');
        } else {
          buttons[i].removeAttribute('aria-current');
        }
      }
    },

    closeMenu: function() {
      WebDescribed.menu.textContent = '';
      WebDescribed.menu.hidden = true;
    },

    // ------------------------------------------------------------ screens and fields
    // The units stay from a screen's end to its editing again (a field error keeps it).
    clear: function() {
      WebDescribed.units = {};
      WebDescribed.removeContinue();
      WebDescribed.text.textContent = '';
      WebDescribed.graphs.textContent = '';
      WebDescribed.closeFields();
    },

    openScreen: function(fields) {
      WebDescribed.text.textContent = '';
      WebDescribed.fields.textContent = '';
      WebDescribed.fieldCount = fields;
      WebDescribed.cursorField = 0;
      WebDescribed.widths = {};
      WebDescribed.entered = {};
      if (fields === 0) WebDescribed.addContinue();
      if (fields > 0) {
        var tag = WebDescribed.tag;
        var form = WebDescribed.fields;
        form.hidden = false;
        var accept = tag('button', form, {'type': 'button', 'id': 'accept'},
                         WebPage.tr('Accept (Enter)'));
        accept.addEventListener('click', function() { WebPage.sendKey([13, 0]); });
        var cancel = tag('button', form, {'type': 'button', 'id': 'cancel'},
                         WebPage.tr('Cancel (Esc)'));
        cancel.addEventListener('click', function() { WebPage.sendKey([27, 0]); });
      }
    },

    // A text screen without a menu waits for a key: Enter, from this button. A menu that
    // opens over the screen (the information screen's) takes it away again.
    addContinue: function() {
      WebDescribed.removeContinue();
      var button = WebDescribed.tag('button', null, {'type': 'button', 'id': 'continue'},
                                    WebPage.tr('Continue (Enter)'));
      WebDescribed.text.parentNode.insertBefore(button, WebDescribed.text);
      button.addEventListener('click', function() { WebPage.sendKey([13, 0]); });
      WebDescribed.offer(button);
    },

    removeContinue: function() {
      var button = document.getElementById('continue');
      if (button) button.remove();
    },

    addLine: function(row, text) {
      WebDescribed.tag('p', WebDescribed.text, {'id': 'screen-line-' + row}, text);
    },

    // The field's row of the form: its label with the unit, the input and the unit, and a
    // notice that says why a text was refused.
    makeField: function(n, label) {
      var tag = WebDescribed.tag;
      var form = WebDescribed.fields;
      var row = tag('div', null, {'class': 'field', 'id': 'field-row-' + n});
      form.insertBefore(row, document.getElementById('accept'));
      var unit = WebDescribed.units[n] || '';
      var name = WebDescribed.words(label) + (unit ? ' (' + unit + ')' : '');
      tag('label', row, {'for': 'field-' + n}, name || WebPage.format(WebPage.tr('Field %s'), n));
      var input = tag('input', row, {'id': 'field-' + n, 'type': 'text', 'autocomplete': 'off',
                                     'spellcheck': 'false', 'aria-describedby': 'field-note-' + n});
      tag('span', row, {'class': 'unit', 'aria-hidden': 'true'}, unit);
      tag('span', row, {'class': 'field-note', 'id': 'field-note-' + n, 'role': 'alert'});
      input.addEventListener('change', function() { WebDescribed.enter(n, input); });
      input.addEventListener('keydown', function(e) {
        if (e.key !== 'Enter') return;
        e.preventDefault();
        WebDescribed.enter(n, input);
      });
      return input;
    },

    // The field's row of text gives way to its input, which shows the text as it changes.
    showField: function(n, row, label, text, width) {
      WebDescribed.widths[n] = width;
      var line = document.getElementById('screen-line-' + row);
      if (line) line.hidden = true;
      var input = document.getElementById('field-' + n);
      if (!input) {
        input = WebDescribed.makeField(n, label);
        WebDescribed.offer(input);
      }
      if (document.activeElement !== input) input.value = text.trim();
    },

    // The field's whole text replaced through the editor's keys: Tab to the field's start
    // (a whole round when it is the cursor's field), the new text, and Del over the rest.
    // A text longer than the field is refused here, so that nothing spills into the next.
    enter: function(n, input) {
      var text = input.value.trim();
      var width = WebDescribed.widths[n];
      var note = document.getElementById('field-note-' + n);
      if (width === undefined || WebDescribed.fieldCount === 0) return;
      if (WebDescribed.entered[n] === text) return;  // Enter, then the change at leaving
      if (text.length > width) {
        input.setAttribute('aria-invalid', 'true');
        note.textContent = WebPage.format(
            WebPage.tr('Not entered: this field holds at most %s characters.'), width);
        return;
      }
      input.removeAttribute('aria-invalid');
      note.textContent = '';
      var count = WebDescribed.fieldCount;
      var tabs = ((n - WebDescribed.cursorField - 1) % count + count) % count + 1;
      for (var i = 0; i < tabs; ++i) WebPage.sendKey([9, 0]);
      for (var j = 0; j < text.length; ++j) {
        var key = WebPage.keyCodes({key: text[j]});
        WebPage.sendKey(key !== null ? key : [32, 0]);
      }
      for (var k = text.length; k < width; ++k) WebPage.sendKey([83, 1]);
      WebDescribed.cursorField = n;
      WebDescribed.entered[n] = text;
    },

    closeFields: function() {
      WebDescribed.fields.textContent = '';
      WebDescribed.fields.hidden = true;
      WebDescribed.fieldCount = 0;
    },

    // ------------------------------------------------------------ what is said
    message: function(error, text) {
      var alert = WebDescribed.alert;
      alert.textContent = error ? WebDescribed.words(text) : '';
    },

    // A graph drawn again (Plot, a new run over the old) replaces its item.
    graph: function(k, t, r) {
      var item = document.getElementById('graph-' + k) ||
                 WebDescribed.tag('li', WebDescribed.graphs, {'id': 'graph-' + k});
      var n = function(value) {
        return String(value).replace('.', Module['decimalSeparator'] || '.');
      };
      // TRANSLATORS: a graph's title, then its x axis's name, range and unit, then its y axis's.
      item.textContent = WebPage.format(WebPage.tr('%s: %s from %s to %s %s, %s from %s to %s %s'),
                                        t[0], t[1], n(r[0]), n(r[1]), t[2], t[3], n(r[2]),
                                        n(r[3]), t[4]);
    },

    summary: function(r) {
      var n = WebDescribed.number;
      WebDescribed.say(WebPage.format(
          WebPage.tr('Run finished. Highest point %s m at %s s. Last point at %s s: position ' +
                     '%s m, speed %s m/s.'),
          n(r[1]), n(r[0]), n(r[2]), n(r[3]), n(r[4])));
    },

    reading: function(t, r) {
      var n = WebDescribed.number;
      WebDescribed.say(WebPage.format(WebPage.tr('Reading: %s = %s %s, %s = %s %s'), t[0], n(r[0]),
                                      t[1], t[2], n(r[1]), t[3]));
    },

    // Step mode: each point as it is reached.
    step: function(n, r) {
      var v = WebDescribed.number;
      WebDescribed.say(WebPage.format(
          WebPage.tr('Point %s of %s: t = %s s, x = %s m, v = %s m/s, a = %s m/s2'), n[0], n[1],
          v(r[0]), v(r[1]), v(r[2]), v(r[3])));
    },

    say: function(text) { WebDescribed.status.textContent = text; },

    ended: function() {
      WebDescribed.make();
      WebDescribed.closeMenu();
      WebDescribed.clear();
      WebDescribed.alert.textContent = '';
      WebDescribed.say(WebPage.tr('The program has ended'));
    },

    take: function(kind, n, t, r) {
      switch (WebDescribed.kinds[kind]) {
        case 'menu': WebDescribed.openMenu(n[0], n[1]); break;
        case 'item': WebDescribed.addItem(n[0], n[1], t[0]); break;
        case 'highlight': WebDescribed.highlight(n[0]); break;
        case 'menu-end': WebDescribed.closeMenu(); break;
        case 'screen': WebDescribed.openScreen(n[0]); break;
        case 'line': WebDescribed.addLine(n[0], t[0]); break;
        case 'field': WebDescribed.showField(n[0], n[1], t[0], t[1], n[3]); break;
        case 'unit': WebDescribed.units[n[0]] = t[0]; break;
        case 'cursor': WebDescribed.cursorField = n[0]; break;
        case 'screen-end': WebDescribed.closeFields(); break;
        case 'cleared': WebDescribed.clear(); break;
        case 'message': WebDescribed.message(n[0], t[0]); break;
        case 'graph': WebDescribed.graph(n[0], t, r); break;
        case 'summary': WebDescribed.summary(r); break;
        case 'reading': WebDescribed.reading(t, r); break;
        case 'step': WebDescribed.step(n, r); break;
        default: break;
      }
    },
  },

  // The record's four numbers, five text addresses and five reals, as the host hands them.
  web_describe__deps: ['$WebDescribed'],
  web_describe: function(kind, numbers, texts, reals) {
    if (!Module['described']) return;
    WebDescribed.make();
    var n = [], t = [], r = [];
    for (var i = 0; i < 4; ++i) n.push(HEAP16[(numbers >> 1) + i]);
    for (var j = 0; j < 5; ++j) {
      var address = HEAPU32[(texts >> 2) + j];
      t.push(address ? WebPage.text(address) : '');
    }
    for (var k = 0; k < 5; ++k) r.push(HEAPF64[(reals >> 3) + k]);
    WebDescribed.take(kind, n, t, r);
  },

  web_described_ended__deps: ['$WebDescribed'],
  web_described_ended: function() {
    if (Module['described']) WebDescribed.ended();
  },
});
