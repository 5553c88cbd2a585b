// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tells the application who the program is, before it starts the window
// system: its name, desktop id and language, and where the window system
// asks, its icon and what it says where no window can be shown.
void DescribeProgram();
