#include "WindowFixture.h"

#include <QImage>
#include <QPainter>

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

// Run at every scale the window tests run at (see the CTest entries): the
// window grows with the screen's scale and each text stays inside its
// control.
TEST_F(WindowTest, TheWindowScalesAndNoTextIsCutOff)
{
    const qreal scale = form->devicePixelRatioF();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(scale, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    const QPixmap window = form->grab();
    EXPECT_EQ(window.size(), QSize(qRound(649 * scale), qRound(466 * scale)));
    EXPECT_EQ(form->Edit4->geometry(), QRect(232, 296, 150, 35)) << "proportions changed";

    fixDraws({9});
    QuizState.questionNumber = 3;
    click(form->Button2);
    for (int row = 0; row < 3; ++row)
        type(field(row), "83886080");
    click(form->Button1);
    form->Button1->show();

    // Every pixel of ink the text has falls inside its label.
    for (TLabel* label : {form->Label1, form->Label2, form->Label3, form->Label4, form->Label5, form->Label6,
                          form->Label7, form->Label8, form->Label9, form->Label10}) {
        SCOPED_TRACE(label->text().toStdString());
        const QPoint ink = inkExtent(*label, scale);
        EXPECT_LT(ink.x(), qRound(label->width() * scale));
        EXPECT_LT(ink.y(), qRound(label->height() * scale));
    }
    for (QPushButton* button : {static_cast<QPushButton*>(form->Button1), static_cast<QPushButton*>(form->Button2)}) {
        SCOPED_TRACE(button->text().toStdString());
        const QFontMetrics metrics(button->font());
        EXPECT_LE(metrics.horizontalAdvance(button->text()) + 4, button->width());
        EXPECT_LE(metrics.ascent() + metrics.descent(), button->height());
    }
}

} // namespace
