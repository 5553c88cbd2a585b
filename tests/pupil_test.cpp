/*
 * Plays a pupil at the quiz window through simulated clicks and keys, then reads the outcome from
 * the Qt widgets. Button2 opens a question with one amount given and three to fill in; Button1
 * checks them, reveals the right amounts and adds to the score. A check that can't be made raises
 * a message box instead and must leave the question open, the score blank and the answers hidden.
 * The remaining tests cover what the fields accept from keys, clipboard and input methods, and the
 * language of their menu.
 */
#include "WindowFixture.h"

#include <QClipboard>
#include <QMenu>

namespace {

// The answers to draws 9, 0, 4, 7, one row per question, bits first.
const char* rightAnswers[4][4] = {
    {"83886080", "10485760", "10240", "10"},
    {"8388608", "1048576", "1024", "1"},
    {"41943040", "5242880", "5120", "5"},
    {"67108864", "8388608", "8192", "8"},
};

TEST_F(WindowTest, APupilTakesTheWholeTest)
{
    // A draw is one less than the megabytes asked for: draw 9 gives 10, hence 10 * 1024 * 1024 * 8
    // = 83886080 bits in the first row.
    fixDraws({9, 0, 4, 7});
    for (int question = 1; question <= 4; ++question) {
        SCOPED_TRACE(question);
        ASSERT_TRUE(form->Button2->isVisible());
        if (question == 2)
            QTest::keyClick(form->Button2, Qt::Key_Space);
        else
            click(form->Button2);

        EXPECT_EQ(form->Label6->text(), QString::number(question) + ")");
        EXPECT_TRUE(form->Button1->isVisible());
        EXPECT_FALSE(form->Button2->isVisible());
        for (int row = 0; row < 4; ++row) {
            EXPECT_TRUE(field(row)->isEnabled());
            // The given amount moves down one field per question, from bits in the first to
            // megabytes in the fourth.
            EXPECT_EQ(field(row)->text(), row == question - 1 ? rightAnswers[question - 1][row] : "");
        }

        if (question == 2) {
            // By keyboard alone: Tab through the fields, Enter on Check.
            field(0)->setFocus();
            for (int row = 0; row < 4; ++row) {
                ASSERT_EQ(QApplication::focusWidget(), field(row));
                if (row != question - 1)
                    type(field(row), rightAnswers[question - 1][row]);
                // Tab is sent to whatever has the focus, so the loop also proves the tab order:
                // four fields, then Button1.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            ASSERT_EQ(QApplication::focusWidget(), form->Button1);
            QTest::keyClick(form->Button1, Qt::Key_Return);
        } else {
            for (int row = 0; row < 4; ++row) {
                if (row != question - 1)
                    type(field(row), rightAnswers[question - 1][row]);
            }
            click(form->Button1);
        }

        // Each question is worth 4 points here, so the label runs 4, 8, 12, 16.
        EXPECT_EQ(form->Label10->text(), QString::number(4 * question) + qs(u8" баллов"));
        EXPECT_EQ(form->Label5->text(), qs(u8"мегабайт = ") + rightAnswers[question - 1][3]);
        EXPECT_FALSE(form->Button1->isVisible());
        // After the fourth question Button2 stays hidden, so a fifth can't be started.
        EXPECT_EQ(form->Button2->isVisible(), question < 4);
    }
    EXPECT_EQ(form->Label8->text(), "5");
    EXPECT_EQ(form->Label2->text(), qs(u8"бит = 67108864"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowTest, EmptyFieldsAreRefusedInAMessageBox)
{
    click(form->Button2);
    type(form->Edit3, "3072");
    // The click is passed as a callback so that the box it raises can be observed and described in
    // the result.
    const SeenBox box = expectBox([&] { click(form->Button1); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, qs(u8"Тальвекс"));
    EXPECT_EQ(box.text, qs(u8"Заполни все поля"));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QStringList{"OK"});

    // The given amount stays: 25165824 / 8 / 1024 is the 3072 typed above. The two empty fields
    // are filled with 0.
    EXPECT_EQ(form->Edit1->text(), "25165824");
    EXPECT_EQ(form->Edit2->text(), "0");
    EXPECT_EQ(form->Edit4->text(), "0");
    EXPECT_EQ(form->Label2->text(), qs(u8"бит"));
    EXPECT_TRUE(form->Label10->text().isEmpty());
    EXPECT_TRUE(form->Button1->isVisible());

    // The zeros are deleted by keyboard first, which also needs Backspace to pass the key filter.
    for (TEdit* edit : {form->Edit2, form->Edit4}) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    type(form->Edit2, "3145728");
    type(form->Edit4, "3");
    click(form->Button1);
    // Full points: the refused attempt cost nothing.
    EXPECT_EQ(form->Label10->text(), qs(u8"4 баллов"));
}

TEST_F(WindowTest, AFractionIsReportedAndCountsNothing)
{
    click(form->Button2);
    type(form->Edit2, "3145728");
    type(form->Edit3, "3.5");
    type(form->Edit4, "3");
    ASSERT_EQ(form->Edit3->text(), "3,5");

    // Checked twice, because the correct bytes field must not earn points on a failed attempt; the
    // score of 4 at the end would show any that had piled up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const SeenBox box = expectBox([&] { click(form->Button1); });
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(box.title, qs(u8"Тальвекс"));
        EXPECT_EQ(box.text, "'3,5' is not a valid integer value.");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QStringList{"OK"});
        EXPECT_EQ(form->Label4->text(), qs(u8"килобайт")) << "the right answer leaked";
        EXPECT_TRUE(form->Label10->text().isEmpty());
        EXPECT_TRUE(form->Button1->isVisible());
        // Button2 stays hidden, so the question can't be skipped.
        EXPECT_FALSE(form->Button2->isVisible());
    }

    form->Edit3->clear();
    type(form->Edit3, "3072");
    click(form->Button1);
    EXPECT_EQ(form->Label10->text(), qs(u8"4 баллов"));
    EXPECT_EQ(form->Label4->text(), qs(u8"килобайт = 3072"));
    EXPECT_TRUE(form->Button2->isVisible());
}

TEST_F(WindowTest, TheFieldsTakeOnlyDigits)
{
    click(form->Button2);
    QApplication::clipboard()->setText("777");
    struct Keys {
        const char* typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* left;
    };
    // Each row types its text through the filter, presses one more key unless that is Key_unknown,
    // and compares what is left. A typed point becomes a comma, but a typed comma is dropped.
    // Ctrl+V leaves the 777 on the clipboard, while Shift+Insert types no character and so still
    // pastes.
    const Keys cases[] = {
        {"3.5", Qt::Key_unknown, {}, "3,5"},
        {"1a,-+ 2", Qt::Key_unknown, {}, "12"},
        {"12", Qt::Key_V, Qt::ControlModifier, "12"},
        {"12", Qt::Key_X, Qt::ControlModifier, "12"},
        {"12", Qt::Key_Return, {}, "12"},
        {"12", Qt::Key_A, Qt::AltModifier, "12"},
        {"12", Qt::Key_Minus, Qt::AltModifier | Qt::ControlModifier, "12"},
        {"12", Qt::Key_Escape, {}, "12"},
        {"12", Qt::Key_Backspace, {}, "1"},
        {"12", Qt::Key_Left, {}, "12"},
        {"12", Qt::Key_Insert, Qt::ShiftModifier, "12777"}, // pasting is not typing
    };
    for (const Keys& keys : cases) {
        SCOPED_TRACE(std::string(keys.typed) + " then key " + std::to_string(keys.key));
        form->Edit2->clear();
        type(form->Edit2, keys.typed);
        if (keys.key != Qt::Key_unknown)
            QTest::keyClick(form->Edit2, keys.key, keys.modifiers);
        EXPECT_EQ(form->Edit2->text(), keys.left);
    }
    EXPECT_TRUE(form->isVisible()) << "Escape closed the window";

    // Delete types nothing, so it deletes as usual; Ctrl+Backspace types 127 and is dropped.
    form->Edit2->clear();
    type(form->Edit2, "123");
    QTest::keyClick(form->Edit2, Qt::Key_Home);
    QTest::keyClick(form->Edit2, Qt::Key_Delete);
    EXPECT_EQ(form->Edit2->text(), "23");
    QTest::keyClick(form->Edit2, Qt::Key_End);
    QTest::keyClick(form->Edit2, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(form->Edit2->text(), "23");

    // Text from an input method is filtered the same way.
    QInputMethodEvent commit;
    // The whole string arrives in one event, yet each character is filtered: the point turns into
    // a comma and the x disappears.
    commit.setCommitString(qs(u8"4.2x"));
    QApplication::sendEvent(form->Edit3, &commit);
    EXPECT_EQ(form->Edit3->text(), "4,2");
    // Dropped text would arrive without any keystroke to filter.
    EXPECT_FALSE(form->Edit3->acceptDrops());
}

TEST_F(WindowTest, TheFieldsMenuSpeaksRussian)
{
    // Qt hands ownership of this menu to the caller.
    const std::unique_ptr<QMenu> menu(form->Edit1->createStandardContextMenu());
    QStringList items;
    // An action's text may hold an & before its shortcut letter and a key name after a tab; both
    // are cut so that only the words are compared.
    for (QAction* action : menu->actions())
        items << action->text().remove('&').section('\t', 0, 0);
    EXPECT_TRUE(items.contains(qs(u8"Вставить"))) << items.join(", ").toStdString();
    EXPECT_FALSE(items.contains("Paste"));
}

} // namespace
