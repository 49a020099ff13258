#pragma once
// LevelRestrictor: shows `go` only from level number `minLevelRequired` on, checked each time the
// component is enabled.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace tarnhold {

class LevelRestrictor final : public platform::Component {
public:
    platform::Ref<platform::GameObject> go;
    int minLevelRequired = 4;

    void OnEnable() override;
};

}  // namespace tarnhold
