#pragma once
// Opens and closes the quest panel: on request, and when a quest panel button is pressed.

#include "framework/core/QvSingleton.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "meta/questpanel/QvQuestPanel.h"
#include "platform/core/Ref.h"

namespace Quorvel::Systems::Quest {

class QvQuestUIManager : public Core::QvSingleton<QvQuestUIManager>,
                         public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    platform::Ref<QvQuestPanel> questPanel;

    void EnableQuestPanel();
    void DisableQuestPanel();

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvUIButtonEvent e) override;
};

}  // namespace Quorvel::Systems::Quest
