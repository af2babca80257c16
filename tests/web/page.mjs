// What the page tests share: the browser, the game's state as the runner's dump shows it,
// and taps on the game's own buttons.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serveFolder} from './serve.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.POLYRUN_WEB_DIR || path.join(root, 'build/web/site');
export const shots = process.env.POLYRUN_WEB_SHOTS || path.join(root, 'build/web-test/shots');
const require = createRequire(path.join(root, 'build/web-test/package.json'));
const {chromium} = require('playwright-core');

export const chromiumFlags = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync'];

export function launchBrowser() {
  return chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                          args: chromiumFlags});
}

// A test's site and browser: the folder served (with the server's options), a headless
// browser, and both closed when the test ends.
export async function openSite(t, folder = webDir, serverOptions = {}) {
  const server = await serveFolder(folder, serverOptions);
  const browser = await launchBrowser();
  t.after(async () => {
    await browser.close();
    await server.close();
  });
  return {server, browser};
}

// Any page error or console error is a fault of the page.
export function watchProblems(page, problems) {
  page.on('pageerror', (err) => problems.push(`page error: ${err.message}`));
  page.on('console', (msg) => { if (msg.type() === 'error') problems.push(`console error: ${msg.text()}`); });
}

// The game's state, as the runner's dump shows it.
export async function state(page) {
  const text = await page.evaluate(() => {
    if (!window.Module || !Module.calledRun) return '{}';
    return Module.ccall('polyrun_page_state', 'string', [], []);
  });
  return JSON.parse(text);
}

export async function waitFor(page, what, predicate, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  let last = {};
  while (Date.now() < until) {
    last = await state(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: scene ${last.scene}, ` +
                  `game manager ${JSON.stringify(last.GameManager || {}).slice(0, 400)}`);
}

export function uiItem(s, name) {
  const ui = (s.Screen && s.Screen.ui) || [];
  return ui.find((u) => u.name === name || u.name.endsWith('/' + name));
}

export function uiRect(s, name) {
  const hit = uiItem(s, name);
  return hit && hit.rect;
}

// Taps (or clicks) the middle of a UI element; its rectangle is in the game's screen
// pixels from the top left, the canvas' pixels, which the page shows at CSS size.
export async function press(page, device, s, name) {
  const rect = uiRect(s, name);
  assert.ok(rect, `${name} is on screen`);
  const scale = await page.evaluate((w) => document.getElementById('canvas').clientWidth / w, s.Screen.width);
  const x = (rect[0] + rect[2] / 2) * scale, y = (rect[1] + rect[3] / 2) * scale;
  if (device.hasTouch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

export async function shot(page, device, step) {
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, `${device.name}-${step}.png`)});
}

export function best(s) { return s.DataManager.saveData.bestScore[0]; }
