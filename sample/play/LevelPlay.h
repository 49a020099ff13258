#pragma once
// The conductor of one level: it sends the targets out of the gates when the level manager says
// the level is in progress, counts them down, and tells the level manager the one outcome.
//
//   won     every target of the level is down
//   failed  a target reached the player
//
// The pointer controllers on the camera are awake only from the play's beginning to its outcome.
//
// The gates are kit spawners (QvSpawnableObject), used in a fixed order: target i leaves gate
// i mod the number of gates, spawnInterval game seconds after the one before. While the level is
// held (the tutorial of the first level runs) the first target stands at its gate and no other
// leaves; the tutorial's end, or Release(), lets the play go on.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvLevelStateEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/movement/QvSpawning.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "sample/play/SampleLevel.h"

#include <vector>

namespace sample {

class Target;

class LevelPlay : public platform::Component, public Quorvel::Events::IQvEventListener<Quorvel::Events::QvLevelStateEvent> {
public:
    enum class Outcome { None, Won, Failed };

    LevelSettings settings;
    std::vector<platform::Ref<Quorvel::Movement::QvSpawnableObject>> gates;  ///< used in this order
    platform::Ref<platform::GameObject> player;  ///< every target walks here
    platform::Ref<platform::GameObject> healthBars;  ///< the interface object the bars go under
    /// Targets stand and wait (the tutorial is on) until Release().
    bool held = false;

    /// Sends the targets out; the level manager's Progress calls it. With settings.tutorial the
    /// level is held and the tutorial started first. A second call does nothing.
    void Begin();
    /// Lets the held level go on: standing targets walk and the gates send the rest.
    void Release();
    bool HasBegun() const { return _begun; }
    Outcome GetOutcome() const { return _outcome; }
    int SpawnedCount() const { return _spawned; }
    int DownCount() const { return _down; }
    /// The targets still standing, in spawn order.
    std::vector<Target*> StandingTargets() const;
    /// The standing target closest to `point` on the ground, or null.
    Target* ClosestTarget(const glm::vec3& point) const;

    /// Called by the targets.
    void OnTargetDown(Target& target);
    void OnTargetArrived(Target& target);

    void OnEnable() override;
    void OnDisable() override { _connections.Clear(); }
    void OnQvEvent(Quorvel::Events::QvLevelStateEvent e) override;

private:
    platform::Routine SendTargets();
    void SpawnTarget(int index);
    void Finish(Outcome outcome);

    bool _begun = false;
    int _spawned = 0;
    int _down = 0;
    Outcome _outcome = Outcome::None;
    std::vector<platform::Ref<Target>> _targets;
    Quorvel::Core::QvSubscriptions _connections;
};

}  // namespace sample
