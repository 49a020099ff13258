/*
 * Records the calls it receives as text in `calls` and answers a Show call either inside the call
 * or later, from a slot that holds one callback. ShowInterstitial and ShowRewarded fill the slots,
 * CloseInterstitial and FinishRewarded empty them. Construction installs the object and
 * destruction puts back the one it replaced, so nested instances unwind like a stack.
 */
#include "services/TestPublisherSdk.h"

#include <utility>

namespace tarnhold {

TestPublisherSdk::TestPublisherSdk() {
    // Asked first because Instance() also answers when nothing is installed, and that fallback
    // must not be reinstalled later.
    if (PublisherSdk::HasInstance()) m_previous = &PublisherSdk::Instance();
    PublisherSdk::Install(*this);
}

TestPublisherSdk::~TestPublisherSdk() {
    PublisherSdk::Uninstall(*this);
    // If another SDK has taken over since, Uninstall did nothing and that one stays.
    if (m_previous && !PublisherSdk::HasInstance()) PublisherSdk::Install(*m_previous);
}

bool TestPublisherSdk::FinishRewarded(bool success) {
    // Emptied before the call, so a callback that requests again can be held.
    std::function<void(bool)> held = std::exchange(m_heldRewarded, nullptr);
    if (!held) return false;
    held(success);
    return true;
}

bool TestPublisherSdk::CloseInterstitial() {
    std::function<void()> held = std::exchange(m_heldInterstitial, nullptr);
    if (!held) return false;
    held();
    return true;
}

void TestPublisherSdk::ReportGameStarted(int levelNumber) { calls.push_back("started " + std::to_string(levelNumber)); }

void TestPublisherSdk::ReportGameFinished(bool won, int score) {
    calls.push_back(std::string("finished ") + (won ? "won " : "lost ") + std::to_string(score));
}

bool TestPublisherSdk::ShowInterstitial(std::function<void()> onClosed, float, bool) {
    calls.emplace_back("interstitial");
    if (interstitialShows && !m_heldInterstitial) {
        m_heldInterstitial = std::move(onClosed);
        return true;
    }
    if (onClosed) onClosed();
    return false;
}

bool TestPublisherSdk::ShowRewarded(std::function<void(bool)> onResult, std::string reward) {
    calls.emplace_back("rewarded");
    rewards.push_back(std::move(reward));
    if (rewardedAnswer == Answer::Hold && !m_heldRewarded) {
        m_heldRewarded = std::move(onResult);
        return true;
    }
    const bool success = rewardedAnswer == Answer::Success;
    if (onResult) onResult(success);
    return success;
}

void TestPublisherSdk::OpenSettingsScreen() { calls.emplace_back("settings"); }

}  // namespace tarnhold
