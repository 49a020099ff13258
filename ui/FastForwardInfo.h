#pragma once
// FastForwardInfo: the battle speed label, "X" followed by GameManager::FastForward. Polls every
// frame and rewrites the label only when the factor changed, so a level load that sets the factor
// back without a notification still shows on the next frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <climits>

namespace platform {
class Text;
}

namespace tarnhold {

class FastForwardInfo final : public platform::Component {
public:
    platform::Ref<platform::Text> text;
    void Update() override;

private:
    int _currentVal = INT_MAX;
    bool _reportedNoController = false;
};

}  // namespace tarnhold
