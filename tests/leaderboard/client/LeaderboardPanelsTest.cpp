// The profile and leaderboard panels against a real leaderboard service on loopback.
#include "kit/KitTestSupport.h"
#include "kit/flow/QvGameManager.h"
#include "leaderboard/board/LeaderboardScreens.h"
#include "leaderboard/profile/QvGenderSelection.h"
#include "leaderboard/service/LeaderboardServer.h"
#include "platform/device/DeviceInfo.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace Quorvel::Systems::Leaderboard {
namespace {

using namespace std::chrono_literals;
namespace service = tarnhold::leaderboard;
// The server accepts this key, the game manager carries it, and the tests seed and read the store
// with it. They must agree, or panels and tests would look at different boards.
constexpr const char* kKey = "tarnhold-test";

// Makes a new image on each call, so comparing a row's image with one in m_art tells which piece
// of art the row was given.
platform::Sprite Solid(glm::u8vec4 colour) { return {std::make_shared<platform::Image>(2, 2, colour)}; }

// Runs the panels in an engine against a real server with its own data folder. Tests act on the
// panels or the client, pump frames until the network work is done, then check either the widgets
// or the server's store directly.
class LeaderboardPanels : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep apart the stores of tests that run at the same time.
        m_folder = std::filesystem::temp_directory_path() /
                   ("tarnhold-lb-panels-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        m_engine.AddService<platform::SettingsStore>();
        // The service must be up before the client is made, because the client is given its URL.
        StartService();
        m_client = &m_engine.AddService<platform::LeaderboardClient>(m_server->Url(),
                                                                     platform::LeaderboardClientOptions{.drivesReachability = true});
        // These are static and outlive a test, so a name, gender or cached profile from an earlier
        // test in the same process would otherwise carry over.
        QvLeaderBoard::ForgetCachedUserData();
        QvUsernameSelection::UserName.clear();
        QvGenderSelection::SelectedGender = Gender::None;
        m_art.userRow = Solid({0, 200, 0, 255});
        m_art.nonUserRow = Solid({200, 200, 200, 255});
        m_art.firstRankScore = Solid({255, 215, 0, 255});
        m_art.noFirstRankScore = Solid({120, 120, 120, 255});
        m_art.male = Solid({0, 0, 255, 255});
        m_art.female = Solid({255, 0, 255, 255});
        {
            // The inner braces end this object's life before Pump runs the first frame.
            kit_testing::SceneBuild build;
            auto& game = kit_testing::MakeOn<Flow::QvGameManager>("Game");
            game.publicLeaderboardKey = kKey;
            game.SetHasLeaderboard(true);
            auto& canvas = platform::GameObject::Create("Canvas");
            canvas.AddComponent<platform::Canvas>();
            // The art is handed over here, so its sprites have to be filled in before this call.
            m_screens = BuildLeaderboardScreens(canvas.GetTransform(), m_art);
        }
        // Tests start from a client that already knows the service is there, so their results do
        // not depend on how soon the first health answer arrives.
        ASSERT_TRUE(Pump([&] { return m_client->Reachable(); })) << "the service answers /health";
    }
    void TearDown() override {
        // The server goes first, so it no longer uses the data folder when that is removed.
        m_server.reset();
        std::filesystem::remove_all(m_folder);
    }

    void StartService() {
        service::ServerOptions options;
        options.publicKeys = {kKey};
        options.identityUploads = {};
        options.addressUploads = {};
        options.addressAuthorizations = {};
        options.log = [](service::ServiceLogLevel, std::string_view) {};
        std::string error;
        // With no Redis configured, the entries are kept under the test's own folder.
        auto store = service::OpenStore({.redis = std::nullopt, .dataDir = m_folder}, &error);
        ASSERT_TRUE(store) << error;
        // The store now belongs to the server; tests reach it through Store() and lose it when
        // m_server is reset.
        m_server = std::make_unique<service::LeaderboardServer>(options, std::move(store));
        ASSERT_TRUE(m_server->Start(&error)) << error;
    }

    // Runs frames until `done` holds, at most 10 s of real time.
    bool Pump(const std::function<bool()>& done) {
        // The condition is tested before the first step, so one that already holds costs no frame.
        // Each frame advances the engine by 1/60 s but may take only a little over 1 ms, so game
        // time can run far ahead: 10,000 frames in the 10 s would be about 167 s of it. The sleep
        // gives the service's threads time to answer.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            m_engine.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Entries straight into the store, as other players' devices would have uploaded them.
    void Seed(int count, int firstScore = 1) {
        for (int i = 0; i < count; ++i) {
            char identity[33];
            // The identity is i + 1 as 32 zero-padded hex digits, plus the terminator. Entry 0
            // thus ends in 1, and no two entries of one call share an identity. Scores rise with
            // i, so the last one seeded ranks first; odd entries are male.
            std::snprintf(identity, sizeof identity, "%032x", i + 1);
            m_server->Store().Put(kKey, identity, "Player" + std::to_string(1000 + i), firstScore + i,
                                  i % 2 ? R"({"Gender":"Male"})" : R"({"Gender":"Female"})");
        }
    }

    QvLeaderBoard& Board() { return *m_screens.board; }
    void OpenBoard() {
        Board().EnablePanel();
        // This relies on EnablePanel showing the indicator at once; otherwise the wait would end
        // before the fetch. One more frame runs before the tests read the rows.
        ASSERT_TRUE(Pump([&] { return !Board().loading->IsActiveSelf(); }));
        m_engine.Step(1.0f / 60.0f);
    }
    QvLeaderBoardDataRow& Row(std::size_t i) { return *Board().Rows().at(i); }

    // Declared first and so destroyed last, after the screens and the server.
    platform::Engine m_engine;
    std::filesystem::path m_folder;
    std::unique_ptr<service::LeaderboardServer> m_server;
    // Owned by the engine as a service; this is only a pointer to it.
    platform::LeaderboardClient* m_client = nullptr;
    LeaderboardArt m_art;
    LeaderboardScreens m_screens;
};

TEST_F(LeaderboardPanels, NameChecksShowTheirMessagesInOrderAndKeepTheLastAcceptedName) {
    QvUsernameSelection& username = *m_screens.username;
    platform::Text& message = *username.infoText;
    struct Case {
        const char* typed;
        std::optional<std::string_view> message;
    };
    // The cases share one panel and run in order. "7Mia" and "Mia7" differ only in where the digit
    // stands, yet get different messages. "Mi a" must follow "Mia", since the last check needs an
    // accepted name that a later rejection could overwrite.
    for (const Case& c : {Case{"", QvUsernameSelection::kEmpty}, Case{"Mia Rose", QvUsernameSelection::kSpaces},
                          Case{"7Mia", QvUsernameSelection::kStartLetter}, Case{"Mia7", QvUsernameSelection::kOnlyLetters},
                          Case{"Mia", std::nullopt}, Case{"Mi a", QvUsernameSelection::kSpaces}}) {
        username.SetUsername(c.typed);
        // A case without a message expects the text object to be hidden, not merely empty.
        EXPECT_EQ(message.GetGameObject().IsActiveSelf(), c.message.has_value()) << c.typed;
        if (c.message) {
            EXPECT_EQ(message.GetText(), *c.message) << c.typed;
        }
    }
    EXPECT_EQ(QvUsernameSelection::UserName, "Mia") << "the rejected 'Mi a' keeps the accepted name";
}

TEST_F(LeaderboardPanels, SubmitIsInteractableOnlyWithAValidNameAndAGender) {
    QvUserData& profile = *m_screens.profile;
    profile.EnablePanel();
    m_engine.Step(1.0f / 60.0f);
    platform::Button& submit = *profile.submitButton->GetGameObject().GetComponent<platform::Button>();
    platform::TextField& field = *m_screens.usernameInput;
    auto& input = platform::TextInput::Current();
    field.Focus();
    // Queued input reaches the field during the next step, so each check of the button follows a
    // frame.
    input.QueueText("7x");
    m_engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(submit.IsInteractable());
    // Two backspaces remove the two characters of "7x"; without them the name would still start
    // with a digit.
    input.QueueBackspace();
    input.QueueBackspace();
    input.QueueText("Mia");
    m_engine.Step(1.0f / 60.0f);
    EXPECT_EQ(field.GetText(), "Mia");
    EXPECT_FALSE(submit.IsInteractable()) << "a name without a gender";
    platform::GameObject* female = nullptr;
    for (auto* button : m_engine.FindObjectsOfType<QvGenderSelectionButton>())
        if (button->SelectGender == Gender::Female) female = &button->GetGameObject();
    ASSERT_TRUE(female);
    // The click takes effect at once: the button and the selection mark are checked without
    // another frame.
    ASSERT_TRUE(female->GetComponent<platform::Button>()->Click());
    EXPECT_TRUE(submit.IsInteractable());
    EXPECT_TRUE(m_engine.FindObjectOfType<QvGenderSelection>()->femaleSelection->IsActiveSelf());
    ASSERT_TRUE(submit.Click());
    m_engine.StepFrames(2);
    EXPECT_FALSE(profile.GetGameObject().IsActiveSelf()) << "submitting closes the panel";
    std::optional<QvUserDataStr> stored = QvUserData::GetUserData();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Name, "Mia");
    EXPECT_EQ(stored->Gender, Gender::Female);
    // Stored as the record's JSON, members in order.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(QvUserData::UserData());
    // The ordered JSON type keeps the members as stored. The default type sorts its keys, which
    // would put Gender before Name and hide the real order.
    std::vector<std::string> keys;
    for (auto& item : json.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"Name", "Gender", "TimeCreated"}));
    // The gender is stored as its number, so renumbering the enum would change the meaning of
    // profiles already saved.
    EXPECT_EQ(json["Gender"], 2);
    // Opened again with a stored profile, it closes itself at once.
    profile.EnablePanel();
    // The profile submitted above is still stored, which is what makes the panel close again.
    m_engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(profile.GetGameObject().IsActiveSelf());
}

TEST_F(LeaderboardPanels, TheProfileUploadsItsNameWithTheDigitsTheGenderAndTheWinCount) {
    // The third value is the record's creation time. Its digits are appended to the uploaded name,
    // so "Mia" arrives as "Mia638712345678901234".
    QvUserData::SaveData(QvUserDataStr{"Mia", Gender::Female, 638712345678901234});
    QvLeaderBoard::UploadLeaderboardEntry(7);
    // The store is read directly, so the upload has to be finished first.
    ASSERT_TRUE(Pump([&] { return m_client->PendingCount() == 0; }));
    std::vector<service::Entry> entries = m_server->Store().Top(kKey, false, 10);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].username, "Mia638712345678901234");
    EXPECT_EQ(entries[0].score, 7);
    EXPECT_EQ(entries[0].extra, R"({"Gender":"Female"})");

    OpenBoard();
    ASSERT_EQ(Board().FilledRowCount(), 1u);
    EXPECT_EQ(Row(0).userName->GetText(), "Mia") << "the digits are hidden";
    // The uploaded entry carries this client's own identity, unlike seeded ones, so its row is
    // marked as the user's and gets the user background.
    EXPECT_TRUE(Row(0).IsUserRow());
    EXPECT_EQ(Row(0).rowBg->GetSprite().image, m_art.userRow.image);
    EXPECT_EQ(Row(0).genderIcon->GetSprite().image, m_art.female.image);
}

TEST_F(LeaderboardPanels, WithoutAProfileOrReachabilityNothingIsUploaded) {
    // No profile is stored yet, so this call tests the first condition; the second call has a
    // profile but no network.
    QvLeaderBoard::UploadLeaderboardEntry(3);
    platform::DeviceInfo::SetReachabilityOverride(platform::InternetReachability::NotReachable);
    QvUserData::SaveData(QvUserDataStr{"Mia", Gender::Female, 1});
    QvLeaderBoard::UploadLeaderboardEntry(4);
    // Reachability comes back before the wait, so an upload that had merely been put off would get
    // its chance to arrive and fail the check.
    platform::DeviceInfo::SetReachabilityOverride(platform::InternetReachability::ViaLocalArea);
    ASSERT_TRUE(Pump([&] { return m_client->PendingCount() == 0; }));
    EXPECT_TRUE(m_server->Store().Top(kKey, false, 10).empty());
}

TEST_F(LeaderboardPanels, ShowsAtMostMaxEntriesRowsWithShorthandFirstRankIconAndGenderIcons) {
    Seed(150, 1400);  // scores 1400 .. 1549
    OpenBoard();
    // Of the 150 seeded entries only the best 100 get a row.
    EXPECT_EQ(Board().Rows().size(), 100u);
    EXPECT_EQ(Board().FilledRowCount(), 100u);
    EXPECT_EQ(Row(0).userRank->GetText(), "1");
    // Row i shows score 1549 - i. The top score, 1.549 thousand, is rounded to "1.55K", while row
    // 49 has 1500 and drops the trailing zero.
    EXPECT_EQ(Row(0).userScore->GetText(), "1.55K");
    EXPECT_EQ(Row(0).userScoreIcon->GetSprite().image, m_art.firstRankScore.image);
    EXPECT_EQ(Row(1).userScoreIcon->GetSprite().image, m_art.noFirstRankScore.image);
    EXPECT_EQ(Row(49).userScore->GetText(), "1.5K") << "score 1500";
    EXPECT_EQ(Row(0).userName->GetText(), "Player") << "letters only";
    // The top entry (i = 149) is a male one, the next a female one.
    EXPECT_EQ(Row(0).genderIcon->GetSprite().image, m_art.male.image);
    EXPECT_EQ(Row(1).genderIcon->GetSprite().image, m_art.female.image);
    EXPECT_FALSE(Row(0).IsUserRow());
    // Only a window of rows is shown at a time.
    m_engine.Step(1.0f / 60.0f);
    int shown = 0;
    // All 100 row objects exist, but only those inside the window are active.
    for (const auto& row : Board().Rows()) shown += row->GetGameObject().IsActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, QvLeaderBoardRowWindow::kVisibleRows);
}

TEST_F(LeaderboardPanels, AnEntryWithoutUsableExtrasShowsTheFemaleIcon) {
    // One entry has empty extras, the other valid JSON without a Gender member. The "Male" under
    // another key must not be picked up. Scores 5 and 4 fix which row is which.
    m_server->Store().Put(kKey, std::string(32, 'a'), "Sam", 5, "");
    m_server->Store().Put(kKey, std::string(32, 'b'), "Kim", 4, R"({"Colour":"Male"})");
    OpenBoard();
    ASSERT_EQ(Board().FilledRowCount(), 2u);
    EXPECT_EQ(Row(0).genderIcon->GetSprite().image, m_art.female.image);
    EXPECT_EQ(Row(1).genderIcon->GetSprite().image, m_art.female.image);
}

TEST_F(LeaderboardPanels, AFailedFetchLeavesTheRowsAndHidesTheIndicator) {
    Seed(3);
    OpenBoard();
    ASSERT_EQ(Board().FilledRowCount(), 3u);
    // Taken before the service stops, to show later that the old row was neither cleared nor
    // rewritten.
    const std::string top = Row(0).userScore->GetText();
    Board().DisablePanel();
    m_server.reset();  // the service goes away
    Board().EnablePanel();
    // No frame has run since EnablePanel, so the call itself must have shown the indicator.
    EXPECT_TRUE(Board().loading->IsActiveSelf()) << "busy while the fetch is out";
    ASSERT_TRUE(Pump([&] { return !Board().loading->IsActiveSelf(); }));
    // The indicator has to go away on failure too, and the three rows of the earlier fetch stay.
    EXPECT_EQ(Board().Rows().size(), 3u);
    EXPECT_EQ(Row(0).userScore->GetText(), top);
}

TEST_F(LeaderboardPanels, FakeDataMakesOneEntryPerFakeNameEachUnderItsOwnIdentity) {
    auto& board = Board();
    board.GetGameObject().SetActive(true);
    // Lets any request already under way finish before the fake upload begins.
    ASSERT_TRUE(Pump([&] { return m_client->PendingCount() == 0; }));
    board.UploadFakeData(10, 20);
    ASSERT_TRUE(Pump([&] { return !board.IsUploadingFakeData(); }));
    // The limit of 1000 is well above the 97 entries expected, so the count is not cut short.
    std::vector<service::Entry> entries = m_server->Store().Top(kKey, false, 1000);
    // 49 + 48 = 97 holds only if the repeated name makes two entries, which needs a separate
    // identity for each upload.
    EXPECT_EQ(entries.size(), 97u) << "49 male and 48 female names, Elizabeth twice";
    for (const service::Entry& e : entries) {
        // Both ends of the requested score range are allowed.
        EXPECT_GE(e.score, 10);
        EXPECT_LE(e.score, 20);
    }
}

// Uses the same fixture under another suite name, for tests of the client without the panels.
class LeaderboardClientAlone : public LeaderboardPanels {};

TEST_F(LeaderboardClientAlone, ResetIdentityMakesTheNextUploadANewEntry) {
    bool done = false;
    // The flag takes the result itself, so a failed upload leaves it false and the wait runs out.
    m_client->Upload(kKey, "Ava", 1, "{}", [&](bool ok) { done = ok; });
    ASSERT_TRUE(Pump([&] { return done; }));
    const std::string first = platform::StoredSettings::GetString(platform::LeaderboardClient::kIdentityKey);
    EXPECT_EQ(first.size(), 32u);
    bool reset = false;
    m_client->ResetIdentity([&] { reset = true; });
    ASSERT_TRUE(Pump([&] { return reset; }));
    EXPECT_NE(platform::StoredSettings::GetString(platform::LeaderboardClient::kIdentityKey), first);
    // Without clearing the flag, the next wait would end at once on the first upload's result.
    done = false;
    m_client->Upload(kKey, "Ava", 2, "{}", [&](bool ok) { done = ok; });
    ASSERT_TRUE(Pump([&] { return done; }));
    // Name and key are the same both times, so two entries show that the store tells players apart
    // by identity.
    EXPECT_EQ(m_server->Store().Top(kKey, false, 10).size(), 2u);
}

TEST_F(LeaderboardClientAlone, AForgottenIdentityIsReplacedAndTheCallGoesThrough) {
    // The length is right, but this server's store started empty and has never issued it. The
    // upload must still succeed, and the stored identity must have been replaced by then.
    platform::StoredSettings::SetString(platform::LeaderboardClient::kIdentityKey, std::string(32, 'f'));
    bool done = false;
    m_client->Upload(kKey, "Ava", 1, "{}", [&](bool ok) { done = ok; });
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_NE(platform::StoredSettings::GetString(platform::LeaderboardClient::kIdentityKey), std::string(32, 'f'));
}

TEST_F(LeaderboardClientAlone, ASilentServiceGivesNoListWithinTheTimeout) {
    // A socket that listens and never answers: connections queue in its backlog.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, so the system picks a free one; getsockname reads it back for the
    // URL below.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(fd, 8), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    platform::StoredSettings::SetString(platform::LeaderboardClient::kIdentityKey, std::string(32, 'a'));
    platform::LeaderboardClient silent("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)),
                                       platform::LeaderboardClientOptions{.timeoutSeconds = 0.5f});
    bool called = false;
    // Starts as an empty list, not as unset, so an unset value at the end can only have come from
    // the callback.
    std::optional<std::vector<platform::LeaderboardEntry>> got{std::vector<platform::LeaderboardEntry>{}};
    silent.Fetch(kKey, false, [&](auto entries) {
        called = true;
        got = std::move(entries);
    });
    const auto until = std::chrono::steady_clock::now() + 10s;
    // This client is not a service of the engine, so its frame hook is called by hand. The 10 s
    // limit only ends a hung test; the client's own 0.5 s timeout should come long before it.
    while (!called && std::chrono::steady_clock::now() < until) {
        silent.OnFrameStart();
        std::this_thread::sleep_for(5ms);
    }
    // The socket stays open until the loop is over, so the fetch ends through silence and not
    // through a refused connection.
    close(fd);
    EXPECT_TRUE(called);
    EXPECT_FALSE(got.has_value());
}

}  // namespace
}  // namespace Quorvel::Systems::Leaderboard
