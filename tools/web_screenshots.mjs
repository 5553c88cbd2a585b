// SPDX-License-Identifier: GPL-3.0-or-later
// Photographs the browser page at the start, middle and end of a test, a
// message box, and the page on a phone, by real input in headless
// Chromium, into docs/web-STAGE.png.
//
//   TALVEX_NODE_DIR=build/web/node node tools/web_screenshots.mjs build/web/talvex.html

import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { answerQuestion, button, launch, openPage } from '../tests/driver/web/browser.mjs';

const docs = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'docs');
const url = pathToFileURL(path.resolve(process.argv[2] || 'build/web/talvex.html')).href;
const browser = await launch();

const open = (viewport) => openPage(browser, url, { viewport });
const clickButton = async (page, caption) => (await button(page, caption)).click();
const shoot = async (page, name, selector = '.window') => {
  const clip = await (await page.$(selector)).boundingBox();
  await page.screenshot({ path: path.join(docs, `web-${name}.png`), clip });
};

const desktop = { width: 800, height: 600 };
let page = await open(desktop);
await shoot(page, 'start');
await answerQuestion(page);
await answerQuestion(page, { wrong: 1 });
await shoot(page, 'middle');
await answerQuestion(page);
await answerQuestion(page);
await shoot(page, 'end');
await page.close();

page = await open(desktop);
await clickButton(page, 'Новый');
const empty = (await page.$$('.client input'))[1];
await empty.click();
await page.keyboard.type('3.5');
for (const input of await page.$$('.client input')) {
  if (await input.evaluate((i) => i.value === '')) {
    await input.click();
    await page.keyboard.type('1');
  }
}
await clickButton(page, 'Проверить');
await page.waitForSelector('dialog[open]');
await page.screenshot({ path: path.join(docs, 'web-box.png') });
await page.close();

// A phone, in the middle of a question: one checked, the next taken.
page = await open({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
await answerQuestion(page, { tap: true, wrong: 1 });
const box = await (await button(page, 'Новый')).boundingBox();
await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
await page.screenshot({ path: path.join(docs, 'web-phone.png') });
await browser.close();
