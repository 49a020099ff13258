#pragma once
// Small scenes for the meta tests: an engine with an in-memory settings store, quests built in
// code from the same records the definition files hold, and a quest manager woken with them.

#include "framework/events/QvEventManager.h"
#include "framework/events/QvQuestManagerEvent.h"
#include "meta/quests/QvGemsReward.h"
#include "meta/quests/QvPointsReward.h"
#include "meta/quests/QvQuestManager.h"
#include "meta/quests/QvQuestSo.h"
#include "meta/quests/QvTrackerTemplate.h"
#include "meta/trackers/TowerMergeTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarnhold::testing {

namespace quest = Quorvel::Systems::Quest;

/// Counts CheckClaimableQuests records while it exists.
class ClaimCheckRecorder : public Quorvel::Events::IQvEventListener<Quorvel::Events::QvQuestManagerEvent> {
public:
    ClaimCheckRecorder() { Quorvel::Events::QvEventStartListening<Quorvel::Events::QvQuestManagerEvent>(this); }
    ~ClaimCheckRecorder() override { Quorvel::Events::QvEventStopListening<Quorvel::Events::QvQuestManagerEvent>(this); }
    void OnQvEvent(Quorvel::Events::QvQuestManagerEvent e) override {
        if (e.Event == Quorvel::Events::QvQuestManagerEvents::CheckClaimableQuests) ++checks;
    }
    int checks = 0;
};

class MetaTest : public ::testing::Test {
protected:
    MetaTest() { engine.AddService<platform::SettingsStore>(); }

    /// An objective definition watched by `tracker`.
    static std::shared_ptr<quest::QvQuestObjectiveSo> Objective(int id, quest::QvTrackerTemplate tracker,
                                                                float progress = 0.0f, bool completed = false) {
        auto objective = std::make_shared<quest::QvQuestObjectiveSo>();
        objective->id = id;
        objective->objectiveDescription = "objective " + std::to_string(id);
        objective->progressTracker = std::move(tracker);
        objective->currentProgress = progress;
        objective->isCompleted = completed;
        return objective;
    }

    /// A live quest instance of the definition (objectives pointing back at it).
    static std::shared_ptr<quest::QvQuestSo> Quest(int id, std::vector<std::shared_ptr<quest::QvQuestObjectiveSo>> objectives,
                                                   bool active = true,
                                                   std::vector<std::shared_ptr<const quest::QvRewardBase>> rewards = {}) {
        quest::QvQuestSo definition;
        definition.id = id;
        definition.title = "Quest " + std::to_string(id);
        definition.description = "About quest " + std::to_string(id);
        definition.isActive = active;
        definition.objectives = std::move(objectives);
        definition.rewardsOnCompletion = std::move(rewards);
        return definition.Instantiate();
    }

    /// A manager holding `quests`, woken the way a scene wakes it (its fields set first).
    quest::QvQuestManager& WakeManager(std::vector<std::shared_ptr<quest::QvQuestSo>> quests) {
        auto& object = platform::GameObject::Create("QvQuestManager");
        object.SetActive(false);
        auto& manager = object.AddComponent<quest::QvQuestManager>();
        manager.totalQuests = std::move(quests);
        object.SetActive(true);
        return manager;
    }

    static std::string StoredQuests() {
        return platform::StoredSettings::GetString(quest::QvQuestManager::QuestKey(), "");
    }

    /// Trackers alive under the manager (a completed one reads as gone at once).
    static int LiveTrackers(const quest::QvQuestManager& manager);

    platform::Engine engine;
};

inline int MetaTest::LiveTrackers(const quest::QvQuestManager& manager) {
    int count = 0;
    for (platform::Transform* child : manager.GetTransform().Children())
        if (child->GetGameObject().IsAlive()) ++count;
    return count;
}

/// An objective's tracker that completes after `target` tower merges.
inline quest::QvTrackerTemplate Merges(int target) {
    return quest::QvTrackerTemplate::Of<TowerMergeTracker>({.numberOfMergesForObjectiveCompletion = target});
}

}  // namespace tarnhold::testing
