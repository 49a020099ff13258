/*
 * Tests what the program learns from and asks of the machine it runs on: haptic pulses, hardware
 * figures, screen and power settings, and opening web addresses. The calls are static and share
 * state across the process, so the fixture clears it around each test. Most figures come from
 * layers, where a value set in code wins over one in the SettingsStore, which wins over what the
 * machine reports. Values that are refused leave the earlier one in force and log a warning. The
 * last test runs a real script as the opener to see exactly what a started process receives.
 */
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/Haptics.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace platform {
namespace {

// Resets before each test as well as after, so a test does not depend on what ran earlier in the
// process. TearDown also puts back the opener, which one test points at a script in a folder it
// deletes.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceInfo::ResetOverrides();
        Haptics::Reset();
    }
    void TearDown() override {
        DeviceInfo::ResetOverrides();
        Haptics::Reset();
        Application::SetUrlOpener("xdg-open");
    }
};

TEST_F(DeviceTest, HapticsRecordPulsesOnlyWhenSupported) {
    Engine engine;
    // Three frames are stepped first so that the pulses carry a frame number other than zero,
    // checked below as 3.
    engine.StepFrames(3);
    EXPECT_TRUE(Haptics::IsSupported());
    EXPECT_TRUE(Haptics::Pulse(HapticType::Selection));
    EXPECT_TRUE(Haptics::Pulse(HapticType::HeavyImpact));
    Haptics::SetSupported(false);
    EXPECT_FALSE(Haptics::Pulse(HapticType::Selection));
    Haptics::SetSupported(true);
    {
        CaptureLog capture;
        // A value outside the known types must be refused with an error and not recorded. Together
        // with the pulse made while unsupported, this leaves two recorded pulses out of four
        // calls.
        EXPECT_FALSE(Haptics::Pulse(static_cast<HapticType>(42)));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "unknown haptic type 42"));
    }
    auto pulses = Haptics::Pulses();
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0].type, HapticType::Selection);
    EXPECT_EQ(pulses[1].type, HapticType::HeavyImpact);
    EXPECT_EQ(pulses[0].frame, 3u);

    // The list stops growing at kMaxRecorded while the count goes on: the 2 earlier pulses and
    // kMaxRecorded + 10 here make kMaxRecorded + 12.
    for (std::size_t i = 0; i < Haptics::kMaxRecorded + 10; ++i) Haptics::Pulse(HapticType::LightImpact);
    EXPECT_EQ(Haptics::Pulses().size(), Haptics::kMaxRecorded);
    EXPECT_EQ(Haptics::PulseCount(), Haptics::kMaxRecorded + 12);
    EXPECT_EQ(Haptics::Pulses().back().type, HapticType::LightImpact);
}

TEST_F(DeviceTest, MachineFiguresAreSane) {
    EXPECT_GE(DeviceInfo::ProcessorCount(), 1);
    EXPECT_EQ(DeviceInfo::ProcessorCount(), static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    // MemTotal from the kernel, converted to megabytes.
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long long kb = 0;
    // The first line of this file holds the label, then the amount in kilobytes. Whole-number
    // division by 1024 gives the megabytes, so the expected figure is rounded down.
    meminfo >> label >> kb;
    ASSERT_EQ(label, "MemTotal:");
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), static_cast<int>(kb / 1024));
    EXPECT_GE(DeviceInfo::GraphicsMemoryMB(), 1);
    DeviceInfo::SetDetectedGraphicsMemoryMB(3072);
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 3072);
}

TEST_F(DeviceTest, SettersBeatStoredSettingsWhichBeatTheMachine) {
    Engine engine;
    SettingsStore& store = engine.AddService<SettingsStore>();
    // Read before anything is stored, to serve as the figure to fall back on when the stored one
    // is refused below.
    const int machine = DeviceInfo::SystemMemoryMB();
    store.SetInt(DeviceInfo::kSystemMemoryKey, 3000);
    store.SetInt(DeviceInfo::kGraphicsMemoryKey, 1023);
    store.SetInt(DeviceInfo::kProcessorCountKey, 2);
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), 3000);
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 1023);
    EXPECT_EQ(DeviceInfo::ProcessorCount(), 2);

    DeviceInfo::SetSystemMemoryOverride(5630);
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), 5630);
    // Clearing the override uncovers the stored 3000 again, so the setter must not have written
    // over the store.
    DeviceInfo::SetSystemMemoryOverride(std::nullopt);
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), 3000);

    CaptureLog capture;
    // A stored negative size is skipped with a warning, and the machine's own figure is used.
    store.SetInt(DeviceInfo::kSystemMemoryKey, -5);
    EXPECT_EQ(DeviceInfo::SystemMemoryMB(), machine);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Device.SystemMemoryMB"));
    // Zero is refused at the setter, so the stored 1023 stays in force.
    DeviceInfo::SetGraphicsMemoryOverride(0);
    EXPECT_EQ(DeviceInfo::GraphicsMemoryMB(), 1023);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "refused"));
}

TEST_F(DeviceTest, PackageIdentifierFromSetterSettingOrDefault) {
    // Asked before an engine or a store exists, so the default must not need either.
    EXPECT_EQ(DeviceInfo::PackageIdentifier(), "com.tarnhold.game");
    Engine engine;
    SettingsStore& store = engine.AddService<SettingsStore>();
    store.SetString(DeviceInfo::kPackageIdentifierKey, "com.example.other");
    EXPECT_EQ(DeviceInfo::PackageIdentifier(), "com.example.other");
    DeviceInfo::SetPackageIdentifier("com.tarnhold.test");
    EXPECT_EQ(DeviceInfo::PackageIdentifier(), "com.tarnhold.test");
    DeviceInfo::SetPackageIdentifier("");
    EXPECT_EQ(DeviceInfo::PackageIdentifier(), "com.example.other");
}

TEST_F(DeviceTest, ScreenOrientationSleepFrameRateAndReachability) {
    Screen::SetSize(720, 1280);
    EXPECT_EQ(DeviceInfo::ScreenSize(), glm::ivec2(720, 1280));
    Screen::SetSize(540, 960);

    AllowedOrientations portraitOnly = DeviceInfo::GetAllowedOrientations();
    EXPECT_TRUE(portraitOnly.portrait);
    EXPECT_FALSE(portraitOnly.landscapeLeft || portraitOnly.landscapeRight || portraitOnly.portraitUpsideDown);
    DeviceInfo::SetAllowedOrientations({false, false, true, true});
    EXPECT_TRUE(DeviceInfo::GetAllowedOrientations().landscapeRight);

    CaptureLog capture;
    EXPECT_EQ(DeviceInfo::SleepTimeout(), DeviceInfo::kSystemSleepSetting);
    DeviceInfo::SetSleepTimeout(DeviceInfo::kNeverSleep);
    // The refused value must leave the earlier setting alone and not fall back to the system's.
    DeviceInfo::SetSleepTimeout(-7);
    EXPECT_EQ(DeviceInfo::SleepTimeout(), DeviceInfo::kNeverSleep);

    // Reads -1 until a rate is set. The later 0 is refused, so 300 remains.
    EXPECT_EQ(DeviceInfo::TargetFrameRate(), -1);
    DeviceInfo::SetTargetFrameRate(300);
    DeviceInfo::SetTargetFrameRate(0);
    EXPECT_EQ(DeviceInfo::TargetFrameRate(), 300);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "sleep timeout -7 refused"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "target frame rate 0 refused"));

    InternetReachability machine = DeviceInfo::Reachability();
    // The machine running the test may be online or offline, so only carrier data is ruled out.
    // The real answer is kept to compare with once the override is cleared.
    EXPECT_NE(machine, InternetReachability::ViaCarrierData);
    DeviceInfo::SetReachabilityOverride(InternetReachability::NotReachable);
    EXPECT_EQ(DeviceInfo::Reachability(), InternetReachability::NotReachable);
    DeviceInfo::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(DeviceInfo::Reachability(), machine);
}

TEST_F(DeviceTest, OnlyHttpAndHttpsAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme may be in either case but must be http or https, and a host must follow it: a
    // user name alone or empty brackets do not count. Spaces, control characters and bytes beyond
    // ASCII are refused, while shell punctuation is allowed because the address is never meant to
    // pass through a shell.
    const Case cases[] = {
        {"https://tarnhold.example/privacy", true},
        {"HTTP://Example.com", true},
        {"http://127.0.0.1:8080/a?b=c#d", true},
        {"https://[::1]:443/", true},
        {"https://example.com/a;b$(id)`id`'\"|&", true},  // odd but legal characters
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"http://", false},
        {"https:///path", false},
        {"https://user@/", false},
        {"https://[]/", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nnext", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com", false},
        {"--help", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST_F(DeviceTest, OpenUrlHandsTheAddressOverAsOneArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tarnhold-openurl-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "args";
    const fs::path marker = dir / "x";
    const fs::path opener = dir / "opener.sh";
    {
        // The block closes the script before it is run; Linux refuses to execute a file that is
        // still open for writing.
        std::ofstream script(opener);
        // The script records how many arguments it got and the first of them. It writes to a
        // temporary name and then renames it, so the waiting loop below cannot see the result half
        // written.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '" << out.string()
               << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    Application::SetUrlOpener(opener.string());

    // Every piece of this would touch the marker if a shell ever saw it.
    const std::string m = marker.string();
    // In a shell ${IFS} expands to white space, which separates a command from its argument
    // without the literal space that the address check refuses.
    const std::string url = "https://example.com/a;touch%20" + m + ";$(touch${IFS}" + m + ")`touch${IFS}" + m + "`|touch${IFS}" + m;
    ASSERT_TRUE(Application::OpenURL(url));
    // The opener runs as a separate process, so its result is awaited for up to 500 waits of 10
    // ms, about 5 seconds, and the loop ends as soon as the file appears.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream result(out);
    std::stringstream text;
    text << result.rdbuf();
    // The leading 1 is the argument count; the address must follow it unchanged, with nothing
    // expanded or split.
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));

    // Removed so that the check at the end can tell whether a refused address started the opener
    // after all.
    fs::remove(out);
    {
        CaptureLog capture;
        EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "refused 'file:///etc/passwd'"));
        // A forged second line and raw bytes reach the log escaped, on one line.
        EXPECT_FALSE(Application::OpenURL("https://a.example/\n[error] forged\x1b[2J\xff"));
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "refused 'https://a.example/\\x0a[error] forged\\x1b[2J\\xff'"));
        for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
        // An opener that cannot be started must make OpenURL itself return false, so the failure
        // has to be known before the call returns.
        Application::SetUrlOpener((dir / "missing-opener").string());
        EXPECT_FALSE(Application::OpenURL("https://example.com"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not start"));
    }
    EXPECT_FALSE(fs::exists(out));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
