/*
 * Declares a quest objective tracker that inherits its settings struct, so the target and the
 * running count live in one object and the handler needs no separate lookup.
 */
#pragma once
// RewardedAdsTracker: Counts completed rewarded advertisements only.

#include "meta/quests/QvObjectiveProgressTracker.h"
#include "platform/data/Json.h"

#include <string_view>

namespace tarnhold {

struct RewardedAdsTrackerSettings {
    int adsTargetForObjectiveCompletion = 5;

    // TrackerKinds.cpp checks a definition's members against those this record writes, so a field
    // added to the struct must be listed here too.
    TARNHOLD_JSON_RECORD(RewardedAdsTrackerSettings, adsTargetForObjectiveCompletion)
    void Validate() const;
};

class RewardedAdsTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker, public RewardedAdsTrackerSettings {
public:
    using Settings = RewardedAdsTrackerSettings;
    static constexpr std::string_view kTypeName = "RewardedAdsTracker";

    int Count() const { return _adsWatched; }

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRewardedAdShown();

    int _adsWatched = 0;
};

}  // namespace tarnhold
