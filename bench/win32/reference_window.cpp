// SPDX-License-Identifier: GPL-3.0-or-later
// The reference: the program's window built plainly on the Win32 API, with
// no component layer and no rules. The same 16 native controls with the
// same texts and fonts, each created once at its final place, the same
// hidden window holding the taskbar button, the same manifest and
// resources. With --first-paint it prints the moment of its first paint
// and ends (FirstPaint.h).

#include "FirstPaint.h"

#include <windows.h>

#include <commctrl.h>

#include <iterator>

namespace {

const HBRUSH formBrush = GetSysColorBrush(COLOR_BTNFACE);

struct Face {
    const wchar_t* name;
    int height;
    bool italic;
};

HFONT font(const Face& face)
{
    return CreateFontW(-face.height, 0, 0, 0, FW_NORMAL, face.italic, FALSE, FALSE, RUSSIAN_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       face.name);
}

struct Control {
    const wchar_t* windowClass;
    const wchar_t* text;
    RECT bounds; // left, top, width, height
    DWORD style, exStyle;
    Face face;
    COLORREF color;
};

constexpr Face unit{L"Arial", 24, false};
constexpr DWORD label = SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr DWORD edit = WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | WS_DISABLED;
constexpr COLORREF black = RGB(0, 0, 0), navy = RGB(0, 0, 128);

// The tab order first, on top of the z-order as the dialog manager wants
// it, then the labels.
const Control controls[] = {
    {L"BUTTON", L"Проверить", {304, 376, 169, 41}, WS_TABSTOP | BS_PUSHBUTTON, 0, unit, black},
    {L"EDIT", L"", {232, 128, 150, 35}, edit, WS_EX_CLIENTEDGE, unit, black},
    {L"EDIT", L"", {232, 184, 150, 35}, edit, WS_EX_CLIENTEDGE, unit, black},
    {L"EDIT", L"", {232, 240, 150, 35}, edit, WS_EX_CLIENTEDGE, unit, black},
    {L"BUTTON", L"Новый", {56, 120, 97, 25}, WS_TABSTOP | BS_PUSHBUTTON, 0, {L"Arial", 21, false}, black},
    {L"EDIT", L"", {232, 296, 150, 35}, edit, WS_EX_CLIENTEDGE, unit, black},
    {L"STATIC", L"Тальвекс", {32, 40, 587, 31}, label, 0, {L"Arial", 27, true}, navy},
    {L"STATIC", L"бит", {400, 136, 38, 27}, label, 0, unit, black},
    {L"STATIC", L"байт", {400, 192, 51, 27}, label, 0, unit, black},
    {L"STATIC", L"килобайт", {400, 248, 102, 27}, label, 0, unit, black},
    {L"STATIC", L"мегабайт", {400, 304, 103, 27}, label, 0, unit, black},
    {L"STATIC", L"", {192, 128, 6, 24}, label, 0, {L"Arial", 21, true}, navy},
    {L"STATIC", L"Тренажёр по информатике: единицы измерения информации", {40, 440, 461, 16}, label, 0,
     {L"Arial", 13, false}, RGB(0, 128, 128)},
    {L"STATIC", L"", {88, 176, 33, 151}, label, 0, {L"Times New Roman", 133, true}, RGB(255, 0, 0)},
    {L"STATIC", L"Используй калькулятор. Дробная часть числа отделяется запятой, а не точкой.",
     {40, 344, 558, 46}, SS_LEFT | SS_NOPREFIX, 0, {L"Arial", 19, true}, RGB(128, 128, 128)},
    {L"STATIC", L"", {544, 400, 3, 13}, label, 0, {L"MS Sans Serif", 11, false}, black},
};
constexpr int firstId = 100;

LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC: {
        const int index = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) - firstId;
        if (index >= 0 && index < static_cast<int>(std::size(controls))) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, controls[index].color);
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(formBrush);
        }
        break;
    }
    case WM_ACTIVATE:
        // As the program's window shows: the first control that takes the
        // focus has it (Новый), and is the default button.
        if (LOWORD(wParam) != WA_INACTIVE) {
            if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE)) {
                SetFocus(first);
                SendMessageW(first, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            }
            return 0;
        }
        break;
    }
    LRESULT result = 0;
    if (bench::HandleFrameMessage(window, message, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    bench::reportFirstPaint = bench::AskedForFirstPaint(argc, argv);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    if (!bench::RegisterFormClass(instance, L"TalvexReferenceForm", formProc) ||
        !bench::RegisterFormClass(instance, L"TalvexReferenceApplication", DefWindowProcW))
        return 1;

    // The program's hidden window that holds the taskbar button and owns
    // the form, and the form: a fixed dialog frame with a close box around
    // a 649x466 client area, its frame at 196,224.
    HWND owner = CreateWindowExW(0, L"TalvexReferenceApplication", L"Тальвекс", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 640,
                                 512, 0, 0, nullptr, nullptr, instance, nullptr);
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    constexpr DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, 649, 466};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    HWND form = CreateWindowExW(exStyle, L"TalvexReferenceForm", L"Тест Тальвекс", style, 196, 224,
                                frame.right - frame.left, frame.bottom - frame.top, owner, nullptr, instance, nullptr);
    if (!owner || !form)
        return 1;
    int id = firstId;
    for (const Control& control : controls) {
        const RECT& at = control.bounds;
        HWND child = CreateWindowExW(control.exStyle, control.windowClass, control.text,
                                     WS_CHILD | WS_CLIPSIBLINGS | control.style |
                                         (&control == controls ? 0 : WS_VISIBLE), // Проверить is hidden at start
                                     at.left, at.top, at.right, at.bottom, form,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font(control.face)), FALSE);
    }
    ShowWindow(owner, SW_SHOWNOACTIVATE);
    ShowWindow(form, SW_SHOW);
    SetForegroundWindow(form);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
