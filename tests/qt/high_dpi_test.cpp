// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// The rightmost and lowest device pixel the text's ink reaches when drawn
// with room to spare, as the label draws it.
QPoint inkExtent(const QLabel& label, qreal scale)
{
    // A wrapping label keeps its width; any other may grow to the right.
    const QSize room = label.size() + QSize(label.wordWrap() ? 0 : 60, 60);
    const int wrap = label.wordWrap() ? int(Qt::TextWordWrap) : 0;
    QImage image(room * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(label.font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), room), int(label.alignment()) | wrap, label.text());
    painter.end();
    QPoint extent(-1, -1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                extent = QPoint(std::max(extent.x(), x), std::max(extent.y(), y));
        }
    }
    return extent;
}

// Both run at every scale the window tests run at (see the CTest entries).
TEST_F(Scenario, TheWindowGrowsWithTheScreen)
{
    ui.click(*form->Button2);
    QWidget* window = qt(*form);
    const qreal scale = window->devicePixelRatioF();
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(qRound(649 * scale), qRound(466 * scale)));
    const QRect field = qt(*form->Edit4)->geometry();
    EXPECT_EQ(field, QRect(232, 296, 150, 35)) << "proportions changed";
    // The empty field as drawn: across its middle, its white inside is its
    // width, less its frame, in the screen's pixels.
    const int y = qRound((field.top() + field.height() / 2.0) * scale);
    int white = 0;
    for (int x = qRound(field.left() * scale); x < qRound((field.left() + field.width()) * scale); ++x)
        white += shot.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GE(white, qRound((field.width() - 8) * scale));
    EXPECT_LE(white, qRound(field.width() * scale));
}

TEST_F(Scenario, NoTextIsCutOff)
{
    // The longest texts the window shows: revealed values, a grade, a score.
    fixDraws({9});
    QuizState.questionNumber = 3;
    ui.click(*form->Button2);
    for (std::size_t row = 0; row < 3; ++row)
        ui.type(field(row), "88888888");
    ui.click(*form->Button1);
    form->Label10->SetCaption(u8"16 баллов");
    form->Label8->SetCaption(u8"4");
    form->Button1->SetVisible(true);
    form->Button2->SetVisible(true);

    // Every pixel of ink a text has falls inside its label.
    const qreal scale = qt(*form)->devicePixelRatioF();
    const int formWidth = qt(*form)->width();
    for (TLabel* control : {form->Label1, form->Label2, form->Label3, form->Label4, form->Label5, form->Label6,
                            form->Label7, form->Label8, form->Label9, form->Label10}) {
        const QLabel* label = qt<QLabel>(*control);
        SCOPED_TRACE(label->text().toStdString());
        const QPoint ink = inkExtent(*label, scale);
        EXPECT_LT(ink.x(), qRound(label->width() * scale));
        EXPECT_LT(ink.y(), qRound(label->height() * scale));
        EXPECT_LE(label->geometry().right(), formWidth);
    }
    const QLabel* hintLabel = qt<QLabel>(*form->Label9);
    const QFontMetrics hint(hintLabel->font());
    EXPECT_GE(hintLabel->height(), 2 * hint.lineSpacing() - hint.leading()) << "the hint wraps onto two lines";

    for (QPushButton* button : {qt<QPushButton>(*form->Button1), qt<QPushButton>(*form->Button2)}) {
        SCOPED_TRACE(button->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics(button->font());
        EXPECT_LE(metrics.horizontalAdvance(button->text()), room.width());
        EXPECT_LE(metrics.ascent() + metrics.descent(), button->height());
    }
    for (std::size_t row = 0; row < 4; ++row) {
        const QLineEdit* edit = qt<QLineEdit>(field(row));
        const QFontMetrics metrics(edit->font());
        EXPECT_LE(metrics.horizontalAdvance(edit->text()), edit->width() - 8);
        EXPECT_LE(metrics.height(), edit->height() - 4);
    }
}

} // namespace
