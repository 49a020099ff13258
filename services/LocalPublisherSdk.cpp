/*
 * Runs one advertisement or notice card at a time on game time and answers the caller through a
 * callback. The three methods that open a card first check that none is up, store the callback if
 * there is one and call Begin. Update then counts the time, and Finish ends the card, whether its
 * time ran out, CloseCard was called or the object is destroyed. They all share `_showing`:
 * anything but None means a card is running.
 */
#include "services/LocalPublisherSdk.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarnhold {

namespace {

constexpr const char* kPrivacyNotice =
    "Privacy and consent\nThe desktop edition shows its own cards in place of advertisements and shares "
    "nothing with advertisers.";

}  // namespace

LocalPublisherSdk& LocalPublisherSdk::Create(std::string name) {
    platform::Engine& engine = platform::Engine::Current();
    // Within one build the card is assigned before the SDK's Awake runs, which needs it to hook
    // `onClose`.
    engine.BeginBuild();
    platform::GameObject& root = platform::GameObject::Create(std::move(name));
    LocalPublisherSdk& sdk = root.AddComponent<LocalPublisherSdk>();
    sdk.card = &AdCard::Build(&root.GetTransform());
    engine.EndBuild();
    return sdk;
}

void LocalPublisherSdk::Awake() {
    if (PublisherSdk::HasInstance()) {
        // Only a live LocalPublisherSdk counts as taken; a test's stand-in is replaced.
        if (auto* other = dynamic_cast<LocalPublisherSdk*>(&PublisherSdk::Instance()); other && other != this) {
            platform::Log::Info("LocalPublisherSdk on '{}': one already runs; this one removes itself",
                                GetGameObject().GetName());
            platform::Destroy(GetGameObject());
            return;
        }
    }
    PublisherSdk::Install(*this);
    // Set only past the duplicate check, so a second SDK that removes itself does not uninstall
    // anything in its OnDestroy.
    _installed = true;
    platform::DontDestroyOnLoad(GetGameObject());
    if (AdCard* view = card.Get()) {
        platform::Ref<LocalPublisherSdk> self = this;
        view->onClose = [self] {
            if (LocalPublisherSdk* sdk = self.Get()) sdk->CloseCard();
        };
        view->Hide();
    }
}

void LocalPublisherSdk::OnDestroy() {
    // Uninstalled before Finish runs the pending callback, so a callback that asks
    // PublisherSdk::Instance() for another card no longer reaches this object.
    if (_installed) PublisherSdk::Uninstall(*this);
    _installed = false;
    if (_showing != CardKind::None) Finish(false);
}

void LocalPublisherSdk::ReportGameStarted(int levelNumber) {
    _lastStartedLevel = levelNumber;
    platform::Log::Info("Publisher: game started at level {}", levelNumber);
}

void LocalPublisherSdk::ReportGameFinished(bool won, int score) {
    platform::Log::Info("Publisher: game finished, {}, score {}", won ? "won" : "lost", score);
}

// The first rule that fails fills `whyNot` for the log. With `firstInterstitialLevel` at 4, level
// 3 is refused and level 4 goes on to the next rule.
bool LocalPublisherSdk::InterstitialAllowed(float delay, std::string& whyNot) const {
    if (_lastStartedLevel < firstInterstitialLevel) {
        whyNot = "level " + std::to_string(_lastStartedLevel) + " is below " + std::to_string(firstInterstitialLevel);
        return false;
    }
    if (_previousInterstitialShown) {
        whyNot = "the previous request showed one";
        return false;
    }
    // A delay of 0 means no spacing, while the default of -1 falls back to `interstitialInterval`:
    // at 30, a card closed at 100 s blocks requests until 130 s. Before any card has closed, the
    // stored time is minus infinity and this rule passes.
    const double spacing = delay >= 0.0f ? delay : interstitialInterval;
    if (platform::Time::GameTimeAsDouble() - _lastCardClosedAt < spacing) {
        whyNot = "the last card closed less than " + std::to_string(static_cast<int>(spacing)) + " s ago";
        return false;
    }
    return true;
}

bool LocalPublisherSdk::ShowInterstitial(std::function<void()> onClosed, float delay, bool force) {
    std::string whyNot;
    if (_showing != CardKind::None) {
        whyNot = "another card is up";
    } else if (!force && !InterstitialAllowed(delay, whyNot)) {
        // A skipped request breaks the run, so the next one may show again.
        _previousInterstitialShown = false;
    } else {
        // A forced card counts too: the next unforced request is refused and clears the flag, and
        // the one after that may show.
        _previousInterstitialShown = true;
        _onClosed = std::move(onClosed);
        platform::Log::Info("Publisher: interstitial shown");
        Begin(CardKind::Interstitial, interstitialSeconds, "Advertisement");
        return true;
    }
    platform::Log::Info("Publisher: no interstitial ({})", whyNot);
    // Reached only when no card was shown, so `onClosed` has not been moved away and runs before
    // this function returns.
    if (onClosed) onClosed();
    return false;
}

bool LocalPublisherSdk::ShowRewarded(std::function<void(bool)> onResult, std::string reward) {
    if (_showing != CardKind::None) {
        platform::Log::Info("Publisher: rewarded advertisement refused, another card is up");
        if (onResult) onResult(false);
        return false;
    }
    _onResult = std::move(onResult);
    const std::string earns = reward.empty() ? std::string("your reward") : reward;
    platform::Log::Info("Publisher: rewarded advertisement shown for {}", earns);
    Begin(CardKind::Rewarded, rewardedSeconds, "Watch to the end to earn " + earns);
    return true;
}

void LocalPublisherSdk::OpenSettingsScreen() {
    if (_showing != CardKind::None) {
        platform::Log::Info("Publisher: settings screen not opened, another card is up");
        return;
    }
    platform::Log::Info("Publisher: privacy and consent screen opened");
    // With an infinite duration the elapsed time never reaches the end, so Update leaves the card
    // up until it is closed. Begin also takes it as untimed and hides the progress bar.
    Begin(CardKind::Settings, std::numeric_limits<float>::infinity(), kPrivacyNotice);
}

void LocalPublisherSdk::Begin(CardKind kind, float duration, std::string text) {
    _showing = kind;
    _elapsed = 0.0f;
    if (kind == CardKind::Rewarded) ++_rewardedShown;
    // A card that ran no time would grant its reward in the frame it was asked for.
    _duration = std::max(duration, 0.01f);
    if (AdCard* view = card.Get()) view->Show(std::move(text), std::isfinite(duration));
}

void LocalPublisherSdk::Update() {
    if (_showing == CardKind::None) return;
    _elapsed += platform::Time::DeltaTime();
    // The last frame usually oversteps the duration, say 5.02 s of 5, hence the cap at 1.
    if (AdCard* view = card.Get()) view->SetProgress(std::min(_elapsed / _duration, 1.0f));
    if (_elapsed >= _duration) Finish(true);
}

void LocalPublisherSdk::CloseCard() {
    if (_showing == CardKind::None) return;
    // Closing a rewarded card by hand answers false; for the other kinds Finish does not use the
    // value.
    Finish(_showing != CardKind::Rewarded);
}

// State and callbacks are taken out of the members before anything is called. A callback may
// therefore start the next card at once, and its new `_showing` and callback are not wiped by the
// rest of this call.
void LocalPublisherSdk::Finish(bool ranToEnd) {
    const CardKind kind = std::exchange(_showing, CardKind::None);
    std::function<void()> onClosed = std::exchange(_onClosed, nullptr);
    std::function<void(bool)> onResult = std::exchange(_onResult, nullptr);
    // Closing any kind of card restarts the interstitial spacing, the settings screen included.
    // Without a current engine there is no game time to read, so 0 is stored.
    _lastCardClosedAt = platform::Engine::TryCurrent() ? platform::Time::GameTimeAsDouble() : 0.0;
    if (AdCard* view = card.Get()) view->Hide();
    switch (kind) {
        case CardKind::Rewarded:
            platform::Log::Info("Publisher: rewarded advertisement {}", ranToEnd ? "watched to the end" : "closed early");
            if (onResult) onResult(ranToEnd);
            break;
        case CardKind::Interstitial:
            platform::Log::Info("Publisher: interstitial closed");
            if (onClosed) onClosed();
            break;
        case CardKind::Settings:
            platform::Log::Info("Publisher: privacy and consent screen closed");
            break;
        case CardKind::None: break;
    }
}

}  // namespace tarnhold
