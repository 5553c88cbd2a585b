// SPDX-License-Identifier: GPL-3.0-or-later
#include "lms/Scorm12.h"

#include "rtl/SysUtils.h"

#include <algorithm>
#include <string>

namespace lms {

namespace {

// The data model's names and values are ASCII, the same in CP1251.
AnsiString ascii(const std::string& text) { return AnsiString::FromBytes(text); }

// At least digits wide, zeros in front.
std::string padded(std::int64_t value, std::size_t digits)
{
    std::string text = IntToStr(value).Bytes();
    return std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

std::string interactionElement(std::size_t index, const char* field)
{
    return "cmi.interactions." + IntToStr(static_cast<std::int64_t>(index)).Bytes() + "." + field;
}

} // namespace

AnsiString scoreOf(std::int32_t tally)
{
    // In hundredths, as many digits as the platforms take after the point.
    const std::int64_t points = std::max<std::int64_t>(tally, 0);
    const std::int64_t hundredths = (points * 10000 * 2 + quiz::pointsPerTest) / (2 * quiz::pointsPerTest);
    std::string text = IntToStr(hundredths / 100).Bytes();
    const std::int64_t fraction = hundredths % 100;
    if (fraction) {
        text += '.';
        text += fraction % 10 ? padded(fraction, 2) : padded(fraction / 10, 1);
    }
    return ascii(text);
}

std::optional<std::int32_t> tallyOf(const std::string& score)
{
    // In hundredths of a per cent; a point is 6.25 %.
    const std::size_t point = score.find('.');
    const std::string whole = score.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : score.substr(point + 1);
    const auto digits = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 3 || !digits(whole) || !digits(fraction) ||
        (point != std::string::npos && fraction.empty()) ||
        fraction.find_first_not_of('0', std::min<std::size_t>(fraction.size(), 2)) != std::string::npos)
        return std::nullopt;
    std::int64_t hundredths = std::stoll(whole) * 100;
    for (std::size_t n = 0; n < 2; ++n)
        hundredths += (n < fraction.size() ? fraction[n] - '0' : 0) * (n ? 1 : 10);
    if ((hundredths * quiz::pointsPerTest) % 10000 || hundredths > 10000)
        return std::nullopt;
    return static_cast<std::int32_t>(hundredths * quiz::pointsPerTest / 10000);
}

AnsiString timeSpanOf(std::chrono::milliseconds span)
{
    constexpr std::int64_t longest = ((9999LL * 60 + 59) * 60 + 59) * 100 + 99;
    const std::int64_t centiseconds = std::clamp<std::int64_t>(span.count() / 10, 0, longest);
    std::string text = padded(centiseconds / 360000, 4);
    for (const auto& [separator, value] : {std::pair{':', centiseconds / 6000 % 60}, {':', centiseconds / 100 % 60},
                                           {'.', centiseconds % 100}}) {
        text += separator;
        text += padded(value, 2);
    }
    return ascii(text);
}

AnsiString interactionId(int question, std::size_t row)
{
    return ascii("q" + IntToStr(question).Bytes() + "_" + quiz::unitRows[row].name);
}

namespace {

// Long enough for a few calls to a platform in the page itself, short
// enough that a slow one still lets the page draw and take input between.
constexpr std::chrono::milliseconds stepTime{15};

bool finished(const std::string& status) { return status == "passed" || status == "failed" || status == "completed"; }

} // namespace

Session::Session(RunTime runTime, Later later, Clock clock)
    : runTime_(std::move(runTime)), later_(std::move(later)), clock_(clock)
{
    if (!runTime_ || !call("LMSInitialize", {AnsiString()}))
        return;
    open_ = true;
    started_ = clock_();
    const std::string mode = get("cmi.core.lesson_mode");
    const std::string status = get("cmi.core.lesson_status");
    // A teacher looking the package over, a pupil looking back at an
    // attempt, or an attempt that has its result, leaves no result behind.
    reporting_ = mode != "review" && mode != "browse" && !finished(status);
    // The platform hands a returning attempt back what it kept, whether it
    // says "resume" or lets a reloaded page initialise again.
    suspended_ = AnsiString::FromBytes(get("cmi.suspend_data"));
    if (quiz::State kept; finished(status) && !quiz::restoreTest(suspended_, kept))
        finishedTally_ = tallyOf(get("cmi.core.score.raw"));
    if (reporting_ && status == "not attempted")
        set("cmi.core.lesson_status", "incomplete");
}

bool Session::resume(quiz::State& state)
{
    if (!open_ || !quiz::restoreTest(suspended_, state))
        return false;
    saved_ = suspended_.Bytes();
    reported_ = quiz::testOver(state);
    return true;
}

void Session::changed(const quiz::State& state)
{
    if (!open_ || !reporting_ || reported_)
        return;
    const AnsiString saved = quiz::saveTest(state);
    if (saved.Bytes() != saved_) {
        saved_ = saved.Bytes();
        // Only the latest one is worth sending.
        send([this, saved] {
            if (saved.Bytes() == saved_)
                set("cmi.suspend_data", saved);
        });
    }
    if (quiz::testOver(state)) {
        reported_ = true;
        report(state);
    }
}

void Session::report(const quiz::State& state)
{
    const AnsiString score = scoreOf(state.tally);
    const bool passed = quiz::gradeOf(state.tally) >= quiz::lowestPassingGrade;
    const AnsiString time = timeSoFar();
    send([this, score, passed] {
        set("cmi.core.score.raw", score);
        set("cmi.core.score.min", "0");
        set("cmi.core.score.max", "100");
        set("cmi.core.lesson_status", passed ? "passed" : "failed");
        // Over: nothing left to come back to.
        set("cmi.core.exit", "");
    });
    const std::size_t rows = quiz::unitRows.size();
    for (std::size_t index = 0; index < state.checked.size(); ++index) {
        send([this, index, rows, answer = state.checked[index]] {
            // A platform that will not have the interaction would refuse its
            // fields too.
            if (!set(interactionElement(index, "id"), interactionId(static_cast<int>(index / rows) + 1, index % rows)))
                return;
            set(interactionElement(index, "type"), "numeric");
            set(interactionElement(index, "student_response"), answer.text);
            set(interactionElement(index, "correct_responses.0.pattern"), IntToStr(answer.right));
            set(interactionElement(index, "result"), answer.counted ? "correct" : "wrong");
        });
    }
    send([this, time] {
        set("cmi.core.session_time", time);
        call("LMSCommit", {AnsiString()});
    });
}

void Session::hidden(bool forGood)
{
    if (!open_)
        return;
    while (!unsent_.empty())
        sendNext();
    // Left half-way: the platform keeps the attempt open for a return.
    if (reporting_ && !reported_) {
        set("cmi.core.exit", "suspend");
        if (forGood)
            set("cmi.core.session_time", timeSoFar());
    }
    if (!forGood) {
        if (reporting_)
            call("LMSCommit", {AnsiString()});
        return;
    }
    open_ = false;
    call("LMSFinish", {AnsiString()});
}

void Session::send(std::function<void()> step)
{
    unsent_.push_back(std::move(step));
    if (!later_) {
        sendSome();
        return;
    }
    if (!sending_) {
        sending_ = true;
        later_([this] { sendSome(); });
    }
}

void Session::sendNext()
{
    const std::function<void()> step = std::move(unsent_.front());
    unsent_.pop_front();
    step();
}

AnsiString Session::timeSoFar() const
{
    return timeSpanOf(std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - started_));
}

void Session::sendSome()
{
    sending_ = false;
    const auto start = clock_();
    while (!unsent_.empty() && (!later_ || clock_() - start < stepTime))
        sendNext();
    if (!unsent_.empty() && !sending_) {
        sending_ = true;
        later_([this] { sendSome(); });
    }
}

bool Session::call(const char* function, const std::vector<AnsiString>& arguments)
{
    const std::optional<AnsiString> answer = runTime_(function, arguments);
    if (!answer)
        return false;
    // The run time's own word first. Its error code is asked only when the
    // answer is neither word, and a code that is no number (an empty one,
    // null, a function that throws or is not there) is no failure.
    if (*answer == AnsiString(u8"true"))
        return true;
    if (*answer == AnsiString(u8"false"))
        return false;
    const std::optional<AnsiString> error = runTime_("LMSGetLastError", {});
    try {
        return !error || StrToInt(*error) == 0;
    } catch (const EConvertError&) {
        return true;
    }
}

bool Session::set(const std::string& element, const AnsiString& value)
{
    return call("LMSSetValue", {ascii(element), value});
}

bool Session::set(const std::string& element, const char* value) { return set(element, ascii(value)); }

std::string Session::get(const char* element)
{
    // A value is its own answer: what could not be read comes back empty.
    const std::optional<AnsiString> value = runTime_("LMSGetValue", {ascii(element)});
    return value ? value->Bytes() : std::string();
}

} // namespace lms
