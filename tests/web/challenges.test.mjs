// Challenges in a real browser (Debian's chromium, headless): Share on the game-over panel
// hands the code and the replay to the Web Share API where the browser can share files,
// and copies the code and downloads the replay where it has no share sheet; Challenge in
// the menu opens a shared replay through the file picker and races it.
//
//   node --test tests/web/challenges.test.mjs      (after scripts/build-web)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {openSite, press, state, uiRect, waitFor, watchProblems, webDir} from './page.mjs';

const desktop = {name: 'desktop', viewport: {width: 1280, height: 720}};

// The day's run from the menu (open to every player), played without a touch to its game over.
async function playToAGameOver(page) {
  let s = await waitFor(page, 'the menu', (x) => x.scene === 0 && uiRect(x, 'DailyButton'));
  await press(page, desktop, s, 'DailyButton');
  await waitFor(page, 'the daily run', (x) => x.scene === 7 && x.RunMode && x.RunMode.mode === 'daily');
  s = await waitFor(page, 'a game over', (x) => x.GameManager && x.GameManager.gameOverShown, 150000);
  return s;
}

test('Share hands the code and the replay to the share sheet, or copies and downloads them', async (t) => {
  const {server, browser} = await openSite(t);
  const replayText = (bytes) => Buffer.from(bytes).toString('utf8');

  await t.test('a browser that shares files', async () => {
    const context = await browser.newContext({viewport: desktop.viewport});
    const page = await context.newPage();
    const problems = [];
    watchProblems(page, problems);
    await page.addInitScript(() => {
      window.shared = [];
      navigator.canShare = (data) => !!data;
      navigator.share = async (data) => {
        const files = [];
        for (const f of data.files || []) files.push({name: f.name, bytes: Array.from(new Uint8Array(await f.arrayBuffer()))});
        window.shared.push({title: data.title, text: data.text, files});
      };
    });
    await page.goto(`${server.url}/polyrun.html`);
    const s = await playToAGameOver(page);
    await press(page, desktop, s, 'Share');
    await page.waitForFunction(() => window.shared.length === 1 && window.shared[0].files.length === 1, null,
                               {timeout: 10000});
    const [sent] = await page.evaluate(() => window.shared);
    const code = sent.text.match(/P1-D\d{8}-[0-9A-Z]{13}-\d+-[0-9A-Z]{4}/);
    assert.ok(code, `the text carries the code: ${sent.text}`);
    assert.ok(code[0].length < 40);
    assert.match(sent.files[0].name, /^challenge-daily-\d{4}-\d\d-\d\d-\d+\.replay$/);
    const text = replayText(sent.files[0].bytes);
    assert.match(text, /^polyrun-replay 1\n/);
    assert.match(text, /\nmode daily \d{4}-\d\d-\d\d\n/);
    assert.ok(text.endsWith('end\n'));
    // The panel's controls are all still there: the continue offer is not hidden.
    const after = await state(page);
    assert.ok(uiRect(after, 'ContinueAd') && uiRect(after, 'Retry'), 'the continue offer and retry stay');
    await context.close();
    assert.deepEqual(problems, [], 'no page or console errors');
  });

  await t.test('a browser without a share sheet', async () => {
    const context = await browser.newContext({viewport: desktop.viewport, acceptDownloads: true});
    const page = await context.newPage();
    const problems = [];
    watchProblems(page, problems);
    await page.addInitScript(() => {
      window.copied = [];
      Object.defineProperty(navigator, 'share', {value: undefined, configurable: true});
      Object.defineProperty(navigator, 'clipboard', {
        value: {writeText: async (text) => { window.copied.push(text); }}, configurable: true});
    });
    await page.goto(`${server.url}/polyrun.html`);
    const s = await playToAGameOver(page);
    const downloaded = page.waitForEvent('download', {timeout: 10000});
    await press(page, desktop, s, 'Share');
    const download = await downloaded;
    assert.match(download.suggestedFilename(), /^challenge-daily-.*\.replay$/);
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'polyrun-share-')), download.suggestedFilename());
    await download.saveAs(file);
    assert.match(fs.readFileSync(file, 'utf8'), /^polyrun-replay 1\n/);
    await page.waitForFunction(() => window.copied.length === 1, null, {timeout: 5000});
    const [copied] = await page.evaluate(() => window.copied);
    assert.match(copied, /P1-D\d{8}-[0-9A-Z]{13}-\d+-[0-9A-Z]{4}/);
    await page.waitForFunction(() => /copied/.test(document.getElementById('notice').textContent));

    // The friend's side: Challenge in the menu, the file picked, the run raced beside its ghost.
    const friend = await browser.newContext({viewport: desktop.viewport});
    const fpage = await friend.newPage();
    watchProblems(fpage, problems);
    await fpage.goto(`${server.url}/polyrun.html`);
    let f = await waitFor(fpage, 'the menu', (x) => x.scene === 0 && uiRect(x, 'ChallengeButton'));
    await press(fpage, desktop, f, 'ChallengeButton');
    await fpage.waitForFunction(() => getComputedStyle(document.getElementById('shared')).display !== 'none');
    await fpage.setInputFiles('#shared-file', file);
    f = await waitFor(fpage, 'the challenge', (x) => x.scene === 7 && x.RunMode && x.RunMode.target !== undefined);
    assert.ok(f.RunMode.challengeGhost > 0, 'the shared run races as a ghost');
    assert.equal(f.RunMode.date, copied.match(/P1-D(\d{4})(\d\d)(\d\d)/).slice(1).join('-'));

    // A damaged file is refused with the one message, and the menu stays.
    await fpage.goto(`${server.url}/polyrun.html`);
    f = await waitFor(fpage, 'the menu again', (x) => x.scene === 0 && uiRect(x, 'ChallengeButton'));
    await press(fpage, desktop, f, 'ChallengeButton');
    const bad = path.join(path.dirname(file), 'bad.replay');
    fs.writeFileSync(bad, Buffer.from([0, 1, 2, 3, 255, 254]));
    await fpage.setInputFiles('#shared-file', bad);
    f = await waitFor(fpage, 'the refusal', (x) => {
      const m = (x.Screen && x.Screen.ui || []).find((u) => u.name.endsWith('ChallengeMessage'));
      return m && /damaged or comes from another version/.test(m.text || '');
    }, 10000);
    assert.equal(f.scene, 0);
    await friend.close();
    await context.close();
    assert.deepEqual(problems, [], 'no page or console errors');
  });
});
