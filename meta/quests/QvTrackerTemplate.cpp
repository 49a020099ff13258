/*
 * Finds the tracker kind a JSON object names and keeps its values as a prototype, from which
 * Instantiate later builds live trackers, each on a new game object of its own under the given
 * parent.
 */
#include "meta/quests/QvTrackerTemplate.h"

#include "meta/quests/QvObjectiveProgressTracker.h"
#include "meta/trackers/TrackerKinds.h"
#include "platform/core/Transform.h"

namespace Quorvel::Systems::Quest {

QvObjectiveProgressTracker* QvTrackerTemplate::Instantiate(platform::Transform& parent) const {
    if (!prototype) return nullptr;
    platform::GameObject& object = platform::GameObject::Create(std::string(prototype->TypeName()), parent);
    return &prototype->AddTo(object);
}

QvTrackerTemplate QvTrackerTemplate::FromJson(const platform::JsonValue& json) {
    platform::json_detail::RequireObject(json);
    auto type = json.find("type");
    if (type == json.end() || !type->is_string()) throw platform::JsonFieldError("type", "must name a tracker");
    // Only a string gets this far, and kind is tested before use because an unknown name gives
    // null.
    const tarnhold::TrackerKind* kind = tarnhold::FindTrackerKind(type->get<std::string>());
    if (!kind) throw platform::JsonFieldError("type", "is not a tracker: \"" + type->get<std::string>() + "\"");
    return QvTrackerTemplate{kind->read(json)};
}

}  // namespace Quorvel::Systems::Quest
