/*
 * Declares a tracker as two layers: a record with the target, which templates store and JSON
 * carries, and a component that adds the running count and the event hooks.
 */
#pragma once
// AdsTracker: Counts every advertisement shown, interstitial or rewarded.

#include "meta/quests/QvObjectiveProgressTracker.h"
#include "platform/data/Json.h"

#include <string_view>

namespace tarnhold {

struct AdsTrackerSettings {
    int adsTargetForObjectiveCompletion = 10;

    TARNHOLD_JSON_RECORD(AdsTrackerSettings, adsTargetForObjectiveCompletion)
    void Validate() const;
};

// Final and built on its own Settings alias, which QvTrackerPrototypeOf uses to know what to store
// and copy.
class AdsTracker final : public Quorvel::Systems::Quest::QvObjectiveProgressTracker, public AdsTrackerSettings {
public:
    using Settings = AdsTrackerSettings;
    static constexpr std::string_view kTypeName = "AdsTracker";

    int Count() const { return _adsWatched; }

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAdsShown();

    int _adsWatched = 0;
};

}  // namespace tarnhold
