// figures.mjs - the web page's figures: the size of its files (as stored and gzip-compressed,
// as a web server would send them), the time from the start of loading the page to the
// first picture of the program (the first menu), and the CPU that the browser tab takes
// while the program waits in its main menu, without and with the on-screen keys shown, and
// in the data screen with the page's fields shown, beside a blank page's (bench/blank.html)
// in the same browser for the same seconds.
//
// Usage: node web/figures.mjs [SITE_DIR] [IDLE_SECONDS]   (defaults: build-web/site, 10)
// Needs chromium on PATH and playwright-core (npm ci in web/).
import {readdirSync, readFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {findChromium, launchChromium, loadPlaywright, serveFolder} from './browser.mjs';

const siteDir = process.argv[2] ?? fileURLToPath(new URL('../build-web/site', import.meta.url));
const idleSeconds = Number(process.argv[3] ?? 10);
const loads = 5;

function printSizes() {
  let total = 0;
  let totalGzip = 0;
  // The page's own files: not their precompressed copies, nor the one-file copy.
  const own = (name) => !/\.(gz|br)$/.test(name) && name !== 'projectile-offline.html';
  for (const name of readdirSync(siteDir).filter(own).sort()) {
    const bytes = readFileSync(path.join(siteDir, name));
    const gzip = gzipSync(bytes, {level: 9}).length;
    total += bytes.length;
    totalGzip += gzip;
    console.log(`${name.padEnd(16)} ${String(bytes.length).padStart(8)} bytes, gzip ${gzip}`);
  }
  console.log(`${'all'.padEnd(16)} ${String(total).padStart(8)} bytes, gzip ${totalGzip}`);
}

async function firstPictureMs(page, url) {
  await page.goto(url);
  await page.waitForFunction(
      () => performance.getEntriesByName('projectile: first picture').length > 0);
  return page.evaluate(
      () => performance.getEntriesByName('projectile: first picture')[0].startTime);
}

// CPU seconds of the tab's renderer process (all its threads), from the browser itself.
async function rendererCpuSeconds(browserSession) {
  const info = await browserSession.send('SystemInfo.getProcessInfo');
  return info.processInfo.filter((p) => p.type === 'renderer')
      .reduce((sum, p) => sum + p.cpuTime, 0);
}

// "renderer process CPU P %, main-thread tasks T %" of the page over idleSeconds.
async function idleFigures(browser, page) {
  await page.waitForTimeout(1000);
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const browserSession = await browser.newBrowserCDPSession();
  const metric = async (name) =>
      (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const taskBefore = await metric('TaskDuration');
  const cpuBefore = await rendererCpuSeconds(browserSession);
  await page.waitForTimeout(idleSeconds * 1000);
  const task = (await metric('TaskDuration')) - taskBefore;
  const cpu = (await rendererCpuSeconds(browserSession)) - cpuBefore;
  await session.detach();
  return `renderer process CPU ${(100 * cpu / idleSeconds).toFixed(2)} %, ` +
      `main-thread tasks ${(100 * task / idleSeconds).toFixed(2)} %`;
}

async function main() {
  const playwright = loadPlaywright();
  const chromium = findChromium();
  if (!playwright || !chromium) throw new Error('needs chromium on PATH and npm ci in web/');
  printSizes();
  const server = await serveFolder(siteDir);
  const blankServer = await serveFolder(fileURLToPath(new URL('../bench', import.meta.url)));
  const browser = await launchChromium(playwright, chromium);
  try {
    const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
    const times = [];
    for (let i = 0; i < loads; ++i) times.push(await firstPictureMs(page, server.url));
    times.sort((a, b) => a - b);
    console.log(
        `first menu drawn: ${times[loads >> 1].toFixed(0)} ms after the page began ` +
        `to load (median of ${loads} loads; ${times.map((t) => t.toFixed(0)).join(', ')})`);
    console.log(`idle in the main menu for ${idleSeconds} s: ${await idleFigures(browser, page)}`);
    await page.click('#show-keys');
    await page.locator('#screen').focus();
    console.log(
        `idle in the main menu, on-screen keys shown, for ${idleSeconds} s: ` +
        `${await idleFigures(browser, page)}`);
    // The data screen: its cursor blinks, and the page shows its fields as inputs.
    await page.keyboard.press('s');
    await page.waitForTimeout(500);
    const fields = await page.locator('#fields input').count();
    console.log(
        `idle in the data screen, ${fields} fields shown in the page, for ${idleSeconds} s: ` +
        `${await idleFigures(browser, page)}`);
    await page.close();
    const blank = await browser.newPage({viewport: {width: 1400, height: 1100}});
    await blank.goto(`${blankServer.url}blank.html`);
    console.log(`a blank page for ${idleSeconds} s:      ${await idleFigures(browser, blank)}`);
  } finally {
    await browser.close();
    await server.close();
    await blankServer.close();
  }
}

main().catch((error) => {
  console.error(`figures: ${error.message}`);
  process.exit(1);
});
