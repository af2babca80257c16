// A first visit on a slow phone network, measured: the site served by the test server that
// imitates one (a round trip per request, one shared download rate), played in chromium at
// 915x412, touch, ratio 2.625, with a fresh profile. Prints, for each compression, the time
// to the first menu frame, the bytes moved until then and in all (music included), and how
// often each of the game's files was fetched; then the same visit once more, offline.
//
//   node tests/web/first-visit.mjs [--rtt MS] [--mbit RATE] [--site DIR]
//   (after scripts/build-web and scripts/test-web, which installs playwright-core)
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serveFolder} from './serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const rtt = Number(option('--rtt', 150));
const mbit = Number(option('--mbit', 1.6));
const site = option('--site', path.join(root, 'build/web/site'));
const require = createRequire(path.join(root, 'build/web-test/package.json'));
const {chromium} = require('playwright-core');

const phone = {viewport: {width: 915, height: 412}, hasTouch: true, isMobile: true, deviceScaleFactor: 2.625};

async function visit(browser, compression) {
  const server = await serveFolder(site, {compression, roundTripMs: rtt, downBitsPerSecond: mbit * 1e6});
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${server.url}/polyrun.html`, {waitUntil: 'commit'});
  await page.waitForFunction(() => performance.getEntriesByName('polyrun-first-menu-frame').length > 0,
                             null, {timeout: 300000, polling: 50});
  const firstFrameMs = await page.evaluate(() => performance.getEntriesByName('polyrun-first-menu-frame')[0].startTime);
  const bytesToMenu = server.sent.bytes;
  await page.waitForFunction(() => Module.polyrunArrived.length === music.length, null, {timeout: 300000});
  const downloads = await page.evaluate(() => Object.keys(sizes));
  const fetched = Object.fromEntries(downloads.concat(['polyrun.html']).map((f) => [f, server.requests.get('/' + f) || 0]));
  const result = {compression: compression || 'none', firstFrameMs, bytesToMenu, bytesInAll: server.sent.bytes, fetched};

  // The second visit, without a network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => caches.open('polyrun-' + build).then((c) => c.match('polyrun.html')).then(Boolean));
  await context.setOffline(true);
  const t0 = Date.now();
  await page.reload();
  await page.waitForFunction(() => performance.getEntriesByName('polyrun-first-menu-frame').length > 0,
                             null, {timeout: 60000, polling: 50});
  result.offlineSecondVisitMs = Date.now() - t0;
  await context.close();
  await server.close();
  return result;
}

const browser = await chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                       args: ['--disable-gpu', '--no-first-run', '--disable-background-networking']});
console.log(`First visit: ${rtt} ms a round trip, ${mbit} Mbit/s down, 915x412 touch at 2.625, ${site}`);
for (const compression of ['br', 'gzip', false]) {
  const r = await visit(browser, compression);
  const most = Math.max(...Object.values(r.fetched));
  console.log(`${r.compression.padEnd(5)} first menu frame ${(r.firstFrameMs / 1000).toFixed(2)} s, ` +
              `${(r.bytesToMenu / 1e6).toFixed(3)} MB before it, ${(r.bytesInAll / 1e6).toFixed(3)} MB with the music; ` +
              `each file fetched at most ${most}x; offline second visit ${(r.offlineSecondVisitMs / 1000).toFixed(2)} s`);
  if (most !== 1) console.log('  fetches:', JSON.stringify(r.fetched));
}
await browser.close();
