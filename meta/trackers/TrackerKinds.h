#pragma once
// The game's ten objective trackers by the type name a quest definition uses for them, each with
// the reader of its values.

#include "meta/quests/QvTrackerTemplate.h"
#include "platform/data/Json.h"

#include <memory>
#include <span>
#include <string_view>

namespace tarnhold {

struct TrackerKind {
    std::string_view name;
    /// Reads the tracker's values from a definition's "progressTracker" object (its "type" and the
    /// tracker's own members; a target below 1 or a setting out of its range is refused). Throws
    /// platform::JsonFieldError naming the member.
    std::shared_ptr<const Quorvel::Systems::Quest::QvTrackerPrototype> (*read)(const platform::JsonValue& json);
};

std::span<const TrackerKind> TrackerKinds();
/// nullptr when no tracker has that name.
const TrackerKind* FindTrackerKind(std::string_view name);

}  // namespace tarnhold
