/*
 * Supplies a fixture whose constructor registers scene builders by name; the game itself is built
 * only when a test calls StartGame. The builder for "Tarnhold" fills the fixture's raw pointers,
 * so they are null before that, and the helpers that use them need StartGame first. A test then
 * moves time on with Frame, Run or FinishLoad, decides battles through the controller, and reads
 * the outcome from the components, the event recorder or the settings store. The resource root is
 * shared by the process, so the constructor points it at the generated levels and the destructor
 * puts the old one back.
 */
#pragma once
// A small gameplay scene for the level, environment and outcome tests: the real controller, hub,
// HUD, level loader, environment manager, loading bar and overlay, wired the way the game's scene
// builder wires them, with three tiny environment scenes and generated level files.
//
// What the scene leaves out: towers and units. A battle is decided the way a destroyed tower
// decides it, by the side's tower count reaching 0 and GameCompleteCheck being called.

#include "game/GameManager.h"
#include "game/GameTestSupport.h"
#include "game/GameplayEvents.h"
#include "battlefield/EnemyBase.h"
#include "levels/EnvironmentManager.h"
#include "levels/LevelManager.h"
#include "levels/LevelSo.h"
#include "levels/Loading.h"
#include "levels/Loading2.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/data/Json.h"
#include "platform/data/Random.h"
#include "platform/data/Resources.h"
#include "platform/input/InputService.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "services/TestPublisherSdk.h"
#include "ui/AgentTowerButton.h"
#include "ui/BattleButton.h"
#include "ui/DinoTowerButton.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace tarnhold::testing {

/// Stands in for the drag-and-drop component: only its enabled flag matters here.
class DragStandIn final : public platform::Component {};

// Sets both how many level files are written and the loader's maxLevelId, so the loader's limit
// matches the files that exist.
inline constexpr int kMaxLevel = 7;
// Step for Frame, Run and Press. FinishLoad's limit of 1000 frames is ten seconds only at this
// value.
inline constexpr float kFrame = 0.01f;
// The order matters: index i becomes environment id i + 1, so id 1 is Meadow. The same strings are
// registered as scene names, which is how an environment entry leads to its scene.
inline const char* const kEnvironmentScenes[] = {"Meadow", "Dunes", "Tundra"};

/// Level `id`: environment (id % 3) + 1, its own sky colour, an agent tower of level `id` on tile 1.
inline LevelSo MakeLevel(int id) {
    LevelSo level;
    level.id = id;
    // Level 1 gives environment 2, level 2 gives 3 and level 3 gives 1, so two consecutive levels
    // never share an environment and each step to the next level needs a scene change.
    level.environmentId = id % 3 + 1;
    // Red grows with the id, from 0.1 at level 1 to 0.7 at level 7, so a test can tell from the
    // colour which level was applied. The fog does the same with blue.
    level.skyBoxColor = {0.1f * static_cast<float>(id), 0.2f, 0.3f, 1.0f};
    level.fogColor = {0.5f, 0.4f, 0.1f * static_cast<float>(id), 1.0f};
    level.tiles[0] = TileInfo(1, false, TowerType::AgentTower, id);
    return level;
}

/// A folder holding levels 1..kMaxLevel, written once per process.
inline std::filesystem::path GeneratedLevelsRoot() {
    // The static is initialised by the first call, which writes the files; later calls only return
    // the path.
    static const std::filesystem::path root = [] {
        // The process id keeps test processes that run at the same time from writing into each
        // other's folder.
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tarnhold-levels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Levels Data");
        for (int id = 1; id <= kMaxLevel; ++id) {
            // The stream is a temporary, so each file is flushed and closed at the end of this
            // statement, before the next one is opened.
            std::ofstream(dir / "Levels Data" / ("Level " + std::to_string(id) + ".json"))
                << platform::WriteJson(MakeLevel(id).ToJson(), platform::JsonFormat::Indented);
        }
        return dir;
    }();
    return root;
}

class LevelSceneTest : public GameTest {
protected:
    LevelSceneTest() {
        engine.AddService<platform::InputService>();
        engine.AddService<platform::UiSystem>();
        engine.AddService<platform::RenderSystem>();
        // A fixed seed makes random choices repeat from run to run.
        platform::Random::InitState(20261223);
        // Must be read before SetRoot replaces it, or the destructor would have nothing to
        // restore.
        m_previousRoot = platform::Resources::Root();
        platform::Resources::SetRoot(GeneratedLevelsRoot());
        hub = &MakeHub();
        // Built on the hub, so the hub has to exist first. It is in place before any scene is
        // loaded and can therefore record events from the very start of the game.
        recorder = std::make_unique<HubRecorder>(*hub);
        for (const char* name : kEnvironmentScenes) {
            // The name is captured by value because the loop variable is gone when the scene is
            // built; the pointer stays valid since it refers to a string literal.
            engine.Scenes().Register(name, [name](platform::Scene&) {
                platform::GameObject::Create(std::string(name) + " scenery");
            });
        }
        engine.Scenes().Register("Tarnhold", [this](platform::Scene&) { BuildGameplay(); });
    }
    ~LevelSceneTest() override {
        // Released while the hub and the inherited engine still exist, because the recorder was
        // built on the hub.
        recorder.reset();
        platform::Resources::SetRoot(m_previousRoot);
    }

    /// Loads the gameplay scene; the controller starts (InIt) in the first frame.
    void StartGame() {
        engine.Scenes().LoadScene("Tarnhold");
        Frame();
    }
    void Frame() { engine.Step(kFrame); }
    void Run(float seconds) { engine.StepSeconds(seconds, kFrame); }
    /// Frames until the level load has finished (at most ten seconds of them).
    void FinishLoad() {
        // Stops as soon as the load ends and steps no frame at all if none is running, so the load
        // must already have begun when this is called.
        for (int i = 0; i < 1000 && levels->IsLoading(); ++i) Frame();
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_FALSE(levels->IsLoading());
    }
    /// The enemy side loses its last tower; the routine is run past the result panel until the
    /// overlay has cleared.
    void WinBattle() {
        // The count has to be 0 before the check is called, as the check decides the battle from
        // it.
        gm->EnemyTowers = 0;
        gm->GameCompleteCheck();
        // About 310 frames of 0.01 s.
        Run(3.1f);
    }
    /// A win, then Home, then the next level's load to its end.
    void WinAndGoHome() {
        WinBattle();
        // Calls the controller directly, so the button and the input path are not covered here;
        // pressing homeButton covers those.
        gm->Home();
        FinishLoad();
    }
    bool Raised(std::string_view name) const {
        // Looks for the exact name anywhere in the recorded list, so it says nothing about how
        // often or in what order events came.
        return std::find(recorder->raised.begin(), recorder->raised.end(), name) != recorder->raised.end();
    }
    /// The centre of a control on screen, where a finger presses it.
    void Press(const platform::Component& control) {
        // The rectangle must be on the control's own object; parents and children are not
        // searched.
        const auto* rect = control.GetComponent<platform::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const glm::vec2 at = platform::UiSystem::ScreenCentreOf(*rect);
        auto& input = engine.GetService<platform::InputService>();
        // Both events are queued at the same point before any frame runs, which makes a press
        // without movement. The two frames that follow let the UI handle it.
        input.QueuePointerDown(at);
        input.QueuePointerUp(at);
        engine.StepFrames(2, kFrame);
    }
    /// Every stored key with its value as text, to compare the store before and after.
    std::string StoredSettingsSnapshot() const {
        auto& store = engine.GetService<platform::SettingsStore>();
        std::string out;
        for (const std::string& key : store.Keys()) {
            // The type of a stored value is not known here, so each key is read as all three
            // types, with -7 and "-" as fallbacks. to_string prints a float with six decimals, so
            // smaller changes do not show.
            out += key + "=" + std::to_string(platform::StoredSettings::GetInt(key, -7)) + "/" +
                   std::to_string(platform::StoredSettings::GetFloat(key, -7.0f)) + "/" +
                   platform::StoredSettings::GetString(key, "-") + ";";
        }
        return out;
    }
    std::vector<std::string> LoadedScenes() {
        std::vector<std::string> names;
        // Follows the engine's own scene order, so tests can see which environment scenes are
        // loaded beside the gameplay scene.
        for (int i = 0; i < engine.Scenes().SceneCount(); ++i) names.push_back(engine.Scenes().GetSceneAt(i)->GetName());
        return names;
    }

    TestPublisherSdk sdk;
    GameplayEvents* hub = nullptr;
    std::unique_ptr<HubRecorder> recorder;
    // Set by the scene builder.
    GameManager* gm = nullptr;
    // The components belong to the scene, not to the fixture. A pointer is good only while the
    // scene that set it is loaded, and building the scene again overwrites it.
    UIManager* ui = nullptr;
    LevelManager* levels = nullptr;
    EnvironmentManager* environments = nullptr;
    Loading* loading = nullptr;
    Loading2* overlay = nullptr;
    EnemyBase* enemyBase = nullptr;
    DragStandIn* drag = nullptr;
    platform::Camera* camera = nullptr;
    platform::Button* homeButton = nullptr;
    // icons[i] belongs to environment id i + 1. The fixture shares ownership, so a test can
    // compare the HUD's image with these by identity.
    std::shared_ptr<platform::Image> icons[3];

private:
    static platform::RectTransform& Element(const std::string& name, platform::Transform& parent, glm::vec2 min,
                                            glm::vec2 max) {
        platform::RectTransform& rect = platform::RectTransform::Create(name, &parent);
        rect.SetAnchors(min, max);
        // With no extra size the rectangle is just the area between its anchors, which are
        // fractions of the parent. Equal anchors, as for clickingHand, give a point without size.
        rect.SetSizeDelta({0.0f, 0.0f});
        return rect;
    }
    static platform::GameObject& Panel(const std::string& name, platform::Transform& parent, bool active) {
        platform::RectTransform& rect = Element(name, parent, {0, 0}, {1, 1});
        rect.GetGameObject().AddComponent<platform::UiImage>();
        rect.GetGameObject().SetActive(active);
        return rect.GetGameObject();
    }
    platform::Button& ButtonOn(const std::string& name, platform::Transform& parent, glm::vec2 min, glm::vec2 max) {
        platform::RectTransform& rect = Element(name, parent, min, max);
        rect.GetGameObject().AddComponent<platform::UiImage>();
        // The button shares its object with the RectTransform, which Press relies on to find where
        // to touch.
        return rect.GetGameObject().AddComponent<platform::Button>();
    }

    // Runs each time the scene is loaded. Views come first and the controller last, because the
    // controller is handed pointers to all the others. Fields are filled in after AddComponent,
    // which works because the controller starts only in the first frame.
    void BuildGameplay() {
        platform::GameObject& cameraObject = platform::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<platform::Camera>();

        platform::GameObject& canvasObject = platform::GameObject::Create("HUD");
        canvasObject.AddComponent<platform::Canvas>();
        platform::Transform& hud = canvasObject.GetTransform();

        ui = &platform::GameObject::Create("UIManager").AddComponent<UIManager>();
        platform::GameObject& mainPanel = Panel("mainPanel", hud, true);
        ui->mainPanel = &mainPanel;
        platform::Button& battle = ButtonOn("BattleButton", mainPanel.GetTransform(), {0.3f, 0.8f}, {0.7f, 0.9f});
        ui->battleButton = &battle.GetGameObject().AddComponent<BattleButton>();
        // The AgentTowerButton component sits on a holder without a button of its own; the Button
        // it controls is a sibling under mainPanel. Hiding the holder would therefore not hide the
        // button. The dino pair is built the same way.
        auto& agent = Element("AgentTowerButtonHolder", mainPanel.GetTransform(), {0, 0}, {1, 1}).GetGameObject();
        ui->agentTowerButton = &agent.AddComponent<AgentTowerButton>();
        ui->agentTowerButton->button = &ButtonOn("AgentTowerButton", mainPanel.GetTransform(), {0.05f, 0.65f}, {0.45f, 0.75f});
        auto& dino = Element("DinoTowerButtonHolder", mainPanel.GetTransform(), {0, 0}, {1, 1}).GetGameObject();
        ui->dinoTowerButton = &dino.AddComponent<DinoTowerButton>();
        ui->dinoTowerButton->button = &ButtonOn("DinoTowerButton", mainPanel.GetTransform(), {0.55f, 0.65f}, {0.95f, 0.75f});
        ui->agentTowerButtonRewarded = &Panel("agentTowerButtonRewarded", mainPanel.GetTransform(), false);
        ui->dinoTowerButtonRewarded = &Panel("dinoTowerButtonRewarded", mainPanel.GetTransform(), false);
        platform::RectTransform& hand = Element("clickingHand", hud, {0.5f, 0.5f}, {0.5f, 0.5f});
        hand.GetGameObject().SetActive(false);
        ui->clickingHand = &hand.GetGameObject();
        ui->draggingHand = &Panel("draggingHand", hud, false);
        // Makes a point without size, offset from the centre of the HUD, that serves only as a
        // position.
        const auto placeholder = [&](const char* name, glm::vec2 at) {
            platform::RectTransform& rect = Element(name, hud, {0.5f, 0.5f}, {0.5f, 0.5f});
            rect.SetAnchoredPosition(at);
            return &rect;
        };
        ui->battleButtonPos = placeholder("battleButtonPos", {0, 300});
        ui->agentTowerButtonPos = placeholder("agentTowerButtonPos", {-150, 200});
        ui->dinoTowerButtonPos = placeholder("dinoTowerButtonPos", {150, 200});

        platform::GameObject& complete = Panel("levelCompletePanel", hud, false);
        ui->levelCompletePanel = &complete;
        // A child of the result panel, so it is active only while that panel is shown.
        homeButton = &ButtonOn("HomeButton", complete.GetTransform(), {0.3f, 0.6f}, {0.7f, 0.7f});
        ui->levelCompletePanelWithRewardSys = &Panel("levelCompletePanelWithRewardSys", hud, false);
        ui->levelFailedPanel = &Panel("levelFailedPanel", hud, false);

        platform::GameObject& loadingPanel = Panel("loadingPanel", hud, false);
        ui->loadingPanel = &loadingPanel;
        // Sits on the panel itself, which starts hidden, so the component is inactive until the
        // panel is enabled.
        loading = &loadingPanel.AddComponent<Loading>();
        auto& bar = Element("LoadingBar", loadingPanel.GetTransform(), {0.1f, 0.8f}, {0.9f, 0.82f})
                        .GetGameObject()
                        .AddComponent<platform::UiImage>();
        // A filled image can be drawn in part, which a progress bar needs.
        bar.SetType(platform::UiImage::Type::Filled);
        loading->lightImg = &bar;

        auto image = [&](const char* name) {
            auto& img = Element(name, hud, {0, 0}, {0.1f, 0.1f}).GetGameObject().AddComponent<platform::UiImage>();
            img.SetType(platform::UiImage::Type::Filled);
            return &img;
        };
        ui->progressLevelImage = image("progressLevelImage");
        ui->currentEnvironmentIcon = image("currentEnvironmentIcon");
        ui->nextEnvironmentIcon = image("nextEnvironmentIcon");

        platform::RectTransform& overlayRect = Element("Loading2", hud, {0, 0}, {1, 1});
        // Only the image is off. The object stays active so that Loading2 can run and turn the
        // overlay on when asked.
        overlayRect.GetGameObject().AddComponent<platform::UiImage>().SetEnabled(false);
        overlay = &overlayRect.GetGameObject().AddComponent<Loading2>();

        environments = &platform::GameObject::Create("EnvironmentManager").AddComponent<EnvironmentManager>();
        for (int i = 0; i < 3; ++i) {
            icons[i] = std::make_shared<platform::Image>(2, 2);
            // Ids count from 1 to match environmentId in MakeLevel, which yields 1 to 3.
            environments->environments.push_back({i + 1, kEnvironmentScenes[i], platform::Sprite{icons[i]}});
        }
        levels = &platform::GameObject::Create("LevelManager").AddComponent<LevelManager>();
        levels->maxLevelId = kMaxLevel;
        enemyBase = &platform::GameObject::Create("EnemyBase").AddComponent<EnemyBase>();
        drag = &platform::GameObject::Create("Grabber").AddComponent<DragStandIn>();

        gm = &platform::GameObject::Create("GameManager").AddComponent<GameManager>();
        gm->levelManager = levels;
        gm->environmentManager = environments;
        gm->uiManager = ui;
        gm->loading = loading;
        gm->loading2 = overlay;
        gm->enemyBase = enemyBase;
        gm->grabber = drag;
        // Has to equal the number of entries in kEnvironmentScenes.
        gm->maxEnvironmentId = 3;
        // These links read the pointers through the fixture when called, so they reach the
        // components of the latest scene built.
        gm->links.loadLevel = [this](int id) { levels->LoadLevel(id); };
        gm->links.enableLoadingPanel = [this] { ui->EnableLoadingPanel(); };
        gm->links.enableMainPanel = [this] { ui->EnableMainPanel(); };
        gm->links.disableMainPanel = [this] { ui->DisableMainPanel(); };
        // Does nothing, so this link writes nothing to the settings store.
        gm->links.saveDefaultData = [] {};
        // The scene has no battlefield tiles to ask, so the answer is fixed: there is room for a
        // tower.
        gm->links.hasEmptyTile = [] { return true; };
        gm->links.loading2In = [this] { overlay->In(); };
        gm->links.loading2Out = [this] { overlay->Out(); };
        homeButton->AddListener([this] { gm->Home(); });
    }

    std::filesystem::path m_previousRoot;
};

}  // namespace tarnhold::testing
