// Scenario text as the program reads it: an error saying why, or steps; never a crash, and the
// parsed steps can be written out again (the report holds them).
#include "app/automation/Scenario.h"
#include "platform/data/Json.h"
#include "platform/log/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (platform::Log::SetEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    tarnhold::app::ScenarioParse parsed = tarnhold::app::ParseScenario(text);
    if (parsed.Ok() == !parsed.error.empty()) std::abort();
    if (parsed.Ok()) {
        if (!parsed.steps.is_array()) std::abort();
        (void)platform::WriteJson(parsed.steps);
    }
    return 0;
}
