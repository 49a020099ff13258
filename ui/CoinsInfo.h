#pragma once
// CoinsInfo: a coin count in shorthand, either what this battle earned (GameManager::InLevelCash)
// or the stored purse (GameManager::StorageCash). Polls every frame and rewrites the label only
// when the count changed; the large initial value forces a write on the first frame.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace platform {
class Text;
}

namespace tarnhold {

enum class CoinsType : std::int32_t { InLevel = 0, Storage = 1 };

class CoinsInfo final : public platform::Component {
public:
    CoinsType coinsType = CoinsType::InLevel;
    platform::Ref<platform::Text> coinsText;

    /// The count a label of that type shows. A type other than InLevel or Storage is a
    /// configuration error: throws std::out_of_range naming "coinsType" and the value.
    static int CoinsOf(CoinsType type);

    /// A bad coinsType is logged once and the label is left alone.
    void Update() override;

private:
    int _currentCoins = 2147483642;
    bool _reportedBadType = false;
};

}  // namespace tarnhold
