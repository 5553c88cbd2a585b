// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the Windows window into a stage of a test, as a pupil gets there
// with real input: at start, after the second question is checked (the
// default), or at the end. Prints where the window stands on the screen
// (left top width height, frame included) and stays open until closed, so
// that the screen can be photographed.
//
//   win32_screenshot [start|middle|end]

#include "driver/Driver.h"
#include "vcl/win32/Win32Peers.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* stage = argc == 2 ? argv[1] : "middle";
    const int questions = std::strcmp(stage, "start") == 0 ? 0 : std::strcmp(stage, "end") == 0 ? 4 : 2;
    if (argc > 2 || (questions == 2 && std::strcmp(stage, "middle") != 0)) {
        std::fputs("usage: win32_screenshot [start|middle|end]\n", stderr);
        return 2;
    }
    driver::Driver& ui = driver::theDriver();
    Application->Initialize();
    Application->SetTitle(u8"Тальвекс");
    Application->CreateForm(Form_talvex);
    QuizState.draw = [next = 0]() mutable { return (next++ % 2) ? 2 : 4; };
    ui.show(*Form_talvex);

    // The amounts for 5 and 3 megabytes, with one slip in the second.
    const char* const answers[4][3] = {{"5242880", "5120", "5"},
                                       {"25165824", "3072", "4"},
                                       {"41943040", "5242880", "5"},
                                       {"25165824", "3145728", "3072"}};
    for (int question = 0; question < questions; ++question) {
        ui.click(*Form_talvex->Button2);
        const std::size_t given = QuizState.questionNumber - 1;
        int next = 0;
        for (std::size_t row = 0; row < quiz::unitRows.size(); ++row) {
            if (row != given)
                ui.type(*Form_talvex->answerField(row), answers[question][next++]);
        }
        ui.click(*Form_talvex->Button1);
    }

    RECT frame;
    GetWindowRect(vcl::win32::HandleOf(*Form_talvex), &frame);
    std::printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    std::fflush(stdout);
    return Application->Run();
}
