/*
 * Pins the JSON helper, which wraps an array in an object with an items member and unwraps it on
 * the way back, and the log switch components, which set the engine's logger flag as they wake.
 * Reading has three outcomes: an array, possibly empty; no array and no error; or no array and a
 * logged error.
 */
#include "framework/core/LogRemover.h"
#include "framework/core/QvJsonHelper.h"
#include "framework/core/QvLogHandler.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Quorvel::Core::QvJsonHelper;

struct Quest {
    std::string name;
    int progress = 0;
    bool claimed = false;
    // Lists the members to write and read; their order here is the order in the text the tests
    // compare.
    TARNHOLD_JSON_RECORD(Quest, name, progress, claimed)
    friend bool operator==(const Quest&, const Quest&) = default;
};

TEST(JsonHelperTest, ArraysRoundTripThroughTheWrapperObject) {
    const std::vector<Quest> quests{{"Merge", 3, false}, {"Win", 10, true}};
    const std::string text = QvJsonHelper::ToJson(quests);
    EXPECT_EQ(text, R"({"items":[{"name":"Merge","progress":3,"claimed":false},{"name":"Win","progress":10,"claimed":true}]})");
    EXPECT_EQ(QvJsonHelper::FromJson<Quest>(text), quests);

    const std::string pretty = QvJsonHelper::ToJson(quests, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(QvJsonHelper::FromJson<Quest>(pretty), quests);
}

TEST(JsonHelperTest, EmptyTextAndEmptyArrayGiveAnEmptyArray) {
    // Empty text counts as an empty array and not as a failure, so the optional holds a value.
    auto fromNothing = QvJsonHelper::FromJson<Quest>("");
    ASSERT_TRUE(fromNothing.has_value());
    EXPECT_TRUE(fromNothing->empty());

    const std::string text = QvJsonHelper::ToJson(std::vector<Quest>{});
    EXPECT_EQ(text, R"({"items":[]})");
    auto back = QvJsonHelper::FromJson<Quest>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->empty());
}

TEST(JsonHelperTest, TextThatIsNotAWrapperGivesNoArray) {
    struct Case {
        const char* text;
        bool logsError;
    };
    // An object whose items member is missing or null gives no array and logs no error. Broken
    // syntax, a value of the wrong type or a root that is no object logs an error as well.
    for (const Case& c : {Case{"{}", false}, Case{R"({"items":null})", false}, Case{"{\"items\":[", true},
                          Case{R"({"items":[{"progress":"three"}]})", true}, Case{R"({"items":{}})", true},
                          Case{"[1,2]", true}, Case{"not json", true}}) {
        SCOPED_TRACE(c.text);
        platform::CaptureLog log;
        EXPECT_FALSE(QvJsonHelper::FromJson<Quest>(c.text).has_value());
        EXPECT_EQ(log.Contains(platform::LogLevel::Error, "QvJsonHelper"), c.logsError);
    }
}

TEST(JsonHelperTest, MissingMembersOfAnElementKeepTheirDefaults) {
    // An unknown member beside items, here extra, is skipped without failing the read.
    auto back = QvJsonHelper::FromJson<Quest>(R"({"items":[{"name":"Place"}],"extra":1})");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, (std::vector<Quest>{{"Place", 0, false}}));
}

TEST(LogSwitchTest, TheLastSwitchCreatedSetsTheEngineLogger) {
    platform::Engine engine;
    auto& remover = platform::GameObject::Create("Remover").AddComponent<Quorvel::Core::LogRemover>();
    EXPECT_FALSE(platform::Log::IsEnabled());
    platform::GameObject::Create("Handler").AddComponent<Quorvel::Core::QvLogHandler>();
    EXPECT_TRUE(platform::Log::IsEnabled());

    // Fields set by a scene builder are in place before the switch wakes.
    engine.BeginBuild();
    auto& quiet = platform::GameObject::Create("Quiet").AddComponent<Quorvel::Core::QvLogHandler>();
    quiet.enableLogs = false;
    engine.EndBuild();
    EXPECT_FALSE(platform::Log::IsEnabled());
    EXPECT_FALSE(remover.enableLogs);
    // The flag is static and not tied to this engine, so logging is switched back on for the tests
    // that follow.
    platform::Log::SetEnabled(true);
}

}  // namespace
