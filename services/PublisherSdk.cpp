/*
 * Keeps the pointer to the publisher SDK in use and hands out a fallback while none is installed.
 * The fallback logs reports, shows no card and runs a request's callback before returning, so the
 * caller's flow goes on.
 */
#include "services/PublisherSdk.h"

#include "platform/log/Log.h"

namespace tarnhold {

namespace {

// Answers like an SDK with an empty advertisement inventory, so a scene that forgot to place the
// SDK still finishes every battle and every rewarded request.
class AbsentPublisherSdk final : public IPublisherSdk {
public:
    void ReportGameStarted(int levelNumber) override {
        Warn();
        platform::Log::Info("Publisher (absent): game started at level {}", levelNumber);
    }
    void ReportGameFinished(bool won, int score) override {
        Warn();
        platform::Log::Info("Publisher (absent): game finished, {}, score {}", won ? "won" : "lost", score);
    }
    bool ShowInterstitial(std::function<void()> onClosed, float, bool) override {
        Warn();
        if (onClosed) onClosed();
        return false;
    }
    bool ShowRewarded(std::function<void(bool)> onResult, std::string) override {
        Warn();
        if (onResult) onResult(false);
        return false;
    }
    void OpenSettingsScreen() override { Warn(); }

private:
    // The flag lives in the single static fallback, so the warning is logged once, however many
    // calls arrive.
    void Warn() {
        if (m_warned) return;
        m_warned = true;
        platform::Log::Warning("Publisher SDK: none is installed; advertisements are never shown and "
                               "rewarded requests fail");
    }
    bool m_warned = false;
};

}  // namespace

// Ask again for each use instead of keeping the reference: an earlier result may be the fallback,
// or an SDK that has been uninstalled since.
IPublisherSdk& PublisherSdk::Instance() {
    if (s_installed) return *s_installed;
    static AbsentPublisherSdk absent;
    return absent;
}

// Replaces whatever was installed and takes no ownership, so an SDK has to uninstall itself before
// it is destroyed.
void PublisherSdk::Install(IPublisherSdk& sdk) { s_installed = &sdk; }

// Clears the pointer only if it still names this SDK, so one that was replaced can go away without
// removing its successor.
void PublisherSdk::Uninstall(IPublisherSdk& sdk) {
    if (s_installed == &sdk) s_installed = nullptr;
}

}  // namespace tarnhold
