// SPDX-License-Identifier: GPL-3.0-or-later
// The page held to axe-core's WCAG 2.2 AA rules in every state of a test,
// on a desktop and on a phone, in headless Chromium. In the designed look
// the one finding allowed is the two designed colours below AA's 4.5:1 (the
// grey hint and the teal credit on the window's face); where the system
// asks for more contrast, or forces its own colours, there is none.
//   TALVEX_PAGE=build/web/talvex.html TALVEX_NODE_DIR=build/web/node node --test contrast_test.mjs

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { button, fields, launch, openPage, rightAmounts } from '../driver/web/browser.mjs';

const pagePath = path.resolve(process.env.TALVEX_PAGE || 'build/web/talvex.html');
const axePath = path.join(path.resolve(process.env.TALVEX_NODE_DIR || '.'), 'node_modules', 'axe-core', 'axe.min.js');
let browser, axeSource;

before(async () => {
  browser = await launch();
  axeSource = await readFile(axePath, 'utf8');
});
after(() => browser?.close());

const wcag22aa = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];

// What axe finds, one line a finding: the rule, the start of the text it
// found it in, and for contrast the colours and their ratio.
async function findings(page) {
  // The page's policy keeps out scripts it did not bring; the DevTools
  // Protocol's own evaluation is not held to it.
  if (!await page.evaluate(() => typeof axe === 'object'))
    await page.evaluate(axeSource);
  return page.evaluate(async (tags) => {
    const { violations } = await axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return violations.flatMap((violation) => violation.nodes.map((node) => {
      const text = document.querySelector(node.target[0])?.textContent.slice(0, 12);
      const data = node.any.find((check) => check.data?.contrastRatio)?.data;
      const colours = data ? ` ${data.fgColor} on ${data.bgColor} ${data.contrastRatio}:1` : '';
      return `${violation.id}: «${text}»${colours}`;
    })).sort();
  }, wcag22aa);
}

// The fields of the question shown filled in by select-and-type: right
// amounts, one typed as given in `odd` (a full stop or a letter) if any.
async function answer(page, odd) {
  const inputs = await fields(page);
  const values = await Promise.all(inputs.map((input) => input.evaluate((i) => i.value)));
  const { given, amounts } = rightAmounts(values.map((value) => (value === '0' ? '' : value)));
  const rows = [0, 1, 2, 3].filter((row) => row !== given);
  for (const row of rows) {
    await inputs[row].click({ count: 3 });
    await page.keyboard.type(row === rows.at(-1) && odd ? odd : String(amounts[row]));
  }
  await (await button(page, 'Проверить')).click();
}

// Every state of a test, each with what axe finds in it.
async function everyState(page) {
  const seen = {};
  const box = async (name) => {
    await page.waitForSelector('dialog[open]');
    seen[name] = await findings(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog'));
  };
  seen.start = await findings(page);
  await (await button(page, 'Новый')).click();
  seen.question = await findings(page);
  await (await button(page, 'Проверить')).click();
  await box('refusal');
  await answer(page, '1.5');
  await box('error report');
  await answer(page);
  seen.checked = await findings(page);
  for (let question = 2; question <= 4; ++question) {
    await (await button(page, 'Новый')).click();
    await answer(page);
  }
  seen.end = await findings(page);
  return seen;
}

const screens = { desktop: { width: 1024, height: 768 },
                  phone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } };
const looks = {
  designed: [],
  'more contrast': [{ name: 'prefers-contrast', value: 'more' }],
  'forced colours': [{ name: 'forced-colors', value: 'active' }],
  'forced colours, dark': [{ name: 'forced-colors', value: 'active' }, { name: 'prefers-color-scheme', value: 'dark' }],
};

// The designed look's grey hint and teal credit on the window's face.
const designedColours = ['color-contrast: «Используй ка» #808080 on #f0f0f0 3.46:1',
                         'color-contrast: «Тренажёр по » #008080 on #f0f0f0 4.18:1'];

for (const [look, media] of Object.entries(looks)) {
  for (const [screen, viewport] of Object.entries(screens)) {
    const allowed = look === 'designed' ? designedColours : [];
    test(`${look}, on a ${screen}: ${allowed.length ? 'only the two designed colours fall' : 'nothing falls'} below WCAG 2.2 AA`, async () => {
      // Through the DevTools Protocol: puppeteer knows neither feature.
      const emulate = async (page) => (await page.createCDPSession()).send('Emulation.setEmulatedMedia', { features: media });
      const page = await openPage(browser, pathToFileURL(pagePath).href, { viewport, beforeLoad: emulate });
      const seen = await everyState(page);
      assert.deepEqual(Object.keys(seen), ['start', 'question', 'refusal', 'error report', 'checked', 'end']);
      for (const [state, found] of Object.entries(seen))
        assert.deepEqual(found, allowed, state);
      await page.close();
    });
  }
}
