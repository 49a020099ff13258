/*
 * Exercises the parts around a level one at a time: level definitions read from JSON, the
 * environment scene swap, the loading bar, the transition overlay, the level number displays and
 * the creation markers. Most tests build a small engine with only the objects they need, then step
 * it by fixed frame times so that fills and delays can be worked out beforehand. The environment
 * and scene switch fixtures register scene builders that run on load, and these builders fill the
 * pointers the tests use later. Anything a builder reads must therefore be set before its scene is
 * loaded.
 */
#include "game/GameTestSupport.h"
#include "levels/EnvironmentManager.h"
#include "levels/LevelCreationHelper.h"
#include "levels/LevelInfo.h"
#include "levels/LevelNumberInfo.h"
#include "levels/LevelSo.h"
#include "levels/Loading.h"
#include "levels/Loading2.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tarnhold::testing {
namespace {

using platform::GameObject;

// Derived from the path the compiler saw for this source, so the data folder has to be reachable
// under that path when the tests run.
const std::filesystem::path kDataRoot = std::filesystem::path(__FILE__).parent_path() / "data";

// --- Level definitions from JSON ---

class LevelSoTest : public ::testing::Test {
protected:
    // The resource root is shared by the whole process. The old one is saved in the initialiser
    // list, before the body replaces it, and the destructor puts it back so that later tests do
    // not read from this data folder.
    LevelSoTest() : m_previousRoot(platform::Resources::Root()) { platform::Resources::SetRoot(kDataRoot); }
    ~LevelSoTest() override { platform::Resources::SetRoot(m_previousRoot); }

private:
    std::filesystem::path m_previousRoot;
};

TEST_F(LevelSoTest, ReadsEveryFieldAndKeepsDefaultsForWhatIsMissing) {
    const auto levels = platform::Resources::LoadAll<LevelSo>("Levels Data/");
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(levels.size(), 2u);
    const LevelSo& first = *levels[0];
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.environmentId, 2);
    EXPECT_EQ(first.skyBoxColor, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(first.fogColor, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    const std::vector<TileInfo> tiles = {TileInfo(1, false, TowerType::AgentTower, 1),
                                         TileInfo(2, false, TowerType::DinoTower, 2),
                                         TileInfo(3, true, TowerType::AgentTower, 0)};
    EXPECT_EQ(first.tiles, tiles);

    // This level shows the defaults: a sky colour of all zeros and fifteen tiles numbered from 1,
    // so the tile at index i has number i + 1.
    const LevelSo& second = *levels[1];
    EXPECT_EQ(second.id, 2);
    EXPECT_EQ(second.environmentId, 1);
    EXPECT_EQ(second.skyBoxColor, glm::vec4(0.0f));
    ASSERT_EQ(second.tiles.size(), 15u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(second.tiles[i], TileInfo(i + 1, true, TowerType::AgentTower, 1));
}

TEST_F(LevelSoTest, ABadFileIsRejectedNamingItsMemberAndTheOthersLoad) {
    // Capturing starts before the load, since the errors are logged while the files are read.
    platform::CaptureLog log;
    const auto levels = platform::Resources::LoadAll<LevelSo>("Broken Levels/");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]->id, 5);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Bad colour.json"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "fogColor"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Bad tower kind.json"));
    // The member path counts tiles from zero, so this names the second tile of the list.
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "tiles[1].towerType"));
}

TEST(LevelSoFormatTest, WritesWhatItReads) {
    LevelSo level;
    level.id = 9;
    level.environmentId = 3;
    level.fogColor = {0.1f, 0.2f, 0.3f, 0.4f};
    // Index 4 holds tile number 5, which keeps the numbering in line with the default list while
    // the other values differ from it.
    level.tiles[4] = TileInfo(5, false, TowerType::DinoTower, 3);
    const LevelSo back = LevelSo::FromJson(level.ToJson());
    EXPECT_EQ(back.id, 9);
    EXPECT_EQ(back.environmentId, 3);
    EXPECT_EQ(back.fogColor, level.fogColor);
    EXPECT_EQ(back.tiles, level.tiles);
    // Resetting has to undo the changed tile as well, so the list is compared with the defaults as
    // a whole.
    level.ResetData();
    EXPECT_EQ(level.tiles, LevelSo::DefaultTiles());
}

// --- Environments ---

class EnvironmentManagerTest : public ::testing::Test {
protected:
    // Sets up three scenery scenes and the gameplay scene that carries the manager. The scene name
    // is captured by value because the builder runs long after the loop variable is gone.
    EnvironmentManagerTest() {
        for (const char* name : {"Fields", "Caves", "Stray"})
            engine.Scenes().Register(name, [name](platform::Scene&) { GameObject::Create(std::string(name) + " scenery"); });
        engine.Scenes().Register("Tarnhold", [this](platform::Scene&) {
            environments = &GameObject::Create("EnvironmentManager").AddComponent<EnvironmentManager>();
            // Ids 0 and 1 share the scene "Fields", which lets the tests tell the treatment of the
            // id from that of the scene. Only id 2 has an icon.
            environments->environments = {{0, "Fields", {}}, {1, "Fields", {}}, {2, "Caves", {icon}}};
        });
        // Runs the builder above, which sets environments; before this line the pointer is still
        // null.
        engine.Scenes().LoadScene("Tarnhold");
    }
    /// Runs the swap the way the level loader does and reports whether it ended within the call.
    bool Swap(int id) {
        // Whether the routine ended within the call is read before any frame is stepped. After
        // that it gets at most 20 frames of 0.02 s, or 0.4 s, and a swap still running then fails
        // the test instead of hanging it.
        const platform::RoutineHandle swap = environments->StartRoutine(environments->LoadEnvironment(id));
        const bool atOnce = !environments->IsRoutineRunning(swap);
        for (int i = 0; i < 20 && environments->IsRoutineRunning(swap); ++i) engine.Step(0.02f);
        EXPECT_FALSE(environments->IsRoutineRunning(swap));
        return atOnce;
    }
    // Gives 0 for a scene that is not loaded. Comparing handles shows whether a scene was kept or
    // loaded anew, which its name alone cannot show.
    int HandleOf(const char* scene) {
        platform::Scene* loaded = engine.Scenes().GetSceneByName(scene);
        return loaded ? loaded->GetHandle() : 0;
    }

    platform::Engine engine;
    // Initialised before the constructor body runs, so the scene builder can already put it into
    // the record for id 2.
    std::shared_ptr<platform::Image> icon = std::make_shared<platform::Image>(1, 1);
    EnvironmentManager* environments = nullptr;
};

TEST_F(EnvironmentManagerTest, TheEnvironmentAlreadyLoadedIsNeitherUnloadedNorReloaded) {
    Swap(1);
    const int handle = HandleOf("Fields");
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(Swap(1));
    engine.Step(0.02f);
    // An unchanged handle proves that the same scene instance is still there. The extra frame
    // before it gives a delayed unload the chance to show.
    EXPECT_EQ(HandleOf("Fields"), handle);
}

TEST_F(EnvironmentManagerTest, IdZeroIsNeverTakenAsLoaded) {
    Swap(0);
    const int first = HandleOf("Fields");
    // Asking for id 0 twice gives a new instance, unlike id 1 in the test above, so a caller must
    // not count on a repeated request for 0 being free.
    Swap(0);
    EXPECT_NE(HandleOf("Fields"), first);
    EXPECT_NE(HandleOf("Fields"), 0);
}

TEST_F(EnvironmentManagerTest, ASwapUnloadsEverySceneButTheGameplayScene) {
    Swap(1);
    // This scene is added behind the manager's back and has no record, yet the swap must still
    // remove it.
    engine.Scenes().LoadScene("Stray", platform::LoadSceneMode::Additive);
    Swap(2);
    ASSERT_EQ(engine.Scenes().SceneCount(), 2);
    EXPECT_EQ(engine.Scenes().GetSceneAt(0)->GetName(), "Tarnhold");
    EXPECT_EQ(engine.Scenes().GetSceneAt(1)->GetName(), "Caves");
    EXPECT_EQ(environments->CurrentEnvironment().sceneName, "Caves");
}

TEST_F(EnvironmentManagerTest, AnUnknownIdIsLoggedOnceAndCountsAsLoaded) {
    Swap(1);
    platform::CaptureLog log;
    // The failed request ends at once and leaves "Fields" loaded, but 7 is still remembered as the
    // last id. That is why the second request below finds nothing to do and logs nothing.
    EXPECT_TRUE(Swap(7));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no environment record with id 7"));
    EXPECT_NE(HandleOf("Fields"), 0);
    log.Clear();
    EXPECT_TRUE(Swap(7));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(environments->LastLoadedEnvironmentId(), 7);
}

TEST_F(EnvironmentManagerTest, LookUpsAnswerNothingForAnUnknownId) {
    EXPECT_EQ(environments->GetEnvironmentIcon(2).image, icon);
    // An unknown id gives an unset icon and an empty name rather than an error, so callers have to
    // check for both.
    EXPECT_FALSE(environments->GetEnvironmentIcon(5).IsSet());
    EXPECT_EQ(environments->GetEnvironmentNameById(2), "Caves");
    EXPECT_EQ(environments->GetEnvironmentNameById(5), std::nullopt);
}

// --- Loading bar ---

TEST(LoadingTest, TheBarClosesItsGapBySpeedTimesFrameTimeAndCountsAsFullAtNinetyNinePercent) {
    platform::Engine engine;
    auto& image = GameObject::Create("Bar").AddComponent<platform::UiImage>();
    auto& bar = GameObject::Create("LoadingPanel").AddComponent<Loading>();
    bar.lightImg = &image;
    float expected = 0.0f;
    int frames = 0;
    // The frame cap keeps a bar that never fills from looping for ever.
    while (!bar.LoadingComplete() && frames < 100) {
        engine.Step(0.01f);
        ++frames;
        // Each frame closes 5% of what is left: 0.05 after the first frame, 0.0975 after the
        // second. The gap shrinks but would never reach zero, hence the threshold.
        expected += (1.0f - expected) * 0.05f;
        // Past 0.99 the bar jumps to exactly 1, so the computed curve is only compared below that
        // point.
        if (expected < 0.99f) {
            EXPECT_NEAR(bar.Fill(), expected, 1e-5f);
            EXPECT_FALSE(bar.LoadingComplete());
        }
    }
    EXPECT_EQ(frames, 90);  // 0.95^90 < 0.01 <= 0.95^89
    EXPECT_EQ(bar.Fill(), 1.0f);
    EXPECT_EQ(image.GetFillAmount(), 1.0f);

    // Showing the panel again restarts the bar.
    bar.GetGameObject().SetActive(false);
    bar.GetGameObject().SetActive(true);
    EXPECT_FALSE(bar.LoadingComplete());
    EXPECT_EQ(image.GetFillAmount(), 0.0f);

    bar.fillingSpeed = 200.0f;  // 200 x 0.01 s >= 1: full in one frame
    engine.Step(0.01f);
    EXPECT_TRUE(bar.LoadingComplete());
}

// A start-up scene whose loading bar may switch to the gameplay scene. The builder copies switches
// into the bar when the scene loads, so a test that wants it off must change it before calling
// LoadScene.
class SceneSwitchTest : public ::testing::Test {
protected:
    SceneSwitchTest() {
        engine.Scenes().Register("Tarnhold", [](platform::Scene&) { GameObject::Create("Battlefield"); });
        engine.Scenes().Register("Startup", [this](platform::Scene&) {
            bar = &GameObject::Create("LoadingPanel").AddComponent<Loading>();
            bar->fillingSpeed = 1.0f;  // about 4.6 s to full
            bar->sceneSwitch = switches;
            bar->sceneName = "Tarnhold";
        });
    }
    std::string Active() { return engine.Scenes().GetActiveScene().GetName(); }

    platform::Engine engine;
    // Stays null until the "Startup" scene has been built.
    Loading* bar = nullptr;
    bool switches = true;
};

TEST_F(SceneSwitchTest, SwitchesOnceTheLoadAndTheBarAreReadyAndTwoSecondsMorePassed) {
    engine.Scenes().LoadScene("Startup");
    double fullAt = -1.0;
    while (Active() == "Startup" && platform::Time::GameTime() < 20.0f) {
        engine.Step(0.02f);
        // Notes the first frame in which the bar is full. The test on fullAt comes first, so once
        // the time is known the bar is not read again, which matters because the switch replaces
        // the scene it lives in.
        if (fullAt < 0.0 && bar && bar->LoadingComplete()) fullAt = platform::Time::GameTimeAsDouble();
    }
    ASSERT_EQ(Active(), "Tarnhold");
    // At speed 1 the gap falls to a hundredth after about 4.6 s; a time below 4 s would mean the
    // bar was not filled by elapsed time.
    ASSERT_GT(fullAt, 4.0);
    const double switchedAt = platform::Time::GameTimeAsDouble();
    EXPECT_GE(switchedAt - fullAt, 2.0);
    // The upper bound leaves ten frames of 0.02 s for the switch to take effect after the two
    // seconds are over.
    EXPECT_LT(switchedAt - fullAt, 2.2);
    EXPECT_NE(engine.FindObjectByName("Battlefield"), nullptr);
}

TEST_F(SceneSwitchTest, WithoutTheSwitchTheStartUpSceneStays) {
    switches = false;
    engine.Scenes().LoadScene("Startup");
    // Ten seconds is well beyond the 4.6 s fill plus the 2 s wait, so a switch would have happened
    // by now.
    engine.StepSeconds(10.0f, 0.02f);
    EXPECT_TRUE(bar->LoadingComplete());
    EXPECT_EQ(Active(), "Startup");
}

// --- Transition overlay ---

TEST(Loading2Test, EachCallHidesAfterItsOwnDelayAndEarlierHidesStayPending) {
    platform::Engine engine;
    auto controller = std::make_shared<platform::AnimatorController>("Overlay");
    // The overlay steers its animator through this integer; the tests read it back as 1 after In
    // and 2 after Out.
    controller->AddInt("AnimationId");
    controller->AddState("Idle", {"Idle", 1.0f, true});
    GameObject& object = GameObject::Create("Loading2");
    auto& image = object.AddComponent<platform::UiImage>();
    image.SetEnabled(false);
    auto& animator = object.AddComponent<platform::Animator>();
    animator.SetController(controller);
    auto& overlay = object.AddComponent<Loading2>();
    overlay.animator = &animator;
    // The object starts hidden with its image off, so the checks after In prove that the call
    // turns both on.
    object.SetActive(false);

    overlay.In();
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_TRUE(image.IsEnabled());
    EXPECT_EQ(animator.GetInteger(Loading2::AnimationId()), 1);
    // In was called at 0 s and Out comes at 0.5 s, so with a delay of 1 s their hides fall due at
    // 1.0 s and 1.5 s.
    engine.StepSeconds(0.5f, 0.01f);
    overlay.Out();
    EXPECT_EQ(animator.GetInteger("AnimationId"), 2);
    engine.StepSeconds(0.52f, 0.01f);  // the first hide falls due
    // At 1.02 s the hide started by In has switched the image off, although Out is only about half
    // a second old. Out does not cancel it. Only the image goes; the object stays active.
    EXPECT_FALSE(image.IsEnabled());
    EXPECT_EQ(animator.GetInteger("AnimationId"), 2);
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_FLOAT_EQ(overlay.Delay(), 1.0f);
}

// --- Level number displays ---

class LevelDisplayTest : public GameTest {
protected:
    LevelDisplayTest() { MakeHub(); }
    platform::Text& Label(const std::string& name) {
        return platform::RectTransform::Create(name).GetGameObject().AddComponent<platform::Text>();
    }
};

TEST_F(LevelDisplayTest, NumberLabelShowsThePrefixAndTheNumberWithoutASpace) {
    auto& info = GameObject::Create("LevelNumber").AddComponent<LevelNumberInfo>();
    info.text = &Label("Number");
    GameManager::SetCurrentLevelNumber(12);
    GameplayEvents::Instance()->UpdateLevelInfo();
    EXPECT_EQ(info.text->GetText(), "Level-12");
    // A disabled label no longer follows the event, so it keeps the number it showed last.
    info.SetEnabled(false);
    GameManager::SetCurrentLevelNumber(13);
    GameplayEvents::Instance()->UpdateLevelInfo();
    EXPECT_EQ(info.text->GetText(), "Level-12");
}

TEST_F(LevelDisplayTest, LevelStripShowsNumbersOnlyWhenTheyChangeButAlwaysResetsItsFill) {
    GameObject& object = platform::RectTransform::Create("LevelInfo").GetGameObject();
    auto& current = object.AddComponent<platform::Text>();
    auto& info = object.AddComponent<LevelInfo>();
    info.nextLevelTxt = &Label("Next");
    info.fillingImage = &platform::RectTransform::Create("Fill").GetGameObject().AddComponent<platform::UiImage>();
    GameManager::SetCurrentLevelNumber(3);
    GameplayEvents::Instance()->UpdateLevelInfo();
    // The fill goes back to 0.15 within the event call, while the two numbers need frames to pass
    // before they appear.
    EXPECT_FLOAT_EQ(info.fillingImage->GetFillAmount(), 0.15f);
    engine.StepFrames(2);  // the first frame only finds the label on its own object
    EXPECT_EQ(current.GetText(), "3");
    EXPECT_EQ(info.nextLevelTxt->GetText(), "4");

    // A marker text shows whether the label is written again. The level number is still 3, so the
    // marker must survive, while the changed fill must return to 0.15.
    current.SetText("kept");
    info.fillingImage->SetFillAmount(0.7f);
    GameplayEvents::Instance()->UpdateLevelInfo();
    engine.StepFrames(3);
    EXPECT_EQ(current.GetText(), "kept");
    EXPECT_FLOAT_EQ(info.fillingImage->GetFillAmount(), 0.15f);

    info.FillImage();
    engine.StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(info.fillingImage->GetFillAmount(), 1.0f);
}

// --- Level-creation markers ---

TEST(LevelCreationHelperTest, HidesItselfAndShowsItsTextureWithoutTouchingTheMaterial) {
    platform::Engine engine;
    auto material = std::make_shared<platform::Material>();
    GameObject& marker = GameObject::Create("Marker");
    auto& renderer = marker.AddComponent<platform::MeshRenderer>();
    renderer.SetSharedMaterial(material);
    auto& helper = marker.AddComponent<LevelCreationHelper>();
    // Adding the component is enough to hide the marker. The texture is applied below while the
    // object is inactive, so that call must not depend on it being shown.
    EXPECT_FALSE(marker.IsActiveSelf());
    helper.tex = std::make_shared<platform::Image>(2, 2);
    helper.ApplyTexture();
    // The texture goes into this renderer's own property block. The shared material keeps none, so
    // other objects using the same material would not change their look.
    EXPECT_EQ(renderer.PropertyBlock().GetTexture(platform::ShaderProperty::BaseMap()), helper.tex);
    EXPECT_EQ(LevelCreationHelper::BaseMap(), platform::Shader::PropertyToID("_BaseMap"));
    EXPECT_EQ(renderer.GetSharedMaterial(), material);
    EXPECT_EQ(material->GetTexture(platform::ShaderProperty::BaseMap()), nullptr);
}

}  // namespace
}  // namespace tarnhold::testing
