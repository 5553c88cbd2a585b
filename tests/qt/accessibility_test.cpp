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

// What a screen reader is told while the test runs.
std::vector<std::pair<QObject*, QAccessible::Event>> heard;
void hear(QAccessibleEvent* event) { heard.emplace_back(event->object(), event->type()); }

TEST_F(Scenario, ScoreAndGradeChangesAreAnnounced)
{
    // Only a window system with an accessibility bridge delivers events:
    // see the CTest entry that runs this on X with the bridge always on.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        GTEST_SKIP() << "the accessibility bridge is not on";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000)) << "the bridge did not start";
    QAccessible::installUpdateHandler(hear);
    fixDraws({0});
    QuizState.questionNumber = 3;
    ui.click(*form->Button2);
    for (TEdit* edit : {form->Edit1, form->Edit2, form->Edit3})
        ui.type(*edit, "1");
    heard.clear();
    ui.click(*form->Button1);
    const auto announced = [](TControl* control) {
        return std::count(heard.begin(), heard.end(), std::pair{static_cast<QObject*>(qt(*control)), QAccessible::NameChanged});
    };
    const std::size_t score = announced(form->Label10), grade = announced(form->Label8),
                      unit = announced(form->Label2);
    QAccessible::installUpdateHandler(nullptr);
    EXPECT_EQ(score, 1u) << "the score";
    EXPECT_EQ(grade, 1u) << "the grade";
    EXPECT_EQ(unit, 1u) << "a revealed amount";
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
