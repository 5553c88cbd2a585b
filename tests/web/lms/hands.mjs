// SPDX-License-Identifier: GPL-3.0-or-later
// The few things the platform test does to a browser: open a tab at an
// address, run a function in its top page, click at a point of it, type
// and press keys, and take the window it opens. Behind them, puppeteer
// drives Chromium and Firefox; another engine's driver can stand in.

import { launch } from '../../driver/web/browser.mjs';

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

export async function startBrowser(engine) {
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
