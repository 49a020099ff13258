/*
 * Checks quest definition records, stopping at the first fault with a JsonFieldError that names
 * the member.
 */
#include "meta/quests/DefinitionReading.h"

#include <algorithm>

namespace Quorvel::Systems::Quest::definition {

using platform::json_detail::RequireObject;

void RequireKnownMembers(const platform::JsonValue& json, std::initializer_list<std::string_view> known) {
    RequireObject(json);
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            throw platform::JsonFieldError(it.key(), "is not a member this record has");
    }
}

void RequireKnownMembers(const platform::JsonValue& json, const platform::JsonValue& record,
                         std::initializer_list<std::string_view> extra) {
    RequireObject(json);
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Either source is enough, so extra can admit a member that the record's own JSON form
        // does not write.
        const bool known = record.contains(it.key()) || std::find(extra.begin(), extra.end(), it.key()) != extra.end();
        if (!known) throw platform::JsonFieldError(it.key(), "is not a member this record has");
    }
}

// The minimum itself passes: with a minimum of 1, 1 is accepted and 0 throws "must be at least 1,
// not 0".
void RequireAtLeast(const char* member, long long value, long long minimum) {
    if (value < minimum)
        throw platform::JsonFieldError(member, "must be at least " + std::to_string(minimum) + ", not " +
                                                   std::to_string(value));
}

}  // namespace Quorvel::Systems::Quest::definition
