/*
 * Awake passes enableLogs on once, so changing the field later has no effect by itself.
 */
#include "framework/core/LogRemover.h"

#include "platform/log/Log.h"

namespace Quorvel::Core {

void LogRemover::Awake() { platform::Log::SetEnabled(enableLogs); }

}  // namespace Quorvel::Core
