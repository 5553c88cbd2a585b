// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemCp1251.h"

#include <windows.h>

bool systemDecodeCp1251(unsigned char byte, std::u16string& decoded)
{
    const char in = static_cast<char>(byte);
    wchar_t out[4] = {};
    // With MB_ERR_INVALID_CHARS a byte without a mapping returns 0, which leaves decoded empty and
    // the result false.
    const int length = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, out, 4);
    decoded.assign(out, out + (length > 0 ? length : 0));
    return length > 0;
}
