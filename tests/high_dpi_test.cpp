#include "WindowFixture.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// The rightmost and lowest device pixel the text's ink reaches when drawn
// with room to spare, as the label draws it.
QPoint inkExtent(const TLabel& label, qreal scale)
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
TEST_F(WindowTest, TheWindowGrowsWithTheScreen)
{
    const qreal scale = form->devicePixelRatioF();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(scale, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    EXPECT_EQ(form->grab().size(), QSize(qRound(649 * scale), qRound(466 * scale)));
    EXPECT_EQ(form->Edit4->geometry(), QRect(232, 296, 150, 35)) << "proportions changed";
}

TEST_F(WindowTest, NoTextIsCutOff)
{
    // The longest texts the window shows: revealed values, a grade, a score.
    fixDraws({9});
    QuizState.questionNumber = 3;
    click(form->Button2);
    for (int row = 0; row < 3; ++row)
        type(field(row), "88888888");
    click(form->Button1);
    form->Label10->SetCaption(u8"16 баллов");
    form->Label8->SetCaption(u8"4");
    form->Button1->show();
    form->Button2->show();

    // Every pixel of ink a text has falls inside its label.
    const qreal scale = form->devicePixelRatioF();
    for (TLabel* label : {form->Label1, form->Label2, form->Label3, form->Label4, form->Label5, form->Label6,
                          form->Label7, form->Label8, form->Label9, form->Label10}) {
        SCOPED_TRACE(label->text().toStdString());
        const QPoint ink = inkExtent(*label, scale);
        EXPECT_LT(ink.x(), qRound(label->width() * scale));
        EXPECT_LT(ink.y(), qRound(label->height() * scale));
        EXPECT_LE(label->geometry().right(), form->width());
    }
    const QFontMetrics hint(form->Label9->font());
    EXPECT_GE(form->Label9->height(), 2 * hint.lineSpacing() - hint.leading()) << "the hint wraps onto two lines";

    for (QPushButton* button : {static_cast<QPushButton*>(form->Button1), static_cast<QPushButton*>(form->Button2)}) {
        SCOPED_TRACE(button->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics(button->font());
        EXPECT_LE(metrics.horizontalAdvance(button->text()), room.width());
        EXPECT_LE(metrics.ascent() + metrics.descent(), button->height());
    }
    for (int row = 0; row < 4; ++row) {
        const QFontMetrics metrics(field(row)->font());
        EXPECT_LE(metrics.horizontalAdvance(field(row)->text()), field(row)->width() - 8);
        EXPECT_LE(metrics.height(), field(row)->height() - 4);
    }
}

} // namespace
