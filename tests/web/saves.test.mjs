// The saves in a browser, where they can be lost in ways a desktop cannot lose them: two
// tabs of the game on one origin, a reload in the moment after a write, and storage that
// is blocked or full; the statistics beside the save. Each case runs in a fresh browser
// context (its own IndexedDB).
//
//   node --test tests/web/saves.test.mjs      (after scripts/build-web)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';

import {best, openSite, press, uiItem, uiRect, waitFor, watchProblems, webDir} from './page.mjs';

const device = {viewport: {width: 1280, height: 720}};
const savePath = '/libsdl/Polyrun/Polyrun/SaveData/save.json';
const statsPath = '/libsdl/Polyrun/Polyrun/SaveData/stats.json';

// A file as IndexedDB holds it (what the next visit reads), read from inside a page.
function storedFile(page, key) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl/Polyrun/Polyrun');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(key);
      get.onsuccess = () => {
        const e = get.result;
        open.result.close();
        resolve(e ? {time: e.timestamp.getTime(), text: new TextDecoder().decode(e.contents)} : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), key);
}
const storedSave = (page) => storedFile(page, savePath);

async function openGame(context, url, problems) {
  const page = await context.newPage();
  watchProblems(page, problems);
  await page.goto(`${url}/polyrun.html`);
  const s = await waitFor(page, 'the menu', (x) => x.scene === 0 && uiRect(x, 'Stage1Button'));
  return {page, s};
}

// Stage 1 with nobody at the controls, until its first game over.
async function playToGameOver(page, s) {
  await page.bringToFront();
  await press(page, device, s, 'Stage1Button');
  return waitFor(page, 'a game over', (x) => x.GameManager && x.GameManager.gameOverShown, 120000);
}

test('saves in a browser', async (t) => {
  assert.ok(fs.existsSync(path.join(webDir, 'polyrun.html')), `${webDir}/polyrun.html exists (run scripts/build-web)`);
  const {server, browser} = await openSite(t);

  await t.test('a second tab plays without saving and never overwrites the first', async () => {
    const context = await browser.newContext(device);
    const problems = [];
    const a = await openGame(context, server.url, problems);
    await a.page.waitForFunction(() => Module.polyrunStored > 0);  // the first launch's record
    // The second tab reads the folder before the first one's game over, as a player who
    // opened the game twice would.
    const b = await openGame(context, server.url, problems);
    assert.equal(b.s.DataManager.saveTrouble, 'other-copy');
    const told = await waitFor(b.page, 'the notice', (x) => uiItem(x, 'SaveTrouble/Text'), 5000);
    const line = uiItem(told, 'SaveTrouble/Text');
    assert.ok(line && /plays without saving/.test(line.text), 'the second tab says it plays without saving');
    assert.equal(a.s.DataManager.saveTrouble, undefined, 'the first tab saves');

    const over = await playToGameOver(a.page, a.s);
    const kept = best(over);
    assert.ok(kept > 0);
    await a.page.waitForFunction((n) => Module.polyrunStored > n, 1);
    const afterA = await storedSave(a.page);
    assert.ok(afterA.text.includes(`[${kept}.0,`), afterA.text);

    // The second tab, still holding the empty record it read, resets its progress: a write
    // that, copied, would wipe the first tab's best.
    await b.page.bringToFront();
    await press(b.page, device, b.s, 'ResetButton');
    const confirm = await waitFor(b.page, 'the reset question', (x) => uiRect(x, 'ResetConfirm/Panel/Confirm'));
    await press(b.page, device, confirm, 'ResetConfirm/Panel/Confirm');
    await waitFor(b.page, 'the menu after the reset', (x) => x.scene === 0 && best(x) === 0);
    await b.page.waitForTimeout(500);
    assert.equal(await b.page.evaluate(() => Module.polyrunStored), 0, 'the second tab copied nothing');
    assert.deepEqual(await storedSave(a.page), afterA, 'IndexedDB still holds the first tab\'s record');

    await b.page.close();
    await a.page.reload();
    const again = await waitFor(a.page, 'the menu after the reload', (x) => x.scene === 0 && x.DataManager);
    assert.equal(best(again), kept, 'the first tab\'s best is kept');
    await context.close();
    assert.deepEqual(problems, [], 'no page or console errors');
  });

  await t.test('a reload right after the game over\'s write keeps the new best', async () => {
    const context = await browser.newContext(device);
    const problems = [];
    const {page, s} = await openGame(context, server.url, problems);
    // The page goes the instant the game has written its record: the copy to IndexedDB
    // has not even begun.
    await page.evaluate((key) => {
      const persist = Module.polyrunPersistFile;
      Module.polyrunPersistFile = function (p) {
        persist(p);
        if (p === key && !sessionStorage.getItem('written')) {
          sessionStorage.setItem('written', new TextDecoder().decode(FS.readFile(p)));
          location.reload();
        }
      };
    }, savePath);
    await page.bringToFront();
    await press(page, device, s, 'Stage1Button');
    // The reload tears the page down under any wait made on it: ask again until it answers.
    let written = null;
    for (const until = Date.now() + 120000; !written && Date.now() < until;) {
      await new Promise((r) => setTimeout(r, 200));
      written = await page.evaluate(() => sessionStorage.getItem('written')).catch(() => null);
    }
    assert.ok(written, 'the game over wrote its record');
    const after = await waitFor(page, 'the menu after the reload', (x) => x.scene === 0 && x.DataManager);
    const writtenBest = JSON.parse(written).bestScore[0];
    assert.ok(writtenBest > 0, written);
    assert.equal(best(after), writtenBest, 'the best written just before the reload is read back');
    // Either its copy completed as the page went, or this visit made it from the journal.
    await page.waitForFunction(() => Module.polyrunPendingCopies() === 0);
    assert.equal((await storedSave(page)).text, written, 'and IndexedDB holds it');
    await context.close();
    assert.deepEqual(problems, [], 'no page or console errors');
  });

  await t.test('the statistics outlive a reload, and their page opens by touch', async () => {
    const context = await browser.newContext({...device, hasTouch: true});
    const problems = [];
    const {page, s} = await openGame(context, server.url, problems);
    await playToGameOver(page, s);
    // The game over is counted in the frame after the one it came in.
    const counted = await waitFor(page, 'the counted run', (x) => x.Stats.stages['1'].finished === 1, 5000);
    assert.equal(counted.Stats.stages['1'].started, 1);
    // The statistics file goes to IndexedDB beside the save, as every file the game keeps.
    let stored = null;
    for (const until = Date.now() + 30000; Date.now() < until; await page.waitForTimeout(200)) {
      const file = await storedFile(page, statsPath);
      stored = file && JSON.parse(file.text);
      if (stored && stored.stages['1'].finished === 1) break;
    }
    assert.equal(stored && stored.stages['1'].finished, 1, 'IndexedDB holds the counted run');
    await page.reload();
    const menu = await waitFor(page, 'the menu after the reload', (x) => x.scene === 0 && uiRect(x, 'StatsButton'));
    await press(page, {...device, hasTouch: true}, menu, 'StatsButton');
    const shown = await waitFor(page, 'the statistics page', (x) => uiItem(x, 'StatsPage/Panel/S1C0'));
    assert.equal(uiItem(shown, 'StatsPage/Panel/S1C0').text, '1 / 1');
    await context.close();
    assert.deepEqual(problems, [], 'no page or console errors');
  });

  const failures = [
    {name: 'blocked', trouble: 'unavailable', words: /unavailable/,
     script: () => { IDBFactory.prototype.open = function () { throw new DOMException('blocked', 'SecurityError'); }; }},
    {name: 'full', trouble: 'full', words: /full/,
     script: () => { IDBObjectStore.prototype.put = function () { throw new DOMException('no room', 'QuotaExceededError'); }; }},
  ];
  for (const f of failures) {
    await t.test(`storage ${f.name}: the game says so and plays on`, async () => {
      const context = await browser.newContext(device);
      await context.addInitScript(f.script);
      const problems = [];
      const {page} = await openGame(context, server.url, problems);
      // The first launch writes a fresh record; its copy fails.
      const s = await waitFor(page, 'the storage trouble', (x) => x.DataManager.saveTrouble === f.trouble &&
                                                              uiItem(x, 'SaveTrouble/Text'));
      const line = uiItem(s, 'SaveTrouble/Text');
      assert.ok(line && f.words.test(line.text), `the menu says it in words: ${line && line.text}`);
      assert.ok(uiRect(s, 'Stage1Button'), 'and the game plays on');
      await context.close();
      assert.deepEqual(problems, [], 'no page or console errors');
    });
  }
});
