#pragma once
// Whether this game has an online leaderboard. The framework's game manager answers it (its
// HasLeaderboard property); QvUIManager asks the first active component that implements this, and
// with none there is no leaderboard.

namespace Quorvel::UI {

class IQvLeaderboardHost {
public:
    virtual ~IQvLeaderboardHost() = default;
    virtual bool HasLeaderboard() const = 0;
};

}  // namespace Quorvel::UI
