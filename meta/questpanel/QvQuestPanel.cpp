#include "meta/questpanel/QvQuestPanel.h"

#include "meta/questpanel/QvQuestUI.h"
#include "meta/quests/QvQuestManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

#include <vector>

namespace Quorvel::Systems::Quest {

void QvQuestPanel::EnablePanel() {
    QvUIPanel::EnablePanel();
    platform::GameObject* holder = content.Get();
    if (!holder) {
        platform::Log::Error("{}: no content to hold the quest rows", Describe());
        return;
    }
    platform::Transform& rows = holder->GetTransform();
    platform::Log::Info("Quest rows before rebuilding: {}", rows.ChildCount());
    // Destroyed rows stay children until the end of the frame; taken off the content and hidden
    // first, so a panel opened twice in one frame never shows or counts an old row.
    std::vector<platform::GameObject*> old;
    for (platform::Transform* child : rows.Children()) old.push_back(&child->GetGameObject());
    for (platform::GameObject* row : old) {
        row->SetActive(false);
        row->GetTransform().SetParent(nullptr);
        platform::Destroy(*row);
    }
    for (const auto& quest : QvQuestManager::Instance().activeQuests) {
        platform::GameObject* made = platform::Instantiate(questUITemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &rows);
        if (!made) return;  // the template is unset or unknown; logged by Instantiate
        QvQuestUI* row = made->GetComponent<QvQuestUI>();
        if (!row) row = made->GetComponentInChildren<QvQuestUI>(true);
        if (!row) {
            platform::Log::Error("{}: the row template '{}' has no QvQuestUI", Describe(), questUITemplate.name);
            return;
        }
        row->SetQuest(quest);
        row->UpdateUI();
    }
}

}  // namespace Quorvel::Systems::Quest
