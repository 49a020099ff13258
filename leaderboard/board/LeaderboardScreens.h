#pragma once
// Builds the profile panel and the leaderboard panel, the way a scene editor would lay them out,
// in canvas units of the 1080 x 1920 portrait reference. The game's scene and the tests build the
// very same screens through here.
//
// Named objects (for automation): profile panel "profilePanel" with "UsernameInput" (a TextField),
// "MaleButton", "FemaleButton", "SubmitButton" and the message "UsernameMessage"; leaderboard
// panel "leaderboardPanel" with "LeaderboardCloseButton", the busy indicator "LeaderboardLoading"
// and rows "LeaderboardRow" under "LeaderboardRows". Both panels start hidden.

#include "leaderboard/board/QvLeaderBoard.h"
#include "leaderboard/profile/QvUserData.h"
#include "leaderboard/profile/QvUsernameSelection.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/render/Image.h"
#include "platform/ui/TextField.h"

#include <string>

namespace Quorvel::Systems::Leaderboard {

struct LeaderboardArt {
    platform::Sprite panel;             ///< card behind each panel
    platform::Sprite button;            ///< face of the buttons and the name field
    platform::Sprite userRow;           ///< background of the player's own row
    platform::Sprite nonUserRow;        ///< background of every other row
    platform::Sprite firstRankScore;    ///< score icon of rank 1
    platform::Sprite noFirstRankScore;  ///< score icon of every other rank
    platform::Sprite male;
    platform::Sprite female;
    platform::Sprite selection;         ///< marks the chosen gender
};

/// Name of the row template BuildLeaderboardScreens registers.
inline constexpr const char* kLeaderboardRowTemplate = "LeaderboardRow";

struct LeaderboardScreens {
    platform::Ref<QvUserData> profile;
    platform::Ref<QvUsernameSelection> username;
    platform::Ref<platform::TextField> usernameInput;
    platform::Ref<QvLeaderBoard> board;
};

/// Builds both panels under `parent` (a canvas or an element filling it) and registers the row
/// template. Call inside a scene build, so Awake and OnEnable come after the fields are set.
LeaderboardScreens BuildLeaderboardScreens(platform::Transform& parent, const LeaderboardArt& art);

/// Shows at most kVisibleRows rows of the leaderboard, the window scrolled so that the player's
/// own row is in it; the rows above and below it are hidden.
class QvLeaderBoardRowWindow : public platform::Component {
public:
    static constexpr int kVisibleRows = 14;
    platform::Ref<QvLeaderBoard> board;
    void LateUpdate() override;
};

}  // namespace Quorvel::Systems::Leaderboard
