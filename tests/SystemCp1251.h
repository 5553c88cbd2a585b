// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The platform's own CP1251 decoder, the reference for ours: false where it
// refuses the byte.
bool systemDecodeCp1251(unsigned char byte, std::u16string& decoded);
