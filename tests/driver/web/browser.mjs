// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the browsers the page is tested in and serves the page the way a
// school's web site would: what the tests, the benchmark and the
// screenshots share.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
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
// tests have no way out, and the page must need none.
export async function launch(engine = 'chromium', extraArgs = []) {
  const executablePath = browserPath(engine);
  if (!executablePath)
    throw new Error(`no ${engine} found: install the Debian package ${engine === 'firefox' ? 'firefox-esr' : 'chromium'}`);
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox', executablePath, headless: true,
      extraPrefsFirefox: { 'network.captive-portal-service.enabled': false, 'app.update.enabled': false,
                           'browser.safebrowsing.malware.enabled': false, 'dom.events.testing.asyncClipboard': true },
      args: extraArgs,
    });
  }
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-extensions',
                '--disable-features=Translate,OptimizationHints,MediaRouter', ...extraArgs];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  return puppeteer.launch({ browser: 'chrome', executablePath, headless: true, args });
}

// A static server for one folder, bound to the loopback address only.
export async function serve(folder) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    try {
      const body = await readFile(file);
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
