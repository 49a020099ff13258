// The shop's coins for an advertisement: the card states what a claim pays, pays only a watched
// advertisement, and rests for a few minutes of wall-clock time, also across a restart.
#include "UiGameTestSupport.h"

#include "platform/storage/StoredSettings.h"
#include "ui/CoinOffer.h"

namespace tarnhold::testing {
namespace {

using platform::GameObject;

class CoinOfferTest : public UiGameTest {
protected:
    // Called by the tests and not by the constructor, because prices, purse and stored claim time
    // have to be in place before the offer comes up. The frame at the end lets the card write its
    // labels.
    CoinOffer& MakeOffer() {
        engine.BeginBuild();
        platform::Button& button = MakeButton("CoinOfferButton", {10, 10}, {300, 120});
        auto& offer = button.GetGameObject().AddComponent<CoinOffer>();
        offer.button = button;
        offer.rewardText = Element("Reward", {10, 200}).GetGameObject().AddComponent<platform::Text>();
        offer.stateText = Element("State", {10, 300}).GetGameObject().AddComponent<platform::Text>();
        // Wall-clock time stands still unless a test adds to now, so the countdown can be checked
        // to the second.
        offer.clock = [this] { return now; };
        engine.EndBuild();
        engine.StepFrames(1);
        return offer;
    }
    // In seconds. The claim time is stored as an int, and this value still fits below its limit of
    // 2147483647.
    std::int64_t now = 1'800'000'000;
};

struct RewardCase {
    int agentPrice;
    int dinoPrice;
    int reward;
};

class CoinOfferReward : public CoinOfferTest, public ::testing::WithParamInterface<RewardCase> {};

// Half the cheaper price is cut down to a multiple of ten and raised to 50 if below it. For 775
// and 1225 that is 387, then 380; for 25 it is 12, then 10, then 50. The largest int checks that
// nothing overflows on the way.
TEST_P(CoinOfferReward, IsHalfTheCheaperPriceInTensAndAtLeastFifty) {
    GameManager::SetAddATowerCost(GetParam().agentPrice);
    GameManager::SetAddDTowerCost(GetParam().dinoPrice);
    EXPECT_EQ(CoinOffer::Reward(), GetParam().reward);
}

INSTANTIATE_TEST_SUITE_P(Prices, CoinOfferReward,
                         ::testing::Values(RewardCase{25, 25, 50}, RewardCase{325, 25, 50}, RewardCase{775, 1225, 380},
                                           RewardCase{4825, 3625, 1810}, RewardCase{2147483647, 2147483647, 1073741820}));

TEST_F(CoinOfferTest, AWatchedAdvertisementPaysTheStatedCoinsThenTheOfferRests) {
    GameManager::SetAddATowerCost(775);
    GameManager::SetAddDTowerCost(1225);
    GameManager::SetStorageCash(10);
    CoinOffer& offer = MakeOffer();
    EXPECT_EQ(offer.rewardText->GetText(), "+380 coins");
    EXPECT_EQ(offer.stateText->GetText(), "WATCH AN AD");
    ASSERT_TRUE(offer.button->IsInteractable());

    Tap(*offer.button);
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"rewarded"});
    // The double answers at once, so the tap has already paid: 10 + 380 = 390.
    EXPECT_EQ(GameManager::StorageCash(), 390);
    EXPECT_FALSE(offer.button->IsInteractable());
    EXPECT_EQ(offer.stateText->GetText(), "NEXT IN 3:00");

    // A second press while it rests asks for nothing.
    Tap(*offer.button);
    EXPECT_EQ(sdk.calls.size(), 1u);
    // Of the 180 seconds 119 have now passed, which leaves 61 and shows the seconds padded to two
    // digits.
    now += CoinOffer::kCooldownSeconds - 61;
    engine.StepFrames(1);
    EXPECT_EQ(offer.stateText->GetText(), "NEXT IN 1:01");
    EXPECT_FALSE(offer.button->IsInteractable());
    now += 61;
    engine.StepFrames(1);
    EXPECT_TRUE(offer.button->IsInteractable());
    Tap(*offer.button);
    EXPECT_EQ(GameManager::StorageCash(), 770);
}

TEST_F(CoinOfferTest, AnAdvertisementCutShortPaysNothingAndLeavesTheOfferOpen) {
    GameManager::SetStorageCash(10);
    // Holding the answer keeps the offer waiting, so the state between tap and result can be
    // inspected.
    sdk.rewardedAnswer = TestPublisherSdk::Answer::Hold;
    CoinOffer& offer = MakeOffer();
    Tap(*offer.button);
    EXPECT_TRUE(offer.Waiting());
    EXPECT_FALSE(offer.button->IsInteractable()) << "one advertisement at a time";
    ASSERT_TRUE(sdk.FinishRewarded(false));
    engine.StepFrames(1);
    EXPECT_EQ(GameManager::StorageCash(), 10);
    EXPECT_TRUE(offer.button->IsInteractable());
    // No claim time was stored, so the refusal starts no rest.
    EXPECT_EQ(platform::StoredSettings::GetInt(CoinOffer::kClaimedAtKey, 0), 0);
}

TEST_F(CoinOfferTest, TheRestIsKeptInTheStoreAndAClockSetBackNeverLengthensIt) {
    platform::StoredSettings::SetInt(CoinOffer::kClaimedAtKey, static_cast<int>(now - 100));
    EXPECT_EQ(CoinOffer::SecondsLeft(now), CoinOffer::kCooldownSeconds - 100);
    EXPECT_EQ(CoinOffer::SecondsLeft(now + 1000), 0);
    // The claim now lies 99900 seconds in the future. Plain subtraction would leave 100080 seconds
    // to wait; the result is capped at one full rest of 180.
    EXPECT_EQ(CoinOffer::SecondsLeft(now - 100000), CoinOffer::kCooldownSeconds);
    // Built after the claim time was stored, as after a restart, so the card must come up resting
    // with 180 - 100 = 80 seconds left.
    CoinOffer& offer = MakeOffer();
    EXPECT_FALSE(offer.button->IsInteractable());
    EXPECT_EQ(offer.stateText->GetText(), "NEXT IN 1:20");
}

}  // namespace
}  // namespace tarnhold::testing
