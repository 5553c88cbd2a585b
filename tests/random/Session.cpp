// SPDX-License-Identifier: GPL-3.0-or-later
#include "random/Session.h"

#include "vcl/Boxes.h"
#include "vcl/Forms.h"

#include <deque>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace pupils {

namespace {

using driver::Key;

const std::vector<std::pair<std::string, Key>> keyNames = {
    {"Tab", Key::Tab},     {"Enter", Key::Return}, {"Escape", Key::Escape}, {"Space", Key::Space},
    {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Home", Key::Home}, {"End", Key::End},
    {"Left", Key::Left},   {"Right", Key::Right},  {"Up", Key::Up},         {"Down", Key::Down},
    {"Insert", Key::Insert},
};

const std::vector<std::pair<std::string, unsigned>> modifierNames = {
    {"Shift", driver::Shift}, {"Ctrl", driver::Ctrl}, {"Alt", driver::Alt}};

// "Shift+Ctrl+Enter" as the key and its modifiers.
std::pair<Key, unsigned> parseKey(std::string text)
{
    unsigned modifiers = 0;
    for (bool found = true; found;) {
        found = false;
        for (const auto& [name, modifier] : modifierNames) {
            if (text.rfind(name + "+", 0) == 0) {
                modifiers |= modifier;
                text.erase(0, name.size() + 1);
                found = true;
            }
        }
    }
    for (const auto& [name, key] : keyNames) {
        if (name == text)
            return {key, modifiers};
    }
    throw std::invalid_argument("no such key: " + text);
}

// The UTF-8 characters of a text, one by one.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> result;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        result.push_back(text.substr(at, length));
        at += length;
    }
    return result;
}

std::string digitsOf(std::size_t count)
{
    std::string digits;
    for (std::size_t i = 0; i < count; ++i)
        digits += static_cast<char>('0' + (9 - i % 10));
    return digits;
}

std::uint64_t splitmix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

std::vector<std::string> faultsOf(const Screen& screen)
{
    std::vector<std::string> faults;
    const auto shown = [&](const std::string& what) {
        for (const auto& [name, value] : screen) {
            if (name == what)
                return value;
        }
        return std::string();
    };
    const std::string focus = shown("focus");
    const std::string buttons = shown("buttons");
    if (focus == "-")
        faults.push_back("no control has the focus");
    if ((focus == "Button1" && buttons.find("Проверить") == std::string::npos) ||
        (focus == "Button2" && buttons.find("Новый") == std::string::npos))
        faults.push_back("the focus is on a hidden button");
    if (focus.rfind("Edit", 0) == 0 && shown("field " + focus.substr(4)).ends_with(" disabled"))
        faults.push_back("the focus is on a disabled field");
    if (buttons.empty())
        faults.push_back("no button is shown");
    return faults;
}

Session::Session(driver::Driver& ui, std::uint64_t seed) : ui_(ui), state_(seed)
{
    // As a program started afresh: a key the last session left down on a
    // box is not this one's.
    for (const keys::Named key : {keys::Named::Backspace, keys::Named::Enter, keys::Named::Escape, keys::Named::Tab})
        vcl::KeyUp(key);
    Application->SetTitle(u8"Тальвекс");
    QuizState = quiz::State();
    quiz::startUp(QuizState);
    // The amounts have a stream of their own, so that the same seed sets the
    // same questions however many actions a session has drawn.
    QuizState.draw = [draws = std::uint64_t{seed ^ 0x5DEECE66Dull}]() mutable { return static_cast<int>(splitmix(draws) % 10); };
    form_ = std::make_unique<TForm_talvex>();
    Form_talvex = form_.get();
    ui_.show(*form_);
}

Session::~Session()
{
    try {
        for (int i = 0; i < 4 && ui_.openBox(); ++i)
            ui_.clickBoxOk();
    } catch (...) {
    }
    Form_talvex = nullptr;
    form_.reset();
}

std::uint64_t Session::next() { return splitmix(state_); }

std::vector<Step> Session::runRandom(int steps)
{
    int left = steps;
    std::deque<Action> queued;
    return run([&](Action& action) {
        // A session ends with its keys up: a key held past its end would
        // be down still as the next one starts.
        if (left-- <= 0 && queued.empty())
            return false;
        if (queued.empty()) {
            std::istringstream group(draw());
            for (std::string line; std::getline(group, line);)
                queued.push_back(line);
        }
        action = queued.front();
        queued.pop_front();
        return true;
    });
}

std::vector<Step> Session::replay(const std::vector<Action>& actions)
{
    std::size_t at = 0;
    return run([&](Action& action) {
        if (at == actions.size())
            return false;
        action = actions[at++];
        return true;
    });
}

std::vector<Step> Session::run(const std::function<bool(Action&)>& nextAction)
{
    std::vector<Step> steps;
    const auto readEmpty = [&] {
        for (Step& step : steps) {
            if (step.screen.empty())
                step.screen = readScreen(ui_, *form_);
        }
    };
    // A box whose window system runs a loop of its own for it runs the steps
    // while it is up inside that loop, and they go on outside once it closes.
    std::function<void(int)> steps_from = [&](int depth) {
        Action action;
        while (nextAction(action)) {
            steps.push_back({action, {}});
            ui_.step([&] { perform(action); },
                     [&] {
                         readEmpty();
                         steps_from(depth + 1);
                     });
            if (depth > 0 && !ui_.openBox())
                return; // read once the box's loop has ended
            readEmpty();
        }
        // The session is over with a box up: it goes, as the window does.
        for (int i = 0; depth > 0 && i < 4 && ui_.openBox(); ++i)
            ui_.clickBoxOk();
    };
    steps.push_back({"open", readScreen(ui_, *form_)});
    steps_from(0);
    readEmpty();
    return steps;
}

void Session::perform(const Action& action)
{
    const std::size_t space = action.find(' ');
    const std::string verb = action.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : action.substr(space + 1);
    TForm& form = *form_;
    if (verb == "type") {
        for (const std::string& character : characters(rest))
            ui_.typeCharacter(form, character);
    } else if (verb == "down" || verb == "repeat") {
        const auto [key, modifiers] = parseKey(rest);
        ui_.keyDown(form, key, modifiers, verb == "repeat");
    } else if (verb == "up") {
        const auto [key, modifiers] = parseKey(rest);
        ui_.keyUp(form, key, modifiers);
    } else if (verb == "click" || verb == "dblclick") {
        const bool twice = verb == "dblclick";
        if (rest == "OK") {
            if (ui_.openBox())
                ui_.clickBoxOk();
            return;
        }
        int x = 0, y = 0;
        if (twice) {
            // Where the first press was, whatever stands there now.
            x = lastX_;
            y = lastY_;
        } else if (rest.starts_with("@")) {
            const std::size_t comma = rest.find(',');
            x = std::stoi(rest.substr(1, comma - 1));
            y = std::stoi(rest.substr(comma + 1));
        } else {
            TControl* control = controlNamed(*form_, rest);
            if (!control)
                throw std::invalid_argument("no such control: " + rest);
            const TRect r = ui_.place(*control);
            // A field is clicked at its right end, past its text where it
            // fits: where a click in the text puts the caret is the font's.
            const bool field = dynamic_cast<TEdit*>(control) != nullptr;
            x = field ? r.Left + r.Width - 4 : r.Left + r.Width / 2;
            y = r.Top + r.Height / 2;
        }
        lastX_ = x;
        lastY_ = y;
        // A click behind a box that lands on the box is the box's: where a
        // box stands is its platform's, so such a click is left out.
        if (const std::optional<TRect> box = ui_.openBox() ? ui_.boxBounds(form) : std::nullopt;
            box && x >= box->Left && x < box->Left + box->Width && y >= box->Top && y < box->Top + box->Height)
            return;
        ui_.clickAt(form, x, y, twice);
    } else if (verb == "paste" || verb == "paste-digits") {
        ui_.setClipboardText(verb == "paste" ? rest : digitsOf(std::stoul(rest)));
        ui_.keyDown(form, Key::Insert, driver::Shift, false);
        ui_.keyUp(form, Key::Insert, driver::Shift);
    } else {
        throw std::invalid_argument("no such action: " + action);
    }
}

Action Session::draw()
{
    static const std::vector<std::string> typed = {
        "0", "1", "2", "5", "7", "9", ".", ",", "-", " ", "a", "Z", "x", "б", "Ж", "ё", "ю", "Я"};
    static const std::vector<std::string> names = {
        "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10",
        "Button1", "Edit1", "Edit2", "Edit3", "Button2", "Edit4"};
    const auto pick = [&](const auto& list) { return list[static_cast<std::size_t>(below(static_cast<int>(list.size())))]; };
    const auto tap = [](const std::string& key) { return "down " + key + "\nup " + key; };
    const auto hold = [&](const std::string& key) {
        std::string held = "down " + key;
        for (int repeat = 2 + below(14); repeat > 0; --repeat)
            held += "\nrepeat " + key;
        return held + "\nup " + key;
    };
    const auto digits = [&](int most) {
        std::string text;
        for (int count = 1 + below(most); count > 0; --count)
            text += static_cast<char>('0' + below(10));
        return text;
    };
    const auto mixed = [&] {
        std::string text;
        for (int count = 1 + below(8); count > 0; --count)
            text += pick(typed);
        return text;
    };
    const bool placed = !ui_.conventions().notAtDesignedPlaces;
    const auto click = [&](std::string target) {
        bool twice = below(8) == 0 && !ui_.conventions().noDoubleClicks;
        // Where a hidden control stood is a designed spot too; so is an
        // empty label's, which the one column does not draw.
        if (TControl* control = controlNamed(*form_, target);
            control && !placed && (!ui_.visible(*control) || (dynamic_cast<TLabel*>(control) && ui_.text(*control).empty())))
            target = "Label1";
        if (const auto* field = dynamic_cast<TEdit*>(controlNamed(*form_, target))) {
            const std::string text = ui_.text(*field);
            // Where a click puts the caret in a text wider than its field is
            // the font's and the scrolling's: such a field is clicked by its unit.
            if (text.size() > 8)
                target = "Label" + std::to_string(std::stoi(target.substr(4)) + 1);
            // What a double click selects in a text of more than digits is a
            // platform's own; a phone's double tap selects nothing.
            if ((ui_.conventions().wordsOfItsOwn && text.find_first_not_of("0123456789") != std::string::npos) || !placed)
                twice = false;
        }
        return (twice ? "click " + target + "\ndblclick " : "click ") + target;
    };

    if (ui_.openBox()) {
        switch (below(9)) {
        case 0: return tap("Enter");
        case 1: return tap("Space");
        case 2: return tap("Escape");
        case 3: return "click OK";
        case 4: return hold("Enter");
        case 5: return "click " + pick(names);
        case 6: return tap("Tab");
        case 7: return "type " + digits(3);
        default: return tap(pick(std::vector<std::string>{"Shift+Enter", "Alt+Enter", "Ctrl+Space"}));
        }
    }
    // The amount the focused field wants, now and then: a session gets on
    // with the test as well as trying its edges.
    if (const TControl* focus = ui_.focused(*form_); focus && below(4) == 0) {
        for (std::size_t row = 0; row < quiz::unitRows.size(); ++row) {
            if (form_->answerField(row) == focus)
                return "type " + std::to_string(QuizState.*quiz::unitRows[row].value);
        }
    }
    const int roll = below(100);
    if (roll < 14) return "type " + digits(7);
    if (roll < 20) return "type " + pick(typed);
    if (roll < 30) return tap(pick(std::vector<std::string>{"Backspace", "Delete", "Left", "Right", "Up", "Down", "Home", "End"}));
    if (roll < 34) return tap(pick(std::vector<std::string>{"Shift+Left", "Shift+Right", "Shift+Home", "Shift+End"}));
    if (roll < 46) return tap("Tab");
    if (roll < 51) return tap("Shift+Tab");
    if (roll < 62) return tap(pick(std::vector<std::string>{"Enter", "Space"}));
    if (roll < 65) return tap(pick(std::vector<std::string>{"Shift+Enter", "Ctrl+Enter", "Alt+Enter", "Shift+Space", "Ctrl+Space"}));
    if (roll < 69) return hold(pick(std::vector<std::string>{"Enter", "Space"}));
    if (roll < 80) return click(pick(std::vector<std::string>{"Button1", "Button2"}));
    if (roll < 90) return click(pick(names));
    if (roll < 92 && placed) return click(pick(std::vector<std::string>{"@20,20", "@620,200", "@300,440"}));
    if (roll < 95) return "paste " + digits(9);
    if (roll < 99) return "paste " + mixed();
    return "paste-digits 40000";
}

void print(std::ostream& out, std::uint64_t seed, const std::vector<Step>& steps)
{
    out << "session " << seed << '\n';
    const Screen* before = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        out << "step " << i << ' ' << steps[i].action << '\n';
        // The whole screen once, then what changed.
        const Screen& screen = steps[i].screen;
        for (std::size_t line = 0; line < screen.size(); ++line) {
            if (!before || before->size() != screen.size() || (*before)[line] != screen[line])
                out << "  " << screen[line].first << ": " << screen[line].second << '\n';
        }
        before = &screen;
        for (const std::string& fault : faultsOf(steps[i].screen))
            out << "  fault: " << fault << '\n';
    }
}

} // namespace pupils
