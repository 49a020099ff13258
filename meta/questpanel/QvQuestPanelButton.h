#pragma once
// Opens or closes the quest panel (through QvQuestUIManager, which recognises it on the bus), and
// carries the badge that shows while a quest waits to be claimed. The badge follows every quest
// save and load while the button is enabled, and is brought up to date whenever the button is
// enabled again (the HUD hides it during battles, when quests may complete).

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvQuestManagerEvent.h"
#include "kit/ui/QvUIButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace Quorvel::Systems::Quest {

enum class ButtonAction : std::int32_t { OpenPanel = 0, ClosePanel = 1 };

class QvQuestPanelButton : public UI::QvUIButton, public Events::IQvEventListener<Events::QvQuestManagerEvent> {
public:
    ButtonAction Action = ButtonAction::OpenPanel;
    /// The badge; optional.
    platform::Ref<platform::GameObject> claimNotification;

    /// With a badge: visible exactly while the quest manager has a claimable quest.
    void NotificationCheck();

    void OnEnable() override;
    void OnQvEvent(Events::QvQuestManagerEvent e) override;
};

}  // namespace Quorvel::Systems::Quest
