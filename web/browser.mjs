// browser.mjs - what the page's browser test and its figures share: a static server for
// the built site on 127.0.0.1, and Debian's chromium (the one on PATH, never a downloaded
// browser) driven by playwright-core from web/node_modules.
//
// Usage:
//   const playwright = loadPlaywright();          // null when not installed
//   const server = await serveFolder(siteDir);    // server.url, server.close()
//   const browser = await launchChromium(playwright, chromiumPath);
import {execFileSync} from 'node:child_process';
import {readFile} from 'node:fs/promises';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

// playwright-core as installed by `npm ci` in web/, or null.
export function loadPlaywright() {
  const require = createRequire(new URL('./package.json', import.meta.url));
  try {
    return require('playwright-core');
  } catch {
    return null;
  }
}

export function findChromium() {
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim() || null;
  } catch {
    return null;
  }
}

// Serves the files of one folder, read afresh on every request, on a free port; an address
// it cannot read is answered 400, a name outside the folder 403.
export function serveFolder(folder) {
  const root = path.resolve(folder);
  const server = http.createServer(async (request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();  // a malformed percent-escape or address
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const type = contentTypes[path.extname(file)] ?? 'application/octet-stream';
      response.writeHead(200, {'Content-Type': type, 'Cache-Control': 'no-store'}).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// Headless, quiet (no network of its own, no first-run pages), colours as drawn.
export function launchChromium(playwright, executablePath) {
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--force-color-profile=srgb',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return playwright.chromium.launch({executablePath, headless: true, args});
}
