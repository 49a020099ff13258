#pragma once
// Opens the character selection screen each time its object is shown.

#include "framework/events/QvCharacterSelectionUIEvent.h"
#include "platform/core/Component.h"

namespace Quorvel::UI {

class QvEnableCharacterSelectionWindowOnEnable : public platform::Component {
public:
    void OnEnable() override { Events::QvCharacterSelectionUIEvent::EnableCharacterSelectionPanel(); }
};

}  // namespace Quorvel::UI
