// Plays the web build in Debian's chromium as a phone would: serves build-web/ on 127.0.0.1,
// emulates a 390x844 touch screen at 3 device pixels a point, presses Play and fires one shot
// with a finger, reloads and finds the save kept. Prints the figures and "N passed, N failed".
//   node web-test.mjs BUILD_DIR CHROMIUM
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import puppeteer from 'puppeteer-core';

const [root, chromium] = process.argv.slice(2);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const address = `http://127.0.0.1:${server.address().port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'popgrid-chromium-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

let passed = 0, failed = 0;
function check(what, ok, detail = '') {
  if (ok) ++passed; else ++failed;
  console.log(`web-test: ${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
}

const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true, userDataDir: profile });
const timeout = (ms) => ({ timeout: ms, polling: 50 });
try {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36',
  });
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.popgrid && (window.popgrid.firstFrame || (window.popgrid.state && window.popgrid.state.error)),
    timeout(20000));
  const refused = await page.evaluate(() => window.popgrid.state && window.popgrid.state.error);
  check('the game starts', !refused, refused || '');
  if (refused) throw new Error('the game did not start');
  const first = await page.evaluate(() => window.popgrid.firstFrame);
  console.log(`web-test: first frame ${first.pageMs.toFixed(0)} ms after the page began to load (${first.programMs.toFixed(0)} ms after main)`);
  check('first frame within 2 s of page load', first.pageMs <= 2000, `${first.pageMs.toFixed(0)} ms`);

  await page.waitForFunction(() => window.popgrid.state, timeout(5000));
  const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); const s = window.popgrid.state;
    return { w: c.width, h: c.height, fw: s.width, fh: s.height }; });
  check('canvas and frame at the device\'s pixels', canvas.w === 1170 && canvas.h === 2532 && canvas.fw === 1170 && canvas.fh === 2532,
    `canvas ${canvas.w}x${canvas.h}, frame ${canvas.fw}x${canvas.fh}`);

  const state = () => page.evaluate(() => window.popgrid.state);
  const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  await page.waitForFunction(() => window.popgrid.state && window.popgrid.state.start, timeout(10000));
  const before = await state();
  const audioBefore = await audio();
  await page.touchscreen.tap(before.start.x, before.start.y);
  let playing = true;
  try {
    await page.waitForFunction(() => { const s = window.popgrid.state; return !s.start && s.canShoot && s.aim; }, timeout(10000));
  } catch { playing = false; }
  check('Play pressed by touch starts the level', playing);
  const audioAfter = await audio();
  // Headless chromium may let audio start before any touch; a phone's browser does not, and
  // SDL resumes the audio context at the first touch. Here: the sound is open and running.
  check('sound runs after the first touch', audioAfter === 'running', `${audioBefore} -> ${audioAfter}`);

  if (playing) {
    const aim = (await state()).aim;
    await page.touchscreen.touchStart(aim.x, aim.y);
    for (let i = 1; i <= 6; ++i) {
      await page.touchscreen.touchMove(aim.x + i * 5, aim.y - i * 3);
      await new Promise((r) => setTimeout(r, 20));
    }
    await new Promise((r) => setTimeout(r, 100));
    await page.touchscreen.touchEnd();
    let fired = true;
    try { await page.waitForFunction(() => window.popgrid.state.shots >= 1, timeout(5000)); } catch { fired = false; }
    const after = await state();
    await new Promise((r) => setTimeout(r, 1200));
    console.log(`web-test: a frame of play takes ${(await state()).frameMs} ms of the program's time at 1170x2532 (mean of 60)`);
    check('one finger aims and lifting fires one shot', fired && after.shots === 1, `shots ${after.shots}`);
  }
  await page.screenshot({ path: path.join(root, 'web-test.png') });

  // The page hides (the phone's home screen) and comes back: the game is paused.
  await page.evaluate(() => {
    const set = (hidden) => { Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange')); };
    set(true);
    setTimeout(() => set(false), 200);
  });
  let paused = true;
  try { await page.waitForFunction(() => window.popgrid.state.paused, timeout(5000)); } catch { paused = false; }
  check('hiding the page pauses the game', paused);

  // Another phone size (a turn of the phone, a browser bar shown): the canvas follows.
  await page.setViewport({ width: 412, height: 915, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  let followed = true;
  try {
    await page.waitForFunction(() => { const c = document.getElementById('canvas'); const s = window.popgrid.state;
      return c.width === 1236 && c.height === 2745 && s.width === 1236 && s.height === 2745; }, timeout(5000));
  } catch { followed = false; }
  const resized = await page.evaluate(() => { const c = document.getElementById('canvas'); const s = window.popgrid.state;
    return `canvas ${c.width}x${c.height}, frame ${s.width}x${s.height}`; });
  check('the canvas and the frame follow a resize', followed, resized);

  // The save folder is written back to IndexedDB; a reload reads it again.
  await new Promise((r) => setTimeout(r, 2500));
  const syncMs = await page.evaluate(() => new Promise((done) => { const t = performance.now();
    Module.FS.syncfs(false, () => done(performance.now() - t)); }));
  console.log(`web-test: writing the save folder back to IndexedDB took ${syncMs.toFixed(1)} ms`);
  const files = () => page.evaluate(() => Module.FS.readdir('/save').filter((n) => n !== '.' && n !== '..' && !n.endsWith('.lock'))
    .map((n) => `${n}:${Module.FS.stat('/save/' + n).size}`).sort());
  const saved = await files();
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.popgrid && window.popgrid.firstFrame, timeout(20000));
  const loaded = await page.evaluate(() => window.popgrid.loadedSave || []);
  const name = (entry) => entry.split(':')[0];
  check('the save survives a reload', saved.some((n) => n.startsWith('save.db:') && !n.endsWith(':0')) &&
    loaded.some((n) => n.startsWith('save.db:') && !n.endsWith(':0')) &&
    saved.every((n) => loaded.map(name).includes(name(n))), `${saved.join(' ')} -> ${loaded.join(' ')}`);
  check('no errors on the page', problems.length === 0, problems.slice(0, 3).join(' | '));
} catch (error) {
  check('the run went to its end', false, String(error.message || error).split('\n')[0]);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`web-test: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
