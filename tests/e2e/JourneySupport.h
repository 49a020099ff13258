#pragma once
// What a player sees at one moment, read from the state dump: which controls a press would reach,
// where the tutorial hand points, and whether the controls on offer fit the screen side by side.

#include "GameFixture.h"

#include "battlefield/PlayerBase.h"
#include "battlefield/Tile.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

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

    /// Empty when the controls on offer fit: each lies inside the screen with everything drawn on
    /// it (badges included), no two overlap, none covers a tile of the player's base, and one on a
    /// card keeps clear of the card's frame. Otherwise what does not fit.
    std::string LayoutFaults() const {
        const Json state = Dump();
        const float width = static_cast<float>(platform::Screen::Width());
        const float height = static_cast<float>(platform::Screen::Height());
        auto offScreen = [&](const platform::UiRect& r) {
            return r.min.x < -0.5f || r.min.y < -0.5f || r.max.x > width + 0.5f || r.max.y > height + 0.5f;
        };
        // The tiles matter while the player builds on them; a result card may cover the field.
        const std::vector<glm::vec2> tiles = Shown("mainPanel") && !ResultShown() ? PlayerTilePoints() : std::vector<glm::vec2>{};
        std::vector<std::pair<std::string, ScreenRect>> shown;
        std::string faults;
        for (const std::string& name : Offered()) {
            const ScreenRect r = RectOf(state["controls"][name]);
            const platform::Button* button = app::FindControl(session->Engine(), name);
            for (const platform::RectTransform* part : button->GetGameObject().GetComponentsInChildren<platform::RectTransform>())
                if (offScreen(part->GetScreenRect()))
                    faults += fmt::format("{}'s '{}' leaves the {}x{} screen; ", name, part->GetGameObject().GetName(), width, height);
            for (const auto& [other, o] : shown)
                if (r.Overlaps(o)) faults += fmt::format("{} overlaps {}; ", name, other);
            for (glm::vec2 tile : tiles)
                if (r.Contains(tile.x, tile.y)) faults += fmt::format("{} covers a tile at ({}, {}); ", name, tile.x, tile.y);
            if (const platform::RectTransform* card = CardAround(*button)) {
                const platform::UiRect c = card->GetScreenRect();
                const float frame = c.Size().x * 0.045f;
                if (r.x < c.min.x + frame || r.y < c.min.y + frame || r.x + r.width > c.max.x - frame ||
                    r.y + r.height > c.max.y - frame)
                    faults += fmt::format("{} reaches into its card's frame; ", name);
            }
            shown.emplace_back(name, r);
        }
        return faults;
    }

    /// Screen points on the player's tiles while they show.
    std::vector<glm::vec2> PlayerTilePoints() const {
        std::vector<glm::vec2> points;
        const platform::Camera* camera = platform::Camera::Main();
        const PlayerBase* base = session->Engine().FindObjectOfType<PlayerBase>();
        if (!camera || !base) return points;
        for (const platform::Ref<Tile>& ref : base->tiles) {
            const Tile* tile = ref.Get();
            if (!tile || !tile->GetGameObject().IsActiveInHierarchy()) continue;
            // The centre and the corners of the tile's inner face (1.7 units square), a little in.
            const glm::vec3 centre = tile->GetTransform().GetPosition();
            for (glm::vec3 offset : {glm::vec3(0.0f), glm::vec3(-0.75f, 0.0f, -0.75f), glm::vec3(0.75f, 0.0f, -0.75f),
                                     glm::vec3(-0.75f, 0.0f, 0.75f), glm::vec3(0.75f, 0.0f, 0.75f)}) {
                const glm::vec3 s = camera->WorldToScreenPoint(centre + offset);
                points.emplace_back(s.x, s.y);
            }
        }
        return points;
    }

    /// The result card a control sits on, if any.
    static const platform::RectTransform* CardAround(const platform::Component& control) {
        for (const platform::Transform* t = control.GetTransform().GetParent(); t; t = t->GetParent())
            if (t->GetGameObject().GetName() == "Card") return t->GetGameObject().GetComponent<platform::RectTransform>();
        return nullptr;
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
