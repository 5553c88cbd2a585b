// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemCp1251.h"

#include <iconv.h>

bool systemDecodeCp1251(unsigned char byte, std::u16string& decoded)
{
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    char in = static_cast<char>(byte);
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    decoded.clear();
    // outPtr now stands behind the last byte written. Each unit comes low byte first, as UTF-16LE
    // has it: byte 0xC0 gives 10 04, joined to 0x0410.
    for (char* p = out; p + 1 < outPtr; p += 2)
        decoded += static_cast<char16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
    return ok;
}
