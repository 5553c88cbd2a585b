// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop window stands alone: nothing around it to find or to tell.
#include "vcl/Host.h"

std::shared_ptr<THostObject> FindHostObject(const char*) { return nullptr; }

void OnProgramHidden(std::function<void(bool)>) {}

void AfterPaint(std::function<void()> work) { work(); }
