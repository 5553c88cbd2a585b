// SPDX-License-Identifier: GPL-3.0-or-later
// The reference: the same window built directly on Qt widgets, with no
// component layer and no rules. Same controls, texts, fonts and geometry.

#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds the window directly from Qt widgets and measures its first paint. Three helpers make
// fonts, set text colours and place labels; main uses them to fill the window, then adds the
// buttons and fields. FirstPaint is attached before the window is shown, and it ends the process
// once the first frame is drawn.
QFont face(const char* family, int pixels, bool italic)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setItalic(italic);
    return font;
}

// Changes a copy of the palette and sets it back. Using the widget's own foreground role recolours
// its text and leaves the other roles alone.
void colour(QWidget* widget, QColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), color);
    widget->setPalette(palette);
}

QLabel* label(QWidget* window, int left, int top, const char* text, const QFont& font, QColor color = {})
{
    auto* label = new QLabel(QString::fromUtf8(text), window);
    label->setFont(font);
    // A default QColor is invalid, so labels called without a colour keep the palette they
    // inherit.
    if (color.isValid())
        colour(label, color);
    label->move(left, top);
    // Needs the font and text already set, since the size is computed from them.
    label->adjustSize();
    return label;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // CustomizeWindowHint drops the default title bar hints, so only the title, system menu and
    // close button are requested.
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint);
    window.setWindowTitle(QString::fromUtf8("Тест Тальвекс"));
    window.move(196, 224);
    window.setFixedSize(649, 466);
    // Children without a font of their own inherit this one, as the score label does.
    window.setFont(face("Liberation Sans", 11, false));

    const QFont unit = face("Liberation Sans", 24, false);
    const QColor navy(0, 0, 128);
    label(&window, 32, 40, "Тальвекс", face("Liberation Sans", 27, true), navy);
    label(&window, 400, 136, "бит", unit);
    label(&window, 400, 192, "байт", unit);
    label(&window, 400, 248, "килобайт", unit);
    label(&window, 400, 304, "мегабайт", unit);
    label(&window, 192, 128, "", face("Liberation Sans", 21, true), navy);
    label(&window, 40, 440, "Тренажёр по информатике: единицы измерения информации", face("Liberation Sans", 13, false),
          QColor(0, 128, 128));
    label(&window, 88, 176, "", face("Liberation Serif", 133, true), QColor(255, 0, 0));
    QLabel* hint = label(&window, 40, 344,
                         "Используй калькулятор. Дробная часть числа отделяется запятой, а не точкой.",
                         face("Liberation Sans", 19, true), QColor(128, 128, 128));
    // label() has sized the hint for unwrapped text; wrapping and the fixed 558x46 box replace
    // that size.
    hint->setWordWrap(true);
    hint->setGeometry(40, 344, 558, 46);
    new QLabel(&window); // the score, empty at start

    auto* check = new QPushButton(QString::fromUtf8("Проверить"), &window);
    check->setFont(unit);
    check->setGeometry(304, 376, 169, 41);
    // An explicit hide keeps the button hidden when window.show() shows the other children.
    check->hide();
    const int editTops[] = {128, 184, 240, 296};
    QWidget* previous = check;
    for (int top : editTops) {
        auto* edit = new QLineEdit(&window);
        edit->setFont(unit);
        edit->setGeometry(232, top, 150, 35);
        edit->setEnabled(false);
        // Links each field after the one before: the check button, then the fields at 128, 184,
        // 240 and 296.
        QWidget::setTabOrder(previous, edit);
        previous = edit;
    }
    auto* next = new QPushButton(QString::fromUtf8("Новый"), &window);
    next->setFont(face("Liberation Sans", 21, false));
    next->setGeometry(56, 120, 97, 25);

    // Must be installed before show(), or the first paint event could pass unseen.
    FirstPaint firstPaint(&window);
    window.show();
    return app.exec();
}
