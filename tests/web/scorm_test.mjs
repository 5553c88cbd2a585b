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
// Every launch's calls of the attempt, error codes left out.
const attemptCalls = (tab) => tab.evaluate(() => window.allCalls().filter((call) => call.name !== 'LMSGetLastError'));
const named = (made, name, element) => made.filter((call) => call.name === name && (!element || call.args[0] === element));

// The result is sent once the grade is drawn: until its commit.
const committed = (tab) => until('the commit', async () => named(await calls(tab), 'LMSCommit').length > 0, 60);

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

// One question: New (unless it is opened), the missing amounts typed (the
// last `wrong` of them one too many), Check (or check()). Returns the four fields as checked and the right
// amounts.
async function answer(tab, { wrong = 0, before, opened = false, check } = {}) {
  if (!opened)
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
  await (check ? check() : press(tab, 'Проверить'));
  return { typed, right };
}

const units = ['bit', 'byte', 'kilobyte', 'megabyte'];

// The answers of whole questions, in order, as the platform should have
// them.
const asInteractions = (answers) => answers.flatMap(({ typed, right }, question) => [0, 1, 2, 3].map((row) => ({
  id: `q${question + 1}_${units[row]}`, type: 'numeric', student_response: typed[row], pattern: right[row],
  result: typed[row] === right[row] ? 'correct' : 'wrong',
})));

// A whole test; wrong per question. The answers as the platform should
// have them.
async function wholeTest(tab, wrongs, before) {
  const answers = [];
  for (const [question, wrong] of wrongs.entries())
    answers.push(await answer(tab, { wrong, before: question === 0 ? before : undefined }));
  return asInteractions(answers);
}

// A whole test played in the package's window, the result as the
// platform's tab has it, and the session finished once on leaving.
async function scored(tab, win, { wrongs, points, score, status, leaving }) {
  const expected = await wholeTest(win, wrongs);
  assert.ok((await shown(win)).labels.includes(`${points} баллов`));
  await committed(tab);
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
  const url = `${platform.url}/lms/platform.html?${query}`;
  const tab = await browser.open(url);
  await tab.evaluate(() => window.ready);
  tab.url = url;
  return tab;
}

// The platform's page opened again on the same attempt, as after a reload.
async function reload(tab) {
  await tab.goto(tab.url);
  await tab.evaluate(() => window.ready);
}

let attempts = 0;
const attempt = () => `attempt=${engine}-${Date.now()}-${++attempts}`;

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

// What the platform keeps of a score of so many points.
const percent = { 4: '25', 7: '43.75', 15: '93.75', 16: '100' };

// The platforms' ways, each row played whole: what the pupil sees on the
// way, and at the end what the platform holds. A row's play returns the
// answers the platform should have been told (none: it is told nothing)
// and the points.
const behaviours = [
  {
    name: 'left after question 2 by a reload, back, finished: one attempt, one score, the first visit\'s amounts',
    query: () => `via=frame&${attempt()}`,
    async play(tab) {
      const first = [await answer(tab), await answer(tab, { wrong: 1 })];
      const left = await shown(tab);
      await reload(tab);
      const back = await shown(tab);
      assert.deepEqual(back.fields.map((field) => field.value), left.fields.map((field) => field.value));
      assert.deepEqual(back.labels, left.labels);
      assert.deepEqual(Object.keys(back.buttons), ['Новый']);
      assert.equal(await tab.evaluate(() => [launches, model().core.entry].join()), '2,resume');
      return { answers: [...first, await answer(tab), await answer(tab)], points: 15 };
    },
  },
  {
    name: 'left in question 2 with fields typed: the same amount comes back, the typing does not',
    query: () => `via=frame&${attempt()}`,
    async play(tab) {
      const first = await answer(tab);
      await press(tab, 'Новый');
      const opened = await shown(tab);
      const given = opened.fields.findIndex((field) => field.value !== '');
      const typedIn = given === 0 ? 1 : 0;
      await tab.click(opened.fields[typedIn].at.x, opened.fields[typedIn].at.y);
      await tab.type('123');
      await reload(tab);
      const back = await shown(tab);
      assert.deepEqual(back.fields.map((field) => field.value), opened.fields.map((field) => field.value));
      assert.deepEqual(Object.keys(back.buttons), ['Проверить']);
      assert.ok(back.labels.includes('2)') && back.labels.includes('4 баллов'), back.labels.join('|'));
      return { answers: [first, await answer(tab, { opened: true }), await answer(tab), await answer(tab)], points: 16 };
    },
  },
  {
    name: 'the package alone reloaded on a platform that takes a second LMSInitialize',
    query: () => `via=frame&reinit=1&${attempt()}`,
    async play(tab) {
      const first = [await answer(tab), await answer(tab, { wrong: 1 })];
      await tab.evaluate(() => reloadPackage());
      await until('the second LMSInitialize', async () => named(await calls(tab), 'LMSInitialize').length === 2);
      const back = await shown(tab);
      assert.ok(back.labels.includes('2)') && back.labels.includes('7 баллов'), back.labels.join('|'));
      return { answers: [...first, await answer(tab), await answer(tab)], points: 15 };
    },
  },
  ...[[[0, 0, 0, 0], 16, '5', 'passed'], [[3, 3, 3, 3], 4, '2', 'failed']].map(([wrongs, points, grade, status]) => ({
    name: `${status}, then opened again: its end shown, nothing told`,
    query: () => `via=frame&${attempt()}`,
    async play(tab) {
      const told = await wholeTest(tab, wrongs);
      await committed(tab);
      await reload(tab);
      const end = await shown(tab);
      assert.ok(end.labels.includes(`${points} баллов`) && end.labels.includes(grade), end.labels.join('|'));
      assert.deepEqual(end.buttons, {});
      assert.deepEqual(await tab.evaluate(() => [model().core.lesson_status, model().core.entry]), [status, '']);
      assert.deepEqual(named(await calls(tab), 'LMSSetValue'), []);
      return { answers: null, points, kept: { status, score: percent[points], interactions: told } };
    },
  })),
  {
    name: 'passed before with a score, nothing of its test kept: its end by the score, nothing told',
    query: () => `via=frame&preset=${encodeURIComponent(JSON.stringify({
      core: { lesson_status: 'passed', entry: 'resume', score: { raw: '87.5' } } }))}`,
    async play(tab) {
      const end = await shown(tab);
      assert.ok(end.labels.includes('5'), end.labels.join('|'));
      assert.deepEqual(end.buttons, {});
      return { answers: null, points: 14, kept: { status: 'passed', score: '87.5', interactions: [] } };
    },
  },
  {
    name: 'passed before with nothing kept at all: a test that tells nothing',
    query: () => `via=frame&preset=${encodeURIComponent(JSON.stringify({ core: { lesson_status: 'passed', entry: 'resume' } }))}`,
    async play(tab) {
      await wholeTest(tab, [0, 0, 0, 0]);
      return { answers: null, points: 16, kept: { status: 'passed', score: '', interactions: [] } };
    },
  },
  ...['empty', 'null', 'stale', 'throws', 'missing'].map((kind) => ({
    name: `"true" answers with an error code ${kind}: the result all the same`,
    query: () => `via=frame&error=${kind}`,
    async play(tab) {
      const answers = [];
      for (let n = 0; n < 4; ++n)
        answers.push(await answer(tab));
      return { answers, points: 16 };
    },
  })),
  {
    name: 'answers that are no word: the error code decides',
    query: () => 'via=frame&say=undefined',
    async play(tab) {
      const answers = [];
      for (let n = 0; n < 4; ++n)
        answers.push(await answer(tab, { wrong: n === 3 ? 1 : 0 }));
      await committed(tab);
      assert.ok(named(await allCalls(tab), 'LMSGetLastError').length > 0);
      return { answers, points: 15 };
    },
  },
  {
    name: 'LMSInitialize answers "false" with error code 0: nothing more is told',
    query: () => 'via=frame&initialize=false',
    async play(tab) {
      await wholeTest(tab, [0, 0, 0, 0]);
      assert.deepEqual((await calls(tab)).map((call) => call.name), ['LMSInitialize']);
      return { answers: null, points: 16, unopened: true, kept: { status: 'not attempted', score: '', interactions: [] } };
    },
  },
  {
    name: 'the platform\'s page navigated away and back after question 2: the test goes on and is told',
    query: () => `via=frame&${attempt()}`,
    async play(tab, t) {
      const first = [await answer(tab), await answer(tab)];
      await tab.goto(`${platform.url}/lms/frame.html?src=about%3Ablank`);
      await tab.back();
      await until('the platform back', async () => {
        try {
          return await tab.evaluate(() => window.ready && location.pathname === '/lms/platform.html');
        } catch {
          return false; // between the pages
        }
      });
      const back = await shown(tab);
      assert.ok(back.labels.includes('2)') && back.labels.includes('8 баллов'), back.labels.join('|'));
      const [cached, made] = await tab.evaluate(() => [restoredFromCache, allCalls().map((call) => call.name)]);
      t.diagnostic(cached ? 'restored from the back/forward cache' : 'loaded again, not from the cache');
      // Kept in the cache: committed, never finished, one session.
      if (cached) {
        assert.deepEqual(made.filter((name) => ['LMSInitialize', 'LMSCommit', 'LMSFinish'].includes(name)),
                         ['LMSInitialize', 'LMSCommit']);
        assert.equal(await tab.evaluate(() => model().core.exit), 'suspend');
      }
      return { answers: [...first, await answer(tab), await answer(tab)], points: 16 };
    },
  },
  {
    name: 'a platform taking 200 ms a call: the grade shows before the result is told',
    query: () => 'via=frame&slow=200',
    async play(tab, t) {
      const answers = [await answer(tab), await answer(tab), await answer(tab)];
      const last = await answer(tab, {
        check: async () => {
          // In the package's own time: from the press to the frame that
          // draws the grade.
          await tab.evaluate(() => {
            const win = sco();
            window.timing = {};
            win.document.addEventListener('pointerdown', () => { timing.pressed = win.performance.now(); },
                                          { capture: true, once: true });
            const seen = new win.MutationObserver(() => {
              if (![...win.document.querySelectorAll('.client .label')].some((label) => label.textContent === '5'))
                return;
              seen.disconnect();
              win.requestAnimationFrame(() => {
                timing.drawn = win.performance.now() - timing.pressed;
                timing.committed = calls.some((call) => call.name === 'LMSCommit');
              });
            });
            seen.observe(win.document.body, { subtree: true, childList: true, characterData: true });
          });
          await press(tab, 'Проверить');
          const timing = await until('the grade drawn', () => tab.evaluate(() => 'drawn' in timing && timing), 120);
          t.diagnostic(`the grade drawn ${Math.round(timing.drawn)} ms after the press`);
          assert.equal(timing.committed, false);
        },
      });
      return { answers: [...answers, last], points: 16 };
    },
  },
];

describe(`platforms in their ways, in ${engine}`, () => {
  for (const row of behaviours) {
    test(row.name, async (t) => {
      const tab = await platformTab(row.query());
      await shown(tab);
      const { answers, points, kept, unopened } = await row.play(tab, t);
      const end = await shown(tab);
      assert.ok(end.labels.includes(`${points} баллов`), end.labels.join('|'));
      if (answers)
        await committed(tab);
      if (!unopened)
        await leave(tab);
      const model = await tab.evaluate(() => model());
      const made = await attemptCalls(tab);
      if (answers) {
        assert.deepEqual([model.core.score.raw, model.core.lesson_status],
                         [percent[points], points >= 8 ? 'passed' : 'failed']);
        assert.deepEqual(interactions(model), asInteractions(answers));
        assert.equal(named(made, 'LMSSetValue', 'cmi.core.score.raw').length, 1, 'one score');
        // Each session finished once, the last as the pupil left.
        const launch = await calls(tab);
        assert.equal(named(launch, 'LMSFinish').length, named(launch, 'LMSInitialize').length);
        assert.equal(launch.at(-1).name, 'LMSFinish');
      } else {
        assert.deepEqual([model.core.lesson_status, model.core.score.raw, interactions(model)],
                         [kept.status, kept.score, kept.interactions]);
      }
      assert.deepEqual(tab.problems, []);
      await tab.close();
    });
  }
});

describe(`the SCORM 1.2 package in ${engine}`, () => {
  test('7 points, with a refusal and an error box on the way: 43.75, failed, every answer, one commit, finished on leaving', async () => {
    const started = Date.now();
    const tab = await platformTab('via=frame');
    await shown(tab);
    assert.deepEqual((await calls(tab)).map((call) => [call.name, ...call.args]), [
      ['LMSInitialize', ''], ['LMSGetValue', 'cmi.core.lesson_mode'], ['LMSGetValue', 'cmi.core.lesson_status'],
      ['LMSGetValue', 'cmi.suspend_data'], ['LMSSetValue', 'cmi.core.lesson_status', 'incomplete']]);

    const expected = await wholeTest(tab, [0, 3, 3, 3], async (fields, given) => {
      await until('the question kept', async () => named(await calls(tab), 'LMSSetValue', 'cmi.suspend_data').length);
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

    await committed(tab);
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

  test('left after question 2: incomplete, no score, no answers, kept for a return, finished once', async () => {
    const tab = await platformTab('via=frame');
    await shown(tab);
    await answer(tab);
    await answer(tab, { wrong: 1 });
    assert.ok((await shown(tab)).labels.includes('7 баллов'));
    await leave(tab);
    const model = await tab.evaluate(() => model());
    assert.deepEqual([model.core.lesson_status, model.core.score.raw, model.core.exit], ['incomplete', '', 'suspend']);
    assert.match(model.suspend_data, /^talvex1\|2\|/);
    assert.deepEqual(interactions(model), []);
    const made = await calls(tab);
    assert.deepEqual(made.map((call) => call.name).filter((name, n, all) => name !== all[n - 1]),
                     ['LMSInitialize', 'LMSGetValue', 'LMSSetValue', 'LMSFinish']);
    assert.deepEqual([...new Set(named(made, 'LMSSetValue').map((call) => call.args[0]))],
                     ['cmi.core.lesson_status', 'cmi.suspend_data', 'cmi.core.exit', 'cmi.core.session_time']);
    await tab.close();
  });

  for (const mode of ['review', 'browse']) {
    test(`launched in ${mode} mode it reports nothing`, async () => {
      const tab = await platformTab(`via=frame&mode=${mode}`);
      await shown(tab);
      await wholeTest(tab, [0, 0, 0, 0]);
      assert.ok((await shown(tab)).labels.includes('5'));
      await leave(tab);
      assert.deepEqual((await calls(tab)).map((call) => call.name),
                       ['LMSInitialize', 'LMSGetValue', 'LMSGetValue', 'LMSGetValue', 'LMSFinish']);
      await tab.close();
    });
  }

  test('a platform that throws at a value: the pupil still gets the grade, the platform the rest', async () => {
    const tab = await platformTab('via=frame&throw=cmi.core.score.raw');
    await shown(tab);
    await wholeTest(tab, [0, 0, 0, 3]);
    assert.ok((await shown(tab)).labels.includes('4'));
    await committed(tab);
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
      // Firefox asks for the platform's icon itself once its page comes
      // back from the back/forward cache.
      assert.ok(['/lms/platform.html', '/lms/frame.html', '/scorm-again/scorm12.js', '/favicon.ico'].includes(url) ||
                url.startsWith('/package/'), url);
  });
});
