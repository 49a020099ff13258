/*
 * Relays the level manager's static win callback to this component's own list while it is enabled.
 */
#include "kit/flow/QvOnLevelComplete.h"

#include "kit/flow/QvLevelManager.h"

namespace Quorvel::Flow {

void QvOnLevelComplete::OnEnable() {
    _connections.Connect(QvLevelManager::onLevelComplete, [this] { onLevelComplete.Invoke(); });
}

void QvOnLevelComplete::OnDisable() { _connections.Clear(); }

}  // namespace Quorvel::Flow
