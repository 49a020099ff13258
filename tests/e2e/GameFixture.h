#pragma once
// Whole-game tests: the real scenes on a fresh save in a folder of their own, driven through the
// automation layer the program uses (presses through hit testing, drags through pointer input,
// exact 1/60 s frames).

#include "app/automation/GameDriver.h"
#include "app/automation/GameSession.h"
#include "app/automation/StateDump.h"
#include "content/Content.h"
#include "levels/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace tarnhold::e2e {

using app::Json;

class GameFixture : public ::testing::Test {
protected:
    void TearDown() override {
        session.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    /// A fresh installation: an empty data folder, the real content, a fixed seed.
    void StartFreshGame(platform::DisplayMode display = platform::DisplayMode::Headless, std::uint64_t seed = 3) {
        // Parameterised names hold a '/': keep the folder one level deep.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // Other checkouts run the same tests on this machine at the same time: the process id
        // keeps their data folders apart.
        folder = std::filesystem::temp_directory_path() /
                 ("tarnhold-e2e-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        session = std::make_unique<app::GameSession>(Config(display, seed));
        std::string error;
        ASSERT_TRUE(session->Start(&error)) << error;
        driver = std::make_unique<app::GameDriver>(*session);
        ASSERT_TRUE(session->StepUntilInteractive()) << "the first screen never offered a control";
    }

    app::SessionConfig Config(platform::DisplayMode display, std::uint64_t seed) const {
        app::SessionConfig config;
        config.display = display;
        config.dataFolder = folder;
        config.seed = seed;
        config.width = screenSize.x;
        config.height = screenSize.y;
        config.content = {content::RegisterGame, content::kStartupScene};
        if (configure) configure(config);
        return config;
    }

    /// Steps frames until `done` holds, at most `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        const int limit = static_cast<int>(seconds / app::GameSession::kFrameSeconds);
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            session->StepFrame();
        }
        return done();
    }

    bool Shown(std::string_view panel) const {
        const platform::GameObject* object = app::FindNamedObject(session->Engine(), panel);
        return object && object->IsActiveInHierarchy();
    }
    bool Ready(std::string_view control) const {
        Json state = Dump();
        return state["controls"][std::string(control)]["interactable"].get<bool>();
    }
    bool ResultShown() const {
        return Shown("levelCompletePanel") || Shown("levelCompletePanelWithRewardSys") || Shown("levelFailedPanel");
    }
    Json Dump() const { return driver->Dump(); }

    /// Presses a control once it can be pressed (panels fade in under the transition overlay) and
    /// fails the test with the driver's reason when that does not happen.
    void Press(std::string_view control) {
        app::StepOutcome outcome = driver->PressWhenReady(control);
        ASSERT_TRUE(outcome.ok) << outcome.error;
    }

    /// Battle at the top speed until a result panel shows. True when it did.
    bool FightToResult() {
        app::StepOutcome battle = driver->PressWhenReady("BattleButton");
        EXPECT_TRUE(battle.ok) << battle.error;
        if (!battle.ok) return false;
        for (int i = 0; i < 2; ++i) {
            session->StepFrames(2);
            if (Ready("FastForwardButton")) driver->Press("FastForwardButton");
        }
        return StepUntil([this] { return ResultShown(); }, 600.0f);
    }

    /// After a result panel's control: the next level is ready to build on.
    bool WaitForNextLevel() {
        return StepUntil([this] { return !ResultShown() && Shown("mainPanel") && !Shown("loadingPanel") && !LevelLoading() && session->IsInteractive(); },
                         60.0f);
    }
    /// A level load is under way (its set-up not yet done).
    bool LevelLoading() const {
        const LevelManager* levels = session->Engine().FindObjectOfType<LevelManager>();
        return levels && levels->IsLoading();
    }

    /// Screen size in points of the next start: portrait 9:16 unless a test changes it.
    glm::ivec2 screenSize{540, 960};
    /// Changes to the session's configuration of the next start (options of the program).
    std::function<void(app::SessionConfig&)> configure;
    std::filesystem::path folder;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::GameDriver> driver;
};

/// The tower a dump shows on a player tile: null when empty or when the tile is not there.
inline Json PlayerTower(const Json& state, int tileId) {
    for (const Json& tile : state["playerTiles"])
        if (tile["tileId"] == tileId) return tile["tower"];
    return nullptr;
}

inline int TowersShown(const Json& tiles) {
    int count = 0;
    for (const Json& tile : tiles) count += tile["tower"].is_null() ? 0 : 1;
    return count;
}

}  // namespace tarnhold::e2e
