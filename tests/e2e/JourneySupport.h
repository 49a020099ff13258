#pragma once
// What a player sees at one moment, read from the state dump: which controls a press would reach,
// where the tutorial hand points, and whether the controls on offer fit the screen side by side.

#include "GameFixture.h"

#include "platform/core/Screen.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

namespace tarnhold::e2e {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool Overlaps(const ScreenRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

inline ScreenRect RectOf(const Json& control) {
    const Json& r = control["rect"];
    if (!r.is_array() || r.size() != 4) return {};
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

class JourneyFixture : public GameFixture {
protected:
    /// The controls a press would reach now (shown, interactable, not covered), by name.
    std::set<std::string> Offered() const {
        std::set<std::string> names;
        for (std::string_view name : app::kControlNames)
            if (driver->CanPress(name).ok) names.emplace(name);
        return names;
    }

    /// The purchase and battle controls on offer: the ones the tutorial decides about.
    std::set<std::string> PlayOffered() const {
        std::set<std::string> names;
        for (const std::string& name : Offered())
            if (name == "BattleButton" || name.find("TowerButton") != std::string::npos) names.insert(name);
        return names;
    }

    /// Empty when the clicking hand is shown with its fingertip inside `control`'s rectangle.
    std::string HandOn(std::string_view control) const {
        const Json state = Dump();
        const Json& hand = state["hands"]["clicking"];
        if (!hand["visible"].get<bool>()) return "the clicking hand is hidden";
        const ScreenRect rect = RectOf(state["controls"][std::string(control)]);
        const float x = hand["x"].get<float>();
        const float y = hand["y"].get<float>();
        if (!rect.Contains(x, y))
            return fmt::format("the hand points at ({}, {}), outside {} [{}, {}, {}, {}]", x, y, control, rect.x, rect.y, rect.width,
                               rect.height);
        return {};
    }

    bool HandsHidden() const {
        const Json state = Dump();
        return !state["hands"]["clicking"]["visible"].get<bool>() && !state["hands"]["dragging"]["visible"].get<bool>();
    }

    /// Every control on offer lies inside the screen and no two of them overlap. Empty when so.
    std::string LayoutFaults() const {
        const Json state = Dump();
        const float width = static_cast<float>(platform::Screen::Width());
        const float height = static_cast<float>(platform::Screen::Height());
        std::vector<std::pair<std::string, ScreenRect>> shown;
        std::string faults;
        for (const std::string& name : Offered()) {
            const ScreenRect r = RectOf(state["controls"][name]);
            if (r.x < 0 || r.y < 0 || r.x + r.width > width || r.y + r.height > height)
                faults += fmt::format("{} [{}, {}, {}, {}] leaves the {}x{} screen; ", name, r.x, r.y, r.width, r.height, width, height);
            for (const auto& [other, o] : shown)
                if (r.Overlaps(o)) faults += fmt::format("{} overlaps {}; ", name, other);
            shown.emplace_back(name, r);
        }
        return faults;
    }

    /// The next level is set up and the overlay over its load has gone.
    bool NextLevelReady() { return WaitForNextLevel() && session->StepUntilSettled(); }

    /// Steps until the screen has settled and offers a control, the way a player waits.
    void Settle() {
        session->StepUntilSettled();
        StepUntil([this] { return !Offered().empty(); }, 10.0f);
    }

    /// Battle at the speed given until a result panel shows.
    bool FightAt(int speed) {
        app::StepOutcome battle = driver->PressWhenReady("BattleButton");
        EXPECT_TRUE(battle.ok) << battle.error;
        if (!battle.ok) return false;
        for (int i = 1; i < speed; ++i) {
            session->StepFrames(2);
            driver->Press("FastForwardButton");
        }
        return StepUntil([this] { return ResultShown(); }, 600.0f);
    }

    /// Stores the values and restarts on them, as a returning player's saved game.
    void StartReturningGame(const Json& stored) {
        ASSERT_NO_FATAL_FAILURE(StartFreshGame());
        ASSERT_TRUE(driver->Store(stored).ok);
        std::string error;
        ASSERT_TRUE(session->Restart(&error)) << error;
        ASSERT_TRUE(session->StepUntilInteractive());
        ASSERT_TRUE(NextLevelReady());
    }
};

inline std::string Names(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return "{" + text + "}";
}

}  // namespace tarnhold::e2e
