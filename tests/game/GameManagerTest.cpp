/*
 * Runs the game manager inside a stepped engine and checks what it stores, which links it calls
 * and what it raises on the gameplay hub. A test builds a controller whose links write into a
 * recorder, steps a frame so that start-up runs, clears the recorder, then acts and compares the
 * recorded names as a whole list, so order and repeats count as much as content. The stored
 * settings carry state from one controller to the next, which is how first runs, later starts and
 * scene reloads are told apart. Tests that need particular stored values write them before the
 * frame that reads them.
 */
#include "GameTestSupport.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace tarnhold::testing {
namespace {

using platform::GameObject;
using platform::StoredSettings;

/// Stand-ins for the managers of other folders: every link writes what it was asked into `calls`.
struct LinkRecorder {
    // Grows over the whole test, so it is cleared just before the step whose calls are to be
    // compared.
    std::vector<std::string> calls;
    // Read when the link is called, not when it is wired, so a test can change it after the
    // controller has started. The query itself leaves no entry in `calls`.
    bool freeTile = true;

    // Each link holds a pointer to this recorder, so the recorder must stay at the same address
    // for as long as the controller may call a link.
    void Wire(GameManager& gm) {
        gm.links.loadLevel = [this](int id) { calls.push_back("LoadLevel " + std::to_string(id)); };
        gm.links.enableLoadingPanel = [this] { calls.emplace_back("EnableLoadingPanel"); };
        gm.links.enableMainPanel = [this] { calls.emplace_back("EnableMainPanel"); };
        gm.links.disableMainPanel = [this] { calls.emplace_back("DisableMainPanel"); };
        gm.links.saveDefaultData = [this] { calls.emplace_back("SaveDefaultData"); };
        gm.links.hasEmptyTile = [this] { return freeTile; };
        gm.links.loading2In = [this] { calls.emplace_back("Loading2.In"); };
        gm.links.loading2Out = [this] { calls.emplace_back("Loading2.Out"); };
    }
};

class GameManagerTest : public GameTest {
protected:
    // The hub has to exist before a controller is enabled, because enabling subscribes to it and
    // logs an error without one. The sleep timeout is put back to the system setting so that a
    // later kNeverSleep can only have come from the controller under test.
    GameManagerTest() {
        MakeHub();
        platform::DeviceInfo::SetSleepTimeout(platform::DeviceInfo::kSystemSleepSetting);
    }

    /// A controller wired the way the scene builder wires it; Awake and OnEnable follow the build,
    /// Start (InIt) the next frame.
    GameManager& MakeController(LinkRecorder& recorder, const std::function<void(GameManager&)>& configure = {}) {
        engine.BeginBuild();
        auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
        recorder.Wire(gm);
        // Runs after Wire so that a test can take a link away again, and before EndBuild so that
        // Awake and OnEnable already see the changed fields.
        if (configure) configure(gm);
        engine.EndBuild();
        return gm;
    }
    void Frame() { engine.Step(1.0f / 60.0f); }
};

// --- Stored values ---

struct StoredValueCase {
    // The exact key in the store. Renaming one would make values saved under the old key read as
    // defaults.
    const char* key;
    // A double holds both the int and the float values without loss. The float row is written
    // 0.2f, not 0.2, because the getter's float widens to about 0.200000003, which
    // EXPECT_DOUBLE_EQ would not accept as 0.2.
    double defaultValue;
    std::function<double(GameManager&)> get;
    std::function<void(GameManager&, double)> set;
    // Picks the typed store call used to look behind the accessor: GetFloat and SetFloat when
    // true, GetInt and SetInt otherwise.
    bool isFloat = false;
};

// clang-format off
const std::vector<StoredValueCase> kStoredValues = {
    {"GameManagerFirstTime", 0, [](GameManager&) { return GameManager::FirstTime(); }, [](GameManager&, double v) { GameManager::SetFirstTime(int(v)); }},
    {"CurrentLevelId", 1, [](GameManager&) { return GameManager::CurrentLevel(); }, [](GameManager&, double v) { GameManager::SetCurrentLevel(int(v)); }},
    {"CurrentLevelNumber", 1, [](GameManager&) { return GameManager::CurrentLevelNumber(); }, [](GameManager&, double v) { GameManager::SetCurrentLevelNumber(int(v)); }},
    {"ReachedToMaxLevel", 0, [](GameManager&) { return GameManager::ReachedToMaxLevel(); }, [](GameManager&, double v) { GameManager::SetReachedToMaxLevel(int(v)); }},
    {"PassedLevelCount", 0, [](GameManager& gm) { return gm.PassedLevels(); }, [](GameManager& gm, double v) { gm.SetPassedLevels(int(v)); }},
    {"EnvironmentId", 1, [](GameManager&) { return GameManager::EnvironmentId(); }, [](GameManager&, double v) { GameManager::SetEnvironmentId(int(v)); }},
    {"NextEnvironmentId", 2, [](GameManager&) { return GameManager::NextEnvironmentId(); }, [](GameManager&, double v) { GameManager::SetNextEnvironmentId(int(v)); }},
    {"LevelProgress", 0.2f, [](GameManager&) { return GameManager::LevelProgress(); }, [](GameManager&, double v) { GameManager::SetLevelProgress(float(v)); }, true},
    {"LevelCounter", 1, [](GameManager& gm) { return gm.LevelCounter(); }, [](GameManager& gm, double v) { gm.SetLevelCounter(int(v)); }},
    {"Storage Cash", 25, [](GameManager&) { return GameManager::StorageCash(); }, [](GameManager&, double v) { GameManager::SetStorageCash(int(v)); }},
    {"AddATowerCost", 25, [](GameManager&) { return GameManager::AddATowerCost(); }, [](GameManager&, double v) { GameManager::SetAddATowerCost(int(v)); }},
    {"AddDTowerCost", 25, [](GameManager&) { return GameManager::AddDTowerCost(); }, [](GameManager&, double v) { GameManager::SetAddDTowerCost(int(v)); }},
    {"ShowAddAgentButton", 0, [](GameManager&) { return GameManager::ShowAddAgentButton(); }, [](GameManager&, double v) { GameManager::SetShowAddAgentButton(int(v)); }},
    {"TutorialCount", 0, [](GameManager&) { return GameManager::Tutorial(); }, [](GameManager&, double v) { GameManager::SetTutorial(int(v)); }},
    {"Sound", 1, [](GameManager& gm) { return gm.Sound(); }, [](GameManager& gm, double v) { gm.SetSound(int(v)); }},
};
// clang-format on

TEST_F(GameManagerTest, FreshInstallReadsEveryDefaultAndEachValueLivesUnderItsKey) {
    // No links and no InIt: the accessors must not depend on start-up having run.
    auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
    // The rows share one store, so a key must still be absent when its turn comes. This also fails
    // if the accessors of an earlier row write the key of a later one.
    for (const StoredValueCase& c : kStoredValues) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(StoredSettings::HasKey(c.key));
        EXPECT_DOUBLE_EQ(c.get(gm), c.defaultValue);

        // 7 differs from every default in the table and from the -1 fallback used below, so
        // reading 7 proves that the setter wrote to this very key.
        c.set(gm, 7);
        if (c.isFloat) {
            EXPECT_FLOAT_EQ(StoredSettings::GetFloat(c.key, -1.0f), 7.0f);
        } else {
            EXPECT_EQ(StoredSettings::GetInt(c.key, -1), 7);
        }
        // Read straight from the store, never from a cache.
        if (c.isFloat) {
            StoredSettings::SetFloat(c.key, 0.5f);
            EXPECT_DOUBLE_EQ(c.get(gm), 0.5);
        } else {
            // A negative number written past the setter must come back as it is, so the getters
            // neither clamp nor replace it.
            StoredSettings::SetInt(c.key, -3);
            EXPECT_DOUBLE_EQ(c.get(gm), -3);
        }
    }
    // Every row has stored its own key by now. An equal count shows that neither creating the
    // controller nor any accessor left an extra key behind.
    EXPECT_EQ(platform::StoredSettings::Current()->Keys().size(), kStoredValues.size());
}

// The class-level accessors go to the store and not through Instance(), so they work while
// Instance() is still empty.
TEST_F(GameManagerTest, ClassLevelValuesAreUsableBeforeAnyController) {
    EXPECT_FALSE(GameManager::Instance());
    GameManager::SetStorageCash(1234);
    EXPECT_EQ(GameManager::StorageCash(), 1234);
}

// --- Start-up ---

TEST_F(GameManagerTest, FreshStartStoresTheFirstRunLayoutThenShowsLoadingAndLoadsLevelOne) {
    LinkRecorder links;
    GameManager& gm = MakeController(links);
    // Building alone calls no link. Start-up work waits for the first frame, when the rest of the
    // scene has been built too.
    EXPECT_TRUE(links.calls.empty());
    EXPECT_EQ(platform::DeviceInfo::SleepTimeout(), platform::DeviceInfo::kNeverSleep) << "kept awake on creation";
    platform::DeviceInfo::SetSleepTimeout(30);  // someone lets the screen sleep again
    EXPECT_FALSE(GameManager::Instance()) << "registration waits for the first frame";

    links.calls.clear();
    Frame();
    EXPECT_EQ(GameManager::Instance().Get(), &gm);
    // The layout is saved before the level is loaded, and the main panel comes up only after the
    // load. The 1 is the default of CurrentLevelId, as nothing has been stored yet.
    EXPECT_EQ(links.calls,
              (std::vector<std::string>{"SaveDefaultData", "EnableLoadingPanel", "LoadLevel 1", "EnableMainPanel"}));
    EXPECT_EQ(platform::DeviceInfo::SleepTimeout(), platform::DeviceInfo::kNeverSleep) << "and again at start-up";
    // This flag is what makes the next start skip SaveDefaultData.
    EXPECT_EQ(GameManager::FirstTime(), 1);
    EXPECT_EQ(GameManager::StorageCash(), 25);
}

TEST_F(GameManagerTest, LaterStartKeepsTheSavedLayoutAndLoadsTheStoredLevel) {
    // Marks the first run as done before the controller exists, so start-up goes straight to the
    // loading panel and takes level 6 from the store.
    GameManager::SetFirstTime(1);
    GameManager::SetCurrentLevel(6);
    LinkRecorder links;
    MakeController(links);
    links.calls.clear();
    Frame();
    EXPECT_EQ(links.calls, (std::vector<std::string>{"EnableLoadingPanel", "LoadLevel 6", "EnableMainPanel"}));
}

TEST_F(GameManagerTest, MissingLayoutLinkIsReportedAndTriedAgainNextStart) {
    LinkRecorder links;
    MakeController(links, [](GameManager& gm) { gm.links.saveDefaultData = nullptr; });
    platform::CaptureLog log;
    Frame();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "SaveDefaultData"));
    // The flag stays 0 when the layout could not be saved. Setting it anyway would leave the
    // player without a first layout on every later start.
    EXPECT_EQ(GameManager::FirstTime(), 0);
}

TEST_F(GameManagerTest, StartWithNoLinksAtAllLogsAndCarriesOn) {
    engine.BeginBuild();
    GameObject::Create("GameManager").AddComponent<GameManager>();
    engine.EndBuild();
    // Capturing begins after the build, so both errors come from the frame. Seeing both shows that
    // one missing link does not stop the steps after it.
    platform::CaptureLog log;
    Frame();
    EXPECT_TRUE(GameManager::Instance());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "LoadLevel"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "EnableLoadingPanel"));
}

TEST_F(GameManagerTest, SecondControllerNeitherRegistersNorStartsButStillListens) {
    LinkRecorder firstLinks;
    LinkRecorder secondLinks;
    GameManager& first = MakeController(firstLinks);
    MakeController(secondLinks);
    Frame();
    EXPECT_EQ(GameManager::Instance().Get(), &first);
    // Only the controller that registered runs start-up. Otherwise the level would be loaded
    // twice.
    EXPECT_TRUE(secondLinks.calls.empty());

    firstLinks.calls.clear();
    secondLinks.calls.clear();
    // Subscribing happens on enable and does not depend on registration, so one notification
    // reaches the links of both controllers.
    GameplayEvents::Instance()->Loading2In();
    EXPECT_EQ(firstLinks.calls, std::vector<std::string>{"Loading2.In"});
    EXPECT_EQ(secondLinks.calls, std::vector<std::string>{"Loading2.In"});
}

// The level id rule and the developer switch, for start-up and the play button alike.
struct LevelIdCase {
    // When true, levelId wins over the stored level and the purse is filled at start-up.
    bool isTesting;
    int levelId;
    int storedLevel;
    int expectedLoad;
    friend void PrintTo(const LevelIdCase& c, std::ostream* os) {
        *os << "isTesting " << c.isTesting << ", levelId " << c.levelId << ", stored " << c.storedLevel;
    }
};

// Runs one body per LevelIdCase on top of the usual fixture, so every case gets a new hub and
// controller.
class GameManagerLevelId : public GameManagerTest, public ::testing::WithParamInterface<LevelIdCase> {};

TEST_P(GameManagerLevelId, StartAndPlayLoadTheRuledLevel) {
    const LevelIdCase& c = GetParam();
    GameManager::SetFirstTime(1);
    GameManager::SetCurrentLevel(c.storedLevel);
    GameManager::SetStorageCash(40);
    LinkRecorder links;
    GameManager& gm = MakeController(links, [&](GameManager& g) {
        g.isTesting = c.isTesting;
        g.levelId = c.levelId;
    });
    Frame();
    const std::string expected = "LoadLevel " + std::to_string(c.expectedLoad);
    // With the first run marked as done, the calls are EnableLoadingPanel, LoadLevel,
    // EnableMainPanel, so the load sits at index 1.
    EXPECT_EQ(links.calls[1], expected);
    EXPECT_EQ(GameManager::StorageCash(), c.isTesting ? std::numeric_limits<std::int32_t>::max() : 40);

    // Created after the start-up frame, so it holds only what PlayGame raises.
    HubRecorder hub(*GameplayEvents::Instance());
    links.calls.clear();
    gm.PlayGame();
    EXPECT_EQ(hub.raised, std::vector<std::string>{"OnPlayButtonClickSound"});
    EXPECT_EQ(links.calls, (std::vector<std::string>{"DisableMainPanel", expected}));
}

// Without testing, levelId is ignored, whether it is 9 or 0. With testing it is passed on
// untouched: levelId 0 with level 3 stored loads 0, so 0 does not mean "use the stored level".
INSTANTIATE_TEST_SUITE_P(Rule, GameManagerLevelId,
                         ::testing::Values(LevelIdCase{false, 9, 3, 3}, LevelIdCase{true, 9, 3, 9},
                                           LevelIdCase{true, 0, 3, 0}, LevelIdCase{false, 0, 17, 17}));

TEST_F(GameManagerTest, TestingRefillsThePurseAtEveryStart) {
    GameManager::SetFirstTime(1);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        LinkRecorder links;
        GameManager& gm = MakeController(links, [](GameManager& g) { g.isTesting = true; });
        Frame();
        EXPECT_EQ(GameManager::StorageCash(), std::numeric_limits<std::int32_t>::max());
        GameManager::SetStorageCash(5);  // spent during the run
        // The old controller must be gone before the next pass. A second one beside it would not
        // run start-up, and the purse would stay at 5.
        platform::Destroy(gm.GetGameObject());
        Frame();
    }
}

// --- Scene reloads ---

TEST_F(GameManagerTest, ReloadedSceneRegistersTheNewControllerAndKeepsBattleEarnings) {
    LinkRecorder links;
    // The builder runs again on each LoadScene, so both loads create a new controller wired to the
    // same recorder.
    engine.Scenes().Register("Tarnhold", [&](platform::Scene&) {
        auto& gm = GameObject::Create("GameManager").AddComponent<GameManager>();
        links.Wire(gm);
    });
    engine.Scenes().LoadScene("Tarnhold");
    Frame();
    platform::Ref<GameManager> first = GameManager::Instance();
    ASSERT_TRUE(first);
    GameManager::InLevelCash = 130;

    engine.Scenes().LoadScene("Tarnhold");
    Frame();
    ASSERT_TRUE(GameManager::Instance());
    EXPECT_NE(GameManager::Instance(), first);
    // The reference turns false once its object is destroyed, so code that keeps one across a
    // reload has to test it before use.
    EXPECT_FALSE(first);
    // The earnings belong to the class and outlive the controller, while FastForward belongs to
    // the object and starts again at 1.
    EXPECT_EQ(GameManager::InLevelCash, 130);
    EXPECT_EQ(GameManager::Instance()->FastForward, 1);
}

// --- Focus ---

TEST_F(GameManagerTest, FocusFreezesAndResumesGameTimeButLeavesTheSpeedFactor) {
    LinkRecorder links;
    GameManager& gm = MakeController(links);
    Frame();
    // The speed factor and the time scale get different values, 3 and 0.5, so the checks below can
    // tell which of the two a focus change touches.
    gm.SetFastForward(3);
    platform::Time::SetTimeScale(0.5f);

    engine.SetApplicationFocus(false);
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 0.0f);
    const float frozenAt = platform::Time::GameTime();
    engine.StepFrames(30);
    EXPECT_FLOAT_EQ(platform::Time::GameTime(), frozenAt);

    engine.SetApplicationFocus(true);
    EXPECT_FLOAT_EQ(platform::Time::TimeScale(), 1.0f) << "gaining focus sets 1 whatever it was before";
    engine.StepFrames(30);
    EXPECT_GT(platform::Time::GameTime(), frozenAt);
    EXPECT_EQ(gm.FastForward, 3);
}

// --- Hub subscriptions ---

TEST_F(GameManagerTest, FollowsItsFiveNotificationsOnlyWhileEnabled) {
    LinkRecorder links;
    GameManager& gm = MakeController(links);
    Frame();
    GameplayEvents& hub = *GameplayEvents::Instance();
    GameManager::SetStorageCash(0);
    auto raiseAll = [&] {
        links.calls.clear();
        // A new recorder for each round. It sees the five calls below whether or not a controller
        // listens, so a count of exactly five means nobody answered.
        HubRecorder recorder(hub);
        hub.CheckAddATowerButton();
        hub.CheckAddDTowerButton();
        hub.PlayConfetti();
        hub.Loading2In();
        hub.Loading2Out();
        return recorder.raised.size();
    };

    // Switching off and on again must leave one subscription, not two. A doubled one would show as
    // repeated Loading2 entries below.
    gm.SetEnabled(false);
    gm.SetEnabled(true);
    const std::size_t raisedWhileEnabled = raiseAll();
    EXPECT_EQ(links.calls, (std::vector<std::string>{"Loading2.In", "Loading2.Out"}));
    EXPECT_GT(raisedWhileEnabled, 5u) << "the two checks raise button notifications";

    gm.SetEnabled(false);
    EXPECT_EQ(raiseAll(), 5u);
    EXPECT_TRUE(links.calls.empty());
}

TEST_F(GameManagerTest, ConfettiNotificationPlaysTheCelebrationAndItsSound) {
    engine.AddService<platform::AudioSystem>();
    auto& confetti = GameObject::Create("Confetti").AddComponent<platform::ParticleSystem>();
    // The flag can only be set once the component exists, so Stop ends anything its creation may
    // have started.
    confetti.playOnAwake = false;
    confetti.Stop();
    auto& sound = GameObject::Create("ConfettiSound").AddComponent<platform::AudioSource>();
    sound.SetPlayOnAwake(false);
    sound.SetClip(platform::MakeClip("Cheer", std::vector<float>(44100, 0.1f)));
    LinkRecorder links;
    MakeController(links, [&](GameManager& g) {
        g.confetti = &confetti;
        g.confettiSound = &sound;
    });
    Frame();
    // Both must be silent after start-up, or the checks after the notification would prove
    // nothing.
    ASSERT_FALSE(confetti.IsPlaying());
    ASSERT_FALSE(sound.IsPlaying());
    GameplayEvents::Instance()->PlayConfetti();
    EXPECT_TRUE(confetti.IsPlaying());
    EXPECT_TRUE(sound.IsPlaying());
}

TEST_F(GameManagerTest, EnabledWithoutAHubLogsTheStartOrderProblem) {
    platform::Destroy(GameplayEvents::Instance()->GetGameObject());
    platform::CaptureLog log;
    // Created outside a build, the component is enabled inside AddComponent, so the error is
    // logged without stepping a frame.
    GameObject::Create("GameManager").AddComponent<GameManager>();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "GameplayEvents"));
}

// --- Purchase button checks ---

struct ButtonCheckCase {
    // Serves as the test name as well as the failure text, so it must be unique and hold only
    // characters gtest accepts in a name.
    const char* name;
    bool freeTile;
    int cash;
    // Stored through SetShowAddAgentButton. From 2 upwards a purse that is too small brings the
    // advert offer.
    int wins;
    // Expected notifications of the agent check, in the order raised. The list for the dino check
    // is derived from it.
    std::vector<std::string> agent;
    friend void PrintTo(const ButtonCheckCase& c, std::ostream* os) { *os << c.name; }
};

class GameManagerButtonCheck : public GameManagerTest, public ::testing::WithParamInterface<ButtonCheckCase> {};

TEST_P(GameManagerButtonCheck, RaisesTheButtonStateInOrder) {
    const ButtonCheckCase& c = GetParam();
    LinkRecorder links;
    GameManager& gm = MakeController(links);
    Frame();
    links.freeTile = c.freeTile;
    GameManager::SetStorageCash(c.cash);
    GameManager::SetAddATowerCost(100);
    GameManager::SetAddDTowerCost(100);
    GameManager::SetShowAddAgentButton(c.wins);

    HubRecorder hub(*GameplayEvents::Instance());
    gm.CheckAddATowerButton();
    EXPECT_EQ(hub.raised, c.agent);

    // The dino check is the same with the dino notifications.
    std::vector<std::string> dino;
    // Taken by copy because the replacement edits it. "OnAddATowerButtonEnabled" becomes
    // "OnAddDTowerButtonEnabled", and "OnDisableAgentTowerButtonRewarded" becomes
    // "OnDisableDinoTowerButtonRewarded".
    for (std::string name : c.agent) {
        for (auto [from, to] : {std::pair{"AddATower", "AddDTower"}, std::pair{"AgentTower", "DinoTower"}}) {
            if (auto at = name.find(from); at != std::string::npos) name.replace(at, std::string(from).size(), to);
        }
        dino.push_back(name);
    }
    hub.raised.clear();
    gm.CheckAddDTowerButton();
    EXPECT_EQ(hub.raised, dino);
}

// The price is 100 in every case, so 100 is enough and 99 is short. Without a free tile the purse
// part still runs: 99 with 2 wins raises OnEnableAgentTowerButtonRewarded after the first disable,
// so the disable raised last is what takes the offer back. Dropping it as a repeat would leave the
// advert on show.
INSTANTIATE_TEST_SUITE_P(
    States, GameManagerButtonCheck,
    ::testing::Values(
        ButtonCheckCase{"PurseCoversPrice", true, 150, 0,
                        {"OnAddATowerButtonEnabled", "OnDisableAgentTowerButtonRewarded", "OnAddATowerButtonInteractable"}},
        ButtonCheckCase{"PurseExactlyThePrice", true, 100, 5,
                        {"OnAddATowerButtonEnabled", "OnDisableAgentTowerButtonRewarded", "OnAddATowerButtonInteractable"}},
        ButtonCheckCase{"ShortAfterTwoWinsOffersTheAdvert", true, 99, 2,
                        {"OnAddATowerButtonEnabled", "OnEnableAgentTowerButtonRewarded", "OnAddATowerButtonNonInteractable"}},
        ButtonCheckCase{"ShortBeforeTwoWinsLeavesTheAdvertAlone", true, 99, 1,
                        {"OnAddATowerButtonEnabled", "OnAddATowerButtonNonInteractable"}},
        ButtonCheckCase{"NoFreeTileHidesBoth", false, 99, 2,
                        {"OnDisableAgentTowerButtonRewarded", "OnAddATowerButtonDisabled", "OnEnableAgentTowerButtonRewarded",
                         "OnAddATowerButtonNonInteractable", "OnDisableAgentTowerButtonRewarded"}},
        ButtonCheckCase{"NoFreeTileWithMoney", false, 500, 0,
                        {"OnDisableAgentTowerButtonRewarded", "OnAddATowerButtonDisabled", "OnDisableAgentTowerButtonRewarded",
                         "OnAddATowerButtonInteractable", "OnDisableAgentTowerButtonRewarded"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Counters and switches ---

TEST_F(GameManagerTest, TowerCountsFollowTheSideAndReset) {
    LinkRecorder links;
    GameManager& gm = MakeController(links);
    // True counts for the enemy and false for the player, so these three calls give 1 and 2.
    gm.AddTower(true);
    gm.AddTower(false);
    gm.AddTower(false);
    EXPECT_EQ(gm.EnemyTowers, 1);
    EXPECT_EQ(gm.PlayerTowers, 2);
    gm.AddTower(true);
    gm.RemoveTower(true);
    EXPECT_EQ(gm.EnemyTowers, 1);
    EXPECT_EQ(gm.PlayerTowers, 2);
    gm.RemoveTower(false);
    gm.RemoveTower(false);
    gm.RemoveTower(false);
    EXPECT_EQ(gm.PlayerTowers, -1) << "plain counters: nothing clamps them";
    gm.ResetTowerCount();
    EXPECT_EQ(gm.EnemyTowers, 0);
    EXPECT_EQ(gm.PlayerTowers, 0);
}

// A bare component is enough to stand in for the grabber, as only its enabled flag is looked at.
class Drag final : public platform::Component {};

TEST_F(GameManagerTest, GrabberSwitchAndReset) {
    Drag& drag = GameObject::Create("Grabber").AddComponent<Drag>();
    LinkRecorder links;
    GameManager& gm = MakeController(links, [&](GameManager& g) { g.grabber = &drag; });
    HubRecorder hub(*GameplayEvents::Instance());

    gm.DisableGrabber();
    EXPECT_FALSE(drag.IsEnabled());
    gm.SetFastForward(3);
    EXPECT_EQ(gm.FastForward, 3);
    EXPECT_TRUE(hub.raised.empty()) << "setting the speed factor announces nothing";

    // Gives the reset three things to undo: the speed factor of 3, the raised end flag and the
    // disabled grabber.
    gm.GameEndTriggered = true;
    gm.ResetGameManager();
    EXPECT_EQ(gm.FastForward, 1);
    EXPECT_FALSE(gm.GameEndTriggered);
    EXPECT_TRUE(drag.IsEnabled());
}

TEST_F(GameManagerTest, CanPlayRandomLevelOnlyOnceTheSequenceIsExhausted) {
    LinkRecorder links;
    GameManager& gm = MakeController(links);
    // Only the value 1 opens random levels. The 2 shows that the check is for equality and not for
    // any non-zero value.
    for (auto [stored, expected] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, false}}) {
        GameManager::SetReachedToMaxLevel(stored);
        EXPECT_EQ(gm.CanPlayRandomLevel(), expected) << stored;
    }
}

TEST_F(GameManagerTest, ClassEventsReachTheirSubscribers) {
    std::vector<int> wins;
    int owner = 0;
    GameManager::OnLevelComplete += {&owner, "Count", [&](int level) { wins.push_back(level); }};
    GameManager::OnLevelComplete.Invoke(4);
    // Owner and name identify the subscription, so no function is needed to remove it. The event
    // belongs to the class and outlives this test, while the callback refers to the local `wins`,
    // so it has to be removed before the test returns.
    GameManager::OnLevelComplete -= {&owner, "Count", nullptr};
    GameManager::OnLevelComplete.Invoke(5);
    EXPECT_EQ(wins, std::vector<int>{4});
}

}  // namespace
}  // namespace tarnhold::testing
