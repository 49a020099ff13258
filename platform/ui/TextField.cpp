/*
 * Edits a single line of text from queued keyboard strokes. TextInput collects the strokes and, at
 * the start of a frame, passes them to the focused field's Type, which changes the text, refreshes
 * the label through Show and then reports the change. The focus is kept in TextInput; Focus and
 * Blur change it together with SDL's text input and the caret. Lengths are counted in code points
 * while the text is stored as UTF-8 bytes.
 */
#include "platform/ui/TextField.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <SDL2/SDL.h>

namespace platform {

namespace {

// Caret blink period in real seconds (on for half of it).
constexpr float kCaretPeriod = 1.0f;

// UTF-8 bytes after the first of a character have the form 10xxxxxx. In C3 A9 (é) only A9 matches,
// so the pair counts as one code point.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

// The first `count` code points of `text`.
std::string_view Prefix(std::string_view text, std::size_t count) {
    // Cuts only where a new code point begins, so no character is split: two code points of "aéb"
    // are its first three bytes. The result is a view into `text` and must not outlive it.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
            if (seen == count) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

// Typed text without control characters (a pasted line feed or tab must not end up in a name).
std::string Printable(std::string_view text) {
    std::string out;
    // The cast matters where char is signed: bytes of multi-byte characters would be negative
    // there and be dropped as control characters.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
    return out;
}

// SDL text input shows an on-screen keyboard on phones and composes text on desktops; it only
// exists with a window.
void SetSdlTextInput(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

}  // namespace

void TextInput::QueueText(std::string_view utf8) { m_queue.push_back({false, std::string(utf8)}); }

void TextInput::QueueBackspace() { m_queue.push_back({true, {}}); }

void TextInput::FeedSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) QueueText(event.text.text);
    else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_BACKSPACE) QueueBackspace();
}

TextField* TextInput::Focused() const { return m_focused.Get(); }

TextInput& TextInput::Current() {
    Engine& engine = Engine::Current();
    if (TextInput* input = engine.FindService<TextInput>()) return *input;
    return engine.AddService<TextInput>();
}

void TextInput::OnFrameStart() {
    while (!m_queue.empty()) {
        // The stroke leaves the queue before it is applied, and the focus is read again for the
        // next one, so an onValueChanged handler may queue strokes or move the focus.
        Stroke stroke = std::move(m_queue.front());
        m_queue.pop_front();
        if (TextField* field = m_focused.Get()) field->Type(stroke);
    }
}

void TextField::SetText(std::string_view text) {
    m_text = std::string(Prefix(text, static_cast<std::size_t>(std::max(0, maxLength))));
    Show();
}

bool TextField::IsFocused() const { return TextInput::Current().Focused() == this; }

TextField* TextField::Focused() { return TextInput::Current().Focused(); }

void TextField::Focus() {
    TextInput& input = TextInput::Current();
    if (input.m_focused.Get() == this) return;
    // The old field must blur before the focus moves: Blur returns early for a field that no
    // longer has it, which would leave the old caret showing.
    if (TextField* other = input.m_focused.Get()) other->Blur();
    input.m_focused = Ref<TextField>(this);
    SetSdlTextInput(true);
    m_caretOn = true;
    Show();
}

void TextField::Blur() {
    TextInput& input = TextInput::Current();
    // Lets OnDisable call this without checking, and without taking the focus from another field.
    if (input.m_focused.Get() != this) return;
    input.m_focused = nullptr;
    SetSdlTextInput(false);
    m_caretOn = false;
    Show();
}

void TextField::Type(const TextInput::Stroke& stroke) {
    const std::string before = m_text;
    if (stroke.backspace) {
        while (!m_text.empty() && IsContinuation(static_cast<unsigned char>(m_text.back()))) m_text.pop_back();
        if (!m_text.empty()) m_text.pop_back();
    } else {
        // The min keeps the unsigned subtraction from wrapping. With maxLength 24, 22 characters
        // leave room for 2; a text already longer than the limit leaves 0.
        const std::size_t room = static_cast<std::size_t>(std::max(0, maxLength)) - std::min<std::size_t>(CodePoints(m_text), static_cast<std::size_t>(std::max(0, maxLength)));
        m_text += Prefix(Printable(stroke.text), room);
    }
    // Backspace on an empty text, or typing into a full field, ends here without a callback.
    if (m_text == before) return;
    Show();
    if (onValueChanged) onValueChanged(m_text);
}

void TextField::OnEnable() {
    if (!label) label = GetGameObject().GetComponentInChildren<Text>();
    m_button = GetGameObject().GetComponent<Button>();
    if (Button* button = m_button.Get()) {
        Ref<TextField> self(this);
        m_clickListener = button->AddListener([self] {
            if (TextField* field = self.Get()) field->Focus();
        });
    }
    Show();
}

void TextField::OnDisable() {
    // OnEnable adds a listener each time, so without this a field enabled again would react twice
    // to a click.
    if (Button* button = m_button.Get()) button->RemoveListener(m_clickListener);
    Blur();
}

void TextField::Update() {
    if (!IsFocused()) return;
    // The blink follows the global clock, not the moment of focus: at 12.3 s the remainder 0.3
    // shows the caret, at 12.7 s it is hidden.
    const bool on = std::fmod(Time::RealtimeSinceStartup(), kCaretPeriod) < kCaretPeriod * 0.5f;
    if (on == m_caretOn) return;
    m_caretOn = on;
    Show();
}

void TextField::Show() {
    // The caret is added to the label only, so it never gets into GetText or the length count.
    if (Text* text = label.Get()) text->SetText(m_text + (m_caretOn && IsFocused() ? "|" : ""));
}

}  // namespace platform
