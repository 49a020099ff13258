#include "content/Leaderboard.h"

#include "content/Widgets.h"
#include "content/art/Sprites.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/flow/QvFlowButtons.h"
#include "kit/flow/QvGameManager.h"
#include "kit/ui/QvUIManager.h"
#include "leaderboard/board/LeaderboardScreens.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/LeaderboardClient.h"


namespace tarnhold::content {

namespace {

using namespace Quorvel;
using Systems::Leaderboard::QvLeaderBoard;
using Systems::Leaderboard::QvUserData;

// Above the HUD and its result panels, below the loading panel's canvas order of nothing: the
// leaderboard is only opened from the main panel.
constexpr int kLeaderboardCanvasOrder = 5;

bool HasLeaderboardService() {
    return platform::Engine::Current().FindService<platform::LeaderboardClient>() != nullptr;
}

// The framework's level flow opens and closes the leaderboard on the leaderboard buttons and
// uploads the win count after each framework win (the adapter makes every won battle one). What
// the game adds: a player without a profile gets the profile panel on top of the leaderboard, and
// the leaderboard is fetched again once the profile is there, so the player's row is marked.
class LeaderboardFlow : public platform::Component, public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    platform::Ref<QvUserData> profile;
    platform::Ref<QvLeaderBoard> board;

    void OnEnable() override {
        _connections.Listen<Events::QvUIButtonEvent>(this);
        if (QvUserData* panel = profile.Get()) {
            platform::Ref<LeaderboardFlow> self(this);
            _connections.Connect(panel->onPanelDisable, [self] {
                if (LeaderboardFlow* flow = self.Get()) flow->OnProfileClosed();
            });
        }
    }
    void OnDisable() override { _connections.Clear(); }

    void OnQvEvent(Events::QvUIButtonEvent e) override {
        auto* button = dynamic_cast<Flow::QvLeaderboardButton*>(e.ButtonType.Get());
        if (!button || button->ActivationType != Core::QvConstants::Enums::ActivationType::Enable) return;
        if (QvUserData::GetUserData()) return;
        if (QvUserData* panel = profile.Get()) panel->EnablePanel();
    }

private:
    void OnProfileClosed() {
        QvLeaderBoard* panel = board.Get();
        if (panel && panel->GetGameObject().IsActiveInHierarchy() && QvUserData::GetUserData()) panel->GetLeaderBoard(true);
    }

    Core::QvSubscriptions _connections;
};

Systems::Leaderboard::LeaderboardArt Art() {
    Systems::Leaderboard::LeaderboardArt art;
    art.panel = art::PanelSprite({244, 246, 255, 255}, {70, 80, 120, 255});
    art.button = art::RoundedRect({255, 255, 255, 255}, {150, 150, 170, 255});
    art.userRow = art::RoundedRect({255, 226, 120, 255}, {200, 150, 30, 255});
    art.nonUserRow = art::RoundedRect({255, 255, 255, 255}, {190, 195, 215, 255});
    art.firstRankScore = art::StarSprite();
    art.noFirstRankScore = art::CoinSprite();
    art.male = art::RoundedRect({70, 120, 240, 255}, {30, 60, 160, 255});
    art.female = art::RoundedRect({235, 100, 170, 255}, {160, 40, 110, 255});
    art.selection = art::RoundedRect({90, 200, 110, 255}, {40, 140, 60, 255});
    return art;
}

}  // namespace

void BuildLeaderboardButton(platform::Transform& mainPanel, platform::AudioSource& click) {
    using namespace widgets;
    // Top left, under the quests button and in its style: the right edge holds the speed control.
    auto& rect = Rect("LeaderboardButton", mainPanel, {0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 420.0f}, {150.0f, 150.0f});
    auto& button = Button(rect, {130, 95, 210, 255});
    Image(Rect("Icon", rect.GetTransform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 14.0f}, {80.0f, 80.0f}), art::CoinSprite())
        .SetRaycastTarget(false);
    Label(Rect("Caption", rect.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -8.0f}, {150.0f, 44.0f}), "RANKING", 28);
    platform::Ref<platform::AudioSource> sound(click);
    button.AddListener([sound] {
        if (platform::AudioSource* s = sound.Get()) s->Play();
    });
    auto& leaderboardButton = rect.GetGameObject().AddComponent<Flow::QvLeaderboardButton>();
    leaderboardButton.ActivationType = Core::QvConstants::Enums::ActivationType::Enable;
    if (!HasLeaderboardService()) rect.GetGameObject().SetActive(false);
}

void BuildLeaderboard() {
    auto& game = platform::GameObject::Create("QvGameManager").AddComponent<Flow::QvGameManager>();
    game.publicLeaderboardKey = kLeaderboardPublicKey;
    game.SetHasLeaderboard(HasLeaderboardService());

    platform::GameObject& object = platform::Canvas::CreateScaled("LeaderboardCanvas", kLeaderboardCanvasOrder).GetGameObject();

    Systems::Leaderboard::LeaderboardScreens screens = Systems::Leaderboard::BuildLeaderboardScreens(object.GetTransform(), Art());
    auto& ui = object.AddComponent<UI::QvUIManager>();
    ui.leaderBoard = platform::Ref<UI::QvUIPanelBase>(screens.board.Get());
    object.AddComponent<Systems::Leaderboard::QvLeaderboardUploader>();
    auto& flow = object.AddComponent<LeaderboardFlow>();
    flow.profile = screens.profile;
    flow.board = screens.board;
}

}  // namespace tarnhold::content
