#include "Unit_talvex.h"

#include "MainIcon.h"
#include "vcl/Dialogs.h"

#include <QGuiApplication>
#include <array>
#include <variant>

TForm_talvex* Form_talvex = nullptr;

// Set up before any window exists: the generator is seeded and the test
// starts at question 0 with nothing scored.
quiz::State QuizState = [] {
    quiz::State state;
    quiz::startUp(state);
    return state;
}();

namespace {

[[maybe_unused]] const bool mainIconRegistered = RegisterMainIcon(mainicon::pictures);

using Form = TForm_talvex;

// The form description: every control in the order it is created, as it
// stands at start.
struct Settings {
    int tabOrder = -1;
    bool visible = true;
    bool enabled = true;
    bool wordWrap = false;
    void (Form::*onClick)(TObject*) = nullptr;
    void (Form::*onKeyPress)(TObject*, char&) = nullptr;
};

struct ControlDescription {
    std::variant<TLabel* Form::*, TEdit* Form::*, TButton* Form::*> control;
    int left, top, width, height;
    const char8_t* text;
    TFont font;
    Settings settings = {};
};

const TFont windowFont{u8"MS Sans Serif", 11, 0, clWindowText, DEFAULT_CHARSET};
const TFont unitFont{u8"Arial", 24, 0, clWindowText, RUSSIAN_CHARSET};
const TFont questionFont{u8"Arial", 21, fsItalic, clNavy, RUSSIAN_CHARSET};
const TFont newFont{u8"Arial", 21, 0, clWindowText, RUSSIAN_CHARSET};

const ControlDescription formDescription[] = {
    {&Form::Label1, 32, 40, 587, 31, u8"Тальвекс", {u8"Arial", 27, fsItalic, clNavy, RUSSIAN_CHARSET}},
    {&Form::Label2, 400, 136, 38, 27, u8"бит", unitFont},
    {&Form::Label3, 400, 192, 51, 27, u8"байт", unitFont},
    {&Form::Label4, 400, 248, 102, 27, u8"килобайт", unitFont},
    {&Form::Label5, 400, 304, 103, 27, u8"мегабайт", unitFont},
    {&Form::Label6, 192, 128, 6, 24, u8"", questionFont},
    {&Form::Label7, 40, 440, 461, 16, u8"Тренажёр по информатике: единицы измерения информации",
     {u8"Arial", 13, 0, clTeal, RUSSIAN_CHARSET}},
    {&Form::Label8, 88, 176, 33, 151, u8"", {u8"Times New Roman", 133, fsItalic, clRed, RUSSIAN_CHARSET}},
    {&Form::Label9, 40, 344, 558, 46,
     u8"Используй калькулятор. Дробная часть числа отделяется запятой, а не точкой.",
     {u8"Arial", 19, fsItalic, clGray, RUSSIAN_CHARSET}, {.wordWrap = true}},
    {&Form::Label10, 544, 400, 3, 13, u8"", windowFont},
    {&Form::Button1, 304, 376, 169, 41, u8"Проверить", unitFont,
     {.tabOrder = 0, .visible = false, .onClick = &Form::Button1Click}},
    {&Form::Edit1, 232, 128, 150, 35, u8"", unitFont, {.tabOrder = 1, .enabled = false, .onKeyPress = &Form::Edit1KeyPress}},
    {&Form::Edit2, 232, 184, 150, 35, u8"", unitFont, {.tabOrder = 2, .enabled = false, .onKeyPress = &Form::Edit1KeyPress}},
    {&Form::Edit3, 232, 240, 150, 35, u8"", unitFont, {.tabOrder = 3, .enabled = false, .onKeyPress = &Form::Edit1KeyPress}},
    {&Form::Button2, 56, 120, 97, 25, u8"Новый", newFont, {.tabOrder = 4, .onClick = &Form::Button2Click}},
    {&Form::Edit4, 232, 296, 150, 35, u8"", unitFont, {.tabOrder = 5, .enabled = false, .onKeyPress = &Form::Edit1KeyPress}},
};

constexpr std::array<TEdit* Form::*, 4> answerFields = {&Form::Edit1, &Form::Edit2, &Form::Edit3, &Form::Edit4};
constexpr std::array<TLabel* Form::*, 4> unitLabels = {&Form::Label2, &Form::Label3, &Form::Label4, &Form::Label5};

template <typename Control>
void applyCommon(Control& control, const ControlDescription& description)
{
    control.SetFont(description.font);
    control.SetBounds(description.left, description.top, description.width, description.height);
    control.SetTabOrder(description.settings.tabOrder);
    control.SetVisible(description.settings.visible);
    control.SetEnabled(description.settings.enabled);
}

} // namespace

TForm_talvex::TForm_talvex()
{
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TALVEX_APP_ID));
    SetClientBounds(196, 224, 649, 466);
    SetCaption(u8"Тест Тальвекс");
    SetColor(clBtnFace);
    SetFont(windowFont);

    for (const ControlDescription& description : formDescription) {
        std::visit(
            [&](auto member) {
                using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                auto* control = new Control(this);
                this->*member = control;
                applyCommon(*control, description);
                if constexpr (std::is_same_v<Control, TLabel>) {
                    control->SetWordWrap(description.settings.wordWrap);
                    control->SetCaption(description.text);
                } else if constexpr (std::is_same_v<Control, TButton>) {
                    control->SetCaption(description.text);
                    control->OnClick = [this, handler = description.settings.onClick](TObject* sender) { (this->*handler)(sender); };
                } else {
                    control->SetText(description.text);
                    control->OnKeyPress = [this, handler = description.settings.onKeyPress](TObject* sender, char& key) {
                        (this->*handler)(sender, key);
                    };
                }
            },
            description.control);
    }
    for (std::size_t row = 0; row < answerFields.size(); ++row)
        unitLabel(row)->SetFocusControl(answerField(row));
    ApplyTabOrder();
}

void TForm_talvex::Button1Click(TObject*) { quiz::checkAnswers(QuizState, *this); }
void TForm_talvex::Button2Click(TObject*) { quiz::setUpQuestion(QuizState, *this); }
void TForm_talvex::Edit1KeyPress(TObject*, char& Key) { Key = quiz::filterKey(Key); }

TEdit* TForm_talvex::answerField(std::size_t row) const { return this->*answerFields.at(row); }
TLabel* TForm_talvex::unitLabel(std::size_t row) const { return this->*unitLabels.at(row); }

void TForm_talvex::enableAnswerField(std::size_t row) { answerField(row)->SetEnabled(true); }
void TForm_talvex::setAnswerFieldText(std::size_t row, const AnsiString& text) { answerField(row)->SetText(text); }
AnsiString TForm_talvex::answerFieldText(std::size_t row) const { return answerField(row)->Text(); }
void TForm_talvex::setUnitLabelText(std::size_t row, const AnsiString& text) { unitLabel(row)->SetCaption(text); }
void TForm_talvex::setQuestionLabelText(const AnsiString& text) { Label6->SetCaption(text); }
void TForm_talvex::setGradeLabelText(const AnsiString& text) { Label8->SetCaption(text); }
void TForm_talvex::setScoreLabelText(const AnsiString& text) { Label10->SetCaption(text); }
void TForm_talvex::showNewButton(bool shown) { Button2->SetVisible(shown); }
void TForm_talvex::showCheckButton(bool shown) { Button1->SetVisible(shown); }
void TForm_talvex::showMessage(const AnsiString& text) { ShowMessage(text); }
