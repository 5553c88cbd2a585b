// SPDX-License-Identifier: GPL-3.0-or-later
// Time from navigation to the first frame that shows the form, in headless
// Chromium: the page against two baselines, interleaved, as medians and
// ratios: a reference page with the same sixteen controls in plain HTML and
// CSS and the same fonts inlined (no program), and an empty page that
// draws a window of the same size with the same caption; and where the
// page's time goes.
//
//   node web_first_frame.mjs PAGE [RUNS]

import { readFile, writeFile, mkdtemp } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from '../tests/driver/web/browser.mjs';

const [pagePath, runsArg = '30'] = process.argv.slice(2);
const runs = Number(runsArg);
const html = await readFile(pagePath);

// The empty page: the page's own caption bar and window frame, nothing in
// them, no program and no fonts of its own.
const style = html.toString().match(/<style>([\s\S]*?)<\/style>/)[1].replace(/@font-face\{[^}]*\}/g, '');
const empty = `<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8"><title>Тальвекс</title>
<meta name="viewport" content="width=device-width, initial-scale=1"><link rel="icon" href="data:,">
<style>${style}</style></head><body><div class="stage" style="width:651px;height:499px"><div class="window">
<div class="caption">Тест Тальвекс</div><div class="client" style="width:649px;height:466px"></div></div></div></body></html>`;
const folder = await mkdtemp(path.join(os.tmpdir(), 'talvex-bench-'));
await writeFile(path.join(folder, 'talvex.html'), html);
await writeFile(path.join(folder, 'empty.html'), empty);

const server = await serve(folder);
const browser = await launch();

// The reference page: the page's window as it first stands, its markup
// taken from the page itself, with the page's styles and faces and no
// program. Its faces are asked for as early as the page asks for them:
// left to the styles alone, the browser unpacks them only after its first
// layout, and the plain page would be the slower one.
const fullStyle = html.toString().match(/<style>([\s\S]*?)<\/style>/)[1];
const fontScript = html.toString().match(/<script>\s*(\/\/ The faces are unpacked[\s\S]*?)<\/script>/)[1];
const first = await browser.newPage();
await first.setViewport({ width: 1024, height: 768 });
await first.goto(`${server.url}/talvex.html`);
await first.waitForSelector('.stage:not([hidden]) .client button');
const markup = await first.$eval('.stage', (stage) => stage.outerHTML);
await first.close();
const reference = `<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8"><title>Тальвекс</title>
<meta name="viewport" content="width=device-width, initial-scale=1"><link rel="icon" href="data:,">
<style>${fullStyle}</style><script>${fontScript.replace(/Module\.fonts = /, "")}</script></head><body>${markup}</body></html>`;
await writeFile(path.join(folder, 'reference.html'), reference);

// Marks, in milliseconds from the navigation's start, of each stage: the
// first script, the program's bytes decoded and compiled, the page parsed,
// the program started (instantiated) and its form built, shown, its fonts
// ready, and the first frame after all of it.
const probe = () => {
  const marks = (window.talvexMarks = {});
  const mark = (name) => { if (!(name in marks)) marks[name] = performance.now(); };
  const atob = window.atob;
  window.atob = (text) => { mark('script'); const out = atob(text); mark('decoded'); return out; };
  const fromBase64 = Uint8Array.fromBase64;
  if (fromBase64)
    Uint8Array.fromBase64 = (text, options) => { mark('script'); const out = fromBase64.call(Uint8Array, text, options); mark('decoded'); return out; };
  const compile = WebAssembly.compile;
  WebAssembly.compile = (bytes) => compile(bytes).then((module) => { mark('compiled'); return module; });
  const Module = WebAssembly.Module;
  WebAssembly.Module = function (bytes) { const m = new Module(bytes); mark('compiled'); return m; };
  const Instance = WebAssembly.Instance;
  WebAssembly.Instance = function (m, i) { const r = new Instance(m, i); mark('instantiated'); return r; };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (...args) => instantiate(...args).then((result) => { mark('instantiated'); return result; });
  // The first frame after the form is shown with its fonts: the next
  // animation frame's callback, where the browser is about to draw it.
  const shown = () => {
    mark('shown');
    document.fonts.ready.then(() => {
      mark('fonts');
      requestAnimationFrame(() => { mark('frame'); window.talvexDone = true; });
    });
  };
  document.addEventListener('DOMContentLoaded', () => mark('parsed'));
  // The window drawn, by the page before its program runs or by the program.
  const ready = () => {
    const stage = document.querySelector('.stage');
    return stage && stage.querySelector('.client') && getComputedStyle(stage).display !== 'none';
  };
  // The program shows its window, which takes the focus in the same task:
  // from then on a key is handled (one pressed before waits for it and is
  // handled then).
  let drawn = false;
  new MutationObserver((changes, observer) => {
    if (document.querySelector('.stage')) mark('form');
    if (document.querySelector('.stage:not([hidden])')) {
      mark('keys');
      if (drawn) observer.disconnect();
    }
    if (drawn || !ready()) return;
    drawn = true;
    shown();
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['hidden', 'style'] });
};

const times = { talvex: [], reference: [], empty: [] };
const keys = [];
const stages = {};
const orders = [['talvex', 'reference', 'empty'], ['reference', 'empty', 'talvex'], ['empty', 'talvex', 'reference']];
for (let run = 0; run < runs + 2; ++run) {
  for (const name of orders[run % 3]) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.evaluateOnNewDocument(probe);
    await page.goto(`${server.url}/${name}.html`);
    await page.waitForFunction((program) => window.talvexDone === true && (!program || 'keys' in window.talvexMarks),
                               {}, name === 'talvex');
    const marks = await page.evaluate(() => window.talvexMarks);
    await page.close();
    if (run < 2) continue; // the browser's own first loads
    times[name].push(marks.frame);
    if (name === 'talvex') keys.push(marks.keys);
    if (name === 'talvex') {
      for (const [stage, at] of Object.entries(marks))
        (stages[stage] ||= []).push(at);
    }
  }
}
await browser.close();
await server.close();

const median = (values) => { const s = [...values].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const t = median(times.talvex), r = median(times.reference), e = median(times.empty);
console.log(`navigation to the first frame of the form, median of ${runs} interleaved runs each:`);
console.log(`  talvex.html      ${t.toFixed(1)} ms`);
console.log(`  reference page   ${r.toFixed(1)} ms   (the same sixteen controls and fonts in plain HTML and CSS)`);
console.log(`  empty page       ${e.toFixed(1)} ms   (a window of the same size and caption, nothing in it)`);
console.log(`  talvex/reference ${(t / r).toFixed(2)}x   (+${(t - r).toFixed(1)} ms; goal <= 1.15x)`);
console.log(`  talvex/empty     ${(t / e).toFixed(2)}x   (+${(t - e).toFixed(1)} ms; goal <= 1.5x)`);
console.log(`  a key handled    ${median(keys).toFixed(1)} ms   (the program's window has the focus; ${(median(keys) / r).toFixed(2)}x the reference's frame)`);
console.log('where the page\'s time goes (median ms from navigation):');
for (const stage of Object.keys(stages).sort((a, b) => median(stages[a]) - median(stages[b])))
  if (stages[stage]) console.log(`  ${stage.padEnd(13)} ${median(stages[stage]).toFixed(1)}`);
console.log(`file size: ${html.length} bytes raw, ${gzipSync(html, { level: 9 }).length} bytes gzipped (goal <= 150 KB raw);` +
            ` the reference page ${Buffer.byteLength(reference)} bytes`);
