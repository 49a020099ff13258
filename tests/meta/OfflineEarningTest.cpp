// Offline earnings: the stored last active time, the payment at the next start, and its claim.

#include "game/GameManager.h"
#include "kit/ui/QvCostText.h"
#include "meta/offline/OfflineEarningPanel.h"
#include "meta/offline/QvOfflineEarningClaimButton.h"
#include "meta/offline/QvOfflineEarningManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/WallClock.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tarnhold::testing {
namespace {

using platform::WallClock;
using Quorvel::Systems::OfflineEarning::OfflineEarningPanel;
using Quorvel::Systems::OfflineEarning::QvOfflineEarningClaimButton;
using Quorvel::Systems::OfflineEarning::QvOfflineEarningManager;
using namespace std::chrono_literals;

constexpr const char* kKey = QvOfflineEarningManager::kLastActiveTimeKey;

class OfflineEarningTest : public ::testing::Test {
protected:
    OfflineEarningTest() {
        engine.AddService<platform::SettingsStore>();
        // A fixed instant keeps the arithmetic exact and away from summer-time changes.
        WallClock::Pin(*WallClock::ParseInvariant("06/15/2026 12:00:00"));
    }
    // The pinned clock is shared by the process and would otherwise leak into later tests.
    ~OfflineEarningTest() override { WallClock::Reset(); }

    QvOfflineEarningManager& Start() {
        // The object is active, so the manager wakes inside AddComponent and works out the payment
        // with its default fields. The stored time must be in place before this call.
        return platform::GameObject::Create("QvOfflineEarningManager").AddComponent<QvOfflineEarningManager>();
    }
    /// A manager woken the way a scene wakes it: `configure` sets its fields first.
    template <class Configure>
    QvOfflineEarningManager& StartWith(Configure configure) {
        auto& object = platform::GameObject::Create("QvOfflineEarningManager");
        // While the object is inactive, AddComponent does not wake the manager. That leaves room
        // to set fields, and SetActive(true) then wakes it with them.
        object.SetActive(false);
        auto& manager = object.AddComponent<QvOfflineEarningManager>();
        configure(manager);
        object.SetActive(true);
        return manager;
    }
    static void LeftHoursAgo(double hours) {
        // Steps the clock back, stores that moment as the departure and steps forward by the same
        // amount, so the current time ends unchanged. Negative hours store a time in the future:
        // -5 at 12:00 stores 17:00. The ratio of 3600 makes the double count hours.
        WallClock::Advance(-std::chrono::duration_cast<WallClock::Clock::duration>(std::chrono::duration<double, std::ratio<3600>>(hours)));
        platform::StoredSettings::SetString(kKey, WallClock::FormatInvariant(WallClock::Now()));
        WallClock::Advance(std::chrono::duration_cast<WallClock::Clock::duration>(std::chrono::duration<double, std::ratio<3600>>(hours)));
    }

    platform::Engine engine;
};

// offered is the exact amount the manager reports; paid is the whole number that reaches the
// stored cash.
struct AwayCase {
    double hours;
    float offered;
    int paid;
};
class OfflinePayment : public OfflineEarningTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(OfflinePayment, PaysRateTimesHoursCappedAndRoundedHalfToEven) {
    const AwayCase c = GetParam();
    // Starting from 10 instead of 0 shows that the claim adds to the cash and does not replace it.
    GameManager::SetStorageCash(10);
    LeftHoursAgo(c.hours);
    QvOfflineEarningManager& manager = Start();
    EXPECT_FLOAT_EQ(manager.OfflineEarning(), c.offered);
    manager.ClaimOfflineEarning();
    EXPECT_EQ(GameManager::StorageCash(), 10 + c.paid);
    EXPECT_EQ(manager.OfflineEarning(), 0.0f);
    manager.ClaimOfflineEarning();  // nothing waits any more
    EXPECT_EQ(GameManager::StorageCash(), 10 + c.paid);
}

// The default rate is 1 per hour and the cap is 100, so 250 hours offer 100. Under one full hour
// nothing is offered, even at 0.999. Halves go to the even neighbour: 2.5 pays 2 and 3.5 pays 4. A
// negative absence offers nothing.
INSTANTIATE_TEST_SUITE_P(Table, OfflinePayment,
                         ::testing::Values(AwayCase{0.5, 0.0f, 0}, AwayCase{0.999, 0.0f, 0}, AwayCase{1.0, 1.0f, 1},
                                           AwayCase{2.5, 2.5f, 2}, AwayCase{3.5, 3.5f, 4}, AwayCase{250.0, 100.0f, 100},
                                           AwayCase{-5.0, 0.0f, 0}));

TEST_F(OfflineEarningTest, ClockSetBackIsLoggedAndPaysNothing) {
    LeftHoursAgo(-5.0);
    // Must exist before Start, because the warning is logged while the manager wakes.
    platform::CaptureLog log;
    QvOfflineEarningManager& manager = Start();
    EXPECT_EQ(manager.OfflineEarning(), 0.0f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "after now"));
}

TEST_F(OfflineEarningTest, UnreadableStoredTimeIsLoggedAndPaysNothing) {
    // In turn: no date at all, month 13, a different date format, missing seconds, and bytes that
    // are not valid UTF-8.
    for (const char* text : {"yesterday", "13/01/2026 10:00:00", "2026-06-15T10:00:00", "06/15/2026 10:00", "\xff\xfe"}) {
        SCOPED_TRACE(text);
        platform::StoredSettings::SetString(kKey, text);
        platform::CaptureLog log;
        QvOfflineEarningManager& manager = Start();
        EXPECT_EQ(manager.OfflineEarning(), 0.0f);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "cannot be read"));
        // The manager is destroyed and a frame stepped so that the next round does not begin with
        // an earlier manager still present.
        platform::Destroy(manager.GetGameObject());
        engine.Step(1.0f / 60.0f);
    }
}

TEST_F(OfflineEarningTest, FirstRunPaysNothing) {
    // The store is empty here, so there is no departure to count from.
    EXPECT_EQ(Start().OfflineEarning(), 0.0f);
}

TEST_F(OfflineEarningTest, EditorRateAndCap) {
    LeftHoursAgo(10.0);
    QvOfflineEarningManager& manager = StartWith([](QvOfflineEarningManager& m) {
        m.baseEarningRate = 4.0f;
        m.maxEarnings = 30.0f;
    });
    // 10 hours at 4 per hour would be 40, which the cap cuts to 30. The direct calculation below
    // stays under the cap: 2 * 4 = 8.
    EXPECT_EQ(manager.OfflineEarning(), 30.0f);
    EXPECT_EQ(manager.CalculateEarnings(2.0f), 8.0f);
}

TEST_F(OfflineEarningTest, TestModePretendsTheDeparture) {
    QvOfflineEarningManager& manager = StartWith([](QvOfflineEarningManager& m) {
        // No departure is stored, so the 6 hours can come only from hoursPassed, at the default
        // rate of 1.
        m.testing = true;
        m.hoursPassed = 6.0f;
    });
    EXPECT_FLOAT_EQ(manager.OfflineEarning(), 6.0f);
}

TEST_F(OfflineEarningTest, LastActiveTimeIsWrittenOnBackgroundAndQuitOnly) {
    // Waking alone must not write the key, which the next check confirms.
    Start();
    EXPECT_FALSE(platform::StoredSettings::HasKey(kKey));
    engine.SetApplicationPause(false);  // resuming touches nothing
    EXPECT_FALSE(platform::StoredSettings::HasKey(kKey));
    engine.SetApplicationPause(true);
    EXPECT_EQ(platform::StoredSettings::GetString(kKey), "06/15/2026 12:00:00");
    // Moves the clock on so that the write at quit can be told from the one made on going to the
    // background: 12:00 plus 90 minutes is 13:30.
    WallClock::Advance(90min);
    engine.Quit();
    EXPECT_EQ(platform::StoredSettings::GetString(kKey), "06/15/2026 13:30:00");
}

TEST_F(OfflineEarningTest, OnePaymentPerStartEvenWithASecondManager) {
    LeftHoursAgo(5.0);
    QvOfflineEarningManager& first = Start();
    ASSERT_FLOAT_EQ(first.OfflineEarning(), 5.0f);
    first.ClaimOfflineEarning();
    // The clock has not moved and the first manager is still alive, so the absence of five hours
    // must not be paid twice. The first manager also remains the shared instance after a frame.
    QvOfflineEarningManager& second = Start();  // the scene loaded again
    EXPECT_EQ(second.OfflineEarning(), 0.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(&QvOfflineEarningManager::Instance(), &first);
}

// shown is the label's text, which must agree with the whole amount paid.
struct PanelCase {
    double hours;
    const char* shown;
    int paid;
};
class OfflinePanel : public OfflineEarningTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(OfflinePanel, ShowsWholeCoinsAndItsClaimButtonPays) {
    const PanelCase c = GetParam();
    GameManager::SetStorageCash(0);
    LeftHoursAgo(c.hours);
    auto& panelObject = platform::GameObject::Create("offlineEarningPanel");
    auto& label = platform::GameObject::Create("Amount", panelObject.GetTransform());
    // Added before QvCostText on the same object, as that component writes its amount into this
    // text.
    label.AddComponent<platform::Text>();
    auto& text = label.AddComponent<Quorvel::UI::QvCostText>();
    auto& claimObject = platform::GameObject::Create("OfflineEarningClaimButton", panelObject.GetTransform());
    auto& claim = claimObject.AddComponent<platform::Button>();
    claimObject.AddComponent<QvOfflineEarningClaimButton>();
    auto& panel = panelObject.AddComponent<OfflineEarningPanel>();
    panel.earningText = text;
    // Hidden only after it is fully built, so the check further down proves that the manager
    // opened it.
    panelObject.SetActive(false);

    // The panel has to be assigned before the manager wakes, since it is shown during waking, with
    // no frame stepped in between.
    StartWith([&panel](QvOfflineEarningManager& m) { m.offlineEarningPanel = panel; });

    ASSERT_TRUE(panelObject.IsActiveInHierarchy());
    EXPECT_EQ(text.text->GetText(), c.shown);
    // One click both closes the panel and pays, again without a frame.
    claim.Click();
    EXPECT_FALSE(panelObject.IsActiveInHierarchy());
    EXPECT_EQ(GameManager::StorageCash(), c.paid);
}

// The label uses the same rounding as the payment: 2.5 shows "2" and 3.5 shows "4", so players see
// exactly what they receive.
INSTANTIATE_TEST_SUITE_P(Table, OfflinePanel,
                         ::testing::Values(PanelCase{2.5, "2", 2}, PanelCase{3.5, "4", 4}, PanelCase{250.0, "100", 100}));

TEST_F(OfflineEarningTest, NoPanelUnderAnHour) {
    // Half an hour is below the one-hour minimum, so there is nothing to offer and the panel stays
    // hidden.
    LeftHoursAgo(0.5);
    auto& panelObject = platform::GameObject::Create("offlineEarningPanel");
    auto& panel = panelObject.AddComponent<OfflineEarningPanel>();
    panelObject.SetActive(false);
    StartWith([&panel](QvOfflineEarningManager& m) { m.offlineEarningPanel = panel; });
    EXPECT_FALSE(panelObject.IsActiveInHierarchy());
}

}  // namespace
}  // namespace tarnhold::testing
