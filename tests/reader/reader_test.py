#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A blind pupil's whole test, by keyboard, with Orca listening.

    reader_test.py qt|chromium|firefox PROGRAM-OR-PAGE FOLDER

Takes one test of four questions with one refusal, one error box, right
and wrong answers; writes what Orca said, step by step, to
FOLDER/transcript.txt, then judges it: what a sighted pupil sees must be
heard, once, at the moment it appears, with nothing a pupil would have to
learn to ignore. The program's state is read through the accessibility
tree only to know the right answers; what is judged is what was said."""

import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session  # noqa: E402

UNITS = ["бит", "байт", "килобайт", "мегабайт"]
FACTORS = [8 * 1024 * 1024, 1024 * 1024, 1024, 1]
TITLE = "Тест Тальвекс"
HINT = "Используй калькулятор"


class Transcript:
    """What the pupil did, each step followed by what was said after it."""

    def __init__(self, session):
        self.session = session
        self.steps = []  # (name, kind, [utterances])
        self.seen = len(session.utterances())  # Orca's own greeting

    def step(self, name, kind, act):
        act()
        self.session.wait_quiet()
        said = self.session.utterances()
        self.steps.append((name, kind, said[self.seen:]))
        self.seen = len(said)

    def text(self):
        lines = []
        for name, _, said in self.steps:
            lines.append(f"» {name}")
            lines.extend(f"    {line}" for line in said)
        return "\n".join(lines) + "\n"


class Tree:
    """The program's answer fields as the accessibility tree shows them."""

    def __init__(self, engine):
        import pyatspi
        self.pyatspi = pyatspi
        self.engine = engine

    def _applications(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        wanted = {"qt": ("Тальвекс",), "chromium": ("Chromium", "chromium"),
                  "firefox": ("Firefox", "firefox-esr")}[self.engine]
        return [app for app in desktop if app is not None and app.name in wanted]

    def fields(self):
        """The four answer fields, top to bottom; none while they are not
        all there yet."""
        for app in self._applications():
            for found in self._pages(app):
                if len(found) == 4:
                    extent = lambda node: node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS).y
                    return sorted(found, key=extent)
        return []

    def _pages(self, app):
        """The fields of each page (in a browser, not the address bar's nor
        another tab's), or of the program's window."""
        pages = {}

        def walk(node, depth, page):
            if node is None or depth > 60:
                return
            try:
                role = node.getRole()
            except Exception:
                return
            if role == self.pyatspi.ROLE_DOCUMENT_WEB:
                page = node
            if page is not None and role in (self.pyatspi.ROLE_ENTRY, self.pyatspi.ROLE_TEXT):
                pages.setdefault(page, []).append(node)
                return
            for child in node:
                walk(child, depth + 1, page)
        walk(app, 0, app if self.engine == "qt" else None)
        return list(pages.values())

    def values(self):
        values = []
        for node in self.fields():
            text = node.queryText()
            values.append(text.getText(0, text.characterCount))
        return values

    def wait_fields(self, seconds=90):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if len(self.fields()) == 4:
                return
            time.sleep(0.3)
        raise RuntimeError("the four answer fields never showed in the accessibility tree")


def start_target(session, engine, target):
    if engine == "qt":
        env = dict(session.env, QT_QPA_PLATFORM="xcb")
        session.spawn("program", [target], env=env)
    elif engine == "chromium":
        profile = os.path.join(session.folder, "chromium-profile")
        # Chromium refuses to start as root with its sandbox on.
        as_root = ["--no-sandbox"] if os.geteuid() == 0 else []
        session.spawn("program", ["chromium", "--force-renderer-accessibility", "--no-first-run",
                                  "--no-default-browser-check", "--disable-gpu", *as_root,
                                  "--disable-features=Translate", "--lang=ru",
                                  "--user-data-dir=" + profile, "--window-size=900,700",
                                  "file://" + os.path.abspath(target)])
    elif engine == "firefox":
        profile = os.path.join(session.folder, "firefox-profile")
        os.makedirs(profile)
        with open(os.path.join(profile, "user.js"), "w") as f:
            for pref in ('"browser.shell.checkDefaultBrowser", false', '"datareporting.policy.dataSubmissionEnabled", false',
                         '"browser.aboutwelcome.enabled", false', '"startup.homepage_welcome_url", "about:blank"',
                         '"browser.startup.homepage_override.mstone", "ignore"', '"toolkit.telemetry.reportingpolicy.firstRun", false',
                         '"browser.tabs.warnOnClose", false', '"app.update.disabledForTesting", true',
                         '"browser.startup.page", 0', '"browser.newtabpage.enabled", false'):
                f.write(f"user_pref({pref});\n")
        session.spawn("program", ["firefox-esr", "--no-remote", "--profile", profile, "--new-instance",
                                  "file://" + os.path.abspath(target)])
    else:
        raise SystemExit(f"unknown engine {engine}")


def take_test(t, tree):
    """The whole test, into the transcript t. Returns what the pupil should
    have heard at each step."""
    session = t.session
    tree.wait_fields()
    t.step("the window opens", "start", lambda: None)
    expected = {"score": 0, "questions": []}

    def given():
        values = tree.values()
        for row, value in enumerate(values):
            if value:
                return row, int(value) // FACTORS[row]
        raise RuntimeError(f"no amount given: {values}")

    def new_question(number):
        t.step("Space on «Новый»", f"question {number}", lambda: session.keys("space"))
        row, megabytes = given()
        answers = [megabytes * factor for factor in FACTORS]
        return row, answers

    def check(number, verdicts, given):
        expected["score"] += sum(verdicts)
        t.step("Space on «Проверить»", f"check {number}", lambda: session.keys("space"))
        expected["questions"].append({"verdicts": verdicts, "score": expected["score"], "given": given})

    def typed(text, row, holds=None):
        t.step(f"types {text}", "type", lambda: session.type(text))
        shown = tree.values()[row]
        want = (holds or text).replace(".", ",")
        if shown != want:
            raise AssertionError(f"typed {text!r} into {UNITS[row]}, the field holds {shown!r}")

    def tab(shift=False):
        t.step("Shift+Tab" if shift else "Tab", "move", lambda: session.keys("shift+Tab" if shift else "Tab"))

    def box_then_put_right(kind, row, answer):
        """From Check: a box, OK, back up to the field (Check, megabytes,
        then it) to type its answer anew, on to Check."""
        t.step("Space on «Проверить»", kind, lambda: session.keys("space"))
        t.step("Enter on «OK»", "box closed", lambda: session.keys("Return"))
        tab(shift=True)
        tab(shift=True)
        typed(str(answer), row)
        tab()
        tab()

    # Question 1: bits given; kilobytes left empty (refused), then wrong.
    row, a = new_question(1)
    typed(str(a[1]), 1)
    tab()
    tab()
    typed(str(a[3]), 3)
    tab()
    box_then_put_right("refusal", 2, a[2] + 1)
    check(1, [True, True, False, True], (row, a[row]))

    # Question 2: bytes given; a fraction (the error box), then put right.
    row, a = new_question(2)
    typed(str(a[0]), 0)
    tab()
    tab()
    # The full stop on its own, as a pupil stops to look: what is said of
    # it would be cut short by the next key's echo.
    typed(str(a[2]), 2)
    typed(".", 2, f"{a[2]}.")
    typed("5", 2, f"{a[2]}.5")
    tab()
    typed(str(a[3]), 3)
    tab()
    box_then_put_right("error", 2, a[2])
    check(2, [True, True, True, True], (row, a[row]))

    # Question 3: kilobytes given; bits and bytes wrong.
    row, a = new_question(3)
    typed(str(a[0] + 8), 0)
    tab()
    typed(str(a[1] * 2), 1)
    tab()
    tab()
    typed(str(a[3]), 3)
    tab()
    check(3, [False, False, True, True], (row, a[row]))

    # Question 4: megabytes given; all right.
    row, a = new_question(4)
    typed(str(a[0]), 0)
    tab()
    typed(str(a[1]), 1)
    tab()
    typed(str(a[2]), 2)
    tab()
    tab()
    check(4, [True, True, True, True], (row, a[row]))
    return expected


def judge(t, expected, engine):
    """What went wrong, in the pupil's terms; empty when nothing did."""
    faults = []
    steps = t.steps
    everything = " ".join(line for _, _, said in steps for line in said)
    low = everything.lower()

    def heard(kind):
        return [(name, " ".join(said)) for name, k, said in steps if k == kind]

    # 1. At start: the window's title and «Новый».
    start = heard("start")[0][1]
    for want in (TITLE, "Новый"):
        if want not in start:
            faults.append(f"at start «{want}» is not said: {start!r}")

    # 2. Each question: its number, the focused field, the given amount once.
    for number, q in enumerate(expected["questions"], 1):
        said = heard(f"question {number}")[0][1]
        row, amount = q["given"]
        if not re.search(rf"вопрос {number}\b", said, re.IGNORECASE):
            faults.append(f"question {number}: its number is not said: {said!r}")
        if not any(unit in said for unit in UNITS):
            faults.append(f"question {number}: the focused field is not named: {said!r}")
        count = len(re.findall(rf"(?<!\d){amount}(?!\d)", re.sub(r"(?i)вопрос \d+ из \d+", "", said)))
        if count != 1:
            faults.append(f"question {number}: the given {amount} is said {count} times: {said!r}")

    # 3. Every number said is one the pupil typed or was shown, whole.
    known = set()
    for name, kind, _ in steps:
        if kind == "type":
            known.add(name.split(" ", 1)[1].replace(".", ","))
    for q in expected["questions"]:
        known.add(str(q["given"][1]))
        known.add(str(q["score"]))
    numbers = set(re.findall(r"\d{3,}", everything))
    typed_parts = {part for k in known for part in re.findall(r"\d+", k)}
    revealed = numbers - typed_parts
    for n in sorted(revealed):
        # A revealed amount is a whole number of megabytes in some unit.
        if not any(int(n) % f == 0 and 1 <= int(n) // f <= 10 for f in FACTORS):
            faults.append(f"«{n}» is said, which is no amount on the screen (a number cut short?)")

    # 4, 5. After each check: the score and each answer's verdict; the grade.
    for number, q in enumerate(expected["questions"], 1):
        said = heard(f"check {number}")[0][1]
        if f"{q['score']} баллов" not in said:
            faults.append(f"check {number}: «{q['score']} баллов» is not said: {said!r}")
        for unit, right in zip(UNITS, q["verdicts"]):
            verdict = "верно" if right else "неверно"
            if not re.search(rf"(?<![а-я]){unit} {verdict}\b", said):
                faults.append(f"check {number}: «{unit} {verdict}» is not said: {said!r}")
    last = heard("check 4")[0][1]
    if "оценка 4" not in last.lower():
        faults.append(f"after the last check the grade is not said as «оценка 4»: {last!r}")

    # 6. Each box: its text once, then OK; after it closes, where the focus is.
    for kind, text in (("refusal", "Заполни все поля"), ("error", "is not a valid integer value")):
        said = heard(kind)[0][1]
        if said.count(text) != 1:
            faults.append(f"the {kind} box's text is said {said.count(text)} times: {said!r}")
        elif not re.search(r"\b(OK|ОК)\b", said[said.index(text):]):
            faults.append(f"the {kind} box's OK is not said after its text: {said!r}")
    for _, said in heard("box closed"):
        if "Проверить" not in said:
            faults.append(f"after a box closes the focus («Проверить») is not said: {said!r}")

    # 7. The hint, once, with the first question.
    if everything.count(HINT) != 1 or HINT not in heard("question 1")[0][1]:
        faults.append(f"the hint is said {everything.count(HINT)} times, "
                      f"{'' if HINT in heard('question 1')[0][1] else 'not '}with the first question")

    # 8. Nothing a pupil must learn to ignore.
    # (Orca's own "focus mode" and "browse mode" as the focus moves between
    # a page's fields and buttons are what it says on every page.)
    for noise in ("заголовок", "уровень", "ссылка"):
        if noise in low:
            faults.append(f"«{noise}» is said")
    for name, kind, said in steps:
        text = " ".join(said)
        # Typing over a selection ends it, which the pupil is told.
        if kind == "type" or "не выделен" not in text:
            continue
        # Orca follows a page's selection from field to field in Firefox:
        # the select-all that Tab gives a filled field (as on the desktop)
        # ends the one of the field left, which it reports after the new
        # field. Nothing the page can send changes that.
        if engine == "firefox" and kind == "move" and re.search(r"выделен\. .*Текст не выделен", text):
            continue
        faults.append(f"after «{name}» «не выделен» is said: {text!r}")
    # A full stop typed is echoed as the key it is; the pupil must also hear
    # that the field took a comma.
    for name, kind, said in steps:
        if kind == "type" and "." in name:
            heard_text = " ".join(said)
            if "точка" in heard_text and "запятая" not in heard_text[heard_text.index("точка"):]:
                faults.append(f"after «{name}» «точка» is said, not that the field took «запятая»")
    for name, kind, said in steps:
        if kind == "type":
            continue
        repeated = {line for line in said if said.count(line) > 1 and len(line) > 3}
        if repeated:
            faults.append(f"after «{name}» said more than once: {sorted(repeated)}")
    return faults


def main():
    engine, target, folder = sys.argv[1:4]
    # Ended from outside (a timeout, Ctrl+C), the run still ends what it
    # started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    cache = os.environ.get("TALVEX_READER_CACHE", os.path.join(os.path.dirname(folder) or ".", "locale"))
    session = Session(folder, cache)
    started = time.monotonic()
    transcript = None
    try:
        session.start()
        os.environ.update(session.env)  # this script's own look at the tree
        transcript = Transcript(session)
        start_target(session, engine, target)
        expected = take_test(transcript, Tree(engine))
        faults = judge(transcript, expected, engine)
    except (AssertionError, RuntimeError) as failure:
        faults = [f"the test could not go on: {failure}"]
    finally:
        session.stop()
    if transcript:
        text = transcript.text()
        with open(os.path.join(folder, "transcript.txt"), "w") as f:
            f.write(text)
        print(text)
    print(f"{engine}: a whole test in {time.monotonic() - started:.0f} s")
    for fault in faults:
        print(f"FAULT ({engine}): {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
