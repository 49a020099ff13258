#pragma once
// One row of the leaderboard panel: rank, name, score and gender icon, with a background that
// marks the player's own row and a score icon that marks rank 1.

#include "framework/events/QvGenderSelectionEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace Quorvel::Systems::Leaderboard {

class QvLeaderBoardDataRow : public platform::Component {
public:
    platform::Ref<platform::Text> userRank;
    platform::Ref<platform::Text> userName;
    platform::Ref<platform::Text> userScore;
    platform::Ref<platform::UiImage> rowBg;
    platform::Ref<platform::UiImage> userScoreIcon;
    platform::Ref<platform::UiImage> genderIcon;
    platform::Sprite userRowSprite;
    platform::Sprite nonUserRowSprite;
    platform::Sprite firstRankScoreSprite;
    platform::Sprite noFirstRankScoreSprite;
    platform::Sprite maleSprite;
    platform::Sprite femaleSprite;

    /// Rank 1 also gets the first-rank score icon; the text is the number shorthand.
    void SetRank(int rank);
    void SetName(const std::string& uName);
    /// The number shorthand (1500 shows 1.5K).
    void SetScore(int score);
    /// None and Male show the male icon, Female the female one; anything else throws
    /// std::out_of_range naming the parameter.
    void SetGender(Events::Gender gender);
    void ApplyUserBackground();
    void ApplyNonUserBackground();
    void ApplyFirstRankScoreIcon();
    void ApplyNoFirstRankScoreIcon();

    /// Whether the row shows the player's own background (for the state dump).
    bool IsUserRow() const { return _isUserRow; }

private:
    bool _isUserRow = false;
};

}  // namespace Quorvel::Systems::Leaderboard
