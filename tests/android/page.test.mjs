// The page as the app shows it, in Debian's chromium: loaded from the app's origin, every
// request answered by the app's own request handler (the dex's classes on the JVM, over
// the APK's unpacked assets). A stage plays to a game over, the page hooks the activity
// calls do what the phone needs (pause, back in each state, quit after the save is stored),
// the best score survives a reload, no service worker is registered, and no request
// leaves the origin.
//
//   POLYRUN_APK_ASSETS=<unpacked APK>/assets node --test tests/android/page.test.mjs
//   (scripts/test-apk does all of it)
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';
import readline from 'node:readline';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {chromiumFlags, state, waitFor} from '../web/page.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const assets = process.env.POLYRUN_APK_ASSETS || path.join(root, 'build/android/test/apk/assets');
const classes = ['fake', 'app.jar', 'test'].map((p) => path.join(root, 'build/android/test', p)).join(':');
const require = createRequire(path.join(root, 'build/web-test/package.json'));
const {chromium} = require('playwright-core');

const origin = 'https://appassets.androidplatform.net';

// The app's handler on a loopback port; resolves to {port, close}.
function startHandler() {
  const java = spawn('java', ['-cp', classes, 'net.polyrun.app.AssetServer', assets],
                     {stdio: ['pipe', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    java.on('error', reject);
    readline.createInterface({input: java.stdout}).once('line', (line) => {
      resolve({port: Number(line), close: () => java.stdin.end()});
    });
  });
}

function ask(port, url, method) {
  return new Promise((resolve, reject) => {
    const req = http.request({host: '127.0.0.1', port, path: '/', method, headers: {'X-Url': url}}, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({status: res.statusCode, contentType: res.headers['content-type'],
                                    body: Buffer.concat(parts)}));
    });
    req.on('error', reject);
    req.end();
  });
}

const app = (page, call) => page.evaluate(call);
const gm = (s) => s.GameManager || {};
const best = (s) => s.DataManager.saveData.bestScore[0];

test('the page inside the app', async (t) => {
  const handler = await startHandler();
  const browser = await chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         headless: true, args: chromiumFlags});
  t.after(async () => {
    await browser.close();
    handler.close();
  });
  const context = await browser.newContext({viewport: {width: 915, height: 412}, hasTouch: true, isMobile: true,
                                            deviceScaleFactor: 2});
  // Every request the page makes goes to the app's handler, as in the WebView.
  const requests = [];
  await context.route('**/*', async (route) => {
    const r = route.request();
    const answer = await ask(handler.port, r.url(), r.method());
    requests.push({url: r.url(), status: answer.status});
    await route.fulfill({status: answer.status, contentType: answer.contentType, body: answer.body});
  });
  await context.addInitScript(() => {
    window.polyrunWorkers = 0;
    if (navigator.serviceWorker) {
      const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
      navigator.serviceWorker.register = (...args) => { ++window.polyrunWorkers; return register(...args); };
    }
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (err) => problems.push(`page error: ${err.message}`));
  page.on('console', (msg) => { if (msg.type() === 'error') problems.push(`console error: ${msg.text()}`); });

  await page.goto(`${origin}/polyrun.html?app`);
  let s = await waitFor(page, 'the menu', (x) => x.scene === 0 && x.DataManager);
  assert.equal(await app(page, () => polyrunApp.scene()), 0);
  assert.ok(await page.evaluate(() => window.isSecureContext), 'the app origin is a secure context');

  // A stage: back pauses and resumes it, and so does the activity's pause.
  s = await waitFor(page, 'the stage button', (x) => (x.Screen.ui || []).some((u) => u.name.endsWith('Stage1Button')));
  const button = s.Screen.ui.find((u) => u.name.endsWith('Stage1Button')).rect;
  const scale = await page.evaluate((w) => document.getElementById('canvas').clientWidth / w, s.Screen.width);
  await page.touchscreen.tap((button[0] + button[2] / 2) * scale, (button[1] + button[3] / 2) * scale);
  s = await waitFor(page, 'stage 1 running', (x) => x.scene === 1 && x.timeScale === 1 && gm(x).hp === 3);
  assert.equal(await app(page, () => polyrunApp.scene()), 1);
  assert.equal(await app(page, () => polyrunApp.back()), 1, 'back in a run');
  s = await waitFor(page, 'the pause', (x) => gm(x).isPause && x.timeScale === 0);
  assert.equal(await app(page, () => polyrunApp.back()), 1, 'back on the pause panel');
  s = await waitFor(page, 'the run again', (x) => !gm(x).isPause && x.timeScale === 1);
  await app(page, () => polyrunApp.pause());
  s = await waitFor(page, 'the pause from the activity', (x) => gm(x).isPause);
  await app(page, () => { polyrunApp.audio(false); polyrunApp.audio(true); });
  await page.waitForTimeout(200);
  assert.ok(gm(await state(page)).isPause, 'the audio focus coming back leaves the pause as it is');
  assert.equal(await app(page, () => polyrunApp.back()), 1);

  // Played on untouched to a game over: there back and the activity's pause do nothing.
  s = await waitFor(page, 'a game over', (x) => gm(x).gameOverShown, 120000);
  const firstBest = best(s);
  assert.ok(firstBest > 0, 'the game over saved a best score');
  assert.equal(await app(page, () => polyrunApp.back()), 0, 'back on the game-over panel');
  await app(page, () => polyrunApp.pause());
  await page.waitForTimeout(200);
  s = await state(page);
  assert.ok(gm(s).gameOverShown && !gm(s).isPause && s.timeScale === 0, 'the game over stays as it was');

  // The record survives a reload: it was copied to IndexedDB after the save.
  await page.waitForFunction(() => Module.polyrunStored > 0);
  await page.reload();
  s = await waitFor(page, 'the menu after the reload', (x) => x.scene === 0 && x.DataManager);
  assert.equal(best(s), firstBest, 'the best score is kept');

  // Back on the menu quits: the game ends, and the save is in IndexedDB before the app goes.
  assert.equal(await app(page, () => polyrunApp.back()), 2, 'back on the menu quits');
  await page.waitForFunction(() => polyrunApp.quitDone(), null, {timeout: 10000});
  await page.reload();
  s = await waitFor(page, 'the menu after quitting', (x) => x.scene === 0 && x.DataManager);
  assert.equal(best(s), firstBest, 'the record is there after quitting');

  assert.equal(await page.evaluate(() => window.polyrunWorkers), 0, 'no service worker registered');
  assert.deepEqual(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0);
  const elsewhere = requests.filter((r) => !r.url.startsWith(origin + '/'));
  assert.deepEqual(elsewhere, [], 'no request leaves the origin');
  const failed = requests.filter((r) => r.status !== 200);
  assert.deepEqual(failed, [], 'every file the page asks for is packaged');
  await context.close();
  assert.deepEqual(problems, [], 'no page or console errors');
});
