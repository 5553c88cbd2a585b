// SPDX-License-Identifier: GPL-3.0-or-later
// The few things the platform test does to a browser: open a tab at an
// address, go to another and back, run a function in its top page, click
// at a point of it, type and press keys, and take the window it opens. Behind them, puppeteer
// drives Chromium and Firefox, and WebDriver classic WebKit's MiniBrowser.

import { launch } from '../../driver/web/browser.mjs';
import { launchWebKit } from '../../driver/web/webkit.mjs';

class PuppeteerTab {
  constructor(page) {
    this.page = page;
    // Every address the tab asks for, and what went wrong in it.
    this.requests = [];
    this.problems = [];
    page.on('request', (request) => this.requests.push(request.url()));
    page.on('pageerror', (error) => this.problems.push(`page error: ${error.message}`));
  }

  async goto(url) { await this.page.goto(url); }
  // As the browser's Back button, without waiting for a load that a page
  // from the back/forward cache never has (nor, in Firefox, a change of
  // the address puppeteer knows).
  async back() {
    const from = await this.page.evaluate(() => location.href);
    await this.page.evaluate(() => { setTimeout(() => history.back(), 0); });
    for (const end = Date.now() + 20000; ; await new Promise((resolve) => setTimeout(resolve, 50))) {
      try {
        if (await this.page.evaluate(() => location.href) !== from)
          return;
      } catch {
        // between the pages
      }
      if (Date.now() > end)
        throw new Error('Back went nowhere');
    }
  }
  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  click(x, y) { return this.page.mouse.click(x, y); }
  type(text) { return this.page.keyboard.type(text); }
  press(key) { return this.page.keyboard.press(key); }

  // The window the page opens while action runs.
  async popup(action) {
    const opened = new Promise((resolve) => this.page.once('popup', resolve));
    await action();
    const page = await opened;
    return new PuppeteerTab(page);
  }

  close() { return this.page.close(); }
}

// WebDriver drives one window at a time: a tab makes its window the
// driver's before each step. It hears neither the page's requests nor its
// errors; the test's server sees the requests all the same.
class WebKitTab {
  constructor(browser, handle, session) {
    this.browser = browser;
    this.handle = handle;
    this.session = session;
    this.requests = [];
    this.problems = [];
  }

  async focus() {
    if (this.session.current !== this.handle) {
      await this.browser.send('POST', '/window', { handle: this.handle });
      this.session.current = this.handle;
    }
  }

  async goto(url) { await this.focus(); await this.browser.navigate(url); }
  async back() { await this.focus(); await this.browser.send('POST', '/back', {}); }
  async evaluate(fn, ...args) { await this.focus(); return this.browser.evaluate(fn, ...args); }
  async click(x, y) { await this.focus(); await this.browser.clickAt(x, y); }
  async type(text) { await this.focus(); await this.browser.type(text); }
  async press(key) { await this.focus(); await this.browser.press(key); }

  async popup(action) {
    await this.focus();
    const before = await this.browser.send('GET', '/window/handles');
    await action();
    for (const end = Date.now() + 20000; Date.now() < end; await new Promise((resolve) => setTimeout(resolve, 50))) {
      const opened = (await this.browser.send('GET', '/window/handles')).find((handle) => !before.includes(handle));
      if (opened)
        return new WebKitTab(this.browser, opened, this.session);
    }
    throw new Error('no window opened');
  }

  // The one window stays, with nothing in it.
  async close() {
    if (this.handle === this.session.main)
      await this.goto('about:blank');
  }
}

export async function startBrowser(engine) {
  if (engine === 'webkit') {
    const browser = await launchWebKit({ width: 1024, height: 720 });
    const main = await browser.send('GET', '/window');
    const session = { main, current: main };
    return {
      async open(url) {
        const tab = new WebKitTab(browser, main, session);
        await tab.goto(url);
        return tab;
      },
      close: () => browser.close(),
    };
  }
  const browser = await launch(engine);
  return {
    async open(url) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1024, height: 720 });
      const tab = new PuppeteerTab(page);
      await tab.goto(url);
      return tab;
    },
    close: () => browser.close(),
  };
}
