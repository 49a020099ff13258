#pragma once
// The checks tracker values get when a quest definition is read: a target must be 1 or more (a
// target of 0 would complete at the first notification and divide by zero), a setting with a
// fixed set of values must be one of them.

#include "platform/data/Json.h"

#include <string>
#include <type_traits>

namespace tarnhold::trackerchecks {

inline void RequireTarget(const char* member, int target) {
    if (target < 1) throw platform::JsonFieldError(member, "the target must be 1 or more, not " + std::to_string(target));
}

/// `value` must be 0 .. count - 1.
template <class Enum>
void RequireChoice(const char* member, Enum value, int count) {
    const auto raw = static_cast<std::underlying_type_t<Enum>>(value);
    if (raw < 0 || raw >= count)
        throw platform::JsonFieldError(member, "must be 0 to " + std::to_string(count - 1) + ", not " + std::to_string(raw));
}

}  // namespace tarnhold::trackerchecks
