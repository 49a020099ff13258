#pragma once
// Where the framework's level flow hands a new win count when the game has an online leaderboard.
// The leaderboard (which stands above the kit) implements it; the flow asks the first active
// component that does, and with none the upload is skipped.

namespace Quorvel::Flow {

class IQvLeaderboardUploader {
public:
    virtual ~IQvLeaderboardUploader() = default;
    /// The player's score on the leaderboard is the framework's win count.
    virtual void UploadWinCount(int winCount) = 0;
};

}  // namespace Quorvel::Flow
