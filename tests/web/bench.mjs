// The page's redraws timed in headless Chromium: node bench.mjs WEB_FOLDER [REPETITIONS]. For each
// build (one thread; threads, cross-origin isolated) and each figure, the median of the core's
// refresh alone (what quelm-bench times natively) and of the refresh with both pictures copied
// into their canvases, in milliseconds: lines "NAME median X ms" as the benchmark writes them.
import { readFile } from 'node:fs/promises';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage } from './support.mjs';

const [webFolder, repetitionsText] = process.argv.slice(2);
const repetitions = Number(repetitionsText || 15);
const here = dirname(fileURLToPath(import.meta.url));
const benchFolder = join(here, '..', '..', 'tools', 'bench');

// The benchmark's figures: the settings file, then the controls the file cannot hold, set as
// quelm-bench sets them (tools/bench/configurations.h).
const figures = [
  {
    name: 'chain-dense', settings: await readFile(join(benchFolder, 'chain-dense.ini'), 'utf8'),
    set: [['tick', 'ActivateMag', true], ['text', 'MagLEX', '1.1'], ['text', 'MagLEY', '1.1'],
      ['text', 'MagREX', '1.1'], ['text', 'MagREY', '1.1']],
  },
  { name: 'plane-100k', settings: await readFile(join(benchFolder, 'plane-100k.ini'), 'utf8'), set: [] },
];

async function measure(page, figure) {
  return page.evaluate(async (figure, repetitions) => {
    const q = window.quelm;
    const index = (name) => q.table.controls.find((c) => c.name === name).index;
    q.afterCore(q.core.loadSettings(figure.settings, false), false);
    for (const [kind, name, value] of figure.set)
      q.afterCore(kind === 'tick' ? q.core.setTicked(index(name), value) : q.core.setText(index(name), value), false);
    const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const core = [], shown = [];
    for (let i = 0; i < repetitions + 2; ++i) {
      const t0 = performance.now();
      const error = q.core.chain();
      const t1 = performance.now();
      q.blit('display');
      q.blit('eyes');
      const t2 = performance.now();
      if (error) return { error };
      if (i < 2) continue; // the first drawings fill the memory the later ones reuse
      core.push(t1 - t0);
      shown.push(t2 - t0);
      await new Promise((ok) => setTimeout(ok, 0));
    }
    return { core: median(core), shown: median(shown) };
  }, figure, repetitions);
}

const browser = await launch();
try {
  for (const isolated of [false, true]) {
    const server = await serve(webFolder, isolated);
    const page = await openPage(browser, server.url, { query: 'display=1920x1080&eyes=300x160' });
    const build = await page.evaluate(() => window.quelm.build);
    const cores = await page.evaluate(() => navigator.hardwareConcurrency);
    for (const figure of figures) {
      const r = await measure(page, figure);
      if (r.error) throw new Error(`${figure.name}: ${r.error}`);
      console.log(`web-${build}-${figure.name} median ${r.core.toFixed(2)} ms`);
      console.log(`web-${build}-${figure.name}-shown median ${r.shown.toFixed(2)} ms`);
    }
    if (build === 'threads') console.log(`(threads: ${cores} logical cores in the browser)`);
    await page.close();
    await server.close();
  }
} finally {
  await browser.close();
}
