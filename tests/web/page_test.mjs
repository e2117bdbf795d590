// The web page in headless Chromium against quelm-render: node page_test.mjs TEST WEB_FOLDER
// QUELM_RENDER. Each test prints what it found and exits non-zero on a failure.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile, cp, mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { serve, launch, openPage, canvasRgb, pngRgb, pictureDifference, downloaded, run } from './support.mjs';

const [test, webFolder, quelmRender] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const golden = JSON.parse(await readFile(join(here, '..', 'golden', 'settings.json'), 'utf8'));
const eyesSize = [300, 160];

// quelm-render's pictures and files of a settings text, under the C locale.
async function rendered(dir, settings, display, extra = []) {
  const ini = join(dir, 'settings.ini');
  await writeFile(ini, settings);
  const base = join(dir, 'out');
  await run(quelmRender, ['--settings', ini, '--display-size', `${display[0]}x${display[1]}`, '--eyes-size',
    `${eyesSize[0]}x${eyesSize[1]}`, '--display', base + '-display.png', '--eyes', base + '-eyes.png',
    '--export', base, ...extra], { env: { ...process.env, LC_ALL: 'C' }, maxBuffer: 1 << 26 });
  return base;
}

// Opens a settings file through the page's own upload, as a user does.
async function upload(page, path) {
  const input = await page.$('#open-settings');
  const before = await page.evaluate(() => window.quelm.opened || 0);
  await input.uploadFile(path);
  await page.waitForFunction((n) => (window.quelm.opened || 0) > n, { timeout: 120000 }, before);
}

// The export through the display's key "s" and the name dialog.
async function exportByKey(page, name) {
  await page.focus('#display');
  await page.keyboard.press('s');
  await page.waitForSelector('#ask-name[open]', { timeout: 30000 });
  await page.$eval('#ask-name-text', (e, n) => { e.value = n; }, name);
  await page.click('#ask-name button[value="ok"]');
}

async function samePictures(page, base, what) {
  for (const picture of ['display', 'eyes']) {
    const difference = pictureDifference(await canvasRgb(page, picture), await pngRgb(`${base}-${picture}.png`));
    assert.equal(difference, '', `${what}: the ${picture} differs from quelm-render's: ${difference}`);
  }
}

async function withBrowser(body) {
  const browser = await launch();
  const dir = await mkdtemp(join(tmpdir(), 'quelm-web-'));
  try {
    await body(browser, dir);
  } finally {
    await browser.close();
    await rm(dir, { recursive: true, force: true });
  }
}

const tests = {
  // Every golden configuration opened in the page: the pixels of quelm-render's PNG files at the
  // same sizes and the same .pla/.epi bytes, in the one-thread build and, cross-origin isolated,
  // in the build with threads.
  async golden() {
    for (const isolated of [false, true]) {
      const server = await serve(webFolder, isolated);
      await withBrowser(async (browser, dir) => {
        for (const g of golden) {
          const out = join(dir, g.name);
          await mkdir(out);
          const base = await rendered(out, g.settings, g.display);
          const downloads = join(out, 'downloads');
          const page = await openPage(browser, server.url, {
            query: `display=${g.display[0]}x${g.display[1]}&eyes=${eyesSize.join('x')}`, downloads });
          assert.equal(await page.evaluate(() => window.quelm.build), isolated ? 'threads' : 'single');
          // A file without a key is no settings file to open: the page as it starts is the default.
          if (g.settings) await upload(page, join(out, 'settings.ini'));
          assert.equal(await page.$eval('#message', (e) => e.open), false, `${g.name}: a message came up`);
          await samePictures(page, base, g.name);
          await exportByKey(page, 'data');
          await downloaded(downloads, ['data.pla', 'data.epi']);
          for (const ext of ['pla', 'epi'])
            assert.ok((await readFile(join(downloads, 'data.' + ext))).equals(await readFile(`${base}.${ext}`)),
              `${g.name}: data.${ext} differs from quelm-render's`);
          assert.deepEqual(page.errors, []);
          await page.close();
          console.log(`${isolated ? 'threads' : 'single'} ${g.name}: same pixels and files`);
        }
      });
      await server.close();
    }
  },

  // The keyboard alone: Tab to the horizontal version's scroll bar, arrows and Page Up to move it;
  // the edit shows the posture and the display changes, and Ctrl+Z takes the last key's step back.
  async keyboard() {
    const server = await serve(webFolder, false);
    await withBrowser(async (browser) => {
      const page = await openPage(browser, server.url, { query: 'display=600x600&eyes=300x160' });
      const before = await canvasRgb(page, 'display');
      await page.focus('#control-HorVer');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.dataset.control), 'HVScroll');
      for (let i = 0; i < 10; ++i) await page.keyboard.press('ArrowRight');
      // Ten half degrees.
      assert.equal(await page.$eval('#control-HorVer', (e) => e.value), '05.0');
      const turned = await canvasRgb(page, 'display');
      assert.notEqual(pictureDifference(before, turned), '', 'the display did not change');
      // One page of eight half degrees more.
      await page.keyboard.press('PageUp');
      assert.equal(await page.$eval('#control-HorVer', (e) => e.value), '09.0');
      await page.focus('#display');
      await page.keyboard.down('Control');
      await page.keyboard.press('z');
      await page.keyboard.up('Control');
      assert.equal(await page.$eval('#control-HorVer', (e) => e.value), '05.0');
      assert.equal(pictureDifference(turned, await canvasRgb(page, 'display')), '');
      console.log('keyboard: posture changed, picture changed, the last step undone');
    });
    await server.close();
  },

  // A browser in German writes the comma, as the program under a German locale, and reads both
  // separators.
  async comma() {
    const server = await serve(webFolder, false);
    await withBrowser(async (browser) => {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        Object.defineProperty(navigator, 'language', { get: () => 'de-DE' });
      });
      await page.goto(server.url + '?display=600x600&eyes=300x160', { waitUntil: 'load' });
      await page.waitForFunction(() => window.quelm, { timeout: 120000 });
      await page.focus('#control-HVScroll');
      for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowRight');
      assert.equal(await page.$eval('#control-HorVer', (e) => e.value), '01,5');
      const pictures = [];
      for (const text of ['2,5', '2.5']) {
        await page.click('#control-HorVer', { clickCount: 3 });
        await page.keyboard.type(text);
        assert.equal(await page.$('#message[open]'), null, `${text} was not read`);
        pictures.push(await canvasRgb(page, 'display'));
      }
      assert.equal(pictureDifference(pictures[0], pictures[1]), '');
      console.log('comma: 01,5 written; 2,5 and 2.5 read alike');
    });
    await server.close();
  },

  // A text that does not convert: the program's message in the page, then the focus back in the
  // field once it is closed.
  async message() {
    const server = await serve(webFolder, false);
    await withBrowser(async (browser) => {
      const page = await openPage(browser, server.url);
      await page.click('#control-HorVer', { clickCount: 3 });
      await page.keyboard.type('x');
      await page.waitForSelector('#message[open]', { timeout: 30000 });
      const text = await page.$eval('#message-text', (e) => e.textContent);
      assert.equal(text, `'x' is not a valid number\nin "Version" (Horizontal Eye Position) on the page "Eye Position"`);
      // Elsewhere while the message is up, the focus comes back to the field once it is closed.
      await page.$eval('#tab-3', (e) => e.click());
      await page.click('#message button');
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'control-HorVer',
        { timeout: 30000 });
      assert.equal(await page.$eval('#control-HorVer', (e) => e.closest('.page').hidden), false);
      console.log('message: ' + text.replace(/\n/g, ' | '));
    });
    await server.close();
  },

  // The settings survive a reload; a file that holds no settings is refused with the program's
  // message and changes nothing.
  async storage() {
    const server = await serve(webFolder, false);
    await withBrowser(async (browser, dir) => {
      let page = await openPage(browser, server.url);
      await page.$eval('#tab-2', (e) => e.click()); // Target Plane
      await page.click('#control-targetPlaneWidth', { clickCount: 3 });
      await page.keyboard.type('7.5');
      await page.waitForFunction(() => (localStorage.getItem('quelm.settings') || '').includes('plane_width=7.5'),
        { timeout: 30000 });
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => window.quelm, { timeout: 120000 });
      assert.equal(await page.$eval('#control-targetPlaneWidth', (e) => e.value), '7.5');

      const notSettings = join(dir, 'notes.txt');
      await writeFile(notSettings, 'shopping list\nmilk\n');
      const input = await page.$('#open-settings');
      await input.uploadFile(notSettings);
      await page.waitForSelector('#message[open]', { timeout: 30000 });
      const text = await page.$eval('#message-text', (e) => e.textContent);
      assert.equal(text, "The file 'notes.txt' holds no settings of Quelm. The settings stay as they are.");
      assert.match(await page.evaluate(() => localStorage.getItem('quelm.settings')), /plane_width=7\.5/);
      assert.equal(await page.$eval('#control-targetPlaneWidth', (e) => e.value), '7.5');
      // Nor one larger than the program reads.
      await page.click('#message button');
      const big = join(dir, 'big.ini');
      await writeFile(big, Buffer.concat([Buffer.from('[target_plane]\nplane_width=3\n'), Buffer.alloc(64 << 20, 0x0a)]));
      await input.uploadFile(big);
      await page.waitForSelector('#message[open]', { timeout: 60000 });
      assert.equal(await page.$eval('#message-text', (e) => e.textContent),
        "The settings file 'big.ini' is not read: it is larger than 64 MiB. The settings stay as they are.");
      assert.equal(await page.$eval('#control-targetPlaneWidth', (e) => e.value), '7.5');
      assert.match(await page.evaluate(() => localStorage.getItem('quelm.settings')), /plane_width=7\.5/);
      console.log('storage: kept across a reload; a file without settings and one too large refused');
    });
    await server.close();
  },

  // A browser that keeps nothing (a private window, a full storage): the page says so once and
  // works for the visit.
  async refused() {
    const server = await serve(webFolder, false);
    await withBrowser(async (browser) => {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.evaluateOnNewDocument(() => {
        Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
      });
      await page.goto(server.url + '?display=600x600&eyes=300x160', { waitUntil: 'load' });
      await page.waitForFunction(() => window.quelm, { timeout: 120000 });
      const before = await canvasRgb(page, 'display');
      await page.focus('#control-HGScroll');
      await page.keyboard.press('PageUp');
      await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 30000 });
      assert.match(await page.$eval('#status', (e) => e.textContent), /QuotaExceededError/);
      assert.equal(await page.$eval('#control-HorVrg', (e) => e.value), '04.0');
      assert.notEqual(pictureDifference(before, await canvasRgb(page, 'display')), '');
      assert.deepEqual(errors, []);
      console.log('refused: ' + (await page.$eval('#status', (e) => e.textContent)));
    });
    await server.close();
  },

  // The page in one file opens from file://, where neither a fetched .wasm nor a worker is
  // allowed, and draws the same default pictures.
  async file() {
    await withBrowser(async (browser, dir) => {
      const base = await rendered(dir, '', [600, 600]);
      const page = await openPage(browser, pathToFileURL(join(webFolder, 'quelm-offline.html')).href,
        { query: 'display=600x600&eyes=300x160' });
      assert.equal(await page.evaluate(() => window.quelm.build), 'single');
      await samePictures(page, base, 'file://');
      console.log('file: the one-file page draws from file://');
    });
  },

  // A .wasm that cannot be loaded: a plain message in the page, not a blank page.
  async broken() {
    await withBrowser(async (browser, dir) => {
      const folder = join(dir, 'web');
      await cp(webFolder, folder, { recursive: true });
      await writeFile(join(folder, 'quelm-single.wasm'), 'not a module');
      const server = await serve(folder, false);
      const page = await browser.newPage();
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 60000 });
      const text = await page.$eval('#failure', (e) => e.textContent);
      assert.match(text, /^Quelm could not start in this browser/);
      console.log('broken: ' + text);
      await server.close();
    });
  },
};

if (!tests[test]) {
  console.error(`usage: page_test.mjs (${Object.keys(tests).join('|')}) WEB_FOLDER QUELM_RENDER`);
  process.exit(2);
}
await tests[test]();
