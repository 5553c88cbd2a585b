#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Orca as /usr/bin/orca does, minus its one-instance rule: that
# script refuses to start while any other process of this user is named
# "orca", and would take any other run's reader as its own. This one runs
# under a name of its own, so it neither waits for nor blocks the others.
import sys
import types

# Loaded as a module, not run: its main() is called below, once patched.
command_file = "/usr/bin/orca"
orca_command = types.ModuleType("orca_command")
orca_command.__file__ = command_file
with open(command_file, encoding="utf-8") as source:
    exec(compile(source.read(), command_file, "exec"), orca_command.__dict__)

if "--replace" in sys.argv[1:] or "-r" in sys.argv[1:]:
    sys.exit("orca-launcher: --replace would end every other Orca of this user")

own_name = orca_command.setProcessName
orca_command.setProcessName = lambda name: own_name("talvex-orca")
orca_command.otherOrcas = lambda: []
sys.exit(orca_command.main())
