/*
 * Declares a tracker that is both a quest objective and a listener for agent events, with its
 * filter settings inherited as a third base. The settings can judge a tower alone, while the
 * event's type and side are left to the listener method.
 */
#pragma once
// TowerPlacementTracker: counts towers built on the player's base (bought, rewarded or restored
// there), by kind and, optionally, level. Towers of the enemy base never count.

#include "battlefield/TowerData.h"
#include "framework/events/AgentEvent.h"
#include "meta/quests/QvObjectiveProgressTracker.h"
#include "platform/data/Json.h"

#include <cstdint>
#include <string_view>

namespace tarnhold {

struct TowerPlacementTrackerSettings {
    // Inside this struct the name hides the enum of the same name in namespace tarnhold. Validate
    // accepts 0 to 2, so a further choice needs its count raised too.
    enum class TrackingTower : std::int32_t { Agent = 0, Dragon = 1, Both = 2 };

    int numberOfTowersForObjectiveCompletion = 10;
    TrackingTower trackingPrefs = TrackingTower::Both;
    // While this is false, towerId is not consulted.
    bool towerIdFilter = false;
    int towerId = 1;

    TARNHOLD_JSON_RECORD(TowerPlacementTrackerSettings, numberOfTowersForObjectiveCompletion, trackingPrefs,
                         towerIdFilter, towerId)
    void Validate() const;
    bool Counts(const TowerData& tower) const;
};

class TowerPlacementTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker,
                                    public TowerPlacementTrackerSettings,
                                    public Quorvel::Events::IQvEventListener<Quorvel::Events::AgentEvent> {
public:
    using Settings = TowerPlacementTrackerSettings;
    static constexpr std::string_view kTypeName = "TowerPlacementTracker";

    int Count() const { return _towerSpawned; }

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Quorvel::Events::AgentEvent e) override;

private:
    int _towerSpawned = 0;
};

}  // namespace tarnhold
