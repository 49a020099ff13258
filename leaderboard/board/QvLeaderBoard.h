#pragma once
// The leaderboard panel: each time it opens it fetches the ranked entries and fills its rows
// (rank, name without digits, score, gender icon), marking the player's own row. The rows are
// created on demand from a template and reused by position; a failed fetch leaves them as they were.
//
// UploadLeaderboardEntry is the framework flow's upload after each win (through
// QvLeaderboardUploader, which stays active while this panel is closed). UploadFakeData fills a
// fresh leaderboard with one entry per fake name, each under its own device identity.

#include "kit/flow/IQvLeaderboardUploader.h"
#include "kit/ui/QvUIPanel.h"
#include "leaderboard/board/QvLeaderBoardDataRow.h"
#include "leaderboard/profile/QvUserDataStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/LeaderboardClient.h"

#include <optional>
#include <string>
#include <vector>

namespace Quorvel::Systems::Leaderboard {

class QvLeaderBoard : public UI::QvUIPanel {
public:
    /// Sent as an entry's extra text: {"Gender": "Female"}.
    struct LeaderboardExtras {
        std::string Gender;
        std::string ToJson() const;
        /// Nothing when `text` is not an object with a string member "Gender".
        static std::optional<LeaderboardExtras> FromJson(std::string_view text);
    };

    bool ascendingOrder = false;
    /// Builds one row: an object with a QvLeaderBoardDataRow and a RectTransform.
    platform::Template leaderBoardDataRowTemplate;
    /// Container of the rows (QvLeaderBoardRowWindow lays them out).
    platform::Ref<platform::RectTransform> contentRt;
    /// Shown while a fetch is out.
    platform::Ref<platform::GameObject> loading;
    int maxEntries = 100;

    /// Fetches and fills the rows (the flag is not used).
    void GetLeaderBoard(bool show);
    /// Uploads the profile's entry with `score`; skipped without reachability or without a profile.
    static void UploadLeaderboardEntry(int score);
    /// Starts the routine that uploads every fake name with a random score from minScore to
    /// maxScore (both included). Needs an active panel.
    void UploadFakeData(int minScore, int maxScore);
    bool IsUploadingFakeData() const { return _fakeUploadRunning; }

    const std::vector<platform::Ref<QvLeaderBoardDataRow>>& Rows() const;
    /// The rows that show an entry of the latest fetches, in order (rows never emptied stay out).
    std::size_t FilledRowCount() const { return _filledRows; }

    /// The profile cached by the first fetch or upload that found one; tests and a fresh session
    /// drop it with ForgetCachedUserData.
    static const std::optional<QvUserDataStr>& CachedUserData() { return _userData; }
    static void ForgetCachedUserData() { _userData.reset(); }

    void OnEnable() override;

private:
    void Fill(const std::vector<platform::LeaderboardEntry>& entries);
    platform::Routine FakeDataRoutine(int minScore, int maxScore);
    static platform::LeaderboardClient* Client();
    static std::optional<std::string> PublicKey();

    std::optional<std::vector<platform::Ref<QvLeaderBoardDataRow>>> _dataRowArr;
    std::size_t _filledRows = 0;
    bool _fakeUploadRunning = false;
    static inline std::optional<QvUserDataStr> _userData;
};

/// Hands the framework flow's win count to QvLeaderBoard::UploadLeaderboardEntry. Lives on an
/// object that stays active (the flow looks for an active uploader).
class QvLeaderboardUploader : public platform::Component, public Flow::IQvLeaderboardUploader {
public:
    void UploadWinCount(int winCount) override { QvLeaderBoard::UploadLeaderboardEntry(winCount); }
};

}  // namespace Quorvel::Systems::Leaderboard
