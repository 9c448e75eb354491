// browser_test.mjs - the web page end to end in a real browser. Serves the built site on
// 127.0.0.1, opens it in Debian's chromium through playwright-core, presses keys and clicks
// like a user, and compares pictures of the canvas, pixel for pixel, with the shots that
// projectile-replay takes of the same steps on the same date. The canvas is shown at a
// whole scale: every display pixel must be a uniform block of scale x scale. The blinking
// cursor cell may be in either of its two forms: the replay takes every shot twice, one
// blink phase (1000 ticks) apart, and the page must equal one of them. The buttons under the
// canvas download the same picture and projectile-table's numbers of the address's presets.
//
// Usage: node browser_test.mjs SITE_DIR PATH/TO/projectile-replay WORK_DIR
// Exit: 0 every picture equal, 1 a difference or a failure, 77 skipped (no chromium or no
// playwright-core).
import {spawnSync} from 'node:child_process';
import {mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import path from 'node:path';

import {findChromium, launchChromium, loadPlaywright, serveFolder} from '../../web/browser.mjs';

import {decodePng} from './png.mjs';

const [siteDir, replayTool, workDir] = process.argv.slice(2);
if (!siteDir || !replayTool || !workDir) {
  console.error('usage: node browser_test.mjs SITE_DIR PROJECTILE_REPLAY WORK_DIR');
  process.exit(2);
}

const displayWidth = 640;
const displayHeight = 480;
const blinkTicks = 1000;  // one phase of the editor's blinking cursor
const settleMs = 15000;   // the longest the page may take to reach the expected picture
const stepGapMs = 80;     // time for the program to take in a step before the next one

// ---------------------------------------------------------------- the steps
// One list, read twice: once to write the replay script, once to drive the page.
//   ['key', NAME]          a key, named as the replay script names it
//   ['type', TEXT]         characters
//   ['click', X, Y]        the left button at a display pixel
//   ['shot', NAME, TICKS]  a picture, TICKS after the step before in the replay
//   ['focus']              the page still has its focus on the canvas (page only)
//   ['quit']               the program has ended and the page says so, no key pressed so
//                          far acted on the browser, Enter starts the program again
//                          (page only; the replay's run ends here)
//   ['beep']               a letter in a number field: the field error's beep is a 220 Hz
//                          square wave in Web Audio, as long as the program's delay (page only)
const steps = [
  ['shot', 'menu', 100],
  ['key', 'F1'],
  ['shot', 'banner', 100],
  ['key', 'Space'],
  ['key', 's'],
  ['type', '0.25'],
  ['key', 'Down'],
  ['type', '0.01'],
  ['click', 181, 245],
  ['type', '30'],
  ['key', 'Tab'],
  ['focus'],
  ['shot', 'data', 100],
  ['key', 'Enter'],
  ['shot', 'graphs', 4000],
  ['key', 'm'],
  ['click', 471, 87],
  ['shot', 'measure', 100],
  ['click', 100, 300],
  ['key', 'r'],
  ['key', 'q'],
  ['quit'],
  ['shot', 'menu', 100],
  ['beep'],
];

// Replay names of keys to the browser's.
const browserKeys = {
  Down: 'ArrowDown',
  Up: 'ArrowUp',
  Left: 'ArrowLeft',
  Right: 'ArrowRight',
  Esc: 'Escape',
  Space: ' '
};

function fail(message) { throw new Error(message); }

// ---------------------------------------------------------------- the replay side

function replayScript() {
  const lines = [];
  for (const [kind, a, b] of steps) {
    if (kind === 'quit') break;
    if (kind === 'key') lines.push(`key ${a}`);
    if (kind === 'type') lines.push(`type ${a}`);
    if (kind === 'click') lines.push(`click ${a} ${b}`);
    if (kind === 'shot')
      lines.push(`wait ${b}`, `shot ${a}-a.png`, `wait ${blinkTicks}`, `shot ${a}-b.png`);
  }
  return lines.join('\n') + '\n';
}

function localDate() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

function runReplay(date) {
  writeFileSync(path.join(workDir, 'replay.txt'), replayScript());
  const run = spawnSync(
      replayTool, ['--date', date, '--timeout', '60', 'replay.txt'],
      {cwd: workDir, encoding: 'utf8'});
  if (run.status !== 0) fail(`projectile-replay ended with ${run.status}: ${run.stderr}`);
  const shots = {};
  for (const [kind, name] of steps) {
    if (kind !== 'shot' || shots[name]) continue;
    shots[name] = ['a', 'b'].map(
        (form) => decodePng(readFileSync(path.join(workDir, `${name}-${form}.png`))).rgb);
  }
  return shots;
}

// ---------------------------------------------------------------- the page side

// The canvas as shown, back at display pixels; fails unless it is shown at a whole scale
// with every display pixel a uniform block.
async function canvasPicture(page, name) {
  const png = await page.locator('#screen').screenshot();
  const shown = decodePng(png);
  const scale = shown.width / displayWidth;
  if (!Number.isInteger(scale) || shown.height !== scale * displayHeight)
    fail(
        `${name}: the canvas is shown at ${shown.width}x${shown.height}, not a whole ` +
        `multiple of ${displayWidth}x${displayHeight}`);
  const rgb = Buffer.alloc(displayWidth * displayHeight * 3);
  for (let y = 0; y < shown.height; ++y) {
    for (let x = 0; x < shown.width; ++x) {
      const from = (y * shown.width + x) * 3;
      const to = (Math.floor(y / scale) * displayWidth + Math.floor(x / scale)) * 3;
      if (x % scale === 0 && y % scale === 0) {
        shown.rgb.copy(rgb, to, from, from + 3);
      } else if (shown.rgb.compare(rgb, to, to + 3, from, from + 3) !== 0) {
        fail(`${name}: the canvas pixel at (${x}, ${y}) breaks its block of ${scale} x ${scale}`);
      }
    }
  }
  return {rgb, png};
}

function pixelsDiffering(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 3)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
  return count;
}

// Polls the canvas until two pictures in a row are equal and equal to one of the replay's
// two shots; after settleMs the last picture is kept for a look.
async function pageShot(page, name, expected) {
  const deadline = Date.now() + settleMs;
  let previous = null;
  let pictures = 0;
  while (Date.now() < deadline) {
    const current = await canvasPicture(page, name);
    ++pictures;
    if (previous && previous.rgb.equals(current.rgb) &&
        expected.some((shot) => shot.equals(current.rgb))) {
      console.log(`${name}: equal to the replay's shot (${pictures} pictures)`);
      return;
    }
    previous = current;
    await page.waitForTimeout(50);
  }
  const kept = path.join(workDir, `${name}-page.png`);
  writeFileSync(kept, previous.png);
  fail(
      `${name}: the canvas differs from the replay's shot in ` +
      `${pixelsDiffering(previous.rgb, expected[0])} pixels ` +
      `(${pixelsDiffering(previous.rgb, expected[1])} from the other cursor form); see ${kept}`);
}

async function clickAt(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(
      box.x + (x + 0.5) * box.width / displayWidth, box.y + (y + 0.5) * box.height / displayHeight);
}

// Every key pressed while the program ran was the program's alone.
async function checkKeysKept(page) {
  const leftToBrowser = await page.evaluate(() => window.keysLeftToBrowser);
  if (leftToBrowser.length > 0) fail(`keys also acted on the browser: ${leftToBrowser.join(' ')}`);
}

async function checkEnded(page) {
  await checkKeysKept(page);
  await page.locator('#ended').waitFor({state: 'visible', timeout: settleMs});
  if (await page.locator('#screen').isVisible()) fail('the canvas is still shown after Quit');
  const line = await page.locator('#ended').innerText();
  if (!/has ended/.test(line) || !/start it again/i.test(line))
    fail(`the line after Quit does not say how to start again: "${line}"`);
  console.log(`quit: "${line.replace(/\s+/g, ' ').trim()}"`);
  await page.keyboard.press('Enter');
  await page.locator('#screen').waitFor({state: 'visible', timeout: settleMs});
}

// Records, before the page runs, every AudioContext made and every tone started and stopped.
function recordAudio() {
  window.audioLog = [];
  const log = (entry) => window.audioLog.push({...entry, ms: performance.now()});
  window.AudioContext = class extends window.AudioContext {
    constructor(...args) {
      super(...args);
      log({event: 'context', gesture: navigator.userActivation.isActive});
    }
    createOscillator() {
      const oscillator = super.createOscillator();
      const start = oscillator.start.bind(oscillator);
      const stop = oscillator.stop.bind(oscillator);
      oscillator.start = (...args) => {
        log({event: 'start', hz: oscillator.frequency.value, type: oscillator.type});
        return start(...args);
      };
      oscillator.stop = (...args) => {
        log({event: 'stop'});
        return stop(...args);
      };
      return oscillator;
    }
  };
}

async function checkBeep(page) {
  await page.keyboard.press('s');
  await page.waitForTimeout(stepGapMs);
  await page.keyboard.type('x');
  await page.keyboard.press('Enter');
  await page.waitForFunction(
      () => window.audioLog.some((e) => e.event === 'stop'), null, {timeout: settleMs});
  const log = await page.evaluate(() => window.audioLog);
  const contexts = log.filter((e) => e.event === 'context');
  if (contexts.length !== 1 || !contexts[0].gesture)
    fail(`the page should make one AudioContext, at a key or click: ${JSON.stringify(log)}`);
  const start = log.find((e) => e.event === 'start');
  const stop = log.find((e) => e.event === 'stop');
  if (!start || start.hz !== 220 || start.type !== 'square' || stop.ms - start.ms < 150)
    fail(`the beep is not a 220 Hz square wave of about 200 ms: ${JSON.stringify(log)}`);
  console.log(`beep: ${start.hz} Hz ${start.type} wave for ${(stop.ms - start.ms).toFixed(0)} ms`);
}

async function runPage(browser, url, shots) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
  await page.addInitScript(recordAudio);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(url);
  await page.waitForFunction(
      () => performance.getEntriesByName('projectile: first picture').length > 0, null,
      {timeout: settleMs});
  const firstMs = await page.evaluate(
      () => performance.getEntriesByName('projectile: first picture')[0].startTime);
  console.log(`first picture ${firstMs.toFixed(0)} ms after the page began to load`);
  // Listening after the page, so that it sees whether the page kept each key for the program.
  await page.evaluate(() => {
    window.keysLeftToBrowser = [];
    window.addEventListener('keydown', (e) => {
      if (!e.defaultPrevented) window.keysLeftToBrowser.push(e.key);
    });
  });
  for (const [kind, a, b] of steps) {
    if (kind === 'shot') await pageShot(page, a, shots[a]);
    if (kind === 'key') await page.keyboard.press(browserKeys[a] ?? a);
    if (kind === 'type') await page.keyboard.type(a, {delay: 20});
    if (kind === 'click') await clickAt(page, a, b);
    if (kind === 'quit') await checkEnded(page);
    if (kind === 'beep') await checkBeep(page);
    if (kind === 'focus') {
      const focused = await page.evaluate(() => document.activeElement?.id);
      if (focused !== 'screen') fail(`the focus left the canvas for "${focused}"`);
    }
    await page.waitForTimeout(stepGapMs);
  }
  if (errors.length > 0) fail(`the page reported errors: ${errors.join('; ')}`);
  await page.close();
}

// On a display of 1.5 device pixels a CSS pixel the canvas is still shown at a whole number
// of device pixels a display pixel.
async function checkDenseDisplay(browser, url, shots) {
  const page =
      await browser.newPage({viewport: {width: 1400, height: 1100}, deviceScaleFactor: 1.5});
  await page.goto(url);
  await pageShot(page, 'menu at 1.5 device pixels a CSS pixel', shots.menu);
  await page.close();
}

// "exact=1" in the address draws the exact curves as the replay's --exact does: Euler at a
// coarse step, so that the yellow stands beside the numeric curves.
const exactSteps = [
  ['key', 'o'],
  ['type', '1'],
  ['key', 'Enter'],
  ['key', 's'],
  ['key', 'Down'],
  ['type', '0.02'],
  ['key', 'Down'],
  ['type', '0.1 '],
  ['key', 'Enter'],
];

async function checkExactCurves(browser, url, date) {
  const lines = exactSteps.map(([kind, a]) => `${kind} ${a}`);
  writeFileSync(
      path.join(workDir, 'exact.txt'), lines.join('\n') + '\nwait 4000\nshot exact.png\n');
  const run = spawnSync(
      replayTool, ['--date', date, '--exact', '--timeout', '60', 'exact.txt'],
      {cwd: workDir, encoding: 'utf8'});
  if (run.status !== 0) fail(`projectile-replay --exact ended with ${run.status}: ${run.stderr}`);
  const shot = decodePng(readFileSync(path.join(workDir, 'exact.png'))).rgb;
  const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
  await page.goto(url + '?exact=1');
  await page.waitForFunction(
      () => performance.getEntriesByName('projectile: first picture').length > 0, null,
      {timeout: settleMs});
  for (const [kind, a] of exactSteps) {
    if (kind === 'key') await page.keyboard.press(browserKeys[a] ?? a);
    if (kind === 'type') await page.keyboard.type(a, {delay: 20});
    await page.waitForTimeout(stepGapMs);
  }
  await pageShot(page, 'exact curves', [shot, shot]);
  await page.close();
}

// The file that a click on a button under the canvas downloads, with its name.
async function downloadOf(page, button) {
  const [download] =
      await Promise.all([page.waitForEvent('download', {timeout: settleMs}), page.click(button)]);
  const name = download.suggestedFilename();
  const bytes = readFileSync(await download.path());
  const focused = await page.evaluate(() => document.activeElement?.id);
  if (focused !== 'screen') fail(`after ${button} the focus is on "${focused}", not the canvas`);
  return {name, bytes};
}

function table(args) {
  const tool = path.join(path.dirname(replayTool), 'projectile-table');
  const run = spawnSync(tool, args, {encoding: 'utf8'});
  if (run.status !== 0) fail(`projectile-table ${args.join(' ')} ended with ${run.status}`);
  return run.stdout;
}

// "Save picture" gives the replay's shot of the menu; "Save numbers", with presets in the
// address, projectile-table's table of them. A bad preset is shown above the canvas and
// the program starts on its defaults.
async function checkSaves(browser, url, shots) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
  await page.goto(url + '?v0=25&model=1&damp=0.05');
  await pageShot(page, 'menu before saving', shots.menu);
  const picture = await downloadOf(page, '#save-picture');
  if (!/^projectile-\d{8}-\d{6}\.png$/.test(picture.name))
    fail(`the picture is named ${picture.name}`);
  if (!shots.menu.some((shot) => shot.equals(decodePng(picture.bytes).rgb)))
    fail('the saved picture is not the replay\'s shot of the menu');
  const numbers = await downloadOf(page, '#save-numbers');
  if (!/^projectile-\d{8}-\d{6}\.csv$/.test(numbers.name))
    fail(`the numbers are named ${numbers.name}`);
  if (numbers.bytes.toString() !== table(['--v0', '25', '--model', '1', '--damp', '0.05']))
    fail('the saved numbers are not projectile-table\'s table of the address\'s presets');
  if (await page.locator('#notice').isVisible()) fail('good presets gave a notice');
  console.log(`saves: ${picture.name} equals the shot, ${numbers.name} the table of the presets`);

  await page.goto(url + '?v0=25&model=x');
  await pageShot(page, 'menu after a bad preset', shots.menu);
  const notice = await page.locator('#notice').innerText();
  if (!/model/.test(notice) || !/'x'/.test(notice) || !/defaults/.test(notice))
    fail(`the notice of a bad preset does not say what is wrong: "${notice}"`);
  const defaults = await downloadOf(page, '#save-numbers');
  if (defaults.bytes.toString() !== table([]))
    fail('after a bad preset the program does not start on its defaults');
  console.log(`bad preset: "${notice}"`);
  await page.close();
}

// ---------------------------------------------------------------- the run

async function main() {
  const playwright = loadPlaywright();
  const chromium = findChromium();
  if (!playwright || !chromium) {
    console.log(
        'SKIPPED: ' + (chromium ? '' : 'chromium not found on PATH; ') +
        (playwright ? '' : 'playwright-core not installed in web/node_modules; ') +
        './setup.sh test installs Debian\'s chromium and runs npm ci in web/');
    return 77;
  }
  rmSync(workDir, {recursive: true, force: true});
  mkdirSync(workDir, {recursive: true});
  const server = await serveFolder(siteDir);
  const browser = await launchChromium(playwright, chromium);
  try {
    for (let attempt = 1; attempt <= 2; ++attempt) {
      const today = localDate();
      const shots = runReplay(today);
      await runPage(browser, server.url, shots);
      await checkDenseDisplay(browser, server.url, shots);
      await checkExactCurves(browser, server.url, today);
      await checkSaves(browser, server.url, shots);
      // The date shown is read when a screen is drawn: past midnight the run is made again.
      if (localDate() === today) break;
      if (attempt === 2) fail('the date changed during both runs');
    }
  } finally {
    await browser.close();
    await server.close();
  }
  console.log('every picture of the page equals the replay\'s');
  return 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error(`FAILED: ${error.message}`);
  process.exit(1);
});
