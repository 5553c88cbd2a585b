// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests' hands and eyes in the browser. The tests run inside the
// page, compiled with it; the hands are outside: each input is sent by the
// test runner (run_scenarios.mjs) as the browser's own mouse, key and touch
// events, while the test waits (Asyncify) and the page goes on handling
// events. The eyes read the page's elements.

#include "driver/Driver.h"

#include "vcl/web/WebPeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace driver {

namespace {

// The page's side, in driver.js.
extern "C" {
// The answer is heap memory that passes to the caller; take() copies it and frees it, so wrap a
// new call in take() as well.
char* talvex_driver_request(const char* json);
void talvex_driver_settle();
char* talvex_driver_query(int id, const char* what);
// The last argument is an end position, not a length: select() passes start + length.
void talvex_driver_select(int id, int start, int end);
}

// A null answer becomes an empty string, so callers cannot tell "no answer" from "empty answer".
// visible(), enabled() and focused() build on this: empty means no.
std::string take(char* text)
{
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

std::string query(const TControl& control, const char* what)
{
    return take(talvex_driver_query(vcl::web::ElementOf(control), what));
}

// Quotes, backslashes and control characters are escaped; bytes from 0x80 up pass through
// unchanged, so UTF-8 text stays UTF-8. The unsigned cast matters: where char is signed, a
// Cyrillic byte would be negative and be taken for a control character.
std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string request(const std::string& json) { return take(talvex_driver_request(json.c_str())); }

// A member of the answer's flat JSON object, for the few the driver reads.
std::string member(const std::string& json, const std::string& name)
{
    // A plain text search is enough, because a quote inside a JSON string value is escaped, so
    // such a value cannot contain the quoted name followed by a colon.
    const std::size_t at = json.find("\"" + name + "\":");
    if (at == std::string::npos)
        return {};
    // The 3 covers the name's two quotes and the colon. In {"title":"Hi"} the match is at 1, so
    // the value starts at 1 + 5 + 3 = 9. The JSON must have no space after the colon.
    std::size_t start = at + name.size() + 3;
    if (json[start] != '"') {
        // An unquoted value such as true ends at the next comma or brace. A nested object would be
        // cut at its first comma, so expectBox cuts out "ok" itself.
        const std::size_t end = json.find_first_of(",}", start);
        return json.substr(start, end - start);
    }
    std::string value;
    for (std::size_t i = start + 1; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] == '\\' && i + 1 < json.size()) {
            ++i;
            // The table holds pairs, an escape's letter and then the character it stands for, so
            // the result is one place after the match. Escaped quotes, backslashes and slashes are
            // not in it and fall through to be added as they are.
            if (const char* escaped = std::strchr("n\nt\tr\rb\bf\f", json[i]); escaped) {
                value += escaped[1];
                continue;
            }
            if (json[i] == 'u') {
                const unsigned code = std::stoul(json.substr(i + 1, 4), nullptr, 16);
                // This leaves i on the last hex digit; the loop's own step moves past it.
                i += 4;
                if (code < 0x80) {
                    value += static_cast<char>(code);
                } else if (code < 0x800) {
                    value += static_cast<char>(0xC0 | code >> 6);
                    value += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    value += static_cast<char>(0xE0 | code >> 12);
                    value += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    value += static_cast<char>(0x80 | (code & 0x3F));
                }
                continue;
            }
        }
        value += json[i];
    }
    return value;
}

const char* keyName(Key key)
{
    switch (key) {
    case Key::Tab: return "Tab";
    case Key::Return: return "Enter";
    case Key::Escape: return "Escape";
    case Key::Space: return "Space";
    case Key::Backspace: return "Backspace";
    case Key::Delete: return "Delete";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::Left: return "ArrowLeft";
    case Key::Insert: return "Insert";
    case Key::A: return "KeyA";
    case Key::C: return "KeyC";
    case Key::H: return "KeyH";
    case Key::V: return "KeyV";
    case Key::X: return "KeyX";
    case Key::Z: return "KeyZ";
    case Key::Right: return "ArrowRight";
    case Key::Up: return "ArrowUp";
    case Key::Down: return "ArrowDown";
    }
    return "";
}

// Builds a JSON array: Shift and Ctrl give ["Shift","Control"], no modifier gives []. A size above
// 1 means that a name already follows the bracket and a comma is due.
std::string modifierList(unsigned modifiers)
{
    std::string list = "[";
    for (const auto& [bit, name] : {std::pair{Shift, "\"Shift\""}, {Ctrl, "\"Control\""}, {Alt, "\"Alt\""}}) {
        if (modifiers & bit)
            list += (list.size() > 1 ? "," : "") + std::string(name);
    }
    return list + "]";
}

// The runner is told how the run ended; the page has no exit code.
class RunEnd : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest& test) override
    {
        request(std::string("{\"op\":\"end\",\"passed\":") + (test.Passed() ? "true" : "false") + "}");
    }
};

class WebDriver : public Driver {
public:
    // The listener list takes ownership of the RunEnd, so nothing here deletes it. It must be
    // appended before the tests run to hear of their end.
    void prepare() override { ::testing::UnitTest::GetInstance()->listeners().Append(new RunEnd); }

    void show(TForm& form) override
    {
        form.Show();
        talvex_driver_settle();
    }

    // The "centre" answer is put into the request without quotes, so it must already be a JSON
    // value.
    void click(TControl& control) override { request("{\"op\":\"click\",\"at\":" + query(control, "centre") + "}"); }

    void type(TControl& control, std::string_view text) override
    {
        // Keys go to whatever has the focus and the request names no control, so the focus must be
        // set first.
        focus(control);
        request("{\"op\":\"type\",\"text\":" + jsonString(text) + "}");
    }

    void press(TControl& control, Key key, unsigned modifiers) override
    {
        focus(control);
        request(std::string("{\"op\":\"press\",\"key\":\"") + keyName(key) + "\",\"modifiers\":" +
                modifierList(modifiers) + "}");
    }

    void hold(TControl& control, Key key, int repeats) override
    {
        focus(control);
        request(std::string("{\"op\":\"hold\",\"key\":\"") + keyName(key) + "\",\"repeats\":" +
                std::to_string(repeats) + "}");
    }

    // Goes the way a user would, through the clipboard and Shift+Insert. The earlier content of
    // the clipboard is lost, and the text stays there afterwards.
    void paste(TControl& control, std::string_view text) override
    {
        setClipboardText(text);
        press(control, Key::Insert, Shift);
    }

    void select(TControl& control, int start, int length) override
    {
        focus(control);
        talvex_driver_select(vcl::web::ElementOf(control), start, start + length);
    }

    // A script's click(), as assistive software or another script gives it.
    void pressFromOutside(TControl& button) override { query(button, "press"); }

    void setClipboardText(std::string_view text) override
    {
        request("{\"op\":\"setClipboard\",\"text\":" + jsonString(text) + "}");
    }

    std::string clipboardText() override { return request("{\"op\":\"getClipboard\"}"); }

    std::string text(const TControl& control) override { return query(control, "text"); }
    std::string selectedText(const TControl& control) override { return query(control, "selected"); }
    // std::stoi throws when the answer is empty or not a number, so a control without a caret
    // answer fails the test instead of reading as 0.
    int caretPosition(const TControl& control) override { return std::stoi(query(control, "caret")); }
    bool visible(const TControl& control) override { return !query(control, "visible").empty(); }
    bool enabled(const TControl& control) override { return !query(control, "enabled").empty(); }

    // Asks the page once per control and returns the first that answers; null when the focus is on
    // none of the form's controls.
    TControl* focused(const TForm& form) override
    {
        for (TControl* control : form.Controls()) {
            if (!query(*control, "active").empty())
                return control;
        }
        return nullptr;
    }

    TRect bounds(const TControl& control) override
    {
        TRect r;
        // The answer is four whole numbers separated by spaces, in the order left, top, width,
        // height.
        std::sscanf(query(control, "bounds").c_str(), "%d %d %d %d", &r.Left, &r.Top, &r.Width, &r.Height);
        return r;
    }

    Font font(const TControl& control) override
    {
        const std::string fields = query(control, "font");
        Font font;
        // The face comes first and is cut at the tab, since it may contain spaces. "Talvex Sans",
        // 13, 0, 1 and 255, joined by tabs, read as 13 pixels, upright, bold, colour 255.
        const std::size_t tab = fields.find('\t');
        font.face = fields.substr(0, tab);
        int italic = 0, bold = 0;
        unsigned color = 0;
        std::sscanf(fields.c_str() + tab + 1, "%d\t%d\t%d\t%u", &font.pixelSize, &italic, &bold, &color);
        font.italic = italic;
        font.bold = bold;
        font.color = color;
        return font;
    }

    std::string faceFor(const std::string& designed) override
    {
        return designed == "Times New Roman" ? "Talvex Serif" : "Talvex Sans";
    }

    TColor shownColor(TColor designed) override { return classicColor(designed); }

    // WebKitGTK rounds each glyph's advance to a whole pixel: its text
    // measures up to 3 % wider than the design's.
    int labelWidthSlack(int designedWidth) override
    {
        static const bool wholePixels = request("{\"op\":\"engine\"}") == "webkit";
        return wholePixels ? std::max(2, (designedWidth * 3 + 99) / 100) : 2;
    }

    std::string windowTitle(const TForm& form) override { return query(form, "text"); }

    // The page draws the window's caption; the browser's own frame is the
    // page's, and closing the tab closes the program.
    Frame frame(const TForm& form) override { return {false, false, false, !query(form, "closebox").empty()}; }
    bool windowsHaveCloseBox() const override { return false; }

    // The browser photographs its page: the window's part of it.
    bool grab(const TForm& form, const std::string& path) override
    {
        const std::string answer = request("{\"op\":\"grab\",\"path\":" + jsonString(path) + ",\"element\":" +
                                           std::to_string(vcl::web::ElementOf(form)) + "}");
        return answer == "saved";
    }

    std::optional<Box> expectBox(const std::function<void()>& action, std::chrono::milliseconds) override
    {
        // The box opens inside the handler of the input that asked for it,
        // which the page has handled when the action returns.
        action();
        talvex_driver_settle();
        std::optional<Box> box = openBox();
        if (box)
            clickBoxOk();
        return box;
    }

    bool routesInput() const override { return true; }

    void keyDown(TForm&, Key key, unsigned modifiers, bool autoRepeat) override
    {
        request(std::string("{\"op\":\"") + (autoRepeat ? "repeat" : "down") + "\",\"key\":\"" + keyName(key) +
                "\",\"modifiers\":" + modifierList(modifiers) + "}");
    }
    void keyUp(TForm&, Key key, unsigned modifiers) override
    {
        request(std::string("{\"op\":\"up\",\"key\":\"") + keyName(key) + "\",\"modifiers\":" +
                modifierList(modifiers) + "}");
    }
    void typeCharacter(TForm&, std::string_view utf8) override
    {
        request("{\"op\":\"type\",\"text\":" + jsonString(utf8) + "}");
    }

    void clickAt(TForm& form, int x, int y, bool twice) override
    {
        double left = 0, top = 0, scale = 1;
        std::sscanf(query(form, "origin").c_str(), "%lf %lf %lf", &left, &top, &scale);
        request(std::string("{\"op\":\"") + (twice ? "dblclick" : "click") + "\",\"at\":{\"x\":" +
                std::to_string(left + x * scale) + ",\"y\":" + std::to_string(top + y * scale) + "}}");
    }

    void clickBoxOk() override
    {
        const std::string json = take(talvex_driver_query(0, "box"));
        const std::size_t ok = json.find("\"ok\":");
        if (ok != std::string::npos)
            request("{\"op\":\"click\",\"at\":" + json.substr(ok + 5, json.size() - ok - 6) + "}");
    }

    std::optional<Box> openBox() override
    {
        const std::string json = take(talvex_driver_query(0, "box"));
        if (json.empty())
            return std::nullopt;
        Box box;
        box.title = member(json, "title");
        box.text = member(json, "text");
        box.icon = member(json, "error") == "true" ? Box::Icon::Error : Box::Icon::None;
        const std::string buttons = member(json, "buttons");
        for (std::size_t start = 0; start <= buttons.size();) {
            const std::size_t end = std::min(buttons.find('\n', start), buttons.size());
            box.buttons.push_back(buttons.substr(start, end - start));
            start = end + 1;
        }
        return box;
    }

    TRect place(const TControl& control) override
    {
        TRect r;
        std::sscanf(query(control, "place").c_str(), "%d %d %d %d", &r.Left, &r.Top, &r.Width, &r.Height);
        return r;
    }

    std::optional<TRect> boxBounds(TForm& form) override
    {
        const std::string bounds = query(form, "boxbounds");
        TRect r;
        if (bounds.empty() || std::sscanf(bounds.c_str(), "%d %d %d %d", &r.Left, &r.Top, &r.Width, &r.Height) != 4)
            return std::nullopt;
        return r;
    }

    Selection selection(const TControl& edit) override
    {
        int start = 0, end = 0;
        std::sscanf(query(edit, "selection").c_str(), "%d %d", &start, &end);
        return {start, end - start};
    }

    // The page's box returns at once: the step ends with it up.
    void step(const std::function<void()>& input, const std::function<void()>&) override
    {
        input();
        talvex_driver_settle();
    }

    Conventions conventions() const override
    {
        static const bool phone = request("{\"op\":\"screen\"}").starts_with("phone");
        static const bool firefox = request("{\"op\":\"engine\"}") == "firefox";
        Conventions page;
        page.wordsOfItsOwn = true; // the browser's word boundaries
        page.upDownToEnds = true;
        page.arrowCollapsesSelection = true;
        page.notAtDesignedPlaces = phone;
        page.noDoubleClicks = firefox;
        return page;
    }

    void finish(bool passed) override { request(std::string("{\"op\":\"end\",\"passed\":") + (passed ? "true" : "false") + "}"); }

private:
    // Here the query is an action and not a question; its answer is dropped.
    void focus(TControl& control) { query(control, "focus"); }
};

} // namespace

// The Windows driver defines the same function, so a program links just one of the two. The driver
// is built on the first call and shared from then on.
Driver& theDriver()
{
    static WebDriver driver;
    return driver;
}

} // namespace driver
