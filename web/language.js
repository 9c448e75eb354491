// language.js - the page in a language other than English, loaded by page.js (from the
// site's locale/ folder, beside the catalogues) only when one is chosen, so that an English
// start loads nothing of it. projectileLanguage(CODE, BYTES, Module) takes the language's
// catalogue as msgfmt built it: its texts go into Module.catalogue, the Map that page.js and
// the program's page side look the page's texts up in; the page's marked texts and labels
// and <html lang> follow; and the program gets the catalogue's bytes before it starts,
// with --lang=CODE as its first argument.
window.projectileLanguage = (function() {
  // The texts of a catalogue as msgfmt writes it: seven words of header, then for each text
  // its length and place, in the table of originals and in that of translations.
  function readCatalogue(buffer) {
    var view = new DataView(buffer);
    if (buffer.byteLength < 28 || view.getUint32(0, true) !== 0x950412de) {
      throw new Error('not a catalogue');
    }
    var decoder = new TextDecoder('utf-8');
    var string = function(table, i) {
      var length = view.getUint32(table + 8 * i, true);
      var at = view.getUint32(table + 8 * i + 4, true);
      return decoder.decode(new Uint8Array(buffer, at, length));
    };
    var texts = new Map();
    for (var i = 0, n = view.getUint32(8, true); i < n; ++i) {
      var text = string(view.getUint32(12, true), i);
      if (text !== '') texts.set(text, string(view.getUint32(16, true), i));
    }
    return texts;
  }

  // The page's marked texts, as their words (spaces and line ends as one space), and its
  // marked labels.
  function translatePage(code, catalogue) {
    var tr = function(text) { return catalogue.get(text) || text; };
    document.documentElement.lang = code;
    var words = document.querySelectorAll('[data-tr]');
    for (var i = 0; i < words.length; ++i) {
      words[i].textContent = tr(words[i].textContent.replace(/\s+/g, ' ').trim());
    }
    var labels = document.querySelectorAll('[data-tr-label]');
    for (var j = 0; j < labels.length; ++j) {
      labels[j].setAttribute('aria-label', tr(labels[j].getAttribute('aria-label')));
    }
  }

  // The program reads the catalogue from its memory before it starts; one it refuses leaves
  // it in English.
  function handToProgram(code, bytes, Module) {
    Module.onRuntimeInitialized = function() {
      if (bytes.length <= Module._WebCatalogueCapacity()) {
        Module.HEAPU8.set(bytes, Module._WebCatalogue());
        Module.HEAPU8.set(new TextEncoder().encode(code + '\0'), Module._WebCatalogueCode());
        if (Module._WebUseCatalogue(bytes.length) === 1) return;
      }
      Module.arguments.shift();  // --lang, which the program would refuse
    };
    Module.arguments.unshift('--lang=' + code);
  }

  return function(code, buffer, Module) {
    readCatalogue(buffer).forEach(function(translation, text) {
      Module.catalogue.set(text, translation);
    });
    Module.decimalSeparator = (1.5).toLocaleString(code).charAt(1);
    translatePage(code, Module.catalogue);
    handToProgram(code, new Uint8Array(buffer), Module);
  };
})();
