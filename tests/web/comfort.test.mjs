// The comfort settings in a real browser: the run's vibrations reach the browser's
// vibration call (or, inside the app, its PolyrunHost bridge in its place), and the
// render scale shrinks the canvas's backing store while its size on the page and the
// taps on its buttons stay right.
//
//   node --test tests/web/comfort.test.mjs      (after scripts/build-web)
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {openSite, press, state, uiItem, uiRect, waitFor, watchProblems, webDir} from './page.mjs';

const phone = {name: 'phone', viewport: {width: 844, height: 390}, hasTouch: true, isMobile: true,
               deviceScaleFactor: 3};

// Records the vibrations the page asks for; with `bridge`, as the app's page sees it.
function recordVibrations(bridge) {
  window.polyrunVibrations = {browser: [], bridge: []};
  Object.defineProperty(navigator, 'vibrate', {
    configurable: true,
    value: (pattern) => {
      window.polyrunVibrations.browser.push(Array.isArray(pattern) ? pattern.join(',') : String(pattern));
      return true;
    },
  });
  if (bridge) {
    window.PolyrunHost = {vibrate: (pattern) => {
      window.polyrunVibrations.bridge.push(pattern);
      return true;
    }};
  }
}

test('a hit vibrates through the browser, or through the app\'s bridge when the page has one', async (t) => {
  const {server, browser} = await openSite(t);
  for (const bridge of [false, true]) {
    await t.test(bridge ? 'in the app' : 'in a browser', async () => {
      const {name, ...options} = phone;
      const context = await browser.newContext(options);
      await context.addInitScript(recordVibrations, bridge);
      const page = await context.newPage();
      const problems = [];
      watchProblems(page, problems);
      await page.goto(`${server.url}/polyrun.html${bridge ? '?app' : ''}`);
      let s = await waitFor(page, 'the menu', (x) => x.scene === 0 && uiRect(x, 'Stage1Button'));
      await press(page, phone, s, 'Stage1Button');
      await waitFor(page, 'stage 1', (x) => x.scene === 1 && x.GameManager && x.GameManager.hp === 3);
      // Nothing pressed: the first obstacle hits the figure.
      await waitFor(page, 'a hit', (x) => x.GameManager && x.GameManager.hp < 3, 60000);
      await page.waitForTimeout(200);
      const got = await page.evaluate(() => window.polyrunVibrations);
      // The low strength's hit, the first start's default.
      const hit = '45';
      if (bridge) {
        assert.ok(got.bridge.includes(hit), `the bridge was asked for the hit (${JSON.stringify(got)})`);
        assert.deepEqual(got.browser, [], 'the browser\'s own call is left alone');
      } else {
        assert.ok(got.browser.includes(hit), `the browser was asked for the hit (${JSON.stringify(got)})`);
      }
      assert.deepEqual(problems, []);
      await context.close();
    });
  }
});

test('the render scale shrinks the backing store, not the canvas on the page, and taps still land', async (t) => {
  const {server, browser} = await openSite(t);
  const {name, ...options} = phone;
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const problems = [];
  watchProblems(page, problems);
  await page.goto(`${server.url}/polyrun.html`);
  let s = await waitFor(page, 'the menu', (x) => x.scene === 0 && uiRect(x, 'SettingsButton'));
  const full = {w: 844 * 3, h: 390 * 3};
  assert.deepEqual([s.Screen.width, s.Screen.height], [full.w, full.h], 'full size: one pixel per device pixel');

  await press(page, phone, s, 'SettingsButton');
  s = await waitFor(page, 'the settings', (x) => uiRect(x, 'Comfort'));
  await press(page, phone, s, 'Comfort');
  s = await waitFor(page, 'the comfort page', (x) => uiRect(x, 'RenderScaleSwitch'));
  await press(page, phone, s, 'RenderScaleSwitch');
  s = await waitFor(page, 'the smaller backing store', (x) => x.Screen && x.Screen.width < full.w);
  assert.equal(s.Settings.renderScale, 75);
  // The window's pixels: its CSS size times the device's ratio times 0.75, whole pixels.
  assert.equal(s.Screen.width, Math.round(full.w * 0.75));
  assert.ok(Math.abs(s.Screen.height - full.h * 0.75) <= 1, `height ${s.Screen.height}`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight};
  });
  assert.deepEqual(canvas, {w: s.Screen.width, h: s.Screen.height, cssW: 844, cssH: 390});

  // A tap at the middle of Back, by the page's own CSS pixels, closes the page.
  s = await waitFor(page, 'the page laid out again', (x) => uiRect(x, 'ComfortPage/Box/Back'));
  await press(page, phone, s, 'ComfortPage/Box/Back');
  s = await waitFor(page, 'the comfort page closed', (x) => !uiItem(x, 'RenderScaleSwitch'));
  assert.ok(uiRect(s, 'Comfort'), 'the settings panel is still open');

  // A reload keeps the smaller store.
  await page.reload();
  s = await waitFor(page, 'the menu again', (x) => x.scene === 0 && x.Screen && x.Settings);
  await waitFor(page, 'the kept scale', (x) => x.Screen.width === Math.round(full.w * 0.75));
  assert.deepEqual(problems, []);
  await context.close();
});
