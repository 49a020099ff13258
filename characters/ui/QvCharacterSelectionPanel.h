#pragma once
// Opening and closing the selection screen: a button (toggling, or always opening or closing)
// asks for it, QvCharacterSelectionUI shows or hides the panel.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvCharacterSelectionUIEvent.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/ui/QvUIButton.h"
#include "kit/ui/QvUIPanel.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Quorvel::Characters {

/// A character model's own component, for games that give their characters behaviour.
class QvCharacterBase : public platform::Component {
public:
    ~QvCharacterBase() override = 0;
};

class QvCharacterSelectionPanel : public UI::QvUIPanel {};

class QvCharacterSelectionPanelButton : public UI::QvUIButton {
public:
    bool OpenPanel = true;
    bool ToggleButton = false;  ///< each press flips OpenPanel first
    void SetOpenPanel(bool open) { OpenPanel = open; }
    void Execute() override;
};

class QvCharacterSelectionUI : public UI::QvUIPanel,
                               public Events::IQvEventListener<Events::QvUIButtonEvent>,
                               public Events::IQvEventListener<Events::QvCharacterSelectionUIEvent> {
public:
    platform::Ref<UI::QvUIPanelBase> characterSelectionPanel;

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvUIButtonEvent e) override;
    void OnQvEvent(Events::QvCharacterSelectionUIEvent e) override;

private:
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::Characters
