// save_png.js - the web page's PNG encoder, loaded at the first "Save picture": fast-png's
// writer (copied from web/node_modules into the site's vendor/ folder), which writes the
// palette PNG that the host packs.
import PngEncoder from './fast-png/png_encoder.js';

window['projectileEncodePng'] = (png) => new PngEncoder(png).encode();
