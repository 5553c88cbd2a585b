// SPDX-License-Identifier: GPL-3.0-or-later
// Photographs the browser page at the start, middle and end of a test, a
// message box, and the page on a phone, by real input in headless
// Chromium, into docs/web-STAGE.png.
//
//   TALVEX_NODE_DIR=build/web/node node tools/web_screenshots.mjs build/web/talvex.html

import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launch } from '../tests/driver/web/browser.mjs';

const docs = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'docs');
const url = pathToFileURL(path.resolve(process.argv[2] || 'build/web/talvex.html')).href;
const browser = await launch();

async function open(viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(url);
  await page.waitForSelector('.stage:not([hidden]) .client button');
  await page.evaluate(() => document.fonts.ready);
  return page;
}
const clickButton = async (page, caption) => {
  const button = await page.evaluateHandle((caption) =>
    [...document.querySelectorAll('.client button')].find((b) => b.textContent === caption), caption);
  const box = await button.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
};
// Answers the open question, the last `wrong` answers off by one.
async function answer(page, wrong = 0) {
  await clickButton(page, 'Новый');
  const inputs = await page.$$('.client input');
  const values = await Promise.all(inputs.map((input) => input.evaluate((i) => i.value)));
  const given = values.findIndex((value) => value !== '');
  const bits = Number(values[given]) * [1, 8, 8192, 8388608][given];
  const answers = [bits, bits / 8, bits / 8192, bits / 8388608];
  const rows = [0, 1, 2, 3].filter((row) => row !== given);
  for (const [index, row] of rows.entries()) {
    await inputs[row].click();
    await page.keyboard.type(String(answers[row] + (index >= rows.length - wrong ? 1 : 0)));
  }
  await clickButton(page, 'Проверить');
}
const shoot = async (page, name, selector = '.window') => {
  const clip = await (await page.$(selector)).boundingBox();
  await page.screenshot({ path: path.join(docs, `web-${name}.png`), clip });
};

const desktop = { width: 800, height: 600 };
let page = await open(desktop);
await shoot(page, 'start');
await answer(page);
await answer(page, 1);
await shoot(page, 'middle');
await answer(page);
await answer(page);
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

page = await open({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const newButton = await page.evaluateHandle(() => [...document.querySelectorAll('.client button')].find((b) => b.textContent === 'Новый'));
const box = await newButton.boundingBox();
await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
await page.screenshot({ path: path.join(docs, 'web-phone.png') });
await browser.close();
