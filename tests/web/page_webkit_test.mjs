// SPDX-License-Identifier: GPL-3.0-or-later
// The page in WebKit, the engine of Safari and of every browser on iPads
// and iPhones: WebKitGTK's MiniBrowser, driven by real pointer and key
// input over WebDriver. A phone's screen is a frame of its size inside a
// page: the browser's window is never narrower than 447 px.
//   TALVEX_PAGE=build/web/talvex.html node --test page_webkit_test.mjs

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, writeFile, copyFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { rightAmounts, serve } from '../driver/web/browser.mjs';
import { launchWebKit } from '../driver/web/webkit.mjs';
import { columnLayout, readingOrder } from './column_layout.mjs';

const pagePath = path.resolve(process.env.TALVEX_PAGE || 'build/web/talvex.html');
let browser, server;

// A phone's screen: the page in a frame of that size, at the top left.
const phoneHost = (width, height) => `<!DOCTYPE html><html><head><meta charset="utf-8">
<style>html,body{margin:0}iframe{border:0;display:block;width:${width}px;height:${height}px}</style></head>
<body><iframe src="talvex.html"></iframe></body></html>`;

before(async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'talvex-webkit-'));
  await copyFile(pagePath, path.join(folder, 'talvex.html'));
  await writeFile(path.join(folder, 'phone.html'), phoneHost(390, 844));
  server = await serve(folder);
  browser = await launchWebKit();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The page's document: the top one, or the phone frame's.
const pageDocument = () => (document.querySelector('iframe')?.contentDocument || document);

// Opens the page, waits for its form and faces, and notes any error it
// raises from then on (the driver keeps no console log).
async function open(url) {
  await browser.navigate(url);
  await browser.waitFor(`() => {
    const doc = (${pageDocument})();
    return doc.readyState === 'complete' && doc.querySelector('.stage:not([hidden]) .client button') && doc.fonts.status === 'loaded';
  }`);
  await browser.evaluateNow(`() => {
    const win = (${pageDocument})().defaultView;
    win.talvexErrors = [];
    win.addEventListener('error', (event) => win.talvexErrors.push(event.message));
    win.addEventListener('unhandledrejection', (event) => win.talvexErrors.push(String(event.reason)));
  }`);
}

// fn(doc, ...args) in the page's document.
const inPage = (fn, ...args) => browser.evaluateNow(`(...args) => (${fn})((${pageDocument})(), ...args)`, ...args);

// The viewport point at the centre of the window's button with this
// caption, or of the n-th field.
async function centre(kind, which) {
  const at = await inPage((doc, kind, which) => {
    const element = kind === 'button'
      ? [...doc.querySelectorAll('.client button')].find((b) => b.textContent === which && !b.hidden)
      : doc.querySelectorAll('.client input')[which];
    if (!element)
      return null;
    const frame = doc.defaultView.frameElement?.getBoundingClientRect() || { left: 0, top: 0 };
    const r = element.getBoundingClientRect();
    return { x: frame.left + r.left + r.width / 2, y: frame.top + r.top + r.height / 2 };
  }, kind, which);
  assert.ok(at, `no ${kind} ${which}`);
  return at;
}
const clickButton = async (caption) => { const at = await centre('button', caption); await browser.clickAt(at.x, at.y); };
const clickField = async (row) => { const at = await centre('field', row); await browser.clickAt(at.x, at.y); };
const labels = () => inPage((doc) => [...doc.querySelectorAll('.client .label')].map((label) => label.textContent));
const focused = () => inPage((doc) => doc.activeElement.textContent || doc.activeElement.getAttribute('aria-labelledby'));
const errors = () => inPage((doc) => doc.defaultView.talvexErrors);

// New (unless taken already), the amounts worked out from the one given
// and typed in, Check.
async function answerQuestion({ taken = false } = {}) {
  if (!taken)
    await clickButton('Новый');
  const values = await inPage((doc) => [...doc.querySelectorAll('.client input')].map((input) => input.value));
  const { given, amounts } = rightAmounts(values);
  for (const row of [0, 1, 2, 3].filter((row) => row !== given)) {
    await clickField(row);
    await browser.type(String(amounts[row]));
  }
  await clickButton('Проверить');
}

describe('the page in WebKit', () => {
  for (const [where, url] of [['file://', () => pathToFileURL(pagePath).href], ['a server', () => `${server.url}/talvex.html`]]) {
    test(`opened from ${where} runs a question by pointer and keys, with no error`, async () => {
      await open(url());
      assert.equal(await inPage((doc) => doc.title), 'Тальвекс');
      assert.equal(await inPage((doc) => doc.querySelector('.window .caption').textContent), 'Тест Тальвекс');
      await answerQuestion();
      assert.ok((await labels()).includes('4 баллов'), (await labels()).join('|'));
      assert.ok((await labels()).some((text) => text.startsWith('мегабайт = ')));
      assert.deepEqual(await errors(), []);
    });
  }

  test('a box takes the focus, a click behind it does nothing, Enter closes it and the focus goes back', async () => {
    await open(`${server.url}/talvex.html`);
    await clickButton('Новый');
    await clickButton('Проверить');
    assert.equal(await inPage((doc) => doc.querySelector('dialog[open] p')?.textContent), 'Заполни все поля');
    assert.equal(await focused(), 'OK');
    const field = await centre('field', 0);
    await browser.clickAt(field.x, field.y);
    assert.equal(await focused(), 'OK', 'a click behind the box took the focus');
    await browser.press('Enter');
    assert.equal(await inPage((doc) => doc.querySelector('dialog:not(.going)')), null, 'Enter left the box open');
    assert.equal(await focused(), 'Проверить');
    assert.deepEqual(await errors(), []);
  });

  test('Tab goes round the form and never leaves it', async () => {
    await open(`${server.url}/talvex.html`);
    await clickButton('Новый');
    const seen = [];
    for (let step = 0; step < 12; ++step) {
      await browser.press('Tab');
      seen.push(await focused());
    }
    assert.equal(seen[5], seen[0], seen.join('|'));
    assert.ok(seen.includes('Проверить'), seen.join('|'));
    assert.ok(seen.every((name) => name), `the focus left the form: ${seen.join('|')}`);
  });

  test('Shift+Tab from Check in the last question stays in the form', async () => {
    await open(`${server.url}/talvex.html`);
    for (let question = 0; question < 3; ++question)
      await answerQuestion();
    await clickButton('Новый');
    for (let step = 0; step < 6 && (await focused()) !== 'Проверить'; ++step)
      await browser.press('Tab');
    assert.equal(await focused(), 'Проверить');
    // WebKit names the key of Shift+Tab "Unidentified": left to the
    // browser, it went to a button just hidden, then out of the form.
    const seen = [];
    for (let step = 0; step < 6; ++step) {
      await browser.press('Tab', ['Shift']);
      seen.push(await inPage((doc) => {
        const at = doc.activeElement;
        const stop = at.closest('.client') && !at.hidden && !at.disabled;
        return stop ? at.textContent || at.getAttribute('aria-labelledby') : `not a stop: ${at.textContent || at.tagName}`;
      }));
    }
    assert.deepEqual(seen.filter((name) => name.startsWith('not a stop')), [], seen.join('|'));
    assert.equal(seen[4], 'Проверить', seen.join('|'));
  });

  test('a press on a label, the empty window, its caption or the page around it leaves the focus and caret in the field', async () => {
    await open(`${server.url}/talvex.html`);
    await clickButton('Новый');
    const row = (await inPage((doc) => [...doc.querySelectorAll('.client input')].map((input) => input.value))).indexOf('');
    await clickField(row);
    await browser.type('123');
    await browser.press('ArrowLeft');
    const places = await inPage((doc) => {
      const centre = (r) => ({ x: r.left + r.width / 2, y: r.top + r.height / 2 });
      const client = doc.querySelector('.client').getBoundingClientRect();
      return { label: centre(doc.querySelector('.client .label').getBoundingClientRect()),
               window: { x: client.left + 5, y: client.bottom - 5 },
               caption: centre(doc.querySelector('.window .caption').getBoundingClientRect()), page: { x: 3, y: 3 } };
    });
    for (const [where, at] of Object.entries(places)) {
      await browser.clickAt(at.x, at.y);
      const kept = await inPage((doc, row) => {
        const input = doc.querySelectorAll('.client input')[row];
        return [doc.activeElement === input, input.selectionStart];
      }, row);
      assert.deepEqual(kept, [true, 2], `a press on ${where}`);
    }
  });

  test('a phone\'s screen shows one column in reading order, all of it, fingertip controls, no text small', async () => {
    await open(`${server.url}/phone.html`);
    const layout = async () => {
      await browser.inFrame(0);
      try {
        return await browser.evaluateNow(columnLayout);
      } finally {
        await browser.inFrame(null);
      }
    };
    await clickButton('Новый');
    let seen = await layout();
    assert.deepEqual(seen.problems, []);
    assert.deepEqual(seen.order, readingOrder('Проверить'));
    await answerQuestion({ taken: true });
    for (let question = 0; question < 3; ++question)
      await answerQuestion();
    assert.ok((await labels()).includes('16 баллов'), (await labels()).join('|'));
    seen = await layout();
    assert.deepEqual(seen.problems, []);
    assert.deepEqual(seen.order, readingOrder('N', 'N баллов'));
    assert.deepEqual(await errors(), []);
  });
});
