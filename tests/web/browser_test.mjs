// browser_test.mjs - the web page end to end in a real browser. Serves the built site on
// 127.0.0.1, opens it in Debian's chromium through playwright-core, presses keys and clicks
// like a user, and compares pictures of the canvas, pixel for pixel, with the shots that
// projectile-replay takes of the same steps on the same date. The canvas is shown at a
// whole scale: every display pixel must be a uniform block of scale x scale. The blinking
// cursor cell may be in either of its two forms: the replay takes every shot twice, one
// blink phase (1000 ticks) apart, and the page must equal one of them. The buttons under the
// canvas download the same picture and projectile-table's numbers of the address's presets.
//
// On a phone (playwright's device emulation: a small viewport with touch) the page must fit
// the width without sideways scrolling, offer its on-screen keys as buttons, and run a round
// by taps alone, its pictures again equal to the replay's. The live region must say the
// program's own texts, Ctrl+M then Tab must move the focus out of the canvas (in an iframe
// too), and a page without JavaScript, from a file, without WebAssembly or with a program
// that fails must say so. A table of measurements opened with "Open measurements", dropped
// onto the canvas or pasted into it is read as --data reads it: fitted under Lab data, it
// gives the replay's picture, and a bad one is said on the notice line.
//
// Usage: node browser_test.mjs SITE_DIR PATH/TO/projectile-replay WORK_DIR
// Exit: 0 every picture equal, 1 a difference or a failure, 77 skipped (no chromium or no
// playwright-core).
import {spawnSync} from 'node:child_process';
import {mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import {createRequire} from 'node:module';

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
const settleMs = 90000;   // the longest the page may take to reach the expected picture, on
                          // a machine busy with other work
const stepGapMs = 80;     // time for the program to take in a step before the next one
const tapGapTicks = 100;  // the same in the replay after a tap (50 ms of poll ticks)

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

// The round on a phone, by taps alone; the same kinds of step, and:
//   ['tap', X, Y]          a tap on the canvas at a display pixel (a click in the replay)
//   ['button', NAME]       a tap on the on-screen key NAME (the key in the replay)
//   ['keyboard', TEXT]     a tap on "Keyboard", then TEXT as a phone's keyboard types it
//   ['ended']              the program has ended (page only)
const phoneSteps = [
  ['tap', 40, 12],
  ['tap', 181, 245],
  ['keyboard', '30'],
  ['shot', 'phone-data', 100],
  ['button', 'Enter'],
  ['shot', 'phone-graphs', 4000],
  ['tap', 130, 12],
  ['tap', 471, 87],
  ['shot', 'phone-measure', 100],
  ['tap', 100, 300],
  ['tap', 310, 12],
  ['shot', 'phone-menu', 100],
  ['tap', 40, 12],
  ['button', 'Esc'],
  ['shot', 'phone-graphs-again', 4000],
  ['tap', 310, 12],
  ['tap', 400, 12],
  ['ended'],
];

// The on-screen keys, by accessible name, as the replay names the keys they send.
const onScreenKeys = {
  Enter: 'Enter',
  Esc: 'Esc',
  Tab: 'Tab',
  Backspace: 'Backspace',
  Up: 'Up',
  Down: 'Down',
  Left: 'Left',
  Right: 'Right',
};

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

function replayScript(list) {
  const lines = [];
  for (const [kind, a, b] of list) {
    if (kind === 'quit') break;
    if (kind === 'key') lines.push(`key ${a}`);
    if (kind === 'button') lines.push(`key ${onScreenKeys[a]}`);
    if (kind === 'type' || kind === 'keyboard') lines.push(`type ${a}`);
    if (kind === 'click') lines.push(`click ${a} ${b}`);
    // Each tap is taken in before the next, as the page's pause between steps lets it be.
    if (kind === 'tap') lines.push(`click ${a} ${b}`, `wait ${tapGapTicks}`);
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

function runReplay(date, list, args = []) {
  writeFileSync(path.join(workDir, 'replay.txt'), replayScript(list));
  const run = spawnSync(
      replayTool, ['--date', date, '--timeout', '300', ...args, 'replay.txt'],
      {cwd: workDir, encoding: 'utf8'});
  if (run.status !== 0) fail(`projectile-replay ended with ${run.status}: ${run.stderr}`);
  const shots = {};
  for (const [kind, name] of list) {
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

// The picture the program drew, as the canvas holds it (whatever its scale on the page).
async function canvasContents(page) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const png = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  return {rgb: decodePng(png).rgb, png};
}

// Polls the canvas until one picture equals either of the replay's two shots (the cursor may
// blink between two pictures, so no two in a row need be equal); after settleMs the last
// picture is kept for a look. `read` takes the picture: as shown (at a whole scale) or as the
// canvas holds it.
async function pageShot(page, name, expected, read = canvasPicture) {
  const deadline = Date.now() + settleMs;
  let previous = null;
  let pictures = 0;
  while (Date.now() < deadline) {
    const current = await read(page, name);
    ++pictures;
    if (expected.some((shot) => shot.equals(current.rgb))) {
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

// Records, before the page runs, every line that its live region comes to hold, the one it
// may already hold when the page's parsing ends (the program, loaded early, drew first).
function recordSpoken() {
  window.spokenLog = [];
  document.addEventListener('DOMContentLoaded', () => {
    const region = document.getElementById('spoken');
    if (region.textContent !== '') window.spokenLog.push(region.textContent);
    new MutationObserver(() => {
      if (region.textContent !== '') window.spokenLog.push(region.textContent);
    }).observe(region, {childList: true, characterData: true, subtree: true});
  });
}

async function waitForFirstPicture(frame) {
  await frame.waitForFunction(
      () => performance.getEntriesByName('projectile: first picture').length > 0, null,
      {timeout: settleMs});
}

// The live region says the line the program last wrote on its top strip.
async function checkSpoken(page, pattern, when) {
  try {
    await page.waitForFunction(
        (source) => window.spokenLog.some((line) => new RegExp(source).test(line)), pattern.source,
        {timeout: settleMs});
  } catch {
    fail(`${when}: the live region never said ${pattern}: ${
        JSON.stringify(await page.evaluate(() => window.spokenLog))}`);
  }
  const region = await page.evaluate(() => {
    const r = document.getElementById('spoken');
    return {live: r.getAttribute('aria-live'), last: window.spokenLog.at(-1)};
  });
  if (region.live !== 'polite') fail(`the live region is aria-live="${region.live}"`);
  console.log(`${when}: the live region says "${region.last}"`);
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
  await checkSpoken(page, /^INPUT SCREEN ERROR: Letters in Numeric field +1$/, 'field error');
}

// The canvas stays where it was and at its size from shot to shot, as the program opens
// and closes its menus: a picture that moves under the pointer takes a click or a tap
// elsewhere. Gives the canvas's box, to compare with at the next shot.
async function checkCanvasKept(page, name, before) {
  const box = await page.locator('#screen').boundingBox();
  if (before !== null && JSON.stringify(box) !== JSON.stringify(before))
    fail(`${name}: the canvas moved from ${JSON.stringify(before)} to ${JSON.stringify(box)}`);
  return box;
}

async function runPage(browser, url, shots) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1200}});
  await page.addInitScript(recordAudio);
  await page.addInitScript(recordSpoken);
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
  await checkSpoken(page, /^Set data$/, 'main menu');
  // Listening after the page, so that it sees whether the page kept each key for the program.
  await page.evaluate(() => {
    window.keysLeftToBrowser = [];
    window.addEventListener('keydown', (e) => {
      if (!e.defaultPrevented) window.keysLeftToBrowser.push(e.key);
    });
  });
  let shown = null;
  for (const [kind, a, b] of steps) {
    if (kind === 'shot') await pageShot(page, a, shots[a]);
    if (kind === 'shot') shown = await checkCanvasKept(page, a, shown);
    if (kind === 'shot' && a === 'banner') await checkSpoken(page, /^Vantor ver 6\.01/, 'banner');
    if (kind === 'shot' && a === 'measure')
      await checkSpoken(page, /^t = -?\d+\.\d\d s +: +x = -?\d+\.\d\d m/, 'measure');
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
      await browser.newPage({viewport: {width: 1400, height: 1200}, deviceScaleFactor: 1.5});
  await page.goto(url);
  await pageShot(page, 'menu at 1.5 device pixels a CSS pixel', shots.menu);
  await page.close();
}

// ---------------------------------------------------------------- a phone

const palette = [
  0x000000,
  0x0000aa,
  0x00aa00,
  0x00aaaa,
  0xaa0000,
  0xaa00aa,
  0xaa5500,
  0xaaaaaa,
  0x555555,
  0x5555ff,
  0x55ff55,
  0x55ffff,
  0xff5555,
  0xff55ff,
  0xffff55,
  0xffffff,
];

// Scaled by the nearest pixel, never smoothed: every device pixel inside the canvas as
// shown has a colour of the palette (the outermost two may take in the page around it).
async function checkCrisp(page) {
  const shown = decodePng(await page.locator('#screen').screenshot());
  const colors = new Set(palette);
  for (let y = 2; y < shown.height - 2; ++y) {
    for (let x = 2; x < shown.width - 2; ++x) {
      const i = (y * shown.width + x) * 3;
      const color = shown.rgb[i] << 16 | shown.rgb[i + 1] << 8 | shown.rgb[i + 2];
      if (!colors.has(color))
        fail(
            `phone: the canvas shows #${color.toString(16).padStart(6, '0')} at device ` +
            `pixel (${x}, ${y}): smoothed, not scaled by the nearest pixel`);
    }
  }
  console.log(`phone: the canvas is shown at ${shown.width}x${shown.height} device pixels, crisp`);
}

async function checkPhoneLayout(page) {
  const layout =
      await page.evaluate(() => ({
                            canvas: document.getElementById('screen').getBoundingClientRect(),
                            viewport: document.documentElement.clientWidth,
                            scroll: document.documentElement.scrollWidth,
                          }));
  const share = layout.canvas.width / layout.viewport;
  if (share < 0.9 || share > 1)
    fail(
        `phone: the canvas is ${layout.canvas.width} px wide, ${(100 * share).toFixed(1)} % ` +
        `of the viewport's ${layout.viewport} px`);
  if (Math.abs(layout.canvas.width * 3 - layout.canvas.height * 4) > 2)
    fail(`phone: the canvas is ${layout.canvas.width} x ${layout.canvas.height}, not 4:3`);
  if (layout.scroll > layout.viewport)
    fail(`phone: the page scrolls sideways (${layout.scroll} px in ${layout.viewport})`);
  console.log(`phone: the canvas is ${(100 * share).toFixed(1)} % of the viewport's width`);
  for (const name of [...Object.keys(onScreenKeys), 'Keyboard']) {
    const button = page.getByRole('button', {name, exact: true});
    if (!(await button.isVisible())) fail(`phone: no on-screen key named "${name}"`);
    const box = await button.boundingBox();
    if (box.width < 44 || box.height < 44)
      fail(`phone: the key "${name}" is ${box.width} x ${box.height} CSS px, under 44 x 44`);
  }
  console.log('phone: every on-screen key is a button of 44 x 44 CSS px or more');
}

async function tapAt(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(
      box.x + (x + 0.5) * box.width / displayWidth, box.y + (y + 0.5) * box.height / displayHeight);
}

// A phone's keyboard types into the field that "Keyboard" focuses, as input events alone.
async function typeOnPhone(page, text) {
  await page.getByRole('button', {name: 'Keyboard', exact: true}).tap();
  const focused = await page.evaluate(() => document.activeElement?.id);
  if (focused !== 'typing') fail(`phone: "Keyboard" left the focus on "${focused}"`);
  await page.keyboard.insertText(text);
}

async function checkPhone(browser, playwright, url, shots) {
  const context = await browser.newContext({...playwright.devices['Pixel 5']});
  const page = await context.newPage();
  await page.goto(url);
  await waitForFirstPicture(page);
  await checkPhoneLayout(page);
  await checkCrisp(page);
  for (const [kind, a, b] of phoneSteps) {
    if (kind === 'shot') await pageShot(page, a, shots[a], canvasContents);
    if (kind === 'tap') await tapAt(page, a, b);
    if (kind === 'button') await page.getByRole('button', {name: a, exact: true}).tap();
    if (kind === 'keyboard') await typeOnPhone(page, a);
    if (kind === 'ended')
      await page.locator('#ended').waitFor({state: 'visible', timeout: settleMs});
    await page.waitForTimeout(stepGapMs);
  }
  console.log('phone: a round by taps alone ended with Quit');
  await context.close();
}

// ---------------------------------------------------------------- no keyboard trap

async function focusedId(frame) { return frame.evaluate(() => document.activeElement?.id ?? ''); }

// Without Ctrl+M, Tab is the program's; after it the next Tab or Shift+Tab moves the focus
// and reaches the program no more than Ctrl+M itself did (which was Enter: the data screen).
async function checkTabInPage(browser, url) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
  await page.goto(url);
  await waitForFirstPicture(page);
  await page.keyboard.press('Tab');
  if ((await focusedId(page)) !== 'screen') fail('Tab without Ctrl+M left the canvas');
  await page.waitForTimeout(stepGapMs);
  const before = await canvasContents(page);
  await page.keyboard.press('Control+m');
  const note = await page.locator('#tab-note').innerText();
  if (!/Tab/.test(note)) fail(`Ctrl+M: the page does not say what the next Tab does: "${note}"`);
  await page.keyboard.press('Tab');
  if ((await focusedId(page)) === 'screen') fail('Ctrl+M, Tab: the focus stayed on the canvas');
  await page.waitForTimeout(4 * stepGapMs);
  if (!before.rgb.equals((await canvasContents(page)).rgb))
    fail('Ctrl+M, Tab: the program took a key');
  await page.locator('#screen').click({position: {x: 300, y: 600}});
  await page.keyboard.press('Control+m');
  await page.keyboard.press('Shift+Tab');
  const back = await page.evaluate(() => document.activeElement?.closest('#menu') ? 'menu' : '');
  if (back !== 'menu') fail('Ctrl+M, Shift+Tab: the focus did not go to the menu before the canvas');
  console.log('page: Ctrl+M, then Tab or Shift+Tab, moves the focus out of the canvas');
  await page.close();
}

// In an iframe of a course page, the focus goes on from the canvas to the course page's
// element after the iframe.
async function checkTabInFrame(browser, url) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1200}});
  await page.setContent(
      `<button id="before">before</button><iframe src="${url}" width="1350" height="1100">` +
      '</iframe><button id="after">after</button>');
  const frame = page.frames().find((f) => f.url() === url);
  await waitForFirstPicture(frame);
  await frame.locator('#screen').click({position: {x: 300, y: 600}});
  await page.keyboard.press('Tab');
  if ((await focusedId(frame)) !== 'screen') fail('iframe: Tab without Ctrl+M left the canvas');
  await page.keyboard.press('Control+m');
  await page.keyboard.press('Tab');
  if ((await focusedId(frame)) === 'screen')
    fail('iframe: Ctrl+M, Tab left the focus on the canvas');
  for (let tabs = 1; (await focusedId(page)) !== 'after'; ++tabs) {
    if (tabs === 10) fail('iframe: Tab never reached the course page\'s next element');
    await page.keyboard.press('Tab');
  }
  console.log('iframe: Ctrl+M, Tab leads the focus on to the course page');
  await page.close();
}

// ---------------------------------------------------------------- no dead ends

async function problemText(page, timeout) {
  await page.locator('#problem').waitFor({state: 'visible', timeout});
  return (await page.locator('#problem').innerText()).replace(/\s+/g, ' ');
}

async function checkWithoutScript(browser, playwright, url) {
  const context =
      await browser.newContext({...playwright.devices['Pixel 5'], javaScriptEnabled: false});
  const page = await context.newPage();
  await page.goto(url);
  const notice = page.locator('p.notice', {hasText: 'JavaScript'});
  const box = await notice.boundingBox();
  const height = page.viewportSize().height;
  if (box === null || box.y + box.height > height)
    fail(`without JavaScript the message is not within the first ${height} px: ${
        JSON.stringify(box)}`);
  console.log(`no JavaScript: "${(await notice.innerText()).slice(0, 60)}..." at the top`);
  await context.close();
}

async function checkFromFile(browser) {
  const page = await browser.newPage();
  const start = Date.now();
  await page.goto(pathToFileURL(path.join(path.resolve(siteDir), 'index.html')).href);
  const text = await problemText(page, 1000);
  if (!text.includes('python3 -m http.server') || !text.includes(path.resolve(siteDir)))
    fail(`from a file: the page does not give the command that serves it: "${text}"`);
  if (await page.locator('#screen').isVisible()) fail('from a file: a black canvas is shown');
  console.log(`from a file, after ${Date.now() - start} ms: "${text}"`);
  await page.close();
}

async function expectProblem(browser, url, pattern, prepare, when) {
  const page = await browser.newPage();
  await prepare(page);
  const text = await problemText(page, settleMs);
  if (!pattern.test(text)) fail(`${when}: the page says "${text}"`);
  console.log(`${when}: "${text}"`);
  await page.close();
}

async function checkFailures(browser, url) {
  await expectProblem(browser, url, /WebAssembly/, async (page) => {
    await page.addInitScript(() => delete window.WebAssembly);
    await page.goto(url);
  }, 'no WebAssembly');
  await expectProblem(browser, url, /could not start/, async (page) => {
    await page.route('**/projectile.wasm', (route) => route.fulfill({status: 404, body: ''}));
    await page.goto(url);
  }, 'no projectile.wasm');
  await expectProblem(browser, url, /stopped: .*the canvas refused the picture/, async (page) => {
    await page.goto(url);
    await waitForFirstPicture(page);
    await page.evaluate(() => {
      CanvasRenderingContext2D.prototype.putImageData = () => {
        throw new Error('the canvas refused the picture');
      };
    });
    await page.keyboard.press('s');
  }, 'the program aborted');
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
  const page = await browser.newPage({viewport: {width: 1400, height: 1200}});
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
  const page = await browser.newPage({viewport: {width: 1400, height: 1200}});
  await watchPolicy(page);
  await page.goto(url + '?v0=25&model=1&damp=0.05');
  await pageShot(page, 'menu before saving', shots.menu);
  const picture = await downloadOf(page, '#save-picture');
  if (!/^projectile-\d{8}-\d{6}\.png$/.test(picture.name))
    fail(`the picture is named ${picture.name}`);
  const saved = decodePng(picture.bytes);
  if (saved.colorType !== 3 || saved.depth !== 4)
    fail(
        `the saved picture is no 4-bit palette PNG (colour type ${saved.colorType}, ` +
        `${saved.depth} bits)`);
  if (!shots.menu.some((shot) => shot.equals(saved.rgb)))
    fail('the saved picture is not the replay\'s shot of the menu');
  const numbers = await downloadOf(page, '#save-numbers');
  if (!/^projectile-\d{8}-\d{6}\.csv$/.test(numbers.name))
    fail(`the numbers are named ${numbers.name}`);
  if (numbers.bytes.toString() !== table(['--v0', '25', '--model', '1', '--damp', '0.05']))
    fail('the saved numbers are not projectile-table\'s table of the address\'s presets');
  if (await page.locator('#notice').isVisible()) fail('good presets gave a notice');
  console.log(`saves: ${picture.name} equals the shot, ${numbers.name} the table of the presets`);

  // The notice takes a line above the canvas: a taller window keeps the whole scale.
  await page.setViewportSize({width: 1400, height: 1300});
  await page.goto(url + '?v0=25&model=x');
  await pageShot(page, 'menu after a bad preset', shots.menu);
  const notice = await page.locator('#notice').innerText();
  if (!/model/.test(notice) || !/'x'/.test(notice) || !/defaults/.test(notice))
    fail(`the notice of a bad preset does not say what is wrong: "${notice}"`);
  const defaults = await downloadOf(page, '#save-numbers');
  if (defaults.bytes.toString() !== table([]))
    fail('after a bad preset the program does not start on its defaults');
  console.log(`bad preset: "${notice}"`);
  await checkPolicyKept(page, 'saves');
  await page.close();
}

// ---------------------------------------------------------------- measurements

const sampleTable = path.join(
    path.dirname(fileURLToPath(import.meta.url)), '..', 'app', 'measurements', 'video-tracker.txt');

async function noticeSays(page, pattern, what) {
  await page.waitForFunction(
      (source) => new RegExp(source).test(document.getElementById('notice').innerText),
      pattern.source, {timeout: settleMs})
      .catch(async () => {
        fail(`${what}: the notice says "${await page.locator('#notice').innerText()}"`);
      });
}

// A table of four measurements pasted onto the canvas, focused first.
async function pasteTable(page) {
  await page.evaluate(() => {
    const paste = new DataTransfer();
    paste.setData('text/plain', 't\tx\n0\t1\n1\t2\n2\t2\n3\t1\n');
    const canvas = document.getElementById('screen');
    canvas.focus();
    canvas.dispatchEvent(
        new ClipboardEvent('paste', {clipboardData: paste, bubbles: true, cancelable: true}));
  });
}

// The coffee filter's table through the file input, fitted with its mass: the picture of the
// replay tool's --data run; then a bad table through the input, a drop and a paste.
async function checkMeasurements(browser, url, date) {
  writeFileSync(path.join(workDir, 'lab.txt'),
                'key L\nwait 100\nkey Enter\nwait 4000\nshot lab-a.png\nshot lab-b.png\n');
  const run = spawnSync(
      replayTool,
      ['--date', date, '--mass', '0.0011', '--data', sampleTable, '--timeout', '60', 'lab.txt'],
      {cwd: workDir, encoding: 'utf8'});
  if (run.status !== 0) fail(`projectile-replay --data ended with ${run.status}: ${run.stderr}`);
  const shot = decodePng(readFileSync(path.join(workDir, 'lab-a.png'))).rgb;
  const page = await browser.newPage({viewport: {width: 1400, height: 1200}});
  await watchPolicy(page);
  await page.goto(url + '?mass=0.0011');
  await waitForFirstPicture(page);
  await page.locator('#measurements-file').setInputFiles(sampleTable);
  await noticeSays(page, /^Read video-tracker\.txt: 40 measurements\./, 'file input');
  await page.locator('#screen').click({position: {x: 300, y: 600}});
  await page.keyboard.press('l');
  await page.waitForTimeout(4 * stepGapMs);
  await page.keyboard.press('Enter');
  await pageShot(page, 'lab data fitted', [shot, shot]);

  await page.locator('#measurements-file').setInputFiles(
      {name: 'bad.csv', mimeType: 'text/csv', buffer: Buffer.from('t,x\n0,1\n0.5,abc\n')});
  await noticeSays(page, /^bad\.csv:3: 'abc' in the column 'x' is not a number$/, 'bad table');
  await page.evaluate(() => {
    const drop = new DataTransfer();
    drop.items.add(new File(['time;height\n0;1,5\n0,1;1,4\n0,2;1,2\n'], 'dropped.csv'));
    document.getElementById('screen').dispatchEvent(
        new DragEvent('drop', {dataTransfer: drop, bubbles: true, cancelable: true}));
  });
  await noticeSays(page, /^Read dropped\.csv: 3 measurements\./, 'drop');
  await pasteTable(page);
  await noticeSays(page, /^Read the pasted table: 4 measurements\./, 'paste');
  await checkPolicyKept(page, 'measurements');
  console.log('measurements: the file input, a drop and a paste are read; a bad table is said');
  await page.close();
}

// ---------------------------------------------------------------- the program described

// Every text put into the status line, in order, from the page's start.
function recordStatus() {
  window.statusLog = [];
  new MutationObserver((records) => {
    for (const record of records) {
      const status = record.target.closest?.('#described-status');
      if (status && status.textContent) window.statusLog.push(status.textContent);
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
}

// The summary the replay tool's transcript gives for the same run, as the page words it.
function replaySummary(args) {
  writeFileSync(path.join(workDir, 'summary.txt'), 'key S\nkey Enter\nwait 3000\n');
  const run = spawnSync(replayTool, [...args, '--log', 'summary.log', 'summary.txt'],
                        {cwd: workDir, encoding: 'utf8'});
  if (run.status !== 0) fail(`projectile-replay ended with ${run.status}: ${run.stderr}`);
  const line = readFileSync(path.join(workDir, 'summary.log'), 'utf8')
                   .split('\n')
                   .find((l) => l.startsWith('describe summary '));
  const [topT, topX, lastT, lastX, speed] =
      line.split(' ').slice(2).map((v) => (Math.round(Number(v) * 100) / 100).toFixed(2));
  return `Run finished. Highest point ${topX} m at ${topT} s. Last point at ${lastT} s: ` +
         `position ${lastX} m, speed ${speed} m/s.`;
}

// A round through the page's buttons and fields alone, found by their roles and names as a
// screen reader finds them: Set data, V0 = 25 and the coefficient 0.05, Accept, the run's
// summary said once, three points of step mode, Help read line by line, Continue, Return
// and Quit.
async function checkDescribedRound(browser, url) {
  const page = await browser.newPage({viewport: {width: 1280, height: 800}});
  await page.addInitScript(recordStatus);
  await page.goto(url);
  const menu = page.getByRole('navigation', {name: 'Menu'});
  await menu.getByRole('button', {name: 'Set data'}).click({timeout: settleMs});
  // Each field is labelled with its unit.
  const v0 = page.getByRole('textbox', {name: 'Velocity v0 = (m/sec)', exact: true});
  await v0.fill('25');
  await v0.press('Enter');
  const damp = page.getByRole('textbox', {name: 'Damp. coef. b= (N-(s/m)**2)', exact: true});
  await damp.fill('0.05');
  await damp.press('Enter');
  // Longer than the field: refused in the page, nothing typed into the program.
  const mass = page.getByRole('textbox', {name: /mass/});
  await mass.fill('0.1234567');
  await mass.press('Enter');
  if ((await mass.getAttribute('aria-invalid')) !== 'true' ||
      !/at most 6 characters/.test(await page.locator('#field-note-1').innerText()))
    fail('a text longer than its field is not refused with a notice');
  await mass.fill('0.14');
  await mass.press('Enter');
  await page.getByRole('button', {name: 'Accept (Enter)'}).click();
  const expected = replaySummary(['--v0', '25', '--damp', '0.05']);
  await page.getByRole('status').filter({hasText: 'Run finished'}).waitFor({timeout: settleMs});
  const said = await page.locator('#described-status').innerText();
  if (said !== expected) fail(`the summary says "${said}", the replay "${expected}"`);
  // Step mode: each point said as it is reached, through the on-screen keys.
  await menu.getByRole('button', {name: 'Step'}).click();
  await page.getByRole('status').filter({hasText: 'Point 1 of 200'}).waitFor({timeout: settleMs});
  await page.getByRole('button', {name: 'On-screen keys'}).click();
  const right = page.getByRole('button', {name: 'Right', exact: true});
  await right.click();
  await page.getByRole('status').filter({hasText: 'Point 2 of 200'}).waitFor({timeout: settleMs});
  await right.click();
  const third = page.getByRole('status').filter({hasText: 'Point 3 of 200: t = 0.10 s'});
  await third.waitFor({timeout: settleMs});
  await page.getByRole('button', {name: 'Esc', exact: true}).click();
  await menu.getByRole('button', {name: 'Help'}).click({timeout: settleMs});
  const line = page.getByRole('region', {name: 'Screen text'})
                   .getByText('REPLOT: Redraws the graphs and reruns the animation.');
  await line.waitFor({timeout: settleMs});
  await page.getByRole('button', {name: 'Continue (Enter)'}).click();
  await menu.getByRole('button', {name: 'Return'}).click({timeout: settleMs});
  await menu.getByRole('button', {name: 'Quit'}).click({timeout: settleMs});
  await page.getByRole('status').filter({hasText: 'The program has ended'}).waitFor();
  const log = await page.evaluate(() => window.statusLog);
  const summaries = log.filter((text) => text.startsWith('Run finished')).length;
  if (summaries !== 1) fail(`the summary was said ${summaries} times in one run`);
  console.log(`described: a round by buttons and fields alone; "${said}"`);
  await page.close();
}

// A value that is no number: the alert says which field, and still says it 2 s later; no
// run has started and the fields are there to mend it; mending it ends the alert.
async function checkBadValue(browser, url) {
  const page = await browser.newPage({viewport: {width: 1280, height: 800}});
  await page.addInitScript(recordStatus);
  await page.goto(url);
  await page.getByRole('navigation', {name: 'Menu'}).getByRole('button', {name: 'Set data'})
      .click({timeout: settleMs});
  const v0 = page.getByRole('textbox', {name: 'Velocity v0 = (m/sec)', exact: true});
  await v0.fill('2x5');
  await v0.press('Enter');
  await page.getByRole('button', {name: 'Accept (Enter)'}).click();
  const alert = page.locator('#described-alert');
  await alert.filter({hasText: 'INPUT SCREEN ERROR'}).waitFor({timeout: settleMs});
  await page.waitForTimeout(2000);
  const still = await alert.innerText();
  if (!/INPUT SCREEN ERROR: Letters in Numeric field 5/.test(still) ||
      (await alert.getAttribute('role')) !== 'alert')
    fail(`a bad value: 2 s later the alert says "${still}"`);
  const log = await page.evaluate(() => window.statusLog);
  if (log.some((text) => text.startsWith('Run finished')) ||
      (await page.locator('#graphs li').count()) > 0)
    fail('a bad value: a run started');
  await v0.fill('25');
  await v0.press('Enter');
  await page.waitForFunction(() => document.getElementById('described-alert').textContent === '',
                             null, {timeout: settleMs});
  console.log(`described: a bad value's alert stands 2 s later: "${still}"`);
  await page.close();
}

// The loader carries no file system, and a file named on the Lab data screen is refused as
// a missing one, as the replay tool refuses a name that is not in its folder: the page has no
// files by name (its tables come through the file input, a drop or a paste), and nothing is
// read from elsewhere in its place.
async function checkNamedFile(browser, url, date) {
  const loader = await (await fetch(url + 'projectile.js')).text();
  if (/MEMFS|createDevice/.test(loader)) fail('the loader carries emscripten\'s file system');
  const keys = [['key', 'l'], ['type', 'run.csv'], ['key', 'Enter'], ['key', 'Enter']];
  const shots = runReplay(date, [...keys, ['shot', 'named-file', 100]]);
  const page = await browser.newPage({viewport: {width: 1400, height: 1200}});
  await page.goto(url);
  await waitForFirstPicture(page);
  await page.locator('#screen').focus();
  for (const [kind, a] of keys) {
    if (kind === 'key') await page.keyboard.press(browserKeys[a] ?? a);
    if (kind === 'type') await page.keyboard.type(a, {delay: 20});
    await page.waitForTimeout(stepGapMs);
  }
  await pageShot(page, 'a file named on the Lab data screen', shots['named-file']);
  await page.close();
}

// Every named control inside the first screenful, and each menu button 44 x 44 CSS px or
// more; the page does not scroll sideways.
async function checkInView(page, name, controls) {
  const {width, height} = await page.evaluate(
      () => ({width: document.documentElement.clientWidth, height: window.innerHeight}));
  for (const [label, locator] of controls) {
    const box = await locator.boundingBox();
    if (box === null || box.y < 0 || box.y + box.height > height + 0.5 ||
        box.x + box.width > width + 0.5)
      fail(`${name}: ${label} is not in the first screenful (${JSON.stringify(box)} in ` +
           `${width} x ${height})`);
  }
  const buttons = page.getByRole('navigation', {name: 'Menu'}).getByRole('button');
  for (let i = 0; i < (await buttons.count()); ++i) {
    const box = await buttons.nth(i).boundingBox();
    if (box.width < 44 || box.height < 44)
      fail(`${name}: a menu button is ${box.width} x ${box.height} CSS px, under 44 x 44`);
  }
  const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
  if (scroll > width) fail(`${name}: the page scrolls sideways`);
}

async function checkLayouts(browser, playwright, url) {
  const menuButtons = (page) => ['Set data', 'Graphs', 'Options', 'Help', 'Quit'].map(
      (name) => [name, page.getByRole('navigation', {name: 'Menu'}).getByRole('button', {name})]);
  const layouts = [
    ['phone in portrait', {...playwright.devices['Pixel 5']}, []],
    ['phone on its side', {...playwright.devices['Pixel 5 landscape']},
     [...Object.keys(onScreenKeys), 'Keyboard']],
    ['1400 x 1100', {viewport: {width: 1400, height: 1100}}, ['On-screen keys', 'Save picture',
                                                               'Save numbers']],
    ['1280 x 800', {viewport: {width: 1280, height: 800}}, ['On-screen keys', 'Save picture',
                                                             'Save numbers']],
  ];
  for (const [name, device, buttons] of layouts) {
    const context = await browser.newContext(device);
    const page = await context.newPage();
    await page.goto(url);
    await menuButtons(page)[0][1].waitFor({timeout: settleMs});
    await page.waitForTimeout(4 * stepGapMs);
    await checkInView(page, name, [
      ['the canvas', page.locator('#screen')], ...menuButtons(page),
      ...buttons.map((b) => [b, page.getByRole('button', {name: b, exact: true})]),
    ]);
    if (await page.locator('#help').isVisible())
      fail(`${name}: the page opens on its instructions, not folded under their disclosure`);
    console.log(`layout: ${name}: the menu, the canvas and ${buttons.length} buttons in view`);
    await context.close();
  }
}

// axe-core (web/node_modules, pinned in web/package-lock.json) on the main menu, the data
// screen and the graphs: no violation of WCAG 2.1 A or AA.
async function checkAxe(browser, url) {
  const require = createRequire(new URL('../../web/package.json', import.meta.url));
  // Evaluated through the browser's protocol, which the page's policy (no inline script)
  // does not govern, so the page is audited with its policy on.
  const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  const page = await browser.newPage({viewport: {width: 1280, height: 800}});
  await page.goto(url);
  const menu = page.getByRole('navigation', {name: 'Menu'});
  const audit = async (state) => {
    await page.evaluate(axeSource);
    const violations = await page.evaluate(async () => {
      const result = await window.axe.run(
          document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}});
      return result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target).join(', ')})`);
    });
    if (violations.length > 0) fail(`axe: ${state}: ${violations.join('; ')}`);
    console.log(`axe: ${state}: no WCAG 2.1 A or AA violation`);
  };
  await menu.getByRole('button', {name: 'Set data'}).waitFor({timeout: settleMs});
  await audit('the main menu');
  await menu.getByRole('button', {name: 'Set data'}).click();
  await page.getByRole('textbox', {name: /v0 =/}).waitFor();
  await audit('the data screen');
  await page.getByRole('button', {name: 'Accept (Enter)'}).click();
  await page.getByRole('status').filter({hasText: 'Run finished'}).waitFor({timeout: settleMs});
  await audit('the graphs');
  await page.close();
}

// The desktop's own options are no presets of the page: refused with the bad-preset notice.
async function checkDesktopOnlyOptions(browser, url) {
  const page = await browser.newPage({viewport: {width: 1280, height: 800}});
  for (const option of ['speak=1', 'data=run.csv']) {
    await page.goto(`${url}?${option}`);
    const notice = page.locator('#notice');
    await notice.waitFor({timeout: settleMs});
    const text = await notice.innerText();
    if (!text.includes(option.split('=')[0]) || !/defaults/.test(text))
      fail(`?${option}: the page does not refuse it with its notice: "${text}"`);
  }
  console.log('described: ?speak= and ?data= are refused with the bad-preset notice');
  await page.close();
}

// ---------------------------------------------------------------- hostile input

// The page keeps to its Content-Security-Policy: every violation is noted before the page's
// own scripts run.
async function watchPolicy(page) {
  await page.addInitScript(() => {
    window.policyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => {
      window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`);
    });
  });
}

async function checkPolicyKept(page, when) {
  const violations = await page.evaluate(() => window.policyViolations);
  if (violations.length > 0) fail(`${when}: the page broke its policy: ${violations.join('; ')}`);
}

// What the command line refuses the address refuses too, with a notice, and the program
// starts on its defaults; a NUL and an address far longer than any presets are refused
// before the program reads them.
async function checkAddressRefusals(browser, url) {
  const cases = [
    ['?exact=1&mass=0', /mass other than 0/],
    ['?exact=1&dt=-1', /step above 0/],
    ['?exact=1&model=3&damp=-1', /no exact solution/],
    ['?v0=1%00x', /"v0" holds a control character/],
    ['?ma=5', /unknown option '--ma=5'/],
    ['?mass=-1.2345678901234567e-300', /wider than its field/],
    ['?v0=' + '1'.repeat(800000), /characters long after its "\?", more than 4096/],
  ];
  for (const [query, said] of cases) {
    const page = await browser.newPage({viewport: {width: 1400, height: 1200}});
    await watchPolicy(page);
    // The test server takes no address of 800 KB; the page comes as any server's would.
    if (query.length > 4096) {
      await page.route((address) => address.href.length > 4096, (route) => route.fulfill(
          {path: path.join(siteDir, 'index.html'), contentType: 'text/html; charset=utf-8'}));
    }
    await page.goto(url + query);
    await waitForFirstPicture(page);
    const notice = page.locator('#notice');
    const text = (await notice.isVisible()) ? await notice.innerText() : '';
    const shown = query.length > 60 ? query.slice(0, 60) + '...' : query;
    if (!said.test(text) || !/defaults/.test(text))
      fail(`address ${shown}: the notice says "${text}"`);
    const numbers = await downloadOf(page, '#save-numbers');
    if (numbers.bytes.toString() !== table([]))
      fail(`address ${shown}: the program does not start on its defaults`);
    await checkPolicyKept(page, `address ${shown}`);
    console.log(`address ${shown}: "${text}"`);
    await page.close();
  }
}

// The page in the student's language. ?lang=de fetches the German catalogue (and the script
// that reads it), and only then: the first menu and the data screen on the canvas are the
// replay's under --lang de (the address's presets kept beside the language, the damping
// shown with a decimal comma), the page's own texts, the described fields and the run's
// summary are German, and <html lang> says so. The browser's own language does the same
// (French); an English start fetches no catalogue, and an unknown code gets the notice, then
// the English page.
async function checkLanguages(browser, url, date, shots) {
  const round = [['shot', 'menu', 100], ['key', 'd'], ['shot', 'data', 100]];  // D: Daten
  const german = runReplay(date, round, ['--lang', 'de', '--damp', '0.05']);
  const french = runReplay(date, round.slice(0, 1), ['--lang', 'fr']);
  const open = async (address, locale) => {
    const context = await browser.newContext({viewport: {width: 1400, height: 1200}, locale});
    const page = await context.newPage();
    await watchPolicy(page);
    const fetched = [];
    page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
    await page.goto(url + address);
    await waitForFirstPicture(page);
    const catalogues = () => fetched.filter((file) => file.includes('/locale/')).sort();
    const language = await page.evaluate(() => document.documentElement.lang);
    const button = await page.locator('#save-picture').innerText();
    const notice = page.locator('#notice');
    const said = (await notice.isVisible()) ? await notice.innerText() : '';
    return {context, page, catalogues, language, button, said};
  };
  const expect = (when, got, wanted) => {
    if (JSON.stringify(got) !== JSON.stringify(wanted))
      fail(`${when}: ${JSON.stringify(got)}, not ${JSON.stringify(wanted)}`);
  };

  const de = await open('?lang=de&damp=0.05', 'en-US');
  expect('?lang=de: <html lang>, the save button, the catalogues fetched',
         [de.language, de.button, de.catalogues()],
         ['de', 'Bild speichern', ['/locale/de.mo', '/locale/language.js']]);
  await pageShot(de.page, '?lang=de: first menu', german.menu);
  const captions = await de.page.locator('#menu button').allInnerTexts();
  if (captions[0] !== 'Daten') fail(`?lang=de: the described menu is ${captions.join(', ')}`);
  await de.page.keyboard.press('d');
  await pageShot(de.page, '?lang=de: data screen', german.data);
  await de.page.locator('#fields input').last().waitFor({timeout: settleMs});
  const values = await de.page.locator('#fields input').evaluateAll(
      (inputs) => inputs.map((input) => input.value));
  const labels = await de.page.locator('#fields label').allInnerTexts();
  if (!values.includes('0,05') || !labels.some((label) => label.startsWith('D\u00e4mpfung')))
    fail(`?lang=de: the fields are ${labels.join(', ')} and hold ${values.join(' ')}`);
  await de.page.keyboard.press('Enter');
  await de.page.locator('#described-status', {hasText: /^Lauf beendet\. H\u00f6chster Punkt -?\d+,\d\d m/})
      .waitFor({timeout: settleMs});
  // A name with a letter beyond ASCII goes to the program and comes back whole.
  await pasteTable(de.page);
  await noticeSays(de.page, /^Gelesen: die eingef\u00fcgte Tabelle, 4 Messwerte\./, '?lang=de: paste');
  await checkPolicyKept(de.page, '?lang=de');
  console.log(`?lang=de: ${captions.join(', ')}; "${
      await de.page.locator('#described-status').innerText()}"; "${
      await de.page.locator('#notice').innerText()}"`);
  await de.context.close();

  const fr = await open('', 'fr-FR');
  expect('a French browser: <html lang>, the save button, the catalogues fetched',
         [fr.language, fr.button, fr.catalogues()],
         ['fr', 'Enregistrer l\'image', ['/locale/fr.mo', '/locale/language.js']]);
  await pageShot(fr.page, 'a French browser: first menu', french.menu);
  await fr.context.close();

  for (const [address, locale, notice] of [['', 'en-US', ''], ['?lang=xx', 'de-DE', /"xx" is not one of/]]) {
    const en = await open(address, locale);
    const when = `${address || 'an English browser'} (${locale})`;
    expect(`${when}: <html lang>, the save button, the catalogues fetched`,
           [en.language, en.button, en.catalogues()], ['en', 'Save picture', []]);
    if (notice ? !notice.test(en.said) : en.said !== '') fail(`${when}: the notice says "${en.said}"`);
    await pageShot(en.page, `${when}: first menu`, shots.menu);
    await checkPolicyKept(en.page, when);
    await en.context.close();
  }
}

// An input method that composes (kana, then kanji) and a character that is not ASCII send
// nothing and take nothing back; full-width digits count as digits. V0 typed so is 12.
async function checkComposedTyping(browser, url) {
  const page = await browser.newPage({viewport: {width: 1400, height: 1100}});
  await watchPolicy(page);
  await page.goto(url);
  await waitForFirstPicture(page);
  for (const key of ['s', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(stepGapMs);
  }
  await page.click('#show-keys');
  await page.click('#keyboard');
  const client = await page.context().newCDPSession(page);
  const compose = (text) =>
    client.send('Input.imeSetComposition', {text, selectionStart: text.length,
                                            selectionEnd: text.length});
  await compose('\u304b');                                 // kana being composed
  await client.send('Input.insertText', {text: '\u6f22'});  // committed as a kanji
  await client.send('Input.insertText', {text: '\u00e9'});  // not ASCII, not composed
  await compose('\uff11');                                 // full-width 1
  await compose('\uff11\uff12');                           // and 2
  await client.send('Input.insertText', {text: '\uff11\uff12'});
  await page.waitForTimeout(stepGapMs);
  await page.click('#keyboard');  // the focus back to the canvas
  await page.keyboard.press('Enter');
  await page.waitForTimeout(4000);
  const numbers = await downloadOf(page, '#save-numbers');
  if (numbers.bytes.toString() !== table(['--v0', '12']))
    fail('composed typing: V0 is not 12: ' + numbers.bytes.toString().split('\n')[1]);
  await checkPolicyKept(page, 'composed typing');
  console.log('composed typing: kana, a kanji and an accent sent nothing; V0 typed as 12');
  await page.close();
}

// The test server answers an address it cannot decode with 400.
async function checkServerRefusesBadEscapes(url) {
  const response = await fetch(url + '%E0%A4%A');
  if (response.status !== 400) fail(`the server answered ${response.status} to a bad escape`);
  console.log('server: a malformed percent-escape is answered 400');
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
      const shots = runReplay(today, steps);
      await runPage(browser, server.url, shots);
      await checkDenseDisplay(browser, server.url, shots);
      await checkPhone(browser, playwright, server.url, runReplay(today, phoneSteps));
      await checkExactCurves(browser, server.url, today);
      await checkSaves(browser, server.url, shots);
      await checkMeasurements(browser, server.url, today);
      await checkLanguages(browser, server.url, today, shots);
      // The date shown is read when a screen is drawn: past midnight the run is made again.
      if (localDate() === today) break;
      if (attempt === 2) fail('the date changed during both runs');
    }
    await checkTabInPage(browser, server.url);
    await checkTabInFrame(browser, server.url);
    await checkWithoutScript(browser, playwright, server.url);
    await checkFromFile(browser);
    await checkFailures(browser, server.url);
    await checkDescribedRound(browser, server.url);
    await checkBadValue(browser, server.url);
    await checkNamedFile(browser, server.url, localDate());
    await checkLayouts(browser, playwright, server.url);
    await checkAxe(browser, server.url);
    await checkDesktopOnlyOptions(browser, server.url);
    await checkAddressRefusals(browser, server.url);
    await checkComposedTyping(browser, server.url);
    await checkServerRefusesBadEscapes(server.url);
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
