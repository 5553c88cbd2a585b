// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window tests compiled into a page (window_tests.html) in a
// headless browser, and is their hands: every input the tests ask for is
// sent as the browser's own mouse, key and touch events. What the tests
// print comes out here; the exit code is theirs.
//
//   node run_scenarios.mjs PAGE [chromium|firefox|webkit][-phone] [options...]
//
// With -phone the page is shown on a phone's screen (390×844), its one
// column, and pressed by touch where the engine has it (Chromium, and
// Firefox through WebDriver BiDi's touch pointer; WebKitGTK's driver sends
// a touch pointer as the mouse). WebKit's window is never narrower than
// 447 px: its phone is a frame of that size at the page's top left.

import path from 'node:path';
import { writeFile } from 'node:fs/promises';
import { launch, serve } from './browser.mjs';
import { frameAddress, frameHost, launchWebKit } from './webkit.mjs';

const [pagePath, engineAndScreen = 'chromium', ...testArgs] = process.argv.slice(2);
const [engine, screen] = engineAndScreen.split('-');
const phone = screen === 'phone';
const phoneSize = { width: 390, height: 844 };
const query = testArgs.length ? '#' + encodeURIComponent(testArgs.join(' ')) : '';
const pageName = path.basename(pagePath) + query;
const server = await serve(path.dirname(path.resolve(pagePath)), { '/frame.html': frameHost });
const origin = server.url;
const pageUrl = `${origin}/${pageName}`;
const keyNames = { Space: ' ', KeyA: 'a', KeyC: 'c', KeyH: 'h', KeyV: 'v', KeyX: 'x', KeyZ: 'z' };

// The window's frame, where a grab photographs it.
const frameOf = (peer) => {
  const client = document.querySelector(`[data-peer="${peer}"]`);
  return client.closest('.window').getBoundingClientRect().toJSON();
};

// What each request of the tests does, given the browser's hands.
function handler(hands, finish) {
  return async (json) => {
    const request = JSON.parse(json);
    switch (request.op) {
    case 'click': await (phone && hands.touch ? hands.tapApart(request.at) : hands.click(request.at)); return null;
    // A double click's second press, or a double tap's second tap.
    case 'dblclick': await (phone && hands.touch ? hands.tap(request.at) : hands.secondClick(request.at)); return null;
    case 'down': await hands.down(keyNames[request.key] || request.key, request.modifiers); return null;
    case 'repeat': await hands.repeat(keyNames[request.key] || request.key); return null;
    case 'up': await hands.up(keyNames[request.key] || request.key, request.modifiers); return null;
    case 'tap': await hands.tap(request.at); return null;
    case 'type': await hands.type(request.text); return null;
    case 'press': await hands.press(keyNames[request.key] || request.key, request.modifiers); return null;
    case 'hold': await hands.hold(keyNames[request.key] || request.key, request.repeats); return null;
    case 'setClipboard': await hands.setClipboard(request.text); return null;
    case 'getClipboard': return hands.getClipboard();
    case 'grab': return hands.grab(request.path, request.element);
    case 'engine': return engine;
    case 'screen': return phone ? (hands.touch ? 'phone by touch' : 'phone') : 'desktop';
    case 'end': await finish(request.passed); return null;
    default: throw new Error(`unknown request ${request.op}`);
    }
  };
}

// A place below the screen's edge the pupil scrolls to first; one past its
// side (the centre of a label longer than the screen is wide) is pressed
// at the side. evaluate(fn, y) runs fn in the page.
function inViewBy(evaluate) {
  return async (at) => {
    const [moved, width] = await evaluate((y) => {
      if (y >= 0 && y < innerHeight) return [0, innerWidth];
      const before = scrollY;
      scrollBy(0, y - innerHeight / 2);
      return [scrollY - before, innerWidth];
    }, at.y);
    return { x: Math.max(1, Math.min(at.x, width - 2)), y: at.y - moved };
  };
}

// Chromium and Firefox through puppeteer: the page calls the runner's
// function directly.
async function runPuppeteer() {
  const browser = await launch(engine);
  try {
    const page = await browser.newPage();
    await page.setViewport(phone ? { ...phoneSize, deviceScaleFactor: 3, isMobile: true, hasTouch: true }
                                 : { width: 1024, height: 768 });
    if (engine !== 'firefox')
      await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const cdp = engine !== 'firefox' ? await page.createCDPSession() : null;
    let finish;
    const finished = new Promise((resolve) => { finish = resolve; });
    page.on('console', (message) => console.log(message.text()));
    page.on('pageerror', (error) => { console.log(`page error: ${error.message}`); finish(false); });

    // A key of another layout, such as a Cyrillic letter: puppeteer knows
    // only the US keys by name, so the key event is made by hand.
    async function typeCharacter(character) {
      if (/^[\x20-\x7e]$/.test(character) || !cdp) {
        await page.keyboard.press(character);
        return;
      }
      for (const type of ['keyDown', 'keyUp'])
        await cdp.send('Input.dispatchKeyEvent', { type, key: character, text: type === 'keyDown' ? character : undefined,
                                                    unmodifiedText: character });
    }
    // Two taps near one spot within the double-tap time are a double tap:
    // a tap that is no second one waits that long after the last one ended
    // and more (Chromium's 400 ms, counted from the last tap's end: a tap
    // on a disabled field, then one at that spot as it took text, put the
    // caret before the text).
    let lastTap = { x: -100, y: -100, at: 0 };
    const tapApart = async (at) => {
      const wait = lastTap.at + 600 - Date.now();
      if (Math.hypot(at.x - lastTap.x, at.y - lastTap.y) < 40 && wait > 0)
        await new Promise((resolve) => setTimeout(resolve, wait));
      await page.touchscreen.tap(at.x, at.y);
      lastTap = { x: at.x, y: at.y, at: Date.now() };
    };
    const inView = inViewBy((fn, y) => page.evaluate(fn, y));
    const hands = {
      touch: true,
      tapApart: async (at) => tapApart(await inView(at)),
      click: async (at) => { const to = await inView(at); await page.mouse.click(to.x, to.y); },
      async secondClick(at) {
        at = await inView(at);
        await page.mouse.move(at.x, at.y);
        await page.mouse.down({ clickCount: 2 });
        await page.mouse.up({ clickCount: 2 });
      },
      tap: (at) => page.touchscreen.tap(at.x, at.y),
      async down(key, modifiers) {
        for (const modifier of modifiers)
          await page.keyboard.down(modifier);
        await page.keyboard.down(key);
      },
      // Down again before it is up: puppeteer marks it a repeat.
      repeat: (key) => page.keyboard.down(key),
      async up(key, modifiers) {
        await page.keyboard.up(key);
        for (const modifier of [...modifiers].reverse())
          await page.keyboard.up(modifier);
      },
      async type(text) { for (const character of text) await typeCharacter(character); },
      async press(key, modifiers) {
        for (const modifier of modifiers)
          await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        for (const modifier of [...modifiers].reverse())
          await page.keyboard.up(modifier);
      },
      // A key that goes down again before it is up is a repeat.
      async hold(key, repeats) {
        for (let down = 0; down <= repeats; ++down)
          await page.keyboard.down(key);
        await page.keyboard.up(key);
      },
      setClipboard: (text) => page.evaluate((text) => navigator.clipboard.writeText(text), text),
      getClipboard: () => page.evaluate(() => navigator.clipboard.readText()),
      async grab(file, element) {
        await page.screenshot({ path: file, clip: await page.evaluate(frameOf, element) });
        return 'saved';
      },
    };
    await page.exposeFunction('talvexDriver', handler(hands, finish));
    await page.goto(pageUrl);
    return await finished;
  } finally {
    await browser.close();
  }
}

// WebKit over WebDriver classic: the runner fetches the page's requests
// (outside.js) and hands back the answers.
async function runWebKit() {
  const browser = await launchWebKit(phone ? { width: 1024, height: phoneSize.height } : {});
  try {
    let passed = null;
    const inView = inViewBy((fn, y) => browser.evaluateNow(fn, y));
    // WebKit counts two clicks at one spot within its double-click time as
    // a double click, however they were sent: a click that is no second
    // press keeps a few pixels from the last.
    let lastClick = { x: -100, y: -100, at: 0 };
    const clickApart = async (at) => {
      at = await inView(at);
      const near = Math.abs(at.x - lastClick.x) < 8 && Math.abs(at.y - lastClick.y) < 8 && Date.now() - lastClick.at < 1000;
      const x = near ? at.x - 9 : at.x;
      lastClick = { x, y: at.y, at: Date.now() };
      return browser.clickAt(x, at.y);
    };
    const hands = {
      click: clickApart,
      tap: (at) => browser.clickAt(at.x, at.y, { pointerType: 'touch' }),
      type: (text) => browser.type(text),
      // WebKitGTK binds no paste to Shift+Insert and the fields drop Ctrl+V,
      // as the Windows program's do: a paste is the browser's own paste
      // command there, as its Edit menu (or Safari's Command+V) gives it.
      press: (key, modifiers) => key === 'Insert' && modifiers.join() === 'Shift'
                                   ? browser.evaluateNow(() => { document.execCommand('paste'); })
                                   : browser.press(key, modifiers),
      hold: (key, repeats) => browser.hold(key, repeats),
      // Where the first press went.
      secondClick: () => { lastClick.at = Date.now(); return browser.clickAt(lastClick.x, lastClick.y); },
      down: (key, modifiers) => key === 'Insert' && modifiers.join() === 'Shift'
                                  ? browser.evaluateNow(() => { document.execCommand('paste'); })
                                  : browser.keyDown(key, modifiers),
      repeat: (key) => browser.repeatKey(key),
      up: (key, modifiers) => key === 'Insert' && modifiers.join() === 'Shift' ? null : browser.keyUp(key, modifiers),
      setClipboard: (text) => browser.setClipboard(text),
      getClipboard: () => browser.getClipboard(),
      // Only the viewport's screenshots come out right: the whole of it.
      async grab(file) {
        await writeFile(file, await browser.screenshot());
        return 'saved';
      },
    };
    const handle = handler(hands, (result) => { passed = result; });
    if (phone) {
      // The frame has the keyboard, and the scripts run in it.
      await browser.navigate(frameAddress(`${origin}/frame.html`, pageUrl, phoneSize));
      await browser.evaluateNow(() => { document.querySelector('iframe').focus(); });
      await browser.inFrame(0);
    } else {
      await browser.navigate(pageUrl);
    }
    await browser.waitFor(() => !!window.talvexOutside);
    // Once in thousands of answers WebKitWebDriver could not read the
    // script's result ("Could not parse script result"): an answer is
    // taken once, so it is given again.
    const answerPage = async (id, value) => {
      const give = () => browser.evaluateNow((id, value) => { window.talvexOutside.answer(id, value); return true; }, id, value);
      try {
        await give();
      } catch (error) {
        if (!/Could not parse script result/.test(error.message))
          throw error;
        await new Promise((resolve) => setTimeout(resolve, 50));
        await give();
      }
    };
    while (passed === null) {
      const { log, request } = await browser.evaluate(() => window.talvexOutside.take());
      for (const line of log)
        console.log(line);
      if (!request)
        continue;
      const answer = await handle(request.json);
      if (request.id)
        await answerPage(request.id, answer ?? null);
    }
    // What the last test printed after its end.
    for (const line of (await browser.evaluate(() => window.talvexOutside.take())).log)
      console.log(line);
    return passed;
  } finally {
    await browser.close();
  }
}

let passed = false;
try {
  passed = await (engine === 'webkit' ? runWebKit() : runPuppeteer());
} finally {
  await server.close();
}
process.exit(passed ? 0 : 1);
