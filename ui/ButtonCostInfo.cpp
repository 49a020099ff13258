/*
 * Two labels share one path: each Update asks GameManager for its price and passes it to Follow
 * with the label's own last shown value, and the text is formatted through CostLabel only when the
 * two differ.
 */
#include "ui/ButtonCostInfo.h"

#include "framework/utilities/QvUtilities.h"
#include "game/GameManager.h"
#include "platform/ui/Text.h"

namespace tarnhold {

std::string CostLabel(int cost) { return "+" + Quorvel::Utilities::QvUtilities::ConvertNumberToShorthand(cost); }

namespace {

void Follow(int cost, int& shown, const platform::Ref<platform::Text>& text) {
    if (cost == shown) return;
    shown = cost;
    if (platform::Text* label = text.Get()) label->SetText(CostLabel(cost));
}

}  // namespace

void AgentButtonCostInfo::Update() { Follow(GameManager::AddATowerCost(), _currentCost, text); }
void DinoButtonCostInfo::Update() { Follow(GameManager::AddDTowerCost(), _currentCost, text); }

}  // namespace tarnhold
