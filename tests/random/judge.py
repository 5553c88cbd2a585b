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
import shlex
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
    done = subprocess.run(shlex.split(command) + arguments, capture_output=True, encoding="utf-8", errors="replace",
                          timeout=timeout)
    if done.returncode != 0:
        raise RuntimeError(f"{command} {' '.join(arguments)} ended with {done.returncode}:\n{done.stderr[-3000:]}")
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
    up before anything else happens, and a double click's second press
    follows its first."""
    held = None
    for index, action in enumerate(actions):
        verb, _, rest = action.partition(" ")
        key = rest.split("+")[-1]
        if held is not None and not (verb in ("repeat", "up") and key == held):
            return False
        if verb == "down":
            held = key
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--reference", required=True)
    parser.add_argument("--backend", action="append", default=[], metavar="NAME=CMD")
    parser.add_argument("--seeds", default="1:20")
    parser.add_argument("--steps", default="60")
    parser.add_argument("--jobs", type=int, default=1, help="processes per back end, each a share of the seeds")
    parser.add_argument("--budget", type=float, default=0, help="seconds each process plays sessions for")
    parser.add_argument("--shrink-seconds", type=float, default=120)
    options = parser.parse_args()
    first, count = (int(n) for n in options.seeds.split(":"))
    backends = dict(b.split("=", 1) for b in options.backend)
    if not backends:
        backends = {"recording": options.reference}

    def play(command, part):
        share = (count + options.jobs - 1) // options.jobs
        start = first + part * share
        n = max(0, min(share, first + count - start))
        if n == 0:
            return {}, "", ""
        arguments = ["--seeds", f"{start}:{n}", "--steps", options.steps]
        if options.budget:
            arguments += ["--budget", str(options.budget)]
        done = run(command, arguments, timeout=max(600, options.budget * 3))
        sessions, conventions = parse(done.stdout)
        figures = [line for line in done.stdout.splitlines() if line.startswith("sessions ")]
        return sessions, conventions, done.stderr + "\n" + "\n".join(figures)

    failed = False
    with ThreadPoolExecutor(max_workers=options.jobs * (len(backends) + 1)) as pool:
        runs = {name: [pool.submit(play, command, part) for part in range(options.jobs)]
                for name, command in backends.items()}
        for name, futures in runs.items():
            command = backends[name]
            sessions, conventions, figures = {}, "", {"sessions": 0, "steps": 0, "seconds": 0.0}
            for future in futures:
                part, conventions, stderr = future.result()
                sessions.update(part)
                # A page's runner prints what the program wrote to either.
                for line in stderr.splitlines():
                    words = line.split()
                    if words[:1] == ["sessions"]:
                        figures["sessions"] += int(words[1])
                        figures["steps"] += int(words[3])
                        figures["seconds"] = max(figures["seconds"], float(words[5]))
            extra = ["--conventions", conventions] if conventions else []
            faults = [(seed, i, s[1]["fault"]) for seed, steps in sessions.items()
                      for i, s in enumerate(steps) if "fault" in s[1]]
            differences = 0
            if name != "recording" or command != options.reference:
                # The reference played with this back end's declared conventions.
                seeds = sorted(sessions)
                arguments = ["--seeds", f"{seeds[0]}:{seeds[-1] - seeds[0] + 1}", "--steps", options.steps,
                             *extra] if seeds else None
                reference = parse(run(options.reference, arguments).stdout)[0] if seeds else {}
                for seed in seeds:
                    mine, theirs = reference.get(seed, []), sessions[seed]
                    at = first_difference(mine, theirs)
                    if at is None:
                        continue
                    differences += 1
                    failed = True
                    actions = [action for action, _ in mine[1:at + 1]]
                    print(f"\n{name}: seed {seed} differs at step {at} ({mine[at][0] if at < len(mine) else '?'})")
                    print("  actions so far:\n" + "".join(f"    {a}\n" for a in actions))
                    if at < len(mine) and at < len(theirs):
                        print("  recording back end:\n" + show(mine[at][1], theirs[at][1]))
                        print(f"  {name}:\n" + show(theirs[at][1], mine[at][1]))

                    def differs(candidate):
                        return first_difference(replay(options.reference, seed, candidate, extra),
                                                replay(command, seed, candidate)) is not None

                    shrunk = shrink(differs, actions, options.shrink_seconds)
                    print(f"  shrunk to {len(shrunk)} actions (seed {seed}):\n" + "".join(f"    {a}\n" for a in shrunk))
                    mine, theirs = replay(options.reference, seed, shrunk, extra), replay(command, seed, shrunk)
                    at = first_difference(mine, theirs)
                    if at is not None and at < len(mine) and at < len(theirs):
                        print("  recording back end:\n" + show(mine[at][1], theirs[at][1]))
                        print(f"  {name}:\n" + show(theirs[at][1], mine[at][1]))
                    sys.stdout.flush()
            for seed, step, fault in faults[:5]:
                failed = True
                print(f"\n{name}: seed {seed} step {step}: {fault}")
            rate = figures["steps"] / figures["seconds"] if figures["seconds"] else 0
            print(f"{name}: sessions {figures['sessions']} steps {figures['steps']} "
                  f"steps/s {rate:.0f} ({options.jobs} processes) differences {differences} "
                  f"faults {len(faults)}")
            sys.stdout.flush()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
