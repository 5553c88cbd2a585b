// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rtl/AnsiString.h"

#include <cstdint>
#include <exception>

// Base of the program's exceptions; the application's error report shows
// Message.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : message_(std::move(message)), what_(message_.ToUtf8()) {}
    const AnsiString& Message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    AnsiString message_;
    std::string what_;
};

// A text that is not a whole number, or one out of range.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

AnsiString IntToStr(std::int32_t value);
AnsiString IntToStr(std::int64_t value);

// A whole number that fits a signed 32-bit integer: an optional '+' or '-',
// then one or more decimal digits, leading zeros allowed. Anything else
// (spaces, commas, hex notations, an empty text) throws EConvertError with
// the message "'<text>' is not a valid integer value".
std::int32_t StrToInt(const AnsiString& text);
