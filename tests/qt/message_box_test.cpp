// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

#include "vcl/Dialogs.h"
#include "vcl/qt/QtText.h"

#include <QImage>
#include <QPainter>
#include <QScreen>

namespace {

// Dark pixels of an image: the ink of black text on a light ground.
int inkOf(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    }
    return ink;
}

// The ink a text has when drawn on one line with room to spare.
int inkOfText(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(10, 5 + metrics.ascent(), text);
    painter.end();
    return inkOf(image);
}

// The label that shows the box's text.
QLabel* textLabel(QMessageBox& box)
{
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == box.text())
            return label;
    }
    return nullptr;
}

class MessageBoxes : public Scenario {
protected:
    void SetUp() override
    {
        Scenario::SetUp();
        answerAllButTheKilobytes();
    }
};

TEST_F(MessageBoxes, ShowTheirTextAsItIs)
{
    // Markup in a field (a pupil can only paste it) comes back in the error report as typed,
    // and ShowMessage draws no markup either.
    const auto check = [&](const std::function<void()>& action, const QString& expected) {
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        ASSERT_TRUE(withOpenBox(action, [&](QMessageBox& box) {
            format = box.textFormat();
            if (QLabel* label = textLabel(box))
                shown = label->text();
        }));
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(shown, expected);
    };
    for (const QString& pasted : {QString("<b>3072</b>"), QString("<img src=\"x.png\">&amp;")}) {
        SCOPED_TRACE(pasted.toStdString());
        form->Edit3->SetText(FromQString(pasted));
        check([&] { ui.click(*form->Button1); }, "'" + pasted + "' is not a valid integer value.");
    }
    check([] { ShowMessage(u8"<i>Заполни</i> все поля"); }, qs(u8"<i>Заполни</i> все поля"));
}

TEST_F(MessageBoxes, LongTextsAreShownWholeWithinTheScreen)
{
    const std::string digits120(120, '7');
    const std::string digits40000(40000, '8');
    for (const std::string& pasted : {digits120, digits40000}) {
        SCOPED_TRACE(pasted.size());
        form->Edit3->SetText(AnsiString::FromBytes(pasted));
        ASSERT_TRUE(withOpenBox([&] { ui.click(*form->Button1); }, [&](QMessageBox& box) {
            QLabel* label = textLabel(box);
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(label->text().endsWith(qs(u8"' is not a valid integer value.")));
            // Every glyph is drawn: the label holds all the ink the text has.
            const int whole = inkOfText(label->text(), label->font());
            EXPECT_GE(inkOf(label->grab().toImage()), whole * 95 / 100) << "the text is cut off";
            EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()))
                << "the box is larger than the screen";
        }));
    }
}

TEST_F(MessageBoxes, AreWideEnoughForTheirCaption)
{
    // «Тальвекс» in a bold title font half as large again as the box's
    // text (95 px with the default face), beside the window menu and up to
    // three title-bar buttons (4 × 32 px); the text alone would make the box
    // narrower.
    int width = 0;
    ASSERT_TRUE(withOpenBox([] { ShowMessage(u8"1"); }, [&](QMessageBox& box) { width = box.width(); }));
    EXPECT_GE(width, 223);
}

} // namespace
