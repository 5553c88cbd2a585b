/*
 * Puts unusual texts into the kilobyte field of a real window and presses the check button. A text
 * that does not convert must bring up one error box and leave the tally, labels and buttons alone;
 * one that converts is scored like any typed answer. The fixture fills in the other rows correctly
 * beforehand, so the kilobyte field alone decides the result. A last test covers the shortening of
 * long error messages.
 */
#include "WindowFixture.h"

#include <QClipboard>

namespace {

// Texts a pupil can only paste. Each either fails the check with the
// conversion-error report naming it, or is read as the number it spells.
struct Pasted {
    QString text;
    bool reported;
};

class BadInput : public WindowTest {
protected:
    void SetUp() override
    {
        // The base builds the form, so it must run before anything is clicked or typed.
        WindowTest::SetUp();
        click(form->Button2); // 3 megabytes; bits are given
        type(form->Edit2, "3145728");
        type(form->Edit4, "3");
    }
    void paste(TEdit* edit, const QString& text)
    {
        // Pasting inserts at the caret, so text left from the case before would mix with the new
        // one.
        edit->clear();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    }
};

TEST_F(BadInput, PastedTextsAreReportedOrReadAsNumbers)
{
    const QString megabyteOfDigits(1 << 20, '7');
    // The reported cases come first because they expect Label4 to hold its bare caption, and a
    // successful check rewrites it.
    const Pasted cases[] = {
        {megabyteOfDigits, true},
        {qs(u8"три\t\x01тысячи"), true},
        {"30720000000000000000", true},
        {" 3072", true},
        {"3072 ", true},
        {"0x0C00", true},
        {"-0", false},
        {"+5", false},
        {"+3072", false},
    };
    for (const Pasted& pasted : cases) {
        SCOPED_TRACE(pasted.text.left(40).toStdString());
        paste(form->Edit3, pasted.text);
        const QString inField = form->Edit3->text();
        ASSERT_EQ(inField.size(), pasted.text.size()) << "the field cut the pasted text";
        const SeenBox box = expectBox([&] { click(form->Button1); });
        EXPECT_EQ(box.shown, pasted.reported);
        if (pasted.reported) {
            EXPECT_EQ(box.icon, QMessageBox::Critical);
            // Only the ends are compared, since a long message loses its middle. The last 150
            // characters are kept, and the closing words take 31 of them, which leaves room for
            // 100 of the text.
            EXPECT_TRUE(box.text.startsWith("'" + inField.left(100)));
            EXPECT_TRUE(box.text.endsWith(inField.right(100) + "' is not a valid integer value."));
            EXPECT_LE(box.text.size(), 400);
            EXPECT_EQ(QuizState.tally, 0);
            EXPECT_EQ(form->Label4->text(), qs(u8"килобайт"));
            EXPECT_TRUE(form->Button1->isVisible());
        } else {
            // Read as a number: counted once, the rest right.
            EXPECT_EQ(QuizState.tally, pasted.text == "+3072" ? 4 : 3);
            EXPECT_FALSE(form->Button1->isVisible());
            // Reopens the same question by hand for the next case, since a successful check
            // counted points and swapped the buttons.
            QuizState.tally = 0;
            form->Button1->show();
            form->Button2->hide();
        }
    }
}

TEST_F(BadInput, RepeatedChecksAfterAFailureCountNothing)
{
    type(form->Edit3, "3.5");
    for (int click = 0; click < 40; ++click) {
        // The loop variable hides the fixture's click method, hence this->.
        const SeenBox box = expectBox([&] { this->click(form->Button1); });
        ASSERT_TRUE(box.shown) << click;
    }
    EXPECT_EQ(QuizState.tally, 0);
    EXPECT_TRUE(form->Label10->text().isEmpty());

    form->Edit3->clear();
    type(form->Edit3, "3072");
    click(form->Button1);
    EXPECT_EQ(QuizState.tally, 4);
    EXPECT_EQ(form->Label10->text(), qs(u8"4 баллов"));
}

TEST(ErrorReport, LongMessagesLoseTheirMiddle)
{
    const AnsiString shortText(u8"'3,5' is not a valid integer value.");
    EXPECT_EQ(ShortenedForDisplay(shortText), shortText);
    const AnsiString longText = AnsiString::FromBytes(std::string(1000, '7')) + u8" конец";
    const AnsiString shown = ShortenedForDisplay(longText);
    // The first 150 characters, one for the ellipsis, and the last 150.
    EXPECT_EQ(shown.Length(), 301u);
    EXPECT_EQ(shown.Bytes().substr(0, 150), std::string(150, '7'));
    // The ellipsis is one byte in CP1251 but three in UTF-8; the 150 digits before it take one
    // byte each in both.
    EXPECT_EQ(shown.ToUtf8().substr(150, 3), "…");
    EXPECT_TRUE(shown.ToUtf8().ends_with(" конец"));
}

} // namespace
