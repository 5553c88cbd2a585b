// Saves a picture of the window in the middle of a test, as a pupil would
// see it after checking the second question.
//
//   screenshot OUTPUT.png

#include "Unit_talvex.h"

#include <QPixmap>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: screenshot OUTPUT.png\n", stderr);
        return 2;
    }
    Application->Initialize();
    Application->SetTitle(u8"Тальвекс");
    Application->CreateForm(Form_talvex);
    int draws[] = {4, 2};
    QuizState.draw = [&, next = 0]() mutable { return draws[next++ % 2]; };
    Form_talvex->show();

    const char* answers[2][3] = {{"5242880", "5120", "5"}, {"25165824", "3072", "4"}};
    for (const auto& typed : answers) {
        QTest::mouseClick(Form_talvex->Button2, Qt::LeftButton);
        int given = QuizState.questionNumber - 1, next = 0;
        TEdit* fields[] = {Form_talvex->Edit1, Form_talvex->Edit2, Form_talvex->Edit3, Form_talvex->Edit4};
        for (int row = 0; row < 4; ++row) {
            if (row != given)
                QTest::keyClicks(fields[row], typed[next++]);
        }
        QTest::mouseClick(Form_talvex->Button1, Qt::LeftButton);
    }
    if (!Form_talvex->grab().save(argv[1])) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    Application->Terminate();
    return 0;
}
