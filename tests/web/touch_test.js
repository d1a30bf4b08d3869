// SPDX-License-Identifier: MIT
// The page on a phone and a tablet, in Debian's chromium with touch emulation, served by
// `make serve`'s own server:
//
//   node tests/web/touch_test.js WEB_DIR SHOT_DIR
//
// A whole game by touch from the title to a name typed through the phone's keyboard and the
// table, upright on a phone and sideways on a tablet, with only the keys each screen reads on
// offer; the first visit's transfer, the manifest, the service worker and an offline start;
// a new build taking over at the next start and not in the middle of a game. Shots of the phone
// go to SHOT_DIR for a person to look at. Exit code 0 when every check passes.
'use strict';

const {devices} = require('playwright-core');
const assert = require('assert/strict');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const {openBrowser, traceRecords, waitForRecord, waitForTitle, readScoreFile, runChecks} =
    require('./browser_test.js');

const [webDir, shotDir] = process.argv.slice(2);
if (!webDir || !shotDir) {
  console.error('usage: node touch_test.js WEB_DIR SHOT_DIR');
  process.exit(2);
}

const ROOT = path.resolve(__dirname, '..', '..');
const PHONE = devices['Pixel 5'];
const TABLET = devices['Galaxy Tab S4 landscape'];
const FIRST_VISIT_LIMIT = 260000;
const WAIT_MS = 180000;
const CHECK_MS = 420000;
// How long one look into the page may take before it is tried again.
const LOOK_MS = 10000;
// How long a start may take before it counts as stalled.
const STALLED_START_MS = 45000;
// Typed on the phone's keyboard: a letter at a time, a word completed, a letter taken back.
const NAME = 'Jo\u00e3o A\u00e7a\u00ed';
// The name in QZ.SCO: its bytes in the old Portuguese code page.
const NAME_BYTES = [0x4a, 0x6f, 0x84, 0x6f, 0x20, 0x41, 0x87, 0x61, 0xa1];

// The keys each screen reads, as the game's screens read them: what the touch controls must
// offer there, and nothing else.
const OFFERED = {
  title: ['key-space'],
  menu: ['key-c', 'key-esc', 'key-i', 'key-j', 'key-k', 'key-q'],
  pause: ['key-space'],
  turn: ['jump-ll', 'jump-lr', 'jump-ul', 'jump-ur'],
  ask: ['key-n', 'key-y'],
  line: ['key-enter', 'key-keyboard'],
  colors: ['key-b', 'key-esc', 'key-p'],
};

// --- make serve's server ------------------------------------------------------------------

// Starts scripts/serve_page.py on a free port; `requests` collects the lines it prints, one
// for each request: method, path, status, encoding, bytes.
function startServer(dir) {
  const child = childProcess.spawn(
      'python3', [path.join(ROOT, 'scripts', 'serve_page.py'), '--port', '0', dir],
      {stdio: ['ignore', 'pipe', 'inherit']});
  const server = {requests: [], stop: () => child.kill(), base: null};
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    child.on('exit', (code) => {
      if (!server.base) reject(new Error(`serve_page.py ended (${code})`));
    });
    readline.createInterface({input: child.stdout}).on('line', (line) => {
      const address = /^serving .* at (http:\S+)\/$/.exec(line);
      if (address) {
        server.base = address[1];
        resolve(server);
        return;
      }
      const request = /^(\S+) (\S+) (\d+) (\S+) (\d+)$/.exec(line);
      if (!request) {
        console.log(`     serve_page.py: ${line}`);
        return;
      }
      const [, method, file, status, encoding, bytes] = request;
      server.requests.push({method, file, status: Number(status), encoding, bytes: Number(bytes)});
    });
  });
}

// --- What the touch controls offer -----------------------------------------------------------

function offered(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('button.jump, #touch-keys button'))
                                 .filter((b) => !b.hidden && !b.disabled && b.offsetParent !== null)
                                 .map((b) => b.id)
                                 .sort());
}

async function waitForPoint(page, point) {
  await page.waitForFunction((p) => window.piramelo.screen === p, point, {timeout: WAIT_MS});
  assert.deepEqual(await offered(page), OFFERED[point], `the controls offered at ${point}`);
}

// The whole page in the window, no scrolling; the picture of the old monitor's shape; every
// control at least 44 px, inside the window, clear of the picture, where thumbs reach it: below
// the picture when upright, beside it when sideways.
async function checkLayout(page, upright) {
  const layout = await page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
              height: r.height};
    };
    return {
      width: innerWidth,
      height: innerHeight,
      scrollWidth: document.documentElement.scrollWidth,
      scrollHeight: document.documentElement.scrollHeight,
      picture: box(document.getElementById('screen')),
      jumps: Array.from(document.querySelectorAll('button.jump')).map(box),
    };
  });
  assert.ok(layout.scrollWidth <= layout.width && layout.scrollHeight <= layout.height,
            `the page scrolls: ${JSON.stringify(layout)}`);
  const {picture} = layout;
  const ratio = (picture.width * 3) / (picture.height * 4);
  // Whole multiples (3 x 4 a pixel, 4 x 5...) come within a few per cent of 4:3.
  assert.ok(picture.width > 0 && Math.abs(ratio - 1) < 0.12, `the picture ${JSON.stringify(picture)}`);
  for (const jump of layout.jumps) {
    const where = JSON.stringify(jump);
    assert.ok(jump.width >= 44 && jump.height >= 44, `a jump button is small: ${where}`);
    assert.ok(jump.left >= 0 && jump.top >= 0 && jump.right <= layout.width &&
                  jump.bottom <= layout.height,
              `a jump button is outside the window: ${where}`);
    if (upright) {
      assert.ok(jump.top >= picture.bottom && jump.top >= layout.height / 2,
                `a jump button is out of the thumbs' reach: ${where}`);
    } else {
      assert.ok(jump.right <= picture.left || jump.left >= picture.right,
                `a jump button is on the picture: ${where}`);
    }
  }
}

async function fingerTap(page, selector) {
  const box = await page.locator(selector).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

async function keepShot(page, name) {
  fs.mkdirSync(shotDir, {recursive: true});
  const file = path.join(shotDir, name + '.png');
  await page.screenshot({path: file});
  console.log(`     shot: ${file}`);
}

// --- A game by touch ---------------------------------------------------------------------------

function lastTurn(page) {
  return page.evaluate(() => {
    const lines = window.piramelo.trace().trimEnd().split('\n');
    for (let i = lines.length - 1; i >= 0; --i) {
      const record = JSON.parse(lines[i]);
      if (record.ev === 'turn') return record;
      if (record.ev === 'life') return null;  // a life has started since
    }
    return null;
  });
}

// ZUMO lands from the apex on tile 3, then jumps off the board from there: a few points a
// life, and quickly over. Each tap waits for the turn that takes it.
async function playLivesByTouch(page, firstTurn) {
  let turns = 0;
  for (;;) {
    await page.waitForFunction(() => ['pause', 'turn', 'ask'].includes(window.piramelo.screen),
                               null, {timeout: WAIT_MS});
    const point = await page.evaluate(() => window.piramelo.screen);
    if (point === 'ask') return turns;
    assert.deepEqual(await offered(page), OFFERED[point], `the controls offered at ${point}`);
    if (point === 'pause') {
      await page.tap('#key-space');
      await page.waitForFunction(() => window.piramelo.screen !== 'pause', null, {timeout: WAIT_MS});
      continue;
    }
    if (turns === 0) await firstTurn();
    const last = await lastTurn(page);
    const jump = last && last.zumo === 3 ? '#jump-ur' : '#jump-lr';
    const before = (await traceRecords(page)).length;
    // A finger's tap, wherever the game is by now: the life may have ended since the last look,
    // and then the button takes nothing.
    await fingerTap(page, jump);
    ++turns;
    // The turn that takes the key, or the end of the life (by the FRUIT, say) before one does.
    await page.waitForFunction((count) => {
      const records = window.piramelo.trace().trimEnd().split('\n').slice(count).map(JSON.parse);
      return records.some((r) => r.ev === 'turn' && r.key !== '') ||
          window.piramelo.screen !== 'turn';
    }, before, {timeout: WAIT_MS});
  }
}

async function typeName(page) {
  // The Y of the question brings up the phone's keyboard at once.
  await page.tap('#key-y');
  await waitForPoint(page, 'line');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'line-field',
               'the phone\'s keyboard at the name prompt');
  await page.keyboard.type('Jo');
  await page.keyboard.insertText('\u00e3o A\u00e7a\u00ed');
  await page.keyboard.press('Backspace');
  await page.keyboard.insertText('\u00ed\u263a');  // a smiley, which the game has no key for
  await page.keyboard.press('Enter');
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'line-field',
                  'the phone\'s keyboard after Enter');
}

// The best scores' rows under "Boas Marcas": the first holds the name now.
async function tableShows(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(32, 18 * 8, 256, 8).data;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) lit += data[i] + data[i + 1] + data[i + 2] > 0 ? 1 : 0;
    return lit;
  });
}

// The move keys the tablet's keyboard set-up gives, in the set-up's order (up-left, up-right,
// down-left, down-right): the jump buttons must follow them.
const REMAPPED = ['q', 'w', 'a', 's'];

// The menu's colour screen and keyboard set-up by touch: B and P change the colours, ESC
// leaves; each of the set-up's four lines is a letter typed on the phone's keyboard and ENTER.
async function menuScreensByTouch(page) {
  await page.tap('#key-c');
  await waitForPoint(page, 'colors');
  await page.tap('#key-b');
  await page.tap('#key-esc');
  await waitForPoint(page, 'menu');
  await page.tap('#key-k');
  // The set-up has no way out but its four answers, so the menu comes back after the fourth.
  for (const key of REMAPPED) {
    await waitForPoint(page, 'line');
    await page.tap('#key-keyboard');
    await page.keyboard.type(key);
    await page.tap('#key-enter');
    await page.waitForTimeout(300);
  }
  await waitForPoint(page, 'menu');
}

// The keys the game's turns read: after the set-up, only the new move keys.
async function checkJumpsFollowTheSetUp(page) {
  const keys = new Set((await traceRecords(page)).filter((r) => r.ev === 'turn' && r.key !== '')
                           .map((r) => r.key));
  assert.ok(keys.size > 0, 'no move read after the set-up');
  for (const key of keys) {
    assert.ok(REMAPPED.includes(key), `a jump gave ${key}, not a move key of the set-up`);
  }
}

// `menuScreens`: the colour screen and the keyboard set-up first.
async function gameByTouch(base, device, upright, shots, menuScreens = false) {
  const browser = await openBrowser(device);
  try {
    const {page} = browser;
    await page.goto(base + '/index.html');
    await waitForTitle(page);
    await waitForPoint(page, 'title');
    await checkLayout(page, upright);
    if (shots) await keepShot(page, shots + '-title');
    await page.tap('#key-space');
    await waitForPoint(page, 'menu');
    if (menuScreens) await menuScreensByTouch(page);
    await page.tap('#key-esc');
    await waitForRecord(page, (r) => r.ev === 'game' && r.demo === false, 'a game after ESC');
    const turns = await playLivesByTouch(page, async () => {
      if (shots) await keepShot(page, shots + '-play');
    });
    assert.ok(turns > 0, 'no jump by touch');
    if (menuScreens) await checkJumpsFollowTheSetUp(page);
    assert.equal(await page.evaluate(() => window.pirameloStandalone.awake()) === 'off', false,
                 'the screen kept awake during the game');
    await waitForPoint(page, 'ask');
    await typeName(page);
    const saved = await waitForRecord(page, (r) => r.ev === 'saved', 'the name saved');
    assert.equal(saved.name, NAME, 'the name typed through the phone\'s keyboard');
    await waitForPoint(page, 'menu');
    await page.waitForFunction(() => window.pirameloStandalone.awake() !== 'held');
    const bytes = await readScoreFile(page);
    assert.deepEqual(bytes.slice(0, NAME_BYTES.length), NAME_BYTES, 'the name in QZ.SCO');
    await page.waitForTimeout(500);
    assert.ok((await tableShows(page)) > 0, 'the table with the name');
    if (shots) await keepShot(page, shots + '-table');
    // A double tap zooms nothing.
    await page.tap('#screen');
    await page.tap('#screen');
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'the page zoomed');
    assert.deepEqual(browser.errors, [], 'errors on the page');
  } catch (error) {
    if (process.env.PIRAMELO_DEBUG) {
      console.log(await browser.page.evaluate(() => [window.piramelo.screen, window.piramelo.trace().slice(-1500)]));
      await keepShot(browser.page, 'failed');
    }
    throw error;
  } finally {
    await browser.close();
  }
}

// --- Installed and offline -----------------------------------------------------------------------

// Fails with `what` (a text, or a function giving it then) when `promise` has not settled within
// `ms`.
function within(promise, what, ms = WAIT_MS) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => {
      reject(new Error(`${typeof what === 'function' ? what() : what}: nothing after ${ms} ms`));
    }, ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// Where the check in progress has got to, for the report of one that stops answering.
let reached = 'its start';

function step(what) {
  reached = what;
}

async function serviceWorkerReady(page) {
  return within(page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    // Its files are kept once it is active.
    const names = await caches.keys();
    return {scope: registration.scope, active: registration.active.state, caches: names};
  }), 'the service worker ready');
}

async function checkManifest(page) {
  const session = await page.context().newCDPSession(page);
  const manifest = await session.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest\'s errors');
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.display, 'standalone');
  assert.deepEqual(parsed.icons.map((icon) => icon.sizes).sort(), ['192x192', '512x512']);
  const installable = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installable.installabilityErrors, [], 'why the page cannot be installed');
}

// What a first visit sends, until the title shows and the page is kept for offline starts.
async function firstVisit(device) {
  const server = await startServer(webDir);
  const browser = await openBrowser(device);
  try {
    await browser.page.goto(server.base + '/index.html');
    await waitForTitle(browser.page);
    await serviceWorkerReady(browser.page);
    await browser.page.waitForTimeout(1000);  // anything the page still fetches
    return server.requests.reduce((sum, r) => sum + r.bytes, 0);
  } finally {
    await browser.close();
    server.stop();
  }
}

async function firstVisitAndOffline() {
  // A browser that takes gzip alone (brotli only over https, say) gets the gzip files.
  const gzipOnly = await firstVisit({...PHONE, extraHTTPHeaders: {'Accept-Encoding': 'gzip'}});
  console.log(`     first visit taking gzip alone: ${(gzipOnly / 1000).toFixed(1)} KB`);
  const server = await startServer(webDir);
  const browser = await openBrowser(PHONE);
  try {
    const {page} = browser;
    await page.goto(server.base + '/index.html');
    await waitForTitle(page);
    const worker = await serviceWorkerReady(page);
    assert.equal(worker.active, 'activated', 'the service worker');
    assert.equal(worker.caches.length, 1, 'the kept build');
    await page.waitForTimeout(1000);  // anything the page still fetches
    const sent = server.requests.reduce((sum, r) => sum + r.bytes, 0);
    const encodings = new Set(server.requests.filter((r) => r.file.endsWith('.wasm'))
                                  .map((r) => r.encoding));
    console.log(`     first visit: ${(sent / 1000).toFixed(1)} KB in ${server.requests.length} ` +
                `requests (piramelo.wasm as ${[...encodings].join(', ')})`);
    assert.ok(sent < FIRST_VISIT_LIMIT, `the first visit sent ${sent} bytes`);
    assert.ok(!encodings.has('-'), 'piramelo.wasm went out uncompressed');
    await checkManifest(page);
    // Without the network, the page starts again from what the service worker kept.
    server.stop();
    await browser.context.setOffline(true);
    await page.reload();
    await waitForTitle(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
              'the page is not the service worker\'s');
    await waitForPoint(page, 'title');
    await page.tap('#key-space');
    await waitForPoint(page, 'menu');
    assert.deepEqual(browser.errors, [], 'errors on the page');
  } finally {
    await browser.close();
    server.stop();
  }
}

// --- A new build ---------------------------------------------------------------------------------

function serviceWorkerVersion(dir) {
  return /^const VERSION = '(\w+)';$/m.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
}

function pageFiles(dir) {
  return JSON.parse(/^const FILES = (\[.*\]);$/m.exec(fs.readFileSync(path.join(dir, 'sw.js'),
                                                                        'utf8'))[1]);
}

// The build's page in a folder of its own, as a server would hold it.
function copyOfPage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'piramelo-page-'));
  for (const file of pageFiles(webDir).concat(['sw.js'])) {
    for (const suffix of ['', '.gz', '.br']) {
      const from = path.join(webDir, file + suffix);
      if (!fs.existsSync(from)) continue;
      fs.mkdirSync(path.dirname(path.join(dir, file)), {recursive: true});
      fs.copyFileSync(from, path.join(dir, file + suffix));
    }
  }
  return dir;
}

// Changes page.js and packs the page again, as the build does.
function buildAgain(dir) {
  fs.appendFileSync(path.join(dir, 'page.js'), '\nwindow.pirameloTestBuild = \'second\';\n');
  const brotli = childProcess.spawnSync('sh', ['-c', 'command -v brotli']).stdout.toString().trim();
  childProcess.execFileSync('python3', [
    path.join(ROOT, 'scripts', 'pack_page.py'), '--template', path.join(ROOT, 'web', 'sw.js'),
    ...(brotli ? ['--brotli', brotli] : []), dir, ...pageFiles(dir)
  ]);
}

// From a start to the menu: the title goes on to it by itself after a while, which a loaded
// machine may have reached before the first look.
async function toMenu(page) {
  await page.waitForFunction(() => ['title', 'menu'].includes(window.piramelo.screen), null,
                             {timeout: WAIT_MS});
  if ((await page.evaluate(() => window.piramelo.screen)) === 'title') await page.tap('#key-space');
  await waitForPoint(page, 'menu');
}

// Waits until the page's caches hold just the builds `expected`.
async function keptBuildsAre(page, expected) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const kept = await within(page.evaluate(() => caches.keys()), 'the kept builds', LOOK_MS)
                     .catch(() => null);
    if (kept !== null && JSON.stringify(kept) === JSON.stringify(expected)) return;
    if (Date.now() > deadline) assert.deepEqual(kept, expected, 'the builds kept');
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

// Waits until the page's game runs the build named `build`, across the page's own restarts
// (an evaluation in a page that is starting again fails and is tried again). On a loaded
// machine headless chromium now and then leaves the start after a take-over loading for good
// (about one run in seven on two busy cores; the page's files were all served); the start is
// then reloaded once, as a player would, and the log says so.
async function runningBuild(page, build) {
  const deadline = Date.now() + WAIT_MS;
  let reloadAt = Date.now() + STALLED_START_MS;
  for (;;) {
    if (reloadAt !== null && Date.now() > reloadAt) {
      console.log('     the start after the take-over stalled; reloaded once');
      reloadAt = null;
      await page.reload({waitUntil: 'commit'}).catch(() => {});
    }
    // A look that does not answer (the page in the middle of starting again) counts as none.
    const seen = await within(page.evaluate(() => window.piramelo && window.piramelo.running ?
                                                String(window.pirameloTestBuild) : null),
                              'a look at the page', LOOK_MS)
                     .catch(() => null);
    if (seen === build) return;
    if (Date.now() > deadline) {
      assert.fail(`the running build at the next start: ${seen}, not ${build}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

async function updateAtTheNextStart() {
  const dir = copyOfPage();
  const server = await startServer(dir);
  const browser = await openBrowser(PHONE);
  try {
    const {page} = browser;
    await page.goto(server.base + '/index.html');
    await waitForTitle(page);
    await serviceWorkerReady(page);
    step('the first build kept');
    const first = serviceWorkerVersion(dir);
    buildAgain(dir);
    const second = serviceWorkerVersion(dir);
    assert.notEqual(first, second, 'the new build\'s version');
    // The next start finds the new build and fetches it, while the old one plays a game.
    step('the start that finds the new build');
    await page.reload();
    await toMenu(page);
    await page.evaluate(() => {
      window.stillTheSameStart = true;
    });
    await page.tap('#key-esc');
    await waitForPoint(page, 'pause');
    step('the new build fetched during a game');
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration && registration.waiting !== null;
    }, null, {timeout: WAIT_MS});
    await page.tap('#key-space');
    await waitForPoint(page, 'turn');
    await page.waitForTimeout(2000);
    assert.equal(await page.evaluate(() => window.stillTheSameStart), true,
                 'the page started again in the middle of a game');
    assert.equal(await page.evaluate(() => window.pirameloTestBuild), undefined,
                 'the new build in the middle of a game');
    // The start after that is the new build's.
    step('the start that takes the new build');
    // The page starts again by itself once the new build has taken over, which may cut the
    // reload's own navigation short: look, until the game runs, at whichever start is there.
    await page.reload({waitUntil: 'commit'}).catch(() => {});
    await runningBuild(page, 'second');
    // The old build's files go once the new one is active, in the background.
    await keptBuildsAre(page, ['piramelo-' + second]);
    assert.deepEqual(browser.errors, [], 'errors on the page');
  } catch (error) {
    if (process.env.PIRAMELO_DEBUG)
      console.log(server.requests.map((r) => `${r.method} ${r.file} ${r.status}`).join('\n'));
    throw error;
  } finally {
    step('closing the browser');
    await browser.close();
    server.stop();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

const CHECKS = [
  [
    'a first visit sends under 260 KB, leaves an installable page, and it starts offline',
    () => firstVisitAndOffline(),
  ],
  [
    'a new build takes over at the next start, not in the middle of a game',
    () => updateAtTheNextStart(),
  ],
  [
    'a phone held upright plays a game by touch from the title to a name in the table',
    (server) => gameByTouch(server.base, PHONE, true, 'phone'),
  ],
  [
    'a tablet held sideways plays the colour screen, the keyboard set-up and a game by touch',
    (server) => gameByTouch(server.base, TABLET, false, null, true),
  ],
];

async function main() {
  const server = await startServer(webDir);
  // PIRAMELO_CHECK=TEXT runs only the checks whose name holds TEXT.
  const only = process.env.PIRAMELO_CHECK || '';
  // A check that stops answering fails with where it had got to, rather than hold up the run.
  const bounded = CHECKS.filter(([name]) => name.includes(only)).map(([name, check]) => [
    name, (...args) => {
      reached = 'its start';
      return within(check(...args), () => `stopped at ${reached}`, CHECK_MS).catch((error) => {
        throw new Error(`${error.message || error}\n(at ${reached})`);
      });
    }
  ]);
  const failed = await runChecks(bounded, server);
  server.stop();
  console.log(failed === 0 ? 'all touch checks passed' : `${failed} touch check(s) failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
