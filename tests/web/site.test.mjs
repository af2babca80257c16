// The deployable site that scripts/build-web leaves in build/web/site: only files a browser
// fetches, each large one with brotli and gzip copies that unpack to it, one build name in
// the page and the service worker, the test server sending the copy a browser accepts, and
// the fonts' check against the characters of the game's texts.
//
//   node --test tests/web/site.test.mjs    (after scripts/build-web)
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import http from 'node:http';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {serveFolder} from './serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.POLYRUN_WEB_DIR || path.join(root, 'build/web/site');

function filesUnder(dir, prefix = '') {
  return fs.readdirSync(dir, {withFileTypes: true}).flatMap((e) =>
    e.isDirectory() ? filesUnder(path.join(dir, e.name), prefix + e.name + '/') : [prefix + e.name]);
}

const deployable = /^(polyrun\.(html|js|wasm|data)|sw\.js|manifest\.webmanifest|icons\/polyrun-\d+\.png|audio\/\w+\.ogg)(\.br|\.gz)?$/;

test('the site holds only what a browser fetches', () => {
  const files = filesUnder(site);
  for (const f of ['polyrun.html', 'polyrun.js', 'polyrun.wasm', 'polyrun.data', 'sw.js', 'manifest.webmanifest'])
    assert.ok(files.includes(f), `${f} is in the site`);
  assert.deepEqual(files.filter((f) => !deployable.test(f)), [], 'nothing else is in the site');
});

test('each large file has brotli and gzip copies that unpack to it', () => {
  const files = filesUnder(site);
  const large = files.filter((f) => /\.(html|js|wasm|data)$/.test(f) && fs.statSync(path.join(site, f)).size >= 1024);
  assert.ok(large.includes('polyrun.wasm') && large.includes('polyrun.data'));
  for (const f of large) {
    const original = fs.readFileSync(path.join(site, f));
    for (const [ext, unpack] of [['.br', zlib.brotliDecompressSync], ['.gz', zlib.gunzipSync]]) {
      assert.ok(files.includes(f + ext), `${f}${ext} exists`);
      assert.ok(unpack(fs.readFileSync(path.join(site, f + ext))).equals(original), `${f}${ext} unpacks to ${f}`);
    }
  }
});

test('the page and the service worker carry the same build name', () => {
  const page = fs.readFileSync(path.join(site, 'polyrun.html'), 'utf8');
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const pageBuild = page.match(/const build = '([0-9a-f]{16})'/);
  const workerBuild = worker.match(/const CACHE = 'polyrun-([0-9a-f]{16})'/);
  assert.ok(pageBuild && workerBuild, 'both name the build');
  assert.equal(pageBuild[1], workerBuild[1]);
  assert.ok(!page.includes('@POLYRUN_') && !worker.includes('@POLYRUN_'), 'no placeholder is left');
  // The sizes the loading bar counts are the files' own.
  const sizes = JSON.parse(page.match(/const sizes = (\{[^}]*\})/)[1].replace(/,\s*\}$/, '}'));
  for (const [f, n] of Object.entries(sizes)) assert.equal(fs.statSync(path.join(site, f)).size, n, `${f}'s size`);
});

function get(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers: acceptEncoding ? {'Accept-Encoding': acceptEncoding} : {}}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({headers: res.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

test('the server sends the precompressed copy the browser accepts', async (t) => {
  const cases = [
    {accept: 'gzip, deflate, br', compression: true, encoding: 'br', file: 'polyrun.wasm.br'},
    {accept: 'gzip', compression: true, encoding: 'gzip', file: 'polyrun.wasm.gz'},
    {accept: 'br;q=1.0, gzip;q=0.8', compression: 'gzip', encoding: 'gzip', file: 'polyrun.wasm.gz'},
    {accept: '', compression: true, encoding: undefined, file: 'polyrun.wasm'},
    {accept: 'br', compression: false, encoding: undefined, file: 'polyrun.wasm'},
  ];
  for (const c of cases) {
    const server = await serveFolder(site, {compression: c.compression});
    t.after(() => server.close());
    const res = await get(`${server.url}/polyrun.wasm`, c.accept);
    const label = `accept "${c.accept}", compression ${c.compression}`;
    assert.equal(res.headers['content-encoding'], c.encoding, label);
    assert.equal(res.headers['content-type'], 'application/wasm', label);
    assert.equal(res.headers.vary, 'Accept-Encoding', label);
    assert.ok(res.body.equals(fs.readFileSync(path.join(site, c.file))), `${label}: the body is ${c.file}`);
    assert.equal(server.requests.get('/polyrun.wasm'), 1);
  }
});

test('the cut-down fonts hold every character of the game\'s texts, and the check says when not', () => {
  const fonts = path.join(site, '..', 'fonts');
  const check = (chars) => spawnSync('/usr/bin/python3', [path.join(root, 'tools/glyphs/check_fonts.py'), chars,
                                                          path.join(fonts, 'DejaVuSans.ttf'), path.join(fonts, 'DejaVuSans-Bold.ttf')],
                                     {encoding: 'utf8'});
  const list = path.join(fonts, 'characters.txt');
  const ours = fs.readFileSync(list, 'utf8').trim().split('\n');
  assert.ok(ours.includes('U+2665') && ours.includes('U+0041'), 'the list holds the heart and the letters');
  const good = check(list);
  assert.equal(good.status, 0, good.stderr);

  // A text with a character the subset left out (a Hangul syllable) fails the check.
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'polyrun-glyphs-'));
  const more = path.join(tmp, 'characters.txt');
  fs.writeFileSync(more, ours.concat(['U+AC00']).join('\n') + '\n');
  const bad = check(more);
  fs.rmSync(tmp, {recursive: true, force: true});
  assert.equal(bad.status, 1);
  assert.match(bad.stderr, /DejaVuSans\.ttf lacks .*U\+AC00/);
});
