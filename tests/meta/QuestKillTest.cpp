// A tracker's save is on disk the moment it returns outside a frame, and once its frame has ended
// inside one: the quest text survives the process being killed right after.

#include "MetaTestSupport.h"

#include "battlefield/Tower.h"
#include "meta/trackers/TowerMergeTracker.h"
#include "platform/log/Log.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace tarnhold::testing {
namespace {

// The merges happen inside a frame (from a component's Update) or outside any.
class QuestKillTest : public ::testing::TestWithParam<bool> {};

// Sends its merge from Update, so the tracker hears it while engine.Step is running. That is the
// case in which the save waits for the end of the frame.
struct Merger : platform::Component {
    void Update() override { Tower::OnTowerMerge.Invoke(TowerData{}, false); }
};

TEST_P(QuestKillTest, StoredQuestTextSurvivesAKillRightAfterATrackersSave) {
    const bool inFrame = GetParam();
    // The process id keeps the folder apart from that of another test process running at the same
    // time, and remove_all clears whatever an earlier run with the same id left behind.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quest-kill-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "settings.db";
    // The pipe orders the two processes: the child writes one byte after its save, and the parent
    // blocks in read until then, so the kill cannot land before the save has returned.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        platform::Log::SetEnabled(false);
        platform::Engine engine;
        engine.AddService<platform::SettingsStore>(file);
        quest::QvQuestSo definition;
        definition.id = 3;
        definition.isActive = true;
        auto objective = std::make_shared<quest::QvQuestObjectiveSo>();
        objective->id = 1;
        objective->progressTracker =
            quest::QvTrackerTemplate::Of<TowerMergeTracker>({.numberOfMergesForObjectiveCompletion = 4});
        definition.objectives.push_back(objective);
        // The object stays inactive while the manager is added, so totalQuests is filled before
        // SetActive(true) wakes the manager.
        auto& object = platform::GameObject::Create("QvQuestManager");
        object.SetActive(false);
        object.AddComponent<quest::QvQuestManager>().totalQuests = {definition.Instantiate()};
        object.SetActive(true);
        if (inFrame) {
            platform::GameObject::Create("merger").AddComponent<Merger>();
            engine.Step(1.0f / 60.0f);  // the frame's merge is saved at its end: 0.25
        } else {
            Tower::OnTowerMerge.Invoke(TowerData{}, false);  // the tracker saves 0.25
        }
        char done = 'x';
        if (write(ready[1], &done, 1) != 1) _exit(2);
        // The child never leaves this scope, so the engine and its settings store are not
        // destroyed and no write at shutdown can make up for a save that had not reached the disk.
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes read return 0
    // and the assertion fail, instead of leaving the parent blocked for good.
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    // Checks that the signal ended the child; a normal exit would prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    // A new store opened in the parent sees what is in the file, not what the child held in
    // memory.
    auto store = platform::SettingsStore::Open(file);
    ASSERT_NE(store, nullptr);
    const std::string text = store->GetString(quest::QvQuestManager::QuestKey(), "");
    EXPECT_NE(text.find(R"("id":3)"), std::string::npos) << text;
    // One merge out of a target of 4 is 0.25.
    EXPECT_NE(text.find(R"("currentProgress":0.25)"), std::string::npos) << text;
    store.reset();
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Moments, QuestKillTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "InAFrame" : "OutsideAFrame"; });

}  // namespace
}  // namespace tarnhold::testing
