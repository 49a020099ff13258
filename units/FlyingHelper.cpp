#include "units/FlyingHelper.h"

#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "units/Agent.h"

#include <algorithm>
#include <cmath>

namespace tarnhold {

namespace {
// The approach slows as it nears the goal and, in floats, stalls a hair short of it; a dead unit
// would then hover for ever instead of landing and letting go of its navigation. Within a
// millimetre it snaps onto the goal.
constexpr float kArrivedWithin = 1e-3f;

float Toward(float value, float goal, float speed) {
    const float next = value + (goal - value) * std::clamp(speed * platform::Time::DeltaTime(), 0.0f, 1.0f);
    return std::abs(goal - next) < kArrivedWithin ? goal : next;
}
}  // namespace

FlyingHelper::FlyingHelper() {
    BindOperation("MinToMax", [this] { MinToMax(); });
    BindOperation("MaxToMin", [this] { MaxToMin(); });
}

void FlyingHelper::MinToMax() {
    minToMax = true;
    maxToMin = false;
}

void FlyingHelper::MaxToMin() {
    minToMax = false;
    maxToMin = true;
}

void FlyingHelper::Update() {
    Agent* unit = agent.Get();
    if (!unit) return;
    platform::NavMeshAgent* nav = unit->NavAgent();
    if (!nav) return;
    if (unit->Health() <= 0.0f) {
        if (nav->baseOffset > minBaseOffset) {
            if (!nav->IsEnabled()) nav->SetEnabled(true);
            nav->baseOffset = Toward(nav->baseOffset, minBaseOffset, maxToMinSpeed);
        } else if (nav->IsEnabled()) {
            nav->SetEnabled(false);
        }
        return;
    }
    if (minToMax) {
        if (nav->baseOffset < maxBaseOffset) nav->baseOffset = Toward(nav->baseOffset, maxBaseOffset, minToMaxSpeed);
    } else if (maxToMin) {
        if (nav->baseOffset > minBaseOffset) nav->baseOffset = Toward(nav->baseOffset, minBaseOffset, maxToMinSpeed);
    }
}

}  // namespace tarnhold
