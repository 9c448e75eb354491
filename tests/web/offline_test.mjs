// offline_test.mjs - the page installed and used without a network, in Debian's chromium
// through playwright-core. The site is served by web/serve.py, the server that
// web/serve.sh runs, on a port of its own; "offline" means that server process is stopped
// (a service worker's own fetches ignore a context set offline). Checked:
// - the server: precompressed copies where the browser accepts them, the WebAssembly's
//   MIME type, the cache headers;
// - the manifest's fields and icons, and no installability error from chromium;
// - the service worker controlling the page after one reload;
// - with the server stopped, a start with presets in the address showing the main menu and
//   running a round, its pictures equal to the replay tool's, and its first "Save picture"
//   (the encoder, fetched at the first save, kept by the worker);
// - a language used once online (?lang=de) kept with its catalogue: offline the page and its
//   first menu are German still;
// - a rebuilt site with a changed file, taken at the next start, the old cache deleted;
// - projectile-offline.html opened from a file, running a round and saving a picture under
//   its policy, and the served page's notice from a file leading to it;
// - without service workers, the page as before; a save with the server stopped says it
//   failed, and the next one, with the server back, loads the encoder.
// It prints the figures: the first visit's bytes (as the server sent them, the worker's
// fetches included) and an offline start's time to the first menu.
//
// Usage: node offline_test.mjs SITE_DIR PATH/TO/projectile-replay WORK_DIR
// Exit: 0 passed, 1 a failure, 77 skipped (no chromium, playwright-core, python3 or brotli).
import {execFileSync, spawn, spawnSync} from 'node:child_process';
import {cpSync, mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {findChromium, launchChromium, launchChromiumProfile, loadPlaywright} from '../../web/browser.mjs';

import {decodePng} from './png.mjs';

if (process.argv.length !== 5) {
  console.error('usage: node offline_test.mjs SITE_DIR PROJECTILE_REPLAY WORK_DIR');
  process.exit(2);
}
const [siteDir, replayTool, workDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
const webDir = fileURLToPath(new URL('../../web/', import.meta.url));
const settleMs = 90000;  // the longest a picture may take, on a machine busy with other work
const stepGapMs = 80;    // time for the program to take in a key before the next one
const blinkTicks = 1000;

function fail(message) { throw new Error(message); }

// ---------------------------------------------------------------- the server

async function freePort() {
  const probe = http.createServer();
  await new Promise((done) => probe.listen(0, '127.0.0.1', done));
  const {port} = probe.address();
  await new Promise((done) => probe.close(done));
  return port;
}

const running = new Set();  // servers not yet stopped, stopped when the test ends

// web/serve.py on FOLDER at port; .log holds its lines, .bytesSent() the bodies' bytes.
async function startServer(folder, port) {
  // A process group of its own, so that stopping it stops a python3 that a wrapper started.
  const child = spawn(
      'python3', [path.join(webDir, 'serve.py'), folder, String(port)],
      {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  running.add(child);
  const server = {url: `http://127.0.0.1:${port}/`, log: ''};
  child.stderr.on('data', (chunk) => {
    server.log += chunk;
  });
  server.bytesSent =
      () => [...server.log.matchAll(/" 200 (\d+)/g)].reduce((sum, m) => sum + Number(m[1]), 0);
  server.stop = () => new Promise((done) => {
    running.delete(child);
    child.once('exit', done);
    process.kill(-child.pid);
  });
  for (let tries = 0;; ++tries) {
    try {
      await fetch(server.url + 'sw.js', {method: 'HEAD'});
      return server;
    } catch {
      if (tries === 100) fail(`web/serve.py did not start: ${server.log}`);
      await new Promise((done) => setTimeout(done, 50));
    }
  }
}

// What serve.py sends: each encoding where it is accepted, and the cache headers.
async function checkServer(server) {
  const cases = [
    ['projectile.wasm', 'br, gzip', 'br', 'application/wasm', 'no-cache'],
    ['projectile.wasm', 'gzip', 'gzip', 'application/wasm', 'no-cache'],
    ['projectile.wasm', 'br;q=0, gzip;q=0', null, 'application/wasm', 'no-cache'],
    ['', 'br', 'br', 'text/html; charset=utf-8', 'no-cache'],
    ['sw.js', 'br', 'br', 'text/javascript; charset=utf-8', 'no-cache'],
    ['manifest.webmanifest', 'gzip', 'gzip', 'application/manifest+json', 'no-cache'],
    ['projectile-192.png', 'br', null, 'image/png', 'no-cache'],
  ];
  const plain = readFileSync(path.join(siteDir, 'projectile.wasm'));
  for (const [name, accept, encoding, type, cache] of cases) {
    const answer = await new Promise((done, reject) => {
      http.get(server.url + name, {headers: {'Accept-Encoding': accept}}, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on(
                'end', () => done({headers: response.headers, body: Buffer.concat(chunks)}));
          }).on('error', reject);
    });
    const got = [
      answer.headers['content-encoding'] ?? null, answer.headers['content-type'],
      answer.headers['cache-control']
    ];
    if (JSON.stringify(got) !== JSON.stringify([encoding, type, cache]))
      fail(`serve.py: /${name} with "${accept}" came as ${JSON.stringify(got)}`);
    if (name === 'projectile.wasm') {
      const body = encoding === 'br' ? execFileSync('brotli', ['-d', '-c'], {input: answer.body}) :
          encoding === 'gzip'        ? execFileSync('gzip', ['-d', '-c'], {input: answer.body}) :
                                       answer.body;
      if (!body.equals(plain)) fail(`serve.py: /${name} in ${encoding} is not the WebAssembly`);
    }
  }
  const named = await fetch(server.url + 'none.0123456789abcdef.js');
  if (named.status !== 404) fail('serve.py: a missing file did not give 404');
  console.log('serve.py: Brotli or gzip as accepted, MIME types, no-cache on the page\'s files');
}

// ---------------------------------------------------------------- the pictures

// A short round: the main menu, the data screen with the address's presets, the graphs.
const round = [
  ['shot', 'menu', 100],
  ['key', 's'],
  ['shot', 'data', 100],
  ['key', 'Enter'],
  ['shot', 'graphs', 4000],
];

function localDate() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

// The replay's shots of the round, each twice, one blink of the cursor apart.
function replayShots(date, presets) {
  const lines = [];
  for (const [kind, a, b] of round) {
    if (kind === 'key') lines.push(`key ${a}`);
    if (kind === 'shot')
      lines.push(`wait ${b}`, `shot ${a}-a.png`, `wait ${blinkTicks}`, `shot ${a}-b.png`);
  }
  writeFileSync(path.join(workDir, 'offline.txt'), lines.join('\n') + '\n');
  const run = spawnSync(
      replayTool, ['--date', date, ...presets, '--timeout', '300', 'offline.txt'],
      {cwd: workDir, encoding: 'utf8'});
  if (run.status !== 0) fail(`projectile-replay ended with ${run.status}: ${run.stderr}`);
  const shots = {};
  for (const [kind, name] of round.filter(([kind]) => kind === 'shot')) {
    shots[name] = ['a', 'b'].map(
        (form) => decodePng(readFileSync(path.join(workDir, `${name}-${form}.png`))).rgb);
  }
  return shots;
}

async function canvasPicture(page) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const png = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  return {rgb: decodePng(png).rgb, png};
}

async function waitForPicture(page, name, expected) {
  const deadline = Date.now() + settleMs;
  let last = null;
  while (Date.now() < deadline) {
    last = await canvasPicture(page);
    if (expected.some((shot) => shot.equals(last.rgb))) return;
    await page.waitForTimeout(50);
  }
  const kept = path.join(workDir, `${name}-page.png`);
  writeFileSync(kept, last.png);
  fail(`${name}: the canvas is not the replay's shot; see ${kept}`);
}

async function runRound(page, shots, when) {
  for (const [kind, a] of round) {
    if (kind === 'key') {
      await page.keyboard.press(a);
      await page.waitForTimeout(stepGapMs);
    }
    if (kind === 'shot') await waitForPicture(page, `${when}: ${a}`, shots[a]);
  }
  console.log(`${when}: the menu, the data screen and the graphs equal the replay's`);
}

// The encoder is not fetched before the first save (unless one failed); then "Save
// picture" downloads the picture shown as a 4-bit palette PNG equal to the replay's shot (a
// notice instead, the encoder not loaded, fails at once, where none was shown before).
async function checkSavedPicture(page, expected, when, afterFailure = false) {
  if (!afterFailure &&
      await page.evaluate(
          () => performance.getEntriesByType('resource')
                    .some((entry) => entry.name.includes('vendor/'))))
    fail(`${when}: the PNG encoder was fetched before the first save`);
  const notice = page.locator('#notice');
  const download = await Promise.race([
    page.waitForEvent('download', {timeout: settleMs})
        .catch(() => fail(`${when}: "Save picture" gave no file in ${settleMs / 1000} s`)),
    afterFailure ?
        new Promise(() => {}) :
        notice.waitFor({state: 'visible', timeout: settleMs})
            .then(async () => fail(`${when}: "Save picture" said "${await notice.innerText()}"`)),
    page.click('#save-picture').then(() => new Promise(() => {})),
  ]);
  const saved = decodePng(readFileSync(await download.path()));
  if (saved.colorType !== 3 || saved.depth !== 4)
    fail(`${when}: the saved picture has colour type ${saved.colorType}, ${saved.depth} bits`);
  if (!expected.some((shot) => shot.equals(saved.rgb)))
    fail(`${when}: the saved picture is not the replay's shot`);
  console.log(`${when}: "Save picture" gives the replay's shot as a 4-bit palette PNG`);
}

async function firstPictureMs(page) {
  await page.waitForFunction(
      () => performance.getEntriesByName('projectile: first picture').length > 0, null,
      {timeout: settleMs});
  return page.evaluate(
      () => performance.getEntriesByName('projectile: first picture')[0].startTime);
}

// ---------------------------------------------------------------- installed

async function checkManifest(page, server) {
  const manifest = await (await fetch(server.url + 'manifest.webmanifest')).json();
  const expected = {
    short_name: 'Projectile',
    start_url: './',
    scope: './',
    display: 'standalone',
    background_color: '#202020',
    theme_color: '#202020',
  };
  for (const [field, value] of Object.entries(expected))
    if (manifest[field] !== value) fail(`manifest: ${field} is ${JSON.stringify(manifest[field])}`);
  if (!manifest.name || !manifest.description) fail('manifest: no name or description');
  const page_background =
      await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
  if (page_background !== 'rgb(32, 32, 32)')
    fail(`manifest: the page's background is ${page_background}, not the manifest's`);
  const icons = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort().join(', ');
  if (icons !== '192x192 any, 512x512 any, 512x512 maskable') fail(`manifest: icons ${icons}`);
  for (const icon of manifest.icons) {
    const png = decodePng(Buffer.from(await (await fetch(server.url + icon.src)).arrayBuffer()));
    if (`${png.width}x${png.height}` !== icon.sizes)
      fail(`manifest: ${icon.src} is ${png.width}x${png.height}, not ${icon.sizes}`);
    if (icon.purpose === 'maskable') checkSafeZone(png, icon.src);
  }
  const session = await page.context().newCDPSession(page);
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length > 0)
    fail(`chromium: installability errors ${JSON.stringify(installabilityErrors)}`);
  console.log(`manifest: "${manifest.name}", icons ${icons}; no installability error`);
}

// A maskable icon is one colour outside the circle of 40 % of its size (what any mask may cut).
function checkSafeZone(png, name) {
  const {width, rgb} = png;
  const centre = width / 2;
  for (let y = 0; y < width; ++y) {
    for (let x = 0; x < width; ++x) {
      if (Math.hypot(x + 0.5 - centre, y + 0.5 - centre) <= 0.4 * width) continue;
      if (rgb.compare(rgb, 0, 3, (y * width + x) * 3, (y * width + x) * 3 + 3) !== 0)
        fail(`${name}: the picture reaches (${x}, ${y}), outside the safe zone`);
    }
  }
}

async function cacheNames(page) { return page.evaluate(() => caches.keys()); }

function workerCacheName(folder) {
  return readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/'(projectile-[0-9a-f]+)'/)[1];
}

// The first visit installs the worker; after one reload it controls the page.
async function firstVisit(context, server) {
  const before = server.bytesSent();
  const page = await context.newPage();
  await page.goto(server.url);
  const ms = await firstPictureMs(page);
  await page
      .waitForFunction(
          async () =>
              (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
          null, {timeout: settleMs})
      .catch(() => fail('first visit: no service worker was installed'));
  const bytes = server.bytesSent() - before;
  await checkManifest(page, server);
  await page.reload();
  await firstPictureMs(page);
  if (!(await page.evaluate(() => navigator.serviceWorker.controller !== null)))
    fail('the service worker does not control the page after one reload');
  const names = await cacheNames(page);
  if (JSON.stringify(names) !== JSON.stringify([workerCacheName(siteDir)]))
    fail(`caches after the first visit: ${JSON.stringify(names)}`);
  console.log(
      `first visit: ${bytes} bytes from the server, the first menu after ${ms.toFixed(0)} ms; ` +
      `the worker controls the page ` +
      `after one reload, with its cache ${names[0]}`);
  return page;
}

// ---------------------------------------------------------------- a language kept

async function germanStart(context, url) {
  const page = await context.newPage();
  await page.goto(url + '?lang=de');
  await firstPictureMs(page);
  return page;
}

// Offline, the German page of a visit made before, from the catalogue the worker kept.
async function checkLanguageKept(context, url, german) {
  const page = await germanStart(context, url);
  const language = await page.evaluate(() => document.documentElement.lang);
  const notice = page.locator('#notice');
  const said = (await notice.isVisible()) ? await notice.innerText() : '';
  if (language !== 'de' || said !== '')
    fail(`offline, ?lang=de: <html lang="${language}">, the notice says "${said}"`);
  await waitForPicture(page, 'offline, ?lang=de: menu', german.menu);
  console.log('offline, ?lang=de: the German page and first menu, from the kept catalogue');
  await page.close();
}

// ---------------------------------------------------------------- updated

// The site again with a file changed, finished by the build's script: first the PNG
// encoder (which the page fetches only at a save), then the page's title; each is a new
// cache name.
function rebuiltSite() {
  const folder = path.join(workDir, 'rebuilt');
  rmSync(folder, {recursive: true, force: true});
  cpSync(siteDir, folder, {recursive: true});
  let name = workerCacheName(siteDir);
  const changes =
      [['vendor/save_png.js', '\n', '\n\n'], ['index.html', '</title>', ' (rebuilt)</title>']];
  for (const [file, from, to] of changes) {
    const changed = path.join(folder, file);
    writeFileSync(changed, readFileSync(changed, 'utf8').replace(from, to));
    execFileSync('node', [path.join(webDir, 'site.mjs'), folder, 'gzip', 'brotli']);
    if (workerCacheName(folder) === name)
      fail(`a changed ${file} left the worker's cache name as it was`);
    name = workerCacheName(folder);
  }
  return folder;
}

// Polls the title through a reload of the page (which ends a waitForFunction with an error).
async function untilTitle(page, pattern, failure) {
  for (const deadline = Date.now() + settleMs; Date.now() < deadline;) {
    if (pattern.test(await page.title().catch(() => ''))) return;
    await page.waitForTimeout(100);
  }
  fail(failure);
}

// A page in use (started offline, a key pressed) keeps its build when the rebuilt one is
// fetched in the background (as the browser checks on its own); the next start takes it.
async function checkUpdate(context, port, date) {
  const folder = rebuiltSite();
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${port}/`);
  await firstPictureMs(page);
  await page.keyboard.press('s');
  const server = await startServer(folder, port);
  try {
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page
        .waitForFunction(
            async () => {
              const registration = await navigator.serviceWorker.getRegistration();
              return registration?.waiting !== null && registration?.waiting !== undefined;
            },
            null, {timeout: settleMs})
        .catch(() => fail('update: the new build was not fetched in the background'));
    // A take-over asked when the new build is installed reloads the page a second or more
    // after the worker is seen waiting: the page is watched for long enough to see one.
    await page.waitForTimeout(4000);
    if ((await page.title()).includes('rebuilt'))
      fail('update: the page in use was loaded again with the new build');
    // The next start, while the page in use is still open, so that the new build still
    // waits when it starts (once every tab is closed, the browser would take it on its own):
    // the new page, not used yet, takes it over.
    const next = await context.newPage();
    await next.goto(server.url);
    await untilTitle(next, /rebuilt/, 'update: the next start kept the old build');
    await page.close();
    await firstPictureMs(next);
    await runRound(next, replayShots(date, []), 'updated');
    const names = await cacheNames(next);
    if (JSON.stringify(names) !== JSON.stringify([workerCacheName(folder)]))
      fail(`update: the caches are ${JSON.stringify(names)}, not only the new build's`);
    console.log(`update: fetched in the background, taken at the next start; caches ${names}`);
    await next.close();
  } finally {
    await server.stop();
  }
}

// ---------------------------------------------------------------- from a file

async function checkOneFile(browser, shots) {
  const context = await browser.newContext({viewport: {width: 1400, height: 1200}});
  const page = await context.newPage();
  const refused = [];
  page.on('console', (message) => {
    if (/Content.Security.Policy/i.test(message.text())) refused.push(message.text());
  });
  await page.goto(pathToFileURL(path.join(siteDir, 'index.html')).href);
  const problem = page.locator('#problem');
  await problem.waitFor({state: 'visible', timeout: settleMs});
  if (!(await problem.innerText()).includes('projectile-offline.html'))
    fail(`from a file: the notice does not point to projectile-offline.html`);
  await problem.getByRole('link', {name: 'projectile-offline.html'}).click();
  await page.waitForURL(/projectile-offline\.html$/);
  const ms = await firstPictureMs(page);
  await page.locator('#screen').focus();
  await runRound(page, shots, 'projectile-offline.html from a file');
  await checkSavedPicture(page, shots.graphs, 'projectile-offline.html from a file');
  if (refused.length > 0) fail(`projectile-offline.html: the policy refused ${refused[0]}`);
  const policy =
      await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
  if (!/script-src( 'sha256-[^']+'){3} 'wasm-unsafe-eval'/.test(policy))
    fail(`projectile-offline.html: its policy is "${policy}"`);
  console.log(`projectile-offline.html: first menu after ${ms.toFixed(0)} ms from a file`);
  await context.close();
}

// Without service workers the page runs as before; with the server stopped its first save
// says it failed, and once the server is back the next save loads the encoder. Gives the
// server started again.
async function checkWithoutWorkers(browser, server, port, shots) {
  const context = await browser.newContext({serviceWorkers: 'block'});
  const page = await context.newPage();
  await page.goto(server.url);
  await firstPictureMs(page);
  await runRound(page, shots, 'without service workers');
  if (await page.evaluate(() => (navigator.serviceWorker?.controller ?? null) !== null))
    fail('without service workers the page is controlled by one');
  await server.stop();
  await page.click('#save-picture');
  const notice = page.locator('#notice');
  await notice.waitFor({state: 'visible', timeout: settleMs});
  if ((await notice.innerText()) !== 'The picture could not be saved.')
    fail(
        `without service workers, the server stopped: the save said "${await notice.innerText()}"`);
  const again = await startServer(siteDir, port);
  await checkSavedPicture(page, shots.graphs, 'without service workers, the server back', true);
  await context.close();
  return again;
}

// ---------------------------------------------------------------- the run

async function main() {
  const playwright = loadPlaywright();
  const chromium = findChromium();
  const tools = ['python3', 'brotli'].filter(
      (tool) => spawnSync('sh', ['-c', `command -v ${tool}`]).status !== 0);
  if (!playwright || !chromium || tools.length > 0) {
    console.log(
        'SKIPPED: ' + (chromium ? '' : 'chromium not found on PATH; ') +
        (playwright ? '' : 'playwright-core not installed in web/node_modules; ') +
        (tools.length ? `${tools.join(', ')} not found; ` : '') + './setup.sh test installs them');
    return 77;
  }
  rmSync(workDir, {recursive: true, force: true});
  mkdirSync(workDir, {recursive: true});
  const port = await freePort();
  const browser = await launchChromium(playwright, chromium);
  try {
    for (let attempt = 1; attempt <= 2; ++attempt) {
      const date = localDate();
      const plain = replayShots(date, []);
      const presets = replayShots(date, ['--v0', '25']);
      const german = replayShots(date, ['--lang', 'de']);
      const started = await startServer(siteDir, port);
      await checkServer(started);
      const server = await checkWithoutWorkers(browser, started, port, plain);
      const profile = path.join(workDir, 'profile');
      rmSync(profile, {recursive: true, force: true});
      const context = await launchChromiumProfile(
          playwright, chromium, profile, {viewport: {width: 1400, height: 1200}});
      context.setDefaultNavigationTimeout(settleMs);
      const page = await firstVisit(context, server);
      await (await germanStart(context, server.url)).close();
      await server.stop();
      await page.close();
      const offline = await context.newPage();
      await offline.goto(server.url + '?v0=25');
      const ms = await firstPictureMs(offline);
      await runRound(offline, presets, 'offline, ?v0=25');
      await checkSavedPicture(offline, presets.graphs, 'offline, ?v0=25');
      console.log(`offline start: the first menu after ${ms.toFixed(0)} ms`);
      await offline.close();
      await checkLanguageKept(context, server.url, german);
      await checkUpdate(context, port, date);
      await context.close();
      await checkOneFile(browser, plain);
      // The date shown is read when a screen is drawn: past midnight the run is made again.
      if (localDate() === date) break;
      if (attempt === 2) fail('the date changed during both runs');
    }
  } finally {
    await browser.close();
    for (const child of running) process.kill(-child.pid);
  }
  console.log('the page installs, starts and runs without a network, and updates');
  return 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error(`FAILED: ${error.message}`);
  process.exit(1);
});
