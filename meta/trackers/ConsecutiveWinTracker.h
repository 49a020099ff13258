/*
 * Pairs the target for a winning run with the component that follows it. Two handlers share one
 * count, one extending it and the other clearing it, so both need to be subscribed for the count
 * to mean wins in a row.
 */
#pragma once
// ConsecutiveWinTracker: counts won levels in a row; a lost level starts the count again at 0.

#include "meta/quests/QvObjectiveProgressTracker.h"
#include "platform/data/Json.h"

#include <string_view>

namespace tarnhold {

struct ConsecutiveWinTrackerSettings {
    int consecutiveWinsForObjectiveCompletion = 5;

    TARNHOLD_JSON_RECORD(ConsecutiveWinTrackerSettings, consecutiveWinsForObjectiveCompletion)
    void Validate() const;
};

class ConsecutiveWinTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker,
                                    public ConsecutiveWinTrackerSettings {
public:
    using Settings = ConsecutiveWinTrackerSettings;
    static constexpr std::string_view kTypeName = "ConsecutiveWinTracker";

    // Can go down as well as up, since a loss sets it to 0.
    int Count() const { return _consecutiveWinCount; }

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelComplete(int levelNumber);
    void OnLevelFailed(int levelNumber);

    // Starts at 0 and is replaced in Init by the restored run.
    int _consecutiveWinCount = 0;
};

}  // namespace tarnhold
