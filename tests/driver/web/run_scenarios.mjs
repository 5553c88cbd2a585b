// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window tests compiled into a page (window_tests.html) in a
// headless browser, and is their hands: every input the tests ask for is
// sent as the browser's own mouse, key and touch events. What the tests
// print comes out here; the exit code is theirs.
//
//   node run_scenarios.mjs PAGE [chromium|firefox] [gtest options...]

import path from 'node:path';
import { launch, serve } from './browser.mjs';

const [pagePath, engine = 'chromium', ...testArgs] = process.argv.slice(2);
const server = await serve(path.dirname(path.resolve(pagePath)));
const browser = await launch(engine);
let exitCode = 1;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const origin = server.url;
  if (engine !== 'firefox')
    await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  let cdp = null;
  if (engine !== 'firefox')
    cdp = await page.createCDPSession();

  let finish;
  const finished = new Promise((resolve) => { finish = resolve; });
  page.on('console', (message) => console.log(message.text()));
  page.on('pageerror', (error) => { console.log(`page error: ${error.message}`); finish(false); });

  // A key of another layout, such as a Cyrillic letter: puppeteer knows
  // only the US keys by name, so the key event is made by hand.
  async function typeCharacter(character) {
    if (/^[\x20-\x7e]$/.test(character)) {
      await page.keyboard.press(character);
    } else if (cdp) {
      for (const type of ['keyDown', 'keyUp'])
        await cdp.send('Input.dispatchKeyEvent', { type, key: character, text: type === 'keyDown' ? character : undefined,
                                                    unmodifiedText: character });
    } else {
      await page.keyboard.press(character);
    }
  }

  const keyNames = { Space: ' ', KeyA: 'a', KeyC: 'c', KeyH: 'h', KeyV: 'v', KeyX: 'x', KeyZ: 'z' };
  await page.exposeFunction('talvexDriver', async (json) => {
    const request = JSON.parse(json);
    switch (request.op) {
    case 'click':
      await page.mouse.click(request.at.x, request.at.y);
      return null;
    case 'tap':
      await page.touchscreen.tap(request.at.x, request.at.y);
      return null;
    case 'type':
      for (const character of request.text)
        await typeCharacter(character);
      return null;
    case 'press': {
      for (const modifier of request.modifiers)
        await page.keyboard.down(modifier);
      await page.keyboard.press(keyNames[request.key] || request.key);
      for (const modifier of [...request.modifiers].reverse())
        await page.keyboard.up(modifier);
      return null;
    }
    case 'hold': {
      // The browser marks a key that goes down again before it is up as a
      // repeat.
      const key = keyNames[request.key] || request.key;
      for (let down = 0; down <= request.repeats; ++down)
        await page.keyboard.down(key);
      await page.keyboard.up(key);
      return null;
    }
    case 'setClipboard':
      await page.evaluate((text) => navigator.clipboard.writeText(text), request.text);
      return null;
    case 'getClipboard':
      return await page.evaluate(() => navigator.clipboard.readText());
    case 'grab': {
      const frame = await page.$(`[data-peer="${request.element}"]`);
      const clip = await frame.evaluate((client) => client.closest('.window').getBoundingClientRect().toJSON());
      await page.screenshot({ path: request.path, clip });
      return 'saved';
    }
    case 'end':
      finish(request.passed);
      return null;
    default:
      throw new Error(`unknown request ${request.op}`);
    }
  });

  const query = testArgs.length ? '#' + encodeURIComponent(testArgs.join(' ')) : '';
  await page.goto(`${origin}/${path.basename(pagePath)}${query}`);
  exitCode = (await finished) ? 0 : 1;
} finally {
  await browser.close();
  await server.close();
}
process.exit(exitCode);
