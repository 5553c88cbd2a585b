/*
 * Compares the main window, as it stands before anything is pressed, with a table of the designed
 * place, text, font, colour and state of its controls. A row's name is turned into its widget by
 * position, so the table and the widget array must keep the same order. The test checks the
 * window's own title, size, place and buttons first, then walks the rows, skipping what a row
 * leaves open, and ends with the icon and the focus.
 */
#include "WindowFixture.h"

#include <QFontInfo>

namespace {

// A negative width or a null text is not compared. An empty text is: the label or field must then
// really be empty.
struct Expected {
    const char* name;
    int left, top, width, height;
    const char8_t* text;
    const char* family;
    int pixelSize;
    bool italic;
    QColor color; // invalid: the desktop's own
    bool visible, enabled;
};

// Built without arguments, desktop is an invalid colour, which makes the test take the expected
// ink from the application's palette.
const QColor navy(0, 0, 128), teal(0, 128, 128), red(255, 0, 0), gray(128, 128, 128), desktop;

// Label widths are those of their texts; -1 where the text is new here.
const Expected layout[] = {
    {"Label1", 32, 40, -1, 31, u8"Тальвекс", "Liberation Sans", 27, true, navy, true, true},
    {"Label2", 400, 136, 38, 27, u8"бит", "Liberation Sans", 24, false, desktop, true, true},
    {"Label3", 400, 192, 51, 27, u8"байт", "Liberation Sans", 24, false, desktop, true, true},
    {"Label4", 400, 248, 102, 27, u8"килобайт", "Liberation Sans", 24, false, desktop, true, true},
    {"Label5", 400, 304, 103, 27, u8"мегабайт", "Liberation Sans", 24, false, desktop, true, true},
    {"Label6", 192, 128, -1, 24, u8"", "Liberation Sans", 21, true, navy, true, true},
    {"Label7", 40, 440, -1, 16, nullptr, "Liberation Sans", 13, false, teal, true, true},
    {"Label8", 88, 176, -1, 151, u8"", "Liberation Serif", 133, true, red, true, true},
    {"Label9", 40, 344, 558, 46, u8"Используй калькулятор. Дробная часть числа отделяется запятой, а не точкой.",
     "Liberation Sans", 19, true, gray, true, true},
    {"Label10", 544, 400, -1, 13, u8"", "Liberation Sans", 11, false, desktop, true, true},
    {"Button1", 304, 376, 169, 41, u8"Проверить", "Liberation Sans", 24, false, desktop, false, true},
    {"Edit1", 232, 128, 150, 35, u8"", "Liberation Sans", 24, false, desktop, true, false},
    {"Edit2", 232, 184, 150, 35, u8"", "Liberation Sans", 24, false, desktop, true, false},
    {"Edit3", 232, 240, 150, 35, u8"", "Liberation Sans", 24, false, desktop, true, false},
    {"Button2", 56, 120, 97, 25, u8"Новый", "Liberation Sans", 21, false, desktop, true, true},
    {"Edit4", 232, 296, 150, 35, u8"", "Liberation Sans", 24, false, desktop, true, false},
};

QWidget* control(TForm_talvex& form, const char* name)
{
    // Must list the widgets in the order of layout, Button2 before Edit4 included. A row added
    // only there would give the wrong widget or an index past this array.
    QWidget* controls[] = {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6,
                           form.Label7, form.Label8, form.Label9, form.Label10, form.Button1, form.Edit1,
                           form.Edit2,  form.Edit3,  form.Button2, form.Edit4};
    for (std::size_t i = 0; i < std::size(layout); ++i) {
        if (std::string(layout[i].name) == name)
            return controls[i];
    }
    return nullptr;
}

QString shownText(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    // Whatever is neither a label nor an edit has to be a push button, since the cast's result is
    // used unchecked.
    return qobject_cast<QPushButton*>(widget)->text();
}

TEST_F(WindowTest, EveryControlStandsWhereItWasDesigned)
{
    EXPECT_EQ(form->windowTitle(), qs(u8"Тест Тальвекс"));
    EXPECT_EQ(form->size(), QSize(649, 466));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the frame must not be resizable";
    EXPECT_EQ(form->pos(), QPoint(196, 224));
    const auto flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    for (const Expected& expected : layout) {
        SCOPED_TRACE(expected.name);
        QWidget* widget = control(*form, expected.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), form.get());
        EXPECT_EQ(widget->x(), expected.left);
        EXPECT_EQ(widget->y(), expected.top);
        // Labels fit their text with metric-compatible faces: within a pixel
        // or two of the design.
        const int slack = qobject_cast<QLabel*>(widget) ? 2 : 0;
        if (expected.width >= 0) {
            EXPECT_NEAR(widget->width(), expected.width, slack);
        }
        // An empty label has no text to fit its height to, so the designed height is not expected
        // of it.
        if (!(qobject_cast<QLabel*>(widget) && shownText(widget).isEmpty())) {
            EXPECT_NEAR(widget->height(), expected.height, slack);
        }
        if (expected.text) {
            EXPECT_EQ(shownText(widget), qs(expected.text));
        }

        // QFontInfo describes the font really in use, while the widget's font is only the one
        // asked for. A missing face thus shows up as another family.
        const QFontInfo font(widget->font());
        EXPECT_EQ(font.family(), expected.family) << "is the font installed?";
        EXPECT_EQ(widget->font().pixelSize(), expected.pixelSize);
        EXPECT_EQ(font.italic(), expected.italic);
        EXPECT_FALSE(font.bold());
        const auto role = widget->foregroundRole();
        const QColor ink = widget->palette().color(QPalette::Active, role);
        // Both sides read the Active group, so disabled fields are compared by their normal ink.
        // The role is the widget's own, as labels, fields and buttons may draw with different
        // ones.
        EXPECT_EQ(ink, expected.color.isValid() ? expected.color : QApplication::palette(widget).color(QPalette::Active, role));
        // isHidden tells the control's own state, whereas isVisible would also depend on its
        // window being shown.
        EXPECT_EQ(!widget->isHidden(), expected.visible);
        EXPECT_EQ(widget->isEnabled(), expected.enabled);
    }
    // Label7 has a null text in the table, so all that is asked of it is not to be empty.
    EXPECT_FALSE(form->Label7->text().isEmpty());
    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    for (int size : {16, 32, 48, 64})
        EXPECT_TRUE(iconSizes.contains(QSize(size, size))) << "no " << size << " px window icon";
    EXPECT_EQ(QApplication::focusWidget(), form->Button2) << "New is the one control that takes the focus";
}

} // namespace
