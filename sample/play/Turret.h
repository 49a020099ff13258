#pragma once
// A turret beside the lane: every `reloadSeconds` it asks its search (QvSearchableObject with a
// QvSearchByDistance rule, tag "Target") for the closest target in range and lobs a shell at it
// with the kit's ballistic launch, aimed where the target will be when the shell comes down.
// Turrets are weak on purpose: they soften targets up, the player has to finish them.

#include "kit/search/QvSearch.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

namespace sample {

class Target;

class Turret : public platform::Component {
public:
    platform::Ref<Quorvel::Search::QvSearchableObject> search;
    platform::Ref<platform::GameObject> muzzle;  ///< where shells leave; below the targets' aim points
    platform::Ref<platform::GameObject> aimMarker;  ///< placed at the lead point for each launch
    platform::Template shellTemplate;
    float reloadSeconds = 2.0f;
    float flightSeconds = 1.0f;

    /// The target the last search found (null when none was in range).
    Target* LastTarget() const { return _lastTarget.Get(); }
    int ShotsFired() const { return _shots; }
    /// Searches and, with a target in range, fires at once. Whether a shell left.
    bool Fire();

    void Update() override;

private:
    float _reload = 0.0f;
    int _shots = 0;
    platform::Ref<Target> _lastTarget;
};

}  // namespace sample
