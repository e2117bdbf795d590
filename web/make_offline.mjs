// Makes the page that opens from file:// in one file: the page with its style, the one-thread
// module and its WebAssembly (as base64, handed to the module so that nothing is fetched) and the
// page's script, all inline. node make_offline.mjs PAGE_FOLDER MODULE.js MODULE.wasm OUT.html
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

const [folder, moduleJs, moduleWasm, out] = process.argv.slice(2);
const html = await readFile(join(folder, 'index.html'), 'utf8');
const css = await readFile(join(folder, 'quelm.css'), 'utf8');
const page = await readFile(join(folder, 'quelm.js'), 'utf8');
const factory = await readFile(moduleJs, 'utf8');
const wasm = (await readFile(moduleWasm)).toString('base64');
const icon = (await readFile(join(folder, 'quelm.svg'))).toString('base64');

// A script's text may not hold its own end tag.
const inline = (text) => text.replace(/<\/script/gi, '<\\/script');
const replaced = (text, what, by) => {
  if (!text.includes(what)) throw new Error(`index.html no longer holds ${what}`);
  return text.replace(what, () => by);
};
let one = replaced(html, '<link rel="stylesheet" href="quelm.css">', `<style>\n${css}</style>`);
one = replaced(one, '<link rel="icon" href="quelm.svg" type="image/svg+xml">',
  `<link rel="icon" href="data:image/svg+xml;base64,${icon}" type="image/svg+xml">`);
one = replaced(one, '<script src="quelm.js"></script>',
  `<script>self.quelmWasmBase64 = "${wasm}";</script>\n<script>\n${inline(factory)}\n</script>\n<script>\n${inline(page)}\n</script>`);
await writeFile(out, one);
