// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' high-contrast colours, as far as Wine lets a test turn them on:
// Wine answers SPI_GETHIGHCONTRAST with "off" whatever is set and refuses
// SPI_SETHIGHCONTRAST, so the test answers the back end's question itself
// and tells the window as Windows does (WM_SETTINGCHANGE), and sets the
// system's colours as a high-contrast theme does, with SetSysColors.

#include "scenario/Scenario.h"

#include "vcl/win32/Win32Peers.h"

#include <array>

namespace {

// What the window paints with, and High Contrast Black's colours for it.
constexpr std::array<int, 5> elements{COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT};
constexpr std::array<COLORREF, 5> black{RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255),
                                        RGB(63, 242, 63)};

bool contrastAsked = false;

class InHighContrast : public Scenario {
protected:
    std::array<COLORREF, elements.size()> designed{};
    bool (*ownQuestion)() = vcl::win32::HighContrastOn;

    void SetUp() override
    {
        for (std::size_t i = 0; i < elements.size(); ++i)
            designed[i] = GetSysColor(elements[i]);
        vcl::win32::HighContrastOn = [] { return contrastAsked; };
        Scenario::SetUp();
    }
    void TearDown() override
    {
        highContrast(false);
        SetSysColors(static_cast<int>(elements.size()), elements.data(), designed.data());
        vcl::win32::HighContrastOn = ownQuestion;
        Scenario::TearDown();
    }
    void highContrast(bool on)
    {
        contrastAsked = on;
        SendMessageW(vcl::win32::HandleOf(*form), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    }
    // Every label that shows text, with the ink the screen shows it in.
    std::vector<std::pair<std::string, TColor>> inks()
    {
        std::vector<std::pair<std::string, TColor>> seen;
        for (TControl* control : form->Controls()) {
            if (dynamic_cast<TLabel*>(control) && !text(*control).empty())
                seen.emplace_back(text(*control), ui.font(*control).color);
        }
        return seen;
    }
};

// At the end of a test every label shows text: heading, number, units with
// their amounts, hint, credit, score and grade. With high contrast turned on
// while the window is open every one is drawn again in the system's window
// text, whatever the theme's colours; turned off, each is back in its
// designed colour.
TEST_F(InHighContrast, EveryTextIsDrawnInTheSystemsWindowTextWhileItIsOn)
{
    const char* amounts[] = {"25165824", "3145728", "3072", "3"}; // of the 3 megabytes every question draws
    for (std::size_t question = 0; question < 4; ++question) {
        ui.click(*form->Button2);
        for (std::size_t row = 0; row < 4; ++row) {
            if (row != question)
                ui.type(field(row), amounts[row]);
        }
        ui.click(*form->Button1);
    }
    const auto before = inks();
    ASSERT_EQ(before.size(), 10u);
    for (const auto& [caption, ink] : before) {
        const TLabel* label = nullptr;
        for (TControl* control : form->Controls())
            label = text(*control) == caption ? dynamic_cast<TLabel*>(control) : label;
        EXPECT_EQ(ink, ui.shownColor(label->Font().Color)) << caption;
    }

    // High Contrast White keeps the window's colours: only the program's
    // own have to go, and the window is drawn again for it.
    highContrast(true);
    EXPECT_TRUE(GetUpdateRect(vcl::win32::HandleOf(*form->Label1), nullptr, FALSE)) << "not drawn again";
    for (const auto& [caption, ink] : inks())
        EXPECT_EQ(ink, ui.shownColor(clWindowText)) << caption;
    // High Contrast Black: white on black.
    SetSysColors(static_cast<int>(elements.size()), elements.data(), black.data());
    for (const auto& [caption, ink] : inks())
        EXPECT_EQ(ink, 0xFFFFFFu) << caption;

    SetSysColors(static_cast<int>(elements.size()), elements.data(), designed.data());
    highContrast(false);
    EXPECT_EQ(inks(), before);
}

} // namespace
