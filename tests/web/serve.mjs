// A small static file server on the loopback address for the page tests and measurements.
// Serves a file's precompressed copy (`.br`, else `.gz`, beside it) to a browser that
// accepts that encoding, with validators so that the browser's cache revalidates; counts
// the requests per path; and can imitate a slow network (a round trip per request and a
// download rate shared by every response, a token bucket).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.ogg': 'audio/ogg',
};

const encodings = [{name: 'br', ext: '.br'}, {name: 'gzip', ext: '.gz'}];

// The file to send for `file` and the encoding it is in, by the request's Accept-Encoding.
function pickEncoding(file, acceptEncoding, compression) {
  if (compression) {
    const accepted = String(acceptEncoding || '').split(',').map((e) => e.trim().split(';')[0]);
    for (const e of encodings) {
      if (compression !== true && compression !== e.name) continue;
      if (accepted.includes(e.name) && fs.existsSync(file + e.ext)) return {path: file + e.ext, encoding: e.name};
    }
  }
  return {path: file, encoding: null};
}

// One download rate for every response (a phone's link is shared by all its requests).
function makeLink(bitsPerSecond) {
  if (!bitsPerSecond) return null;
  const bytesPerMs = bitsPerSecond / 8 / 1000;
  let freeAt = 0;  // when the link has sent everything queued so far
  return (chunkBytes) => {
    const now = Date.now();
    freeAt = Math.max(freeAt, now) + chunkBytes / bytesPerMs;
    return freeAt - now;
  };
}

// Serves `folder` on 127.0.0.1 at a free port; resolves to {url, close, requests, bytes}.
// Options: compression (true: brotli or gzip, 'br', 'gzip', false: none), roundTripMs,
// downBitsPerSecond.
export function serveFolder(folder, options = {}) {
  const {compression = true, roundTripMs = 0, downBitsPerSecond = 0} = options;
  const rootDir = path.resolve(folder);
  const requests = new Map();  // path -> number of requests
  const sent = {bytes: 0};
  const link = makeLink(downBitsPerSecond);
  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://localhost');
    requests.set(url.pathname, (requests.get(url.pathname) || 0) + 1);
    if (roundTripMs) await new Promise((r) => setTimeout(r, roundTripMs));
    const file = path.resolve(rootDir, '.' + decodeURIComponent(url.pathname));
    if (!file.startsWith(rootDir + path.sep) && file !== rootDir) {
      res.writeHead(403).end();
      return;
    }
    const target = fs.existsSync(file) && fs.statSync(file).isDirectory() ? path.join(file, 'polyrun.html') : file;
    if (!fs.existsSync(target) || !fs.statSync(target).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    const chosen = pickEncoding(target, req.headers['accept-encoding'], compression);
    const stat = fs.statSync(chosen.path);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${chosen.encoding ? '-' + chosen.encoding : ''}"`;
    const headers = {
      'Content-Type': types[path.extname(target)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',  // keep it, but ask whether it changed
      'ETag': etag,
      'Last-Modified': stat.mtime.toUTCString(),
      'Vary': 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    if (chosen.encoding) headers['Content-Encoding'] = chosen.encoding;
    headers['Content-Length'] = stat.size;
    const body = fs.readFileSync(chosen.path);
    res.writeHead(200, headers);
    if (!link) {
      sent.bytes += body.length;
      res.end(body);
      return;
    }
    const chunk = 16 * 1024;
    for (let at = 0; at < body.length && !res.destroyed; at += chunk) {
      const piece = body.subarray(at, Math.min(body.length, at + chunk));
      await new Promise((r) => setTimeout(r, link(piece.length)));
      sent.bytes += piece.length;
      res.write(piece);
    }
    res.end();
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}`,
        close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(() => r()); }),
        requests,
        sent,
      });
    });
  });
}

// `node tests/web/serve.mjs [folder]`: serves the web site for a browser on this machine.
if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const folder = process.argv[2] || 'build/web/site';
  serveFolder(folder).then(({url}) => console.log(`Polyrun: ${url}/polyrun.html`));
}
