/*
 * Checks the static settings calls against an engine that has a store and one that has none, then
 * how the data folder is chosen from arguments and from the environment. The settings tests write
 * through the static calls and read back both there and from the store, so a split between the two
 * would show. Failures are observed through a log capture that is set up before the calls it
 * watches. The environment tests change variables of the whole process, so a scope guard puts the
 * old values back.
 */
#include "platform/storage/StoredSettings.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::DataFolder;
using platform::LogLevel;
using platform::StoredSettings;

TEST(StoredSettings, ForwardsToTheEnginesStore) {
    platform::Engine engine;
    auto& store = engine.AddService<platform::SettingsStore>();
    EXPECT_EQ(StoredSettings::Current(), &store);

    StoredSettings::SetInt("Storage Cash", 300);
    StoredSettings::SetFloat("Speed", 1.5f);
    StoredSettings::SetString("QvUserData", "{}");
    EXPECT_EQ(store.GetInt("Storage Cash"), 300);
    EXPECT_EQ(StoredSettings::GetInt("Storage Cash", 0), 300);
    EXPECT_EQ(StoredSettings::GetFloat("Speed"), 1.5f);
    EXPECT_EQ(StoredSettings::GetString("QvUserData"), "{}");
    // "Speed" holds the float 1.5, and an integer read gives the fallback 7, not a converted 1: a
    // key answers only to the type it was stored with.
    EXPECT_EQ(StoredSettings::GetInt("Speed", 7), 7);

    EXPECT_TRUE(StoredSettings::HasKey("Speed"));
    StoredSettings::DeleteKey("Speed");
    EXPECT_FALSE(StoredSettings::HasKey("Speed"));
    StoredSettings::DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
}

TEST(StoredSettings, WithoutAStoreReadsDefaultsLoggingOnceAndReportsDroppedWrites) {
    // Declared outside the engine's block, so the captured lines can still be read once the engine
    // is gone.
    platform::CaptureLog log;
    {
        platform::Engine engine;
        EXPECT_EQ(StoredSettings::GetInt("Storage Cash", 120), 120);
        EXPECT_EQ(StoredSettings::GetFloat("Speed", 2.0f), 2.0f);
        EXPECT_EQ(StoredSettings::GetString("name", "Player"), "Player");
        EXPECT_FALSE(StoredSettings::HasKey("name"));
        StoredSettings::SetInt("Storage Cash", 5);
        StoredSettings::DeleteAll();
        EXPECT_EQ(StoredSettings::Current(), nullptr);
    }
    // Three typed reads of different keys ran without a store; a count of 1 shows the error is
    // logged once, not once per read or per key.
    int readErrors = 0;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error && line.text.find("reads give defaults") != std::string::npos)
            ++readErrors;
    EXPECT_EQ(readErrors, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Storage Cash' is dropped"));
    // DeleteAll has no key to name, so its message carries "every key" in the place of one.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'every key' is dropped"));

    // No engine at all is no crash either.
    EXPECT_EQ(StoredSettings::GetInt("x", 3), 3);
}

struct ArgsCase {
    std::vector<const char*> args;
    std::optional<std::string> expected;
    bool logsError;
};

class DataFolderArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(DataFolderArgs, ReadsTheOverride) {
    platform::CaptureLog log;
    auto found = DataFolder::FromArguments(GetParam().args);
    // An assertion that stops the test, because the block below dereferences the expected value
    // whenever a folder was found.
    ASSERT_EQ(found.has_value(), GetParam().expected.has_value());
    if (found) {
        EXPECT_EQ(found->string(), *GetParam().expected);
    }
    // Comparing with the flag also proves that the good cases log no such error.
    EXPECT_EQ(log.Contains(LogLevel::Error, "--data-dir"), GetParam().logsError);
}

// The last of two overrides wins, a missing or empty value is an error with no result, and
// "--data-dirx" must not match as a prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderArgs,
    ::testing::Values(ArgsCase{{}, std::nullopt, false},
                      ArgsCase{{"--headless", "--autoplay"}, std::nullopt, false},
                      ArgsCase{{"--data-dir", "/tmp/a b"}, "/tmp/a b", false},
                      ArgsCase{{"--headless", "--data-dir=rel/dir"}, "rel/dir", false},
                      ArgsCase{{"--data-dir", "/one", "--data-dir", "/two"}, "/two", false},
                      ArgsCase{{"--data-dir"}, std::nullopt, true},
                      ArgsCase{{"--data-dir="}, std::nullopt, true},
                      ArgsCase{{"--data-dirx", "/x"}, std::nullopt, false}));

// Sets or, for a null value, unsets an environment variable for one scope, then restores what was
// there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied into a string at once, since the setenv below may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name.c_str(), m_old->c_str(), 1);
        else unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    // Empty means the variable did not exist, which the destructor must tell apart from one set to
    // an empty string.
    std::optional<std::string> m_old;
};

TEST(DataFolder, FollowsXdgThenHome) {
    ScopedEnv home("HOME", "/home/tester");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(DataFolder::Default(), std::filesystem::path("/xdg/data/tarnhold"));
        EXPECT_EQ(DataFolder::SettingsFile(), std::filesystem::path("/xdg/data/tarnhold/settings.db"));
        EXPECT_EQ(DataFolder::SettingsFile(std::filesystem::path("/over")), std::filesystem::path("/over/settings.db"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::Default(), std::filesystem::path("/home/tester/.local/share/tarnhold"));
    }
    {
        platform::CaptureLog log;
        // A relative XDG path is ignored with a warning, and the folder falls back to the one
        // under HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(DataFolder::Default(), std::filesystem::path("/home/tester/.local/share/tarnhold"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not absolute"));
    }
}

}  // namespace
