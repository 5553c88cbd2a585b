// SPDX-License-Identifier: GPL-3.0-or-later
// What only the page has to get right, tested on the very file a teacher
// hands out (TALVEX_PAGE) in headless Chromium: where it is opened from,
// what it asks of the network, how it fits screens, colour schemes and
// touch, input methods, its boxes and what a screen reader is told.
//   TALVEX_PAGE=build/web/talvex.html TALVEX_NODE_DIR=build/web/node node --test page_test.mjs

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { answerQuestion, button, fields, launch, openPage, rightAmounts, serve } from '../driver/web/browser.mjs';
import { columnLayout, controlPlaces, readingOrder } from './column_layout.mjs';

const pagePath = path.resolve(process.env.TALVEX_PAGE || 'build/web/talvex.html');
const fileUrl = pathToFileURL(pagePath).href;
let browser, server, pageUrl;

before(async () => {
  browser = await launch();
  server = await serve(path.dirname(pagePath));
  pageUrl = `${server.url}/${path.basename(pagePath)}`;
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// A fresh page, with every request, console message and error it causes
// noted.
async function open(url = pageUrl, { viewport, beforeLoad } = {}) {
  const seen = { requests: [], problems: [] };
  const page = await openPage(browser, url, {
    viewport,
    beforeLoad: async (page) => {
      page.on('request', (request) => seen.requests.push(request.url()));
      page.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warn')
          seen.problems.push(`${message.type()}: ${message.text()}`);
      });
      page.on('pageerror', (error) => seen.problems.push(`page error: ${error.message}`));
      if (beforeLoad)
        await beforeLoad(page);
    },
  });
  return { page, seen };
}

const texts = (page) => page.$$eval('.client .label', (labels) => labels.map((label) => label.textContent));

describe('the page', () => {
  for (const [where, url] of [['file://', () => fileUrl], ['a server on 127.0.0.1', () => pageUrl]]) {
    test(`opened from ${where} runs the test, asks the network for nothing and logs no error`, async () => {
      const { page, seen } = await open(url());
      assert.equal(await page.title(), 'Тальвекс');
      assert.equal(await page.$eval('html', (html) => html.lang), 'ru');
      assert.equal(await page.$eval('.window .caption', (caption) => caption.textContent), 'Тест Тальвекс');
      await answerQuestion(page);
      assert.ok((await texts(page)).includes('4 баллов'), (await texts(page)).join('|'));
      // Only the page itself: fonts, program and icon come inside it.
      assert.deepEqual(seen.requests.filter((request) => !request.startsWith('data:')), [url()]);
      assert.deepEqual(seen.problems, []);
      await page.close();
    });
  }

  test('runs in a browser with no decompressor of its own, its program inflated by the page', async () => {
    const { page, seen } = await open(pageUrl, {
      beforeLoad: (page) => page.evaluateOnNewDocument(() => { delete window.DecompressionStream; }),
    });
    await answerQuestion(page);
    assert.ok((await texts(page)).includes('4 баллов'), (await texts(page)).join('|'));
    assert.deepEqual(seen.problems, []);
    await page.close();
  });

  test('works offline once loaded, and loads from a disk with no network', async () => {
    const { page, seen } = await open(fileUrl, { beforeLoad: (page) => page.setOfflineMode(true) });
    await answerQuestion(page);
    assert.ok((await texts(page)).includes('4 баллов'));
    await page.setOfflineMode(false);
    const served = await open(pageUrl);
    await served.page.setOfflineMode(true);
    await answerQuestion(served.page);
    assert.ok((await texts(served.page)).includes('4 баллов'));
    assert.deepEqual([...seen.problems, ...served.seen.problems], []);
    await page.close();
    await served.page.close();
  });

  test('shows pasted markup as text and runs none of it', async () => {
    const { page } = await open();
    const context = browser.defaultBrowserContext();
    await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await (await button(page, 'Новый')).click();
    const markup = '<img src=x onerror="window.ran=1"><b>1</b>';
    const inputs = await fields(page);
    for (const input of inputs) {
      await input.focus();
      if (await input.evaluate((i) => i.value === '')) {
        await page.evaluate((text) => navigator.clipboard.writeText(text), markup);
        await page.keyboard.down('Shift');
        await page.keyboard.press('Insert');
        await page.keyboard.up('Shift');
      }
    }
    await (await button(page, 'Проверить')).click();
    const box = await page.waitForSelector('dialog[open]');
    assert.equal(await box.$eval('p', (p) => p.textContent), `'${markup}' is not a valid integer value.`);
    assert.equal(await box.$$eval('img, b', (found) => found.length), 0);
    assert.equal(await page.evaluate(() => window.ran), undefined);
    await page.close();
  });

  test('fits a phone: the whole form in view, a tap on New starts the test', async () => {
    const { page, seen } = await open(pageUrl, {
      viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    });
    const frame = await page.$eval('.window', (w) => w.getBoundingClientRect().toJSON());
    assert.ok(frame.left >= 0 && frame.top >= 0 && frame.right <= 390 && frame.bottom <= 844, JSON.stringify(frame));
    assert.ok(frame.width > 380, `the form was shrunk more than it had to be: ${frame.width}`);
    const scroll = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
    assert.ok(scroll[0] <= scroll[1], `scrolls sideways: ${scroll}`);
    assert.equal(await page.$eval('.client input', (input) => input.inputMode), 'decimal');
    await answerQuestion(page, { tap: true });
    assert.ok((await texts(page)).includes('1)'));
    assert.ok((await texts(page)).includes('4 баллов'));
    assert.deepEqual(seen.problems, []);
    await page.close();
  });

  test('stands at its designed size on a large screen, drawn at twice the pixels at 2x', async () => {
    const { page } = await open(pageUrl, { viewport: { width: 1280, height: 800, deviceScaleFactor: 2 } });
    const client = await page.$eval('.client', (c) => c.getBoundingClientRect().toJSON());
    assert.equal(client.width, 649);
    assert.equal(client.height, 466);
    // Centred.
    const frame = await page.$eval('.window', (w) => w.getBoundingClientRect().toJSON());
    assert.ok(Math.abs(frame.left + frame.width / 2 - 640) <= 1, JSON.stringify(frame));
    const shot = await page.screenshot({ clip: { x: client.x, y: client.y, width: 100, height: 100 } });
    assert.equal(shot.readUInt32BE(16), 200); // the PNG's width, in device pixels
    await page.close();
  });

  test('keeps its light look in a dark colour scheme', async () => {
    const { page } = await open(pageUrl, {
      beforeLoad: (page) => page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]),
    });
    assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), true);
    const colours = await page.evaluate(() => {
      const of = (selector) => getComputedStyle(document.querySelector(selector));
      return [of('.client').backgroundColor, of('.client input').backgroundColor, of('.client button').color,
              of('.client input').color];
    });
    assert.deepEqual(colours, ['rgb(240, 240, 240)', 'rgb(240, 240, 240)', 'rgb(0, 0, 0)', 'rgb(109, 109, 109)']);
    await (await button(page, 'Новый')).click();
    assert.equal(await page.$eval('.client input', (input) => getComputedStyle(input).backgroundColor), 'rgb(255, 255, 255)');
    await page.close();
  });
});

test('a browser that cannot run the program says so', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(fileUrl);
  const note = await page.waitForSelector('p.noscript');
  assert.match(await note.evaluate((p) => p.textContent), /не может запустить тест/);
  await page.close();
});

test('a browser without scripts says they are needed', async () => {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(fileUrl);
  assert.match(await page.$eval('p.noscript', (p) => p.textContent), /нужен JavaScript/);
  await page.close();
});

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

describe('a screen narrower than the window', () => {
  test('a phone shows one column in reading order, all of it, fingertip controls, no text small, none overlapping', async () => {
    const { page, seen } = await open(pageUrl, { viewport: phone });
    const tap = async (caption) => {
      const box = await (await button(page, caption)).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    };
    await tap('Новый');
    let layout = await page.evaluate(columnLayout);
    assert.deepEqual(layout.problems, []);
    assert.deepEqual(layout.order, readingOrder('Проверить'));
    await answerQuestion(page, { wrong: 1, taken: true });
    layout = await page.evaluate(columnLayout);
    assert.deepEqual(layout.problems, []);
    assert.deepEqual(layout.order, readingOrder('Новый', 'N баллов'));
    for (let question = 0; question < 3; ++question)
      await answerQuestion(page);
    layout = await page.evaluate(columnLayout);
    assert.deepEqual(layout.problems, []);
    assert.deepEqual(layout.order, readingOrder('N', 'N баллов'));
    assert.deepEqual(seen.problems, []);
    await page.close();
  });

  test('wider and higher than the window, every control stands at its designed place', async () => {
    for (const viewport of [{ width: 660, height: 508 }, { width: 1366, height: 768 }]) {
      const { page } = await open(pageUrl, { viewport });
      const places = await page.$$eval('.client > :not([hidden])', (controls) => controls.map((control) =>
        [control.offsetLeft - parseFloat(control.style.left), control.offsetTop - parseFloat(control.style.top)]));
      assert.ok(places.every(([dx, dy]) => dx === 0 && dy === 0), `${viewport.width}: ${JSON.stringify(places)}`);
      assert.equal(await page.$eval('.stage', (stage) => stage.classList.contains('narrow')), false);
      await page.close();
    }
  });

  test('lower than the window, a phone held sideways among them, the column stands at its designed sizes, scrolling', async () => {
    for (const viewport of [{ ...phone, width: 844, height: 390 }, { width: 1024, height: 400 }, { width: 660, height: 490 }]) {
      const { page } = await open(pageUrl, { viewport });
      const at = `at ${viewport.width}×${viewport.height}`;
      assert.equal(await page.$eval('.stage', (stage) => stage.classList.contains('narrow')), true, at);
      await answerQuestion(page, { wrong: 1 });
      const layout = await page.evaluate(columnLayout, { scrolls: true });
      assert.deepEqual(layout.problems, [], at);
      assert.deepEqual(layout.order, readingOrder('Новый', 'N баллов'), at);
      await page.close();
    }
  });

  test('at a check nothing moves, at 390 and 360 px wide: the revealed amounts take room kept for them', async () => {
    for (const width of [390, 360]) {
      const { page } = await open(pageUrl, { viewport: { ...phone, width, height: width === 390 ? 844 : 800 } });
      for (let question = 1; question <= 4; ++question) {
        await (await button(page, 'Новый')).tap();
        const before = await page.evaluate(controlPlaces);
        await answerQuestion(page, { wrong: 1, taken: true });
        const after = await page.evaluate(controlPlaces);
        const moved = Object.keys(before).filter((index) => index in after && after[index] !== before[index]);
        assert.deepEqual(moved.map((index) => `${index}: ${before[index]} → ${after[index]}`), [],
                         `question ${question} at ${width} px`);
      }
      await page.close();
    }
  });

  // A tap brings the other button; a second tap at once must not press it.
  test('a double tap presses one button once', async () => {
    const { page } = await open(pageUrl, { viewport: phone });
    const doubleTap = async (caption) => {
      const box = await (await button(page, caption)).boundingBox();
      const x = box.x + box.width / 2, y = box.y + box.height / 2;
      await page.touchscreen.tap(x, y);
      await page.touchscreen.tap(x, y);
      await nextFrame(page);
    };
    const seen = () => page.evaluate(() => ({
      box: !!document.querySelector('dialog[open]'),
      values: [...document.querySelectorAll('.client input')].map((input) => input.value).filter((value) => value === '0'),
      buttons: [...document.querySelectorAll('.client button:not([hidden])')].map((b) => b.textContent),
      question: [...document.querySelectorAll('.client .label')].map((label) => label.textContent).find((text) => /^\d\)$/.test(text)),
    }));
    await doubleTap('Новый');
    assert.deepEqual(await seen(), { box: false, values: [], buttons: ['Проверить'], question: '1)' });
    const inputs = await fields(page);
    const { given, amounts } = rightAmounts(await Promise.all(inputs.map((input) => input.evaluate((i) => i.value))));
    for (const [row, input] of inputs.entries()) {
      if (row !== given) {
        await input.tap();
        await page.keyboard.type(String(amounts[row]));
      }
    }
    await doubleTap('Проверить');
    assert.deepEqual(await seen(), { box: false, values: [], buttons: ['Новый'], question: '1)' });
    assert.ok((await texts(page)).some((text) => text.includes(' = ')), 'the amounts are not shown');
    await page.close();
  });

  test('turning the screen keeps what was typed, the selection, the focus and an open box', async () => {
    const { page } = await open(pageUrl, { viewport: { width: 1024, height: 768 } });
    await (await button(page, 'Новый')).click();
    const state = () => page.evaluate(() => {
      const active = document.activeElement;
      return { values: [...document.querySelectorAll('.client input')].map((input) => input.value),
               focused: active.getAttribute('aria-labelledby') || active.textContent,
               selection: [active.selectionStart, active.selectionEnd], box: document.querySelector('dialog[open] p')?.textContent };
    });
    await page.keyboard.type('12345');
    await page.keyboard.down('Shift');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.up('Shift');
    const typed = await state();
    // Without a phone's own emulation, which reloads the page when it changes.
    for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }, { width: 1024, height: 768 }]) {
      await page.setViewport(viewport);
      await nextFrame(page);
      assert.deepEqual(await state(), typed, `at ${viewport.width}×${viewport.height}`);
    }
    await (await button(page, 'Проверить')).click();
    const refused = await state();
    assert.equal(refused.box, 'Заполни все поля');
    await page.setViewport({ width: 390, height: 844 });
    await nextFrame(page);
    assert.deepEqual(await state(), refused);
    await page.keyboard.press('Enter');
    assert.equal((await state()).focused, 'Проверить');
    await page.close();
  });

  // Upright, the last field and Check fit above the keyboard; sideways only
  // the field does, at its designed size.
  for (const [screen, keyboardUp, both] of [[phone, 300, true], [{ ...phone, width: 844, height: 390 }, 160, false]]) {
    test(`at ${screen.width}×${screen.height} the focused field${both ? ' and Check stay' : ' stays'} in view, readable, when a touch keyboard takes the screen's lower part`, async () => {
      const { page } = await open(pageUrl, { viewport: screen });
      await (await button(page, 'Новый')).tap();
      const last = (await fields(page))[3];
      await last.tap();
      // Headless Chromium has no touch keyboard: the viewport shrinks as one
      // would shrink it.
      await page.setViewport({ ...screen, height: keyboardUp });
      await nextFrame(page);
      const seen = await page.evaluate(() => {
        const check = [...document.querySelectorAll('.client button')].find((b) => b.textContent === 'Проверить');
        const view = window.visualViewport;
        const inView = (element) => {
          const r = element.getBoundingClientRect();
          return r.top >= view.offsetTop - 0.5 && r.bottom <= view.offsetTop + view.height + 0.5;
        };
        const field = document.activeElement;
        return { field: inView(field), check: inView(check), size: getComputedStyle(field).fontSize,
                 high: field.getBoundingClientRect().height >= 44 };
      });
      assert.deepEqual(seen, { field: true, check: both, size: '24px', high: true });
      await page.close();
    });
  }
});

describe('the window', () => {
  // The page draws the window before its program has started; the
  // program is held back here, uncompiled.
  async function drawnOnly() {
    const problems = [];
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    page.on('pageerror', (error) => problems.push(error.message));
    await page.evaluateOnNewDocument(() => {
      const compile = WebAssembly.compile;
      const gate = new Promise((release) => { window.releaseProgram = release; });
      WebAssembly.compile = (bytes) => gate.then(() => compile(bytes));
    });
    await page.goto(pageUrl);
    await page.waitForSelector('.stage .client button');
    await page.evaluate(() => document.fonts.ready);
    return { page, problems };
  }

  test('drawn before its program runs, is the program\'s own first window, pixel for pixel', async () => {
    const shot = (page) => page.screenshot({ clip: { x: 0, y: 0, width: 1024, height: 768 } });
    const { page: drawn } = await drawnOnly();
    assert.ok(await drawn.$('.stage[hidden]'), 'the program ran, or its window was shown before it ran');
    const before = await shot(drawn);
    await drawn.close();
    const { page } = await open();
    assert.ok(before.equals(await shot(page)), 'the drawn window differs from the program\'s');
    await page.close();
  });

  test('a click and keys on the drawn window before its program runs are done once it does, in order', async () => {
    const { page, problems } = await drawnOnly();
    await (await button(page, 'Новый')).click();
    await page.keyboard.type('5');
    assert.deepEqual(await page.$$eval('.client input', (inputs) => inputs.map((input) => input.value)), ['', '', '', '']);
    await page.evaluate(() => window.releaseProgram());
    await page.waitForFunction(() => document.activeElement.tagName === 'INPUT');
    const values = await page.$$eval('.client input', (inputs) => inputs.map((input) => input.value));
    assert.equal(values.filter((value) => value === '5').length, 1, values.join('|'));
    assert.equal(values.filter((value) => value !== '').length, 2, values.join('|'));
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a press on a label, the empty window, its caption or the page around it leaves the focus and caret in the field', async () => {
    const { page } = await open();
    await (await button(page, 'Новый')).click();
    const empty = [];
    for (const input of await fields(page))
      if (await input.evaluate((i) => i.value === ''))
        empty.push(input);
    const field = empty[0];
    await field.click();
    await page.keyboard.type('123');
    await page.keyboard.press('ArrowLeft');
    const places = await page.evaluate(() => {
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
      await page.mouse.click(at.x, at.y);
      const kept = await field.evaluate((input) => [document.activeElement === input, input.selectionStart]);
      assert.deepEqual(kept, [true, 2], `a press on ${where}`);
    }
    await page.keyboard.type('4');
    assert.equal(await field.evaluate((input) => input.value), '1243');
    await page.close();
  });

  test('with a browser minimum font size of 24 px the score and the credit stay whole and inside the window', async () => {
    const large = await launch('chromium', [], { preferences: { webkit: { webprefs: { minimum_font_size: 24, minimum_logical_font_size: 24 } } } });
    try {
      const page = await openPage(large, pageUrl);
      await answerQuestion(page);
      const seen = await page.evaluate(() => {
        const client = document.querySelector('.client').getBoundingClientRect();
        return [...document.querySelectorAll('.client .label')].filter((label) => /баллов|Тренажёр/.test(label.textContent)).map((label) => {
          const r = label.getBoundingClientRect();
          return { text: label.textContent, size: getComputedStyle(label).fontSize, inside: r.left >= client.left && r.right <= client.right &&
                   r.top >= client.top && r.bottom <= client.bottom, whole: label.scrollWidth <= label.clientWidth + 1 };
        });
      });
      assert.equal(seen.length, 2);
      for (const label of seen)
        assert.deepEqual(label, { ...label, size: '24px', inside: true, whole: true });
    } finally {
      await large.close();
    }
  });

  test('zoomed on its root the window stands at or past the page\'s top left corner, where scrolling reaches it', async () => {
    const { page } = await open(pageUrl, { viewport: { width: 800, height: 600 } });
    for (const zoom of ['2', '4']) {
      await page.evaluate((zoom) => { document.documentElement.style.zoom = zoom; }, zoom);
      await nextFrame(page);
      const r = await page.$eval('.window', (w) => w.getBoundingClientRect().toJSON());
      assert.ok(r.left >= 0 && r.top >= 0, `zoom ${zoom}: ${JSON.stringify(r)}`);
    }
    await page.close();
  });

  test('every label\'s text stands at its top, as the desktop draws it: the grade\'s too', async () => {
    const { page } = await open();
    for (let question = 0; question < 4; ++question)
      await answerQuestion(page);
    const offsets = await page.$$eval('.client .label', (labels) => labels.filter((label) => label.textContent).map((label) => {
      const range = document.createRange();
      range.selectNodeContents(label);
      return [label.textContent.slice(0, 10), range.getClientRects()[0].top - label.getBoundingClientRect().top];
    }));
    assert.ok(offsets.some(([text]) => /^\d$/.test(text)), 'no grade');
    // Within the pixel that rounding the face's ascent and descent leaves.
    for (const [text, offset] of offsets)
      assert.ok(Math.abs(offset) <= 1, `${text} stands ${offset} px below its label's top`);
    await page.close();
  });

  test('an empty label shows a screen reader nothing, and still keeps its place', async () => {
    const { page } = await open();
    await (await button(page, 'Новый')).click();
    const cdp = await page.createCDPSession();
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const blank = nodes.filter((node) => !node.ignored && ['StaticText', 'generic'].includes(node.role?.value) &&
                                         node.name && node.name.value !== '' && node.name.value.trim() === '');
    assert.deepEqual(blank.map((node) => node.role.value), []);
    const empty = await page.$$eval('.client .label', (labels) => labels.filter((label) => !label.textContent).map((label) => label.offsetWidth));
    assert.deepEqual(empty, [33, 3], 'the grade and the score keep the width of a space in their faces');
    await page.close();
  });

  test('its policy stops an injected script, a form sent anywhere and a base address', async () => {
    const { page } = await open();
    const stopped = await page.evaluate(() => new Promise((done) => {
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
      form.submit();
      setTimeout(() => done(seen.sort()), 2000);
    }));
    assert.deepEqual(stopped, ['base-uri', 'form-action', 'script-src-elem']);
    assert.equal(await page.evaluate(() => window.ran), undefined);
    await page.close();
  });
});

describe('keys', () => {
  test('Tab and Shift+Tab go round the form and never leave it', async () => {
    const { page } = await open();
    const focused = () => page.evaluate(() => document.activeElement.textContent || document.activeElement.tagName);
    assert.equal(await focused(), 'Новый');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Новый', 'the one Tab stop keeps the focus');
    await (await button(page, 'Новый')).click();
    const order = [];
    for (let step = 0; step < 6; ++step) {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      order.push(await page.evaluate(() => document.activeElement.getAttribute('aria-labelledby') || document.activeElement.textContent));
    }
    assert.equal(order[5], order[0], order.join('|'));
    assert.ok(order.includes('Проверить'));
    await page.close();
  });

  test('text from an input method or a touch keyboard passes the filter', async () => {
    const { page } = await open();
    await (await button(page, 'Новый')).click();
    const cdp = await page.createCDPSession();
    const empty = await page.$('.client input:focus');
    await cdp.send('Input.insertText', { text: '1.5ж 2' });
    assert.equal(await empty.evaluate((input) => input.value), '1,52');
    // A composition: the text shown while composing is replaced by what
    // the filter keeps of the commit.
    await cdp.send('Input.imeSetComposition', { text: 'x7', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: 'x7' });
    assert.equal(await empty.evaluate((input) => [input.value, input.selectionStart].join(' ')), '1,527 5');
    await page.close();
  });
});

describe('message boxes', () => {
  async function refusal(page) {
    await (await button(page, 'Новый')).click();
    const check = await button(page, 'Проверить');
    await check.click();
    return page.waitForSelector('dialog[open]');
  }

  test('are modal dialogs: OK focused, Enter, Space and Escape close them, clicks behind do nothing', async () => {
    const { page } = await open();
    for (const key of ['Enter', ' ', 'Escape', 'click behind']) {
      const box = await refusal(page);
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK');
      assert.equal(await box.$eval('.caption', (c) => c.textContent), 'Тальвекс');
      assert.equal(await box.$eval('p', (p) => p.textContent), 'Заполни все поля');
      if (key === 'click behind') {
        const newField = await page.$('.client input:not(:disabled)');
        const at = await newField.boundingBox();
        await page.mouse.click(at.x + 5, at.y + 5);
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK', 'the focus left OK');
        assert.ok(await page.$('dialog[open]'), 'a click behind closed the box');
        await page.keyboard.press('Enter');
      } else {
        await page.keyboard.press(key);
      }
      assert.equal(await page.$('dialog:not(.going)'), null, `${key} left the box open`);
      // The focus is back where it was, at once.
      assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Проверить');
      await page.waitForFunction(() => !document.querySelector('dialog'));
      // Check stays: the next round starts over with New hidden.
      await page.reload();
      await page.waitForSelector('.stage:not([hidden]) .client button');
    }
    await page.close();
  });

  // The error report for a number of that many digits typed in every
  // empty field.
  async function errorReport(page, digits) {
    await (await button(page, 'Новый')).click();
    for (const input of await fields(page)) {
      await input.focus();
      if (await input.evaluate((i) => i.value === ''))
        await page.keyboard.type('1'.repeat(digits));
    }
    await (await button(page, 'Проверить')).click();
    return page.waitForSelector('dialog[open]');
  }

  test('a long text on a small screen scrolls under a caption of its full height, OK in view', async () => {
    const { page } = await open(pageUrl, { viewport: { width: 320, height: 150 } });
    const box = await errorReport(page, 300);
    const seen = await box.evaluate((dialog) => {
      const ok = dialog.querySelector('.buttons button').getBoundingClientRect();
      const body = dialog.querySelector('.body');
      return { caption: dialog.querySelector('.caption').getBoundingClientRect().height,
               okInView: ok.top >= 0 && ok.bottom <= innerHeight, scrolls: body.scrollHeight > body.clientHeight };
    });
    assert.deepEqual(seen, { caption: 30, okInView: true, scrolls: true });
    await page.close();
  });

  test('an error report shows the stop icon; a long text wraps inside a small screen', async () => {
    const { page } = await open(pageUrl, { viewport: { width: 360, height: 640, isMobile: true, hasTouch: true } });
    const box = await errorReport(page, 60);
    assert.equal(await box.$eval('.icon', (icon) => icon.getAttribute('aria-label')), 'Ошибка', 'no stop icon');
    const r = await box.evaluate((b) => b.getBoundingClientRect().toJSON());
    assert.ok(r.left >= 0 && r.right <= 360 && r.bottom <= 640, JSON.stringify(r));
    const ok = await box.$eval('.buttons button', (b) => [b.offsetWidth, b.offsetHeight]);
    assert.ok(ok[0] >= 44 && ok[1] >= 44, `OK is ${ok.join('×')} px, less than a fingertip`);
    await page.close();
  });
});

describe('screen readers', () => {
  test('hear the fields by their units, the buttons by caption, the boxes as alerts and the results once, as they come', async () => {
    const { page } = await open();
    const cdp = await page.createCDPSession();
    await (await button(page, 'Новый')).click();
    const tree = async () => (await cdp.send('Accessibility.getFullAXTree')).nodes.filter((node) => !node.ignored);
    const named = (nodes, role) => nodes.filter((node) => node.role?.value === role).map((node) => node.name?.value);
    let nodes = await tree();
    assert.deepEqual(named(nodes, 'main'), ['Тест Тальвекс']);
    assert.deepEqual(named(nodes, 'textbox'), ['бит', 'байт', 'килобайт', 'мегабайт']);
    assert.ok(named(nodes, 'button').includes('Проверить'));

    await (await button(page, 'Проверить')).click();
    await page.waitForSelector('dialog[open]');
    nodes = await tree();
    const alert = nodes.find((node) => node.role?.value === 'dialog');
    assert.equal(alert?.name?.value, 'Тальвекс');
    assert.ok(named(nodes, 'button').includes('Заполни все поля OK'), named(nodes, 'button').join('|'));
    await page.keyboard.press('Enter');
    await page.close();

    // One polite status says what a check changed; the labels themselves
    // are read where they stand, not each as it changes.
    const answered = await open();
    await answerQuestion(answered.page, { wrong: 1 });
    await answered.page.waitForFunction(() => document.querySelector('[role=status]')?.textContent.includes('баллов'));
    const all = (await (await answered.page.createCDPSession()).send('Accessibility.getFullAXTree')).nodes;
    const byId = new Map(all.map((node) => [node.nodeId, node]));
    const spoken = (node) => node.name?.value || (node.childIds || []).map((id) => spoken(byId.get(id))).join('');
    const live = all.filter((node) => node.properties?.some((p) => p.name === 'live' && p.value.value === 'polite'));
    assert.deepEqual(live.map((node) => node.role?.value), ['status']);
    assert.match(spoken(live[0]), /^3 баллов\. .*мегабайт неверно\.$/);
    await answered.page.close();
  });
});
