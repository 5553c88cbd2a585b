// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A learning platform's SCORM 1.2 run time, told what the pupil does in
// one attempt: that it started, the test as it goes (so that a return
// finds it as it was), its result once the fourth question is checked, and
// that the pupil left. A platform that is not there, is slow, or refuses
// what it is told, changes nothing the pupil sees.

#include "quiz/Quiz.h"
#include "rtl/Clock.h"

#include <chrono>
#include <cstdint>
#include <deque>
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
// keeps a score: 7 points are "43.75". tallyOf reads one back, nothing
// for a score that is no whole number of points.
AnsiString scoreOf(std::int32_t tally);
std::optional<std::int32_t> tallyOf(const std::string& score);
// A time span as SCORM 1.2 writes it, HHHH:MM:SS.SS; longer ones stop at
// 9999:59:59.99.
AnsiString timeSpanOf(std::chrono::milliseconds span);
// The interaction of one answer field: q1_bit ... q4_megabyte. question
// counts from 1, row is an index into quiz::unitRows.
AnsiString interactionId(int question, std::size_t row);

// Runs work later, once the window has drawn what the current handler
// changed.
using Later = std::function<void(std::function<void()> work)>;

class Session {
public:
    // No platform: nothing is ever told.
    Session() = default;
    // Opens the session with LMSInitialize, and marks a first attempt
    // incomplete until it has its result. Without later, every call is
    // made at once.
    explicit Session(RunTime runTime, Later later = nullptr, Clock clock = SteadyNow);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The test this attempt left, half-way or finished, put into state;
    // false when there is none.
    bool resume(quiz::State& state);
    // An attempt finished with nothing of its test kept, by an earlier
    // version of the package or by hand: its points, when its score is a
    // whole number of them.
    std::optional<std::int32_t> finishedTally() const { return finishedTally_; }
    // After New and every completed check: the test as the platform keeps
    // it for a return, and once it is over its score, status, every answer
    // and the time taken, committed in one go. Sent later, in steps short
    // enough not to hold the page up.
    void changed(const quiz::State& state);
    // The page is hidden: for good, or kept to be shown again (the
    // browser's back/forward cache). What is not sent yet goes first; a
    // page kept commits, one going for good finishes, once.
    void hidden(bool forGood);
    void leave() { hidden(true); }

private:
    // True when the run time took the call.
    bool call(const char* function, const std::vector<AnsiString>& arguments);
    bool set(const std::string& element, const AnsiString& value);
    bool set(const std::string& element, const char* value);
    // The element's value, empty when it could not be read.
    std::string get(const char* element);
    void report(const quiz::State& state);
    void send(std::function<void()> step);
    void sendNext();
    void sendSome();
    // This session's time so far, as the platform takes it.
    AnsiString timeSoFar() const;

    RunTime runTime_;
    Later later_;
    Clock clock_ = SteadyNow;
    std::chrono::steady_clock::time_point started_{};
    bool open_ = false;
    bool reporting_ = false; // a normal launch of an attempt not yet finished
    bool reported_ = false;
    std::string saved_;      // the test as the platform has been told it
    AnsiString suspended_;   // what it held at launch
    std::optional<std::int32_t> finishedTally_;
    std::deque<std::function<void()>> unsent_;
    bool sending_ = false;
};

} // namespace lms
