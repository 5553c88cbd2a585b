// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program tells the window system about itself, which the layer
// cannot know: the program sets it on the application before
// Application->Initialize, and the back ends read it there.

#include "vcl/Graphics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Who the program is.
struct TProgramIdentity {
    const char* Name = "";          // its command, for what it writes to standard error
    const char* DesktopId = "";     // matches its windows with its menu entry and icon
    const char* Language = "";      // of its texts (ISO 639-1); the native controls' own texts follow
    TFontCharset Charset = DEFAULT_CHARSET; // what a font's DEFAULT_CHARSET stands for
};

// A picture of the window's icon, for a window system that takes it from
// the program itself rather than from its resources (Qt's back end asks).
struct TIconPicture {
    int Size;                  // Size x Size pixels
    const std::uint32_t* Argb; // each 0xAARRGGBB, row by row
};

// What to tell whoever started the program where it found no display to
// show its window on: how to start it on a virtual display from where it
// was started, and what provides a window system found missing, if the
// program knows. Asked only then (by Qt's back end).
struct THeadlessAdvice {
    std::function<std::string()> Command;
    std::function<std::string(const std::string& windowSystem)> WindowSystemHint;
};

class TProgramDescription {
public:
    const TProgramIdentity& Identity() const { return identity_; }
    void SetIdentity(const TProgramIdentity& identity) { identity_ = identity; }
    // A picture a size.
    const std::vector<TIconPicture>& Icon() const { return icon_; }
    void SetIcon(std::vector<TIconPicture> pictures) { icon_ = std::move(pictures); }
    const THeadlessAdvice& HeadlessAdvice() const { return headlessAdvice_; }
    void SetHeadlessAdvice(THeadlessAdvice advice) { headlessAdvice_ = std::move(advice); }

private:
    TProgramIdentity identity_;
    std::vector<TIconPicture> icon_;
    THeadlessAdvice headlessAdvice_;
};
