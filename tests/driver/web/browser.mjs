// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the browsers the page is tested in and serves the page the way a
// school's web site would: what the tests, the benchmark and the
// screenshots share.

import { createServer } from 'node:http';
import { mkdir, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import os from 'node:os';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

// puppeteer-core is installed into the build tree (TALVEX_NODE_DIR), never
// into the sources.
const require = createRequire(path.join(path.resolve(process.env.TALVEX_NODE_DIR || '.'), 'node_modules', '.'));
export const puppeteer = require('puppeteer-core');

function onPath(names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return null;
}

// The browser named by TALVEX_CHROMIUM or TALVEX_FIREFOX, else the one on
// the search path.
export function browserPath(engine) {
  if (engine === 'firefox')
    return process.env.TALVEX_FIREFOX || onPath(['firefox-esr', 'firefox']);
  return process.env.TALVEX_CHROMIUM || onPath(['chromium', 'chromium-browser', 'google-chrome']);
}

// Headless, with nothing of its own to fetch: the machines that run the
// tests have no way out, and the page must need none. Chromium's
// preferences, if given, go into a fresh profile of their own; Firefox's
// are its own settings' names.
export async function launch(engine = 'chromium', extraArgs = [], { preferences } = {}) {
  const executablePath = browserPath(engine);
  if (!executablePath)
    throw new Error(`no ${engine} found: install the Debian package ${engine === 'firefox' ? 'firefox-esr' : 'chromium'}`);
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox', executablePath, headless: true,
      extraPrefsFirefox: { 'network.captive-portal-service.enabled': false, 'app.update.enabled': false,
                           'browser.safebrowsing.malware.enabled': false, 'dom.events.testing.asyncClipboard': true,
                           ...preferences },
      args: extraArgs,
    });
  }
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-extensions',
                '--disable-features=Translate,OptimizationHints,MediaRouter', ...extraArgs];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  let userDataDir;
  if (preferences) {
    userDataDir = await mkdtemp(path.join(os.tmpdir(), 'talvex-chromium-'));
    await mkdir(path.join(userDataDir, 'Default'));
    await writeFile(path.join(userDataDir, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  return puppeteer.launch({ browser: 'chrome', executablePath, headless: true, args, userDataDir });
}

// A static server for one folder (or none), bound to the loopback address
// only; pages of the tests' own (path: HTML) beside its files.
export async function serve(folder, pages = {}) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder || '', path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    try {
      const body = Object.hasOwn(pages, name) ? pages[name] : await readFile(folder ? file : '');
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((r) => server.close(r)) };
}

// A fresh tab with the program's window up and its faces loaded;
// beforeLoad(page) runs before the page is opened.
export async function openPage(browser, url, { viewport = { width: 1024, height: 768 }, beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (beforeLoad)
    await beforeLoad(page);
  await page.goto(url);
  await page.waitForSelector('.stage:not([hidden]) .client button');
  await page.evaluate(() => document.fonts.ready);
  return page;
}

// The window's button with this caption.
export const button = (page, caption) =>
  page.evaluateHandle((caption) => [...document.querySelectorAll('.client button')].find((b) => b.textContent === caption), caption);
export const fields = (page) => page.$$('.client input');

// By the mouse, or by a finger.
async function press(page, element, tap) {
  if (!tap)
    return element.click();
  const box = await element.boundingBox();
  return page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The field given in a question (the one not empty) and the right amount
// of every field, worked out from it: bits, bytes, kilobytes, megabytes.
const bitsPer = [1, 8, 8192, 8388608];
export function rightAmounts(values) {
  const given = values.findIndex((value) => value !== '');
  const bits = Number(values[given]) * bitsPer[given];
  return { given, amounts: bitsPer.map((size) => bits / size) };
}

// Takes a new question (unless `taken` already) with the amounts worked out
// from the one given, the last `wrong` of them off by one, and checks it.
export async function answerQuestion(page, { wrong = 0, tap = false, taken = false } = {}) {
  if (!taken)
    await press(page, await button(page, 'Новый'), tap);
  const inputs = await fields(page);
  const values = await Promise.all(inputs.map((input) => input.evaluate((i) => i.value)));
  const { given, amounts: answers } = rightAmounts(values);
  const rows = [0, 1, 2, 3].filter((row) => row !== given);
  for (const [index, row] of rows.entries()) {
    await inputs[row].click();
    await page.keyboard.type(String(answers[row] + (index >= rows.length - wrong ? 1 : 0)));
  }
  await press(page, await button(page, 'Проверить'), false);
}
