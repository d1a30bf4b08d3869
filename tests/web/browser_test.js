// SPDX-License-Identifier: MIT
// The game in a real browser: Debian's chromium, headless, driven through playwright-core.
//
//   node tests/web/browser_test.js WEB_DIR NATIVE_PIRAMELO SCRIPT
//
// WEB_DIR is the browser build (index.html, piramelo.js, piramelo.wasm), served here on the
// loopback; NATIVE_PIRAMELO is the desktop program, whose headless run of SCRIPT gives the trace
// the frame log and the QZ.SCO that the page must give too. Every check starts a browser with a profile of its
// own, so that no score table leaks from one into the next. Exit code 0 when every check passes.
'use strict';

const {chromium} = require('playwright-core');
const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [webDir, nativeProgram, scriptFile] = process.argv.slice(2);
if (require.main === module && (!webDir || !nativeProgram || !scriptFile)) {
  console.error('usage: node browser_test.js WEB_DIR NATIVE_PIRAMELO SCRIPT');
  process.exit(2);
}

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SCRIPT_URL = '/test-script/' + path.basename(scriptFile || '');
// The pyramid's faces on the title, in palette 1: cyan and magenta.
const CYAN = [0x00, 0xaa, 0xaa];
const MAGENTA = [0xaa, 0x00, 0xaa];
const LEAST_FACE_PIXELS = 1000;
const GAME_TIMEOUT_MS = 180000;

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
};

// --- The page's server and the browser --------------------------------------------------------

function serve() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file;
    if (url.pathname === SCRIPT_URL)
      file = scriptFile;
    else
      file = path.join(webDir, url.pathname === '/' ? 'index.html' : url.pathname);
    if (!path.resolve(file).startsWith(path.resolve(webDir)) && file !== scriptFile) file = '';
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'text/plain'});
      response.end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

// `device`: playwright's description of a phone or tablet (screen, touch), none for a desktop.
async function openBrowser(device = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'piramelo-browser-'));
  const context = await chromium.launchPersistentContext(profile, {
    ...device,
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--headless',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.text().startsWith('piramelo: cannot write the shot'))
      errors.push(message.text());
  });
  return {
    page,
    errors,
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// --- What the page shows and writes -----------------------------------------------------------

function traceRecords(page) {
  return page.evaluate(
      () => window.piramelo.trace()
                .split('\n')
                .filter((line) => line.length > 0)
                .map((line) => JSON.parse(line)));
}

async function waitForRecord(page, test, what) {
  const deadline = Date.now() + GAME_TIMEOUT_MS;
  for (;;) {
    const records = await traceRecords(page);
    const found = records.find(test);
    if (found) return found;
    if (Date.now() > deadline) throw new Error('no trace record: ' + what);
    await page.waitForTimeout(100);
  }
}

function countColours(page, colours) {
  return page.evaluate((wanted) => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const counts = wanted.map(() => 0);
    for (let i = 0; i < data.length; i += 4) {
      wanted.forEach((c, n) => {
        if (data[i] === c[0] && data[i + 1] === c[1] && data[i + 2] === c[2]) ++counts[n];
      });
    }
    return counts;
  }, colours);
}

async function waitForTitle(page) {
  const deadline = Date.now() + GAME_TIMEOUT_MS;
  for (;;) {
    const [cyan, magenta] = await countColours(page, [CYAN, MAGENTA]);
    if (cyan >= LEAST_FACE_PIXELS && magenta >= LEAST_FACE_PIXELS) return;
    if (Date.now() > deadline) throw new Error(`no pyramid on the title (${cyan}, ${magenta})`);
    await page.waitForTimeout(100);
  }
}

async function waitForEnd(page) {
  await page.waitForFunction(() => window.piramelo && window.piramelo.exitCode !== null, null, {
    timeout: GAME_TIMEOUT_MS,
  });
  return page.evaluate(() => window.piramelo.exitCode);
}

function readScoreFile(page) {
  return page.evaluate(() => {
    const FS = window.Module && window.Module.FS;
    if (!FS || !FS.analyzePath('/scores/QZ.SCO').exists) return null;
    return Array.from(FS.readFile('/scores/QZ.SCO'));
  });
}

async function waitForScoreFile(page, expected) {
  const deadline = Date.now() + GAME_TIMEOUT_MS;
  let bytes = null;
  while (Date.now() < deadline) {
    bytes = await readScoreFile(page);
    if (bytes !== null) break;
    await page.waitForTimeout(100);
  }
  assert.deepEqual(Buffer.from(bytes || []), expected, 'QZ.SCO after the reload');
}

// --- The native run that the page must match --------------------------------------------------

function nativeRun() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'piramelo-native-'));
  const trace = path.join(dir, 'trace.jsonl');
  const frameLog = path.join(dir, 'frames.log');
  childProcess.execFileSync(
      path.resolve(nativeProgram),
      [
        '--headless', '--script', path.resolve(scriptFile), '--trace', trace, '--frame-log', frameLog,
        '--dir', dir
      ],
      {cwd: dir, stdio: ['ignore', 'ignore', 'ignore']});
  const result = {
    trace: fs.readFileSync(trace, 'utf8'),
    frameLog: fs.readFileSync(frameLog, 'utf8'),
    scores: fs.readFileSync(path.join(dir, 'QZ.SCO')),
  };
  fs.rmSync(dir, {recursive: true, force: true});
  return result;
}

// The game places the canvas by the window's rule: whole multiples of the old monitor's pixels
// (3 x 4 or more) when they fit, else the 4:3 shape; and follows the page when it is resized.
async function checkPicturePlacement(page) {
  const placement = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const ratio = window.devicePixelRatio || 1;
    return [parseFloat(canvas.style.width) * ratio, parseFloat(canvas.style.height) * ratio];
  });
  const fits = ([width, height]) => {
    const across = width / 320;
    const down = height / 200;
    const whole = Number.isInteger(across) && across >= 3 && down === Math.floor((across * 6 + 2) / 5);
    return whole || Math.abs(width * 3 - height * 4) <= 4;
  };
  const first = await placement();
  assert.ok(first[0] > 0 && fits(first), `the picture's first place ${first}`);
  await page.setViewportSize({width: 700, height: 600});
  const deadline = Date.now() + GAME_TIMEOUT_MS;
  let resized = await placement();
  while (resized[0] === first[0] && Date.now() < deadline) {
    await page.waitForTimeout(50);
    resized = await placement();
  }
  assert.ok(resized[0] !== first[0] && fits(resized), `the picture after a resize ${resized}`);
}

// --- The checks -------------------------------------------------------------------------------

async function titleAndKeys(base) {
  const browser = await openBrowser();
  try {
    const {page} = browser;
    await page.goto(base + '/index.html');
    await waitForTitle(page);
    await checkPicturePlacement(page);
    await page.keyboard.press('Space');
    await waitForRecord(page, (r) => r.ev === 'menu', 'the menu after Space');
    await page.keyboard.press('Escape');
    await waitForRecord(page, (r) => r.ev === 'game' && r.demo === false, 'a game after Esc');
    // The game opens on the bonus and pause screen, which waits for the space bar.
    await waitForRecord(page, (r) => r.ev === 'bonus', 'the pause before the first round');
    await page.keyboard.press('Space');
    await waitForRecord(page, (r) => r.ev === 'turn' && !r.demo, 'the game\'s first turn');
    // The first key press started the page's audio; the game's speaker has played into it since.
    assert.ok((await page.evaluate(() => window.piramelo.soundBlocks)) > 0, 'sound played');
    // The keypad gives its digit whatever Num Lock says, as on the desktop.
    await page.keyboard.press('Numpad8');
    await waitForRecord(page, (r) => r.ev === 'turn' && r.key === '8', 'a turn taking keypad 8');
    assert.deepEqual(browser.errors, [], 'errors on the page');
  } finally {
    await browser.close();
  }
}

// The Pause key at the pause before the first round: the canvas dims (the board's cyan is gone)
// and the space bar that goes on is not the game's, so the next one is needed to play.
async function pauseKey(base) {
  const browser = await openBrowser();
  try {
    const {page} = browser;
    await page.goto(base + '/index.html');
    await waitForTitle(page);
    await page.keyboard.press('Space');
    await waitForRecord(page, (r) => r.ev === 'menu', 'the menu after Space');
    await page.keyboard.press('Escape');
    await waitForRecord(page, (r) => r.ev === 'bonus', 'the pause before the first round');
    await page.keyboard.press('Pause');
    await page.waitForTimeout(500);
    const [cyan] = await countColours(page, [CYAN]);
    assert.equal(cyan, 0, 'the picture dimmed while paused');
    await page.keyboard.press('Space');
    await page.waitForTimeout(1500);
    const turns = (await traceRecords(page)).filter((r) => r.ev === 'turn');
    assert.equal(turns.length, 0, 'the space bar that ended the pause reached the game');
    await page.keyboard.press('Space');
    await waitForRecord(page, (r) => r.ev === 'turn', 'a turn after the next space bar');
    assert.deepEqual(browser.errors, [], 'errors on the page');
  } finally {
    await browser.close();
  }
}

// Opens the replay: chosen as a file on the page, or named in the address.
async function startReplay(page, base, how) {
  if (how === 'file') {
    await page.goto(base + '/index.html?unpaced=1');
    await page.waitForFunction(() => window.piramelo && window.piramelo.running);
    await Promise.all([page.waitForNavigation(), page.setInputFiles('#script-file', scriptFile)]);
  } else {
    await page.goto(`${base}/index.html?script=${encodeURIComponent(SCRIPT_URL)}`);
  }
}

async function replayAndReload(base, native, how) {
  const browser = await openBrowser();
  try {
    const {page} = browser;
    await startReplay(page, base, how);
    assert.equal(await waitForEnd(page), 0, 'the replay\'s exit code');
    const trace = await page.evaluate(() => window.piramelo.trace());
    assert.equal(trace, native.trace, 'the page\'s trace and the native headless trace');
    // The replay entered a name; the table must come back from the browser's storage.
    await page.goto(base + '/index.html');
    await waitForScoreFile(page, native.scores);
    assert.deepEqual(browser.errors, [], 'errors on the page');
  } finally {
    await browser.close();
  }
}

// The page draws the pictures the native run computes, frame by frame.
async function frameLogOfAReplay(base, native) {
  const browser = await openBrowser();
  try {
    const {page} = browser;
    await page.goto(
        `${base}/index.html?unpaced=1&frame-log=1&script=${encodeURIComponent(SCRIPT_URL)}`);
    assert.equal(await waitForEnd(page), 0, 'the replay\'s exit code');
    const frameLog = await page.evaluate(() => window.piramelo.frameLog());
    assert.ok(native.frameLog.split('\n').length > 100, 'the native frame log\'s length');
    assert.equal(frameLog, native.frameLog, 'the page\'s frame log and the native headless one');
    assert.deepEqual(browser.errors, [], 'errors on the page');
  } finally {
    await browser.close();
  }
}

async function storageFailure(base) {
  const browser = await openBrowser();
  try {
    const {page} = browser;
    // As in a browser whose storage is switched off for the page.
    await page.addInitScript(() => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('storage switched off', 'SecurityError');
      };
    });
    await page.goto(base + '/index.html');
    assert.equal(await waitForEnd(page), 1, 'the exit code after the error report');
    const report = await page.evaluate(() => document.getElementById('log').textContent);
    assert.match(report, /QZ\.SCO: cannot read the browser's storage: storage switched off/);
  } finally {
    await browser.close();
  }
}

async function storageFailureOnSave(base) {
  const browser = await openBrowser();
  try {
    const {page} = browser;
    // The storage reads, but every write to it fails, as on a full disk.
    await page.addInitScript(() => {
      IDBObjectStore.prototype.put = () => {
        throw new DOMException('storage full', 'QuotaExceededError');
      };
    });
    await page.goto(`${base}/index.html?unpaced=1&script=${encodeURIComponent(SCRIPT_URL)}`);
    assert.equal(await waitForEnd(page), 1, 'the exit code after the error report');
    const report = await page.evaluate(() => document.getElementById('log').textContent);
    assert.match(report, /QZ\.SCO: cannot write/);
    const records = await traceRecords(page);
    assert.ok(!records.some((r) => r.ev === 'saved'), 'a save reported as done');
  } finally {
    await browser.close();
  }
}

// The replay the page kept of the scripted game verifies natively, and the page watches it with
// the viewer's keys.
async function replaySavedAndWatched(base) {
  const browser = await openBrowser();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'piramelo-page-replay-'));
  try {
    const {page} = browser;
    await page.goto(`${base}/index.html?unpaced=1&script=${encodeURIComponent(SCRIPT_URL)}`);
    assert.equal(await waitForEnd(page), 0, 'the scripted game\'s exit code');
    const replays = await page.evaluate(() => {
      const FS = window.Module.FS;
      return FS.readdir('/scores/replays')
          .filter((name) => name.endsWith('.replay'))
          .map((name) => [name, Array.from(FS.readFile('/scores/replays/' + name))]);
    });
    assert.equal(replays.length, 1, 'the replays the page kept');
    const file = path.join(dir, replays[0][0]);
    fs.writeFileSync(file, Buffer.from(replays[0][1]));
    const said = childProcess.execFileSync(path.resolve(nativeProgram), ['--verify', file], {
      encoding: 'utf8',
    });
    assert.match(said, /: verified: /, 'the native check of the page\'s replay');

    await page.goto(base + '/index.html');
    await page.waitForFunction(() => window.piramelo && window.piramelo.running);
    await Promise.all([page.waitForNavigation(), page.setInputFiles('#replay-file', file)]);
    await page.waitForFunction(() => document.title.startsWith('Piramelo - watching'), null, {
      timeout: GAME_TIMEOUT_MS,
    });
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(() => document.title.endsWith('(2x)'), null, {
      timeout: GAME_TIMEOUT_MS,
    });
    await page.keyboard.press('Escape');
    assert.equal(await waitForEnd(page), 0, 'the exit code after Esc');
    assert.deepEqual(browser.errors, [], 'errors on the page');
  } finally {
    await browser.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// --- Figures (printed, never failed: this machine's clocks are shared) ---------------------------

// The share of a core the page's main thread took over `millis`, from the browser's own count.
async function mainThreadShare(page, millis) {
  const client = await page.context().newCDPSession(page);
  await client.send('Performance.enable');
  const taskSeconds = async () => {
    const {metrics} = await client.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const before = await taskSeconds();
  const started = Date.now();
  await page.waitForTimeout(millis);
  const share = (await taskSeconds() - before) / ((Date.now() - started) / 1000);
  await client.detach();
  return 100 * share;
}

// The whole page gzipped, counted as scripts/page_figures.py counts it: every file the service
// worker keeps and the service worker itself, as the build stored them gzipped (the images as
// they are), in KB of 1000 bytes.
function downloadSize() {
  const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8');
  const names = JSON.parse(worker.match(/^const FILES = (\[.*\]);$/m)[1]).concat(['sw.js']);
  let total = 0;
  for (const name of names) {
    const file = path.join(webDir, name);
    total += fs.statSync(fs.existsSync(file + '.gz') ? file + '.gz' : file).size;
  }
  return total;
}

// The title's wait (from about 4 s to 13 s after the start) and the menu's (9.5 s).
async function printFigures(base) {
  const browser = await openBrowser();
  try {
    const {page} = browser;
    await page.goto(base + '/index.html');
    await waitForTitle(page);
    await page.waitForTimeout(3000);
    const title = await mainThreadShare(page, 5000);
    await page.keyboard.press('Space');
    await waitForRecord(page, (r) => r.ev === 'menu', 'the menu after Space');
    await page.waitForTimeout(1000);
    const menu = await mainThreadShare(page, 5000);
    const kb = downloadSize() / 1000;
    console.log('figures (noisy: a shared machine):');
    console.log(`  page, the title waiting: ${title.toFixed(2)}% of a core    goal under 2%`);
    console.log(`  page, the menu waiting:  ${menu.toFixed(2)}% of a core    goal under 2%`);
    console.log(`  page download, gzipped:  ${kb.toFixed(1)} KB    goal under 170 KB`);
  } finally {
    await browser.close();
  }
}

const CHECKS = [
  [
    'a storage that fails on a save stops the game with its error report',
    (base) => storageFailureOnSave(base)
  ],
  ['a storage that fails stops the game with its error report', (base) => storageFailure(base)],
  ['the title shows and keys start a game', (base) => titleAndKeys(base)],
  ['the Pause key holds the game under a dimmed picture', (base) => pauseKey(base)],
  [
    'a script replayed unpaced writes the frame log of the native run',
    (base, native) => frameLogOfAReplay(base, native)
  ],
  [
    'a script chosen as a file replays unpaced as the native run, and its score survives a reload',
    (base, native) => replayAndReload(base, native, 'file'),
  ],
  [
    'the replay the page keeps of a game verifies natively and is watched on the page',
    (base) => replaySavedAndWatched(base),
  ],
  [
    'a script named in the address replays in real time as the native run',
    (base, native) => replayAndReload(base, native, 'address'),
  ],
];

// Runs each [name, check] with `args`, printing ok or FAIL; returns how many failed.
async function runChecks(checks, ...args) {
  let failed = 0;
  for (const [name, check] of checks) {
    const started = Date.now();
    try {
      await check(...args);
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      ++failed;
      console.log(
          `FAIL ${name}\n     ${String(error.message || error).split('\n').join('\n     ')}`);
    }
  }
  return failed;
}

async function main() {
  const native = nativeRun();
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const failed = await runChecks(CHECKS, base, native);
  await printFigures(base).catch((error) => console.log(`figures: none (${error.message})`));
  server.close();
  console.log(failed === 0 ? 'all browser checks passed' : `${failed} browser check(s) failed`);
  process.exit(failed === 0 ? 0 : 1);
}

// The phone's and tablet's checks (touch_test.js) run in the same browser, the same way.
module.exports = {openBrowser, traceRecords, waitForRecord, waitForTitle, readScoreFile, runChecks};

if (require.main === module) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}
