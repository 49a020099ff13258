#pragma once
// Price labels beside the paid purchase buttons: "+" and the next price in shorthand (1500 shows
// as "+1.5K"). Each polls its price every frame and rewrites the label only when it changed; the
// large initial value forces a write on the first frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <climits>
#include <string>

namespace platform {
class Text;
}

namespace tarnhold {

/// "+" followed by the shorthand of `cost`.
std::string CostLabel(int cost);

/// Shows GameManager::AddATowerCost.
class AgentButtonCostInfo final : public platform::Component {
public:
    platform::Ref<platform::Text> text;
    void Update() override;

private:
    int _currentCost = INT_MAX;
};

/// Shows GameManager::AddDTowerCost.
class DinoButtonCostInfo final : public platform::Component {
public:
    platform::Ref<platform::Text> text;
    void Update() override;

private:
    int _currentCost = INT_MAX;
};

}  // namespace tarnhold
