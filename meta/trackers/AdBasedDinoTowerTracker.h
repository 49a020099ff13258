/*
 * Supplies the settings record and the component for one tracker kind. QvTrackerTemplate holds the
 * record, and the component receives a copy of it when an objective starts tracking.
 */
#pragma once
// AdBasedDinoTowerTracker: Counts dino towers the player got by watching a rewarded advertisement.

#include "meta/quests/QvObjectiveProgressTracker.h"
#include "platform/data/Json.h"

#include <string_view>

namespace tarnhold {

struct AdBasedDinoTowerTrackerSettings {
    // The target used when a template is made with default settings; Validate checks it.
    int dinoTowersForObjectiveCompletion = 10;

    TARNHOLD_JSON_RECORD(AdBasedDinoTowerTrackerSettings, dinoTowersForObjectiveCompletion)
    void Validate() const;
};

// Inherits the record publicly because the prototype casts the tracker to Settings& to assign the
// values.
class AdBasedDinoTowerTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker, public AdBasedDinoTowerTrackerSettings {
public:
    using Settings = AdBasedDinoTowerTrackerSettings;
    static constexpr std::string_view kTypeName = "AdBasedDinoTowerTracker";

    int Count() const { return _dinoTowersSpawned; }

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDragonSpawnByWatchingAd();

    int _dinoTowersSpawned = 0;
};

}  // namespace tarnhold
