#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Orca as /usr/bin/orca does, minus its one-instance rule: that
# script refuses to start while any other process of this user is named
# "orca", and would take any other run's reader as its own. This one runs
# under a name of its own, so it neither waits for nor blocks the others.
import importlib.machinery
import importlib.util
import sys

loader = importlib.machinery.SourceFileLoader("orca_command", "/usr/bin/orca")
spec = importlib.util.spec_from_loader("orca_command", loader)
orca_command = importlib.util.module_from_spec(spec)
loader.exec_module(orca_command)

if "--replace" in sys.argv[1:] or "-r" in sys.argv[1:]:
    sys.exit("orca-launcher: --replace would end every other Orca of this user")

own_name = orca_command.setProcessName
orca_command.setProcessName = lambda name: own_name("talvex-orca")
orca_command.otherOrcas = lambda: []
sys.exit(orca_command.main())
