#pragma once
// TestPublisherSdk: a publisher SDK whose answers the test chooses. It installs itself as
// PublisherSdk::Instance() for its lifetime (and puts back the one it replaced), and writes every
// call into `calls`, in order:
//   "started <level>", "finished won|lost <score>", "interstitial", "rewarded", "settings".
//
// Answers:
//   rewardedAnswer      Success / Failure answer inside the call; Hold keeps the callback until
//                       FinishRewarded(bool).
//   interstitialShows   false: the close callback comes inside the call (nothing shown);
//                       true: it is kept until CloseInterstitial().
// While one callback is held, a second request is answered at once (rewarded: false; interstitial:
// closed). A held callback is handed out once; a second Finish/Close does nothing. Callbacks still held
// when the stand-in is destroyed are dropped, so a test sees exactly what it released.

#include "services/PublisherSdk.h"

#include <functional>
#include <string>
#include <vector>

namespace tarnhold {

class TestPublisherSdk final : public IPublisherSdk {
public:
    enum class Answer { Success, Failure, Hold };

    TestPublisherSdk();
    ~TestPublisherSdk() override;
    TestPublisherSdk(const TestPublisherSdk&) = delete;
    TestPublisherSdk& operator=(const TestPublisherSdk&) = delete;

    Answer rewardedAnswer = Answer::Success;
    bool interstitialShows = false;
    std::vector<std::string> calls;
    /// The reward text of every rewarded request, in order.
    std::vector<std::string> rewards;

    bool HasHeldRewarded() const { return static_cast<bool>(m_heldRewarded); }
    bool HasHeldInterstitial() const { return static_cast<bool>(m_heldInterstitial); }
    /// Answers the held rewarded request; false when none is held.
    bool FinishRewarded(bool success);
    /// Closes the held interstitial; false when none is held.
    bool CloseInterstitial();

    void ReportGameStarted(int levelNumber) override;
    void ReportGameFinished(bool won, int score) override;
    bool ShowInterstitial(std::function<void()> onClosed, float delay = -1.0f, bool force = false) override;
    bool ShowRewarded(std::function<void(bool success)> onResult, std::string reward = {}) override;
    void OpenSettingsScreen() override;

private:
    IPublisherSdk* m_previous = nullptr;
    std::function<void(bool)> m_heldRewarded;
    std::function<void()> m_heldInterstitial;
};

}  // namespace tarnhold
