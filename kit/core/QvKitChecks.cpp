/*
 * Reports in two ways: an unset reference is logged once and the caller carries on, while an
 * unhandled value throws std::out_of_range and ends the call.
 */
#include "kit/core/QvKitChecks.h"

#include "platform/log/Log.h"

#include <string>

namespace Quorvel::Core {

void ReportMissingReference(const platform::Component& component, std::string_view field, bool& reported) {
    if (reported) return;
    reported = true;
    platform::Log::Error("{}: '{}' is not set", component.Describe(), field);
}

void ThrowOutOfRange(std::string_view parameter, long long value) {
    throw std::out_of_range(std::string(parameter) + ": value " + std::to_string(value) + " is out of range");
}

}  // namespace Quorvel::Core
