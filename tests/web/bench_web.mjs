// The web build's render benchmark in headless Chromium (SwiftShader): the
// autopilot rides the same seed as the desktop benchmark, stepped by a fixed
// 1/60 s a frame, with the frame-rate cap off so frames come as fast as they
// are made. Prints the game's JSON (frames, median and 99th-percentile frame
// time, draw calls) and the time to the first frame.
//
//   node tests/web/bench_web.mjs --url http://127.0.0.1:PORT/ --frames 600 [--chromium PATH]
import { chromium } from 'playwright-core';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (word.startsWith('--') ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const frames = Number(args.frames || 600);
const seconds = Number(args.seconds || 60);
const isRoot = process.getuid && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath: args.chromium || 'chromium',
  headless: true,
  chromiumSandbox: !isRoot,
  args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--mute-audio', '--disable-gpu-vsync', '--disable-frame-rate-limit'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const query = `?demo&fresh&seed=1&bench-render=${seconds}&bench-frames=${frames}`;
  await page.goto(args.url + 'index.html' + query);
  await page.waitForFunction(() => window.nitroway && window.nitroway.bench, null, { timeout: 600000, polling: 500 });
  const result = await page.evaluate(() => ({ ...window.nitroway.bench, first_frame_ms: window.nitroway.firstFrameMs }));
  console.log(JSON.stringify(result));
} finally {
  await browser.close();
}
