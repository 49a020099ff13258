#pragma once
// AgentDeathTracker: counts unit deaths, by side and, optionally, by the kind and level of the
// tower that spawned the unit.

#include "battlefield/TowerData.h"
#include "battlefield/TowerType.h"
#include "framework/events/AgentEvent.h"
#include "meta/quests/QvObjectiveProgressTracker.h"
#include "meta/trackers/AgentToTrack.h"
#include "platform/data/Json.h"

#include <string_view>

namespace tarnhold {

struct AgentDeathTrackerSettings {
    int numberOfDeathsForObjectiveCompletion = 5;
    AgentToTrack agentToTrack = AgentToTrack::Both;
    bool towerTypeFilter = false;
    TowerType towerType = TowerType::AgentTower;
    bool towerIdFilter = false;
    int towerIdToTrack = 1;

    TARNHOLD_JSON_RECORD(AgentDeathTrackerSettings, numberOfDeathsForObjectiveCompletion, agentToTrack, towerTypeFilter,
                         towerType, towerIdFilter, towerIdToTrack)
    void Validate() const;
    /// The side, kind and level filters, in that order.
    bool Counts(const TowerData& tower, bool isEnemyAgent) const;
};

class AgentDeathTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker,
                                public AgentDeathTrackerSettings,
                                public Quorvel::Events::IQvEventListener<Quorvel::Events::AgentEvent> {
public:
    using Settings = AgentDeathTrackerSettings;
    static constexpr std::string_view kTypeName = "AgentDeathTracker";

    int Count() const { return _numberOfDeathReports; }

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Quorvel::Events::AgentEvent e) override;

private:
    int _numberOfDeathReports = 0;
};

}  // namespace tarnhold
