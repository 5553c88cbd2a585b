// SPDX-License-Identifier: GPL-3.0-or-later
// WebKit, the engine of Safari and of every browser on iPads and iPhones,
// as Debian has it: WebKitGTK's MiniBrowser driven by WebKitWebDriver over
// W3C WebDriver classic (WebKit speaks no DevTools Protocol), on a virtual
// X display of its own. Node's own fetch is the client.
//
//   const browser = await launchWebKit();
//   await browser.navigate(url);
//   await browser.evaluate((a, b) => a + b, 1, 2);      // 3, run in the page
//   await browser.clickAt(x, y);                        // by the mouse, at a place
//   await browser.type('12,5'); await browser.press('Tab', ['Shift']);
//   await browser.inFrame(0); ...; await browser.inFrame(null); // scripts in a frame
//   await browser.setClipboard('12'); await browser.getClipboard();
//   const png = await browser.screenshot();             // the whole viewport
//   await browser.close();
//
// Measured on WebKitGTK 2.50: element screenshots come back black (the
// viewport's are right), the driver has no console log (a page that needs
// one keeps its own), the window is never narrower than 447 px (a
// narrower screen is a frame inside a page), and an element click behind
// an open modal <dialog> is refused, so clicks here are the pointer's, at
// a place.

import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { existsSync } from 'node:fs';

const miniBrowsers = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                      '/usr/lib/i386-linux-gnu/webkit2gtk-4.1/MiniBrowser'];

export function webKitPath() {
  return process.env.TALVEX_MINIBROWSER || miniBrowsers.find((file) => existsSync(file)) || null;
}

// WebDriver's names for the keys that type no character.
const keyCodes = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Escape: '\uE00C', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Insert: '\uE016', Delete: '\uE017', Space: ' ',
};
const keyValue = (key) => keyCodes[key] ?? key;

// A screen narrower than the window can be: a page of the tests' own
// with the page (its address `page`) in a frame of `width` × `height` at
// its top left, as frameAddress asks for it.
export const frameHost = `<!DOCTYPE html><html><head><meta charset="utf-8">
<style>html,body{margin:0;overflow:hidden}iframe{border:0;display:block}</style></head><body><script>
const asked = new URLSearchParams(location.search), frame = document.createElement('iframe');
frame.style.width = asked.get('width') + 'px';
frame.style.height = asked.get('height') + 'px';
frame.src = asked.get('page');
document.body.appendChild(frame);
</script></body></html>`;
export const frameAddress = (host, page, { width, height }) =>
  `${host}?${new URLSearchParams({ page, width, height })}`;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An X server of its own, on the first free display.
async function startXvfb(width, height) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  xvfb.stderr.on('data', (data) => { errors += data; });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    xvfb.stdio[3].on('data', (data) => {
      out += data;
      if (out.includes('\n'))
        resolve(`:${out.trim()}`);
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${errors.trim()}`)));
    xvfb.on('error', (error) => reject(new Error(`Xvfb did not start (${error.message}): install the Debian package xvfb`)));
  });
  return { display, process: xvfb };
}

class WebDriverError extends Error {}

async function call(base, method, path, body) {
  const response = await fetch(base + path, {
    method, headers: body ? { 'Content-Type': 'application/json; charset=utf-8' } : {},
    body: body ? JSON.stringify(body) : undefined,
  });
  const answer = await response.json();
  if (!response.ok || answer.value?.error) {
    const { error, message } = answer.value || {};
    throw new WebDriverError(`${method} ${path}: ${error || response.status}: ${message || ''}`);
  }
  return answer.value;
}

// A field outside the form with the text selected in it, the focus and
// selection it took noted; and its text once it is gone again.
function scratchField(text) {
  const active = document.activeElement;
  const field = document.createElement('textarea');
  field.id = 'talvex-scratch';
  field.style.cssText = 'position:fixed;left:0;top:0;width:40px;height:20px;opacity:0';
  field.talvexBefore = [active, active?.selectionStart, active?.selectionEnd, active?.selectionDirection];
  document.body.appendChild(field);
  field.value = text;
  field.focus();
  field.select();
}
function scratchFieldGone() {
  const field = document.getElementById('talvex-scratch');
  const [active, start, end, direction] = field.talvexBefore;
  field.remove();
  if (active && active.focus) {
    active.focus();
    if (typeof start === 'number')
      active.setSelectionRange(start, end, direction);
  }
  return field.value;
}

// A script for the page, as the function's source called with the
// arguments; it may return a promise.
const scriptOf = (fn) => `return (${fn}).apply(null, arguments);`;

export async function launchWebKit({ width = 1024, height = 768, screen = { width: 1600, height: 1200 }, args = [], env = {} } = {}) {
  const binary = webKitPath();
  if (!binary)
    throw new Error('no MiniBrowser found: install the Debian packages libwebkit2gtk-4.1-0 and webkit2gtk-driver');
  const x = await startXvfb(screen.width, screen.height);
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, DISPLAY: x.display, WAYLAND_DISPLAY: '', GDK_BACKEND: 'x11', LIBGL_ALWAYS_SOFTWARE: '1', ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverErrors = '';
  driver.stderr.on('data', (data) => { driverErrors += data; });
  const stopAll = () => { driver.kill(); x.process.kill(); };
  const base = `http://127.0.0.1:${port}`;
  let session;
  try {
    // The driver listens a moment after it starts.
    for (let attempt = 0; ; ++attempt) {
      try {
        await call(base, 'GET', '/status');
        break;
      } catch (error) {
        if (attempt > 100 || driver.exitCode !== null)
          throw new Error(`WebKitWebDriver did not answer: ${driverErrors.trim() || error.message}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    session = (await call(base, 'POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation', '--javascript-can-access-clipboard=true', ...args] } } },
    })).sessionId;
  } catch (error) {
    stopAll();
    throw error;
  }
  const at = (path) => `/session/${session}${path}`;
  const send = (method, path, body) => call(base, method, at(path), body);

  const browser = {
    send,

    // The window's outer size such that the page's viewport is width × height.
    async setViewport(width, height) {
      for (let attempt = 0; attempt < 3; ++attempt) {
        const inner = await browser.evaluate(() => [innerWidth, innerHeight]);
        if (inner[0] === width && inner[1] === height)
          return;
        const outer = await send('GET', '/window/rect');
        await send('POST', '/window/rect', { width: outer.width + width - inner[0], height: outer.height + height - inner[1] });
      }
    },

    navigate: (url) => send('POST', '/url', { url }),

    // fn runs in the page with the arguments (JSON values) and its result,
    // awaited if it is a promise, comes back.
    evaluate: (fn, ...args) => send('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
               Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
                 .then((value) => done({ value }), (error) => done({ thrown: String(error && error.name) + ': ' + String(error && error.message) }));`,
      args,
    }).then((answer) => {
      if (answer && 'thrown' in answer)
        throw new Error(`in the page: ${answer.thrown}`);
      return answer?.value;
    }),

    // The page's own answer to a synchronous script: nothing waits.
    evaluateNow: (fn, ...args) => send('POST', '/execute/sync', { script: scriptOf(fn), args }),

    // Waits until fn returns something truthy in the page, and returns it.
    async waitFor(fn, { timeout = 20000 } = {}) {
      const end = Date.now() + timeout;
      for (;;) {
        const value = await browser.evaluateNow(fn);
        if (value)
          return value;
        if (Date.now() > end)
          throw new Error(`timed out waiting for ${fn}`);
        await new Promise((resolve) => setTimeout(resolve, 25));
      }
    },

    // A real pointer: moved there, pressed and released.
    async clickAt(x, y, { pointerType = 'mouse' } = {}) {
      await send('POST', '/actions', {
        actions: [{
          type: 'pointer', id: pointerType, parameters: { pointerType },
          actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
                    { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
        }],
      });
      await send('DELETE', '/actions');
    },

    // Keys held down, one key pressed, released in reverse.
    async press(key, modifiers = []) {
      const down = modifiers.map((m) => ({ type: 'keyDown', value: keyValue(m) }));
      const up = [...modifiers].reverse().map((m) => ({ type: 'keyUp', value: keyValue(m) }));
      await send('POST', '/actions', {
        actions: [{ type: 'key', id: 'keyboard', actions: [...down, { type: 'keyDown', value: keyValue(key) },
                                                             { type: 'keyUp', value: keyValue(key) }, ...up] }],
      });
      await send('DELETE', '/actions');
    },

    // A key held down. WebKitWebDriver sends nothing for a keyDown of a
    // key that is down already, so the repeats are the page's own key
    // events, marked as repeats, each to the focus the one before left.
    async hold(key, repeats) {
      const keyboard = (type) => ({ actions: [{ type: 'key', id: 'keyboard', actions: [{ type, value: keyValue(key) }] }] });
      await send('POST', '/actions', keyboard('keyDown'));
      for (let repeat = 0; repeat < repeats; ++repeat) {
        await browser.evaluateNow((key) => {
          document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key, repeat: true, bubbles: true, cancelable: true }));
        }, key);
      }
      await send('POST', '/actions', keyboard('keyUp'));
      await send('DELETE', '/actions');
    },

    // A key going down, with its modifiers, and staying down; its repeats,
    // as hold() makes them; and its coming up.
    async keyDown(key, modifiers = []) {
      const down = [...modifiers, key].map((k) => ({ type: 'keyDown', value: keyValue(k) }));
      await send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: down }] });
    },
    repeatKey: (key) => browser.evaluateNow((key) => {
      document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key, repeat: true, bubbles: true, cancelable: true }));
    }, key),
    async keyUp(key, modifiers = []) {
      const up = [key, ...[...modifiers].reverse()].map((k) => ({ type: 'keyUp', value: keyValue(k) }));
      await send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: up }] });
      await send('DELETE', '/actions');
    },

    // Each character as a key pressed and released.
    async type(text) {
      const actions = [];
      for (const character of text)
        actions.push({ type: 'keyDown', value: character }, { type: 'keyUp', value: character });
      if (!actions.length)
        return;
      await send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
      await send('DELETE', '/actions');
    },

    // The page may not use the clipboard unasked: the keys copy and paste
    // in a field of the tests', the focus put back after.
    async setClipboard(text) {
      await browser.evaluateNow(scratchField, text);
      await browser.press('c', ['Control']);
      await browser.evaluateNow(scratchFieldGone);
    },
    async getClipboard() {
      await browser.evaluateNow(scratchField, '');
      await browser.press('v', ['Control']);
      return browser.evaluateNow(scratchFieldGone);
    },

    // Scripts run in the page's n-th frame from now on; null: the page.
    inFrame: (index) => send('POST', '/frame', { id: index }),

    // The viewport as a PNG.
    screenshot: async () => Buffer.from(await send('GET', '/screenshot'), 'base64'),

    async close() {
      try {
        await call(base, 'DELETE', `/session/${session}`);
      } catch {
        // the browser has gone already
      }
      stopAll();
    },
  };
  await browser.setViewport(width, height);
  return browser;
}
