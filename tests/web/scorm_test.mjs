// SPDX-License-Identifier: GPL-3.0-or-later
// The SCORM 1.2 package played on a learning platform's real run time
// (scorm-again), in one browser engine: the platform's page on 127.0.0.1
// finds the launch file through the package's manifest and shows it in a
// frame, two frames down, or in a window of its own; whole tests are
// played by real input, and what the platform kept is read back.
//
//   TALVEX_NODE_DIR=build/web/node TALVEX_LMS_NODE_DIR=build/web/lms-node \
//     node tests/web/scorm_test.mjs build/web/talvex-1.0.0-scorm12.zip [chromium|firefox]

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { rightAmounts } from '../driver/web/browser.mjs';
import { startBrowser } from './lms/hands.mjs';
import { unzip } from './lms/zip.mjs';

const [zipPath, engine = 'chromium'] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const runTimeDir = path.resolve(process.env.TALVEX_LMS_NODE_DIR || 'build/web/lms-node', 'node_modules/scorm-again/dist');
const packageFiles = unzip(zipPath);

// The platform's pages, its run time and the unpacked package, each
// request noted.
async function platformServer() {
  const served = [];
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://platform');
    served.push(url.pathname);
    const [, folder, ...rest] = url.pathname.split('/');
    const name = rest.join('/');
    let body = null;
    try {
      if (folder === 'package')
        body = packageFiles.get(name) || null;
      else if (folder === 'lms' && /^[a-z]+\.html$/.test(name))
        body = await readFile(path.join(here, 'lms', name));
      else if (folder === 'scorm-again' && name === 'scorm12.js')
        body = await readFile(path.join(runTimeDir, name));
    } catch {
      body = null;
    }
    if (!body) {
      response.writeHead(404);
      response.end();
      return;
    }
    const type = name.endsWith('.html') ? 'text/html; charset=utf-8'
               : name.endsWith('.xml') ? 'application/xml' : 'text/javascript';
    response.writeHead(200, { 'Content-Type': type });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, served, close: () => new Promise((r) => server.close(r)) };
}

let browser, platform, elsewhere;
before(async () => {
  browser = await startBrowser(engine);
  platform = await platformServer();
  elsewhere = await platformServer();
});
after(async () => {
  await browser?.close();
  await platform?.close();
  await elsewhere?.close();
});

// What the pupil sees in the package, wherever the platform shows it, with
// the middle of every control in the tab's coordinates.
function screen(tab) {
  return tab.evaluate(() => {
    let doc = null;
    try {
      const win = window.sco ? window.sco() : window;
      doc = win && win.document;
    } catch {
      return null; // its frame not there yet
    }
    // Up once its window is shown.
    if (!doc || !doc.querySelector('.stage:not([hidden]) .client'))
      return null;
    const offset = window.scoOffset ? window.scoOffset() : { x: 0, y: 0 };
    const middle = (element) => {
      const box = element.getBoundingClientRect();
      return { x: offset.x + box.left + box.width / 2, y: offset.y + box.top + box.height / 2 };
    };
    const box = doc.querySelector('dialog[open]');
    return {
      fields: [...doc.querySelectorAll('.client input')].map((input) => ({ value: input.value, at: middle(input) })),
      buttons: Object.fromEntries([...doc.querySelectorAll('.client button')].filter((button) => !button.hidden)
        .map((button) => [button.textContent, middle(button)])),
      labels: [...doc.querySelectorAll('.client .label')].map((label) => label.textContent),
      box: box && { text: box.querySelector('p').textContent, ok: middle(box.querySelector('button')) },
    };
  });
}

async function until(what, probe, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value)
      return value;
    if (Date.now() > deadline)
      throw new Error(`waited ${seconds} s for ${what}: ${JSON.stringify(value)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const shown = (tab) => until('the program', () => screen(tab));
const calls = (tab) => tab.evaluate(() => window.calls.filter((call) => call.name !== 'LMSGetLastError'));
const allCalls = (tab) => tab.evaluate(() => window.calls);

// The pupil leaves: the platform shows something else in the package's
// frame, or its window closes. The package finishes its session then.
async function leave(tab, how = () => tab.evaluate(() => window.leave())) {
  await how();
  await until('LMSFinish', async () => (await calls(tab)).some((call) => call.name === 'LMSFinish'));
}

async function press(tab, caption) {
  const now = await shown(tab);
  assert.ok(now.buttons[caption], `no ${caption} button: ${Object.keys(now.buttons)}`);
  await tab.click(now.buttons[caption].x, now.buttons[caption].y);
}

async function closeBox(tab, text) {
  const box = await until('a box', async () => (await screen(tab))?.box);
  assert.equal(box.text, text);
  await tab.click(box.ok.x, box.ok.y);
  await until('the box to close', async () => !(await screen(tab)).box);
}

// One question: New, the missing amounts typed (the last `wrong` of them
// one too many), Check. Returns the four fields as checked and the right
// amounts.
async function answer(tab, { wrong = 0, before } = {}) {
  await press(tab, 'Новый');
  const { fields } = await shown(tab);
  const { given, amounts } = rightAmounts(fields.map((field) => field.value));
  const right = amounts.map(String);
  if (before)
    await before(fields, given);
  const typed = [...right];
  const missing = [0, 1, 2, 3].filter((row) => row !== given);
  for (const [index, row] of missing.entries()) {
    if (index >= missing.length - wrong)
      typed[row] = String(Number(right[row]) + 1);
    await tab.click(fields[row].at.x, fields[row].at.y);
    await tab.type(typed[row]);
  }
  await press(tab, 'Проверить');
  return { typed, right };
}

const units = ['bit', 'byte', 'kilobyte', 'megabyte'];

// A whole test; wrong per question. The answers as the platform should
// have them.
async function wholeTest(tab, wrongs, before) {
  const expected = [];
  for (const [question, wrong] of wrongs.entries()) {
    const { typed, right } = await answer(tab, { wrong, before: question === 0 ? before : undefined });
    for (const row of [0, 1, 2, 3])
      expected.push({ id: `q${question + 1}_${units[row]}`, type: 'numeric', student_response: typed[row],
                      pattern: right[row], result: typed[row] === right[row] ? 'correct' : 'wrong' });
  }
  return expected;
}

// A whole test played in the package's window, the result as the
// platform's tab has it, and the session finished once on leaving.
async function scored(tab, win, { wrongs, points, score, status, leaving }) {
  const expected = await wholeTest(win, wrongs);
  assert.ok((await shown(win)).labels.includes(`${points} баллов`));
  const model = await tab.evaluate(() => model());
  assert.deepEqual([model.core.score.raw, model.core.lesson_status], [score, status]);
  assert.deepEqual(interactions(model), expected);
  await leave(tab, leaving);
  const made = await calls(tab);
  assert.deepEqual(made.filter((call) => ['LMSInitialize', 'LMSFinish'].includes(call.name)).map((call) => call.name),
                   ['LMSInitialize', 'LMSFinish']);
}

const interactions = (model) => Object.values(model.interactions.childArray ?? model.interactions).map((n) => ({
  id: n.id, type: n.type, student_response: n.student_response,
  pattern: (n.correct_responses.childArray ?? Object.values(n.correct_responses))[0]?.pattern, result: n.result,
}));

async function platformTab(query) {
  const tab = await browser.open(`${platform.url}/lms/platform.html?${query}`);
  await tab.evaluate(() => window.ready);
  return tab;
}

// A run time that answers every call with its own word is never asked
// for an error code besides.
function noCodeAsked(all) {
  assert.deepEqual(all.filter((call) => call.name === 'LMSGetLastError'), []);
}

function sessionSeconds(text) {
  const parts = /^(\d{4}):(\d{2}):(\d{2})\.(\d{2})$/.exec(text);
  assert.ok(parts, `session time ${text}`);
  return Number(parts[1]) * 3600 + Number(parts[2]) * 60 + Number(parts[3]) + Number(parts[4]) / 100;
}

describe(`the SCORM 1.2 package in ${engine}`, () => {
  test('7 points, with a refusal and an error box on the way: 43.75, failed, every answer, one commit, finished on leaving', async () => {
    const started = Date.now();
    const tab = await platformTab('via=frame');
    await shown(tab);
    assert.deepEqual((await calls(tab)).map((call) => [call.name, ...call.args]), [
      ['LMSInitialize', ''], ['LMSGetValue', 'cmi.core.lesson_mode'], ['LMSGetValue', 'cmi.core.lesson_status'],
      ['LMSSetValue', 'cmi.core.lesson_status', 'incomplete']]);

    const expected = await wholeTest(tab, [0, 3, 3, 3], async (fields, given) => {
      const quiet = await allCalls(tab);
      await press(tab, 'Проверить');
      await closeBox(tab, 'Заполни все поля');
      // The empty fields now hold 0; a comma in one of them is no whole number.
      const missing = [0, 1, 2, 3].filter((n) => n !== given);
      for (const row of missing) {
        await tab.click(fields[row].at.x, fields[row].at.y);
        await tab.press('Backspace');
        await tab.type(row === missing[0] ? '1.5' : '7');
      }
      await press(tab, 'Проверить');
      await closeBox(tab, "'1,5' is not a valid integer value.");
      assert.deepEqual(await allCalls(tab), quiet, 'a box told the platform something');
      for (const row of missing) {
        await tab.click(fields[row].at.x, fields[row].at.y);
        for (let n = 0; n < 3; ++n)
          await tab.press('Backspace');
      }
    });
    const end = await shown(tab);
    assert.ok(end.labels.includes('7 баллов') && end.labels.includes('2'), end.labels.join('|'));

    const model = await tab.evaluate(() => model());
    assert.deepEqual([model.core.score.raw, model.core.score.min, model.core.score.max, model.core.lesson_status],
                     ['43.75', '0', '100', 'failed']);
    assert.deepEqual(interactions(model), expected);
    // As sent: the platform keeps it in a form of its own.
    const made = await calls(tab);
    const sent = made.find((call) => call.name === 'LMSSetValue' && call.args[0] === 'cmi.core.session_time');
    const seconds = sessionSeconds(sent.args[1]);
    assert.ok(seconds > 0 && seconds <= (Date.now() - started) / 1000, `${seconds} s`);
    assert.equal(made.filter((call) => call.name === 'LMSCommit').length, 1);
    assert.equal(made.at(-1).name, 'LMSCommit');
    assert.ok(made.every((call) => call.error === '0'), JSON.stringify(made.filter((call) => call.error !== '0')));
    assert.equal(made.filter((call) => call.name === 'LMSFinish').length, 0, 'finished at the grade');

    await leave(tab);
    const finished = await calls(tab);
    assert.equal(finished.filter((call) => call.name === 'LMSFinish').length, 1);
    assert.equal(finished.length, made.length + 1);
    noCodeAsked(await allCalls(tab));
    assert.equal((await tab.evaluate(() => model())).core.lesson_status, 'failed');
    assert.deepEqual(tab.problems, []);
    await tab.close();
  });

  test('16 points with the API two frames up, past a frame of another origin: 100, passed', async () => {
    const tab = await platformTab(`via=two-up&middle=${encodeURIComponent(elsewhere.url)}`);
    await shown(tab);
    await scored(tab, tab, { wrongs: [0, 0, 0, 0], points: 16, score: '100', status: 'passed' });
    assert.deepEqual(elsewhere.served, ['/lms/frame.html']);
    await tab.close();
  });

  test('through window.opener: the platform opens the package in a window of its own', async () => {
    const tab = await platformTab('via=window');
    const open = await until('the Open button', () => tab.evaluate(() => {
      const box = document.querySelector('button')?.getBoundingClientRect();
      return box && { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    }));
    const win = await tab.popup(() => tab.click(open.x, open.y));
    await shown(win);
    await scored(tab, win, { wrongs: [1, 0, 2, 0], points: 13, score: '81.25', status: 'passed',
                             leaving: () => tab.evaluate(() => { window.opened.close(); }) });
    await tab.close();
  });

  test('left after question 2: incomplete, no score, no answers, finished once', async () => {
    const tab = await platformTab('via=frame');
    await shown(tab);
    await answer(tab);
    await answer(tab, { wrong: 1 });
    assert.ok((await shown(tab)).labels.includes('7 баллов'));
    await leave(tab);
    const model = await tab.evaluate(() => model());
    assert.deepEqual([model.core.lesson_status, model.core.score.raw], ['incomplete', '']);
    assert.deepEqual(interactions(model), []);
    assert.deepEqual((await calls(tab)).map((call) => call.name), [
      'LMSInitialize', 'LMSGetValue', 'LMSGetValue', 'LMSSetValue', 'LMSFinish']);
    await tab.close();
  });

  for (const mode of ['review', 'browse']) {
    test(`launched in ${mode} mode it reports nothing`, async () => {
      const tab = await platformTab(`via=frame&mode=${mode}`);
      await shown(tab);
      await wholeTest(tab, [0, 0, 0, 0]);
      assert.ok((await shown(tab)).labels.includes('5'));
      await leave(tab);
      assert.deepEqual((await calls(tab)).map((call) => call.name), ['LMSInitialize', 'LMSGetValue', 'LMSFinish']);
      await tab.close();
    });
  }

  test('a platform that throws at a value: the pupil still gets the grade, the platform the rest', async () => {
    const tab = await platformTab('via=frame&throw=cmi.core.score.raw');
    await shown(tab);
    await wholeTest(tab, [0, 0, 0, 3]);
    assert.ok((await shown(tab)).labels.includes('4'));
    const model = await tab.evaluate(() => model());
    assert.deepEqual([model.core.score.raw, model.core.lesson_status], ['', 'passed']);
    assert.equal(interactions(model).length, 16);
    assert.deepEqual(tab.problems, []);
    await tab.close();
  });

  test('with no API anywhere the test runs as ever, alone or in a frame', async () => {
    for (const url of [`${platform.url}/package/talvex.html`, `${platform.url}/lms/platform.html?via=frame&api=none`]) {
      const tab = await browser.open(url);
      await shown(tab);
      await wholeTest(tab, [0, 1, 0, 0]);
      const end = await shown(tab);
      assert.ok(end.labels.includes('15 баллов') && end.labels.includes('5'), end.labels.join('|'));
      assert.deepEqual(end.buttons, {});
      assert.deepEqual(tab.problems, []);
      await tab.close();
    }
  });

  test('no request leaves the package', () => {
    const asked = new Set(platform.served);
    assert.deepEqual([...asked].filter((url) => url.startsWith('/package/')).sort(),
                     ['/package/imsmanifest.xml', '/package/talvex.html']);
    for (const url of asked)
      assert.ok(['/lms/platform.html', '/scorm-again/scorm12.js'].includes(url) || url.startsWith('/package/'), url);
  });
});
