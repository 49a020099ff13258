#include "sample/play/LevelPlay.h"

#include "framework/events/QvClickToHoldEvent.h"
#include "framework/events/QvClickToSelectEvent.h"
#include "framework/events/QvSwipeAndClickControllerEvent.h"
#include "framework/events/QvTutorialEvent.h"
#include "kit/flow/QvLevelManager.h"
#include "kit/tutorial/QvTutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "sample/play/SampleTemplates.h"
#include "sample/play/Target.h"

#include <limits>

namespace sample {

using Quorvel::Events::QvLevelState;

namespace {
// The pointer controllers on the camera hear these records wherever they are: no reference to
// them is needed to wake them or put them to sleep.
void EnableControls(bool enabled) {
    Quorvel::Events::QvClickToSelectEvent::EnableClickToSelect(enabled);
    Quorvel::Events::QvSwipeAndClickControllerEvent::EnableClickToHold(enabled);
    Quorvel::Events::QvClickToHoldEvent::EnableClickToHold(enabled);
}
}  // namespace

void LevelPlay::OnEnable() {
    _connections.Listen<Quorvel::Events::QvLevelStateEvent>(this);
    _connections.Connect(Quorvel::Tutorial::QvTutorialManager::onEndTutorial, [this] { Release(); });
}

void LevelPlay::OnQvEvent(Quorvel::Events::QvLevelStateEvent e) {
    // The level manager fades in, shows the home screen and the versus screen first; the targets
    // only come once the player is actually playing.
    if (e.State == QvLevelState::Progress) Begin();
}

void LevelPlay::Begin() {
    if (_begun) return;
    _begun = true;
    // The controls sleep until now: a tap on the home screen's buttons must not pick up the ball
    // lying behind them.
    EnableControls(true);
    if (settings.tutorial) {
        held = true;
        Quorvel::Events::QvTutorialEvent::StartTutorial();
    }
    StartRoutine(SendTargets());
}

void LevelPlay::Release() {
    if (!held) return;
    held = false;
    if (_outcome != Outcome::None) return;
    for (Target* target : StandingTargets()) target->Walk(true);
}

platform::Routine LevelPlay::SendTargets() {
    for (int i = 0; i < settings.targets; ++i) {
        SpawnTarget(i);
        // While the tutorial is on, the first target waits at its gate to be tapped, and the
        // next one must not walk in behind the lesson.
        if (held) co_await platform::WaitWhile([this] { return held; });
        if (i + 1 < settings.targets) co_await platform::WaitForSeconds(settings.spawnInterval);
    }
}

void LevelPlay::SpawnTarget(int index) {
    if (gates.empty()) {
        platform::Log::Error("LevelPlay: no gates to send targets from");
        return;
    }
    auto* gate = gates[static_cast<std::size_t>(index) % gates.size()].Get();
    platform::GameObject* object = gate ? gate->Spawn() : nullptr;
    Target* target = object ? object->GetComponent<Target>() : nullptr;
    if (!target) {
        platform::Log::Error("LevelPlay: gate {} did not send a target", index % static_cast<int>(gates.size()));
        return;
    }
    object->SetName("Target " + std::to_string(index + 1));
    target->play = this;
    target->health->initialHealth = target->health->maxHealth = settings.targetHealth;
    target->walker->agent->speed = settings.targetSpeed;
    if (player) target->destination->SetDestination(&player->GetTransform());
    if (healthBars) target->healthBar = BuildHealthBar(*target, healthBars->GetTransform());
    if (held) target->Walk(false);
    _targets.push_back(target);
    ++_spawned;
}

std::vector<Target*> LevelPlay::StandingTargets() const {
    std::vector<Target*> standing;
    for (const auto& ref : _targets)
        if (Target* target = ref.Get(); target && !target->IsDown()) standing.push_back(target);
    return standing;
}

Target* LevelPlay::ClosestTarget(const glm::vec3& point) const {
    Target* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Target* target : StandingTargets()) {
        const glm::vec3 d = target->GetTransform().GetPosition() - point;
        const float distance = glm::length(glm::vec2(d.x, d.z));
        if (distance < best) best = distance, closest = target;
    }
    return closest;
}

void LevelPlay::OnTargetDown(Target&) {
    ++_down;
    if (_down >= settings.targets) Finish(Outcome::Won);
}

void LevelPlay::OnTargetArrived(Target&) { Finish(Outcome::Failed); }

void LevelPlay::Finish(Outcome outcome) {
    if (_outcome != Outcome::None) return;
    _outcome = outcome;
    StopAllRoutines();
    EnableControls(false);
    // The field freezes behind the result panel: nobody walks on and no gate sends another.
    for (Target* target : StandingTargets()) target->Walk(false);
    auto* levels = Quorvel::Flow::QvLevelManager::Instance();
    if (!levels) {
        platform::Log::Error("LevelPlay: the level was {} but no level manager is there to hear it",
                             outcome == Outcome::Won ? "won" : "lost");
        return;
    }
    if (outcome == Outcome::Won) {
        levels->LevelComplete();
    } else {
        levels->LevelFailed();
    }
}

}  // namespace sample
