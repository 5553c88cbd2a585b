// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the program first shows it, as markup for the page to
// carry: the program itself runs here, under node, on a document that only
// records what is made of it. The page draws that markup at once and the
// program takes it over when it starts (vcl/web/dom.js). The page's policy
// refuses style attributes: the styles go in data-style, which the page
// applies.
//
//   node web_prerender.mjs PROGRAM.js PROGRAM.wasm OUTPUT.html

import { readFile, writeFile } from 'node:fs/promises';
import vm from 'node:vm';

const [scriptPath, wasmPath, outputPath] = process.argv.slice(2);

const kebab = (name) => name.replace(/[A-Z]/g, (letter) => '-' + letter.toLowerCase());

// Declarations in the order they were first made, as the browser keeps them.
function makeStyle() {
  const values = new Map();
  const style = {
    setProperty: (name, value) => { values.set(name, String(value)); },
    getPropertyValue: (name) => values.get(name) || '',
    removeProperty: (name) => { values.delete(name); },
    get cssText() { return [...values].filter(([, value]) => value !== '').map(([name, value]) => `${name}: ${value};`).join(' '); },
  };
  return new Proxy(style, {
    get: (target, name) => (name in target ? target[name] : values.get(kebab(String(name))) || ''),
    set: (target, name, value) => { values.set(kebab(String(name)), String(value)); return true; },
  });
}

// The properties the page's script sets that the markup carries as
// attributes; those of input elements only on them.
const reflected = {
  id: 'id', className: 'class', type: 'type', inputMode: 'inputmode', autocomplete: 'autocomplete',
  tabIndex: 'tabindex', maxLength: 'maxlength', value: 'value',
};
const flags = { hidden: 'hidden', disabled: 'disabled' };

class Element {
  constructor(tag, document) {
    this.tagName = tag.toUpperCase();
    this.ownerDocument = document;
    this.attributes = new Map();
    this.children = [];
    this.parentNode = null;
    this.text = '';
    this.style = makeStyle();
    const element = this;
    this.dataset = new Proxy({}, {
      get: (target, name) => element.attributes.get('data-' + kebab(String(name))),
      set: (target, name, value) => { element.attributes.set('data-' + kebab(String(name)), String(value)); return true; },
    });
    this.classList = {
      contains: (name) => element.className.split(' ').includes(name),
      add: (name) => { if (!this.classList.contains(name)) element.className = (element.className + ' ' + name).trim(); },
      remove: (name) => { element.className = element.className.split(' ').filter((n) => n && n !== name).join(' '); },
      toggle: (name, on = !this.classList.contains(name)) => { (on ? this.classList.add : this.classList.remove)(name); return on; },
    };
  }

  setAttribute(name, value) { this.attributes.set(name, String(value)); }
  getAttribute(name) { return this.attributes.has(name) ? this.attributes.get(name) : null; }
  hasAttribute(name) { return this.attributes.has(name); }
  removeAttribute(name) { this.attributes.delete(name); }
  addEventListener() {}
  removeEventListener() {}
  focus() { this.ownerDocument.activeElement = this; }
  select() {}
  contains(other) {
    for (let node = other; node; node = node.parentNode)
      if (node === this) return true;
    return false;
  }
  appendChild(child) {
    child.remove();
    child.parentNode = this;
    this.children.push(child);
    return child;
  }
  append(...children) { children.forEach((child) => this.appendChild(child)); }
  remove() {
    if (!this.parentNode) return;
    const siblings = this.parentNode.children;
    siblings.splice(siblings.indexOf(this), 1);
    this.parentNode = null;
  }
  get firstElementChild() { return this.children[0] || null; }
  get nextElementSibling() {
    const siblings = this.parentNode ? this.parentNode.children : [];
    return siblings[siblings.indexOf(this) + 1] || null;
  }
  get textContent() { return this.text + this.children.map((child) => child.textContent).join(''); }
  set textContent(text) { this.children = []; this.text = String(text); }
  // Nothing is laid out here: the page fits the window once it runs.
  get offsetLeft() { return 0; }
  get offsetTop() { return 0; }
  get offsetWidth() { return 0; }
  get offsetHeight() { return 0; }
  get clientWidth() { return 0; }
  get clientHeight() { return 0; }
  querySelectorAll() { return []; }
  closest() { return null; }
}
for (const [property, attribute] of Object.entries(reflected)) {
  Object.defineProperty(Element.prototype, property, {
    get() { return this.attributes.get(attribute) ?? ''; },
    set(value) { this.attributes.set(attribute, String(value)); },
  });
}
for (const [property, attribute] of Object.entries(flags)) {
  Object.defineProperty(Element.prototype, property, {
    get() { return this.attributes.has(attribute); },
    set(value) { if (value) this.attributes.set(attribute, ''); else this.attributes.delete(attribute); },
  });
}
Object.defineProperty(Element.prototype, 'spellcheck', {
  get() { return this.attributes.get('spellcheck') !== 'false'; },
  set(value) { this.attributes.set('spellcheck', value ? 'true' : 'false'); },
});

const escapeText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttribute = (text) => escapeText(text).replace(/"/g, '&quot;');
const voids = new Set(['INPUT']);

function markup(element) {
  const attributes = new Map(element.attributes);
  const style = element.style.cssText;
  if (style) attributes.set('data-style', style);
  const open = [element.tagName.toLowerCase(),
                ...[...attributes].map(([name, value]) => (value === '' && name in { hidden: 1, disabled: 1 } ? name : `${name}="${escapeAttribute(value)}"`))];
  if (voids.has(element.tagName)) return `<${open.join(' ')}>`;
  return `<${open.join(' ')}>${escapeText(element.text)}${element.children.map(markup).join('')}</${element.tagName.toLowerCase()}>`;
}

const document = {
  documentElement: new Element('html'),
  querySelectorAll: () => [],
  body: new Element('body'),
  createElement: (tag) => new Element(tag, document),
  getElementById: (id) => {
    const find = (element) => (element.id === id ? element : element.children.map(find).find(Boolean));
    return find(document.body) || null;
  },
  addEventListener() {},
  activeElement: null,
  title: '',
};
// The window stands at its designed size on a screen with room for it.
Object.defineProperty(document.documentElement, 'clientWidth', { value: 1024 });
Object.defineProperty(document.documentElement, 'clientHeight', { value: 768 });

const wasm = await readFile(wasmPath);
let started;
const running = new Promise((resolve) => { started = resolve; });
const context = {
  document, console, TextDecoder, WebAssembly, performance,
  addEventListener() {}, removeEventListener() {},
  // What waits for the page's next frame or a moment later is the page's
  // own business once it runs (a screen reader's timing, the fit).
  requestAnimationFrame: () => 1, cancelAnimationFrame() {}, setTimeout: () => 1, clearTimeout() {},
  Module: {
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then(({ instance, module }) => {
        done(instance, module);
        started();
      });
      return {};
    },
  },
};
context.window = context.self = context.globalThis = context;
context.parent = context.top = context;
vm.createContext(context);
vm.runInContext(await readFile(scriptPath, 'utf8'), context, { filename: scriptPath });
await running;

const stage = document.body.children.find((element) => element.classList.contains('stage'));
if (!stage || stage.hidden)
  throw new Error('the program showed no window');
// Shown by the page once it has applied the styles, where it can run the
// program at all; a page without scripts shows its note alone. The control
// the program first gives the focus has it there too.
stage.hidden = true;
if (document.activeElement) document.activeElement.dataset.focus = '';
await writeFile(outputPath, document.body.children.map(markup).join('\n') + '\n');
