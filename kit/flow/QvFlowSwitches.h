#pragma once
// Switches a scene binds to toggles: they set what the level manager does at the next load.

#include "kit/ui/QvSwitchBase.h"

namespace Quorvel::Flow {

/// Stores the toggle's state in QvLevelManager::ForceHomeScreen.
class QvForceHomeScreenSwitch : public UI::QvSwitchBase {
public:
    void Switch(bool status) override;
};

/// Stores the toggle's state in QvLevelManager::ForceOpenCharacterSelection.
class QvForceSelectionScreenSwitch : public UI::QvSwitchBase {
public:
    void Switch(bool status) override;
};

}  // namespace Quorvel::Flow
