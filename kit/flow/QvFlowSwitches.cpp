/*
 * Writes each toggle's state into a static flag of QvLevelManager, so no level manager instance is
 * needed.
 */
#include "kit/flow/QvFlowSwitches.h"

#include "kit/flow/QvLevelManager.h"

namespace Quorvel::Flow {

void QvForceHomeScreenSwitch::Switch(bool status) { QvLevelManager::ForceHomeScreen = status; }

void QvForceSelectionScreenSwitch::Switch(bool status) { QvLevelManager::ForceOpenCharacterSelection = status; }

}  // namespace Quorvel::Flow
