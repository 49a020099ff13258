/*
 * Joins a plain settings record and a tracker component that inherits it. That inheritance lets
 * QvTrackerPrototypeOf assign a configured record onto a newly added component in one step.
 */
#pragma once
// AdBasedAgentTowerTracker: Counts agent towers the player got by watching a rewarded advertisement.

#include "meta/quests/QvObjectiveProgressTracker.h"
#include "platform/data/Json.h"

#include <string_view>

namespace tarnhold {

struct AdBasedAgentTowerTrackerSettings {
    int agentTowersForObjectiveCompletion = 10;

    TARNHOLD_JSON_RECORD(AdBasedAgentTowerTrackerSettings, agentTowersForObjectiveCompletion)
    void Validate() const;
};

class AdBasedAgentTowerTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker, public AdBasedAgentTowerTrackerSettings {
public:
    using Settings = AdBasedAgentTowerTrackerSettings;
    // Names the created game object and is written as "type" in JSON, so changing it affects
    // definition files.
    static constexpr std::string_view kTypeName = "AdBasedAgentTowerTracker";

    int Count() const { return _agentTowersSpawned; }

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAgentSpawnByWatchingAd();

    // The count lives here, apart from the settings, so copying a template's values does not touch
    // it.
    int _agentTowersSpawned = 0;
};

}  // namespace tarnhold
