#pragma once
// LocalPublisherSdk: the publisher SDK of the desktop game. It needs no network: advertisements
// are short cards in the game's own interface (AdCard), run in game time, so headless runs,
// scenarios and the bot go through the same flow and timing as a player does.
//
//   rewarded      the card states the reward up front and runs `rewardedSeconds`; the reward
//                 (success) is granted only when it has run to its end. Pressing close before
//                 that is a refusal (failure). A request while another card is up fails at once.
//   interstitial  the card closes by itself after `interstitialSeconds` (close ends it early).
//                 A request is answered at once, without a card, when
//                   - the last reported level number is below `firstInterstitialLevel`,
//                   - the previous interstitial request showed a card (never two in a row),
//                   - less than the spacing has passed since the last card closed (game seconds:
//                     the call's `delay` when >= 0, else `interstitialInterval`),
//                   - another card is up.
//                 `force` skips every rule but the last.
//   reports       game start and finish are written to the log.
//   settings      the privacy and consent screen is the card with the privacy notice; it stays
//                 until closed.
//
// Callbacks run once each, after the card is hidden, so a callback may ask for the next card.
// If the SDK goes away while a card is up, the pending callback still comes (rewarded: false).
//
// Place it on a root object of the first scene (Create does that, with its card); it keeps its
// object across scene loads and installs itself as PublisherSdk::Instance(). A second one,
// from a later scene, removes itself.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "services/AdCard.h"
#include "services/PublisherSdk.h"

#include <functional>
#include <limits>
#include <string>

namespace tarnhold {

class LocalPublisherSdk final : public platform::Component, public IPublisherSdk {
public:
    enum class CardKind { None, Interstitial, Rewarded, Settings };

    /// A root object with the SDK and, below it, its card.
    static LocalPublisherSdk& Create(std::string name = "PublisherSdk");

    /// Draws the cards; without one the SDK keeps the same timing, invisibly.
    platform::Ref<AdCard> card;
    /// Game seconds a rewarded card runs before its reward is granted (> 0).
    float rewardedSeconds = 5.0f;
    /// Game seconds an interstitial card stays before closing by itself (> 0).
    float interstitialSeconds = 3.0f;
    /// No interstitial while the last level number reported as started is below this.
    int firstInterstitialLevel = 4;
    /// Game seconds between the close of one card and the next interstitial.
    float interstitialInterval = 30.0f;

    // --- IPublisherSdk ---
    void ReportGameStarted(int levelNumber) override;
    void ReportGameFinished(bool won, int score) override;
    bool ShowInterstitial(std::function<void()> onClosed, float delay = -1.0f, bool force = false) override;
    bool ShowRewarded(std::function<void(bool success)> onResult, std::string reward = {}) override;
    void OpenSettingsScreen() override;

    /// The card up now, if any.
    CardKind Showing() const { return _showing; }
    /// Game seconds the current card has run.
    float Elapsed() const { return _elapsed; }
    /// Rewarded cards begun since the SDK woke.
    int RewardedShown() const { return _rewardedShown; }
    /// Ends the current card as if its close button was pressed.
    void CloseCard();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Begin(CardKind kind, float duration, std::string text);
    /// Hides the card and delivers its callback; `ranToEnd` decides a rewarded card's answer.
    void Finish(bool ranToEnd);
    bool InterstitialAllowed(float delay, std::string& whyNot) const;

    CardKind _showing = CardKind::None;
    float _elapsed = 0.0f;
    float _duration = 0.0f;
    std::function<void()> _onClosed;
    std::function<void(bool)> _onResult;
    int _lastStartedLevel = 0;
    int _rewardedShown = 0;
    bool _previousInterstitialShown = false;
    double _lastCardClosedAt = -std::numeric_limits<double>::infinity();
    bool _installed = false;
};

}  // namespace tarnhold
