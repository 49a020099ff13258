#pragma once
// Shop: the shop screen, a scene of its own ("sHOP"). Its controls are wired by the scene that
// shows them: "ShopButton" in the HUD calls ShopOpen(), the shop's coin packs call AddCoin or
// VipBtn with their amount, its back control calls Back().

#include "platform/core/Component.h"

#include <string_view>

namespace tarnhold {

class Shop final : public platform::Component {
public:
    static constexpr std::string_view kShopScene = "sHOP";
    static constexpr std::string_view kGameplayScene = "Tarnhold";

    /// Loads the shop scene in place of the current ones.
    void ShopOpen();
    /// Adds `c` to the stored purse (held at the 32-bit limits).
    void AddCoin(int c);
    void VipBtn(int c);
    /// Loads the gameplay scene.
    void Back();
};

}  // namespace tarnhold
