// The web build in a real browser: Debian's Chromium, headless, driven by
// playwright-core. Serves the bundle with Python's http.server on 127.0.0.1
// and plays it as a player on a phone would: real touches (two fingers at
// once), keys and a page reload. The game's automation console
// (window.nitroway.console) only reads state and finds where controls are.
//
//   node tests/web/browser_test.mjs --dist build/web/dist --out build/web/browser-test
//
// Prints one line per check and "browser test: N passed, N failed" last;
// exits 1 when a check failed. Screenshots go to --out.
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync, existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { decodePng, pictureStats, changedShare } from './png.mjs';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (word.startsWith('--') ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const dist = resolve(args.dist || 'build/web/dist');
const out = resolve(args.out || 'build/web/browser-test');
const browserPath = args.chromium || 'chromium';
const viewport = { width: 1280, height: 720 };
mkdirSync(out, { recursive: true });

// ---------------------------------------------------------------- checks

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
class Stop extends Error {}
// A check the rest depends on: stops the run when it fails.
function must(name, ok, detail) {
  if (!check(name, ok, detail)) throw new Stop(name);
}

// ---------------------------------------------------------------- server

function serve(dir) {
  return new Promise((resolvePort, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    // Gone with this process, however it ends.
    process.on('exit', () => server.kill());
    let seen = '';
    const timer = setTimeout(() => reject(new Error('http.server did not start: ' + seen)), 15000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = /port (\d+)/.exec(seen);
      if (m) {
        clearTimeout(timer);
        resolvePort({ server, port: Number(m[1]) });
      }
    });
    server.stderr.on('data', () => {});  // one line per request
    server.on('exit', (code) => reject(new Error('http.server exited with ' + code)));
  });
}

// ---------------------------------------------------------------- helpers

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Runs JavaScript in the page without counting as the player's activation
// (Playwright's own evaluate does count, and a browser starts sound after one).
let cdp = null;
async function js(expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}
async function ask(page, line) {
  return JSON.parse(await js(`window.nitroway.console(${JSON.stringify(line)})`));
}
async function value(page, name) {
  const a = await ask(page, 'get ' + name);
  if (!a.ok) throw new Error(`get ${name}: ${a.error}`);
  return a.value;
}
async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > until) throw new Stop(`${what} (waited ${seconds} s)`);
    await sleep(200);
  }
}
async function sceneName(page) {
  return (await ask(page, 'scene')).name;
}
// The centre of a control in CSS pixels, from its rectangle in screen
// pixels (origin bottom-left).
async function centreOf(page, name) {
  const o = await ask(page, 'object ' + JSON.stringify(name));
  if (!o.ok || !o.exists || !o.rect) throw new Stop(`no control ${name} on screen`);
  const [x, y, w, h] = o.rect;
  const ratio = await js(`(() => {
    const c = document.getElementById('canvas');
    return c.width / c.getBoundingClientRect().width;
  })()`);
  const screenH = await js(`document.getElementById('canvas').height`);
  return { x: (x + w / 2) / ratio, y: (screenH - (y + h / 2)) / ratio };
}
async function shot(page, name) {
  const file = `${out}/${name}.png`;
  const png = await page.screenshot({ path: file });
  return decodePng(png);
}

// Taps a control where it is on the screen, as a finger does.
async function tap(page, fingers, name) {
  const at = await centreOf(page, name);
  await fingers.put(7, at);
  await sleep(80);
  await fingers.lift(7);
}
// A full-screen ad closes as a player closes it: a tap on its close control
// (which does nothing until its countdown is over). True when one showed.
async function closeAd(page, fingers) {
  if (!(await ask(page, 'object "SDK Full-screen Ad"')).activeInScene) return false;
  await tap(page, fingers, 'Ad Close');
  return true;
}
// Waits for `test` while closing any ad that comes up on the way; returns
// how many polls found one.
async function reach(page, fingers, what, test, seconds) {
  let ads = 0;
  await waitFor(page, what, async () => {
    if (await closeAd(page, fingers)) ads++;
    return test();
  }, seconds);
  return ads;
}

// Fingers on the touchscreen through the DevTools protocol, so two can be
// down at once (steering and a pedal).
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  points() {
    return [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
  }
  async put(id, p) {
    const type = this.down.has(id) ? 'touchMove' : 'touchStart';
    this.down.set(id, p);
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: this.points() });
  }
  async lift(id) {
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }
}

// ---------------------------------------------------------------- the run

async function run() {
  if (!existsSync(`${dist}/index.html`) || !existsSync(`${dist}/nitroway.wasm`))
    throw new Stop(`no web bundle in ${dist} (make web)`);
  const { server, port } = await serve(dist);
  const isRoot = process.getuid && process.getuid() === 0;
  const browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    chromiumSandbox: !isRoot,  // the sandbox cannot start as root
    args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-quic',
      '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-default-apps', '--disable-breakpad', '--metrics-recording-only', '--mute-audio'],
  });
  const problems = [];
  try {
    const context = await browser.newContext({ viewport, hasTouch: true, deviceScaleFactor: 1 });
    // Watch what the page asks of the browser: the motion sensor's permission
    // (as Safari asks it), the screen wake lock, new tabs.
    await context.addInitScript(() => {
      const asked = { motion: 0, wake: 0 };
      window.nitrowayAsked = asked;
      window.DeviceMotionEvent.requestPermission = () => {
        asked.motion++;
        return Promise.resolve('granted');
      };
      if (navigator.wakeLock) {
        const request = navigator.wakeLock.request.bind(navigator.wakeLock);
        navigator.wakeLock.request = (type) => {
          asked.wake++;
          return request(type);
        };
      }
      const contexts = [];
      window.nitrowayAudioStates = () => contexts.map((c) => c.state);
      const Native = window.AudioContext;
      window.AudioContext = function (options) {
        const ctx = new Native(options);
        contexts.push(ctx);
        return ctx;
      };
      window.AudioContext.prototype = Native.prototype;
    });
    const page = await context.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push('console: ' + m.text());
    });
    page.on('pageerror', (e) => problems.push('page: ' + e.message));
    cdp = await context.newCDPSession(page);
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
    const url = `http://127.0.0.1:${port}/index.html`;
    // Nothing is evaluated in the page before its first frame: the test's
    // calls count as the player's activation, and the sound must wait for a tap.
    const firstFrameSaid = page.waitForEvent('console',
      { predicate: (m) => m.text().startsWith('nitroway: first frame'), timeout: 90000 });
    await page.goto(url);

    // -------- loading and the first frame
    await firstFrameSaid.catch(() => { throw new Stop('the first frame (waited 90 s)'); });
    const firstFrame = await js('window.nitroway.firstFrameMs');
    check('the page loads and draws its first frame', true, `${firstFrame.toFixed(0)} ms after navigation`);
    const hidden = await js(`getComputedStyle(document.getElementById('loading')).display === 'none'`);
    check('the loading bar makes way for the game', hidden);

    // -------- the start-up flow reaches the main menu
    const fingers = new Fingers(cdp);
    const soundBefore = await js('window.nitrowayAudioStates()');
    const active = async (name) => (await ask(page, 'object ' + JSON.stringify(name))).activeInScene;
    const menuFrom = Date.now();
    const startAds = await reach(page, fingers, 'the main menu',
      async () => (await sceneName(page)) === 'MainMenu' && (await active('Play')), 120);
    check('the start-up flow reaches the main menu', true,
      `${((Date.now() - menuFrom) / 1000).toFixed(1)} s after the first frame${startAds ? ', an ad closed on the way' : ''}`);
    await sleep(500);
    await shot(page, 'main-menu');
    // -------- through the menu to the ride, tapped as a player taps it
    // "Play" may show an interstitial first: a finger closes it.
    const tapControl = async (control) => {
      await reach(page, fingers, `the ${control} button`, async () => active(control), 30);
      const at = await centreOf(page, control);
      await page.touchscreen.tap(at.x, at.y);
    };
    await tapControl('Play');
    const garageAds = await reach(page, fingers, 'the garage', () => active('GaragePanel'), 60);
    check('a tap on Play reaches the garage', true, garageAds ? 'after an interstitial closed' : '');
    await sleep(2500);  // the bike drives in and parks
    await shot(page, 'garage');
    for (const control of ['Next', 'touch', 'oneway']) await tapControl(control);
    await waitFor(page, 'the ride scene', async () => (await sceneName(page)) === 'highWayGameplay', 60);
    await waitFor(page, 'the HUD', async () => (await ask(page, 'object btnAccelerate')).activeInScene, 30);
    await sleep(1000);

    // -------- the canvas draws, and the picture moves
    const a = await shot(page, 'ride');
    await sleep(1000);
    const b = await shot(page, 'ride-later');
    const stats = pictureStats(a);
    check('the canvas draws a full picture', stats.colours > 200 && stats.spread > 20,
      `${stats.colours} colours, brightness spread ${stats.spread.toFixed(1)}`);
    const moved = changedShare(a, b);
    check('the frames keep coming', moved > 0.02, `${(100 * moved).toFixed(1)}% of the pixels changed in 1 s`);

    // -------- the first tap starts the sound and asks for the motion sensor
    const before = soundBefore;
    await fingers.put(9, { x: 640, y: 300 });
    await fingers.lift(9);
    await sleep(500);
    const after = await js('window.nitrowayAudioStates()');
    check('the sound waits for the first tap, then starts', before.length > 0 && before.every((st) => st === 'suspended') &&
      after.every((st) => st === 'running'),
      `audio ${before.join(',') || 'none'} -> ${after.join(',') || 'none'}`);
    const asked = await js('window.nitrowayAsked.motion');
    check('the first tap asks for the motion sensor where the browser asks', asked === 1, `asked ${asked} time(s)`);

    // -------- the motion sensor's reading reaches the game in the shown screen's frame
    // The desktop's screen stands in its natural (landscape) orientation: a
    // phone tipped to the right, as the browser reports the push holding it up.
    await js(`window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x: -0.6 * 9.80665, y: 0.8 * 9.80665, z: 0 }, interval: 16 }))`);
    await sleep(300);
    const tilt = await value(page, 'input.acceleration');
    const devices = await value(page, 'input.devices');
    check('a tilt of the device reaches the game', Math.abs(tilt[0] - 0.6) < 0.01 && Math.abs(tilt[1] + 0.8) < 0.01 &&
      Math.abs(tilt[2]) < 0.01 && devices.includes('Accelerometer'), `acceleration ${JSON.stringify(tilt)}, devices ${devices}`);
    const wake = await js('window.nitrowayAsked.wake');
    check('a ride keeps the screen awake', wake >= 1, `wake lock asked ${wake} time(s)`);

    // -------- reachability follows the browser going off and on line
    await context.setOffline(true);
    await sleep(300);
    const offline = await value(page, 'app.reachability');
    await context.setOffline(false);
    await sleep(300);
    const online = await value(page, 'app.reachability');
    check('network reachability follows the browser', offline === 'NotReachable' && online === 'ViaLocalNetwork',
      `offline: ${offline}, online again: ${online}`);

    // -------- throttle by touch: the distance grows faster while it is held
    const gas = await centreOf(page, 'btnAccelerate');
    const idleSpeed = await value(page, 'GamePlayController.speed');
    const d0 = await value(page, 'GamePlayController.distanceTravelled');
    const t0 = await value(page, 'time.game');
    await fingers.put(1, gas);
    await sleep(2500);
    const held = await value(page, 'btnRace.bikeSpeedValue');
    const fastSpeed = await value(page, 'GamePlayController.speed');
    const d1 = await value(page, 'GamePlayController.distanceTravelled');
    const t1 = await value(page, 'time.game');
    check('a finger on GAS holds the throttle', held > 0, `pedal value ${held}`);
    check('the bike speeds up while the throttle is held', fastSpeed > idleSpeed + 20,
      `${idleSpeed} -> ${fastSpeed} km/h`);
    check('the distance grows while the throttle is held', d1 > d0, `${d0} -> ${d1} in ${(t1 - t0).toFixed(1)} s`);

    // -------- a second finger steers while the first keeps the throttle
    const steer = await centreOf(page, 'steeringControl');
    const x0 = (await value(page, 'playerBIKEControl.thisPosition'))[0];
    await fingers.put(2, steer);
    await sleep(150);
    await fingers.put(2, { x: steer.x + 150, y: steer.y });
    await sleep(1200);
    const steerValue = (await ask(page, 'object steeringControl')).value;
    const stillHeld = await value(page, 'btnRace.bikeSpeedValue');
    const x1 = (await value(page, 'playerBIKEControl.thisPosition'))[0];
    await shot(page, 'two-fingers');
    check('a second finger steers while the first holds GAS', steerValue > 0.5 && stillHeld > 0 && x1 > x0,
      `steering ${steerValue}, pedal ${stillHeld}, x ${x0.toFixed(1)} -> ${x1.toFixed(1)}`);
    await fingers.lift(2);
    await fingers.lift(1);
    await sleep(300);
    const pedal = await ask(page, 'object btnAccelerate');
    const wheel = await ask(page, 'object steeringControl');
    check('lifting both fingers lets go of pedal and steering', !pedal.held && !wheel.held && wheel.value === 0,
      `pedal held ${pedal.held}, steering held ${wheel.held} at ${wheel.value}`);

    // -------- the keyboard works too
    await page.keyboard.down('ArrowUp');
    await sleep(1500);
    const keySpeed = await value(page, 'btnRace.bikeSpeedValue');
    await page.keyboard.up('ArrowUp');
    check('the Up key works the throttle', keySpeed > 0, `pedal value ${keySpeed}`);

    // -------- the saved game survives a reload, with its types
    const saved = [
      ['pref set int webCheckInt -12345', 'pref get int webCheckInt', -12345],
      ['pref set float webCheckFloat 0.1', 'pref get float webCheckFloat', 0.1],
      ['pref set string webCheckText "über ✓ \\"quoted\\""', 'pref get string webCheckText', 'über ✓ "quoted"'],
    ];
    for (const [set] of saved) must(`the console accepts ${set}`, (await ask(page, set)).ok);
    // A damaged entry, as another program or a broken save could leave it.
    await js(`localStorage.setItem('nitroway:webCheckBroken', 'i:not a number')`);
    await page.reload();
    await waitFor(page, 'the first frame after the reload', () => js('window.nitroway.firstFrameMs'), 90);
    for (const [, get, want] of saved) {
      const got = (await ask(page, get)).value;
      const same = typeof want === 'number' ? Math.abs(got - want) < 1e-6 : got === want;
      check(`after a reload, ${get} gives ${JSON.stringify(want)}`, same, `got ${JSON.stringify(got)}`);
    }
    const wrongType = await ask(page, 'pref get float webCheckInt');
    check('a key read with another type gives the default', wrongType.value === 0, JSON.stringify(wrongType));
    const broken = await ask(page, 'pref has webCheckBroken');
    const log = (await ask(page, 'log')).lines || [];
    check('a damaged entry is ignored and reported, the game runs on', broken.value === false &&
      log.some((l) => l.includes('ignored 1 unreadable entries')), JSON.stringify(log.filter((l) => l.startsWith('prefs'))));
    const raw = await js(`localStorage.getItem('nitroway:webCheckFloat')`);
    check('each key is its own entry with its type', raw === 'f:0.1', `nitroway:webCheckFloat = ${raw}`);
    await waitFor(page, 'the menu after the reload', async () => (await sceneName(page)) === 'MainMenu', 60);
    await ask(page, 'load highWayGameplay');
    await waitFor(page, 'the ride after the reload', async () => (await sceneName(page)) === 'highWayGameplay', 60);
    await sleep(1000);
    await shot(page, 'after-reload');

    check('no errors in the browser console', problems.length === 0, problems.slice(0, 5).join(' | '));
    writeFileSync(`${out}/figures.json`, JSON.stringify({ first_frame_ms: Math.round(firstFrame) }) + '\n');
  } finally {
    await browser.close();
    server.kill();
  }
}

try {
  await run();
} catch (e) {
  if (e instanceof Stop) check(e.message, false);
  else check('the browser test runs', false, e.stack || String(e));
}
const failed = results.filter((r) => !r.ok).length;
console.log(`browser test: ${results.length - failed} passed, ${failed} failed (screenshots in ${out})`);
process.exit(failed ? 1 : 0);
