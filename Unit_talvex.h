// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lms/Scorm12.h"
#include "quiz/Quiz.h"
#include "vcl/Forms.h"

#include <optional>

// The one window of the program: the four answer rows, New and Check.
class TForm_talvex : public TForm, public quiz::Window {
public:
    TForm_talvex();

    TLabel* Label1 = nullptr;  // heading
    TLabel* Label2 = nullptr;  // unit labels, top to bottom
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;  // question number
    TLabel* Label7 = nullptr;  // credit line
    TLabel* Label8 = nullptr;  // grade
    TLabel* Label9 = nullptr;  // hint
    TLabel* Label10 = nullptr; // score
    TButton* Button1 = nullptr; // Проверить
    TEdit* Edit1 = nullptr;     // answer fields, top to bottom
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TButton* Button2 = nullptr; // Новый
    TEdit* Edit4 = nullptr;

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Edit1KeyPress(TObject* Sender, char& Key);

    // The controls of a unit row (an index into quiz::unitRows).
    TEdit* answerField(std::size_t row) const;
    TLabel* unitLabel(std::size_t row) const;

    // quiz::Window
    void enableAnswerField(std::size_t row) override;
    void setAnswerFieldText(std::size_t row, const AnsiString& text) override;
    AnsiString answerFieldText(std::size_t row) const override;
    void setUnitLabelText(std::size_t row, const AnsiString& text) override;
    void setQuestionLabelText(const AnsiString& text) override;
    void setGradeLabelText(const AnsiString& text) override;
    void setScoreLabelText(const AnsiString& text) override;
    void showNewButton(bool shown) override;
    void showCheckButton(bool shown) override;
    void showMessage(const AnsiString& text) override;
    void answersChecked(const quiz::CheckOutcome& outcome) override;

private:
    // What a pupil who cannot see the window is told: the question as it
    // opens, and the check's verdicts with the score.
    void announceQuestion();

    // The learning platform the page was launched from, when there is one:
    // it hears how the test goes, its result, and when the pupil left.
    void startPlatformSession();
    void testChanged();
    std::optional<lms::Session> platform_;

    TLabel* label(TRect bounds, const char8_t* caption, const TFont& font, bool wordWrap = false);
    TEdit* edit(TRect bounds, const TFont& font, int tabOrder);
    TButton* button(TRect bounds, const char8_t* caption, const TFont& font, int tabOrder,
                    void (TForm_talvex::*onClick)(TObject*));
};

extern TForm_talvex* Form_talvex;

// The one test of this run of the program.
extern quiz::State QuizState;
