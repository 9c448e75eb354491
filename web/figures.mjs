// figures.mjs - the web page's figures, each beside a blank page's (bench/blank.html) in the
// same browser: the size of its files (as stored and gzip-compressed, as a web server would
// send them), the time from the start of loading the page to the first picture of the
// program (the first menu) against the blank page's load, on this machine and with the CPU
// throttled 4 times (a cheap school laptop), with the stages of the start that the page
// marks (its loader run, the WebAssembly compiled, then instantiated; after that the
// program's start-up to its first picture) and, as the start's own floor, a page that only
// compiles the same WebAssembly as the page does (bench/compile.html), and the CPU that the
// browser tab takes while the
// program waits in its main menu, without and with the on-screen keys shown, and in the data
// screen with the page's fields shown, for the same seconds as the blank page.
//
// Usage: node web/figures.mjs [SITE_DIR] [IDLE_SECONDS]   (defaults: build-web/site, 10)
// Needs chromium on PATH and playwright-core (npm ci in web/).
import {copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {findChromium, launchChromium, loadPlaywright, serveFolder} from './browser.mjs';

const siteDir = process.argv[2] ?? fileURLToPath(new URL('../build-web/site', import.meta.url));
const idleSeconds = Number(process.argv[3] ?? 10);
const loads = 9;
const settleMs = 5000;

function printSizes() {
  let total = 0;
  let totalGzip = 0;
  // The page's own files: not their precompressed copies, nor the one-file copy; vendor/ is
  // loaded at the first save, not at the start.
  const own = (entry) => entry.isFile() && !/\.(gz|br)$/.test(entry.name) &&
                         entry.name !== 'projectile-offline.html';
  for (const entry of readdirSync(siteDir, {withFileTypes: true}).filter(own).sort(
           (a, b) => a.name.localeCompare(b.name))) {
    const name = entry.name;
    const bytes = readFileSync(path.join(siteDir, name));
    const gzip = gzipSync(bytes, {level: 9}).length;
    total += bytes.length;
    totalGzip += gzip;
    console.log(`${name.padEnd(16)} ${String(bytes.length).padStart(8)} bytes, gzip ${gzip}`);
  }
  console.log(`${'all'.padEnd(16)} ${String(total).padStart(8)} bytes, gzip ${totalGzip}`);
}

// The stages of the start that the page marks, each from the start of loading the page.
const stages = ['loader run', 'compiled', 'instantiated'];

// Each load starts from an empty tab, as a user's does, for the program and the blank page
// alike: the page it replaces is not the one loaded before it, whose teardown (the
// program's memory, its listeners and elements) would fall into this load's time.
async function fromEmptyTab(page, url) {
  await page.goto('about:blank');
  await page.goto(url);
}

async function firstPictureMs(page, url, stageTimes) {
  await fromEmptyTab(page, url);
  await page.waitForFunction(
      () => performance.getEntriesByName('projectile: first picture').length > 0);
  const times = await page.evaluate((names) => names.map((name) => {
    const entries = performance.getEntriesByName(`projectile: ${name}`);
    return entries.length > 0 ? entries[0].startTime : NaN;
  }), [...stages, 'first picture']);
  if (stageTimes) stageTimes.push(times);
  return times[stages.length];
}

// The median time of each stage, in the loads whose first picture was the median's.
function stageLine(stageTimes, median) {
  const load = stageTimes.find((times) => times[stages.length] === median) ?? [];
  return stages.map((name, i) => `${name} ${load[i].toFixed(0)}`).join(', ');
}

async function compileMs(page, url) {
  await fromEmptyTab(page, url);
  await page.waitForFunction(() => performance.getEntriesByName('compiled').length > 0);
  return page.evaluate(() => performance.getEntriesByName('compiled')[0].startTime);
}

async function blankLoadMs(page, url) {
  await fromEmptyTab(page, url);
  await page.waitForFunction(() => performance.getEntriesByType('navigation')[0].loadEventEnd > 0);
  return page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
}

function median(times) {
  times.sort((a, b) => a - b);
  return {median: times[loads >> 1], all: times.map((t) => t.toFixed(0)).join(', ')};
}

// The medians of `loads` loads of the program, as many of the blank page and as many of the
// compile alone, with the CPU slowed `throttle` times. They take turns, so that what else
// the machine does at the time weighs on all alike.
async function medianMs(page, throttle, urls, stageTimes) {
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', {rate: throttle});
  const first = [];
  const blank = [];
  const compile = [];
  for (let i = 0; i < loads; ++i) {
    first.push(await firstPictureMs(page, urls.site, stageTimes));
    blank.push(await blankLoadMs(page, urls.blank));
    compile.push(await compileMs(page, urls.compile));
  }
  await session.send('Emulation.setCPUThrottlingRate', {rate: 1});
  await session.detach();
  return {first: median(first), blank: median(blank), compile: median(compile)};
}

async function printStart(page, urls) {
  for (const throttle of [1, 4]) {
    const stageTimes = [];
    const {first, blank, compile} = await medianMs(page, throttle, urls, stageTimes);
    const label = throttle === 1 ? 'this machine' : `CPU throttled ${throttle} times`;
    console.log(
        `${label}: first menu drawn ${first.median.toFixed(0)} ms after the page began to ` +
        `load (${first.all}), a blank page loaded in ${blank.median.toFixed(0)} ms ` +
        `(${blank.all}): ${(first.median / blank.median).toFixed(1)} times; the ` +
        `WebAssembly compiled alone in ${compile.median.toFixed(0)} ms (${compile.all}), ` +
        `${(compile.median / blank.median).toFixed(1)} times the blank page; median of ` +
        `${loads} loads; in the median load: ${stageLine(stageTimes, first.median)} ms`);
  }
}

// bench/compile.html beside a copy of the site's WebAssembly, in a folder of its own.
function compileFolder() {
  const folder = mkdtempSync(path.join(tmpdir(), 'projectile-compile-'));
  copyFileSync(fileURLToPath(new URL('../bench/compile.html', import.meta.url)),
               path.join(folder, 'index.html'));
  copyFileSync(path.join(siteDir, 'projectile.wasm'), path.join(folder, 'projectile.wasm'));
  return folder;
}

// CPU seconds of the tab's renderer process (all its threads), from the browser itself.
async function rendererCpuSeconds(browserSession) {
  const info = await browserSession.send('SystemInfo.getProcessInfo');
  return info.processInfo.filter((p) => p.type === 'renderer')
      .reduce((sum, p) => sum + p.cpuTime, 0);
}

// {cpu, task} in per cent of one core: the renderer process and its main thread's tasks,
// over idleSeconds. The page settles first: the browser's own work after a load
// (optimising the program's code, collecting garbage) lasts a few seconds and is no part
// of the wait.
async function idleFigures(browser, page) {
  await page.waitForTimeout(settleMs);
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
  return {cpu: 100 * cpu / idleSeconds, task: 100 * task / idleSeconds};
}

function idleLine(figures, blank) {
  return `renderer process CPU ${figures.cpu.toFixed(2)} %, main-thread tasks ` +
      `${figures.task.toFixed(2)} %` +
      (blank ? ` (${(figures.task / blank.task).toFixed(1)} times the blank page's)` : '');
}

async function main() {
  const playwright = loadPlaywright();
  const chromium = findChromium();
  if (!playwright || !chromium) throw new Error('needs chromium on PATH and npm ci in web/');
  printSizes();
  const server = await serveFolder(siteDir);
  const blankServer = await serveFolder(fileURLToPath(new URL('../bench', import.meta.url)));
  const compileDir = compileFolder();
  const compileServer = await serveFolder(compileDir);
  const browser = await launchChromium(playwright, chromium);
  try {
    const blankUrl = `${blankServer.url}blank.html`;
    let page = await browser.newPage({viewport: {width: 1400, height: 1100}});
    await printStart(page, {site: server.url, blank: blankUrl, compile: compileServer.url});
    await page.close();
    // The waits are measured in pages loaded once, as the blank page is, not after the
    // loads above.
    const blank = await browser.newPage({viewport: {width: 1400, height: 1100}});
    await blank.goto(blankUrl);
    const blankIdle = await idleFigures(browser, blank);
    await blank.close();
    page = await browser.newPage({viewport: {width: 1400, height: 1100}});
    await firstPictureMs(page, server.url);
    console.log(
        `idle in the main menu for ${idleSeconds} s: ` +
        `${idleLine(await idleFigures(browser, page), blankIdle)}`);
    await page.click('#show-keys');
    await page.locator('#screen').focus();
    console.log(
        `idle in the main menu, on-screen keys shown, for ${idleSeconds} s: ` +
        `${idleLine(await idleFigures(browser, page), blankIdle)}`);
    // The data screen: its cursor blinks, and the page shows its fields as inputs.
    await page.keyboard.press('s');
    await page.waitForTimeout(500);
    const fields = await page.locator('#fields input').count();
    console.log(
        `idle in the data screen, ${fields} fields shown in the page, for ${idleSeconds} s: ` +
        `${idleLine(await idleFigures(browser, page), blankIdle)}`);
    await page.close();
    console.log(`a blank page for ${idleSeconds} s: ${idleLine(blankIdle)}`);
  } finally {
    await browser.close();
    await server.close();
    await blankServer.close();
    await compileServer.close();
    rmSync(compileDir, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(`figures: ${error.message}`);
  process.exit(1);
});
