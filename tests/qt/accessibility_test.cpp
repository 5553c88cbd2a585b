// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

#include "vcl/qt/QtText.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTimer>

#include <algorithm>

namespace {

struct Accessible {
    QAccessible::Role role;
    QString name;
};

Accessible accessible(QObject* object)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    if (!interface)
        return {QAccessible::NoRole, {}};
    return {interface->role(), interface->text(QAccessible::Name)};
}

// Every text an accessible object and its children speak.
QStringList spoken(QAccessibleInterface* interface)
{
    QStringList texts{interface->text(QAccessible::Name), interface->text(QAccessible::Description)};
    for (int i = 0; i < interface->childCount(); ++i)
        texts += spoken(interface->child(i));
    return texts;
}

TEST_F(Scenario, ScreenReadersFindEveryControlByName)
{
    const std::pair<TControl*, Accessible> controls[] = {
        {form.get(), {QAccessible::Window, qs(u8"Тест Тальвекс")}},
        {form->Label1, {QAccessible::StaticText, qs(u8"Тальвекс")}},
        {form->Label9, {QAccessible::StaticText, qt<QLabel>(*form->Label9)->text()}},
        {form->Edit1, {QAccessible::EditableText, qs(u8"бит")}},
        {form->Edit2, {QAccessible::EditableText, qs(u8"байт")}},
        {form->Edit3, {QAccessible::EditableText, qs(u8"килобайт")}},
        {form->Edit4, {QAccessible::EditableText, qs(u8"мегабайт")}},
        {form->Button1, {QAccessible::Button, qs(u8"Проверить")}},
        {form->Button2, {QAccessible::Button, qs(u8"Новый")}},
    };
    for (const auto& [widget, expected] : controls) {
        const Accessible found = accessible(qt(*widget));
        EXPECT_EQ(found.role, expected.role) << expected.name.toStdString();
        EXPECT_EQ(found.name, expected.name);
    }

    // After a check the field's name carries the right amount.
    ui.click(*form->Button2);
    for (TEdit* edit : {form->Edit2, form->Edit3, form->Edit4})
        ui.type(*edit, "1");
    ui.click(*form->Button1);
    EXPECT_EQ(accessible(qt(*form->Edit3)).name, qs(u8"килобайт = 3072"));
    EXPECT_EQ(accessible(qt(*form->Label10)).name, qs(u8"1 баллов"));
}

TEST_F(Scenario, TheApplicationIsAnnouncedByItsTitle)
{
    const Accessible application = accessible(qApp);
    EXPECT_EQ(application.role, QAccessible::Application);
    EXPECT_EQ(application.name, qs(u8"Тальвекс"));
}

QString description(TControl* control)
{
    return QAccessible::queryAccessibleInterface(qt(*control))->text(QAccessible::Description);
}

// A reader says a control's description with it as the focus arrives:
// what a question or a check changed goes there, once, and is gone when
// the focus leaves (the labels' own changes a reader does not say).
TEST_F(Scenario, WhatAnEventChangedGoesWithTheFocusOnce)
{
    if (!ui.offers(driver::Facility::FocusEvents))
        GTEST_SKIP() << "the controls are not told as the focus leaves them here";
    fixDraws({1});
    ui.click(*form->Button2);
    ASSERT_EQ(ui.focused(*form), form->Edit2);
    EXPECT_EQ(description(form->Edit2), qs(u8"Вопрос 1 из 4. Дано 16777216 бит. ") + qt<QLabel>(*form->Label9)->text());
    ui.type(*form->Edit2, "2097152");
    ui.press(*form->Edit2, driver::Key::Tab);
    EXPECT_EQ(description(form->Edit2), QString()) << "said again when the pupil comes back";

    ui.type(*form->Edit3, "2048");
    ui.type(*form->Edit4, "3");
    ui.click(*form->Button1);
    ASSERT_EQ(ui.focused(*form), form->Button2);
    EXPECT_EQ(description(form->Button2), qs(u8"3 баллов. бит верно, байт верно, килобайт верно, мегабайт неверно."));

    QuizState.questionNumber = 3;
    ui.click(*form->Button2);
    ui.type(*form->Edit1, "1");
    ui.type(*form->Edit2, "1");
    ui.type(*form->Edit3, "1");
    ui.click(*form->Button1);
    ASSERT_EQ(ui.focused(*form), form->Edit1);
    EXPECT_EQ(description(form->Edit1), qs(u8"4 баллов. Оценка 2. бит неверно, байт неверно, килобайт неверно, мегабайт верно."));
}

// Qt 6.4's own answer splits a field's text into empty runs, and a reader
// drops the last character of what it reads by them.
TEST_F(Scenario, AFieldsTextIsOneRunOfAttributes)
{
    ui.click(*form->Button2);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(qt(*form->Edit1))->textInterface();
    ASSERT_NE(text, nullptr);
    const QString given = text->text(0, text->characterCount());
    ASSERT_FALSE(given.isEmpty());
    for (const int offset : {0, int(given.size()) - 1, int(given.size())}) {
        int start = -1, end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, int(given.size()))) << "at " << offset;
    }
}

// Qt itself raises the Alert event when a message box shows; the offscreen
// platform has no accessibility bridge to deliver it, so this checks what a
// reader finds in the box.
TEST_F(Scenario, MessageBoxesAreDialogsThatSpeakTheirText)
{
    ui.click(*form->Button2);
    QStringList texts;
    QAccessible::Role role = QAccessible::NoRole;
    EXPECT_TRUE(withOpenBox([&] { ui.click(*form->Button1); }, [&](QMessageBox& box) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&box);
        role = interface->role();
        texts = spoken(interface);
    })) << "no box opened";

    EXPECT_TRUE(role == QAccessible::Dialog || role == QAccessible::AlertMessage) << role;
    EXPECT_TRUE(texts.contains(qs(u8"Заполни все поля"))) << texts.join(" | ").toStdString();
}

// A word too long for the box's width breaks on screen; a reader still gets
// the message itself, character for character.
TEST_F(Scenario, MessageBoxesSpeakALongWordAsItIs)
{
    ui.click(*form->Button2);
    ui.type(field(1), "3145728");
    ui.type(field(3), "3");
    const QString pasted(120, '7');
    form->Edit3->SetText(FromQString(pasted));
    QStringList texts;
    EXPECT_TRUE(withOpenBox([&] { ui.click(*form->Button1); }, [&](QMessageBox& box) {
        texts = spoken(QAccessible::queryAccessibleInterface(&box));
    })) << "no box opened";

    const QString message = "'" + pasted + "' is not a valid integer value.";
    EXPECT_TRUE(texts.contains(message)) << texts.join(" | ").toStdString();
    for (const QString& text : texts)
        EXPECT_TRUE(text.isEmpty() || text == message || !text.contains(pasted.left(40))) << text.toStdString();
}

} // namespace
