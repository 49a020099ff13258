#include "meta/quests/QvQuestManager.h"

#include "framework/core/QvConstants.h"
#include "framework/core/QvJsonHelper.h"
#include "framework/events/QvQuestManagerEvent.h"
#include "meta/quests/QvQuestData.h"
#include "platform/core/Engine.h"
#include "platform/data/JsonWriter.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace Quorvel::Systems::Quest {

namespace {

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string QvQuestManager::QuestKey() { return Core::QvConstants::QvData::QvPrefs::Quest(); }

std::string QvQuestManager::UnreadableQuestKey() { return QuestKey() + ".unreadable"; }

void QvQuestManager::Awake() {
    QvPersistentSingleton::Awake();
    // A second manager (the scene was loaded again) leaves before its first frame; the first one
    // already holds the quests and their trackers.
    if (&Instance() != this) return;
    // The package identifier it is made of is settled before the game's first scene.
    _questKey = QuestKey();

    if (autoLoadQuests) LoadDefinitions();
    const std::string stored = platform::StoredSettings::GetString(_questKey, "");
    if (IsBlank(stored)) {
        SaveQuestsInfoFromDefinitions();
    } else {
        LoadQuestInfoToDefinitions();
    }
    // A copy: AddToActiveQuest never changes totalQuests, but the walk should not depend on it.
    const std::vector<std::shared_ptr<QvQuestSo>> quests = totalQuests;
    for (const auto& quest : quests)
        if (quest && quest->isActive) AddToActiveQuest(quest);
}

void QvQuestManager::LoadDefinitions() {
    totalQuests.clear();
    std::optional<std::vector<std::filesystem::path>> files = platform::Resources::JsonFiles(questPath);
    if (!files) {
        platform::Log::Error("QvQuestManager: no quest folder '{}'; there are no quests", questPath);
        return;
    }
    // File by file, in the order LoadAll reads them, so that a clash of ids can name its file. A file
    // that does not read is skipped by Resources with a line naming file and field.
    for (const std::filesystem::path& file : *files) {
        const QvQuestSo* definition = platform::Resources::Load<QvQuestSo>(file.string());
        if (!definition) continue;
        const bool taken = std::any_of(totalQuests.begin(), totalQuests.end(),
                                       [definition](const auto& q) { return q->id == definition->id; });
        if (taken) {
            platform::Log::Error("QvQuestManager: skipped {}: field 'id': {} is the id of an earlier quest",
                                 file.string(), definition->id);
            continue;
        }
        std::shared_ptr<QvQuestSo> quest = definition->Instantiate();
        if (iconLookup && !quest->iconName.empty()) quest->icon = iconLookup(quest->iconName);
        totalQuests.push_back(std::move(quest));
    }
}

void QvQuestManager::AddToActiveQuest(const std::shared_ptr<QvQuestSo>& questToAdd) {
    if (!questToAdd) return;
    questToAdd->isActive = true;
    activeQuests.push_back(questToAdd);
    for (const auto& objective : questToAdd->objectives)
        if (objective) objective->StartTracking();
    SaveQuestsInfoFromDefinitions();
}

void QvQuestManager::RemoveFromActiveQuest(const std::shared_ptr<QvQuestSo>& questToRemove) {
    if (!questToRemove) return;
    questToRemove->isActive = false;
    std::erase(activeQuests, questToRemove);
    for (const auto& objective : questToRemove->objectives)
        if (objective) objective->StopTracking();
    SaveQuestsInfoFromDefinitions();
}

void QvQuestManager::CompleteObjective(const std::shared_ptr<QvQuestSo>& quest, QvQuestObjectiveSo&) {
    if (!quest) return;
    const bool allDone = std::all_of(quest->objectives.begin(), quest->objectives.end(),
                                     [](const auto& objective) { return !objective || objective->isCompleted; });
    if (allDone) quest->Complete();
    SaveQuestsInfoFromDefinitions();
}

void QvQuestManager::Claim(const std::shared_ptr<QvQuestSo>& questToClaim) {
    if (!questToClaim) return;
    questToClaim->Claim();
    SaveQuestsInfoFromDefinitions();
}

bool QvQuestManager::HasClaimableQuest() const {
    return std::any_of(activeQuests.begin(), activeQuests.end(),
                       [](const auto& quest) { return quest && quest->isComplete && !quest->isClaimed; });
}

void QvQuestManager::SaveAtFrameEnd() {
    if (_saveDue) return;
    platform::Engine* engine = platform::Engine::TryCurrent();
    const auto saveIfDue = [](platform::Component& manager) {
        auto& self = static_cast<QvQuestManager&>(manager);
        if (self._saveDue) self.SaveQuestsInfoFromDefinitions();
    };
    if (engine && engine->CallAtFrameEnd(*this, saveIfDue)) {
        _saveDue = true;
        return;
    }
    SaveQuestsInfoFromDefinitions();
}

void QvQuestManager::OnDestroy() {
    if (_saveDue) SaveQuestsInfoFromDefinitions();
    QvPersistentSingleton::OnDestroy();
}

void QvQuestManager::SaveQuestsInfoFromDefinitions() {
    _saveDue = false;
    // The records and the text are kept from save to save: a battle saves with every counted kill,
    // and once they have grown to the quests' size a save takes no memory.
    std::vector<QvQuestData>& records = _saved.items;
    const auto quests = std::count_if(totalQuests.begin(), totalQuests.end(), [](const auto& q) { return q != nullptr; });
    records.resize(static_cast<std::size_t>(quests));
    std::size_t next = 0;
    for (const auto& quest : totalQuests) {
        if (!quest) continue;
        QvQuestData& record = records[next++];
        record.id = quest->id;
        record.title.assign(quest->title);
        record.description.assign(quest->description);
        record.isComplete = quest->isComplete;
        record.isClaimed = quest->isClaimed;
        record.isActive = quest->isActive;
        const auto objectives = std::count_if(quest->objectives.begin(), quest->objectives.end(),
                                              [](const auto& o) { return o != nullptr; });
        record.objectives.resize(static_cast<std::size_t>(objectives));
        std::size_t nextObjective = 0;
        for (const auto& objective : quest->objectives) {
            if (!objective) continue;
            QvQuestObjectiveData& stored = record.objectives[nextObjective++];
            stored.id = objective->id;
            stored.objectiveDescription.assign(objective->objectiveDescription);
            stored.isCompleted = objective->isCompleted;
            stored.currentProgress = objective->currentProgress;
        }
    }
    // Room to grow: a progress count gaining a digit should not take new memory mid-battle.
    if (_savedText.capacity() < _savedText.size() + _savedText.size() / 4) _savedText.reserve(2 * _savedText.size());
    platform::WriteJsonTo(_savedText, _saved);
    if (_questKey.empty()) _questKey = QuestKey();
    platform::StoredSettings::SetString(_questKey, _savedText);
    platform::Log::Info(std::string_view(_savedText));  // as it stands: no formatting while logs are off
    Events::QvQuestManagerEvent::CheckClaimableQuests();
}

void QvQuestManager::LoadQuestInfoToDefinitions() {
    const std::string text = platform::StoredSettings::GetString(QuestKey(), "");
    std::optional<std::vector<QvQuestData>> records = Core::QvJsonHelper::FromJson<QvQuestData>(text);
    if (!records) {
        // The next save would overwrite it; keep it aside instead of losing the player's progress.
        platform::Log::Error("QvQuestManager: the stored quests could not be read; the quests start from their "
                             "authored state and the old text is kept under '{}'",
                             UnreadableQuestKey());
        platform::StoredSettings::SetString(UnreadableQuestKey(), text);
        records.emplace();
    }
    for (const QvQuestData& record : *records) {
        auto quest = std::find_if(totalQuests.begin(), totalQuests.end(),
                                  [&record](const auto& q) { return q && q->id == record.id; });
        if (quest == totalQuests.end()) continue;
        (*quest)->isComplete = record.isComplete;
        (*quest)->isClaimed = record.isClaimed;
        (*quest)->isActive = record.isActive;
        for (const QvQuestObjectiveData& stored : record.objectives) {
            auto& objectives = (*quest)->objectives;
            auto objective = std::find_if(objectives.begin(), objectives.end(),
                                          [&stored](const auto& o) { return o && o->id == stored.id; });
            if (objective == objectives.end()) continue;
            (*objective)->isCompleted = stored.isCompleted;
            (*objective)->currentProgress = stored.currentProgress;
        }
    }
    Events::QvQuestManagerEvent::CheckClaimableQuests();
}

}  // namespace Quorvel::Systems::Quest
