// SPDX-License-Identifier: GPL-3.0-or-later
// One pair of hands for the page's own tests in every engine: Chromium and
// Firefox through puppeteer, WebKit through WebDriver classic. A test asks
// what the engine's driver can do (`can`) rather than which engine it is.
//
//   const browser = await openBrowser('webkit', { colorScheme: 'dark' });
//   const tab = await browser.open(url, { viewport: { width: 390, height: 844 } });
//   await tab.evaluate((a) => document.title + a, '!');  // run in the page's document
//   await tab.click(x, y); await tab.tap(x, y); await tab.type('12'); await tab.press('Tab', ['Shift']);
//   await tab.keyDown('ArrowDown'); ...; await tab.keyUp('ArrowDown');
//   await tab.close(); await browser.close();
//
// Places are the page's own viewport's. WebKit's window is never narrower
// than 447 px: a narrower screen, or one a test resizes, is a frame of
// that size at the top left of a page of the tests' own.

import { launch, serve } from './browser.mjs';
import { frameAddress, frameHost, launchWebKit } from './webkit.mjs';

export const engines = ['chromium', 'firefox', 'webkit'];

// What each engine's driver can do: a case that needs more is not run there.
const abilities = {
  chromium: { touch: true, scriptBeforePage: true, requests: true, fileRequests: true, offline: true,
              minimumFontSize: true, accessibilityTree: true, inputMethod: true },
  // Firefox's WebDriver BiDi has touch pointers, preload scripts, network
  // events (none for a file://) and conditions, but no accessibility tree
  // and no input method.
  firefox: { touch: true, scriptBeforePage: true, requests: true, fileRequests: false, offline: true,
             minimumFontSize: true, accessibilityTree: false, inputMethod: false },
  // WebDriver classic runs no script before the page's own and sees no
  // network; WebKitGTK's driver sends a touch pointer as the mouse, and
  // MiniBrowser takes no minimum font size.
  webkit: { touch: false, scriptBeforePage: false, requests: false, fileRequests: false, offline: false,
            minimumFontSize: false, accessibilityTree: false, inputMethod: false },
};

// Why an engine cannot run a case that needs these, or null.
export function cannot(engine, needs = []) {
  const missing = needs.filter((need) => !abilities[engine][need]);
  return missing.length ? `${engine}'s driver has no ${missing.join(', ')}` : null;
}

const sameSize = (a, b) => a.width === b.width && a.height === b.height;

// The browser, started with what the whole of it must have from the start:
// a colour scheme, a minimum font size, scripts off, no decompressor of
// its own (DecompressionStream), device pixels per CSS pixel.
export async function openBrowser(engine, { colorScheme, minimumFontSize, scripts = true, decompressor = true, pixelRatio } = {}) {
  if (minimumFontSize && !abilities[engine].minimumFontSize)
    throw new Error(cannot(engine, ['minimumFontSize']));
  if (engine === 'webkit')
    return openWebKit({ colorScheme, scripts, decompressor, pixelRatio });
  let browser;
  if (engine === 'firefox') {
    const prefs = {};
    if (colorScheme)
      prefs['layout.css.prefers-color-scheme.content-override'] = colorScheme === 'dark' ? 0 : 1;
    if (minimumFontSize)
      for (const script of ['x-western', 'x-cyrillic', 'x-unicode'])
        prefs[`font.minimum-size.${script}`] = minimumFontSize;
    if (!scripts)
      prefs['javascript.enabled'] = false;
    browser = await launch('firefox', [], { preferences: prefs });
  } else {
    const preferences = minimumFontSize
      ? { webkit: { webprefs: { minimum_font_size: minimumFontSize, minimum_logical_font_size: minimumFontSize } } } : undefined;
    browser = await launch('chromium', [], { preferences });
  }
  return {
    engine, can: abilities[engine],
    open: (url, options) => openPuppeteerTab(browser, engine, url, { ...options, colorScheme, scripts, decompressor, pixelRatio }),
    close: () => browser.close(),
  };
}

async function openPuppeteerTab(browser, engine, url, { viewport = { width: 1024, height: 768 }, beforeLoad, offline = false,
                                                        colorScheme, scripts, decompressor, pixelRatio, wait = true } = {}) {
  if (pixelRatio)
    viewport = { ...viewport, deviceScaleFactor: pixelRatio };
  const page = await browser.newPage();
  const seen = { requests: [], problems: [] };
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn')
      seen.problems.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => seen.problems.push(`page error: ${error.message}`));
  await page.setViewport(viewport);
  if (colorScheme && engine === 'chromium')
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: colorScheme }]);
  if (!scripts && engine === 'chromium')
    await page.setJavaScriptEnabled(false);
  if (!decompressor)
    await page.evaluateOnNewDocument(() => { delete window.DecompressionStream; });
  if (beforeLoad)
    await page.evaluateOnNewDocument(beforeLoad);
  if (offline)
    await page.setOfflineMode(true);
  const origin = new URL(url).origin;
  if (engine === 'chromium' && origin.startsWith('http'))
    await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.goto(url);
  const tab = {
    page,
    requests: () => seen.requests,
    problems: () => seen.problems,
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    click: (x, y) => page.mouse.click(x, y),
    tap: (x, y) => page.touchscreen.tap(x, y),
    async press(key, modifiers = []) {
      for (const modifier of modifiers)
        await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      for (const modifier of [...modifiers].reverse())
        await page.keyboard.up(modifier);
    },
    // A key going down, and staying down until keyUp.
    async keyDown(key, modifiers = []) {
      for (const name of [...modifiers, key])
        await page.keyboard.down(name);
    },
    async keyUp(key, modifiers = []) {
      for (const name of [key, ...[...modifiers].reverse()])
        await page.keyboard.up(name);
    },
    type: (text) => page.keyboard.type(text),
    setViewport: (size) => page.setViewport({ ...viewport, ...size }),
    screenshot: (clip) => page.screenshot({ clip }),
    setOffline: (offline) => page.setOfflineMode(offline),
    setClipboard: (text) => page.evaluate((text) => navigator.clipboard.writeText(text), text),
    paste: () => tab.press('Insert', ['Shift']),
    async reload() {
      await page.reload();
      await ready();
    },
    // Chromium's alone.
    accessibilityTree: async () => (await (await page.createCDPSession()).send('Accessibility.getFullAXTree')).nodes,
    async inputMethod(commands) {
      const cdp = await page.createCDPSession();
      for (const [method, params] of commands)
        await cdp.send(`Input.${method}`, params);
    },
    close: () => page.close(),
  };
  const ready = async () => {
    await page.waitForSelector('.stage:not([hidden]) .client button');
    await page.evaluate(() => document.fonts.ready.then(() => null));
  };
  if (wait)
    await ready();
  return tab;
}

// WebKit: one window, each tab a navigation of it.
async function openWebKit({ colorScheme, scripts, decompressor, pixelRatio = 1 }) {
  const args = [];
  if (!decompressor)
    args.push('--features=-CompressionStream');
  if (colorScheme === 'dark')
    args.push('--dark-mode');
  if (!scripts)
    args.push('--enable-javascript=false');
  const window = { width: 1400, height: 900 };
  // GTK's own scale: WebKitGTK's driver sets no pixel ratio.
  const browser = await launchWebKit({ ...window, args, env: { GDK_SCALE: String(pixelRatio) },
                                       screen: { width: 1600 * pixelRatio, height: 1200 * pixelRatio } });
  // The frames' host, a server of its own.
  const host = await serve(null, { '/frame.html': frameHost });
  return {
    engine: 'webkit', can: abilities.webkit,
    open: (url, options) => openWebKitTab(browser, window, `${host.url}/frame.html`, url, options),
    async close() {
      await browser.close();
      await host.close();
    },
  };
}

async function openWebKitTab(browser, window, host, url, { viewport = { width: 1024, height: 768 }, resizable = false,
                                                             wait = true } = {}) {
  // Framed when narrower than the window can be, or resized later: a
  // frame is resized in place.
  const framed = viewport.width < 447 || resizable;
  let size = viewport;
  const load = async () => {
    if (framed) {
      await browser.inFrame(null);
      await browser.setViewport(window.width, window.height);
      await browser.navigate(frameAddress(host, url, size));
      await browser.evaluateNow(() => { document.querySelector('iframe').focus(); });
      await browser.inFrame(0);
    } else {
      await browser.setViewport(viewport.width, viewport.height);
      await browser.navigate(url);
    }
  };
  await load();
  const ready = async () => {
    await browser.waitFor(() => document.readyState === 'complete' && document.querySelector('.stage:not([hidden]) .client button') &&
                                document.fonts.status === 'loaded');
    // The driver keeps no console log: the page notes its own errors.
    await browser.evaluateNow(() => {
      window.talvexErrors = [];
      addEventListener('error', (event) => window.talvexErrors.push(`page error: ${event.message}`));
      addEventListener('unhandledrejection', (event) => window.talvexErrors.push(`page error: ${event.reason}`));
    });
  };
  if (wait)
    await ready();
  const tab = {
    problems: () => browser.evaluateNow(() => window.talvexErrors || []),
    evaluate: (fn, ...args) => browser.evaluate(fn, ...args),
    click: (x, y) => browser.clickAt(x, y),
    tap: (x, y) => browser.clickAt(x, y),
    press: (key, modifiers) => browser.press(key, modifiers),
    keyDown: (key, modifiers) => browser.keyDown(key, modifiers),
    keyUp: (key, modifiers) => browser.keyUp(key, modifiers),
    type: (text) => browser.type(text),
    async setViewport(next) {
      if (!framed)
        throw new Error('a WebKit tab to be resized is opened { resizable: true }');
      size = { ...size, ...next };
      await browser.inFrame(null);
      await browser.evaluateNow((width, height) => {
        const frame = document.querySelector('iframe');
        frame.style.width = `${width}px`;
        frame.style.height = `${height}px`;
      }, size.width, size.height);
      await browser.inFrame(0);
    },
    // Only the viewport's screenshots come out right.
    async screenshot(clip) {
      if (clip && !(clip.x === 0 && clip.y === 0 && sameSize(clip, viewport) && !framed))
        throw new Error('WebKit photographs the whole viewport only');
      return browser.screenshot();
    },
    // The page's paste is the browser's paste command: WebKitGTK binds
    // none to Shift+Insert.
    setClipboard: (text) => browser.setClipboard(text),
    paste: () => browser.evaluateNow(() => { document.execCommand('paste'); }),
    reload: async () => {
      await load();
      await ready();
    },
    close: async () => {
      if (framed)
        await browser.inFrame(null);
    },
  };
  return tab;
}
