#pragma once
// Shared rules for reading the quest definition files: members are read the engine's way (absent
// keeps the default, a wrong type names the member), and a member the record does not know is an
// error too, because a misspelt target would otherwise leave the script default in place without
// anyone noticing.

#include "platform/data/Json.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace Quorvel::Systems::Quest::definition {

/// Throws platform::JsonFieldError when `json` is not an object or holds a member not in `known`.
void RequireKnownMembers(const platform::JsonValue& json, std::initializer_list<std::string_view> known);
/// The same, with the member names of a record's JSON form (its to_json) as the known ones,
/// plus `extra`.
void RequireKnownMembers(const platform::JsonValue& json, const platform::JsonValue& record,
                         std::initializer_list<std::string_view> extra = {});

template <class T>
void Read(const platform::JsonValue& json, const char* member, T& target) {
    platform::json_detail::ReadMember(json, member, target);
}

/// Throws platform::JsonFieldError(member, "must be at least <minimum>, not <value>").
void RequireAtLeast(const char* member, long long value, long long minimum);

}  // namespace Quorvel::Systems::Quest::definition
