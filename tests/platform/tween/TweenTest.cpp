/*
 * Drives tweens and sequences through a real engine by stepping it with chosen frame times, then
 * compares values, callbacks and active counts with figures worked out by hand. A tween is made by
 * a static call, configured by chained setters before the next step, and advanced only when the
 * engine steps. Most tests share a fixture whose engine already has the tween service; the last
 * one starts without an engine to cover that case. A tolerance of zero marks places where the end
 * value must be hit exactly.
 */
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

constexpr float kEps = 1e-4f;

// GoogleTest builds a new fixture for each test, so no tween or object carries over from one to
// the next.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() { engine.AddService<TweenSystem>(); }
    TweenSystem& System() { return engine.GetService<TweenSystem>(); }

    Engine engine;
};

void ExpectVec3(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(TweenTest, MoveFollowsTheEaseAndCompletesOnceExactlyAtTheEnd) {
    GameObject& go = GameObject::Create("Box");
    Transform& t = go.GetTransform();
    t.SetPosition({1, 0, 0});
    int completions = 0;
    Tweens::Move(t, {3, 2, 0}, 0.5f).SetEase(Ease::InQuad).OnComplete([&] { ++completions; });

    // Progress is 0.25 / 0.5 = 0.5 and InQuad squares it to 0.25, so x is 1 + 0.25 * 2 = 1.5 and y
    // is 0.25 * 2 = 0.5.
    engine.Step(0.25f);  // half way: InQuad gives a quarter of the way
    ExpectVec3(t.GetPosition(), {1.5f, 0.5f, 0});
    EXPECT_EQ(completions, 0);
    // Five steps of 0.05 bring the total to 0.5, though in floats the sum may land a hair off;
    // completion must still come on the fifth.
    for (int i = 0; i < 5; ++i) engine.Step(0.05f);  // exactly at the end, not one frame later
    ExpectVec3(t.GetPosition(), {3, 2, 0}, 0.0f);
    EXPECT_EQ(completions, 1);
    // Further frames show that a finished tween is dropped and its callback is not run again.
    engine.StepFrames(3, 0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(System().ActiveCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    // The null target ties the tween to no object; the two lambdas read and write a local that
    // must outlive the steps.
    Tweens::To(nullptr, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To(nullptr, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);

    engine.Step(0.25f);
    Time::SetTimeScale(0.0f);
    // Half a second of real time passes while game time stands still, so only the unscaled tween
    // moves, from 0.25 to 0.75.
    engine.StepFrames(5, 0.1f);
    EXPECT_NEAR(scaled, 0.25f, kEps);
    EXPECT_NEAR(unscaled, 0.75f, kEps);

    Time::SetTimeScale(2.0f);  // slow motion and fast forward scale the run alike
    // At double speed the scaled tween gains 0.5 and reaches 0.75, while the unscaled one gains
    // 0.25 and ends at 1.
    engine.Step(0.25f);
    EXPECT_NEAR(scaled, 0.75f, kEps);
    EXPECT_NEAR(unscaled, 1.0f, 0.0f);
}

TEST_F(TweenTest, DelayedTweensReadTheirStartWhenTheyStart) {
    // Per-axis scale tweens chained by delay, each starting from what the previous one left.
    GameObject& go = GameObject::Create("Pop");
    Transform& t = go.GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    Tweens::ScaleX(t, 1.5f, 0.1f).SetEase(Ease::Linear);
    Tweens::ScaleX(t, 0.5f, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f);
    Tweens::ScaleY(t, 1.0f, 0.2f).SetEase(Ease::Linear);

    // The first x tween ends at 1.5 just as the second one's delay runs out; y is halfway through
    // its 0.2 seconds.
    engine.Step(0.1f);
    ExpectVec3(t.GetLocalScale(), {1.5f, 0.5f, 0.0f});
    // The delayed tween is halfway from 1.5 to 0.5, giving 1.0. Had it read its start when it was
    // created, it would run from 0 and give 0.25.
    engine.Step(0.05f);
    ExpectVec3(t.GetLocalScale(), {1.0f, 0.75f, 0.0f});
    engine.Step(0.05f);
    ExpectVec3(t.GetLocalScale(), {0.5f, 1.0f, 0.0f});
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    GameObject& go = GameObject::Create("Doomed");
    Transform& t = go.GetTransform();
    bool completed = false;
    Tween tween = Tweens::Scale(t, 2.0f, 1.0f).OnComplete([&] { completed = true; });
    engine.Step(0.1f);
    Destroy(go);
    // Two seconds go by, past the tween's one-second duration, so a tween that was still alive
    // would have completed.
    engine.StepFrames(20, 0.1f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(System().ActiveCount(), 0u);
    tween.Complete();  // a handle to an ended tween does nothing
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    std::vector<std::string> done;
    Tweens::LocalMove(a.GetTransform(), {10, 0, 0}, 1.0f).OnComplete([&] { done.push_back("a-move"); });
    // Still in its delay when the target is completed, to show that waiting tweens are covered
    // too.
    Tweens::Scale(a.GetTransform(), 3.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { done.push_back("a-scale"); });
    Tweens::LocalMove(b.GetTransform(), {5, 0, 0}, 1.0f).OnComplete([&] { done.push_back("b-move"); });
    engine.Step(0.1f);

    // The tweens were made on transforms, yet asking by game object finds them as well.
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Returns how many tweens it completed; their callbacks run within the call, in creation order
    // here.
    EXPECT_EQ(Tweens::Complete(a.GetTransform()), 2);
    EXPECT_EQ(done, (std::vector<std::string>{"a-move", "a-scale"}));
    ExpectVec3(a.GetTransform().GetLocalPosition(), {10, 0, 0}, 0.0f);
    ExpectVec3(a.GetTransform().GetLocalScale(), glm::vec3(3.0f), 0.0f);  // even before its delay ran out
    EXPECT_FALSE(Tweens::IsTweening(a));

    glm::vec3 where = b.GetTransform().GetLocalPosition();
    // Without the second argument the tween stops where it stands: the position stays put and
    // "b-move" is never logged.
    EXPECT_EQ(Tweens::Kill(b), 1);
    engine.StepFrames(12, 0.1f);
    ExpectVec3(b.GetTransform().GetLocalPosition(), where, 0.0f);
    EXPECT_EQ(done.size(), 2u);
    EXPECT_EQ(Tweens::Kill(b), 0);
}

TEST_F(TweenTest, SequenceTimelineFromAppendJoinInsertIntervalAndCallbacks) {
    std::vector<std::string> log;
    // Builds a tween with no setter, used only for its timing. On completion it logs its name and
    // the game time in rounded hundredths, so 0.2 seconds gives "a@20".
    auto value = [&](const char* name, float duration) {
        return Tweens::Value(0.0f, 1.0f, duration, nullptr).OnComplete([&log, name] {
            log.push_back(std::string(name) + "@" + std::to_string(static_cast<int>(Time::GameTime() * 100 + 0.5)));
        });
    };
    Sequence s = Tweens::CreateSequence();
    s.Append(value("a", 0.2f))                 // 0.0 - 0.2
        .Join(value("b", 0.1f))                // 0.0 - 0.1
        .Append(value("c", 0.2f))              // 0.2 - 0.4
        .AppendInterval(0.1f)                  // 0.4 - 0.5
        .AppendCallback([&] { log.push_back("cb@" + std::to_string(static_cast<int>(Time::GameTime() * 100 + 0.5))); })
        .Insert(0.6f, value("d", 0.1f))        // 0.6 - 0.7
        .OnComplete([&] { log.push_back("seq"); });
    // The end of d, the latest item so far, at 0.6 + 0.1.
    EXPECT_NEAR(s.Duration(), 0.7f, kEps);
    Tween late = value("e", 0.1f);
    s.Insert(0.5f, late);
    late.SetDelay(0.3f);  // after placing: the sequence still waits for it (0.8 - 0.9)

    // Ten frames reach 1.0, past the end at 0.9, which leaves one frame to show that nothing fires
    // twice.
    engine.StepFrames(10, 0.1f);
    // The sequence's own callback comes after that of its last child, even when both fall in the
    // same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"b@10", "a@20", "c@40", "cb@50", "d@70", "e@90", "seq"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceEndsQuietlyWhenAChildTargetIsDestroyed) {
    GameObject& text = GameObject::Create("HitText");
    bool destroyedByCompletion = false;
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalJump(text.GetTransform(), {0, 80, 0}, 20.0f, 1, 0.5f))
        .Join(Tweens::Scale(text.GetTransform(), 1.2f, 0.5f))
        .OnComplete([&] { destroyedByCompletion = true; });
    engine.Step(0.1f);
    Destroy(text);
    // Runs well past the 0.5 second timeline, so a missing callback means the sequence was ended
    // and not merely unfinished.
    engine.StepFrames(10, 0.1f);
    EXPECT_FALSE(destroyedByCompletion);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillByTargetReachesTheSequenceHoldingItsTween) {
    GameObject& go = GameObject::Create("Panel");
    bool completed = false;
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::Scale(go.GetTransform(), 2.0f, 1.0f)).OnComplete([&] { completed = true; });
    engine.Step(0.1f);
    // The true flag finishes the run before ending it, so the scale lands on exactly 2 and the
    // callback runs. The result counts the sequence and its child as one.
    EXPECT_EQ(Tweens::Kill(go, true), 1);
    EXPECT_TRUE(completed);
    ExpectVec3(go.GetTransform().GetLocalScale(), glm::vec3(2.0f), 0.0f);
}

TEST_F(TweenTest, SequenceRefusesTweensThatHaveBegunOrBelongElsewhere) {
    CaptureLog capture;
    float v = 0.0f;
    Tween running = Tweens::To(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    engine.Step(0.1f);
    Tween fresh = Tweens::Value(0.0f, 1.0f, 0.3f, nullptr);
    Sequence first = Tweens::CreateSequence();
    Sequence second = Tweens::CreateSequence();
    // The running tween is refused and adds nothing, so the duration is 0.3 from the fresh one
    // alone, not 1.3.
    first.Append(running).Append(fresh);
    // The first sequence already owns this tween; the second refuses it and stays empty, with a
    // duration of 0.
    second.Append(fresh);
    EXPECT_NEAR(first.Duration(), 0.3f, kEps);
    EXPECT_NEAR(second.Duration(), 0.0f, kEps);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "belongs to a sequence"));
    engine.Step(0.1f);
    first.Append(Tweens::Value(0.0f, 1.0f, 0.3f, nullptr));  // too late: the sequence is playing
    EXPECT_NEAR(first.Duration(), 0.3f, kEps);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "already begun"));
}

TEST_F(TweenTest, JumpHopsAboveThePathAndLandsOnTheEnd) {
    GameObject& go = GameObject::Create("Jumper");
    Transform& t = go.GetTransform();
    // Two hops share the one second, so each lasts 0.5 and peaks 0.25 after it starts.
    Tweens::Jump(t, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    engine.Step(0.25f);  // top of the first hop
    ExpectVec3(t.GetPosition(), {1, 2, 0});
    engine.Step(0.25f);  // between hops: on the path
    ExpectVec3(t.GetPosition(), {2, 0, 0});
    // At 0.625 the second hop is a quarter done: the parabola gives 4 * 2 * 0.25 * 0.75 = 1.5, and
    // x is 4 * 0.625 = 2.5.
    engine.Step(0.125f);
    ExpectVec3(t.GetPosition(), {2.5f, 1.5f, 0});
    engine.StepFrames(3, 0.125f);
    ExpectVec3(t.GetPosition(), {4, 0, 0}, 0.0f);
}

TEST_F(TweenTest, FadeChangesOnlyAlphaAndColourBlendsAllChannels) {
    glm::vec4 label{1.0f, 0.5f, 0.25f, 1.0f};
    glm::vec4 tint{0.0f};
    // The fade goes through the whole colour, so it has to read the current one at each step and
    // change only alpha before writing it back.
    auto getLabel = [&] { return label; };
    auto setLabel = [&](const glm::vec4& c) { label = c; };
    Tweens::Fade(nullptr, getLabel, setLabel, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Colour(nullptr, [&] { return tint; }, [&](const glm::vec4& c) { tint = c; }, glm::vec4(1.0f), 1.0f)
        .SetEase(Ease::Linear);
    engine.Step(0.25f);
    label.r = 0.75f;  // someone else recolours the label mid-fade; the fade keeps that
    engine.Step(0.25f);
    // Alpha is halfway from 1 to 0. Red keeps the outside change, which a colour stored at the
    // start would have overwritten with 1.
    EXPECT_NEAR(label.a, 0.5f, kEps);
    EXPECT_NEAR(label.r, 0.75f, kEps);
    EXPECT_NEAR(label.g, 0.5f, kEps);
    EXPECT_NEAR(tint.r, 0.5f, kEps);
    EXPECT_NEAR(tint.a, 0.5f, kEps);
}

TEST_F(TweenTest, ChangeEndValueBendsOrRestartsTheRun) {
    GameObject& go = GameObject::Create("Holder");
    Transform& t = go.GetTransform();
    Tween lift = Tweens::LocalMove(t, {0, 1, 0}, 1.0f).SetEase(Ease::Linear);
    engine.StepFrames(2, 0.25f);
    lift.ChangeEndValue(glm::vec3(0, 3, 0));  // same start and progress, new end
    // A tiny step makes the new end take effect: at half progress the height is 0.5 * 3 = 1.5, and
    // the wider tolerance absorbs the extra 0.0003.
    engine.Step(0.0001f);
    ExpectVec3(t.GetLocalPosition(), {0, 1.5f, 0}, 1e-3f);

    // The run restarts at about 1.5 with a full second ahead, so half a second later the height is
    // about 0.75 and after another half it is exactly 0.
    lift.ChangeEndValue(glm::vec3(0, 0, 0), true);  // from here, full duration again
    engine.StepFrames(2, 0.25f);
    ExpectVec3(t.GetLocalPosition(), {0, 0.75f, 0}, 1e-3f);
    engine.StepFrames(2, 0.25f);
    ExpectVec3(t.GetLocalPosition(), {0, 0, 0}, 0.0f);
    EXPECT_FALSE(lift.IsActive());
}

TEST_F(TweenTest, TweensMadeInsideCallbacksStartNextFrame) {
    // A value outside the tween's range of 0 to 1, so it shows whether the setter has run at all.
    float second = -1.0f;
    Tweens::Value(0.0f, 1.0f, 0.1f, nullptr).OnComplete([&] {
        Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { second = v; }).SetEase(Ease::Linear);
    });
    // This step finishes the first tween, whose callback creates the second. The new one is
    // counted as active but not advanced, so its setter has not been called.
    engine.Step(0.1f);
    EXPECT_EQ(second, -1.0f);
    EXPECT_EQ(System().ActiveCount(), 1u);
    // The second tween gets its first 0.1 of 0.2 seconds, hence 0.5.
    engine.Step(0.1f);
    EXPECT_NEAR(second, 0.5f, kEps);
}

TEST_F(TweenTest, ZeroOrBadDurationCompletesAtTheFirstStep) {
    int completions = 0;
    float v = 0.0f;
    // Zero, negative and NaN durations must all finish at once instead of dividing by them or
    // never ending; the value still lands on its end of 4.
    Tweens::To(nullptr, [&] { return v; }, [&](float x) { v = x; }, 4.0f, 0.0f).OnComplete([&] { ++completions; });
    Tweens::Value(0.0f, 2.0f, -3.0f, nullptr).OnComplete([&] { ++completions; });
    Tweens::Value(0.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(), nullptr).OnComplete([&] { ++completions; });
    engine.Step(0.016f);
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(completions, 3);
}

TEST_F(TweenTest, PauseHoldsAndKillInsideOwnCallbackIsSafe) {
    float v = 0.0f;
    Tween tween = Tweens::To(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    engine.Step(0.25f);
    tween.Pause();
    // The 0.75 seconds spent paused would have been enough to finish the run; none of it may count
    // once Play resumes.
    engine.StepFrames(3, 0.25f);
    EXPECT_NEAR(v, 0.25f, kEps);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    engine.Step(0.25f);
    EXPECT_NEAR(v, 0.5f, kEps);

    // Declared before the tween is made so that the callback can capture the handle by reference;
    // it is assigned by the time a step runs the callback.
    Tween self;
    int calls = 0;
    self = Tweens::Value(0.0f, 1.0f, 0.1f, nullptr).OnComplete([&] {
        ++calls;
        // Both calls ask for completion from within the completion callback. The count of 1 shows
        // that the tween does not run its callback again.
        self.Kill(true);
        Tweens::KillAll(true);
    });
    engine.StepFrames(3, 0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(TweenWithoutService, FirstTweenAddsTheServiceAndNoEngineDropsIt) {
    {
        CaptureLog capture;
        // With no engine there is nowhere to keep the tween, so the call logs an error and returns
        // an inactive handle instead of failing.
        Tween none = Tweens::Value(0.0f, 1.0f, 1.0f, nullptr);
        EXPECT_FALSE(none.IsActive());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "no engine"));
        EXPECT_EQ(Tweens::Kill(nullptr), 0);
    }
    Engine engine;
    // Looking the service up does not add it, so the later non-null result comes from making the
    // first tween.
    EXPECT_EQ(engine.FindService<TweenSystem>(), nullptr);
    float v = 0.0f;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    ASSERT_NE(engine.FindService<TweenSystem>(), nullptr);
    engine.Step(0.25f);
    EXPECT_NEAR(v, 0.25f, kEps);
}

}  // namespace
}  // namespace platform
