// SPDX-License-Identifier: GPL-3.0-or-later
// The recording back end: the layer's peers as plain records, and the
// pupil's input carried out on them as a Windows program's native controls
// (the edit and button classes, the dialog manager's Tab, the message box)
// carry it out.

#include "recording/RecordingPeers.h"

#include "vcl/Boxes.h"
#include "vcl/Forms.h"
#include "rtl/Keys.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vcl {

namespace {

recording::WindowSystem& system() { return recording::System(); }

template <typename Interface>
class Recorded : public Interface {
public:
    Recorded(NativePeer::Kind kind, NativePeer* parent, TControl* owner) : native_(kind, parent, owner)
    {
        native_.peer = this;
    }

    NativePeer& Native() override { return native_; }
    void SetBounds(const TRect& bounds) override { native_.bounds = bounds; }
    void SetVisible(bool visible) override { native_.visible = visible; }
    void SetEnabled(bool enabled) override { native_.enabled = enabled; }
    void SetFont(const TFont&) override {}
    bool Focused() const override { return native_.Form().focus == &native_; }
    void SetFocus() override;
    void Announce(const AnsiString& text) override
    {
        const bool keyboardHere = system().boxes.empty() && native_.Form().focus == &native_;
        (keyboardHere || native_.kind == NativePeer::Kind::Form ? system().spoken : system().pending)
            .push_back({&native_, text});
    }

protected:
    NativePeer native_;
};

void moveFocus(NativePeer& to)
{
    NativePeer& form = to.Form();
    form.focus = &to;
    // What was waiting for the control is said as it takes the focus.
    auto& pending = system().pending;
    for (auto said = pending.begin(); said != pending.end();) {
        if (said->control == &to) {
            system().spoken.push_back(*said);
            said = pending.erase(said);
        } else {
            ++said;
        }
    }
}

template <typename Interface>
void Recorded<Interface>::SetFocus()
{
    // A hidden or disabled window takes no focus.
    if (native_.Usable())
        moveFocus(native_);
}

class RecordedLabel : public Recorded<LabelPeer> {
public:
    explicit RecordedLabel(NativePeer& parent) : Recorded(NativePeer::Kind::Label, &parent, nullptr) {}
    void SetCaption(const AnsiString& caption) override { native_.text = caption; }
    void SetWordWrap(bool) override {}
    void SetFocusControl(ControlPeer& control) override { native_.focusControl = &control.Native(); }
};

class RecordedEdit : public Recorded<EditPeer> {
public:
    RecordedEdit(TEdit& edit, NativePeer& parent) : Recorded(NativePeer::Kind::Edit, &parent, &edit) {}
    AnsiString Text() const override { return native_.text; }
    void SetText(const AnsiString& text) override
    {
        native_.text = AnsiString::FromBytes(text.Bytes().substr(0, static_cast<std::size_t>(native_.maxLength)));
        native_.anchor = native_.caret = 0;
    }
    void SetMaxLength(int length) override { native_.maxLength = length; }
};

class RecordedButton : public Recorded<ButtonPeer> {
public:
    RecordedButton(TButton& button, NativePeer& parent) : Recorded(NativePeer::Kind::Button, &parent, &button) {}
    void SetCaption(const AnsiString& caption) override { native_.text = caption; }
};

class RecordedForm : public Recorded<FormPeer> {
public:
    RecordedForm() : Recorded(NativePeer::Kind::Form, nullptr, nullptr) {}
    void SetCaption(const AnsiString& caption) override { native_.text = caption; }
    void SetPlaceAndClientSize(int left, int top, int width, int height) override
    {
        native_.bounds = {left, top, width, height};
    }
    void SetColor(TColor) override {}
    void SetTabOrder(const std::vector<ControlPeer*>& chain) override
    {
        native_.tabOrder.clear();
        for (ControlPeer* peer : chain)
            native_.tabOrder.push_back(&peer->Native());
    }
    std::unique_ptr<LabelPeer> CreateLabel(TLabel&) override { return std::make_unique<RecordedLabel>(native_); }
    std::unique_ptr<EditPeer> CreateEdit(TEdit& edit) override
    {
        return std::make_unique<RecordedEdit>(edit, native_);
    }
    std::unique_ptr<ButtonPeer> CreateButton(TButton& button) override
    {
        return std::make_unique<RecordedButton>(button, native_);
    }

    void Show() override
    {
        native_.shown = true;
        // A form shown takes the focus to its first Tab stop that can have it.
        if (!native_.focus) {
            const auto first = std::find_if(native_.tabOrder.begin(), native_.tabOrder.end(),
                                            [](NativePeer* stop) { return stop->Usable(); });
            if (first != native_.tabOrder.end())
                moveFocus(**first);
        }
    }
};

} // namespace

std::unique_ptr<FormPeer> CreateFormPeer() { return std::make_unique<RecordedForm>(); }

void StartWindowSystem() {}
void SetApplicationTitle(const AnsiString&) {}
int RunMessageLoop(TForm& mainForm)
{
    mainForm.Show();
    return 0;
}
void StopWindowSystem() { system() = {}; }

BoxState ShowMessageBox(const AnsiString& title, const AnsiString& text, MessageKind kind)
{
    // It stays up until the pupil closes it, as the page's does: the test
    // goes on with it open.
    system().boxes.push_back({title, text, kind});
    return BoxState::StillOpen;
}

namespace recording {

WindowSystem& System()
{
    static WindowSystem theSystem;
    return theSystem;
}

namespace {

void closeBox()
{
    system().boxes.pop_back();
    Application->MessageBoxClosed();
}

int selectionStart(const NativePeer& edit) { return std::min(edit.anchor, edit.caret); }
int selectionEnd(const NativePeer& edit) { return std::max(edit.anchor, edit.caret); }

// The selection, or nothing, replaced by text cut to the field's limit.
void replaceSelection(NativePeer& edit, const std::string& inserted)
{
    std::string text = edit.text.Bytes();
    const int start = selectionStart(edit), end = selectionEnd(edit);
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    const std::size_t room = static_cast<std::size_t>(edit.maxLength) - std::min(text.size(), static_cast<std::size_t>(edit.maxLength));
    const std::string kept = inserted.substr(0, room);
    text.insert(static_cast<std::size_t>(start), kept);
    edit.text = AnsiString::FromBytes(text);
    edit.anchor = edit.caret = start + static_cast<int>(kept.size());
}

void moveCaret(NativePeer& edit, int to, bool extend)
{
    edit.caret = std::clamp(to, 0, static_cast<int>(edit.text.Length()));
    if (!extend)
        edit.anchor = edit.caret;
}

// A character the keyboard typed into the focused field: the program's
// handler sees it first (TEdit::KeyPress).
void typed(NativePeer& edit, char character)
{
    auto& field = static_cast<TEdit&>(*edit.owner);
    const KeyOutcome outcome = field.KeyPress(character);
    switch (outcome.action) {
    case KeyAction::Drop:
    case KeyAction::Native: // Windows' edit has nothing of its own for the control characters this program lets through
        break;
    case KeyAction::EraseBack:
        if (edit.anchor == edit.caret)
            moveCaret(edit, edit.caret - 1, true);
        replaceSelection(edit, {});
        break;
    case KeyAction::Insert:
        replaceSelection(edit, std::string(1, outcome.character));
        break;
    }
}

NativePeer* nextStop(NativePeer& form, bool backwards)
{
    auto& chain = form.tabOrder;
    const auto count = static_cast<int>(chain.size());
    const auto at = std::find(chain.begin(), chain.end(), form.focus);
    int index = at == chain.end() ? (backwards ? count : -1) : static_cast<int>(at - chain.begin());
    for (int step = 0; step < count; ++step) {
        index = (index + (backwards ? count - 1 : 1)) % count;
        if (chain[static_cast<std::size_t>(index)]->Usable())
            return chain[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

char controlCharacter(Key key, unsigned modifiers)
{
    switch (key) {
    case Key::Enter: return keys::Enter;
    case Key::Escape: return keys::Escape;
    case Key::Backspace: return modifiers & Ctrl ? keys::CtrlBackspace : keys::Backspace;
    case Key::Space: return ' ';
    case Key::A: case Key::C: case Key::H: case Key::V: case Key::X: case Key::Z:
        if (modifiers & Ctrl) {
            static constexpr char letters[] = "ACHVXZ";
            return keys::Ctrl(letters[static_cast<int>(key) - static_cast<int>(Key::A)]);
        }
        return 0;
    default: return 0;
    }
}

void editKey(NativePeer& edit, Key key, unsigned modifiers)
{
    const bool extend = modifiers & Shift;
    const int length = static_cast<int>(edit.text.Length());
    if ((key == Key::Up || key == Key::Down) && system().upDownIgnored)
        return;
    if ((key == Key::Up || key == Key::Down) && system().upDownToEnds)
        key = key == Key::Up ? Key::Home : Key::End;
    switch (key) {
    // A single-line edit takes Up and Down for Left and Right.
    case Key::Left:
    case Key::Up:
        if (system().arrowCollapsesSelection && !extend && edit.anchor != edit.caret)
            moveCaret(edit, selectionStart(edit), false);
        else
            moveCaret(edit, edit.caret - 1, extend);
        return;
    case Key::Right:
    case Key::Down:
        if (system().arrowCollapsesSelection && !extend && edit.anchor != edit.caret)
            moveCaret(edit, selectionEnd(edit), false);
        else
            moveCaret(edit, edit.caret + 1, extend);
        return;
    case Key::Home: moveCaret(edit, 0, extend); return;
    case Key::End: moveCaret(edit, length, extend); return;
    case Key::Delete:
        if (modifiers & Shift)
            return; // Shift+Delete would cut: not among the pupil's keys
        if (edit.anchor == edit.caret)
            moveCaret(edit, edit.caret + 1, true);
        replaceSelection(edit, {});
        return;
    case Key::Insert:
        if (modifiers == Shift)
            Paste(edit.Form());
        return;
    default: break;
    }
    if (const char character = controlCharacter(key, modifiers))
        typed(edit, character);
}

// Tab, and an arrow on a button: the next control of the chain takes the
// focus, a field with its whole text selected.
void focusNext(NativePeer& form, bool backwards)
{
    NativePeer* next = nextStop(form, backwards);
    if (!next)
        return;
    if (next->kind == NativePeer::Kind::Edit) {
        next->anchor = 0;
        next->caret = static_cast<int>(next->text.Length());
    }
    if (form.focus && form.focus != next)
        form.focus->down = false;
    next->peer->SetFocus();
}

// The key as every window system names it.
keys::Named named(Key key)
{
    switch (key) {
    case Key::Tab: return keys::Named::Tab;
    case Key::Enter: return keys::Named::Enter;
    case Key::Escape: return keys::Named::Escape;
    case Key::Backspace: return keys::Named::Backspace;
    default: return keys::Named::Other;
    }
}

void buttonKeyDown(NativePeer& button, Key key, unsigned modifiers, bool autoRepeat)
{
    // A form's dialog keys: the arrows move the focus from a button, as the
    // form's Tab does (a field keeps them for its caret).
    if (key == Key::Left || key == Key::Up || key == Key::Right || key == Key::Down) {
        if (!(modifiers & (Ctrl | Alt)))
            focusNext(button.Form(), key == Key::Left || key == Key::Up);
        return;
    }
    auto& owner = static_cast<TButton&>(*button.owner);
    if (key == Key::Enter) {
        owner.EnterKeyDown((modifiers & Shift ? ssShift : 0) | (modifiers & Ctrl ? ssCtrl : 0) |
                               (modifiers & Alt ? ssAlt : 0),
                           autoRepeat);
    } else if (key == Key::Space && !(modifiers & Alt)) {
        button.down = true;
    }
}

} // namespace

void KeyDown(NativePeer& form, Key key, unsigned modifiers, bool autoRepeat)
{
    if (!system().boxes.empty()) {
        if (!KeyDownOnBox(named(key), autoRepeat, modifiers & Alt))
            return;
        OpenBox& box = system().boxes.back();
        if (key == Key::Enter || key == Key::Escape)
            closeBox();
        else if (key == Key::Space)
            box.okDown = true;
        return;
    }
    if (key == Key::Tab && !(modifiers & (Ctrl | Alt))) {
        focusNext(form, modifiers & Shift);
        return;
    }
    NativePeer* focus = form.focus;
    if (!focus || !focus->Usable())
        return;
    if (focus->kind == NativePeer::Kind::Edit)
        editKey(*focus, key, modifiers);
    else if (focus->kind == NativePeer::Kind::Button)
        buttonKeyDown(*focus, key, modifiers, autoRepeat);
}

void KeyUp(NativePeer& form, Key key, unsigned)
{
    vcl::KeyUp(named(key));
    if (key != Key::Space)
        return;
    if (!system().boxes.empty()) {
        if (std::exchange(system().boxes.back().okDown, false))
            closeBox();
        return;
    }
    NativePeer* focus = form.focus;
    if (focus && focus->kind == NativePeer::Kind::Button && std::exchange(focus->down, false))
        static_cast<TButton&>(*focus->owner).Click();
}

void TypeCharacter(NativePeer& form, std::string_view utf8)
{
    // A space is typed by the Space key, which presses a button.
    if (utf8 == " ") {
        KeyDown(form, Key::Space, NoModifier, false);
        KeyUp(form, Key::Space, NoModifier);
        return;
    }
    if (!system().boxes.empty())
        return;
    NativePeer* focus = form.focus;
    if (!focus || focus->kind != NativePeer::Kind::Edit || !focus->Usable())
        return;
    const AnsiString text = AnsiString::FromUtf8(utf8);
    for (const char character : text.Bytes())
        typed(*focus, character);
}

void Click(NativePeer& form, int x, int y, bool second)
{
    // Nothing behind a modal box takes a click.
    if (!system().boxes.empty())
        return;
    // Labels are drawn on the form: only fields and buttons, the form's
    // Tab stops, are hit.
    NativePeer* hit = nullptr;
    for (NativePeer* control : form.tabOrder) {
        const TRect& r = control->bounds;
        if (control->Showing() && x >= r.Left && x < r.Left + r.Width && y >= r.Top && y < r.Top + r.Height)
            hit = control;
    }
    if (!hit || !hit->Usable())
        return;
    if (form.focus && form.focus != hit)
        form.focus->down = false;
    hit->peer->SetFocus();
    if (hit->kind == NativePeer::Kind::Button) {
        // A button takes a double click's second press as a click of its own.
        static_cast<TButton&>(*hit->owner).Click();
    } else if (!second) {
        // The click is at the field's right end: the caret goes after the text.
        moveCaret(*hit, static_cast<int>(hit->text.Length()), false);
    } else {
        // A double click selects the word at the caret: Windows' edit breaks
        // words at spaces only.
        const std::string& text = hit->text.Bytes();
        int start = hit->caret;
        while (start > 0 && text[static_cast<std::size_t>(start - 1)] != ' ')
            --start;
        hit->anchor = start;
    }
}

void ClickBoxOk()
{
    if (!system().boxes.empty())
        closeBox();
}

void Paste(NativePeer& form)
{
    NativePeer* focus = form.focus;
    if (!system().boxes.empty() || !focus || focus->kind != NativePeer::Kind::Edit || !focus->Usable())
        return;
    // A single-line field takes the clipboard's first line.
    const std::string& clip = system().clipboard.Bytes();
    replaceSelection(*focus, clip.substr(0, clip.find_first_of("\r\n")));
}

} // namespace recording
} // namespace vcl
