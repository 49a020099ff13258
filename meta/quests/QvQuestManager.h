#pragma once
// QvQuestManager: the one quest keeper of the process (a persistent singleton). It holds every
// quest, tracks the active ones (their trackers are children of its object, so they live across
// scene loads with it), and stores the quests' state after every change under the application's
// package identifier followed by "QvQuest" (QvConstants::QvData::QvPrefs::Quest()). Progress
// reports are saved once at the end of their frame (SaveAtFrameEnd), however many the frame brought.
//
// When created (Awake, after the singleton step; fields set by the scene builder are in place):
//   1. with autoLoadQuests, totalQuests becomes a fresh instance of every definition in questPath;
//   2. a blank stored text is a first run and the authored state is saved; otherwise it is loaded;
//   3. every quest flagged active is added to the active quests (trackers created, saved).
// Every save and every load ends with QvQuestManagerEvent CheckClaimableQuests.

#include "framework/core/QvJsonHelper.h"
#include "framework/core/QvSingleton.h"
#include "meta/quests/QvQuestData.h"
#include "meta/quests/QvQuestSo.h"
#include "platform/render/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::Systems::Quest {

class QvQuestManager : public Core::QvPersistentSingleton<QvQuestManager> {
public:
    /// Quests being tracked, in activation order (a quest given twice stands twice).
    std::vector<std::shared_ptr<QvQuestSo>> activeQuests;
    /// Every quest, in the order the stored text lists them.
    std::vector<std::shared_ptr<QvQuestSo>> totalQuests;
    bool autoLoadQuests = false;
    /// Resources folder read when autoLoadQuests is set.
    std::string questPath = "Quests/";
    /// Turns a definition's icon name into its picture; set by the scene, optional.
    std::function<platform::Sprite(std::string_view iconName)> iconLookup;

    void AddToActiveQuest(const std::shared_ptr<QvQuestSo>& questToAdd);
    void RemoveFromActiveQuest(const std::shared_ptr<QvQuestSo>& questToRemove);
    /// Completes the quest once none of its objectives is open; saves either way. An absent quest
    /// does nothing.
    void CompleteObjective(const std::shared_ptr<QvQuestSo>& quest, QvQuestObjectiveSo& objective);
    /// Applies the quest's rewards (QvQuestSo::Claim), then saves.
    void Claim(const std::shared_ptr<QvQuestSo>& questToClaim);
    /// An active quest is complete and not claimed yet.
    bool HasClaimableQuest() const;
    void SaveQuestsInfoFromDefinitions();
    /// SaveQuestsInfoFromDefinitions once at the end of the current frame, however often asked (a
    /// battle's kills come by the dozen), still before the store commits the frame, so a frame's
    /// progress survives the process being killed once that frame has ended; an earlier save in
    /// the same frame takes the request with it. Outside a frame, at once.
    void SaveAtFrameEnd();
    void LoadQuestInfoToDefinitions();

    /// The stored quest text's key.
    static std::string QuestKey();
    /// Where a stored text that could not be read is kept, so that the next save does not lose it.
    static std::string UnreadableQuestKey();

    void Awake() override;
    /// Saves first when a save was put off to the frame's end.
    void OnDestroy() override;

private:
    void LoadDefinitions();

    bool _saveDue = false;
    std::string _questKey;
    Core::QvJsonHelper::Wrapper<QvQuestData> _saved;
    std::string _savedText;
};

}  // namespace Quorvel::Systems::Quest
