/*
 * Awake copies enableLogs to the log switch once; later edits of the field do nothing by
 * themselves.
 */
#include "framework/core/QvLogHandler.h"

#include "platform/log/Log.h"

namespace Quorvel::Core {

void QvLogHandler::Awake() { platform::Log::SetEnabled(enableLogs); }

}  // namespace Quorvel::Core
