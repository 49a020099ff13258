// The leaderboard of the shipped game on a fresh installation: the embedded service, the profile
// panel's checks, and the player's row after two won battles.
#include "GameFixture.h"

#include "platform/core/GameObject.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/LeaderboardClient.h"

namespace tarnhold::e2e {
namespace {

// Drives the leaderboard through its buttons and text field, then reads the outcome from state
// dumps. The first test goes from no profile to a registered name, wins two battles and expects
// one row with score 2; the second starts without the service and expects no button. Requests are
// answered while frames are stepped, so the test waits for Quiet after registering and again after
// the wins, before it opens the panel.
class LeaderboardJourneyTest : public GameFixture {
protected:
    // An ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test as well.
    void Type(std::string_view control, const std::string& text) {
        app::StepOutcome typed = driver->Type(control, text);
        ASSERT_TRUE(typed.ok) << typed.error;
    }
    // Every request the client has out is answered (the service is in this process).
    bool Quiet() {
        // False when there is no client or requests are still out after 30 seconds; true when
        // nothing is pending.
        auto* client = session->Engine().FindService<platform::LeaderboardClient>();
        return client && StepUntil([client] { return client->PendingCount() == 0; }, 30.0f);
    }
    void WinBattle() {
        ASSERT_TRUE(FightToResult());
        ASSERT_TRUE(Dump()["panels"]["levelCompletePanel"]) << "the battle was won";
        ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
        ASSERT_TRUE(WaitForNextLevel());
    }
};

TEST_F(LeaderboardJourneyTest, AProfileAndTwoWinsPutThePlayersHighlightedRowAtScoreTwo) {
    // Set before the game starts, because it changes the configuration the session is built from.
    configure = [](app::SessionConfig& config) { config.leaderboard = app::LeaderboardMode::Embedded; };
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    Json first = Dump();
    EXPECT_TRUE(first["profile"].is_null());
    EXPECT_TRUE(first["controls"]["LeaderboardButton"]["interactable"]);

    // Without a profile the leaderboard button brings the profile panel, over the leaderboard.
    ASSERT_NO_FATAL_FAILURE(Press("LeaderboardButton"));
    ASSERT_TRUE(Shown("profilePanel"));
    EXPECT_FALSE(app::GameDriver(*session).CanPress("LeaderboardCloseButton").ok) << "the profile panel covers it";
    EXPECT_FALSE(Dump()["controls"]["SubmitButton"]["interactable"]);
    ASSERT_NO_FATAL_FAILURE(Type("UsernameInput", "7"));
    EXPECT_EQ(Dump()["usernameMessage"], "Username Must Start With A Letter");
    // Typing adds to what the field holds: the backspace removes the 7, leaving "Mia 7". The two
    // backspaces further down take off the 7 and the space, leaving "Mia".
    ASSERT_NO_FATAL_FAILURE(Type("UsernameInput", "\bMia 7"));
    EXPECT_EQ(Dump()["usernameMessage"], "Username Shouldn't Contain Spaces");
    ASSERT_NO_FATAL_FAILURE(Type("UsernameInput", "\b\b"));
    EXPECT_TRUE(Dump()["usernameMessage"].is_null());
    EXPECT_FALSE(Dump()["controls"]["SubmitButton"]["interactable"]) << "a name alone is not enough";
    ASSERT_NO_FATAL_FAILURE(Press("FemaleButton"));
    ASSERT_NO_FATAL_FAILURE(Press("SubmitButton"));
    ASSERT_TRUE(StepUntil([this] { return !Shown("profilePanel") && Shown("leaderboardPanel"); }, 5.0f));
    Json profile = Dump()["profile"];
    EXPECT_EQ(profile["Name"], "Mia");
    EXPECT_EQ(profile["Gender"], 2);
    ASSERT_TRUE(Quiet());
    ASSERT_NO_FATAL_FAILURE(Press("LeaderboardCloseButton"));
    EXPECT_FALSE(Shown("leaderboardPanel"));

    ASSERT_NO_FATAL_FAILURE(WinBattle());
    // On a fresh game the tutorial offers no Battle button on level 2 until an agent tower is
    // bought.
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    ASSERT_NO_FATAL_FAILURE(WinBattle());
    EXPECT_EQ(platform::StoredSettings::GetInt("QvPlayerWinCount", 0), 2) << "a won battle is a framework win";
    ASSERT_TRUE(Quiet()) << "the uploads were answered";

    ASSERT_NO_FATAL_FAILURE(Press("LeaderboardButton"));
    ASSERT_TRUE(Shown("leaderboardPanel")) << "with a profile the leaderboard opens at once";
    ASSERT_TRUE(StepUntil([this] { return !Dump()["leaderboard"].empty(); }, 10.0f));
    const Json rows = Dump()["leaderboard"];
    ASSERT_EQ(rows.size(), 1u) << rows;
    // Rank and score are compared as text, so a numeric 2 would not match.
    EXPECT_EQ(rows[0], (Json{{"rank", "1"}, {"name", "Mia"}, {"score", "2"}, {"isUser", true}}));

    // The highlighted row lies on the card's face, clear of its frame (the same margin the result
    // cards keep for their buttons).
    const platform::GameObject* list = app::FindNamedObject(session->Engine(), "LeaderboardRows");
    ASSERT_NE(list, nullptr);
    const platform::UiRect card =
        list->GetTransform().GetParent()->GetGameObject().GetComponent<platform::RectTransform>()->GetScreenRect();
    // The margin is 4.5% of the card's width on both axes: a card 400 wide keeps 18 clear at each
    // edge checked.
    const float frame = card.Size().x * 0.045f;
    int shown = 0;
    for (const platform::Transform* row : list->GetTransform().Children()) {
        // Inactive children are not on screen, so they are neither measured nor counted.
        if (!row->GetGameObject().IsActiveInHierarchy()) continue;
        ++shown;
        const platform::UiRect r = row->GetGameObject().GetComponent<platform::RectTransform>()->GetScreenRect();
        EXPECT_GE(r.min.x, card.min.x + frame) << "the row reaches into the card's frame on the left";
        EXPECT_LE(r.max.x, card.max.x - frame) << "the row reaches into the card's frame on the right";
        EXPECT_GE(r.min.y, card.min.y + frame);
    }
    // Without this count the loop would pass when no row is active at all.
    EXPECT_EQ(shown, 1);
}

// Leaves `configure` unset, so the fixture's own configuration decides that there is no
// leaderboard.
TEST_F(LeaderboardJourneyTest, WithoutALeaderboardTheButtonIsHidden) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    EXPECT_FALSE(Dump()["controls"]["LeaderboardButton"]["visible"]);
}

}  // namespace
}  // namespace tarnhold::e2e
