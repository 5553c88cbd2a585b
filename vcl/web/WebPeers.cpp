// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/web/WebPeers.h"

#include "vcl/Boxes.h"
#include "vcl/ClassicLook.h"
#include "vcl/Forms.h"
#include "rtl/Keys.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The page's side, in dom.js.
extern "C" {
int talvex_dom_form();
int talvex_dom_label(int form);
int talvex_dom_edit(int form, TControl* owner);
int talvex_dom_button(int form, TControl* owner);
void talvex_dom_remove(int id);
void talvex_dom_bounds(int id, int left, int top, int width, int height);
void talvex_dom_client(int id, int width, int height);
void talvex_dom_visible(int id, bool visible);
void talvex_dom_enabled(int id, bool enabled);
void talvex_dom_font(int id, const char* family, int size, unsigned style, unsigned rgb);
void talvex_dom_text_metrics(int id, bool wrap, double ascent, double descent, double space);
void talvex_dom_narrow_place(int id, int row, int column);
void talvex_dom_color(int id, unsigned rgb);
void talvex_dom_form_caption(int id, const char* utf8);
void talvex_dom_caption(int id, const char* utf8);
void talvex_dom_set_value(int id, const char* utf8);
char* talvex_dom_value(int id);
void talvex_dom_max_length(int id, int length);
bool talvex_dom_focused(int id);
void talvex_dom_focus(int id);
void talvex_dom_tab_to(int id);
void talvex_dom_name_by(int label, int control);
void talvex_dom_announce(int id, const char* utf8);
void talvex_dom_tab_order(int form, const int* ids, int count);
void talvex_dom_show(int form);
void talvex_dom_title(const char* utf8);
void talvex_dom_language(const char* code);
void talvex_dom_key_ups();
void talvex_dom_started();
void talvex_dom_box(const char* title, const char* text, bool error);
}

namespace vcl::web {

namespace {

// As CSS has it, 0xRRGGBB.
unsigned ToRGB(TColor color)
{
    const TColor bgr = ClassicRGB(color);
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

struct Face {
    const char* family;
    double ascent, descent, space; // of the em
};

// The faces the page carries, under their own names.
Face FaceFor(const AnsiString& name)
{
    if (ClassicFaceFor(name) == ClassicFace::Serif)
        return {"Talvex Serif", 1825.0 / 2048, 443.0 / 2048, 512.0 / 2048};
    return {"Talvex Sans", 1854.0 / 2048, 434.0 / 2048, 569.0 / 2048};
}

// The peer of a control of one kind.
template <typename Base>
class ElementPeer : public Base, public NativePeer {
public:
    explicit ElementPeer(int id) : NativePeer(id) {}

    NativePeer& Native() override { return *this; }
    void SetBounds(const TRect& r) override { talvex_dom_bounds(Id(), r.Left, r.Top, r.Width, r.Height); }
    void SetVisible(bool visible) override { talvex_dom_visible(Id(), visible); }
    void SetEnabled(bool enabled) override { talvex_dom_enabled(Id(), enabled); }
    void SetFont(const TFont& font) override
    {
        const Face face = FaceFor(font.Name);
        talvex_dom_font(Id(), face.family, font.Height, font.Style, ToRGB(font.Color));
        FontChanged(face);
    }
    void SetNarrowPlace(int row, int column) override { talvex_dom_narrow_place(Id(), row, column); }
    bool Focused() const override { return talvex_dom_focused(Id()); }
    void SetFocus() override { talvex_dom_focus(Id()); }
    void Announce(const AnsiString& text) override { talvex_dom_announce(Id(), text.ToUtf8().c_str()); }

protected:
    virtual void FontChanged(const Face&) {}
};

class WebLabelPeer : public ElementPeer<LabelPeer> {
public:
    explicit WebLabelPeer(int form) : ElementPeer(talvex_dom_label(form)) {}

    void SetCaption(const AnsiString& caption) override { talvex_dom_caption(Id(), caption.ToUtf8().c_str()); }
    void SetWordWrap(bool wrap) override
    {
        wrap_ = wrap;
        talvex_dom_text_metrics(Id(), wrap_, face_.ascent, face_.descent, face_.space);
    }
    void SetFocusControl(ControlPeer& control) override { talvex_dom_name_by(Id(), control.Native().Id()); }

private:
    void FontChanged(const Face& face) override
    {
        face_ = face;
        talvex_dom_text_metrics(Id(), wrap_, face_.ascent, face_.descent, face_.space);
    }

    bool wrap_ = false;
    Face face_ = FaceFor(AnsiString());
};

class WebEditPeer : public ElementPeer<EditPeer> {
public:
    WebEditPeer(TEdit& owner, int form) : ElementPeer(talvex_dom_edit(form, &owner)) {}

    AnsiString Text() const override
    {
        char* utf8 = talvex_dom_value(Id());
        AnsiString text = AnsiString::FromUtf8(utf8);
        std::free(utf8);
        return text;
    }
    void SetText(const AnsiString& text) override { talvex_dom_set_value(Id(), text.ToUtf8().c_str()); }
    void SetMaxLength(int length) override { talvex_dom_max_length(Id(), length); }
};

class WebButtonPeer : public ElementPeer<ButtonPeer> {
public:
    WebButtonPeer(TButton& owner, int form) : ElementPeer(talvex_dom_button(form, &owner)) {}

    void SetCaption(const AnsiString& caption) override { talvex_dom_caption(Id(), caption.ToUtf8().c_str()); }
};

class WebFormPeer : public ElementPeer<FormPeer> {
public:
    WebFormPeer() : ElementPeer(talvex_dom_form()) {}

    // Controls stand on a form's client area: the page has no other box to
    // put them in.
    std::unique_ptr<LabelPeer> CreateLabel(TLabel&) override { return std::make_unique<WebLabelPeer>(Id()); }
    std::unique_ptr<EditPeer> CreateEdit(TEdit& edit) override { return std::make_unique<WebEditPeer>(edit, Id()); }
    std::unique_ptr<ButtonPeer> CreateButton(TButton& button) override
    {
        return std::make_unique<WebButtonPeer>(button, Id());
    }

    void SetCaption(const AnsiString& caption) override
    {
        talvex_dom_form_caption(Id(), caption.ToUtf8().c_str());
    }
    // The page centres the window; its place on a desktop means nothing here.
    void SetPlaceAndClientSize(int, int, int clientWidth, int clientHeight) override
    {
        talvex_dom_client(Id(), clientWidth, clientHeight);
    }
    void SetColor(TColor color) override { talvex_dom_color(Id(), ToRGB(color)); }
    void SetTabOrder(const std::vector<ControlPeer*>& chain) override
    {
        std::vector<int> ids;
        for (ControlPeer* peer : chain)
            ids.push_back(peer->Native().Id());
        talvex_dom_tab_order(Id(), ids.data(), static_cast<int>(ids.size()));
    }
    void Show() override { talvex_dom_show(Id()); }
};

} // namespace

} // namespace vcl::web

vcl::NativePeer::NativePeer(int id) : id_(id) {}
vcl::NativePeer::~NativePeer() { talvex_dom_remove(id_); }

// What a key pressed in a field does, for the page to carry out: the
// character it inserts at the caret, or one of these (as dom.js names them).
enum KeyDone { BrowsersOwn = 0, Dropped = -1, ErasedBack = -2 };

// Called by the page for a key pressed in a field (a touch keyboard's
// Backspace too), with the character the key brings if any.
extern "C" EMSCRIPTEN_KEEPALIVE int talvex_edit_key(TControl* control, int named, int letter, bool ctrl, bool alt,
                                                    bool meta, int codePoint)
{
    auto* edit = static_cast<TEdit*>(control);
    const keys::Typed typed = keys::TypedBy(
        {static_cast<keys::Named>(named), static_cast<char>(letter), ctrl, alt, meta, static_cast<char32_t>(codePoint)});
    if (typed.kind == keys::Typed::Nothing || (typed.kind == keys::Typed::Text && codePoint == 0))
        return BrowsersOwn;
    const char key = typed.kind == keys::Typed::Character ? typed.character
                                                          : cp1251::Encode(static_cast<char32_t>(codePoint));
    const KeyOutcome outcome = edit->KeyPress(key);
    switch (outcome.action) {
    case KeyAction::Drop:
        return Dropped;
    case KeyAction::EraseBack:
        return ErasedBack;
    case KeyAction::Native:
        return BrowsersOwn;
    case KeyAction::Insert:
        return cp1251::Decode(static_cast<unsigned char>(outcome.character));
    }
    return Dropped;
}

// Called by the page for text that arrives whole: what of it the field
// keeps, as UTF-8 for the page to insert at the caret and free; none when
// it keeps nothing.
extern "C" EMSCRIPTEN_KEEPALIVE char* talvex_edit_text(TControl* control, const char* utf8)
{
    const AnsiString kept = static_cast<TEdit*>(control)->InsertedText(AnsiString::FromUtf8(utf8));
    if (kept.IsEmpty())
        return nullptr;
    const std::string text = kept.ToUtf8();
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

extern "C" EMSCRIPTEN_KEEPALIVE void talvex_button_click(TControl* button) { static_cast<TButton*>(button)->Click(); }

extern "C" EMSCRIPTEN_KEEPALIVE void talvex_button_enter(TControl* button, bool shift, bool ctrl, bool alt, bool repeat)
{
    static_cast<TButton*>(button)->EnterKeyDown((shift ? ssShift : 0) | (ctrl ? ssCtrl : 0) | (alt ? ssAlt : 0),
                                                repeat);
}

// Called by the page for Tab (Shift+Tab backward) on the form's control
// with the focus: the form's Tab chain says where it goes.
extern "C" EMSCRIPTEN_KEEPALIVE void talvex_tab(TControl* from, bool backward)
{
    TWinControl* window = from ? from->Parent() : nullptr;
    if (TControl* next = window ? window->TabStopAfter(from, backward) : nullptr)
        talvex_dom_tab_to(vcl::web::ElementOf(*next));
}

extern "C" EMSCRIPTEN_KEEPALIVE void talvex_box_closed() { Application->MessageBoxClosed(); }

// What a key pressed on the page's box does, as dom.js names it.
enum class BoxKey { Browser = 0, Ok = 1, Nothing = 2 };

extern "C" EMSCRIPTEN_KEEPALIVE int talvex_box_key(int named, int letter, bool ctrl, bool alt, bool meta,
                                                   int codePoint, bool repeat)
{
    const keys::Stroke stroke{static_cast<keys::Named>(named), static_cast<char>(letter), ctrl, alt, meta,
                              static_cast<char32_t>(codePoint)};
    BoxKey done = BoxKey::Browser;
    const bool takes = vcl::KeyDownOnBox(stroke.named, repeat, alt);
    if (keys::PressesBoxButton(stroke))
        done = takes ? BoxKey::Ok : BoxKey::Nothing;
    else if (stroke.named == keys::Named::Tab)
        done = BoxKey::Nothing; // OK is the box's one control
    return static_cast<int>(done);
}

// Called by the page for every key that comes up, named as dom.js names it.
extern "C" EMSCRIPTEN_KEEPALIVE void talvex_key_up(int named) { vcl::KeyUp(static_cast<keys::Named>(named)); }

namespace vcl {

std::unique_ptr<FormPeer> CreateFormPeer() { return std::make_unique<web::WebFormPeer>(); }

// The page is there before the program starts; it speaks the program's
// language.
void StartWindowSystem()
{
    talvex_dom_language(Application->Identity().Language);
    talvex_dom_key_ups();
}

void SetApplicationTitle(const AnsiString& title) { talvex_dom_title(title.ToUtf8().c_str()); }

// The page has no loop of its own to run: the browser's goes on calling the
// form's handlers after the program's main block has handed over. The form
// lives as long as the page.
int RunMessageLoop(TForm& mainForm)
{
    mainForm.Show();
    talvex_dom_started();
    emscripten_exit_with_live_runtime();
    return 0;
}

void StopWindowSystem() {}

// The page's box is still up when this returns; the page says when it is
// dismissed.
BoxState ShowMessageBox(const AnsiString& title, const AnsiString& text, MessageKind kind)
{
    talvex_dom_box(title.ToUtf8().c_str(), text.ToUtf8().c_str(), kind == MessageKind::Error);
    return BoxState::StillOpen;
}

} // namespace vcl
