// The local server answers every request and stays up, whatever the path.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { request } from 'node:http';
import { serve } from '../serve.mjs';

// node's fetch would normalise the path; a raw request sends it as written.
function get(port, path) {
  return new Promise((done, fail) => {
    request({ host: '127.0.0.1', port, path }, (response) => {
      response.resume();
      response.on('end', () => done(response.statusCode));
    }).on('error', fail).end();
  });
}

test('a bad request gets an error status and the server answers the next one', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'topple-serve-'));
  await writeFile(join(folder, 'index.html'), '<p>ok</p>');
  const server = await serve(folder, 0);
  const { port } = server.address();
  try {
    const cases = [['/%E0%A4%A', 400], ['/%', 400], ['/missing.js', 404], ['/../../etc/passwd', 404],
                   ['/%2e%2e/%2e%2e/etc/passwd', 404], ['/', 200]];
    for (const [path, status] of cases) assert.equal(await get(port, path), status, path);
  } finally {
    server.close();
  }
});
