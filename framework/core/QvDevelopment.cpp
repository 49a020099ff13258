/*
 * Keeps the switch as a plain bool, reachable only through these two functions.
 */
#include "framework/core/QvDevelopment.h"

namespace Quorvel::Core {

namespace {
bool developmentRun = false;
}  // namespace

bool IsDevelopmentRun() { return developmentRun; }

void SetDevelopmentRun(bool on) { developmentRun = on; }

}  // namespace Quorvel::Core
