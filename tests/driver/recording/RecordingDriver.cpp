// SPDX-License-Identifier: GPL-3.0-or-later
// The hands and eyes of the tests on the recording back end: input goes
// through its window system's routing, and what it shows is read off its
// records.

#include "driver/Driver.h"

#include "recording/RecordingPeers.h"
#include "vcl/Boxes.h"

namespace driver {

namespace {

using vcl::NativePeer;
namespace rec = vcl::recording;

NativePeer& native(const TControl& control) { return control.Peer().Native(); }
NativePeer& formOf(const TControl& control) { return native(control).Form(); }

rec::Key recordedKey(Key key)
{
    switch (key) {
    case Key::Tab: return rec::Key::Tab;
    case Key::Return: return rec::Key::Enter;
    case Key::Escape: return rec::Key::Escape;
    case Key::Space: return rec::Key::Space;
    case Key::Backspace: return rec::Key::Backspace;
    case Key::Delete: return rec::Key::Delete;
    case Key::Home: return rec::Key::Home;
    case Key::End: return rec::Key::End;
    case Key::Left: return rec::Key::Left;
    case Key::Right: return rec::Key::Right;
    case Key::Up: return rec::Key::Up;
    case Key::Down: return rec::Key::Down;
    case Key::Insert: return rec::Key::Insert;
    case Key::A: return rec::Key::A;
    case Key::C: return rec::Key::C;
    case Key::H: return rec::Key::H;
    case Key::V: return rec::Key::V;
    case Key::X: return rec::Key::X;
    case Key::Z: return rec::Key::Z;
    }
    return rec::Key::Escape;
}

class RecordingDriver : public Driver {
public:
    void show(TForm& form) override { form.Show(); }

    void click(TControl& control) override
    {
        const TRect r = native(control).bounds;
        const bool field = native(control).kind == NativePeer::Kind::Edit;
        rec::Click(formOf(control), field ? r.Left + r.Width - 4 : r.Left + r.Width / 2, r.Top + r.Height / 2);
    }

    void type(TControl& control, std::string_view utf8) override
    {
        control.Peer().SetFocus();
        for (std::size_t at = 0; at < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[at]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            rec::TypeCharacter(formOf(control), utf8.substr(at, length));
            at += length;
        }
    }

    void press(TControl& control, Key key, unsigned modifiers) override
    {
        control.Peer().SetFocus();
        keyDown(form(control), key, modifiers, false);
        keyUp(form(control), key, modifiers);
    }

    void hold(TControl& control, Key key, int repeats) override
    {
        control.Peer().SetFocus();
        keyDown(form(control), key, NoModifier, false);
        for (int repeat = 0; repeat < repeats; ++repeat)
            keyDown(form(control), key, NoModifier, true);
        keyUp(form(control), key, NoModifier);
    }

    void paste(TControl& control, std::string_view utf8) override
    {
        setClipboardText(utf8);
        control.Peer().SetFocus();
        rec::Paste(formOf(control));
    }

    void select(TControl& control, int start, int length) override
    {
        control.Peer().SetFocus();
        native(control).anchor = start;
        native(control).caret = start + length;
    }

    void setClipboardText(std::string_view utf8) override
    {
        rec::System().clipboard = AnsiString::FromUtf8(utf8);
    }

    void pressFromOutside(TControl& button) override { static_cast<TButton&>(button).Click(); }

    std::string text(const TControl& control) override { return native(control).text.ToUtf8(); }

    std::string selectedText(const TControl& control) override
    {
        const Selection selected = selection(control);
        return AnsiString::FromBytes(native(control).text.Bytes().substr(static_cast<std::size_t>(selected.start),
                                                                         static_cast<std::size_t>(selected.length)))
            .ToUtf8();
    }
    int caretPosition(const TControl& control) override { return native(control).caret; }
    std::string clipboardText() override { return rec::System().clipboard.ToUtf8(); }
    bool visible(const TControl& control) override { return native(control).Showing(); }
    bool enabled(const TControl& control) override { return native(control).enabled; }

    TControl* focused(const TForm& form) override
    {
        // A box that is up has the keyboard.
        if (!rec::System().boxes.empty())
            return nullptr;
        const NativePeer* focus = native(form).focus;
        for (TControl* control : form.Controls()) {
            if (&native(*control) == focus)
                return control;
        }
        return nullptr;
    }

    TRect bounds(const TControl& control) override { return native(control).bounds; }
    Font font(const TControl&) override { return {}; }
    std::string faceFor(const std::string& designed) override { return designed; }
    TColor shownColor(TColor designed) override { return classicColor(designed); }
    std::string windowTitle(const TForm& form) override { return native(form).text.ToUtf8(); }
    Frame frame(const TForm&) override { return {false, true, false, true}; }
    bool grab(const TForm&, const std::string&) override { return false; }

    std::optional<Box> expectBox(const std::function<void()>& action, std::chrono::milliseconds deadline) override
    {
        std::vector<Box> seen = expectBoxes(action, [] {}, deadline);
        return seen.empty() ? std::nullopt : std::optional<Box>(seen.front());
    }

    std::vector<Box> expectBoxes(const std::function<void()>& action, const std::function<void()>& whileOpen,
                                 std::chrono::milliseconds) override
    {
        action();
        whileOpen();
        std::vector<Box> seen;
        for (std::optional<Box> box = openBox(); box; box = openBox()) {
            seen.push_back(*box);
            clickBoxOk();
        }
        return seen;
    }

    bool routesInput() const override { return true; }
    bool drawsText() const override { return false; }
    Conventions conventions() const override { return followed_; }
    bool follow(const Conventions& conventions) override
    {
        followed_ = conventions;
        rec::System().upDownIgnored = conventions.upDownIgnored;
        rec::System().upDownToEnds = conventions.upDownToEnds;
        rec::System().arrowCollapsesSelection = conventions.arrowCollapsesSelection;
        return true;
    }

    void keyDown(TForm& form, Key key, unsigned modifiers, bool autoRepeat) override
    {
        rec::KeyDown(native(form), recordedKey(key), modifiers, autoRepeat);
    }
    void keyUp(TForm& form, Key key, unsigned modifiers) override
    {
        rec::KeyUp(native(form), recordedKey(key), modifiers);
    }
    void typeCharacter(TForm& form, std::string_view utf8) override { rec::TypeCharacter(native(form), utf8); }
    void clickAt(TForm& form, int x, int y, bool twice) override { rec::Click(native(form), x, y, twice); }
    void clickBoxOk() override { rec::ClickBoxOk(); }

    std::optional<Box> openBox() override
    {
        const auto& boxes = rec::System().boxes;
        if (boxes.empty())
            return std::nullopt;
        const rec::OpenBox& box = boxes.back();
        return Box{box.title.ToUtf8(), box.text.ToUtf8(),
                   box.kind == vcl::MessageKind::Error ? Box::Icon::Error : Box::Icon::None, {"OK"}};
    }

    Selection selection(const TControl& edit) override
    {
        const NativePeer& peer = native(edit);
        return {std::min(peer.anchor, peer.caret), std::abs(peer.caret - peer.anchor)};
    }

private:
    Conventions followed_;

    static TForm& form(TControl& control)
    {
        for (TControl* parent = &control; parent; parent = parent->Parent()) {
            if (auto* form = dynamic_cast<TForm*>(parent))
                return *form;
        }
        throw std::logic_error("a control off any form");
    }
};

} // namespace

Driver& theDriver()
{
    static RecordingDriver driver;
    return driver;
}

} // namespace driver
