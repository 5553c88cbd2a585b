// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScenario.h"

#include <QImage>

namespace {

// A desktop with a dark theme, as qt6ct's "darker" or Adwaita-dark give.
QPalette darkPalette()
{
    // The one-colour constructor derives the other roles from this grey, so roles not set below
    // come out dark as well.
    QPalette dark(QColor(0x30, 0x30, 0x30));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    return dark;
}

// The dark palette has to be in force before the base SetUp, which creates and shows the form; set
// later, it would only test a change of theme under an open window.
class OnADarkDesktop : public Scenario {
protected:
    // Initialised when the fixture is constructed, before SetUp replaces the application's
    // palette.
    QPalette before = QApplication::palette();
    void SetUp() override
    {
        QApplication::setPalette(darkPalette());
        Scenario::SetUp();
    }
    void TearDown() override
    {
        // The form goes first, so restoring the palette for the tests that follow touches no
        // window of this one.
        Scenario::TearDown();
        QApplication::setPalette(before);
    }
};

// The point is in logical pixels, the grabbed image in device pixels: at scale 2, {5, 5} reads
// pixel (10, 10). The mask drops alpha, so results compare with plain 0xRRGGBB values.
QRgb pixelAt(QWidget* window, QPoint point)
{
    const QImage image = window->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    return image.pixel(qRound(point.x() * scale), qRound(point.y() * scale)) & 0xFFFFFF;
}

TEST_F(OnADarkDesktop, TheWindowKeepsItsDesignedLightLook)
{
    ui.click(*form->Button2);
    QWidget* window = qt(*form);
    EXPECT_EQ(pixelAt(window, {5, 5}), 0xF0F0F0u) << "the window's face";
    // Inside a field, right of its text.
    const QRect edit = qt(*form->Edit2)->geometry();
    // A field of 150 by 35 is read at (140, 17) from its corner.
    EXPECT_EQ(pixelAt(window, edit.topLeft() + QPoint(edit.width() - 10, edit.height() / 2)), 0xFFFFFFu);

    // Every designed colour stays as designed, the system ones as on the
    // classic light desktop.
    for (TControl* control : form->Controls()) {
        SCOPED_TRACE(text(*control));
        EXPECT_EQ(ui.font(*control).color, ui.shownColor(control->Font().Color));
    }
    for (TEdit* field : {form->Edit1, form->Edit2, form->Edit3, form->Edit4}) {
        const QPalette palette = qt(*field)->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    }
    for (TButton* button : {form->Button1, form->Button2}) {
        const QPalette palette = qt(*button)->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Button), QColor(0xF0, 0xF0, 0xF0));
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
    }
}

} // namespace
