// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A learning platform's SCORM 1.2 run time, told what the pupil does in
// one test: that it started, its result once the fourth question is
// checked, and that the pupil left. A platform that is not there, or
// refuses what it is told, changes nothing the pupil sees.

#include "quiz/Quiz.h"
#include "rtl/Clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lms {

// Calls a function of the run time's API object with text arguments: its
// answer, or nothing when the call itself failed.
using RunTime = std::function<std::optional<AnsiString>(const char* function, const std::vector<AnsiString>& arguments)>;
using Clock = std::chrono::steady_clock::time_point (*)();

// The tally as a percentage of the points a test has, as the platform
// keeps a score: 7 points are "43.75".
AnsiString scoreOf(std::int32_t tally);
// A time span as SCORM 1.2 writes it, HHHH:MM:SS.SS; longer ones stop at
// 9999:59:59.99.
AnsiString timeSpanOf(std::chrono::milliseconds span);
// The interaction of one answer field: q1_bit ... q4_megabyte. question
// counts from 1, row is an index into quiz::unitRows.
AnsiString interactionId(int question, std::size_t row);

class Session {
public:
    // No platform: nothing is ever told.
    Session() = default;
    // Opens the session with LMSInitialize, and marks a first attempt
    // incomplete until it has its result.
    explicit Session(RunTime runTime, Clock clock = SteadyNow);

    // After every completed check: once the test is over, its score,
    // status, every answer and the time taken, committed in one go.
    void checked(const quiz::State& state);
    // The pupil leaves the test: LMSFinish, once.
    void leave();

private:
    // True when the run time took the call.
    bool call(const char* function, const std::vector<AnsiString>& arguments);
    bool set(const std::string& element, const AnsiString& value);
    bool set(const std::string& element, const char* value);
    // The element's value, empty when it could not be read.
    std::string get(const char* element);

    RunTime runTime_;
    Clock clock_;
    std::chrono::steady_clock::time_point started_{};
    bool open_ = false;
    bool reporting_ = false; // not in review or browse mode
    bool reported_ = false;
};

} // namespace lms
