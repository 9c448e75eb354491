// site.mjs - finishes the built site folder, after the program and the page's files are in
// it: writes its service worker (sw.js, from web/sw.js, with the cache's name taken from
// the contents of the files it keeps), the one-file copy projectile-offline.html (page,
// style, scripts, the PNG encoder and WebAssembly inlined, under a policy that names its
// scripts by their hashes), and beside each text file and the WebAssembly a gzip (.gz) and
// a Brotli (.br) copy for servers that send precompressed files.
//
// Usage: node site.mjs SITE_DIR GZIP BROTLI    (the paths of Debian's gzip and brotli)
import {execFileSync} from 'node:child_process';
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import path from 'node:path';

const [site, gzip, brotli] = process.argv.slice(2);
if (!site || !gzip || !brotli) {
  console.error('usage: node site.mjs SITE_DIR GZIP BROTLI');
  process.exit(2);
}

const worker = 'sw.js';
const offline = 'projectile-offline.html';
const encoder = 'vendor/save_png.js';
const compressed = /\.(html|js|css|svg|wasm|webmanifest)$/;

function read(name) { return readFileSync(path.join(site, name)); }
function write(name, text) { writeFileSync(path.join(site, name), text); }
function sha256(bytes, encoding) { return createHash('sha256').update(bytes).digest(encoding); }

// text with its one occurrence of from replaced; a page without it is a build fault.
function replaceOnce(text, from, to) {
  const at = typeof from === 'string' ? text.indexOf(from) : text.search(from);
  const again =
      typeof from === 'string' ? text.indexOf(from, at + 1) : text.slice(at + 1).search(from);
  if (at < 0 || again >= 0) throw new Error(`index.html does not hold ${from} exactly once`);
  return text.replace(from, () => to);
}

// The files the worker keeps: the page's own, not the derived ones of this script, and the
// PNG encoder, which the page fetches only at the first save, so that one works offline.
function keptFiles() {
  return readdirSync(site, {withFileTypes: true})
      .filter((entry) => entry.isFile())
      .map((entry) => entry.name)
      .filter((name) => name !== worker && name !== offline && !/\.(gz|br)$/.test(name))
      .concat([encoder])
      .sort();
}

function writeWorker(files) {
  const digest = createHash('sha256');
  for (const name of files) digest.update(`${name}\0${sha256(read(name), 'hex')}\n`);
  const template = readFileSync(new URL('./sw.js', import.meta.url), 'utf8');
  const text = template.replace('@CACHE_VERSION@', digest.digest('hex').slice(0, 16))
                   .replace('[\'@CACHE_FILES@\']', JSON.stringify(files));
  if (text.includes('@CACHE_')) throw new Error('web/sw.js lost a line the build writes');
  write(worker, text);
}

function inlineScript(text) {
  if (/<\/script/i.test(text)) throw new Error('a script to inline holds "</script"');
  return `<script>${text}</script>`;
}

// The page in one file. The WebAssembly is a data block (never run as a script) that
// page.js hands to the loader, and the PNG encoder's script only defines the function that
// the first save calls; nothing is fetched, so the file runs where it is opened.
function writeOffline() {
  const style = read('page.css').toString();
  const scripts = [read('page.js'), read('projectile.js'), read(encoder)].map(String);
  const icon = read('projectile.svg').toString('base64');
  const policy = [
    'default-src \'none\'',
    `script-src ${scripts.map((s) => `'sha256-${sha256(s, 'base64')}'`).join(' ')} ` +
        '\'wasm-unsafe-eval\'',
    `style-src 'sha256-${sha256(style, 'base64')}'`,
    'img-src data: blob:',
    'base-uri \'none\'',
    'form-action \'none\'',
  ].join('; ');
  let page = read('index.html').toString();
  page = replaceOnce(
      page, /<meta http-equiv="Content-Security-Policy"\s+content="[^"]*">/,
      `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
  page = page.replace(/<link rel="(manifest|preload)"[^>]*>\n?/g, '');
  page = page.replace(/<script src="service\.js"[^>]*><\/script>\n?/, '');
  page = replaceOnce(page, 'href="projectile.svg"', `href="data:image/svg+xml;base64,${icon}"`);
  page = replaceOnce(page, '<link rel="stylesheet" href="page.css">', `<style>${style}</style>`);
  page = replaceOnce(
      page, '<script src="page.js"></script>',
      `<script type="application/wasm" id="program-wasm">${
          read('projectile.wasm').toString('base64')}</script>\n` +
          scripts.map(inlineScript).join('\n'));
  write(offline, page);
}

function writeCompressed(files) {
  for (const name of files.filter((file) => compressed.test(file))) {
    const file = path.join(site, name);
    rmSync(`${file}.gz`, {force: true});
    rmSync(`${file}.br`, {force: true});
    execFileSync(gzip, ['-9', '-n', '-k', file]);
    execFileSync(brotli, ['-q', '11', '-k', file]);
  }
}

const files = keptFiles();
writeWorker(files);
writeOffline();
writeCompressed([...files, worker, offline]);
