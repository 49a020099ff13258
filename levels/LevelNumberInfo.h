#pragma once
// LevelNumberInfo: a label showing the level number, `prefix` directly followed by the number
// ("Level-7"), refreshed on every OnUpdateLevelInfo while enabled.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace platform {
class Text;
}

namespace tarnhold {

class LevelNumberInfo final : public platform::Component {
public:
    platform::Ref<platform::Text> text;
    std::string prefix = "Level-";

    void UpdateLevelInfo();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarnhold
