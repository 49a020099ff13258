#include "meta/questpanel/QvQuestPanelButton.h"

#include "meta/quests/QvQuestManager.h"
#include "platform/core/Engine.h"

namespace Quorvel::Systems::Quest {

void QvQuestPanelButton::OnEnable() {
    QvUIButton::OnEnable();
    _connections.Listen<Events::QvQuestManagerEvent>(this);
    // Quests may have completed while the button was hidden. Only against a manager that exists:
    // one made on demand here would hold no quests and keep the scene's own from starting.
    if (platform::FindObjectOfType<QvQuestManager>(true)) NotificationCheck();
}

void QvQuestPanelButton::OnQvEvent(Events::QvQuestManagerEvent e) {
    if (e.Event == Events::QvQuestManagerEvents::CheckClaimableQuests) NotificationCheck();
}

void QvQuestPanelButton::NotificationCheck() {
    platform::GameObject* badge = claimNotification.Get();
    if (!badge) return;
    badge->SetActive(QvQuestManager::Instance().HasClaimableQuest());
}

}  // namespace Quorvel::Systems::Quest
