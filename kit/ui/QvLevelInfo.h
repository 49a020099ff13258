#pragma once
// The level number label of the framework's menus.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <string>

namespace Quorvel::UI {

/// Shows the framework's level number ("QvLevelNumber") behind a prefix before its first frame.
class QvLevelInfo : public platform::Component {
public:
    platform::Ref<platform::Text> levelTxt;
    std::string prefix = "Level-";

    void Start() override;

private:
    bool _reportedMissing = false;
};

}  // namespace Quorvel::UI
