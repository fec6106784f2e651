// Serves the web build's folder over http on 127.0.0.1 (a browser fetches no wasm from file://).
//   node web/serve.mjs [FOLDER] [PORT]     defaults: build/web, 8080
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.ico': 'image/x-icon',
};

// The request's path, decoded and normalised; null when its %-encoding is malformed.
function requestedPath(url) {
  try {
    return normalize(decodeURIComponent(new URL(url, 'http://host').pathname));
  } catch {
    return null;
  }
}

// Resolves with the listening server; port 0 picks a free one (server.address().port).
export function serve(folder, port) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = requestedPath(request.url);
    if (path === null) return response.writeHead(400).end();
    const file = join(root, path.endsWith('/') ? join(path, 'index.html') : path);
    if (!file.startsWith(root)) return response.writeHead(403).end();
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                                'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const folder = process.argv[2] ?? 'build/web';
  const server = await serve(folder, Number(process.argv[3] ?? 8080));
  const { port } = server.address();
  console.log(`Topple: http://127.0.0.1:${port}/ serves ${folder} (Ctrl-C stops). From a phone on the same ` +
              `network, serve on this machine's address instead and open it there.`);
}
