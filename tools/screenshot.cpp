// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a picture of the window as a pupil sees it: at start, after the
// second question is checked (the default), or at the end of a test. The
// window gets there by real input, through the window tests' driver of the
// back end it is built with.
//
//   screenshot OUTPUT.png [start|middle|end]

#include "Desktop_talvex.h"
#include "driver/Driver.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* stage = argc == 3 ? argv[2] : "middle";
    const int questions = std::strcmp(stage, "start") == 0 ? 0 : std::strcmp(stage, "end") == 0 ? 4 : 2;
    if (argc < 2 || argc > 3 || (questions == 2 && std::strcmp(stage, "middle") != 0)) {
        std::fputs("usage: screenshot OUTPUT.png [start|middle|end]\n", stderr);
        return 2;
    }
    driver::Driver& ui = driver::theDriver();
    ui.prepare();
    DescribeProgram();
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

    const bool saved = ui.grab(*Form_talvex, argv[1]);
    Application->Terminate();
    if (!saved) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
