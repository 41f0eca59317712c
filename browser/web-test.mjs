// Plays the web build in Debian's chromium as a phone would: serves build-web/ on 127.0.0.1,
// emulates a 390x844 touch screen at 3 device pixels a point, presses Play and fires one shot
// with a finger, reloads and finds the save kept; lets the bot play a level through the address
// and checks its report against the save; damages the stored save and sees a fresh start.
// Checks the download budget; measures the first-frame and frame-time budgets and prints them
// with their verdicts (times depend on the machine's load, so they never fail the run).
// Prints the figures and "N passed, N failed".
//   node web-test.mjs BUILD_DIR CHROMIUM
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [root, chromium] = process.argv.slice(2);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  if (name === 'blank') { // a page of the game's origin without the game: its storage is changed there
    response.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><title>blank</title><link rel="icon" href="data:,">');
    return;
  }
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
// A time against its budget: printed, not counted (a loaded machine is slow, not broken).
function budget(what, ms, most) {
  console.log(`web-test: budget ${what}: ${ms.toFixed(1)} ms of at most ${most} ms, ${ms <= most ? 'within' : 'OVER'}`);
}
function check(what, ok, detail = '') {
  if (ok) ++passed; else ++failed;
  console.log(`web-test: ${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
}

// The download: what a phone fetches, compressed as a web server sends it.
const download = ['index.html', 'index.js', 'index.wasm', 'index.data'].map((file) => {
  const bytes = fs.readFileSync(path.join(root, file));
  return { file, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
});
const mb = (bytes) => (bytes / 1e6).toFixed(2);
const gzipTotal = download.reduce((sum, d) => sum + d.gzip, 0);
console.log(`web-test: download ${download.map((d) => `${d.file} ${mb(d.raw)} MB (gzip ${mb(d.gzip)})`).join(', ')}`);
check('download (gzip) within 6 MB', gzipTotal <= 6e6, `${mb(gzipTotal)} MB`);

const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true, userDataDir: profile });
const timeout = (ms) => ({ timeout: ms, polling: 50 });
try {
  const page = await browser.newPage();
  const problems = [];
  // The program's lines (its standard error comes as warnings), from the page's last load on.
  let lines = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); lines.push(m.text()); });
  const load = async (query = '') => {
    lines = [];
    await page.goto(address + query, { waitUntil: 'load' });
    await page.waitForFunction(() => window.popgrid && window.popgrid.firstFrame && window.popgrid.state, timeout(20000));
  };
  const saveLines = () => lines.filter((l) => /save/i.test(l));
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36',
  });
  lines = [];
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.popgrid && (window.popgrid.firstFrame || (window.popgrid.state && window.popgrid.state.error)),
    timeout(20000));
  const refused = await page.evaluate(() => window.popgrid.state && window.popgrid.state.error);
  check('the game starts', !refused, refused || '');
  if (refused) throw new Error('the game did not start');
  const first = await page.evaluate(() => window.popgrid.firstFrame);
  console.log(`web-test: first frame ${first.pageMs.toFixed(0)} ms after the page began to load (${first.programMs.toFixed(0)} ms after main)`);
  budget('first frame after the page began to load', first.pageMs, 2000);

  await page.waitForFunction(() => window.popgrid.state, timeout(5000));
  // No save yet (a new browser profile): a fresh start, and nothing said about a save.
  const fresh = await page.evaluate(() => ({ level: window.popgrid.state.level, coins: window.popgrid.state.coins }));
  check('a missing save starts fresh without a word', fresh.level === 0 && saveLines().length === 0,
    `level ${fresh.level}, coins ${fresh.coins}${saveLines().length ? ', said: ' + saveLines()[0] : ''}`);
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
    // The picture itself, before the first shot (two shots can clear the first level): the
    // board's rows of bubbles hang in the upper half of the screen, in saturated colours that
    // neither the board's panel nor the scenery around it wear; the open board below is bare.
    await page.screenshot({ path: path.join(root, 'web-test-board.png') });
    const bubblePixels = (top, bottom) => page.evaluate((top, bottom) => {
      const canvas = Module.canvas, g = canvas.getContext('2d');
      if (!g) return null;
      const { data } = g.getImageData(0, 0, canvas.width, canvas.height);
      let bubbles = 0, total = 0;
      for (let y = Math.floor(canvas.height * top); y < canvas.height * bottom; y += 4)
        for (let x = Math.floor(canvas.width * 0.15); x < canvas.width * 0.85; x += 4) {
          const i = (y * canvas.width + x) * 4, max = Math.max(data[i], data[i + 1], data[i + 2]);
          if (max > 150 && max - Math.min(data[i], data[i + 1], data[i + 2]) > 90) ++bubbles;
          ++total;
        }
      return total ? bubbles / total : 0;
    }, top, bottom);
    // The rows' height on the screen follows its shape: the most bubble-coloured band counts.
    let rows = null;
    for (let top = 0.15; top < 0.5; top += 0.05) {
      const band = await bubblePixels(top, top + 0.08);
      if (band !== null && (rows === null || band > rows)) rows = band;
    }
    const below = await bubblePixels(0.55, 0.75);
    check('the board is drawn: its bubbles at the top, open board below', rows !== null && rows > 0.25 && below < rows / 3,
      rows === null ? 'no 2D canvas' : `bubble-coloured pixels ${(100 * rows).toFixed(0)}% in the fullest band at the top, ` +
      `${(100 * below).toFixed(0)}% lower down`);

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

    // The phone of the frame budget: 1080x1920 device pixels. The figure is the mean of the
    // program's work over 60 frames: of aiming (the finger moving all along), then of the shot's
    // flight and what it pops.
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => window.popgrid.state.width === 1080 && window.popgrid.state.height === 1920 &&
      window.popgrid.state.canShoot, timeout(10000));
    const home = (await state()).aim;
    await page.touchscreen.touchStart(home.x, home.y);
    for (let i = 1; i <= 40; ++i) {
      await page.touchscreen.touchMove(home.x + 30 * Math.sin(i / 6), home.y - 40 - (i % 10));
      await new Promise((r) => setTimeout(r, 50));
    }
    const aiming = (await state()).frameMs;
    await page.touchscreen.touchEnd();
    await new Promise((r) => setTimeout(r, 1100));
    const flying = (await state()).frameMs;
    console.log(`web-test: a frame of play at 1080x1920 takes ${aiming} ms of the program's time aiming, ${flying} ms ` +
      'as the shot flies and pops (means of 60 frames)');
    check('frames of play at 1080x1920 measured', aiming > 0 && flying > 0, `${aiming} and ${flying} ms`);
    budget('program\'s time per frame of play at 1080x1920', Math.max(aiming, flying), 16);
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

  // The bot plays a level through the address; its report is the headless run's.
  const start = await state();
  lines = [];
  await page.goto(address + '?bot=1&levels=1&seed=5', { waitUntil: 'load' });
  let report = null;
  try {
    await page.waitForFunction(() => window.popgrid && window.popgrid.report, { timeout: 180000, polling: 200 });
    report = await page.evaluate(() => window.popgrid.report);
  } catch { /* checked below */ }
  // The headless report's fields, part by part, in its order.
  const fields = {
    '': 'seed,levels_asked,levels,totals,final,run,errors,failed,failure',
    'levels[0]': 'stored_level,record,won,shots,boosters,frames,score,stars,coins_gained,coins_spent,boosters_bought,xp,multiplier',
    totals: 'levels,wins,losses,shots,boosters,frames,score,stars,coins_gained,coins_spent,boosters_bought,xp',
    final: 'stored_level,coins',
    run: 'frames,seconds,frames_per_second',
  };
  const keys = (object) => (object && typeof object === 'object' ? Object.keys(object).join(',') : String(object));
  const level = report && report.levels && report.levels[0];
  const part = (name) => (name === '' ? report : name === 'levels[0]' ? level : report[name]);
  const wrong = report ? Object.keys(fields).filter((name) => keys(part(name)) !== fields[name]) : [];
  check('the bot\'s report has the headless report\'s fields', report !== null && wrong.length === 0,
    report ? wrong.map((name) => `${name || 'report'}: ${keys(part(name))}`).join('; ') : 'no report within 180 s');
  if (report && level) {
    console.log(`web-test: the bot ${level.won ? 'won' : 'lost'} stored level ${level.stored_level} in ${level.shots} shots, ` +
      `${level.frames} frames (${report.run.seconds} s, ${report.run.frames_per_second} frames/s)`);
    check('the bot played one level from the stored one, without a failure', report.levels_asked === 1 &&
      report.levels.length === 1 && level.stored_level === start.level && level.shots > 0 && !report.failed &&
      report.errors.length === 0 && report.seed === 5, report.failure || `stored level ${level.stored_level}, was ${start.level}`);
    check('the report\'s end follows from its level', report.final.stored_level === start.level + (level.won ? 1 : 0) &&
      report.totals.wins === (level.won ? 1 : 0) &&
      report.final.coins === start.coins + level.coins_gained - level.coins_spent,
      `${level.won ? 'won' : 'lost'}: level ${start.level} -> ${report.final.stored_level}, coins ${start.coins} + ` +
      `${level.coins_gained} - ${level.coins_spent} -> ${report.final.coins}`);
    await page.evaluate(() => new Promise((done) => Module.FS.syncfs(false, done)));
    await load();
    const kept = await state();
    check('the save holds what the bot\'s report says', kept.level === report.final.stored_level &&
      kept.coins === report.final.coins, `level ${kept.level}, coins ${kept.coins}`);
  }

  // A damaged save in the browser's storage: a fresh start, one line saying so, the old file kept.
  const damaged = [
    { what: 'garbage', bytes: Array.from({ length: 4096 }, (_, i) => (i * 37 + 11) & 255) },
    // With no log beside it to mend the pages from.
    { what: 'a database header over garbage pages', dropLog: true,
      bytes: [...Buffer.from('SQLite format 3\0'), 16, 0, 1, 1, 0, 64, 32, 32, ...Array.from({ length: 8168 }, (_, i) => (i * 53) & 255)] },
  ];
  for (const { what, bytes, dropLog } of damaged) {
    await page.goto(address + 'blank', { waitUntil: 'load' });
    const stored = await page.evaluate((bytes, dropLog) => new Promise((done, fail) => {
      const open = indexedDB.open('/save');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const db = open.result;
        const transaction = db.transaction(['FILE_DATA'], 'readwrite');
        const files = transaction.objectStore('FILE_DATA');
        files.put({ timestamp: new Date(), mode: 0o100600, contents: new Uint8Array(bytes) }, '/save/save.db');
        if (dropLog) ['/save/save.db-wal', '/save/save.db-shm'].forEach((key) => files.delete(key));
        transaction.oncomplete = () => { db.close(); done(true); };
        transaction.onerror = () => fail(transaction.error);
      };
    }), bytes, !!dropLog);
    await load();
    const now = await state();
    const said = saveLines();
    const files = await page.evaluate(() => Module.FS.readdir('/save'));
    check(`a stored save of ${what} starts fresh with one line saying so`, stored && now.level === fresh.level &&
      now.coins === fresh.coins && said.length === 1 && /not a readable save/.test(said[0]) &&
      files.some((f) => f.startsWith('save.db.damaged-')),
      `level ${now.level}, coins ${now.coins}; ${said.length} line(s): ${said.join(' | ')}`);
  }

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
