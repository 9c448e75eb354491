// save_png.js - the web page's PNG encoder: fast-png's writer, which writes the palette PNG
// that the host packs. The build bundles it with fast-png, fflate and iobuffer (from
// web/node_modules, pinned in web/package-lock.json) into one classic script,
// vendor/save_png.js, that only defines projectilePngEncoder(): the first save calls it,
// and it gives this encode.
export {encode} from 'fast-png';
