# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's session: a virtual display with a window manager, the
accessibility bus, a private speech-dispatcher whose only voice writes
what it is given to a file, Orca, and the program under test. Everything
runs inside the run's own folder and ends with it."""

import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
QUIET = 0.8  # seconds without a new utterance: Orca has finished


def _wait_for(what, ready, seconds=20.0):
    deadline = time.monotonic() + seconds
    while not ready():
        if time.monotonic() > deadline:
            raise RuntimeError(f"did not start: {what}")
        time.sleep(0.05)


def russian_locale(cache):
    """A ru_RU.UTF-8 locale for Orca's own words, compiled once into cache
    (LOCPATH), so the machine needs no Russian locale of its own."""
    target = os.path.join(cache, "ru_RU.UTF-8")
    if not os.path.isdir(target):
        os.makedirs(cache, exist_ok=True)
        subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", target], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.isdir(target):
            raise RuntimeError("localedef could not make ru_RU.UTF-8")
    return cache


class Session:
    def __init__(self, folder, locale_cache):
        folder = os.path.abspath(folder)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        self.folder = folder
        self.processes = []
        self.speech_log = os.path.join(folder, "speech.log")
        open(self.speech_log, "w").close()
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        for d in (home, runtime):
            os.makedirs(d, mode=0o700)
        self.env = dict(os.environ)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                    "SPEECHD_ADDRESS", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(key, None)
        self.env.update({
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
            "LANG": "ru_RU.UTF-8",
            "LANGUAGE": "ru",
            "LC_ALL": "ru_RU.UTF-8",
            "LOCPATH": russian_locale(locale_cache),
            "NO_AT_BRIDGE": "0",
        })

    def spawn(self, name, command, **kwargs):
        log = open(os.path.join(self.folder, name + ".log"), "w")
        process = subprocess.Popen(command, env=kwargs.pop("env", self.env), stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        self._start_display()
        self._start_session_bus()
        self._start_window_manager()
        # The accessibility bus, started by activation.
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.a11y.Bus.GetAddress"], env=self.env, check=True, stdout=subprocess.DEVNULL)
        self._start_speech()
        self._start_orca()

    def _start_display(self):
        read, write = os.pipe()
        self.spawn("xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                   pass_fds=(write,))
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise RuntimeError("Xvfb did not start")
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def _start_session_bus(self):
        # A bus of the run's own, which starts the accessibility bus with
        # the run's own runtime folder and display: a bus started outside
        # would share its accessibility bus's socket with other runs.
        read, write = os.pipe()
        self.spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write}"],
                   pass_fds=(write,))
        os.close(write)
        address = b""
        while not address.endswith(b"\n"):
            chunk = os.read(read, 256)
            if not chunk:
                raise RuntimeError("dbus-daemon did not start")
            address += chunk
        os.close(read)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip()

    def _start_window_manager(self):
        # Without one the window never becomes active, and Orca follows nothing.
        self.spawn("openbox", ["openbox", "--sm-disable"])

        def framed():
            return subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                  capture_output=True, text=True).stdout.find("window id") >= 0
        _wait_for("openbox", framed)

    def _start_speech(self):
        conf = os.path.join(self.folder, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        voice = os.path.join(conf, "say.sh")
        with open(voice, "w") as f:
            f.write('#!/bin/sh\nprintf "%s\\n" "$1" | tr "\\n" " " >> "$2"\nprintf "\\n" >> "$2"\n')
        os.chmod(voice, 0o755)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('AddModule "logger" "sd_generic" "logger.conf"\n'
                    'DefaultModule logger\n'
                    'DefaultLanguage "ru"\n'
                    'AudioOutputMethod "alsa"\n'
                    'AudioALSADevice "null"\n'
                    'SymbolsPreproc "char"\n'
                    'SymbolsPreprocFile "symbols.dic"\n'
                    'SymbolsPreprocFile "orca.dic"\n'
                    'SymbolsPreprocFile "orca-chars.dic"\n')
        with open(os.path.join(conf, "modules", "logger.conf"), "w") as f:
            f.write(f'GenericExecuteSynth "{voice} \\\'$DATA\\\' {self.speech_log}"\n'
                    'GenericLanguage "ru" "ru" "utf-8"\n'
                    'AddVoice "ru" "male1" "ru"\n'
                    'DefaultVoice "ru"\n'
                    'AudioOutputMethod "alsa"\n'
                    'AudioALSADevice "null"\n')
        socket = os.path.join(self.folder, "speechd.sock")
        logs = os.path.join(self.folder, "speechd-logs")
        os.makedirs(logs)
        self.spawn("speechd", ["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-S", socket, "-L", logs])
        _wait_for("speech-dispatcher", lambda: os.path.exists(socket))
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket

    def _start_orca(self):
        settings = os.path.join(self.folder, "orca")
        os.makedirs(settings)
        self.orca_debug = os.path.join(self.folder, "orca-debug.log")
        self.spawn("orca", ["/usr/bin/python3", os.path.join(HERE, "orca-launcher.py"), "-u", settings,
                            "--debug-file=" + self.orca_debug])

        def listening():
            try:
                with open(self.orca_debug, errors="replace") as f:
                    return "ORCA: Initialized" in f.read()
            except OSError:
                return False
        _wait_for("Orca", listening, 60)
        self.wait_quiet()

    def utterances(self):
        with open(self.speech_log, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n") for line in f]

    def wait_quiet(self, at_least=0.3, at_most=15.0):
        """Returns once nothing new has been said for QUIET seconds."""
        start = time.monotonic()
        time.sleep(at_least)
        count = len(self.utterances())
        changed = time.monotonic()
        while time.monotonic() - start < at_most:
            time.sleep(0.1)
            now = len(self.utterances())
            if now != count:
                count, changed = now, time.monotonic()
            elif time.monotonic() - changed >= QUIET:
                break

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "80", *names], env=self.env, check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "120", text], env=self.env, check=True)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()
