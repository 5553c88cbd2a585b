// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one crossing between the program's CP1251 texts and the toolkit's
// Unicode; private to the layer.

#include "rtl/AnsiString.h"

#include <QString>

inline QString ToQString(const AnsiString& text) { return QString::fromStdU16String(text.ToUtf16()); }
inline AnsiString FromQString(const QString& text) { return AnsiString::FromUtf16(text.toStdU16String()); }
