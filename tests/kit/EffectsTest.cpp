/*
 * Steps the scale and fill effects through known frame times and checks the value on screen and
 * the callbacks at each point. The typed FillerTest runs the same tests on the image and the
 * canvas group filler, with Shown() hiding which component carries the value. Effects are created,
 * given their settings and stepped once before a run is requested, so that the settings are in
 * place when they start.
 */
#include "KitTestSupport.h"

#include "kit/effects/QvCanvasGroupFiller.h"
#include "kit/effects/QvDoScale.h"
#include "kit/effects/QvImageFiller.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using namespace Quorvel;
using namespace Quorvel::Effects;
using kit_testing::MakeOn;

// An eighth of a second is exact in binary, so "strictly more than fillTime" falls on a known frame.
constexpr float kEffectStep = 0.125f;

class EffectsTest : public ::testing::Test {
protected:
    platform::Engine engine;
};

TEST_F(EffectsTest, DoScalePopsInBeforeTheFirstFrameAndOutToNothing) {
    auto& scale = MakeOn<QvDoScale>("Panel");
    // Set before the first step, because the scale found at the first initialisation is the full
    // size that later ScaleIn calls return to.
    scale.GetTransform().SetLocalScale(glm::vec3(2.0f));
    engine.Step(0.0f);
    EXPECT_EQ(scale.GetTransform().GetLocalScale(), glm::vec3(0.0f));  // runOnStart: from nothing
    engine.StepSeconds(0.6f, 0.1f);
    EXPECT_EQ(scale.GetTransform().GetLocalScale(), glm::vec3(2.0f));

    int done = 0;
    scale.ScaleOut([&] { ++done; });
    engine.StepSeconds(0.6f, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(scale.GetTransform().GetLocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(scale.GetGameObject().IsActiveSelf());  // only the callback would hide it

    scale.ScaleIn(nullptr);  // back to the scale of the first initialisation
    engine.StepSeconds(0.6f, 0.1f);
    EXPECT_EQ(scale.GetTransform().GetLocalScale(), glm::vec3(2.0f));
}

TEST_F(EffectsTest, ScaleOutAtScaleZeroStillWaitsItsDuration) {
    auto& scale = MakeOn<QvDoScale>("Panel");
    scale.runOnStart = false;
    scale.scaleOutDuration = 0.5f;
    // Start and target are both zero, so nothing visibly changes. The callback must still wait:
    // not yet at 0.4 s of the 0.5 s duration, but called by 0.6 s.
    scale.GetTransform().SetLocalScale(glm::vec3(0.0f));
    engine.Step(0.0f);
    int done = 0;
    scale.ScaleOut([&] { ++done; });
    engine.StepSeconds(0.4f, 0.1f);
    EXPECT_EQ(done, 0);
    engine.StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(done, 1);
}

template <class Filler>
class FillerTest : public EffectsTest {
protected:
    void SetUp() override {
        platform::GameObject& go = platform::GameObject::Create("Bar");
        // The component starts at 0.3, which differs from valueOnStart, so reading 0.25 later
        // proves that the filler wrote it.
        if constexpr (std::is_same_v<Filler, QvImageFiller>) go.AddComponent<platform::UiImage>().SetFillAmount(0.3f);
        else go.AddComponent<platform::CanvasGroup>().SetAlpha(0.3f);
        filler = &go.AddComponent<Filler>();
        filler->onFill.Add([this] { calls.push_back("fill"); });
        filler->onUnFill.Add([this] { calls.push_back("unfill"); });
        // Set after the component is added but before the first step, which is when the filler
        // reads it.
        filler->valueOnStart = 0.25f;
        engine.Step(kEffectStep);  // start: shows valueOnStart
    }
    float Shown() const {
        // The choice is made at compile time, so each filler type only needs the component it
        // works on. The template keyword is required because the type of filler depends on the
        // template parameter.
        if constexpr (std::is_same_v<Filler, QvImageFiller>)
            return filler->GetGameObject().template GetComponent<platform::UiImage>()->GetFillAmount();
        else
            return filler->GetGameObject().template GetComponent<platform::CanvasGroup>()->GetAlpha();
    }

    Filler* filler = nullptr;
    std::vector<std::string> calls;
};

using Fillers = ::testing::Types<QvImageFiller, QvCanvasGroupFiller>;
TYPED_TEST_SUITE(FillerTest, Fillers);

TYPED_TEST(FillerTest, CompletesInTheFirstFrameStrictlyPastFillTime) {
    EXPECT_FLOAT_EQ(this->Shown(), 0.25f);
    EXPECT_FLOAT_EQ(this->filler->CurrentValue(), 0.25f);
    this->filler->Fill();
    // Fill starts from 0 and not from the 0.25 on show, so two steps of 0.125 s out of 0.5 s give
    // exactly one half.
    EXPECT_FLOAT_EQ(this->filler->CurrentValue(), 0.0f);
    this->engine.StepFrames(2, kEffectStep);
    EXPECT_FLOAT_EQ(this->Shown(), 0.5f);
    this->engine.StepFrames(2, kEffectStep);  // 0.5 s exactly: at the target, not yet done
    EXPECT_FLOAT_EQ(this->Shown(), 1.0f);
    EXPECT_TRUE(this->filler->CanFill());
    EXPECT_TRUE(this->calls.empty());
    // The time is now 0.625 s, the first frame strictly past 0.5 s, so the callback comes here and
    // the filler stops.
    this->engine.Step(kEffectStep);
    EXPECT_EQ(this->calls, std::vector<std::string>{"fill"});
    EXPECT_FALSE(this->filler->CanFill());
    EXPECT_FLOAT_EQ(this->Shown(), 1.0f);
    // Further frames must not repeat the callback.
    this->engine.StepFrames(4, kEffectStep);
    EXPECT_EQ(this->calls.size(), 1u);
}

TYPED_TEST(FillerTest, UnFillRightAfterFillRunsDownFromOneWithoutTheFillCallback) {
    this->filler->Fill();
    this->engine.Step(kEffectStep);
    this->filler->UnFill();
    // UnFill jumps to 1 even though the fill had only covered a quarter. One step later the value
    // is 1 - 0.125 / 0.5 = 0.75.
    EXPECT_FLOAT_EQ(this->filler->CurrentValue(), 1.0f);
    this->engine.Step(kEffectStep);
    EXPECT_FLOAT_EQ(this->Shown(), 0.75f);
    // Brings the run to 0.625 s, past its end. The fill it replaced must stay silent, so unfill is
    // the only entry.
    this->engine.StepFrames(4, kEffectStep);
    EXPECT_EQ(this->calls, std::vector<std::string>{"unfill"});
    EXPECT_FLOAT_EQ(this->Shown(), 0.0f);
}

TEST_F(EffectsTest, FillerCallbackMayStartTheNextRun) {
    auto& image = MakeOn<platform::UiImage>("Pulse");
    auto& filler = image.GetGameObject().AddComponent<QvImageFiller>();
    filler.fillTime = 0.25f;
    int fills = 0, unfills = 0;
    filler.onFill.Add([&] {
        ++fills;
        // Starts the opposite run from inside the completion callback. The filler must not
        // overwrite this new run with its own finishing steps once the callback returns.
        filler.UnFill();
    });
    filler.onUnFill.Add([&] { ++unfills; });
    engine.Step(kEffectStep);
    filler.Fill();
    // Eight frames are 1 s, enough for two runs of 0.25 s with the extra frame that each needs to
    // get strictly past its time.
    engine.StepFrames(8, kEffectStep);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(unfills, 1);
    EXPECT_FLOAT_EQ(image.GetFillAmount(), 0.0f);
}

TEST_F(EffectsTest, FillOnStartAndAFrozenGameHoldTheFill) {
    auto& group = MakeOn<platform::CanvasGroup>("Fade");
    auto& filler = group.GetGameObject().AddComponent<QvCanvasGroupFiller>();
    filler.fillOnStart = true;
    // Even with no fill time the elapsed time has to exceed it, and 0 is not greater than 0. While
    // the time scale is 0 the filler therefore shows the full value but stays unfinished.
    filler.fillTime = 0.0f;
    platform::Time::SetTimeScale(0.0f);
    engine.StepFrames(3, kEffectStep);
    EXPECT_TRUE(filler.CanFill());  // no game time passes: never strictly past
    EXPECT_FLOAT_EQ(group.GetAlpha(), 1.0f);
    platform::Time::SetTimeScale(1.0f);
    // The first step with game time passing brings 0.125 s, which is more than 0, and the run
    // ends.
    engine.Step(kEffectStep);
    EXPECT_FALSE(filler.CanFill());
}

}  // namespace
