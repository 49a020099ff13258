/*
 * Builds each unit kind's animation state machine from a small set of clip times.
 * MakeUnitController turns the times into states, events and transitions, and the three accessors
 * at the end each keep one finished controller. While AnimationId stays at 2, a unit cycles
 * between Attack and Wait.
 */
#include "units/UnitControllers.h"

#include "units/Attack.h"
#include "units/WaitForTIme.h"

#include <vector>

namespace tarnhold {

namespace {

constexpr float kIdleId = 0.0f;
constexpr float kRunId = 1.0f;
constexpr float kAttackId = 2.0f;
constexpr float kDeathId = 3.0f;

}  // namespace

// The struct's defaults are the soldier's timing; changing them also changes the fields that the
// other two kinds leave unset.
UnitClipTimes SoldierClipTimes() { return {}; }

// At the archer's fire rate of 1.2, one attack lasts 0.8 + 1 / 1.2, about 1.63 s at playback speed
// 1.
UnitClipTimes ArcherClipTimes() {
    UnitClipTimes times;
    times.attackLength = 0.8f;
    times.weaponShownAt = 0.15f;
    return times;
}

UnitClipTimes DinoClipTimes() {
    UnitClipTimes times;
    times.runLength = 0.8f;
    times.attackLength = 0.7f;
    times.deathLength = 1.2f;
    return times;
}

std::shared_ptr<platform::AnimatorController> MakeUnitController(std::string name, const UnitClipTimes& times) {
    using platform::ConditionMode;
    // The name is copied, not moved, because the clip names below are still built from it.
    auto controller = std::make_shared<platform::AnimatorController>(name);
    controller->AddInt("AnimationId").AddFloat("Fire Rate", 1.0f).AddFloat("RemainingTime");

    std::vector<platform::AnimationEvent> attackEvents;
    if (times.weaponShownAt >= 0.0f) attackEvents.emplace_back(times.weaponShownAt, "EnableWeaponInHand");
    attackEvents.emplace_back(times.attackLength, "Shoot");

    controller->AddState("Idle", {name + " Idle", times.idleLength, true});
    controller->AddState("Run", {name + " Run", times.runLength, true});
    controller->AddState("Attack", {name + " Attack", times.attackLength, false, std::move(attackEvents)})
        .AddBehaviour<Attack>();
    controller->AddState("Wait", {name + " Wait", times.waitLength, true}).AddBehaviour<WaitForTIme>();
    controller->AddState("Death", {name + " Death", times.deathLength, false});

    controller->AddTransition("", "Idle").When("AnimationId", ConditionMode::Equals, kIdleId);
    controller->AddTransition("", "Run").When("AnimationId", ConditionMode::Equals, kRunId);
    controller->AddTransition("", "Death").When("AnimationId", ConditionMode::Equals, kDeathId);
    // Attack is not in this list, so a running attack is not restarted by its own condition. Both
    // conditions must hold, which keeps Wait in place until the pause has run out.
    for (const char* from : {"Idle", "Run", "Wait"}) {
        controller->AddTransition(from, "Attack")
            .When("AnimationId", ConditionMode::Equals, kAttackId)
            .When("RemainingTime", ConditionMode::Less, WaitForTIme::kDoneBelow);
    }
    controller->AddTransition("Attack", "Wait").AfterExitTime(1.0f);
    return controller;
}

// The local static is built on the first call, and its initialisation is thread-safe; the const
// pointer keeps users from altering the shared asset.
std::shared_ptr<const platform::AnimatorController> SoldierController() {
    static const std::shared_ptr<const platform::AnimatorController> controller =
        MakeUnitController("Soldier", SoldierClipTimes());
    return controller;
}

std::shared_ptr<const platform::AnimatorController> ArcherController() {
    static const std::shared_ptr<const platform::AnimatorController> controller =
        MakeUnitController("Archer", ArcherClipTimes());
    return controller;
}

std::shared_ptr<const platform::AnimatorController> DinoController() {
    static const std::shared_ptr<const platform::AnimatorController> controller =
        MakeUnitController("Dino", DinoClipTimes());
    return controller;
}

}  // namespace tarnhold
