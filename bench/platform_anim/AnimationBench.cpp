// Per-frame cost of the animation and tween services at battle sizes: every unit on the field has
// an Animator, and interface effects keep a few hundred tweens alive at the busiest moments.

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace platform;

// Steps an engine at 60 frames a second with either many animators or many tweens alive, with
// logging switched off meanwhile. Attacking units cycle between Attack and Wait: Arm stores the
// pause in the animator's RemainingTime on entering Attack, Countdown runs it down during Wait,
// and the controller's transition fires once it is used up. The behaviours keep no state of their
// own, so it all lives in each animator's parameters. The tweens keep themselves going by
// restarting from their completion callback.
class Countdown : public StateMachineBehaviour {
public:
    void OnStateUpdate(Animator& a, const AnimatorStateInfo&) override {
        static const int remaining = Animator::StringToHash("RemainingTime");
        float left = a.GetFloat(remaining);
        // The last subtraction may land a little below zero; the value then stays there, which
        // still satisfies the Less condition that leaves Wait.
        if (left >= 1e-6f) a.SetFloat(remaining, left - Time::DeltaTime());
    }
};

class Arm : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo&) override {
        static const int remaining = Animator::StringToHash("RemainingTime");
        static const int rate = Animator::StringToHash("Fire Rate");
        // The default rate of 2 gives a pause of 0.5, about 30 frames of 1/60. The rate must not
        // be 0: the quotient would be infinite and Wait would never end.
        a.SetFloat(remaining, 1.0f / a.GetFloat(rate));
    }
};

std::shared_ptr<AnimatorController> UnitController() {
    auto c = std::make_shared<AnimatorController>("Unit");
    c->AddInt("AnimationId").AddFloat("Fire Rate", 2.0f).AddFloat("RemainingTime");
    c->AddState("Idle", {"Idle", 1.0f, true});
    c->AddState("Run", {"Run", 0.6f, true});
    c->AddState("Attack", {"Attack", 0.5f, false, {{0.1f, "EnableWeaponInHand"}, {0.3f, "Shoot"}}}).AddBehaviour<Arm>();
    c->AddState("Wait", {"Ready", 1.0f, true}).AddBehaviour<Countdown>();
    c->AddState("Death", {"Death", 1.0f, false});
    c->AddTransition("", "Idle").When("AnimationId", ConditionMode::Equals, 0);
    c->AddTransition("", "Run").When("AnimationId", ConditionMode::Equals, 1);
    c->AddTransition("", "Death").When("AnimationId", ConditionMode::Equals, 3);
    c->AddTransition("Idle", "Attack").When("AnimationId", ConditionMode::Equals, 2);
    c->AddTransition("Run", "Attack").When("AnimationId", ConditionMode::Equals, 2);
    c->AddTransition("Attack", "Wait").AfterExitTime(1.0f);
    // The 1e-6 limit has to agree with the one in Countdown. If Countdown stopped at a larger
    // value, RemainingTime could stay above this limit and the unit would never attack again.
    c->AddTransition("Wait", "Attack")
        .When("AnimationId", ConditionMode::Equals, 2)
        .When("RemainingTime", ConditionMode::Less, 1e-6f);
    return c;
}

// Gives the two events of the Attack state something to call, so the cost of delivering them is
// part of the measurement.
class Receiver : public Component {
public:
    void Awake() override {
        BindOperation("Shoot", [this] { ++shots; });
        BindOperation("EnableWeaponInHand", [] {});
    }
    int shots = 0;
};

// Animators advanced per frame, half of them attacking (events, behaviours, transitions) and half
// running.
void BM_AnimatorsPerFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine;
    engine.AddService<AnimationSystem>();
    // One controller is built and shared by all the units.
    auto controller = UnitController();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("Unit");
        go.AddComponent<Receiver>();
        Animator& animator = go.AddComponent<Animator>();
        animator.SetController(controller);
        animator.SetInteger("AnimationId", i % 2 == 0 ? 2 : 1);
    }
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    Log::SetEnabled(true);
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// Tweens advanced per frame: scale pops on live objects, restarted as they complete so the count
// stays steady.
void BM_TweensPerFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine;
    engine.AddService<TweenSystem>();
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i) objects.push_back(&GameObject::Create("Label"));
    // The callback refers to pop itself and to the object, so both must stay alive while any tween
    // can complete.
    std::function<void(GameObject&)> pop = [&pop](GameObject& go) {
        // Back to zero before each restart; otherwise the next tween would run from 1 to 1.
        go.GetTransform().SetLocalScale(glm::vec3(0.0f));
        Tweens::Scale(go.GetTransform(), 1.0f, 0.5f).SetEase(Ease::OutElastic).OnComplete([&go, &pop] { pop(go); });
    };
    // All tweens start together with the same 0.5 duration, so they also complete together, and
    // the restarts fall on one frame in about 30.
    for (GameObject* go : objects) pop(*go);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    // Drops the tweens before pop goes out of scope, as their callbacks still refer to it.
    Tweens::KillAll();
    Log::SetEnabled(true);
}
BENCHMARK(BM_TweensPerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
