// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit_talvex.h"

#include "lms/Scorm12.h"
#include "vcl/Dialogs.h"
#include "vcl/Host.h"
#include "rtl/SysUtils.h"

#include <array>

// Null until the form exists; main passes it to CreateForm before Run.
TForm_talvex* Form_talvex = nullptr;

// Set up before any window exists: the generator is seeded and the test
// starts at question 0 with nothing scored.
quiz::State QuizState = [] {
    quiz::State state;
    quiz::startUp(state);
    return state;
}();

namespace {

const TFont windowFont{u8"MS Sans Serif", 11, 0, clWindowText, DEFAULT_CHARSET};
const TFont headingFont{u8"Arial", 27, fsItalic, clNavy, RUSSIAN_CHARSET};
const TFont unitFont{u8"Arial", 24, 0, clWindowText, RUSSIAN_CHARSET};
const TFont questionFont{u8"Arial", 21, fsItalic, clNavy, RUSSIAN_CHARSET};
const TFont creditFont{u8"Arial", 13, 0, clTeal, RUSSIAN_CHARSET};
const TFont gradeFont{u8"Times New Roman", 133, fsItalic, clRed, RUSSIAN_CHARSET};
const TFont hintFont{u8"Arial", 19, fsItalic, clGray, RUSSIAN_CHARSET};
const TFont newFont{u8"Arial", 21, 0, clWindowText, RUSSIAN_CHARSET};

} // namespace

TForm_talvex::TForm_talvex()
{
    SetPlaceAndClientSize(196, 224, 649, 466);
    SetCaption(u8"Тест Тальвекс");
    SetColor(clBtnFace);
    SetFont(windowFont);

    // Every control in the order it is created, as it stands at start.
    Label1 = label({32, 40, 587, 31}, u8"Тальвекс", headingFont);
    Label2 = label({400, 136, 38, 27}, u8"бит", unitFont);
    Label3 = label({400, 192, 51, 27}, u8"байт", unitFont);
    Label4 = label({400, 248, 102, 27}, u8"килобайт", unitFont);
    Label5 = label({400, 304, 103, 27}, u8"мегабайт", unitFont);
    Label6 = label({192, 128, 6, 24}, u8"", questionFont);
    Label7 = label({40, 440, 461, 16}, u8"Тренажёр по информатике: единицы измерения информации", creditFont);
    Label8 = label({88, 176, 33, 151}, u8"", gradeFont);
    Label9 = label({40, 344, 558, 46}, u8"Используй калькулятор. Дробная часть числа отделяется запятой, а не точкой.",
                   hintFont, true);
    Label10 = label({544, 400, 3, 13}, u8"", windowFont);
    Button1 = button({304, 376, 169, 41}, u8"Проверить", unitFont, 0, &TForm_talvex::Button1Click);
    Edit1 = edit({232, 128, 150, 35}, unitFont, 1);
    Edit2 = edit({232, 184, 150, 35}, unitFont, 2);
    Edit3 = edit({232, 240, 150, 35}, unitFont, 3);
    Button2 = button({56, 120, 97, 25}, u8"Новый", newFont, 4, &TForm_talvex::Button2Click);
    Edit4 = edit({232, 296, 150, 35}, unitFont, 5);

    // On a screen narrower or lower than the window, one column in reading
    // order: the heading, the question's number and its four fields with
    // their units, the hint, Check and New, the grade, the score, the
    // credit. Check stands under the fields and New under the units, so
    // that the button a tap brings never comes under the finger that
    // tapped; the grade comes above the score, at the screen's foot, where
    // it moves nothing that was there.
    Label1->SetNarrowPlace(0);
    Label6->SetNarrowPlace(1, 1);
    Edit1->SetNarrowPlace(1, 2);
    Label2->SetNarrowPlace(1, 3);
    Edit2->SetNarrowPlace(2, 2);
    Label3->SetNarrowPlace(2, 3);
    Edit3->SetNarrowPlace(3, 2);
    Label4->SetNarrowPlace(3, 3);
    Edit4->SetNarrowPlace(4, 2);
    Label5->SetNarrowPlace(4, 3);
    Label9->SetNarrowPlace(5);
    Button1->SetNarrowPlace(6, 2);
    Button2->SetNarrowPlace(6, 3);
    Label8->SetNarrowPlace(7);
    Label10->SetNarrowPlace(8);
    Label7->SetNarrowPlace(9);

    Button1->SetVisible(false);
    for (std::size_t row = 0; row < quiz::unitRows.size(); ++row)
        unitLabel(row)->SetFocusControl(answerField(row));

    startPlatformSession();
}

void TForm_talvex::startPlatformSession()
{
    const std::shared_ptr<THostObject> api = FindHostObject("API");
    if (!api)
        return;
    platform_.emplace([api](const char* function, const std::vector<AnsiString>& arguments) {
        return api->Call(function, arguments);
    }, [](std::function<void()> work) { AfterPaint(std::move(work)); });
    OnProgramHidden([this](bool forGood) { platform_->hidden(forGood); });
    // A return to an attempt finds its test as it was left.
    if (platform_->resume(QuizState))
        quiz::showTest(QuizState, *this);
    else if (const std::optional<std::int32_t> tally = platform_->finishedTally())
        quiz::showEnd(*tally, *this);
}

TLabel* TForm_talvex::label(TRect bounds, const char8_t* caption, const TFont& font, bool wordWrap)
{
    auto* control = new TLabel(this);
    control->SetFont(font);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    control->SetWordWrap(wordWrap);
    control->SetCaption(caption);
    return control;
}

// Each field starts disabled and takes input only after enableAnswerField is called for its row.
// All fields share one key handler.
TEdit* TForm_talvex::edit(TRect bounds, const TFont& font, int tabOrder)
{
    auto* control = new TEdit(this);
    control->SetFont(font);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    control->SetTabOrder(tabOrder);
    control->SetEnabled(false);
    // The key is passed on by reference, so the character that filterKey returns replaces the
    // typed one for the caller.
    control->OnKeyPress = [this](TObject* sender, char& key) { Edit1KeyPress(sender, key); };
    return control;
}

TButton* TForm_talvex::button(TRect bounds, const char8_t* caption, const TFont& font, int tabOrder,
                              void (TForm_talvex::*onClick)(TObject*))
{
    auto* control = new TButton(this);
    control->SetFont(font);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    control->SetCaption(caption);
    control->SetTabOrder(tabOrder);
    // onClick is captured by value because the parameter is gone by the time a click arrives. The
    // lambda calls the member function on this form.
    control->OnClick = [this, onClick](TObject* sender) { (this->*onClick)(sender); };
    return control;
}

void TForm_talvex::Button1Click(TObject*)
{
    quiz::checkAnswers(QuizState, *this);
    testChanged();
}
void TForm_talvex::Button2Click(TObject*)
{
    quiz::setUpQuestion(QuizState, *this);
    announceQuestion();
    testChanged();
}

void TForm_talvex::testChanged()
{
    if (platform_)
        platform_->changed(QuizState);
}
void TForm_talvex::Edit1KeyPress(TObject*, char& Key)
{
    const char typed = Key;
    Key = quiz::filterKey(Key);
    // A screen reader echoes the key pressed; the pupil hears what the
    // field took instead.
    if (Key == ',' && typed != ',')
        Announce(u8"запятая");
}

// The array is built from the current pointers at each call. Valid rows are 0 to 3; at() throws
// std::out_of_range for others, so a fifth entry in quiz::unitRows needs a control added here and
// in unitLabel.
TEdit* TForm_talvex::answerField(std::size_t row) const { return std::array{Edit1, Edit2, Edit3, Edit4}.at(row); }
TLabel* TForm_talvex::unitLabel(std::size_t row) const { return std::array{Label2, Label3, Label4, Label5}.at(row); }

void TForm_talvex::enableAnswerField(std::size_t row) { answerField(row)->SetEnabled(true); }
void TForm_talvex::setAnswerFieldText(std::size_t row, const AnsiString& text) { answerField(row)->SetText(text); }
AnsiString TForm_talvex::answerFieldText(std::size_t row) const { return answerField(row)->Text(); }
void TForm_talvex::setUnitLabelText(std::size_t row, const AnsiString& text) { unitLabel(row)->SetCaption(text); }
void TForm_talvex::setQuestionLabelText(const AnsiString& text) { Label6->SetCaption(text); }
void TForm_talvex::setGradeLabelText(const AnsiString& text) { Label8->SetCaption(text); }

void TForm_talvex::setScoreLabelText(const AnsiString& text) { Label10->SetCaption(text); }

void TForm_talvex::answersChecked(const quiz::CheckOutcome& outcome)
{
    // The score, the grade once there is one, and each answer's verdict.
    AnsiString said = outcome.score + u8".";
    if (!outcome.grade.IsEmpty())
        said += u8" Оценка " + outcome.grade + u8".";
    for (std::size_t row = 0; row < quiz::unitRows.size(); ++row) {
        said += row ? u8", " : u8" ";
        said += AnsiString(quiz::unitRows[row].caption) + (outcome.right[row] ? u8" верно" : u8" неверно");
    }
    Announce(said + u8".");
}

void TForm_talvex::announceQuestion()
{
    // "1)" on the screen; a number and its bracket to a reader.
    AnsiString said = u8"Вопрос " + IntToStr(QuizState.questionNumber) + u8" из " +
                      IntToStr(quiz::questionsPerTest) + u8".";
    for (std::size_t row = 0; row < quiz::unitRows.size(); ++row) {
        const AnsiString given = answerFieldText(row);
        if (!given.IsEmpty())
            said += u8" Дано " + given + u8" " + quiz::unitRows[row].caption + u8".";
    }
    // Once, as the first question opens: what the pupil needs to know before
    // typing.
    if (QuizState.questionNumber == 1)
        said += u8" " + Label9->Caption();
    Announce(said);
}
void TForm_talvex::showNewButton(bool shown) { Button2->SetVisible(shown); }
void TForm_talvex::showCheckButton(bool shown) { Button1->SetVisible(shown); }
void TForm_talvex::showMessage(const AnsiString& text) { ShowMessage(text); }
