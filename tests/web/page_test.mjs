// SPDX-License-Identifier: GPL-3.0-or-later
// What only the page has to get right, tested on the very file a teacher
// hands out (TALVEX_PAGE) in headless Chromium, Firefox and WebKit (the
// engine of Safari and of every browser on iPads and iPhones): where it is
// opened from, what it asks of the network, how it fits screens, colour
// schemes and touch, input methods, its boxes and what a screen reader is
// told. Every case is run in each engine (TALVEX_ENGINE names one) whose
// driver can do what the case needs.
//   TALVEX_PAGE=build/web/talvex.html TALVEX_NODE_DIR=build/web/node [TALVEX_ENGINE=firefox] node --test page_test.mjs

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { rightAmounts, serve } from '../driver/web/browser.mjs';
import { cannot, engines, openBrowser } from '../driver/web/tabs.mjs';
import { columnLayout, controlPlaces, readingOrder } from './column_layout.mjs';

const pagePath = path.resolve(process.env.TALVEX_PAGE || 'build/web/talvex.html');
const fileUrl = pathToFileURL(pagePath).href;
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The page's hands and eyes, the same in every engine.
const until = async (tab, fn, ...args) => {
  for (const end = Date.now() + 10000; ;) {
    const value = await tab.evaluate(fn, ...args);
    if (value)
      return value;
    if (Date.now() > end)
      throw new Error(`timed out waiting for ${fn}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
};
const nextFrame = (tab) => tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(null)))));
// The viewport point at the centre of the window's shown button with this
// caption, or of the n-th field, scrolled into view first (once the page
// has done its own scrolling: WebKit shows a field's caret a frame late).
async function centre(tab, kind, which) {
  const at = await tab.evaluate(async (kind, which) => {
    const element = kind === 'button'
      ? [...document.querySelectorAll('.client button')].find((b) => b.textContent === which && !b.hidden)
      : document.querySelectorAll('.client input')[which];
    if (!element)
      return null;
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, kind, which);
  assert.ok(at, `no ${kind} ${which}`);
  return at;
}
// By the mouse, or by a finger (the mouse where the driver has no touch).
const pressAt = (tab, at, tap) => (tap ? tab.tap(at.x, at.y) : tab.click(at.x, at.y));
const pressButton = async (tab, caption, { tap = false } = {}) => pressAt(tab, await centre(tab, 'button', caption), tap);
const pressField = async (tab, row, { tap = false } = {}) => pressAt(tab, await centre(tab, 'field', row), tap);
const values = (tab) => tab.evaluate(() => [...document.querySelectorAll('.client input')].map((input) => input.value));
const texts = (tab) => tab.evaluate(() => [...document.querySelectorAll('.client .label')].map((label) => label.textContent));
const focused = (tab) => tab.evaluate(() => document.activeElement.getAttribute('aria-labelledby') || document.activeElement.textContent ||
                                            document.activeElement.tagName);
const boxOpen = (tab) => tab.evaluate(() => !!document.querySelector('dialog[open]'));

// Takes a new question (unless `taken` already) with the amounts worked out
// from the one given, the last `wrong` of them off by one, and checks it.
async function answerQuestion(tab, { wrong = 0, tap = false, taken = false } = {}) {
  if (!taken)
    await pressButton(tab, 'Новый', { tap });
  const { given, amounts } = rightAmounts(await values(tab));
  const rows = [0, 1, 2, 3].filter((row) => row !== given);
  for (const [index, row] of rows.entries()) {
    await pressField(tab, row);
    await tab.type(String(amounts[row] + (index >= rows.length - wrong ? 1 : 0)));
  }
  await pressButton(tab, 'Проверить');
}

// The error report for a number of that many digits typed in every empty
// field.
async function errorReport(tab, digits) {
  await pressButton(tab, 'Новый');
  for (const [row, value] of (await values(tab)).entries()) {
    if (value === '') {
      await pressField(tab, row);
      await tab.type('1'.repeat(digits));
    }
  }
  await pressButton(tab, 'Проверить');
  await until(tab, () => !!document.querySelector('dialog[open]'));
}

async function refusal(tab) {
  await pressButton(tab, 'Новый');
  await pressButton(tab, 'Проверить');
  await until(tab, () => !!document.querySelector('dialog[open]'));
}

// The page draws the window before its program has started; the program
// is held back here, uncompiled, until the page calls releaseProgram().
const holdProgram = () => {
  const compile = WebAssembly.compile;
  const gate = new Promise((release) => { window.releaseProgram = release; });
  WebAssembly.compile = (bytes) => gate.then(() => compile(bytes));
};
async function drawnOnly(t) {
  const tab = await t.open(t.pageUrl, { viewport: { width: 1024, height: 768 }, beforeLoad: holdProgram, wait: false });
  await until(tab, () => document.querySelector('.stage .client button') && document.fonts.status === 'loaded');
  return tab;
}

// Each case: what it needs of the engine's driver beyond pressing, typing,
// reading the page and sizing its screen; run(t) with t.open(url, options),
// t.pageUrl, t.engine, t.browser.
const cases = [];
const group = (name, rows) => cases.push(...rows.map((row) => ({ ...row, name: `${name} ${row.name}` })));

group('the page', [
  ...[['file://', () => fileUrl, 'fileRequests'], ['a server on 127.0.0.1', (t) => t.pageUrl, 'requests']].flatMap(([where, url, seen]) => [{
    name: `opened from ${where} runs the test and logs no error`,
    async run(t) {
      const tab = await t.open(url(t));
      assert.equal(await tab.evaluate(() => document.title), 'Тальвекс');
      assert.equal(await tab.evaluate(() => document.documentElement.lang), 'ru');
      assert.equal(await tab.evaluate(() => document.querySelector('.window .caption').textContent), 'Тест Тальвекс');
      await answerQuestion(tab);
      assert.ok((await texts(tab)).includes('4 баллов'), (await texts(tab)).join('|'));
      assert.ok((await texts(tab)).some((text) => text.startsWith('мегабайт = ')));
      assert.deepEqual(await tab.problems(), []);
      await tab.close();
    },
  }, {
    name: `opened from ${where} asks the network for nothing`,
    needs: [seen],
    async run(t) {
      const tab = await t.open(url(t));
      await answerQuestion(tab);
      // Only the page itself: fonts, program and icon come inside it.
      assert.deepEqual(tab.requests().filter((request) => !request.startsWith('data:')), [url(t)]);
      await tab.close();
    },
  }]),
  {
    name: 'runs in a browser with no decompressor of its own, its program inflated by the page',
    async run(t) {
      const older = await openBrowser(t.engine, { decompressor: false });
      try {
        const tab = await older.open(t.pageUrl);
        assert.equal(await tab.evaluate(() => typeof DecompressionStream), 'undefined');
        await answerQuestion(tab);
        assert.ok((await texts(tab)).includes('4 баллов'), (await texts(tab)).join('|'));
        assert.deepEqual(await tab.problems(), []);
      } finally {
        await older.close();
      }
    },
  },
  {
    name: 'works offline once loaded, and loads from a disk with no network',
    needs: ['offline'],
    async run(t) {
      const tab = await t.open(fileUrl, { offline: true });
      await answerQuestion(tab);
      assert.ok((await texts(tab)).includes('4 баллов'));
      const served = await t.open(t.pageUrl);
      await served.setOffline(true);
      await answerQuestion(served);
      assert.ok((await texts(served)).includes('4 баллов'));
      assert.deepEqual([...await tab.problems(), ...await served.problems()], []);
      await tab.close();
      await served.close();
    },
  },
  {
    name: 'shows pasted markup as text and runs none of it',
    async run(t) {
      const tab = await t.open(t.pageUrl);
      await pressButton(tab, 'Новый');
      const markup = '<img src=x onerror="window.ran=1"><b>1</b>';
      for (const [row, value] of (await values(tab)).entries()) {
        if (value === '') {
          await pressField(tab, row);
          await tab.setClipboard(markup);
          await tab.paste();
        }
      }
      await pressButton(tab, 'Проверить');
      await until(tab, () => !!document.querySelector('dialog[open]'));
      const box = await tab.evaluate(() => {
        const box = document.querySelector('dialog[open]');
        return { text: box.querySelector('p').textContent, markup: box.querySelectorAll('img, b').length, ran: window.ran ?? null };
      });
      assert.deepEqual(box, { text: `'${markup}' is not a valid integer value.`, markup: 0, ran: null });
      await tab.close();
    },
  },
  {
    name: 'fits a phone: the whole form in view, a tap on New starts the test',
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: phone });
      const frame = await tab.evaluate(() => document.querySelector('.window').getBoundingClientRect().toJSON());
      assert.ok(frame.left >= 0 && frame.top >= 0 && frame.right <= 390 && frame.bottom <= 844, JSON.stringify(frame));
      assert.ok(frame.width > 380, `the form was shrunk more than it had to be: ${frame.width}`);
      const scroll = await tab.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
      assert.ok(scroll[0] <= scroll[1], `scrolls sideways: ${scroll}`);
      assert.equal(await tab.evaluate(() => document.querySelector('.client input').inputMode), 'decimal');
      await answerQuestion(tab, { tap: true });
      assert.ok((await texts(tab)).includes('1)'));
      assert.ok((await texts(tab)).includes('4 баллов'));
      assert.deepEqual(await tab.problems(), []);
      await tab.close();
    },
  },
  {
    name: 'stands at its designed size on a large screen, drawn at twice the pixels at 2x',
    async run(t) {
      const sharp = await openBrowser(t.engine, { pixelRatio: 2 });
      try {
        const tab = await sharp.open(t.pageUrl, { viewport: { width: 1280, height: 800 } });
        const client = await tab.evaluate(() => document.querySelector('.client').getBoundingClientRect().toJSON());
        assert.equal(client.width, 649);
        assert.equal(client.height, 466);
        // Centred.
        const frame = await tab.evaluate(() => document.querySelector('.window').getBoundingClientRect().toJSON());
        assert.ok(Math.abs(frame.left + frame.width / 2 - 640) <= 1, JSON.stringify(frame));
        const shot = await tab.screenshot();
        assert.equal(shot.readUInt32BE(16), 2560); // the PNG's width, in device pixels
      } finally {
        await sharp.close();
      }
    },
  },
  {
    name: 'keeps its light look in a dark colour scheme',
    async run(t) {
      const dark = await openBrowser(t.engine, { colorScheme: 'dark' });
      try {
        const tab = await dark.open(t.pageUrl);
        assert.equal(await tab.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), true);
        const colours = await tab.evaluate(() => {
          const of = (selector) => getComputedStyle(document.querySelector(selector));
          return [of('.client').backgroundColor, of('.client input').backgroundColor, of('.client button').color,
                  of('.client input').color];
        });
        assert.deepEqual(colours, ['rgb(240, 240, 240)', 'rgb(240, 240, 240)', 'rgb(0, 0, 0)', 'rgb(109, 109, 109)']);
        await pressButton(tab, 'Новый');
        assert.equal(await tab.evaluate(() => getComputedStyle(document.querySelector('.client input')).backgroundColor),
                     'rgb(255, 255, 255)');
      } finally {
        await dark.close();
      }
    },
  },
  {
    name: 'in a browser that cannot run the program says so',
    needs: ['scriptBeforePage'],
    async run(t) {
      const tab = await t.open(fileUrl, { beforeLoad: () => { delete window.WebAssembly; }, wait: false });
      const note = await until(tab, () => document.querySelector('p.noscript')?.textContent);
      assert.match(note, /не может запустить тест/);
      await tab.close();
    },
  },
  {
    name: 'in a browser without scripts says they are needed',
    async run(t) {
      const off = await openBrowser(t.engine, { scripts: false });
      try {
        const tab = await off.open(fileUrl, { wait: false });
        const note = await until(tab, () => document.readyState === 'complete' && document.querySelector('p.noscript')?.textContent);
        assert.match(note, /нужен JavaScript/);
      } finally {
        await off.close();
      }
    },
  },
]);

group('screens:', [
  {
    name: 'a phone shows one column in reading order, all of it, fingertip controls, no text small, none overlapping',
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: phone });
      await pressButton(tab, 'Новый', { tap: true });
      let layout = await tab.evaluate(columnLayout);
      assert.deepEqual(layout.problems, []);
      assert.deepEqual(layout.order, readingOrder('Проверить'));
      await answerQuestion(tab, { wrong: 1, taken: true });
      layout = await tab.evaluate(columnLayout);
      assert.deepEqual(layout.problems, []);
      assert.deepEqual(layout.order, readingOrder('Новый', 'N баллов'));
      for (let question = 0; question < 3; ++question)
        await answerQuestion(tab);
      layout = await tab.evaluate(columnLayout);
      assert.deepEqual(layout.problems, []);
      assert.deepEqual(layout.order, readingOrder('N', 'N баллов'));
      assert.deepEqual(await tab.problems(), []);
      await tab.close();
    },
  },
  {
    name: 'wider and higher than the window, every control stands at its designed place',
    async run(t) {
      for (const viewport of [{ width: 660, height: 508 }, { width: 1366, height: 768 }]) {
        const tab = await t.open(t.pageUrl, { viewport });
        const places = await tab.evaluate(() => [...document.querySelectorAll('.client > :not([hidden])')].map((control) =>
          [control.offsetLeft - parseFloat(control.style.left), control.offsetTop - parseFloat(control.style.top)]));
        assert.ok(places.every(([dx, dy]) => dx === 0 && dy === 0), `${viewport.width}: ${JSON.stringify(places)}`);
        assert.equal(await tab.evaluate(() => document.querySelector('.stage').classList.contains('narrow')), false);
        await tab.close();
      }
    },
  },
  {
    name: 'lower than the window, a phone held sideways among them, the column stands at its designed sizes, scrolling',
    async run(t) {
      for (const viewport of [{ ...phone, width: 844, height: 390 }, { width: 1024, height: 400 }, { width: 660, height: 490 }]) {
        const tab = await t.open(t.pageUrl, { viewport });
        const at = `at ${viewport.width}×${viewport.height}`;
        assert.equal(await tab.evaluate(() => document.querySelector('.stage').classList.contains('narrow')), true, at);
        await answerQuestion(tab, { wrong: 1 });
        const layout = await tab.evaluate(columnLayout, { scrolls: true });
        assert.deepEqual(layout.problems, [], at);
        assert.deepEqual(layout.order, readingOrder('Новый', 'N баллов'), at);
        await tab.close();
      }
    },
  },
  {
    name: 'at a check nothing moves, at 390 and 360 px wide: the revealed amounts take room kept for them',
    async run(t) {
      for (const width of [390, 360]) {
        const tab = await t.open(t.pageUrl, { viewport: { ...phone, width, height: width === 390 ? 844 : 800 } });
        for (let question = 1; question <= 4; ++question) {
          await pressButton(tab, 'Новый', { tap: true });
          const before = await tab.evaluate(controlPlaces);
          await answerQuestion(tab, { wrong: 1, taken: true });
          const after = await tab.evaluate(controlPlaces);
          const moved = Object.keys(before).filter((index) => index in after && after[index] !== before[index]);
          assert.deepEqual(moved.map((index) => `${index}: ${before[index]} → ${after[index]}`), [],
                           `question ${question} at ${width} px`);
        }
        await tab.close();
      }
    },
  },
  // A tap brings the other button; a second tap at once must not press it.
  {
    name: 'a double tap presses one button once',
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: phone });
      const doubleTap = async (caption) => {
        const at = await centre(tab, 'button', caption);
        await tab.tap(at.x, at.y);
        await tab.tap(at.x, at.y);
        await nextFrame(tab);
      };
      const seen = () => tab.evaluate(() => ({
        box: !!document.querySelector('dialog[open]'),
        values: [...document.querySelectorAll('.client input')].map((input) => input.value).filter((value) => value === '0'),
        buttons: [...document.querySelectorAll('.client button:not([hidden])')].map((b) => b.textContent),
        question: [...document.querySelectorAll('.client .label')].map((label) => label.textContent).find((text) => /^\d\)$/.test(text)),
      }));
      await doubleTap('Новый');
      assert.deepEqual(await seen(), { box: false, values: [], buttons: ['Проверить'], question: '1)' });
      const { given, amounts } = rightAmounts(await values(tab));
      for (const row of [0, 1, 2, 3].filter((row) => row !== given)) {
        await pressField(tab, row, { tap: true });
        await tab.type(String(amounts[row]));
      }
      await doubleTap('Проверить');
      assert.deepEqual(await seen(), { box: false, values: [], buttons: ['Новый'], question: '1)' });
      assert.ok((await texts(tab)).some((text) => text.includes(' = ')), 'the amounts are not shown');
      await tab.close();
    },
  },
  {
    name: 'turning the screen keeps what was typed, the selection, the focus and an open box',
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: { width: 1024, height: 768 }, resizable: true });
      await pressButton(tab, 'Новый');
      const state = () => tab.evaluate(() => {
        const active = document.activeElement;
        return { values: [...document.querySelectorAll('.client input')].map((input) => input.value),
                 focused: active.getAttribute('aria-labelledby') || active.textContent,
                 selection: [active.selectionStart, active.selectionEnd], box: document.querySelector('dialog[open] p')?.textContent ?? null };
      });
      await tab.type('12345');
      await tab.press('ArrowLeft', ['Shift']);
      await tab.press('ArrowLeft', ['Shift']);
      const typed = await state();
      assert.deepEqual(typed.selection, [3, 5]);
      // Without a phone's own emulation, which reloads the page when it changes.
      for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }, { width: 1024, height: 768 }]) {
        await tab.setViewport(viewport);
        await nextFrame(tab);
        assert.deepEqual(await state(), typed, `at ${viewport.width}×${viewport.height}`);
      }
      await pressButton(tab, 'Проверить');
      const refused = await state();
      assert.equal(refused.box, 'Заполни все поля');
      await tab.setViewport({ width: 390, height: 844 });
      await nextFrame(tab);
      assert.deepEqual(await state(), refused);
      await tab.press('Enter');
      assert.equal((await state()).focused, 'Проверить');
      await tab.close();
    },
  },
  // Chromium kept the selection for a menu of its own.
  ...[['right', 3, false], ['left', 0, false]].map(([end, caret]) => ({
    name: `a tap at the ${end} end of the focused field with its text selected puts the caret there`,
    needs: ['touch'],
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: phone });
      await pressButton(tab, 'Новый', { tap: true });
      const row = await tab.evaluate(() => [...document.querySelectorAll('.client input')].indexOf(document.activeElement));
      await tab.type('123');
      await tab.press('Home', ['Shift']);
      const at = await tab.evaluate((row, end) => {
        const r = document.querySelectorAll('.client input')[row].getBoundingClientRect();
        return { x: end === 'right' ? r.right - 4 : r.left + 2, y: r.top + r.height / 2 };
      }, row, end);
      await tab.tap(at.x, at.y);
      assert.deepEqual(await tab.evaluate((row) => {
        const input = document.querySelectorAll('.client input')[row];
        return [document.activeElement === input, input.selectionStart, input.selectionEnd];
      }, row), [true, caret, caret]);
      await tab.close();
    },
  })),
  // A random pupil's keys: Tab selected the given amount, a box came and
  // went, and Chromium kept that selection through a tap on the field.
  {
    name: 'a tap at the end of the given amount, its text selected by keys before a box, puts the caret after it',
    needs: ['touch'],
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: phone });
      for (const [key, modifiers] of [[' '], ['Tab', ['Shift']], [' ']])
        await tab.press(key, modifiers);
      await pressButton(tab, 'Проверить', { tap: true });
      await until(tab, () => !!document.querySelector('dialog[open]'));
      for (const [key, modifiers] of [['Escape'], [' '], ['Tab'], [' ', ['Control']]])
        await tab.press(key, modifiers);
      const given = (await values(tab)).findIndex((value) => value !== '');
      const at = await tab.evaluate((row) => {
        const r = document.querySelectorAll('.client input')[row].getBoundingClientRect();
        return { x: r.right - 4, y: r.top + r.height / 2 };
      }, given);
      await tab.tap(at.x, at.y);
      assert.deepEqual(await tab.evaluate((row) => {
        const input = document.querySelectorAll('.client input')[row];
        return [document.activeElement === input, input.selectionStart === input.value.length, input.selectionEnd === input.value.length];
      }, given), [true, true, true]);
      await tab.close();
    },
  },
  // Upright, the last field and Check fit above the keyboard; sideways only
  // the field does, at its designed size.
  ...[[phone, 300, true], [{ ...phone, width: 844, height: 390 }, 160, false]].map(([screen, keyboardUp, both]) => ({
    name: `at ${screen.width}×${screen.height} the focused field${both ? ' and Check stay' : ' stays'} in view, readable, when a touch keyboard takes the screen's lower part`,
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: screen, resizable: true });
      await pressButton(tab, 'Новый', { tap: true });
      await pressField(tab, 3, { tap: true });
      // No headless browser has a touch keyboard: the viewport shrinks as
      // one would shrink it.
      await tab.setViewport({ height: keyboardUp });
      await nextFrame(tab);
      const seen = await tab.evaluate(() => {
        const check = [...document.querySelectorAll('.client button')].find((b) => b.textContent === 'Проверить');
        // Within the pixel WebKit rounds its scrolling to.
        const view = window.visualViewport;
        const inView = (element) => {
          const r = element.getBoundingClientRect();
          return r.top > view.offsetTop - 1 && r.bottom < view.offsetTop + view.height + 1;
        };
        const field = document.activeElement;
        return { field: inView(field), check: inView(check), size: getComputedStyle(field).fontSize,
                 high: field.getBoundingClientRect().height >= 44 };
      });
      assert.deepEqual(seen, { field: true, check: both, size: '24px', high: true });
      await tab.close();
    },
  })),
]);

group('the window', [
  {
    name: 'drawn before its program runs, is the program\'s own first window, pixel for pixel',
    needs: ['scriptBeforePage'],
    async run(t) {
      const clip = { x: 0, y: 0, width: 1024, height: 768 };
      const drawn = await drawnOnly(t);
      assert.ok(await drawn.evaluate(() => !!document.querySelector('.stage[hidden]')), 'the program ran, or its window was shown before it ran');
      const before = await drawn.screenshot(clip);
      await drawn.close();
      const tab = await t.open(t.pageUrl);
      assert.ok(before.equals(await tab.screenshot(clip)), 'the drawn window differs from the program\'s');
      await tab.close();
    },
  },
  {
    name: 'a click and keys on the drawn window before its program runs are done once it does, in order',
    needs: ['scriptBeforePage'],
    async run(t) {
      const tab = await drawnOnly(t);
      const at = await tab.evaluate(() => {
        const r = [...document.querySelectorAll('.client button')].find((b) => b.textContent === 'Новый').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await tab.click(at.x, at.y);
      await tab.type('5');
      assert.deepEqual(await values(tab), ['', '', '', '']);
      await tab.evaluate(() => { window.releaseProgram(); });
      await until(tab, () => document.activeElement.tagName === 'INPUT');
      const typed = await values(tab);
      assert.equal(typed.filter((value) => value === '5').length, 1, typed.join('|'));
      assert.equal(typed.filter((value) => value !== '').length, 2, typed.join('|'));
      assert.deepEqual((await tab.problems()).filter((problem) => problem.startsWith('page error')), []);
      await tab.close();
    },
  },
  {
    name: 'a press on a label, the empty window, its caption or the page around it leaves the focus and caret in the field',
    async run(t) {
      const tab = await t.open(t.pageUrl);
      await pressButton(tab, 'Новый');
      const row = (await values(tab)).indexOf('');
      await pressField(tab, row);
      await tab.type('123');
      await tab.press('ArrowLeft');
      const places = await tab.evaluate(() => {
        const centre = (r) => ({ x: r.left + r.width / 2, y: r.top + r.height / 2 });
        const client = document.querySelector('.client').getBoundingClientRect();
        return {
          label: centre(document.querySelector('.client .label').getBoundingClientRect()),
          window: { x: client.left + 5, y: client.bottom - 5 },
          caption: centre(document.querySelector('.window .caption').getBoundingClientRect()),
          page: { x: 3, y: 3 },
        };
      });
      for (const [where, at] of Object.entries(places)) {
        await tab.click(at.x, at.y);
        const kept = await tab.evaluate((row) => {
          const input = document.querySelectorAll('.client input')[row];
          return [document.activeElement === input, input.selectionStart];
        }, row);
        assert.deepEqual(kept, [true, 2], `a press on ${where}`);
      }
      await tab.type('4');
      assert.equal((await values(tab))[row], '1243');
      await tab.close();
    },
  },
  {
    name: 'with a browser minimum font size of 24 px the score and the credit stay whole and inside the window',
    needs: ['minimumFontSize'],
    async run(t) {
      const large = await openBrowser(t.engine, { minimumFontSize: 24 });
      try {
        const tab = await large.open(t.pageUrl);
        await answerQuestion(tab);
        // Drawn at 24 px: its line of text at least that high (Firefox
        // keeps the designed size in the computed style).
        const seen = await tab.evaluate(() => {
          const client = document.querySelector('.client').getBoundingClientRect();
          return [...document.querySelectorAll('.client .label')].filter((label) => /баллов|Тренажёр/.test(label.textContent)).map((label) => {
            const r = label.getBoundingClientRect();
            const range = document.createRange();
            range.selectNodeContents(label);
            return { text: label.textContent, large: range.getClientRects()[0].height >= 24, inside: r.left >= client.left &&
                     r.right <= client.right && r.top >= client.top && r.bottom <= client.bottom, whole: label.scrollWidth <= label.clientWidth + 1 };
          });
        });
        assert.equal(seen.length, 2);
        for (const label of seen)
          assert.deepEqual(label, { ...label, large: true, inside: true, whole: true });
      } finally {
        await large.close();
      }
    },
  },
  {
    name: 'zoomed on its root stands at or past the page\'s top left corner, where scrolling reaches it',
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: { width: 800, height: 600 } });
      for (const zoom of ['2', '4']) {
        await tab.evaluate((zoom) => { document.documentElement.style.zoom = zoom; }, zoom);
        await nextFrame(tab);
        const r = await tab.evaluate(() => document.querySelector('.window').getBoundingClientRect().toJSON());
        assert.ok(r.left >= 0 && r.top >= 0, `zoom ${zoom}: ${JSON.stringify(r)}`);
      }
      await tab.close();
    },
  },
  {
    name: 'every label\'s text stands at its top, as the desktop draws it: the grade\'s too',
    async run(t) {
      const tab = await t.open(t.pageUrl);
      for (let question = 0; question < 4; ++question)
        await answerQuestion(tab);
      const offsets = await tab.evaluate(() => [...document.querySelectorAll('.client .label')].filter((label) => label.textContent).map((label) => {
        const range = document.createRange();
        range.selectNodeContents(label);
        return [label.textContent.slice(0, 10), range.getClientRects()[0].top - label.getBoundingClientRect().top];
      }));
      assert.ok(offsets.some(([text]) => /^\d$/.test(text)), 'no grade');
      // Within the pixel that rounding the face's ascent and descent leaves.
      for (const [text, offset] of offsets)
        assert.ok(Math.abs(offset) <= 1, `${text} stands ${offset} px below its label's top`);
      await tab.close();
    },
  },
  {
    name: 'an empty label shows a screen reader nothing',
    needs: ['accessibilityTree'],
    async run(t) {
      const tab = await t.open(t.pageUrl);
      await pressButton(tab, 'Новый');
      const blank = (await tab.accessibilityTree()).filter((node) => !node.ignored && ['StaticText', 'generic'].includes(node.role?.value) &&
                                                                     node.name && node.name.value !== '' && node.name.value.trim() === '');
      assert.deepEqual(blank.map((node) => node.role.value), []);
      await tab.close();
    },
  },
  {
    name: 'an empty label still keeps its place',
    async run(t) {
      const tab = await t.open(t.pageUrl);
      await pressButton(tab, 'Новый');
      const empty = await tab.evaluate(() => [...document.querySelectorAll('.client .label')].filter((label) => !label.textContent)
        .map((label) => label.offsetWidth));
      assert.deepEqual(empty, [33, 3], 'the grade and the score keep the width of a space in their faces');
      await tab.close();
    },
  },
  {
    name: 'its policy stops an injected script, a form sent anywhere and a base address',
    async run(t) {
      const tab = await t.open(t.pageUrl);
      const stopped = await tab.evaluate(() => new Promise((done) => {
        const seen = [];
        document.addEventListener('securitypolicyviolation', (event) => {
          seen.push(event.effectiveDirective);
          if (seen.length === 3) done(seen.sort());
        });
        const script = document.createElement('script');
        script.textContent = 'window.ran = true;';
        document.body.appendChild(script);
        const base = document.createElement('base');
        base.href = 'https://example.org/';
        document.head.appendChild(base);
        const form = document.createElement('form');
        form.action = 'https://example.org/';
        form.method = 'post';
        document.body.appendChild(form);
        try {
          form.submit();
        } catch {
          // Firefox throws as well as reporting it
        }
        setTimeout(() => done(seen.sort()), 2000);
      }));
      assert.deepEqual(stopped, ['base-uri', 'form-action', 'script-src-elem']);
      assert.equal(await tab.evaluate(() => window.ran ?? null), null);
      await tab.close();
    },
  },
]);

group('keys:', [
  ...[['Tab', []], ['Shift+Tab', ['Shift']]].map(([name, modifiers]) => ({
    name: `${name} goes round the form and never leaves it`,
    async run(t) {
      const tab = await t.open(t.pageUrl);
      assert.equal(await focused(tab), 'Новый');
      await tab.press('Tab', modifiers);
      assert.equal(await focused(tab), 'Новый', 'the one Tab stop keeps the focus');
      await pressButton(tab, 'Новый');
      const seen = [];
      for (let step = 0; step < 12; ++step) {
        await tab.press('Tab', modifiers);
        seen.push(await tab.evaluate(() => {
          const at = document.activeElement;
          return at.closest('.client') ? at.getAttribute('aria-labelledby') || at.textContent : `outside: ${at.tagName}`;
        }));
      }
      assert.equal(seen[5], seen[0], seen.join('|'));
      assert.ok(seen.includes('Проверить'), seen.join('|'));
      assert.deepEqual(seen.filter((name) => name.startsWith('outside')), [], seen.join('|'));
      await tab.close();
    },
  })),
  {
    name: 'Shift+Tab from Check in the last question stays in the form',
    async run(t) {
      const tab = await t.open(t.pageUrl);
      for (let question = 0; question < 3; ++question)
        await answerQuestion(tab);
      await pressButton(tab, 'Новый');
      for (let step = 0; step < 6 && (await focused(tab)) !== 'Проверить'; ++step)
        await tab.press('Tab');
      assert.equal(await focused(tab), 'Проверить');
      // WebKit names the key of Shift+Tab "Unidentified": left to the
      // browser, it went to a button just hidden, then out of the form.
      const seen = [];
      for (let step = 0; step < 6; ++step) {
        await tab.press('Tab', ['Shift']);
        seen.push(await tab.evaluate(() => {
          const at = document.activeElement;
          const stop = at.closest('.client') && !at.hidden && !at.disabled;
          return stop ? at.textContent || at.getAttribute('aria-labelledby') : `not a stop: ${at.textContent || at.tagName}`;
        }));
      }
      assert.deepEqual(seen.filter((name) => name.startsWith('not a stop')), [], seen.join('|'));
      assert.equal(seen[4], 'Проверить', seen.join('|'));
      await tab.close();
    },
  },
  // Up and Down go to a field's ends as they go down, Shift extending the
  // selection there. Each row: keys pressed after typing 123, the arrow,
  // the selection it leaves. WebKit's Down collapsed a backward selection
  // to its start.
  ...[[[['Home']], ['ArrowDown'], [3, 3]], [[['Home', ['Shift']]], ['ArrowDown'], [3, 3]],
      [[['Home'], ['End', ['Shift']]], ['ArrowUp'], [0, 0]],
      [[['Home', ['Shift']]], ['ArrowUp'], [0, 0]], [[['ArrowLeft', ['Shift']]], ['ArrowDown'], [3, 3]],
      [[], ['ArrowUp', ['Shift']], [0, 3]], [[['Home']], ['ArrowDown', ['Shift']], [0, 3]]].map(([before, arrow, selection]) => {
    const named = ([key, modifiers = []]) => [...modifiers, key].join('+');
    return {
      name: `${['123', ...before.map(named)].join(', ')}, then ${named(arrow)} in a field selects ${selection.join('–')}`,
      async run(t) {
        const tab = await t.open(t.pageUrl);
        await pressButton(tab, 'Новый');
        // In the field the program gives the focus to.
        const row = await tab.evaluate(() => [...document.querySelectorAll('.client input')].indexOf(document.activeElement));
        await tab.type('123');
        for (const [key, modifiers] of before)
          await tab.press(key, modifiers);
        await tab.keyDown(...arrow);
        const selected = await tab.evaluate((row) => {
          const input = document.querySelectorAll('.client input')[row];
          return [input.selectionStart, input.selectionEnd];
        }, row);
        await tab.keyUp(...arrow);
        assert.deepEqual(selected, selection);
        await tab.close();
      },
    };
  }),
  // Space presses a button as it comes up, with Shift or Ctrl too, not
  // with Alt; the page does it (Chromium on a phone lost a press in six).
  ...[[[], true], [['Shift'], true], [['Control'], true], [['Alt'], false]].map(([modifiers, presses]) => ({
    name: `${[...modifiers, 'Space'].join('+')} on Check ${presses ? 'presses it as it comes up' : 'presses nothing'}`,
    async run(t) {
      const tab = await t.open(t.pageUrl);
      await pressButton(tab, 'Новый');
      await tab.evaluate(() => [...document.querySelectorAll('.client button')].find((b) => b.textContent === 'Проверить').focus());
      await tab.keyDown(' ', modifiers);
      const down = await boxOpen(tab);
      await tab.keyUp(' ', modifiers);
      assert.deepEqual([down, await boxOpen(tab)], [false, presses]);
      await tab.close();
    },
  })),
  {
    name: 'text from an input method or a touch keyboard passes the filter',
    needs: ['inputMethod'],
    async run(t) {
      const tab = await t.open(t.pageUrl);
      await pressButton(tab, 'Новый');
      const row = await tab.evaluate(() => [...document.querySelectorAll('.client input')].indexOf(document.activeElement));
      const shown = () => tab.evaluate((row) => {
        const input = document.querySelectorAll('.client input')[row];
        return [input.value, input.selectionStart].join(' ');
      }, row);
      await tab.inputMethod([['insertText', { text: '1.5ж 2' }]]);
      assert.equal((await shown()).split(' ')[0], '1,52');
      // A composition: the text shown while composing is replaced by what
      // the filter keeps of the commit.
      await tab.inputMethod([['imeSetComposition', { text: 'x7', selectionStart: 2, selectionEnd: 2 }], ['insertText', { text: 'x7' }]]);
      assert.equal(await shown(), '1,527 5');
      await tab.close();
    },
  },
]);

group('message boxes', [
  {
    name: 'are modal dialogs: OK focused, Enter, Space and Escape close them, clicks behind do nothing',
    async run(t) {
      const tab = await t.open(t.pageUrl);
      for (const key of ['Enter', ' ', 'Escape', 'click behind']) {
        await refusal(tab);
        assert.equal(await focused(tab), 'OK');
        assert.deepEqual(await tab.evaluate(() => [...document.querySelectorAll('dialog[open] .caption, dialog[open] p')].map((e) => e.textContent)),
                         ['Тальвекс', 'Заполни все поля']);
        if (key === 'click behind') {
          await pressField(tab, 0);
          assert.equal(await focused(tab), 'OK', 'the focus left OK');
          assert.ok(await boxOpen(tab), 'a click behind closed the box');
          await tab.press('Enter');
        } else {
          await tab.press(key);
        }
        assert.equal(await tab.evaluate(() => !!document.querySelector('dialog:not(.going)')), false, `${key} left the box open`);
        // The focus is back where it was, at once.
        assert.equal(await focused(tab), 'Проверить');
        await until(tab, () => !document.querySelector('dialog'));
        // Check stays: the next round starts over with New hidden.
        await tab.reload();
      }
      assert.deepEqual(await tab.problems(), []);
      await tab.close();
    },
  },
  {
    name: 'with a long text on a small screen scroll under a caption of its full height, OK in view',
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: { width: 320, height: 150 } });
      await errorReport(tab, 300);
      const seen = await tab.evaluate(() => {
        const dialog = document.querySelector('dialog[open]');
        const ok = dialog.querySelector('.buttons button').getBoundingClientRect();
        const body = dialog.querySelector('.body');
        return { caption: dialog.querySelector('.caption').getBoundingClientRect().height,
                 okInView: ok.top >= 0 && ok.bottom <= innerHeight, scrolls: body.scrollHeight > body.clientHeight };
      });
      assert.deepEqual(seen, { caption: 30, okInView: true, scrolls: true });
      await tab.close();
    },
  },
  {
    name: 'show the stop icon for an error report; a long text wraps inside a small screen',
    async run(t) {
      const tab = await t.open(t.pageUrl, { viewport: { width: 360, height: 640, isMobile: true, hasTouch: true } });
      await errorReport(tab, 60);
      const seen = await tab.evaluate(() => {
        const box = document.querySelector('dialog[open]');
        const ok = box.querySelector('.buttons button');
        return { icon: box.querySelector('.icon')?.getAttribute('aria-label'), r: box.getBoundingClientRect().toJSON(),
                 ok: [ok.offsetWidth, ok.offsetHeight] };
      });
      assert.equal(seen.icon, 'Ошибка', 'no stop icon');
      assert.ok(seen.r.left >= 0 && seen.r.right <= 360 && seen.r.bottom <= 640, JSON.stringify(seen.r));
      assert.ok(seen.ok[0] >= 44 && seen.ok[1] >= 44, `OK is ${seen.ok.join('×')} px, less than a fingertip`);
      await tab.close();
    },
  },
]);

group('screen readers', [
  {
    name: 'hear the fields by their units, the buttons by caption, the boxes as alerts and the results once, as they come',
    needs: ['accessibilityTree'],
    async run(t) {
      const tab = await t.open(t.pageUrl);
      await pressButton(tab, 'Новый');
      const tree = async () => (await tab.accessibilityTree()).filter((node) => !node.ignored);
      const named = (nodes, role) => nodes.filter((node) => node.role?.value === role).map((node) => node.name?.value);
      let nodes = await tree();
      assert.deepEqual(named(nodes, 'main'), ['Тест Тальвекс']);
      assert.deepEqual(named(nodes, 'textbox'), ['бит', 'байт', 'килобайт', 'мегабайт']);
      assert.ok(named(nodes, 'button').includes('Проверить'));

      await pressButton(tab, 'Проверить');
      await until(tab, () => !!document.querySelector('dialog[open]'));
      nodes = await tree();
      const alert = nodes.find((node) => node.role?.value === 'dialog');
      assert.equal(alert?.name?.value, 'Тальвекс');
      assert.ok(named(nodes, 'button').includes('Заполни все поля OK'), named(nodes, 'button').join('|'));
      await tab.press('Enter');
      await tab.close();

      // One polite status says what a check changed; the labels themselves
      // are read where they stand, not each as it changes.
      const answered = await t.open(t.pageUrl);
      await answerQuestion(answered, { wrong: 1 });
      await until(answered, () => document.querySelector('[role=status]')?.textContent.includes('баллов'));
      const all = await answered.accessibilityTree();
      const byId = new Map(all.map((node) => [node.nodeId, node]));
      const spoken = (node) => node.name?.value || (node.childIds || []).map((id) => spoken(byId.get(id))).join('');
      const live = all.filter((node) => node.properties?.some((p) => p.name === 'live' && p.value.value === 'polite'));
      assert.deepEqual(live.map((node) => node.role?.value), ['status']);
      assert.match(spoken(live[0]), /^3 баллов\. .*мегабайт неверно\.$/);
      await answered.close();
    },
  },
]);

for (const engine of process.env.TALVEX_ENGINE ? [process.env.TALVEX_ENGINE] : engines) {
  describe(`in ${engine}`, () => {
    const t = { engine };
    let server;
    before(async () => {
      t.browser = await openBrowser(engine);
      server = await serve(path.dirname(pagePath));
      t.pageUrl = `${server.url}/${path.basename(pagePath)}`;
      t.open = (url, options) => t.browser.open(url, options);
    });
    after(async () => {
      await t.browser?.close();
      await server?.close();
    });
    for (const { name, needs, run } of cases)
      test(name, { skip: cannot(engine, needs) || false }, () => run(t));
  });
}
