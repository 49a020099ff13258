#include "sample/menu/Screens.h"

#include "characters/manager/QvCharacterManager.h"
#include "framework/utilities/QvUtilities.h"
#include "kit/flow/QvFadePanel.h"
#include "kit/flow/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiImage.h"
#include "platform/web/LeaderboardClient.h"
#include "sample/SampleGame.h"
#include "sample/SampleSounds.h"
#include "sample/SampleUi.h"

namespace sample::menu {

namespace {

using namespace ui;
using Quorvel::Flow::QvGameManager;

constexpr glm::vec4 kSplashBackground{0.13f, 0.16f, 0.3f, 1.0f};

// The framework's own splash (QvSplash) hands straight over to the level. The sample shows its
// loading bar on the way, so after the same wait and fade it asks the game manager for the level
// through the "Loading" scene; the level itself still loads in the background, held back until
// the bar is full.
class SampleSplash final : public platform::Component {
public:
    float delayBeforeNextScene = 2.0f;    ///< game seconds the title stays
    float delayBeforeSceneSwitch = 0.2f;  ///< game seconds after the fade has begun
    platform::Ref<Quorvel::Flow::QvFadePanel> fadePanel;

    void Start() override { StartRoutine(Run()); }

private:
    platform::Routine Run() {
        using Quorvel::Utilities::QvUtilities;
        co_await QvUtilities::GetWaitForSeconds(delayBeforeNextScene);
        if (Quorvel::Flow::QvFadePanel* fade = fadePanel.Get()) fade->FadeIn(false);
        co_await QvUtilities::GetWaitForSeconds(delayBeforeSceneSwitch);
        QvGameManager& game = QvGameManager::Instance();
        game.LoadScene(game.GetCurrentLevel(), /*loadFromLoadingScene=*/true, /*asyncLoading=*/false, /*asyncScene=*/true);
    }
};

}  // namespace

void BuildSplashScene(platform::Scene&) {
    // The framework's persistent managers are made here, before any level asks for them, so that
    // they carry the sample's settings rather than the defaults of one made on demand.
    auto& game = platform::GameObject::Create("QvGameManager").AddComponent<QvGameManager>();
    game.maxLevels = kLevelCount;
    // After the last level the game manager picks one of the levels before it at random.
    game.minLevelAfterMaxLevels = 1;
    game.publicLeaderboardKey = kLeaderboardPublicKey;
    // The leaderboard is there when the program runs a leaderboard service for the game.
    game.SetHasLeaderboard(platform::Engine::Current().FindService<platform::LeaderboardClient>() != nullptr);

    auto& characters = platform::GameObject::Create("QvCharacterManager").AddComponent<Quorvel::Characters::QvCharacterManager>();
    characters.charactersDataPath = std::string(kCharactersFolder);

    BuildSampleSounds();

    MainCamera(kSplashBackground);
    platform::Transform& canvas = ScreenCanvas("SplashCanvas", 0);
    auto& panel = Fill("splashPanel", canvas);
    Image(panel, White(), kSplashBackground);
    Label(Rect("Title", panel.GetTransform(), kCentre, kCentre, {0.0f, -200.0f}, {1000.0f, 180.0f}), "TARGET RANGE", 120, kGold);
    Label(Rect("Subtitle", panel.GetTransform(), kCentre, kCentre, {0.0f, -60.0f}, {1000.0f, 80.0f}), "a sample of the framework kit", 48);
    Image(Rect("Target", panel.GetTransform(), kCentre, kCentre, {0.0f, 220.0f}, {260.0f, 260.0f}), Disc({220, 60, 60, 255}));
    Image(Rect("Ring", panel.GetTransform(), kCentre, kCentre, {0.0f, 220.0f}, {170.0f, 170.0f}), Disc({250, 250, 250, 255}));
    Image(Rect("Bull", panel.GetTransform(), kCentre, kCentre, {0.0f, 220.0f}, {80.0f, 80.0f}), Disc({220, 60, 60, 255}));

    auto& splash = panel.GetGameObject().AddComponent<SampleSplash>();
    splash.fadePanel = BuildFadePanel(ScreenCanvas("FadeCanvas", 100));
}

}  // namespace sample::menu
