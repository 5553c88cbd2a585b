// SPDX-License-Identifier: GPL-3.0-or-later
#include "random/Screen.h"

#include <algorithm>

namespace pupils {

std::vector<std::pair<std::string, TControl*>> namedControls(const TForm_talvex& f)
{
    return {{"Label1", f.Label1}, {"Label2", f.Label2}, {"Label3", f.Label3},   {"Label4", f.Label4},
            {"Label5", f.Label5}, {"Label6", f.Label6}, {"Label7", f.Label7},   {"Label8", f.Label8},
            {"Label9", f.Label9}, {"Label10", f.Label10}, {"Button1", f.Button1}, {"Edit1", f.Edit1},
            {"Edit2", f.Edit2},   {"Edit3", f.Edit3},   {"Button2", f.Button2}, {"Edit4", f.Edit4}};
}

TControl* controlNamed(TForm_talvex& form, const std::string& name)
{
    for (const auto& [named, control] : namedControls(form)) {
        if (named == name)
            return control;
    }
    return nullptr;
}

std::string nameOf(TForm_talvex& form, const TControl* control)
{
    if (!control)
        return "-";
    for (const auto& [named, candidate] : namedControls(form)) {
        if (candidate == control)
            return named;
    }
    return "?";
}

std::string shownText(const std::string& text)
{
    if (text.size() <= 200)
        return "\"" + text + "\"";
    // Long texts are pasted digits: their length and ends tell them apart,
    // cut between characters.
    const auto continuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    std::size_t head = 16, tail = text.size() - 16;
    while (continuation(head))
        ++head;
    while (continuation(tail))
        --tail;
    return std::to_string(text.size()) + " bytes \"" + text.substr(0, head) + "…" + text.substr(tail) + "\"";
}

Screen readScreen(driver::Driver& ui, TForm_talvex& form)
{
    Screen screen;
    const auto line = [&](std::string what, std::string shown) { screen.emplace_back(std::move(what), std::move(shown)); };
    const auto label = [&](const char* what, TLabel* control) { line(what, shownText(ui.text(*control))); };
    label("heading", form.Label1);
    label("question", form.Label6);
    for (std::size_t row = 0; row < 4; ++row)
        label(("caption " + std::to_string(row + 1)).c_str(), form.unitLabel(row));
    label("hint", form.Label9);
    label("credit", form.Label7);
    label("score", form.Label10);
    label("grade", form.Label8);
    const std::optional<driver::Box> box = ui.openBox();
    const TControl* focus = box ? nullptr : ui.focused(form);
    for (std::size_t row = 0; row < 4; ++row) {
        TEdit& field = *form.answerField(row);
        // The caret and the selection show only where the focus is.
        std::string selected;
        if (&field == focus) {
            const driver::Selection selection = ui.selection(field);
            selected = " selected " + std::to_string(selection.start) + "+" + std::to_string(selection.length);
        }
        line("field " + std::to_string(row + 1),
             shownText(ui.text(field)) + selected + (ui.enabled(field) ? "" : " disabled"));
    }
    std::string buttons;
    for (TButton* button : {form.Button1, form.Button2}) {
        if (ui.visible(*button))
            buttons += (buttons.empty() ? "" : ", ") + ui.text(*button) + (ui.enabled(*button) ? "" : " (disabled)");
    }
    line("buttons", buttons);
    line("focus", box ? "the box" : nameOf(form, focus));
    line("box", box ? box->title + ": " + shownText(box->text) : "-");
    return screen;
}

} // namespace pupils
