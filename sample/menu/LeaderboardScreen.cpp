#include "sample/menu/Screens.h"

#include "kit/ui/QvUIManager.h"
#include "leaderboard/board/LeaderboardScreens.h"
#include "leaderboard/board/QvLeaderBoard.h"
#include "leaderboard/profile/QvUserData.h"
#include "platform/core/GameObject.h"
#include "sample/SampleUi.h"

namespace sample::menu {

using namespace ui;
using Quorvel::Systems::Leaderboard::QvLeaderBoard;
using Quorvel::Systems::Leaderboard::QvUserData;

void BuildLeaderboard(platform::Transform& canvas, Quorvel::UI::QvUIManager& ui) {
    Quorvel::Systems::Leaderboard::LeaderboardArt art;
    art.panel = RoundedRect({244, 246, 255, 255});
    art.button = RoundedRect({255, 255, 255, 255});
    art.userRow = RoundedRect({255, 226, 120, 255});
    art.nonUserRow = RoundedRect({255, 255, 255, 255});
    art.firstRankScore = Disc({255, 200, 40, 255});
    art.noFirstRankScore = Disc({200, 200, 210, 255});
    art.male = Disc({70, 120, 240, 255});
    art.female = Disc({235, 100, 170, 255});
    art.selection = RoundedRect({90, 200, 110, 255});
    Quorvel::Systems::Leaderboard::LeaderboardScreens screens = Quorvel::Systems::Leaderboard::BuildLeaderboardScreens(canvas, art);
    ui.leaderBoard = platform::Ref<Quorvel::UI::QvUIPanelBase>(screens.board.Get());

    // The flow opens the board; a player without a profile is asked for one on top of it. The
    // profile panel closes itself at once when a profile is already stored, so it can be opened
    // every time. Once it closes the board is fetched again, so the player's own row is marked.
    platform::Ref<QvUserData> profile = screens.profile;
    platform::Ref<QvLeaderBoard> board = screens.board;
    screens.board->onPanelEnable.Add([profile] {
        if (QvUserData* panel = profile.Get(); panel && !QvUserData::GetUserData()) panel->EnablePanel();
    });
    screens.profile->onPanelDisable.Add([board] {
        QvLeaderBoard* panel = board.Get();
        if (panel && panel->GetGameObject().IsActiveInHierarchy() && QvUserData::GetUserData()) panel->GetLeaderBoard(true);
    });

    // Where the framework flow hands the win count after each won level.
    platform::GameObject::Create("LeaderboardUploader", canvas).AddComponent<Quorvel::Systems::Leaderboard::QvLeaderboardUploader>();
}

}  // namespace sample::menu
