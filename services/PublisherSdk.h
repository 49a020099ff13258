#pragma once
// The publisher SDK as the game sees it: battle start and finish reports, interstitial and
// rewarded advertisements, and the SDK's own privacy and consent screen.
//
// The game never creates or configures the SDK; it reaches the one installed instance through
// PublisherSdk::Instance(). The desktop game installs LocalPublisherSdk, tests install
// TestPublisherSdk. With nothing installed, Instance() answers like an SDK that has no
// advertisement to show (and says so in the log once), so the game's flow never stalls.
//
// What every caller relies on, whatever the implementation:
//   - each callback handed in comes exactly once;
//   - ShowInterstitial's callback comes when the advertisement closes, or at once (inside the
//     call) when none is shown;
//   - ShowRewarded's callback says true only when the advertisement ran to its end; false (at
//     once when nothing is ready) means no reward;
//   - the boolean answers of the Show calls are informative only; the game does not wait on them.
// Callbacks may run inside the Show call or frames later, so they must reach game objects
// through Ref, never through pointers captured at the call.
//
// Main thread only.

#include <functional>
#include <string>

namespace tarnhold {

class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;

    /// A battle started at the given level number (what the player sees).
    virtual void ReportGameStarted(int levelNumber) = 0;
    /// A battle ended; the game always passes score 0.
    virtual void ReportGameFinished(bool won, int score) = 0;
    /// `delay` -1 means the SDK's own spacing; `force` skips that spacing. True when a card is
    /// being shown.
    virtual bool ShowInterstitial(std::function<void()> onClosed, float delay = -1.0f, bool force = false) = 0;
    /// `reward` states what watching to the end earns ("a free tower"); shown up front when the
    /// SDK presents one. True when an advertisement is being shown.
    virtual bool ShowRewarded(std::function<void(bool success)> onResult, std::string reward = {}) = 0;
    /// The SDK's privacy and consent screen.
    virtual void OpenSettingsScreen() = 0;
};

/// The single global instance.
class PublisherSdk {
public:
    /// The installed SDK, else a stand-in that shows nothing: interstitials close at once,
    /// rewarded requests fail at once, reports are only logged.
    static IPublisherSdk& Instance();
    static bool HasInstance() { return s_installed != nullptr; }
    /// Makes `sdk` the instance (replacing any other); it must call Uninstall before it dies.
    static void Install(IPublisherSdk& sdk);
    /// Removes `sdk` if it is the instance; a no-op otherwise.
    static void Uninstall(IPublisherSdk& sdk);

private:
    static inline IPublisherSdk* s_installed = nullptr;
};

}  // namespace tarnhold
