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

Session::Session(RunTime runTime, Clock clock) : runTime_(std::move(runTime)), clock_(std::move(clock))
{
    if (!runTime_ || !call("LMSInitialize", {AnsiString()}))
        return;
    open_ = true;
    started_ = clock_();
    const std::string mode = get("cmi.core.lesson_mode");
    // A teacher looking the package over, or a pupil looking back at an
    // attempt, leaves no result behind.
    reporting_ = mode != "review" && mode != "browse";
    if (reporting_ && get("cmi.core.lesson_status") == "not attempted")
        set("cmi.core.lesson_status", "incomplete");
}

void Session::checked(const quiz::State& state)
{
    if (!open_ || !reporting_ || reported_ || !quiz::testOver(state))
        return;
    reported_ = true;
    set("cmi.core.score.raw", scoreOf(state.tally));
    set("cmi.core.score.min", "0");
    set("cmi.core.score.max", "100");
    const bool passed = quiz::gradeOf(state.tally) >= quiz::lowestPassingGrade;
    set("cmi.core.lesson_status", passed ? "passed" : "failed");
    const std::size_t rows = quiz::unitRows.size();
    for (std::size_t index = 0; index < state.checked.size(); ++index) {
        const quiz::CheckedAnswer& answer = state.checked[index];
        // A platform that will not have the interaction would refuse its
        // fields too.
        if (!set(interactionElement(index, "id"), interactionId(static_cast<int>(index / rows) + 1, index % rows)))
            continue;
        set(interactionElement(index, "type"), "numeric");
        set(interactionElement(index, "student_response"), answer.text);
        set(interactionElement(index, "correct_responses.0.pattern"), IntToStr(answer.right));
        set(interactionElement(index, "result"), answer.counted ? "correct" : "wrong");
    }
    set("cmi.core.session_time",
        timeSpanOf(std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - started_)));
    call("LMSCommit", {AnsiString()});
}

void Session::leave()
{
    if (!open_)
        return;
    open_ = false;
    call("LMSFinish", {AnsiString()});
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
