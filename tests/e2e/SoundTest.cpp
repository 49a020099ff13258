// One sound setting for every source of the game: with sound off a battle is silent (attack sounds
// and explosions included, also after a restart), and turning sound on brings every source back at
// its own volume.

#include "GameFixture.h"

#include "app/automation/Scenario.h"
#include "platform/audio/AudioSource.h"
#include "ui/SoundController.h"
#include "units/Agent.h"
#include "units/AgentSoundManager.h"
#include "units/UnitTemplates.h"

namespace tarnhold::e2e {
namespace {

class SoundTest : public GameFixture {
protected:
    int Audible() const { return Dump()["audio"]["audibleSources"].get<int>(); }

    /// Sources of living units that play an attack sound now (heard or not).
    int UnitSourcesPlaying() const {
        int playing = 0;
        for (const Agent* unit : session->Engine().FindObjectsOfType<Agent>())
            if (const AgentSoundManager* sound = unit->agentSoundManager.Get())
                playing += sound->audioSource && sound->audioSource->IsPlaying() ? 1 : 0;
        return playing;
    }

    /// Every sound source, active or not, that no SoundController keeps to the setting.
    std::vector<std::string> Uncontrolled() const {
        std::vector<std::string> names;
        for (const platform::AudioSource* source : session->Engine().FindObjectsOfType<platform::AudioSource>(true))
            if (!source->GetComponent<SoundController>()) names.push_back(source->GetGameObject().GetName());
        return names;
    }
};

TEST_F(SoundTest, SoundOffSilencesTheBattleAfterARestartAndSoundOnBringsEachSourceBackAtItsVolume) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    const app::ScenarioResult setup = app::RunScenario(*session, Json::parse(R"([
        {"store": {"TutorialCount": 3, "Storage Cash": 1000, "CurrentLevelId": 29}},
        {"press": "SoundButton"}, {"frames": 2},
        {"restart": true},
        {"press": "AgentTowerButton"}, {"frames": 10},
        {"press": "AgentTowerButton"}, {"frames": 10},
        {"press": "DinoTowerButton"}, {"frames": 10},
        {"press": "BattleButton"}, {"frames": 2}
    ])"));
    ASSERT_EQ(setup.failedSteps, 0) << setup.report.dump(2);
    ASSERT_EQ(Dump()["stored"]["Sound"], 0);
    EXPECT_TRUE(Uncontrolled().empty()) << "uncontrolled: " << Json(Uncontrolled()).dump();

    // Twenty seconds of battle with sound off: attack sounds play, and nothing is heard.
    int mostPlaying = 0;
    int explosionsSeen = 0;
    for (int frame = 0; frame < 20 * 60 && !Dump()["GameEndTriggered"].get<bool>(); ++frame) {
        session->StepFrame();
        ASSERT_EQ(Audible(), 0) << "heard at frame " << frame;
        mostPlaying = std::max(mostPlaying, UnitSourcesPlaying());
        for (const platform::AudioSource* source : session->Engine().FindObjectsOfType<platform::AudioSource>())
            explosionsSeen += source->GetGameObject().GetName().find("Explosion") != std::string::npos ? 1 : 0;
        if (frame % 60 == 0) {
            EXPECT_TRUE(Uncontrolled().empty()) << "uncontrolled: " << Json(Uncontrolled()).dump();
        }
    }
    EXPECT_GT(mostPlaying, 0) << "no attack sound ever played, so the silence proves nothing";
    EXPECT_GT(explosionsSeen, 0) << "no unit died, so the explosions were not heard from";

    // Sound on in the middle of it: the units come back at their own volume and are heard.
    ASSERT_FALSE(Dump()["GameEndTriggered"].get<bool>()) << "the battle must still run";
    const app::StepOutcome press = driver->Press("SoundButton");
    ASSERT_TRUE(press.ok) << press.error;
    session->StepFrames(2);
    EXPECT_EQ(Dump()["stored"]["Sound"], 1);
    const float unitVolume = SoldierBuild().volume;
    for (const Agent* unit : session->Engine().FindObjectsOfType<Agent>()) {
        const platform::AudioSource* source = unit->agentSoundManager->audioSource.Get();
        ASSERT_NE(source, nullptr);
        EXPECT_FALSE(source->GetMute());
        EXPECT_FLOAT_EQ(source->GetVolume(), unitVolume) << unit->GetGameObject().GetName();
    }
    EXPECT_TRUE(StepUntil([this] { return Audible() > 0; }, 10.0f)) << "nothing was heard with sound on";
}

}  // namespace
}  // namespace tarnhold::e2e
