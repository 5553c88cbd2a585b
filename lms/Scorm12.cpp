// SPDX-License-Identifier: GPL-3.0-or-later
#include "lms/Scorm12.h"

#include "rtl/SysUtils.h"

#include <algorithm>

namespace lms {

namespace {

// Names of the SCORM 1.2 data model; the ASCII they are written in is the
// same in CP1251.
AnsiString ascii(const char* text) { return AnsiString::FromBytes(text); }

// At least digits wide, zeros in front.
AnsiString padded(std::int64_t value, int digits)
{
    AnsiString text = IntToStr(value);
    while (static_cast<int>(text.Bytes().size()) < digits)
        text = ascii("0") + text;
    return text;
}

AnsiString interactionElement(std::size_t index, const char* field)
{
    return ascii("cmi.interactions.") + IntToStr(static_cast<std::int32_t>(index)) + ascii(".") + ascii(field);
}

} // namespace

AnsiString scoreOf(std::int32_t tally)
{
    // In hundredths, as many digits as the platforms take after the point.
    const std::int64_t points = std::max<std::int64_t>(tally, 0);
    const std::int64_t hundredths = (points * 10000 * 2 + quiz::pointsPerTest) / (2 * quiz::pointsPerTest);
    AnsiString text = IntToStr(hundredths / 100);
    const std::int64_t fraction = hundredths % 100;
    if (fraction % 10)
        return text + ascii(".") + padded(fraction, 2);
    if (fraction)
        return text + ascii(".") + IntToStr(fraction / 10);
    return text;
}

AnsiString timeSpanOf(std::chrono::milliseconds span)
{
    constexpr std::int64_t longest = ((9999LL * 60 + 59) * 60 + 59) * 100 + 99;
    const std::int64_t centiseconds = std::clamp<std::int64_t>(span.count() / 10, 0, longest);
    const AnsiString colon = ascii(":");
    return padded(centiseconds / 360000, 4) + colon + padded(centiseconds / 6000 % 60, 2) + colon +
           padded(centiseconds / 100 % 60, 2) + ascii(".") + padded(centiseconds % 100, 2);
}

AnsiString interactionId(int question, std::size_t row)
{
    return ascii("q") + IntToStr(question) + ascii("_") + ascii(quiz::unitRows.at(row).name);
}

Session::Session(RunTime runTime, Clock clock) : runTime_(std::move(runTime)), clock_(std::move(clock))
{
    if (!runTime_ || !call("LMSInitialize", {AnsiString()}))
        return;
    open_ = true;
    started_ = clock_();
    const AnsiString mode = get("cmi.core.lesson_mode");
    // A teacher looking the package over, or a pupil looking back at an
    // attempt, leaves no result behind.
    reporting_ = mode != ascii("review") && mode != ascii("browse");
    if (reporting_ && get("cmi.core.lesson_status") == ascii("not attempted"))
        set(ascii("cmi.core.lesson_status"), ascii("incomplete"));
}

void Session::checked(const quiz::State& state)
{
    if (!open_ || !reporting_ || reported_ || !quiz::testOver(state))
        return;
    reported_ = true;
    set(ascii("cmi.core.score.raw"), scoreOf(state.tally));
    set(ascii("cmi.core.score.min"), ascii("0"));
    set(ascii("cmi.core.score.max"), ascii("100"));
    const bool passed = quiz::gradeOf(state.tally) >= quiz::lowestPassingGrade;
    set(ascii("cmi.core.lesson_status"), ascii(passed ? "passed" : "failed"));
    const std::size_t rows = quiz::unitRows.size();
    for (std::size_t index = 0; index < state.checked.size(); ++index) {
        const quiz::CheckedAnswer& answer = state.checked[index];
        // A platform that will not have the interaction would refuse its
        // fields too.
        if (!set(interactionElement(index, "id"), interactionId(static_cast<int>(index / rows) + 1, index % rows)))
            continue;
        set(interactionElement(index, "type"), ascii("numeric"));
        set(interactionElement(index, "student_response"), answer.text);
        set(interactionElement(index, "correct_responses.0.pattern"), IntToStr(answer.right));
        set(interactionElement(index, "result"), ascii(answer.counted ? "correct" : "wrong"));
    }
    set(ascii("cmi.core.session_time"),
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

bool Session::call(const char* function, const std::vector<AnsiString>& arguments, AnsiString* answer)
{
    const std::optional<AnsiString> result = runTime_(function, arguments);
    if (answer)
        *answer = result.value_or(AnsiString());
    const std::optional<AnsiString> error = runTime_("LMSGetLastError", {});
    return result && error && *error == ascii("0");
}

bool Session::set(const AnsiString& element, const AnsiString& value)
{
    return call("LMSSetValue", {element, value});
}

AnsiString Session::get(const char* element)
{
    AnsiString value;
    return call("LMSGetValue", {ascii(element)}, &value) ? value : AnsiString();
}

} // namespace lms
