#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Judges random pupils: every back end's screen after every step must be
the recording back end's. On a difference it prints the seed, the step, the
actions so far, both screens, and the fewest actions that still show it.

  judge.py --reference 'CMD' --backend NAME='CMD' [--backend ...]
           --seeds FIRST:COUNT --steps N [--jobs J] [--budget SECONDS]

Each CMD is a random_pupils program (with whatever runs it: Wine, a
browser's runner), given its arguments after the ones in CMD."""

import argparse
import os
import shlex
import signal
import subprocess
import sys
import urllib.parse
import time
from concurrent.futures import ThreadPoolExecutor


def parse(output):
    """Sessions by seed: each a list of (action, screen), the screen whole."""
    sessions, conventions = {}, ""
    steps = screen = None
    for line in output.splitlines():
        if line.startswith("conventions"):
            conventions = line.split(" ", 1)[1] if " " in line else ""
        elif line.startswith("session "):
            steps = sessions.setdefault(int(line.split()[1]), [])
            screen = {}
        elif line.startswith("step "):
            screen = dict(screen)
            screen.pop("fault", None)
            steps.append((line.split(" ", 2)[2], screen))
        elif line.startswith("  ") and steps is not None:
            what, _, shown = line[2:].partition(": ")
            if what == "fault":
                screen["fault"] = screen.get("fault", "") + shown + "; "
            else:
                screen[what] = shown
    return sessions, conventions


def run(command, arguments, timeout=600):
    # In a process group of its own, ended whole on a timeout or an
    # interrupt: a page's runner leaves its browser running otherwise.
    with subprocess.Popen(shlex.split(command) + arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          encoding="utf-8", errors="replace", start_new_session=True) as process:
        try:
            stdout, stderr = process.communicate(timeout=timeout)
        except BaseException:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            raise
    done = subprocess.CompletedProcess(process.args, process.returncode, stdout, stderr)
    if done.returncode != 0:
        raise RuntimeError(f"{command} {' '.join(arguments)} ended with {done.returncode}:\n{done.stdout[-1500:]}\n{done.stderr[-3000:]}")
    return done


def replay(command, seed, actions, extra=()):
    # On the command line: a page has no files to read.
    script = urllib.parse.quote(f"seed {seed}\n" + "".join(a + "\n" for a in actions))
    sessions, _ = parse(run(command, ["--replay-text", script, *extra], timeout=300).stdout)
    return sessions.get(seed, [])


def first_difference(reference, other):
    for index, (mine, theirs) in enumerate(zip(reference, other)):
        if mine != theirs:
            return index
    if len(reference) != len(other):
        return min(len(reference), len(other))
    return None


def well_formed(actions):
    """As a pupil's hands make them: a key that goes down repeats and comes
    up, with the modifiers it went down with, before anything else happens,
    and a double click's second press follows its first."""
    held = None
    for index, action in enumerate(actions):
        verb, _, rest = action.partition(" ")
        key = rest.split("+")[-1]
        if held is not None and not ((verb == "repeat" and key == held.split("+")[-1]) or (verb == "up" and rest == held)):
            return False
        if verb == "down":
            held = rest
        elif verb in ("repeat", "up") and held is None:
            return False
        elif verb == "up":
            held = None
        elif verb == "dblclick" and (index == 0 or actions[index - 1] != "click " + rest):
            return False
    return True


def shrink(differs, actions, budget):
    """The fewest actions for which differs() still holds (delta debugging),
    within a time budget."""
    deadline = time.monotonic() + budget
    chunk = max(1, len(actions) // 2)
    while chunk >= 1 and time.monotonic() < deadline:
        removed = False
        start = 0
        while start < len(actions) and time.monotonic() < deadline:
            candidate = actions[:start] + actions[start + chunk:]
            if candidate and well_formed(candidate) and differs(candidate):
                actions = candidate
                removed = True
            else:
                start += chunk
        if not removed:
            chunk //= 2
    return actions


def show(screen, other):
    lines = []
    for what in sorted(set(screen) | set(other), key=lambda w: list(screen).index(w) if w in screen else 99):
        mark = " " if screen.get(what) == other.get(what) else "*"
        lines.append(f"   {mark} {what}: {screen.get(what, '(none)')}")
    return "\n".join(lines)


def judge_sessions(name, command, reference_command, sessions, conventions, options):
    """Prints each session that differs from the reference's, shrunk; the
    number of them."""
    extra = ["--conventions", conventions] if conventions else []
    seeds = sorted(sessions)
    if not seeds:
        return 0
    reference = parse(run(reference_command, ["--seeds", f"{seeds[0]}:{seeds[-1] - seeds[0] + 1}",
                                              "--steps", options.steps, *extra]).stdout)[0]
    differences = 0
    for seed in seeds:
        mine, theirs = reference.get(seed, []), sessions[seed]
        at = first_difference(mine, theirs)
        if at is None:
            continue
        differences += 1
        actions = [action for action, _ in mine[1:at + 1]]
        print(f"\n{name}: seed {seed} differs at step {at} ({mine[at][0] if at < len(mine) else '?'})")
        print("  actions so far:\n" + "".join(f"    {a}\n" for a in actions))
        if at < len(mine) and at < len(theirs):
            print("  recording back end:\n" + show(mine[at][1], theirs[at][1]))
            print(f"  {name}:\n" + show(theirs[at][1], mine[at][1]))

        def differs(candidate):
            return first_difference(replay(reference_command, seed, candidate, extra),
                                    replay(command, seed, candidate)) is not None

        shrunk = shrink(differs, actions, options.shrink_seconds)
        print(f"  shrunk to {len(shrunk)} actions (seed {seed}):\n" + "".join(f"    {a}\n" for a in shrunk))
        mine, theirs = replay(reference_command, seed, shrunk, extra), replay(command, seed, shrunk)
        at = first_difference(mine, theirs)
        if at is not None and at < len(mine) and at < len(theirs):
            print("  recording back end:\n" + show(mine[at][1], theirs[at][1]))
            print(f"  {name}:\n" + show(theirs[at][1], mine[at][1]))
        sys.stdout.flush()
    return differences


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reference", required=True)
    parser.add_argument("--backend", action="append", default=[], metavar="NAME=CMD")
    parser.add_argument("--seeds", default="1:20")
    parser.add_argument("--steps", default="60")
    parser.add_argument("--jobs", type=int, default=1, help="processes per back end, each a share of the seeds")
    parser.add_argument("--budget", type=float, default=0,
                        help="seconds to play for, in rounds of --round sessions a process, the seeds from FIRST on")
    parser.add_argument("--round", type=int, default=50)
    parser.add_argument("--shrink-seconds", type=float, default=120)
    options = parser.parse_args()
    first, count = (int(n) for n in options.seeds.split(":"))
    backends = dict(b.split("=", 1) for b in options.backend)
    if not backends:
        backends = {"recording": options.reference}

    def play(command, start, n):
        done = run(command, ["--seeds", f"{start}:{n}", "--steps", options.steps])
        sessions, conventions = parse(done.stdout)
        figures = [line for line in (done.stderr + "\n" + done.stdout).splitlines() if line.startswith("sessions ")]
        return sessions, conventions, figures

    failed = False
    with ThreadPoolExecutor(max_workers=2 * options.jobs) as pool:
        for name, command in backends.items():
            started = time.monotonic()
            totals = {"sessions": 0, "steps": 0, "seconds": 0.0, "differences": 0, "faults": 0}
            next_seed, left = first, count
            # One round, or rounds until the budget is spent.
            while left > 0 and (not options.budget or time.monotonic() - started < options.budget):
                share = options.round if options.budget else (left + options.jobs - 1) // options.jobs
                parts = []
                for _ in range(options.jobs):
                    n = min(share, left)
                    if n > 0:
                        parts.append(pool.submit(play, command, next_seed, n))
                        next_seed, left = next_seed + n, left - n
                round_seconds = 0.0
                for future in parts:
                    sessions, conventions, figures = future.result()
                    for line in figures:
                        words = line.split()
                        totals["sessions"] += int(words[1])
                        totals["steps"] += int(words[3])
                        round_seconds = max(round_seconds, float(words[5]))
                    faults = [(seed, i, step[1]["fault"]) for seed, steps in sessions.items()
                              for i, step in enumerate(steps) if "fault" in step[1]]
                    for seed, step, fault in faults[:5]:
                        print(f"\n{name}: seed {seed} step {step}: {fault}")
                    totals["faults"] += len(faults)
                    if command != options.reference:
                        totals["differences"] += judge_sessions(name, command, options.reference, sessions,
                                                                conventions, options)
                totals["seconds"] += round_seconds
            failed = failed or totals["differences"] > 0 or totals["faults"] > 0
            rate = totals["steps"] / totals["seconds"] if totals["seconds"] else 0
            print(f"{name}: sessions {totals['sessions']} steps {totals['steps']} "
                  f"steps/s {rate:.0f} ({options.jobs} processes) differences {totals['differences']} "
                  f"faults {totals['faults']}")
            sys.stdout.flush()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
