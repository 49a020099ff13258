#pragma once
// WinLevelTracker: done once a level numbered `levelForObjectiveCompletion` or later is won. It
// follows the level number, not a count, so its progress passes 1 when the objective is given late.

#include "meta/quests/QvObjectiveProgressTracker.h"
#include "platform/data/Json.h"

#include <string_view>

namespace tarnhold {

struct WinLevelTrackerSettings {
    int levelForObjectiveCompletion = 10;

    TARNHOLD_JSON_RECORD(WinLevelTrackerSettings, levelForObjectiveCompletion)
    void Validate() const;
};

class WinLevelTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker, public WinLevelTrackerSettings {
public:
    using Settings = WinLevelTrackerSettings;
    static constexpr std::string_view kTypeName = "WinLevelTracker";

    int LevelAchieved() const { return _levelAchieved; }

    /// Starts from the current level number; the stored progress is not used.
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelComplete(int levelNumber);

    int _levelAchieved = 0;
};

}  // namespace tarnhold
