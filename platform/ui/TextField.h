#pragma once
// TextField: a one-line text entry. A tap on it (the Button on its object) focuses it; while it
// has the focus, typed text and Backspace edit it and a caret blinks after the text. At most
// maxLength characters (code points) are accepted and shown; what does not fit is dropped.
//
//   auto& field = go.AddComponent<platform::TextField>();   // with a Button and a Graphic beside it
//   field.label = textChild;                                // shows the text and the caret
//   field.onValueChanged = [](const std::string& text) { ... };
//
// Typed text comes from the TextInput service: the window feeds it SDL's text-input events (and
// switches SDL text input on while a field has the focus), tests and scenarios queue text by hand.
// One field has the focus at a time; a field loses it when another takes it or it is disabled.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

union SDL_Event;

namespace platform {

class TextField;

/// Text typed on the keyboard, waiting for the focused field. Main thread only.
class TextInput : public EngineService {
public:
    /// Queues UTF-8 text as if typed.
    void QueueText(std::string_view utf8);
    /// Queues one Backspace press.
    void QueueBackspace();
    /// SDL_TEXTINPUT becomes text; a Backspace key press (repeats included, so holding it deletes)
    /// becomes a Backspace. Other events are ignored.
    void FeedSdlEvent(const SDL_Event& event);
    /// Hands everything queued to the focused field, in order, or drops it when none has the focus.
    void OnFrameStart() override;

    TextField* Focused() const;
    /// The current engine's service, added on first use.
    static TextInput& Current();

    struct Stroke {
        bool backspace = false;
        std::string text;
    };

private:
    friend class TextField;
    std::deque<Stroke> m_queue;
    Ref<TextField> m_focused;
};

class TextField : public Component {
public:
    /// Shows the text (and the caret while focused); a Text on the same object or a child is fine.
    Ref<Text> label;
    /// Most characters accepted and shown.
    int maxLength = 24;
    /// Runs after every change of the text, with the new text.
    std::function<void(const std::string&)> onValueChanged;

    const std::string& GetText() const { return m_text; }
    /// Sets the text (cut to maxLength) without calling onValueChanged.
    void SetText(std::string_view text);
    bool IsFocused() const;
    void Focus();
    void Blur();
    /// The field that has the focus now, or nullptr.
    static TextField* Focused();

    /// Applies a typed stroke (TextInput calls this for the focused field).
    void Type(const TextInput::Stroke& stroke);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show();
    Button::ListenerId m_clickListener = 0;
    Ref<Button> m_button;
    std::string m_text;
    bool m_caretOn = false;
};

}  // namespace platform
