// Puts the page's own files beside the build's outputs and writes the service worker there,
// versioned by a hash of every file it caches: any change to the game, its data or the page makes
// a new version, which replaces the old cache on the player's next visit.
//   node stamp-page.mjs SOURCE_FOLDER BUILD_FOLDER      (web/CMakeLists.txt runs it after a build)
import { createHash } from 'node:crypto';
import { copyFile, mkdir, readFile, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

export const pageFiles = ['index.html', 'app.js', 'saves.js', 'manifest.webmanifest', 'favicon.ico',
                          'icons/icon-192.png', 'icons/icon-512.png'];
const buildFiles = ['topple.js', 'topple.wasm', 'topple.data'];

// The worker for the files in `folder` as they are now; returns its version.
export async function writeWorker(template, folder) {
  const files = [...pageFiles, ...buildFiles];
  const hash = createHash('sha256');
  for (const file of files) hash.update(file).update('\0').update(await readFile(join(folder, file)));
  const version = hash.digest('hex').slice(0, 16);
  const worker = (await readFile(template, 'utf8'))
    .replace("'BUILD_VERSION'", JSON.stringify(version))
    .replace('BUILD_FILES', JSON.stringify(['./', ...files]));
  await writeFile(join(folder, 'sw.js'), worker);
  return version;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [source, folder] = process.argv.slice(2);
  for (const file of pageFiles) {
    await mkdir(dirname(join(folder, file)), { recursive: true });
    await copyFile(join(source, file), join(folder, file));
  }
  console.log(`the page's service worker, version ${await writeWorker(join(source, 'sw.js'), folder)}`);
}
