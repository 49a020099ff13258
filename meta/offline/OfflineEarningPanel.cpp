/*
 * Rounds with the manager's WholeCoins, so the label is set from the same integer a claim adds.
 */
#include "meta/offline/OfflineEarningPanel.h"

#include "meta/offline/QvOfflineEarningManager.h"

namespace Quorvel::Systems::OfflineEarning {

void OfflineEarningPanel::SetEarningText(float earnings) {
    if (UI::QvCostText* label = earningText.Get()) label->SetText(QvOfflineEarningManager::WholeCoins(earnings), true);
}

}  // namespace Quorvel::Systems::OfflineEarning
