// SPDX-License-Identifier: GPL-3.0-or-later
// The answer check on any field texts, at any question and tally a test
// can reach: it never crashes, a completed check adds at most 4, a refused
// or failed one changes nothing the pupil sees but empty fields, and the
// tally never passes 4 per question.

#include "FakeWindow.h"
#include "Require.h"
#include "rtl/SysUtils.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    const std::int32_t question = input.ConsumeIntegralInRange<std::int32_t>(1, most);
    const int draw = input.ConsumeIntegralInRange(0, 9);
    // Before its check, a question's own rows are not counted yet.
    const std::int64_t counted = std::min<std::int64_t>(4 * (std::int64_t{question} - 1), most - 4);
    const auto tally = static_cast<std::int32_t>(input.ConsumeIntegralInRange<std::int64_t>(0, counted));

    quiz::State state;
    state.draw = [draw] { return draw; };
    state.questionNumber = question - 1;
    FakeWindow window;
    quiz::setUpQuestion(state, window);
    state.tally = tally;
    for (AnsiString& field : window.fields) {
        const bool keepGiven = !field.IsEmpty() && input.ConsumeBool();
        if (!keepGiven)
            field = AnsiString::FromBytes(input.ConsumeRandomLengthString(24));
    }

    const auto fieldsBefore = window.fields;
    auto screenBefore = window.screen();
    bool failed = false;
    try {
        quiz::checkAnswers(state, window);
    } catch (const EConvertError&) {
        failed = true;
    }
    const bool refused = !window.messages.empty();

    for (std::size_t row = 0; row < 4; ++row)
        REQUIRE(window.fields[row] == (fieldsBefore[row].IsEmpty() ? AnsiString(u8"0") : fieldsBefore[row]));
    if (failed || refused) {
        std::get<0>(screenBefore) = window.fields;
        REQUIRE(window.screen() == screenBefore);
        REQUIRE(state.tally == tally);
    } else {
        REQUIRE(state.tally >= tally && state.tally <= tally + 4);
        REQUIRE(window.scoreLabel == IntToStr(state.tally) + u8" баллов");
        REQUIRE(!window.checkShown);
        REQUIRE(window.newShown == (question < 4));
        REQUIRE(window.gradeLabel.IsEmpty() == (question < 4 || state.tally > 16));
    }
    REQUIRE(!(failed && refused));
    REQUIRE(state.tally <= 4 * std::int64_t{question});
    return 0;
}
