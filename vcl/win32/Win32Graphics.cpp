// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/win32/Win32Peers.h"

#include <map>

namespace vcl::win32 {

std::wstring ToWide(const AnsiString& text)
{
    const std::u16string utf16 = text.ToUtf16();
    return std::wstring(utf16.begin(), utf16.end());
}

AnsiString FromWide(std::wstring_view text)
{
    return AnsiString::FromUtf16(std::u16string(text.begin(), text.end()));
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

COLORREF ColorRefOf(TColor color)
{
    if (color >> 24)
        return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0xFFFFFF;
}

bool (*HighContrastOn)() = [] {
    HIGHCONTRASTW contrast{sizeof contrast, 0, nullptr};
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
};

COLORREF TextColorRefOf(TColor color)
{
    return HighContrastOn() ? GetSysColor(COLOR_WINDOWTEXT) : ColorRefOf(color);
}

HBRUSH BrushOf(TColor color)
{
    if (color >> 24)
        return GetSysColorBrush(static_cast<int>(color & 0xFF));
    // A form has one colour; the few it could ever ask for live as long as
    // the program.
    static std::map<TColor, HBRUSH> brushes;
    HBRUSH& brush = brushes[color];
    if (!brush)
        brush = CreateSolidBrush(color & 0xFFFFFF);
    return brush;
}

HFONT CreateFontAt(const TFont& font, UINT dpi)
{
    LOGFONTW logical{};
    // Negative: the height of the characters, not of the cell.
    logical.lfHeight = -Scaled(font.Height, dpi);
    logical.lfWeight = (font.Style & fsBold) ? FW_BOLD : FW_NORMAL;
    logical.lfItalic = (font.Style & fsItalic) ? TRUE : FALSE;
    logical.lfUnderline = (font.Style & fsUnderline) ? TRUE : FALSE;
    logical.lfStrikeOut = (font.Style & fsStrikeOut) ? TRUE : FALSE;
    // The default character set is the program's whatever the system's
    // code page, or a Western Windows would draw a Russian program's own
    // font without Cyrillic.
    logical.lfCharSet = font.Charset == DEFAULT_CHARSET ? Application->Identity().Charset : font.Charset;
    logical.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logical.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logical.lfQuality = DEFAULT_QUALITY;
    logical.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = ToWide(font.Name);
    face.copy(logical.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&logical);
}

HDC MeasuringContext()
{
    static const HDC context = CreateCompatibleDC(nullptr);
    return context;
}

int Scaled(int designed, UINT dpi) { return MulDiv(designed, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }
int Unscaled(int pixels, UINT dpi) { return MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, static_cast<int>(dpi)); }

UINT DpiOfWindow(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    }
    // Windows 8.1 has a dpi per monitor, but asks the monitor for it.
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = [] {
        // From the system folder only; Windows 7 has no shcore, and
        // without its loader update no such flag either: both fail.
        HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shcore ? reinterpret_cast<GetDpiForMonitorFunction>(
                            reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    UINT dpiX = 0, dpiY = 0;
    constexpr int effectiveDpi = 0; // MDT_EFFECTIVE_DPI
    if (getDpiForMonitor && window &&
        SUCCEEDED(getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), effectiveDpi, &dpiX, &dpiY)) &&
        dpiY)
        return dpiY;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

RECT FrameFor(const RECT& client, DWORD style, DWORD exStyle, UINT dpi)
{
    using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    RECT frame = client;
    if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}

} // namespace vcl::win32
