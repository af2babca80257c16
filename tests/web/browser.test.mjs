// The web page in a real browser (Debian's chromium, headless, driven by playwright-core):
// the whole journey a player makes, at a desktop size and on a phone-sized touch screen.
// Load from a local server, tap Stage 1, tap to jump, play to a game over, continue
// through the simulated advertisement, reload and find the best score kept. Any page
// error or console error fails the run. Screenshots go to $POLYRUN_WEB_SHOTS (default
// build/web-test/shots).
//
//   node --test tests/web/browser.test.mjs      (after scripts/build-web)
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {best, openSite, press, root, shot, state, uiRect, waitFor, webDir} from './page.mjs';

const sizes = [
  {name: 'desktop', viewport: {width: 1280, height: 720}},
  {name: 'phone', viewport: {width: 915, height: 412}, hasTouch: true, isMobile: true, deviceScaleFactor: 2},
];

test('the page plays the whole journey', async (t) => {
  assert.ok(fs.existsSync(path.join(webDir, 'polyrun.html')), `${webDir}/polyrun.html exists (run scripts/build-web)`);
  const {server, browser} = await openSite(t);

  for (const device of sizes) {
    await t.test(device.name, async () => {
      const {name, ...options} = device;
      const context = await browser.newContext(options);
      const page = await context.newPage();
      const problems = [];
      page.on('pageerror', (err) => problems.push(`page error: ${err.message}`));
      page.on('console', (msg) => { if (msg.type() === 'error') problems.push(`console error: ${msg.text()}`); });

      server.requests.clear();
      await page.goto(`${server.url}/polyrun.html`);
      let s = await waitFor(page, 'the menu', (x) => x.scene === 0 && uiRect(x, 'Stage1Button'));
      assert.equal(s.Screen.width, Math.round(device.viewport.width * (device.deviceScaleFactor || 1)),
                   'the canvas fills the window at the device pixel ratio');
      await shot(page, device, '1-menu');

      await press(page, device, s, 'Stage1Button');
      s = await waitFor(page, 'stage 1', (x) => x.scene === 1 && x.GameManager);
      const startScore = s.GameManager.gameScore;
      // Tap to jump: the figure leaves the floor and rises.
      s = await waitFor(page, 'the figure on the floor', (x) => x.PlayerController && x.PlayerController.isGround);
      const before = s.PlayerController;
      await press(page, device, s, 'JumpButton');
      await page.waitForTimeout(120);
      const after = (await state(page)).PlayerController;
      assert.ok(!after.isGround && after.position[1] > before.position[1],
                `the tap made the figure jump (y ${before.position[1]} -> ${after.position[1]})`);
      await shot(page, device, '2-jump');

      // Play on without pressing anything until the first game over.
      s = await waitFor(page, 'a game over', (x) => x.GameManager && x.GameManager.gameOverShown, 120000);
      assert.ok(s.GameManager.gameScore > startScore, 'the run scored');
      const firstBest = best(s);
      assert.ok(firstBest > 0, 'the game over saved a best score');
      await shot(page, device, '3-game-over');

      await press(page, device, s, 'ContinueAd');
      s = await waitFor(page, 'the advertisement', (x) => uiRect(x, 'AdOverlay/Card/Close'), 15000);
      await shot(page, device, '4-advertisement');
      s = await waitFor(page, 'the reward', (x) => (x.log || []).some((l) => l.includes('RewardsComplete')), 20000);
      await press(page, device, s, 'AdOverlay/Card/Close');
      s = await waitFor(page, 'the continued run', (x) => x.GameManager && x.GameManager.continueCheck &&
                                                           !x.GameManager.gameOverShown && x.timeScale === 1);
      assert.equal(s.GameManager.hp, 1, 'the continue gives one heart');
      await shot(page, device, '5-continued');

      if (device.isMobile) {
        // Held upright, the phone shows the hint and the run stops at the pause panel.
        await page.setViewportSize({width: device.viewport.height, height: device.viewport.width});
        await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
        s = await waitFor(page, 'the pause in portrait', (x) => x.GameManager && x.GameManager.isPause);
        await shot(page, device, '5b-portrait');
        await page.setViewportSize(device.viewport);
        await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none');
        s = await waitFor(page, 'the screen back in landscape', (x) => x.Screen.width > x.Screen.height);
        assert.ok(s.GameManager.isPause, 'turning back does not resume by itself');
      } else {
        // A hidden tab pauses the run as a window losing focus does on the desktop.
        await page.evaluate(() => {
          Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
          document.dispatchEvent(new Event('visibilitychange'));
        });
        s = await waitFor(page, 'the pause when hidden', (x) => x.GameManager && x.GameManager.isPause);
        await page.evaluate(() => { delete document.hidden; });
      }

      // A first visit downloads each of the game's files once: the service worker takes no
      // second copy, and the music comes after the menu.
      await page.waitForFunction(() => Module.polyrunArrived.length === music.length, null, {timeout: 30000});
      const downloads = await page.evaluate(() => Object.keys(sizes));
      assert.ok(downloads.includes('polyrun.wasm') && downloads.includes('polyrun.data'));
      for (const f of downloads) assert.equal(server.requests.get('/' + f), 1, `${f} was fetched once`);

      // The record survives a reload: it was copied to IndexedDB after the save.
      await page.waitForFunction(() => Module.polyrunStored > 0);
      await page.reload();
      s = await waitFor(page, 'the menu after the reload', (x) => x.scene === 0 && x.DataManager);
      assert.equal(best(s), firstBest, 'the best score is kept');
      await shot(page, device, '6-reloaded');

      // Installed by the first visit, the service worker starts the game without a network.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await context.setOffline(true);
      await page.reload();
      s = await waitFor(page, 'the menu offline', (x) => x.scene === 0 && uiRect(x, 'Stage1Button'));
      assert.equal(best(s), firstBest, 'offline, the record is there too');
      await context.setOffline(false);

      await context.close();
      assert.deepEqual(problems, [], 'no page or console errors');
    });
  }
});

// A player who visited before gets the new build on the next visit after it is published,
// and the old build's files are deleted from the browser.
test('a new build reaches the player on the next visit', async (t) => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'polyrun-site-'));
  const served = path.join(tmp, 'site');
  const bin = path.dirname(webDir);
  // Publishes a site built from this build with `manifest` as its manifest.
  const publish = (manifest) => {
    const src = path.join(tmp, 'src');
    fs.mkdirSync(path.join(src, 'web'), {recursive: true});
    fs.copyFileSync(path.join(root, 'web/sw.js'), path.join(src, 'web/sw.js'));
    fs.writeFileSync(path.join(src, 'web/manifest.webmanifest'), manifest);
    const music = fs.existsSync(path.join(webDir, 'audio'))
      ? fs.readdirSync(path.join(webDir, 'audio')).filter((f) => f.endsWith('.ogg')).map((f) => path.join(webDir, 'audio', f))
      : [];
    execFileSync('cmake', [`-DBIN=${bin}`, `-DSRC=${src}`, `-DSITE=${served}`, `-DSTAMP=${path.join(tmp, 'build.txt')}`,
                           '-DBROTLI=brotli', '-DGZIP=gzip', '-DOPTIPNG=optipng', `-DMUSIC=${music.join('|')}`,
                           '-P', path.join(root, 'cmake/WebSite.cmake')], {stdio: 'ignore'});
    return fs.readFileSync(path.join(tmp, 'build.txt'), 'utf8').trim();
  };
  const manifest = fs.readFileSync(path.join(root, 'web/manifest.webmanifest'), 'utf8');
  const first = publish(manifest);
  const {server, browser} = await openSite(t, served);
  t.after(() => fs.rmSync(tmp, {recursive: true, force: true}));
  const context = await browser.newContext({viewport: sizes[0].viewport});
  const page = await context.newPage();
  await page.goto(`${server.url}/polyrun.html`);
  await waitFor(page, 'the menu', (x) => x.scene === 0);
  await page.evaluate(() => navigator.serviceWorker.ready);
  assert.equal(await page.evaluate(() => build), first);
  // The page is kept for offline visits before the new build is published.
  await page.waitForFunction(() => caches.open('polyrun-' + build).then((c) => c.match('polyrun.html')).then(Boolean));

  const second = publish(manifest.replace('seven stages', 'seven stages and a random one'));
  assert.notEqual(second, first, 'a changed file changes the build name');
  await page.reload();
  await waitFor(page, 'the menu of the new build', (x) => x.scene === 0);
  assert.equal(await page.evaluate(() => build), second, 'the next visit runs the new build');
  await page.waitForFunction((name) => caches.keys().then((k) => k.length === 1 && k[0] === name), `polyrun-${second}`,
                             {timeout: 20000});
  await context.close();
});

// A browser set to reduce motion starts the game with steady hit outlines and a gentle
// shake, until the player's own settings are saved; without the wish, the usual defaults.
test('the reduced-motion wish sets the comfort defaults of a first start', async (t) => {
  const {server, browser} = await openSite(t);
  for (const [motion, flashing, shake] of [['reduce', true, 25], ['no-preference', false, 100]]) {
    const context = await browser.newContext({reducedMotion: motion, viewport: {width: 1280, height: 720}});
    const page = await context.newPage();
    await page.goto(`${server.url}/polyrun.html`);
    const s = await waitFor(page, 'the menu', (x) => x.scene === 0 && x.Settings);
    assert.equal(s.Settings.reducedFlashing, flashing, `${motion}: reduced flashing`);
    assert.equal(s.Settings.shake, shake, `${motion}: shake`);
    await context.close();
  }
});

// The loading screen: a bar with the share of the bytes, and a plain message with a way to
// try again when the download breaks off.
test('the loading screen counts the bytes and says when the download failed', async (t) => {
  const {server, browser} = await openSite(t, webDir, {downBitsPerSecond: 40e6});
  const page = await browser.newPage({viewport: sizes[0].viewport});
  const seen = [];
  page.on('console', (msg) => { if (msg.text().startsWith('bar ')) seen.push(msg.text()); });
  await page.addInitScript(() => {
    const log = () => {
      const s = document.getElementById('status');
      if (s) console.log('bar ' + s.textContent + ' ' + document.getElementById('bar-fill').style.width);
    };
    setInterval(log, 20);
  });
  await page.goto(`${server.url}/polyrun.html`);
  await waitFor(page, 'the menu', (x) => x.scene === 0);
  const percents = seen.map((l) => l.match(/Loading… (\d+) % (\d+)%/)).filter(Boolean).map((m) => {
    assert.equal(m[1], m[2], 'the bar and the text agree');
    return Number(m[1]);
  });
  assert.ok(percents.some((p) => p > 0 && p < 100), `the bar moved through the download (${[...new Set(percents)]})`);
  assert.deepEqual(percents, [...percents].sort((a, b) => a - b), 'the bar only grows');
  await page.close();

  const broken = await browser.newPage({viewport: sizes[0].viewport});
  await broken.route('**/polyrun.wasm', (route) => route.abort('internetdisconnected'));
  await broken.goto(`${server.url}/polyrun.html`);
  // Generous: on a loaded machine the page's start alone has taken longer than the default 30 s.
  await broken.waitForFunction(() => !document.getElementById('retry').hidden, null, {timeout: 120000});
  const text = await broken.evaluate(() => document.getElementById('status').textContent);
  assert.match(text, /could not be downloaded.*offline/);
  await broken.close();
});

// The music comes after the first menu frame. A stage entered before its tune has arrived
// plays in silence, and the tune starts when it lands.
test('a stage whose tune is still on its way plays silently until it lands', async (t) => {
  const {server, browser} = await openSite(t);
  // Without the service worker, whose fetches the page's routes would not see.
  const page = await browser.newPage({viewport: sizes[0].viewport, serviceWorkers: 'block'});
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route('**/audio/music_stage1.ogg', async (route) => {
    await held;
    await route.continue();
  });
  const music = async () => JSON.parse(await page.evaluate(() => Module.ccall('polyrun_page_music', 'string', [], [])));
  await page.goto(`${server.url}/polyrun.html`);
  let s = await waitFor(page, 'the menu', (x) => x.scene === 0 && uiRect(x, 'Stage1Button'));
  await page.waitForFunction(() => Module.polyrunArrived.includes('audio/music_menu.ogg'));
  assert.ok((await music()).seconds > 1, 'the menu tune came first and plays');

  await press(page, sizes[0], s, 'Stage1Button');
  s = await waitFor(page, 'stage 1', (x) => x.scene === 1 && x.GameManager);
  await page.waitForTimeout(500);
  let m = await music();
  assert.equal(m.seconds, 0, 'no tune yet');
  assert.ok(m.playing, 'the music player plays on in silence');
  s = await state(page);
  assert.equal(s.SoundManger.musicIndex, 1);
  assert.ok(s.GameManager.gameScore > 0, 'the stage runs meanwhile');

  release();
  await page.waitForFunction(() => Module.polyrunArrived.includes('audio/music_stage1.ogg'));
  await page.waitForTimeout(300);
  m = await music();
  assert.ok(m.seconds > 1 && m.playing && m.position > 0 && m.position < 2, `the tune started (${JSON.stringify(m)})`);
  await page.close();
});

// Quit saves and, once the save is in IndexedDB, leaves a page that says the game has
// ended, with a way to play again. A page opened upright and then turned is laid out as one
// opened in landscape.
test('quit ends the game plainly, and a turned page is a new screen', async (t) => {
  const {server, browser} = await openSite(t);
  const {name, ...phone} = sizes[1];
  const upright = {...phone, viewport: {width: phone.viewport.height, height: phone.viewport.width}};

  // The menu of a page opened in landscape, for comparison.
  const context = await browser.newContext(phone);
  let page = await context.newPage();
  await page.goto(`${server.url}/polyrun.html`);
  const landscape = await waitFor(page, 'the menu', (x) => x.scene === 0 && uiRect(x, 'Stage1Button'));
  await page.close();

  page = await context.newPage();
  await page.setViewportSize(upright.viewport);
  await page.goto(`${server.url}/polyrun.html`);
  await waitFor(page, 'the upright menu', (x) => x.scene === 0 && uiRect(x, 'Stage1Button'));
  await page.setViewportSize(phone.viewport);
  let s = await waitFor(page, 'the turned menu', (x) => x.Screen.width === landscape.Screen.width &&
                                                        x.Screen.height === landscape.Screen.height);
  await page.waitForTimeout(200);
  s = await state(page);
  await shot(page, sizes[1], '7-turned');
  for (const button of ['Stage1Button', 'QuitButton']) {
    const got = uiRect(s, button), want = uiRect(landscape, button);
    got.forEach((v, i) => assert.ok(Math.abs(v - want[i]) <= 1, `${button} at ${got} as in landscape ${want}`));
  }

  const storedBefore = await page.evaluate(() => Module.polyrunStored);
  await press(page, sizes[1], s, 'QuitButton');
  await page.waitForFunction(() => getComputedStyle(document.getElementById('ended')).display !== 'none');
  assert.ok(await page.evaluate((n) => Module.polyrunStored > n, storedBefore), 'the save was stored before');
  assert.match(await page.evaluate(() => document.getElementById('ended').textContent), /game has ended/);
  await shot(page, sizes[1], '8-ended');
  await page.click('#ended button');
  await waitFor(page, 'the menu again', (x) => x.scene === 0 && uiRect(x, 'Stage1Button'));
  await page.close();
  await context.close();
});
