// What the page's tests share: a static server for the built page (with the two headers that
// isolate it, or without), headless Chromium driven by puppeteer-core, and the page's own hooks.
import { createServer } from 'node:http';
import { readFile, stat, mkdtemp, readdir, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve, sep } from 'node:path';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';

export const run = promisify(execFile);

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.json': 'application/json',
};

// Serves FOLDER on a free port of localhost; ISOLATED sends the two headers that make the page
// cross-origin isolated, so that it takes the build with threads.
export async function serve(folder, isolated) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = resolve(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
      if (isolated) {
        headers['Cross-Origin-Opener-Policy'] = 'same-origin';
        headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      }
      response.writeHead(200, headers).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

export function chromiumPath() {
  for (const p of [process.env.QUELM_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) if (p && existsSync(p)) return p;
  throw new Error('Chromium is not installed (Debian package chromium)');
}

export async function launch() {
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--window-size=1280,900'];
  // Chromium refuses to start as root with its sandbox; the tests run as root in CI only.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const userDataDir = await mkdtemp(join(tmpdir(), 'quelm-chromium-'));
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, headless: true, userDataDir, protocolTimeout: 600000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// A page of the program, started: the controls built and both pictures drawn.
export async function openPage(browser, url, { query = '', downloads } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.errors = errors;
  if (downloads) {
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  }
  await page.goto(url + (query ? '?' + query : ''), { waitUntil: 'load' });
  await page.waitForFunction(() => window.quelm || !document.getElementById('failure').hidden, { timeout: 120000 });
  const failure = await page.$eval('#failure', (e) => (e.hidden ? '' : e.textContent));
  if (failure) throw new Error('the page did not start: ' + failure);
  return page;
}

// A canvas's pixels as RGB bytes, row after row.
export async function canvasRgb(page, id) {
  const data = await page.evaluate((id) => {
    const c = document.getElementById(id);
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { w: c.width, h: c.height, rgb: btoa(s) };
  }, id);
  return { width: data.w, height: data.h, rgb: Buffer.from(data.rgb, 'base64') };
}

// A PNG file's pixels as RGB bytes (ImageMagick, which the suite installs).
export async function pngRgb(path) {
  const { stdout: size } = await run('identify', ['-format', '%w %h', path]);
  const [width, height] = size.trim().split(' ').map(Number);
  const { stdout } = await run('convert', [path, '-depth', '8', 'rgb:-'], { encoding: 'buffer', maxBuffer: 1 << 30 });
  return { width, height, rgb: stdout };
}

// Where two pictures differ: none, or the first pixel and how many differ.
export function pictureDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `size ${a.width} x ${a.height} against ${b.width} x ${b.height}`;
  let first = -1, count = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) {
      if (first < 0) first = i / 3;
      ++count;
    }
  }
  return count ? `${count} pixels differ, the first at (${first % a.width}, ${Math.floor(first / a.width)})` : '';
}

// Waits, bounded, until the files named are all in FOLDER and no download is still under way.
export async function downloaded(folder, names, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const present = existsSync(folder) ? await readdir(folder) : [];
    if (names.every((n) => present.includes(n)) && !present.some((n) => n.endsWith('.crdownload'))) return;
    if (Date.now() > end) throw new Error(`downloads missing: ${names.filter((n) => !present.includes(n)).join(', ')}`);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

export async function fileSize(path) {
  return (await stat(path)).size;
}
