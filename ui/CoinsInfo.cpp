/*
 * Keeps a label in step with one of two coin counts. Update fetches the count through CoinsOf on
 * each frame and compares it with the last one shown before formatting.
 */
#include "ui/CoinsInfo.h"

#include "framework/utilities/QvUtilities.h"
#include "game/GameManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

#include <stdexcept>
#include <string>

namespace tarnhold {

int CoinsInfo::CoinsOf(CoinsType type) {
    switch (type) {
        case CoinsType::InLevel: return GameManager::InLevelCash;
        case CoinsType::Storage: return GameManager::StorageCash();
    }
    // Reached only by a value outside the enum, since both named types return above.
    throw std::out_of_range("coinsType: " + std::to_string(static_cast<std::int32_t>(type)) +
                            " is neither InLevel (0) nor Storage (1)");
}

void CoinsInfo::Update() {
    int coins = 0;
    try {
        coins = CoinsOf(coinsType);
    } catch (const std::out_of_range& error) {
        if (!_reportedBadType) platform::Log::Error("{}: {}", Describe(), error.what());
        // Stays set for the component's lifetime, so the error is not logged again on later
        // frames.
        _reportedBadType = true;
        return;
    }
    if (coins == _currentCoins) return;
    _currentCoins = coins;
    if (platform::Text* label = coinsText.Get())
        label->SetText(Quorvel::Utilities::QvUtilities::ConvertNumberToShorthand(coins));
}

}  // namespace tarnhold
