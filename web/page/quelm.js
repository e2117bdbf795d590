// The page around the program's core: the four pages of controls made from the core's table of
// controls, the two pictures in <canvas> elements, the export's downloads and the settings kept in
// the browser. Every change goes to the core, whose store and reactions decide what follows, as in
// the desktop program; the page only shows what the core says changed.
'use strict';

(function () {
  const storageKey = 'quelm.settings';
  const $ = (id) => document.getElementById(id);

  // The decimal separator of the browser's language, as the desktop takes its locale's.
  function languageSeparator() {
    try {
      const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      const decimal = parts.find((p) => p.type === 'decimal');
      if (decimal && decimal.value) return decimal.value;
    } catch (e) {
      // An unknown language writes numbers as the C locale does.
    }
    return '.';
  }

  function fail(text) {
    $('starting').hidden = true;
    $('program').hidden = true;
    const box = $('failure');
    box.textContent = text;
    box.hidden = false;
  }

  // With threads where the page is isolated from other origins (SharedArrayBuffer exists then);
  // the one-thread build everywhere else, also from file://.
  function chooseBuild() {
    const forced = new URLSearchParams(location.search).get('build');
    if (forced === 'single' || forced === 'threads') return forced;
    return self.crossOriginIsolated && typeof SharedArrayBuffer === 'function' ? 'threads' : 'single';
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('could not load ' + src));
      document.head.appendChild(s);
    });
  }

  async function start() {
    const build = self.quelmWasmBase64 ? 'single' : chooseBuild();
    let Module;
    try {
      // The file that holds everything in one (made for file://) has the factory already.
      if (typeof self.createQuelm !== 'function') await loadScript(build === 'threads' ? 'quelm-threads.js' : 'quelm-single.js');
      const options = {
        printErr: (t) => console.warn(t),
        onAbort: (what) => fail('Quelm stopped (' + what + '). Reload the page to start it again.'),
      };
      // The page in one file carries its WebAssembly with it.
      if (self.quelmWasmBase64) options.wasmBinary = Uint8Array.from(atob(self.quelmWasmBase64), (c) => c.charCodeAt(0));
      Module = await self.createQuelm(options);
    } catch (e) {
      console.error(e);
      fail('Quelm could not start in this browser: its program (' + (build === 'threads' ? 'quelm-threads' : 'quelm-single') +
           '.wasm) did not load. Reload the page; if it stays like this, the page\'s files on the server are incomplete.');
      return;
    }
    try {
      new PageShell(Module, build).begin();
    } catch (e) {
      fail('Quelm could not start: ' + (e && e.message ? e.message : e));
    }
  }

  class PageShell {
    constructor(Module, build) {
      this.M = Module;
      this.build = build;
      this.core = new Module.Page(languageSeparator());
      this.table = JSON.parse(this.core.table());
      this.widgets = new Map(); // control index -> its element(s)
      this.storageWorks = true;
      this.saveTimer = 0;
      this.pendingFocus = null;
      window.quelm = this; // for the tests and the benchmark
    }

    begin() {
      this.buildPages();
      this.bindBar();
      this.bindPictures();
      $('starting').hidden = true;
      $('program').hidden = false;
      // The settings of the last visit, as the desktop reads its settings file at the start.
      let stored = null;
      try {
        stored = localStorage.getItem(storageKey);
      } catch (e) {
        this.storageRefused(e);
      }
      this.sizePictures();
      const result = stored !== null ? this.core.loadSettings(stored, false) : this.core.start();
      this.afterCore(result, false);
      this.showAll();
    }

    // ---- the controls ----------------------------------------------------------------------

    buildPages() {
      const tabs = $('tabs');
      const pages = $('pages');
      const byPage = new Map();
      for (const name of this.table.pages) {
        const tab = document.createElement('button');
        tab.type = 'button';
        tab.role = 'tab';
        tab.textContent = name;
        tab.id = 'tab-' + byPage.size;
        const page = document.createElement('div');
        page.className = 'page';
        page.role = 'tabpanel';
        page.setAttribute('aria-labelledby', tab.id);
        page.hidden = byPage.size !== 0;
        tab.setAttribute('aria-selected', String(byPage.size === 0));
        tab.addEventListener('click', () => this.showPage(name));
        tabs.appendChild(tab);
        pages.appendChild(page);
        byPage.set(name, { tab, page, groups: new Map(), last: null });
      }
      this.pages = byPage;

      // A control without a place of its own stands after the one before it in the table, as the
      // scroll bar under its edit and the label beside its bar do on the desktop's pages.
      let place = null;
      for (const c of this.table.controls) {
        if (c.page) {
          const p = byPage.get(c.page);
          let group = p.page;
          if (c.group) {
            group = p.groups.get(c.group);
            if (!group) {
              group = document.createElement('fieldset');
              const legend = document.createElement('legend');
              legend.textContent = c.group;
              group.appendChild(legend);
              p.page.appendChild(group);
              p.groups.set(c.group, group);
            }
          }
          place = { page: c.page, group };
        }
        if (!place) continue;
        this.makeControl(c, place);
      }
    }

    makeControl(c, place) {
      const row = document.createElement('div');
      row.className = 'row ' + c.kind;
      let element;
      const id = 'control-' + c.name;
      if (c.kind === 'edit') {
        if (c.caption) {
          const label = document.createElement(c.captionClick ? 'button' : 'label');
          label.textContent = c.caption;
          if (c.captionClick) {
            label.type = 'button';
            label.className = 'caption click';
            label.title = 'Click to reset';
            label.addEventListener('click', () => this.act(this.core.clickCaption(c.index), c.index));
          } else {
            label.className = 'caption';
            label.htmlFor = id;
          }
          row.appendChild(label);
        }
        element = document.createElement('input');
        element.type = 'text';
        element.spellcheck = false;
        element.autocomplete = 'off';
        // The desktop's edits react to every change of their text, not only when they are left.
        element.addEventListener('input', () => this.act(this.core.setText(c.index, element.value), c.index));
        if (c.digitsOnly) element.addEventListener('beforeinput', (e) => this.digitsOnly(e));
      } else if (c.kind === 'bar') {
        element = document.createElement('input');
        element.type = 'range';
        element.min = c.minimum;
        element.max = c.maximum;
        element.step = 1;
        element.addEventListener('input', () => this.act(this.core.setPosition(c.index, Number(element.value)), c.index));
        element.addEventListener('keydown', (e) => this.barKey(e, c, element));
      } else if (c.kind === 'label') {
        element = document.createElement('output');
      } else if (c.kind === 'tick' || c.kind === 'radio') {
        const label = document.createElement('label');
        element = document.createElement('input');
        element.type = c.kind === 'tick' ? 'checkbox' : 'radio';
        if (c.kind === 'radio') element.name = 'pair-' + Math.min(c.index, c.partner);
        element.addEventListener('change', () => this.act(this.core.setTicked(c.index, element.checked), c.index));
        label.appendChild(element);
        label.appendChild(document.createTextNode(' ' + (c.caption || '')));
        row.appendChild(label);
      }
      if (!element) return;
      // The user's steps for undo: an edit's lasts while it has the focus (Enter starts another),
      // any other control's begins at each key or press.
      if (c.kind === 'edit') {
        element.addEventListener('focus', () => this.core.beginStep());
        element.addEventListener('blur', () => this.core.endStep());
        element.addEventListener('keydown', (e) => { if (e.key === 'Enter') this.core.beginStep(); });
      } else {
        element.addEventListener('keydown', () => this.core.beginStep());
        element.addEventListener('pointerdown', () => this.core.beginStep());
      }
      element.id = id;
      element.dataset.control = c.name;
      if (c.caption) element.setAttribute('aria-label', c.caption + (c.group ? ' (' + c.group + ', ' + c.page + ')' : ''));
      if (c.hint) element.title = c.hint;
      if (c.kind !== 'tick' && c.kind !== 'radio') row.appendChild(element);
      // Donders' law runs from Listing's law to L2 along its bar, as the page labels its ends.
      if (c.kind === 'bar' && /PickDonders$/.test(c.name)) {
        const [from, to] = ['Listing', 'L2'].map((t) => Object.assign(document.createElement('span'), { textContent: t }));
        row.insertBefore(from, element);
        row.appendChild(to);
      }
      place.group.appendChild(row);
      this.widgets.set(c.index, { element, row, control: c, page: place.page });
    }

    // The one edit that takes digits alone refuses any other typed character, as on the desktop.
    digitsOnly(e) {
      if (e.inputType !== 'insertText' || e.data === null) return;
      if (!/^[0-9]*$/.test(e.data)) e.preventDefault();
    }

    // A scroll bar's keys as the desktop's: one step with the arrows, the page step with Page Up
    // and Page Down, the ends with Home and End.
    barKey(e, c, element) {
      let position = Number(element.value);
      const page = c.paging;
      switch (e.key) {
        case 'ArrowLeft': case 'ArrowDown': position -= 1; break;
        case 'ArrowRight': case 'ArrowUp': position += 1; break;
        case 'PageDown': position -= page; break;
        case 'PageUp': position += page; break;
        case 'Home': position = c.minimum; break;
        case 'End': position = c.maximum; break;
        default: return;
      }
      e.preventDefault();
      position = Math.max(c.minimum, Math.min(c.maximum, position));
      if (position === Number(element.value)) return;
      element.value = position;
      this.act(this.core.setPosition(c.index, position), c.index);
    }

    showPage(name) {
      for (const [n, p] of this.pages) {
        p.page.hidden = n !== name;
        p.tab.setAttribute('aria-selected', String(n === name));
      }
    }

    // What the core says changed, shown; the pictures redrawn if they were.
    showChanges(list) {
      for (const i of list) this.showControl(i);
    }

    showAll() {
      for (const i of this.widgets.keys()) this.showControl(i);
    }

    showControl(i) {
      const w = this.widgets.get(i);
      if (!w) return;
      const v = JSON.parse(this.core.values(i));
      const e = w.element;
      if (w.control.kind === 'bar') {
        if (Number(e.value) !== v.position) e.value = v.position;
      } else if (w.control.kind === 'tick' || w.control.kind === 'radio') {
        e.checked = v.ticked;
      } else if (w.control.kind === 'label') {
        e.textContent = v.text;
      } else if (e.value !== v.text) {
        // The user's caret stays where it was when the text is the one typed.
        e.value = v.text;
      }
      e.disabled = !v.enabled;
      w.row.classList.toggle('disabled', !v.enabled);
    }

    // ---- one action of the user -------------------------------------------------------------

    // RESULT is the core's answer to a change: the controls that changed, whether each picture
    // was redrawn, and a failure's message with the control whose text it could not use.
    act(result, control) {
      this.afterCore(result, true);
      this.remember();
    }

    afterCore(json, byUser) {
      const r = JSON.parse(json);
      this.showChanges(r.changed || []);
      if (r.display) this.blit('display');
      if (r.eyes) this.blit('eyes');
      this.updateTitles();
      if (r.download) this.download(r.download);
      if (r.error) this.report(r.error, byUser);
      return r;
    }

    // The program's message in the page; when the user's own action failed on a field's text,
    // the focus goes back into that field once the message is closed.
    report(error, byUser) {
      const box = $('message');
      $('message-text').textContent = error.message;
      const field = byUser && error.control !== undefined ? this.widgets.get(error.control) : null;
      box.onclose = () => {
        if (!field) return;
        this.showPage(field.page);
        field.element.focus();
      };
      if (box.open) box.close();
      box.showModal();
    }

    // ---- the pictures -------------------------------------------------------------------------

    bindPictures() {
      const observer = new ResizeObserver(() => this.resized());
      observer.observe($('display-stage'));
      observer.observe($('eyes-stage'));
      const display = $('display');
      display.addEventListener('keydown', (e) => {
        if (e.ctrlKey || e.altKey || e.metaKey) return;
        if (e.key.length !== 1) return;
        if (e.key.toLowerCase() === 's') {
          e.preventDefault();
          this.askExport();
        }
      });
      display.addEventListener('pointerdown', () => display.focus());
    }

    // The canvases take the room their windows have, in pixels of the picture; a page opened with
    // ?display=WxH&eyes=WxH keeps those sizes instead (a class's handout, the tests).
    sizePictures() {
      const fixed = (name) => {
        const m = /^(\d{1,5})x(\d{1,5})$/.exec(new URLSearchParams(location.search).get(name) || '');
        return m ? [Number(m[1]), Number(m[2])] : null;
      };
      const fixedDisplay = fixed('display');
      const fixedEyes = fixed('eyes');
      const size = (stage) => {
        const rect = stage.getBoundingClientRect();
        return [Math.max(1, Math.floor(rect.width)), Math.max(1, Math.floor(rect.height))];
      };
      const [dw, dh] = fixedDisplay || size($('display-stage'));
      const [ew, eh] = fixedEyes || size($('eyes-stage'));
      return this.core.resize(dw, dh, ew, eh);
    }

    resized() {
      if (this.resizing) return;
      this.resizing = true;
      requestAnimationFrame(() => {
        this.resizing = false;
        this.afterCore(this.sizePictures(), false);
      });
    }

    blit(which) {
      const canvas = $(which);
      const w = this.core.width(which);
      const h = this.core.height(which);
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
      if (w === 0 || h === 0) return;
      // The core's RGBA bytes, a view into its memory that is used at once and never kept. A
      // picture is not made of shared memory, so in the build with threads it is copied first.
      const bytes = this.core.pixels(which);
      let image;
      if (typeof SharedArrayBuffer === 'function' && bytes.buffer instanceof SharedArrayBuffer) {
        // Into the picture's own bytes, kept from one drawing to the next at the same size.
        this.images = this.images || {};
        image = this.images[which];
        if (!image || image.width !== w || image.height !== h) image = this.images[which] = new ImageData(w, h);
        image.data.set(bytes);
      } else {
        image = new ImageData(new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length), w, h);
      }
      canvas.getContext('2d').putImageData(image, 0, 0);
    }

    updateTitles() {
      $('display-title').textContent = this.core.title('display');
      $('eyes-title').textContent = this.core.title('eyes');
    }

    // ---- the export, the files and the settings ------------------------------------------------

    askExport(csv) {
      const dialog = $('ask-name');
      dialog.onclose = () => {
        const name = $('ask-name-text').value.trim();
        if (dialog.returnValue !== 'ok' || name === '') {
          this.afterCore(this.core.exportAs('', false), true);
          $('display').focus();
          return;
        }
        this.afterCore(this.core.exportAs(name, !!csv), true);
        this.remember();
        $('display').focus();
      };
      dialog.returnValue = '';
      dialog.showModal();
    }

    download(files) {
      for (const f of files) {
        // A copy: the module's memory is shared with its threads in the build with threads, and a
        // file is not made of shared memory.
        const blob = new Blob([this.core.file(f.index).slice()], { type: f.type || 'application/octet-stream' });
        this.save(blob, f.name);
      }
      this.core.dropFiles();
    }

    save(blob, name) {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 60000);
    }

    bindBar() {
      $('export').addEventListener('click', () => this.askExport(false));
      $('export-csv').addEventListener('click', () => this.askExport(true));
      $('save-png').addEventListener('click', () => {
        $('display').toBlob((blob) => blob && this.save(blob, 'quelm.png'), 'image/png');
      });
      $('save-settings').addEventListener('click', () => {
        this.save(new Blob([this.core.settingsFile()], { type: 'text/plain' }), 'quelm.ini');
      });
      $('open-settings').addEventListener('change', (e) => this.openSettings(e.target));
      $('undo').addEventListener('click', () => this.act(this.core.undo()));
      $('redo').addEventListener('click', () => this.act(this.core.redo()));
      document.addEventListener('keydown', (e) => {
        if (!(e.ctrlKey || e.metaKey) || e.altKey || e.key.toLowerCase() !== 'z') return;
        // An edit's own text undo comes first while it has the focus, as on the desktop.
        const t = document.activeElement;
        if (t && t.tagName === 'INPUT' && t.type === 'text') return;
        e.preventDefault();
        this.act(e.shiftKey ? this.core.redo() : this.core.undo());
      });
    }

    async openSettings(input) {
      const file = input.files && input.files[0];
      input.value = '';
      if (!file) return;
      // The bound is the desktop's; a larger file is refused by the core with its own message
      // without reading more of it than that.
      const limit = this.core.settingsLimit();
      const bytes = new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
      const r = this.afterCore(this.core.openSettings(bytes, file.name), true);
      if (!(r.error && r.error.refused)) this.remember();
      this.opened = (this.opened || 0) + 1;
    }

    // The settings, as the program's settings file, kept for the next visit.
    remember() {
      if (!this.storageWorks) return;
      clearTimeout(this.saveTimer);
      this.saveTimer = setTimeout(() => {
        try {
          localStorage.setItem(storageKey, this.core.settingsFile());
        } catch (e) {
          this.storageRefused(e);
        }
      }, 200);
    }

    storageRefused(e) {
      if (!this.storageWorks) return;
      this.storageWorks = false;
      $('status').textContent = 'The browser keeps no settings for this page (' + (e && e.name ? e.name : 'refused') +
        '): they last for this visit only.';
    }
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
