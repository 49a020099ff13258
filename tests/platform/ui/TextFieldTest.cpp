/*
 * Feeds typed text and backspaces to text fields and checks their contents, their focus and the
 * caret on their label. Strokes are queued on the TextInput service and take effect when the
 * engine steps, and only the focused field receives them. The fixture logs each reported change as
 * "name:text", so a test can check the order of changes as well as the final text.
 */
#include "UiTestSupport.h"

#include "platform/ui/TextField.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace platform::test {
namespace {

class TextFieldTest : public UiScene {
protected:
    TextField& MakeField(const std::string& name, glm::vec2 topLeft) {
        RectTransform& rt = Element(name, root, topLeft, {300, 60});
        rt.GetGameObject().AddComponent<UiImage>();
        rt.GetGameObject().AddComponent<Button>();
        RectTransform& labelRect = Element("Label", rt.GetTransform(), {0, 0}, {300, 60});
        Text& label = labelRect.GetGameObject().AddComponent<Text>();
        // The label covers the field, so it is taken out of the raycast and a tap lands on the
        // field's own image.
        label.SetRaycastTarget(false);
        TextField& field = rt.GetGameObject().AddComponent<TextField>();
        field.onValueChanged = [this, &field](const std::string& text) { changes.push_back(field.GetGameObject().GetName() + ":" + text); };
        return field;
    }
    // The shown text can differ from GetText, as the caret is part of it. MakeField never sets the
    // label, so the field must have found it by the time this is called.
    std::string Shown(const TextField& field) const { return field.label->GetText(); }

    TextInput& text = engine.AddService<TextInput>();
    std::vector<std::string> changes;
};

TEST_F(TextFieldTest, ATapFocusesTheFieldAndTypedTextGoesOnlyToTheFocusedOne) {
    TextField& name = MakeField("Name", {10, 10});
    TextField& other = MakeField("Other", {10, 100});
    engine.StepFrames(1);
    // Text without a focused field is dropped and not kept for later: otherwise the field would
    // read "lostMia" after the tap.
    text.QueueText("lost");  // nothing has the focus yet
    engine.StepFrames(1);
    EXPECT_EQ(name.GetText(), "");
    // Name covers 10 to 310 across and 10 to 70 down; Other has the same width and covers 100 to
    // 160 down.
    Tap({100, 40});
    EXPECT_TRUE(name.IsFocused());
    text.QueueText("Mia");
    engine.StepFrames(1);
    EXPECT_EQ(name.GetText(), "Mia");
    EXPECT_EQ(other.GetText(), "");
    Tap({100, 130});
    EXPECT_FALSE(name.IsFocused());
    EXPECT_TRUE(other.IsFocused());
    text.QueueText("x");
    engine.StepFrames(1);
    EXPECT_EQ(changes, (std::vector<std::string>{"Name:Mia", "Other:x"}));
    EXPECT_EQ(Shown(name), "Mia") << "no caret without the focus";
}

TEST_F(TextFieldTest, BackspaceDeletesWholeCharactersAndTheCaretBlinksAfterTheText) {
    TextField& field = MakeField("Name", {10, 10});
    engine.StepFrames(1);
    field.Focus();
    text.QueueText("Zo\xc3\xab");  // "Zoë": the last character is two bytes
    engine.StepFrames(1);
    // Compares only the start of the label, because a caret may or may not follow the text at this
    // moment.
    EXPECT_EQ(Shown(field).rfind("Zo\xc3\xab", 0), 0u);
    text.QueueBackspace();
    engine.StepFrames(1);
    EXPECT_EQ(field.GetText(), "Zo");
    text.QueueBackspace();
    text.QueueBackspace();
    text.QueueBackspace();  // on an empty field: nothing, and no change reported
    engine.StepFrames(1);
    EXPECT_EQ(field.GetText(), "");
    // One change for the typed text, one for the first backspace and two for the "o" and the "Z".
    // Strokes handled in the same frame are reported one by one.
    EXPECT_EQ(changes.size(), 4u);
    // Over a second of the engine's real time the caret is shown at some frame and hidden at another.
    bool with = false, without = false;
    // The blink follows real time, not the number of frames, so the loop runs by the clock.
    const float until = Time::RealtimeSinceStartup() + 1.2f;
    while (Time::RealtimeSinceStartup() < until) {
        engine.StepFrames(1);
        (Shown(field) == "|" ? with : without) = true;
    }
    EXPECT_TRUE(with && without);
}

TEST_F(TextFieldTest, AcceptsAtMostTwentyFourCharactersAndNoControlCharacters) {
    TextField& field = MakeField("Name", {10, 10});
    engine.StepFrames(1);
    field.Focus();
    text.QueueText("Abcdefghijklmnopqrstuvw");  // 23
    text.QueueText("\n\t");
    text.QueueText("XYZ");
    engine.StepFrames(1);
    // 23 letters, then the newline and the tab are dropped without using up room, so X becomes the
    // 24th character and Y and Z find no place.
    EXPECT_EQ(field.GetText(), "AbcdefghijklmnopqrstuvwX");
    text.QueueText("more");
    engine.StepFrames(1);
    EXPECT_EQ(field.GetText().size(), 24u);
    // Text set from code is cut at the same limit as typed text.
    field.SetText(std::string(30, 'a'));
    EXPECT_EQ(field.GetText(), std::string(24, 'a'));
}

TEST_F(TextFieldTest, SdlTextEventsAndBackspaceKeysBecomeStrokes) {
    TextField& field = MakeField("Name", {10, 10});
    engine.StepFrames(1);
    field.Focus();
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "Ava");
    text.FeedSdlEvent(typed);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    back.key.repeat = 1;  // held down: each repeat deletes one more
    text.FeedSdlEvent(back);
    engine.StepFrames(1);
    // "Ava" less one character: both events took effect in one step, in the order they were fed.
    EXPECT_EQ(field.GetText(), "Av");
}

TEST_F(TextFieldTest, DisablingTheFieldDropsTheFocus) {
    TextField& field = MakeField("Name", {10, 10});
    engine.StepFrames(1);
    field.Focus();
    field.GetGameObject().SetActive(false);
    // Checked before any step: the focus goes at the moment of deactivation, not in the next
    // frame.
    EXPECT_EQ(TextField::Focused(), nullptr);
    text.QueueText("x");
    engine.StepFrames(1);
    EXPECT_EQ(field.GetText(), "");
}

}  // namespace
}  // namespace platform::test
