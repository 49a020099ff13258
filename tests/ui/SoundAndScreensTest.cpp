/*
 * Checks the sound switch and a few small screen controls. A press on the toggle changes the
 * stored setting, swaps its two faces and raises a notification on the hub, and the units' audio
 * sources follow by muting without losing their volume. The remaining tests cover an object gated
 * by level number, the privacy button, and the shop's coins and scene changes. The stored sound
 * setting is shared state that is read when a component starts, so tests set it before creating
 * the toggle or the source.
 */
#include "UiGameTestSupport.h"

#include "platform/core/Scene.h"
#include "ui/LevelRestrictor.h"
#include "ui/PrivacyPolicyButton.h"
#include "ui/Shop.h"
#include "ui/SoundController.h"
#include "ui/SoundManager.h"
#include "units/AgentSoundManager.h"

#include <climits>
#include <string>
#include <vector>

namespace tarnhold::testing {
namespace {

using platform::GameObject;

// Offers a toggle and sounding units as separate pieces, so a test decides which setting is stored
// before each is made.
class SoundTest : public UiGameTest {
protected:
    /// The toggle, started with the setting as stored now.
    SoundManager& MakeToggle() {
        // Both face images are assigned before EndBuild, so the toggle has them when it starts and
        // picks the one to show.
        engine.BeginBuild();
        platform::Button& button = MakeButton("SoundButton", {900, 20}, {60, 60});
        auto& toggle = button.GetGameObject().AddComponent<SoundManager>();
        toggle.soundOnImage = Element("soundOnImage").GetGameObject();
        toggle.soundOffImage = Element("soundOffImage").GetGameObject();
        engine.EndBuild();
        engine.Step(1.0f / 60.0f);
        return toggle;
    }
    /// A living unit's sound: a playing source with its AgentSoundManager.
    platform::AudioSource& MakeUnit(const std::string& name) {
        GameObject& unit = GameObject::Create(name);
        auto& source = MakeSource(unit);
        unit.AddComponent<AgentSoundManager>();
        return source;
    }
    static bool Shown(const platform::Ref<GameObject>& face) { return face->IsActiveSelf(); }
};

// The face shown is the opposite of the current state: with sound on, the "off" image is visible,
// because a press would turn it off.
TEST_F(SoundTest, FacesShowWhatAPressWillDo) {
    struct Case {
        int stored;
        bool on;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.stored);
        gm->SetSound(c.stored);
        SoundManager& toggle = MakeToggle();
        EXPECT_EQ(toggle.IsSoundOn(), c.on);
        EXPECT_EQ(Shown(toggle.soundOffImage), c.on);
        EXPECT_EQ(Shown(toggle.soundOnImage), !c.on);
        EXPECT_EQ(SoundManager::Instance().Get(), &toggle);
        // The toggle is removed and a frame is stepped, so that the next case's toggle can become
        // the instance the test compares against.
        platform::Destroy(toggle.GetGameObject());
        engine.Step(1.0f / 60.0f);
    }
}

// Follows two units through three presses: on, off and on again. Their different volumes would
// reveal a switch that worked by writing a common volume instead of muting.
TEST_F(SoundTest, PressesFlipTheSettingAndReachTheLivingUnitsAtTheirOwnVolume) {
    gm->SetSound(0);
    SoundManager& toggle = MakeToggle();
    platform::AudioSource& soldier = MakeUnit("Soldier");
    platform::AudioSource& archer = MakeUnit("Archer");
    soldier.SetVolume(0.6f);
    archer.SetVolume(0.4f);
    // The setting is stored as off, so the sources are muted by hand to match it before the first
    // press.
    soldier.SetMute(true);
    archer.SetMute(true);
    platform::Button& button = *toggle.GetComponent<platform::Button>();

    // Recording starts after the toggle exists, so the list holds just what the presses raise, in
    // order.
    HubRecorder recorder(Hub());
    Tap(button);
    EXPECT_EQ(gm->Sound(), 1) << "starting off, the first press turns sound on";
    EXPECT_TRUE(toggle.IsSoundOn());
    EXPECT_TRUE(Shown(toggle.soundOffImage));
    EXPECT_FALSE(Shown(toggle.soundOnImage));
    EXPECT_FALSE(soldier.GetMute());
    EXPECT_FALSE(archer.GetMute());

    Tap(button);
    EXPECT_EQ(gm->Sound(), 0) << "two presses return the setting";
    EXPECT_FALSE(Shown(toggle.soundOffImage));
    EXPECT_TRUE(Shown(toggle.soundOnImage));
    EXPECT_TRUE(soldier.GetMute());
    EXPECT_TRUE(archer.GetMute());
    EXPECT_EQ(recorder.raised, (std::vector<std::string>{"OnSoundEnable", "OnSoundDisable"}));

    // A unit that died in between hears nothing more; the living one still follows.
    platform::Destroy(archer.GetGameObject());
    // A frame passes so the destroyed unit is gone before the next press raises its notification.
    engine.Step(1.0f / 60.0f);
    Tap(button);
    EXPECT_FALSE(soldier.GetMute());
    EXPECT_EQ(soldier.GetVolume(), 0.6f) << "each source keeps its own volume through the switch";
}

// A controlled source starts muted while sound is off, follows every later switch and comes back
// at its own volume; one that plays on awake is never heard while sound is off.
TEST_F(SoundTest, ControlledSourceFollowsTheSettingAtItsOwnVolume) {
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        gm->SetSound(stored);
        GameObject& music = GameObject::Create("Music");
        // The object stays inactive while it is put together. Activating it at the end lets the
        // source, set to play on awake, and its controller wake together, so the first check sees
        // whether it was muted from the start.
        music.SetActive(false);
        auto& source = MakeSource(music);
        source.SetVolume(0.5f);
        source.SetPlayOnAwake(true);
        music.AddComponent<SoundController>();
        music.SetActive(true);
        EXPECT_EQ(source.GetMute(), stored == 0) << "muted as it starts playing";
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(source.GetMute(), stored == 0);
        EXPECT_EQ(source.GetVolume(), 0.5f);

        // The hub is raised directly, without a toggle, so the source is seen to depend on the
        // notification alone. With sound stored as on, this is its first mute; with sound off, it
        // is already muted and the enable is the real change.
        Hub().SoundDisable();
        EXPECT_TRUE(source.GetMute()) << "sources made earlier fall silent too";
        Hub().SoundEnable();
        EXPECT_FALSE(source.GetMute());
        EXPECT_EQ(source.GetVolume(), 0.5f);
        platform::Destroy(music);
        engine.Step(1.0f / 60.0f);
    }
}

class ScreensTest : public UiGameTest {};

// The limit lies between 3 and 4, and the object is shown from 4 upwards.
TEST_F(ScreensTest, LevelGateShowsItsObjectFromTheRequiredLevelNumber) {
    struct Case {
        int levelNumber;
        bool shown;
    };
    // One object serves every case, so the gate must be able to show it again after hiding it for
    // levels 1 and 3.
    GameObject& gated = GameObject::Create("QuestButton");
    for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{12, true}}) {
        SCOPED_TRACE(c.levelNumber);
        GameManager::SetCurrentLevelNumber(c.levelNumber);
        engine.BeginBuild();
        auto& gate = GameObject::Create("Gate").AddComponent<LevelRestrictor>();
        gate.go = gated;
        engine.EndBuild();
        // The result is read without stepping a frame, so the gate has to act as the build block
        // ends.
        EXPECT_EQ(gated.IsActiveSelf(), c.shown);
        platform::Destroy(gate.GetGameObject());
    }
}

TEST_F(ScreensTest, PrivacyButtonOpensTheSdkScreen) {
    engine.BeginBuild();
    platform::Button& button = MakeButton("PrivacyPolicyButton", {10, 10});
    button.GetGameObject().AddComponent<PrivacyPolicyButton>();
    engine.EndBuild();
    Tap(button);
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"settings"});
}

// Both ways of adding coins go to the same purse: 100 + 50 + 1000 = 1150. Adding 500 to a purse 10
// short of INT_MAX must stop at the limit.
TEST_F(ScreensTest, ShopAddsCoinsWithoutWrappingAndSwitchesScenes) {
    std::vector<std::string> built;
    // The scene builders just record their names, which gives the order in which scenes were
    // built. The unusual spelling "sHOP" is the registered name, and it has to match what ShopOpen
    // asks for.
    engine.Scenes().Register("sHOP", [&](platform::Scene&) { built.emplace_back("sHOP"); });
    engine.Scenes().Register("Tarnhold", [&](platform::Scene&) { built.emplace_back("Tarnhold"); });
    auto& shop = GameObject::Create("Shop").AddComponent<Shop>();
    GameManager::SetStorageCash(100);
    shop.AddCoin(50);
    shop.VipBtn(1000);
    EXPECT_EQ(GameManager::StorageCash(), 1150);
    GameManager::SetStorageCash(INT_MAX - 10);
    shop.AddCoin(500);
    EXPECT_EQ(GameManager::StorageCash(), INT_MAX);

    shop.ShopOpen();
    // A scene change is not expected to finish within the call, so several frames pass before the
    // active scene is read.
    engine.StepFrames(10);
    EXPECT_EQ(engine.Scenes().GetActiveScene().GetName(), "sHOP");
    auto& back = GameObject::Create("Back").AddComponent<Shop>();
    back.Back();
    engine.StepFrames(10);
    EXPECT_EQ(built, (std::vector<std::string>{"sHOP", "Tarnhold"}));
    EXPECT_EQ(engine.Scenes().GetActiveScene().GetName(), "Tarnhold");
}

}  // namespace
}  // namespace tarnhold::testing
