#pragma once
// How the kit's components report what a scene forgot or got wrong, in one voice.

#include "platform/core/Component.h"

#include <stdexcept>
#include <string_view>

namespace Quorvel::Core {

/// One error line naming the component, its object and the field the scene left unset. `reported`
/// keeps it to one line per component however often the component asks.
void ReportMissingReference(const platform::Component& component, std::string_view field, bool& reported);

/// The argument-out-of-range error of an enumeration value no case handles; the engine's callback
/// guard logs it with the component that raised it.
[[noreturn]] void ThrowOutOfRange(std::string_view parameter, long long value);

}  // namespace Quorvel::Core
