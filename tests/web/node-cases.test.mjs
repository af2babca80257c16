// The web build plays the same game: a table of headless runs, each made once by the
// native runner and once by polyrun-node.js (the same code compiled to WebAssembly, on
// node's real file system), whose state dumps and written save files must be
// byte-identical.
//
//   node --test tests/web/node-cases.test.mjs    (after scripts/build and scripts/build-web)
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.POLYRUN_NATIVE || path.join(root, 'build/default/polyrun');
const nodeRunner = process.env.POLYRUN_NODE_RUNNER || path.join(root, 'build/web/polyrun-node.js');

// A save written by a previous run: a stage-1 record and the second stage open.
const goodSave = JSON.stringify({
  bestScore: [120.0, 35.0, 0, 0, 0, 0, 0],
  colors: [{r: 1, g: 0.5, b: 0.2, a: 1}, {r: 1, g: 1, b: 1, a: 1}, {r: 0.2, g: 0.8, b: 1, a: 1}],
  gameProgress: 1,
  unlockeds: [true, true, false, false, false, false, false],
});

// Presses every `every` frames from `from` to `to`.
function presses(control, from, to, every) {
  const lines = [];
  for (let f = from; f <= to; f += every) lines.push(`${f} ${control}`);
  return lines.join('\n');
}

const cases = [
  // Every scene, a few seeds, nobody at the controls.
  ...[0, 1, 2, 3, 4, 5, 6, 7].map((scene) => ({name: `scene ${scene}`, args: ['--scene', scene, '--seconds', 25, '--seed', 3]})),
  ...[1, 99, 123456789].map((seed) => ({name: `stage 1 seed ${seed}`, args: ['--scene', 1, '--until-game-over', '--seconds', 90, '--seed', seed]})),
  {name: 'a coarser frame time', args: ['--scene', 4, '--seconds', 30, '--seed', 8, '--frame-time', '0.025']},
  {name: 'random stage to the end', args: ['--scene', 7, '--until-game-over', '--seconds', 120, '--seed', 5]},
  // Scripted play: jumps, dashes, shape changes, then a continue through the advertisement.
  {name: 'jumps', args: ['--scene', 1, '--seconds', 40, '--seed', 11], input: presses('jump', 30, 2400, 47)},
  {name: 'dashes and jumps', args: ['--scene', 2, '--seconds', 40, '--seed', 12],
   input: [presses('jump', 20, 2400, 61), presses('dash', 50, 2400, 173)].join('\n')},
  {name: 'shape changes', args: ['--scene', 3, '--seconds', 30, '--seed', 13],
   input: ['40 triangle', '400 square', '800 circle', presses('jump', 60, 1800, 90)].join('\n')},
  ...['fill', 'nofill', 'fail'].map((fill) => ({
    name: `continue with --ad-fill ${fill}`,
    args: ['--scene', 1, '--seconds', 100, '--seed', 21, '--ad-fill', fill],
    // Long after the first game over (about frame 900 with this seed): ask for the
    // advertisement, close it after its reward, then play on.
    input: ['1500 continue-ad', '2100 ad-close', presses('jump', 2200, 5900, 55)].join('\n'),
  })),
  {name: 'retry after a game over', args: ['--scene', 1, '--seconds', 60, '--seed', 22],
   input: ['1500 retry', presses('jump', 1600, 3500, 70)].join('\n')},
  {name: 'menu after a game over', args: ['--scene', 1, '--seconds', 40, '--seed', 23], input: '1500 menu'},
  // Stored records: a good one, and damaged ones the game must set aside the same way.
  {name: 'a good save', args: ['--scene', 0, '--frames', 60, '--seed', 31], save: goodSave},
  {name: 'a good save, then a new record', args: ['--scene', 2, '--until-game-over', '--seconds', 90, '--seed', 32], save: goodSave},
  {name: 'a truncated save', args: ['--scene', 0, '--frames', 60, '--seed', 33], save: goodSave.slice(0, 40)},
  {name: 'a save of the wrong shape', args: ['--scene', 1, '--seconds', 20, '--seed', 34], save: '{"bestScore": "high", "gameProgress": [1]}'},
  {name: 'a save of binary junk', args: ['--scene', 0, '--frames', 60, '--seed', 35], save: Buffer.from([0, 255, 1, 254, 0x7b, 0])},
  {name: 'an empty save', args: ['--scene', 0, '--frames', 60, '--seed', 36], save: ''},
];

// The dump's bytes, less the one member that depends on thread timing rather than on the
// game: how many writes the desktop's background save writer has finished (it folds
// writes that queue up behind one another into one; the web build writes each at once).
function comparableDump(bytes) {
  return Buffer.from(bytes.toString('latin1').replace(/("DataManager": \{\n\s*"saveCount": )\d+/, '$1#'), 'latin1');
}

// Runs one build on a fresh data folder; returns what it left behind, file by file. Both
// builds run in the same folder (paths show up in the log the dump carries).
function runOne(command, prefix, c, work) {
  const dir = path.join(work, 'run');
  fs.rmSync(dir, {recursive: true, force: true});
  const data = path.join(dir, 'data');
  fs.mkdirSync(path.join(data, 'SaveData'), {recursive: true});
  if (c.save !== undefined) fs.writeFileSync(path.join(data, 'SaveData', 'save.json'), c.save);
  const args = ['--headless', ...c.args.map(String), '--data-dir', data, '--dump-state', path.join(dir, 'dump.json')];
  if (c.input) {
    fs.writeFileSync(path.join(dir, 'input.txt'), c.input + '\n');
    args.push('--input', path.join(dir, 'input.txt'));
  }
  const run = spawnSync(command[0], [...command.slice(1), ...args], {encoding: 'utf8', timeout: 120000});
  assert.equal(run.status, 0, `${prefix} exited ${run.status}: ${run.stderr}`);
  const files = {dump: comparableDump(fs.readFileSync(path.join(dir, 'dump.json')))};
  for (const name of fs.readdirSync(path.join(data, 'SaveData')).sort()) {
    files[`SaveData/${name}`] = fs.readFileSync(path.join(data, 'SaveData', name));
  }
  return files;
}

test('the web build plays the same game as the native one', async (t) => {
  assert.ok(fs.existsSync(native), `${native} exists (run scripts/build)`);
  assert.ok(fs.existsSync(nodeRunner), `${nodeRunner} exists (run scripts/build-web)`);
  execFileSync(process.execPath, [nodeRunner, '--help'], {stdio: 'ignore'});
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'polyrun-node-cases-'));
  t.after(() => fs.rmSync(work, {recursive: true, force: true}));

  for (const [i, c] of cases.entries()) {
    await t.test(c.name, () => {
      const caseDir = path.join(work, String(i));
      const a = runOne([native], 'native', c, caseDir);
      const b = runOne([process.execPath, nodeRunner], 'node', c, caseDir);
      assert.deepEqual(Object.keys(b), Object.keys(a), 'the same files were written');
      for (const name of Object.keys(a)) {
        assert.ok(a[name].equals(b[name]), `${name} differs between the native and the web build`);
      }
    });
  }
});
