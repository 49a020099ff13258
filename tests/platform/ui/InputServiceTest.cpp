/*
 * Drives the input service with queued pointer, key and SDL events and checks what a frame then
 * reports as pressed, held and released. Tests queue events, call engine.Step so the service reads
 * the queue, and compare the state. Within one frame a button or key changes at most once; a
 * second change to it stays queued until the next step. The static Input reads must agree with the
 * service, except that they hide a press the interface has claimed.
 */
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

class InputServiceTest : public ::testing::Test {
protected:
    Engine engine;
    InputService& input = engine.AddService<InputService>();
};

// What one frame reports for a button: down on the frame of the press, up on the frame of the
// release, and held from the press frame up to, but not including, the release frame.
struct FrameState {
    bool down, held, up;
};

void ExpectButton(const InputService& input, int button, FrameState s, int frame) {
    EXPECT_EQ(input.GetMouseButtonDown(button), s.down) << "frame " << frame;
    EXPECT_EQ(input.GetMouseButton(button), s.held) << "frame " << frame;
    EXPECT_EQ(input.GetMouseButtonUp(button), s.up) << "frame " << frame;
}

// The press and the move are read in frame 0, so the position there is already (30, 40). The
// release would be a second change to the same button, so it waits for frame 1 and brings (50, 60)
// with it. A tap shorter than a frame is thus still seen as a press and a release.
TEST_F(InputServiceTest, ClickQueuedAtOnceSpansTwoFramesAndPositionTravelsWithEachTransition) {
    input.QueuePointerDown({10, 20});
    input.QueuePointerMove({30, 40});
    input.QueuePointerUp({50, 60});
    const std::vector<FrameState> expected = {{true, true, false}, {false, false, true}, {false, false, false}};
    const std::vector<glm::vec2> positions = {{30, 40}, {50, 60}, {50, 60}};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        engine.Step(1.0f / 60.0f);
        ExpectButton(input, 0, expected[frame], static_cast<int>(frame));
        EXPECT_EQ(input.MousePosition(), positions[frame]) << "frame " << frame;
        EXPECT_EQ(Input::MousePosition(), positions[frame]);
        EXPECT_EQ(Input::GetMouseButtonDown(0), expected[frame].down);
    }
    EXPECT_EQ(input.PendingEvents(), 0u);
}

TEST_F(InputServiceTest, HeldAcrossFramesUntilReleased) {
    input.QueuePointerDown({1, 1});
    engine.Step(0.016f);
    ExpectButton(input, 0, {true, true, false}, 0);
    engine.StepFrames(3);
    ExpectButton(input, 0, {false, true, false}, 3);
    input.QueuePointerUp({1, 1});
    engine.Step(0.016f);
    ExpectButton(input, 0, {false, false, true}, 4);
}

// Two buttons and a key may all change in the same frame; only the release of Space waits, because
// Space has already gone down in it.
TEST_F(InputServiceTest, ButtonsAndKeysChangeIndependentlyInOneFrame) {
    input.QueuePointerDown({0, 0}, 0);
    input.QueuePointerDown({0, 0}, 1);
    input.QueueKey(Key::Space, true);
    input.QueueKey(Key::Space, false);
    engine.Step(0.016f);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    engine.Step(0.016f);
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetMouseButton(1));
}

// A release with nothing held and a press while held aren't transitions, so neither may report an
// up or a second down.
TEST_F(InputServiceTest, StrayReleaseAndRepeatedPressChangeNothing) {
    input.QueuePointerUp({0, 0});
    engine.Step(0.016f);
    ExpectButton(input, 0, {false, false, false}, 0);
    input.QueuePointerDown({0, 0});
    engine.Step(0.016f);
    input.QueuePointerDown({0, 0});
    engine.Step(0.016f);
    ExpectButton(input, 0, {false, true, false}, 2);
}

TEST_F(InputServiceTest, OutOfRangeButtonsAreRefusedAndReadFalse) {
    CaptureLog log;
    input.QueuePointerDown({0, 0}, 3);
    input.QueuePointerDown({0, 0}, -1);
    engine.Step(0.016f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "pointer button 3"));
    EXPECT_FALSE(input.GetMouseButton(3));
    EXPECT_FALSE(input.GetMouseButtonDown(-1));
    EXPECT_EQ(input.PendingEvents(), 0u);
}

TEST_F(InputServiceTest, AxesFollowArrowsAndLetters) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{Key::RightArrow}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::LeftArrow, Key::RightArrow}, 0, 0},
        {{Key::UpArrow, Key::D}, 1, 1},
        {{Key::S}, 0, -1},
    };
    for (const Case& c : cases) {
        for (Key k : c.held) input.QueueKey(k, true);
        engine.Step(0.016f);
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
        // Releases the keys and steps, so the next case starts with nothing held.
        for (Key k : c.held) input.QueueKey(k, false);
        engine.Step(0.016f);
    }
}

TEST_F(InputServiceTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
    CaptureLog log;
    EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
    int lines = 0;
    for (const LogLine& line : log.Lines()) lines += line.text.find("'Jump'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// BeginFrame reads just the first press, since the release is a second change, and the claim needs
// that press to have been read. World reads then stay false for the press and its release, while
// raw reads still show both. The claim ends with the release, so the third queued event comes
// through as a normal press.
TEST_F(InputServiceTest, ClaimedPressIsHiddenFromWorldReadsUntilAfterItsRelease) {
    input.QueuePointerDown({5, 5});
    input.QueuePointerUp({5, 5});
    input.QueuePointerDown({5, 5});
    input.BeginFrame();  // as UiSystem does before claiming
    input.ClaimPrimaryPress();
    engine.Step(0.016f);  // BeginFrame again in the same frame reads nothing more
    EXPECT_TRUE(input.RawMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    engine.Step(0.016f);
    EXPECT_TRUE(input.RawMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    engine.Step(0.016f);  // a new press, not claimed
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// SDL's right button becomes button 1. The motion event comes last, so the position ends at (7, 8)
// and not at the click's (12, 34).
TEST_F(InputServiceTest, SdlEventsFeedTheSameQueue) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 12;
    e.button.y = 34;
    input.FeedSdlEvent(e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    input.FeedSdlEvent(key);
    key.key.repeat = 1;
    key.key.keysym.sym = SDLK_SPACE;
    input.FeedSdlEvent(key);  // repeats are dropped
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = 8;
    input.FeedSdlEvent(motion);
    engine.Step(0.016f);
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_EQ(input.MousePosition(), glm::vec2(7, 8));
}

// Without a service the reads fall back to defaults: no button held, position zero, cursor
// visible. Once the service exists, the same static call reaches it.
TEST(InputFacadeTest, NeutralWithoutAService) {
    Engine engine;
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(0.0f));
    EXPECT_TRUE(Input::IsCursorVisible());
    Input::SetCursorVisible(false);  // nothing to apply it to; must not crash
    InputService& input = engine.AddService<InputService>();
    Input::SetCursorVisible(false);
    EXPECT_FALSE(input.IsCursorVisible());
}

// A keycode with no counterpart maps to Key::None, and Key::Count, which is no real key, is named
// None as well.
TEST(KeyTest, SdlKeycodesMapToKeys) {
    EXPECT_EQ(KeyFromSdlKeycode(SDLK_a), Key::A);
    EXPECT_EQ(KeyFromSdlKeycode(SDLK_z), Key::Z);
    EXPECT_EQ(KeyFromSdlKeycode(SDLK_7), Key::Alpha7);
    EXPECT_EQ(KeyFromSdlKeycode(SDLK_F12), Key::F12);
    EXPECT_EQ(KeyFromSdlKeycode(SDLK_LEFT), Key::LeftArrow);
    EXPECT_EQ(KeyFromSdlKeycode(SDLK_PRINTSCREEN), Key::None);
    EXPECT_EQ(KeyName(Key::RightAlt), "RightAlt");
    EXPECT_EQ(KeyName(Key::Count), "None");
}

}  // namespace
}  // namespace platform
