// The first screen, drawn offscreen: the HUD and both bases reach the pixels. Each probe compares
// a point with the same frame drawn without the thing it looks for, so the checks hold whatever
// the scenery and the colours are.
#include "GameFixture.h"

#include "battlefield/EnemyBase.h"
#include "battlefield/PlayerBase.h"
#include "battlefield/Tile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/ImageIo.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <cstdlib>

namespace tarnhold::e2e {
namespace {

// Portrait phones from 9:16 to 9:19.5.
class ScreenshotTest : public GameFixture, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    platform::Image Frame() {
        session->Renderer().Render();
        return session->Renderer().ReadPixels();
    }
    static int Difference(glm::u8vec4 a, glm::u8vec4 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    /// How many of the points look different in the two frames.
    static int Changed(const platform::Image& with, const platform::Image& without, const std::vector<glm::ivec2>& points) {
        int changed = 0;
        for (glm::ivec2 p : points)
            if (p.x >= 0 && p.y >= 0 && p.x < with.width && p.y < with.height && Difference(with.At(p.x, p.y), without.At(p.x, p.y)) > 24)
                ++changed;
        return changed;
    }
    /// Screen points of the towers standing on a base.
    static std::vector<glm::ivec2> TowerPoints(const Base& base) {
        std::vector<glm::ivec2> points;
        const platform::Camera* camera = platform::Camera::Main();
        if (!camera) return points;
        for (const platform::Ref<Tile>& ref : base.tiles) {
            const Tile* tile = ref.Get();
            platform::GameObject* tower = tile ? tile->GetContainerObject() : nullptr;
            if (!tower) continue;
            glm::vec3 s = camera->WorldToScreenPoint(tower->GetTransform().GetPosition());
            points.emplace_back(static_cast<int>(s.x), static_cast<int>(s.y));
        }
        return points;
    }
};

TEST_P(ScreenshotTest, FirstScreenShowsTheHudAndBothBases) {
    screenSize = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
    ASSERT_TRUE(session->Renderer().DrawsPixels());

    const std::string path = (folder / "first.png").string();
    std::string error;
    ASSERT_TRUE(session->SaveScreenshot(path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    platform::Image full = Frame();
    ASSERT_EQ(full.width, platform::Screen::Width());
    ASSERT_EQ(glm::ivec2(platform::Screen::Width(), platform::Screen::Height()), screenSize);

    // The HUD: the battle button's centre.
    platform::GameObject* panel = app::FindNamedObject(session->Engine(), "mainPanel");
    platform::Button* battle = app::FindControl(session->Engine(), "BattleButton");
    ASSERT_TRUE(panel && battle);
    glm::vec2 centre = platform::UiSystem::ScreenCentreOf(*battle->GetComponent<platform::RectTransform>());
    panel->SetActive(false);
    platform::Image noHud = Frame();
    panel->SetActive(true);
    EXPECT_EQ(Changed(full, noHud, {glm::ivec2(centre)}), 1) << "the battle button is not drawn";

    // Both bases: every tower standing on them is drawn (its point changes when it is hidden).
    for (const Base* base : std::initializer_list<const Base*>{session->Engine().FindObjectOfType<PlayerBase>(),
                                                                session->Engine().FindObjectOfType<EnemyBase>()}) {
        ASSERT_NE(base, nullptr);
        std::vector<glm::ivec2> points = TowerPoints(*base);
        ASSERT_FALSE(points.empty());
        platform::GameObject& object = const_cast<platform::GameObject&>(base->GetGameObject());
        // Towers stand on their tiles but need not be children of the base: hide them too.
        std::vector<platform::GameObject*> towers;
        for (const platform::Ref<Tile>& ref : base->tiles)
            if (ref && ref->GetContainerObject()) towers.push_back(ref->GetContainerObject());
        object.SetActive(false);
        for (platform::GameObject* tower : towers) tower->SetActive(false);
        platform::Image noBase = Frame();
        object.SetActive(true);
        for (platform::GameObject* tower : towers) tower->SetActive(true);
        EXPECT_EQ(Changed(full, noBase, points), static_cast<int>(points.size()))
            << (base->IsEnemyBase ? "enemy" : "player") << " base: a tower is not drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Portrait, ScreenshotTest, ::testing::Values(glm::ivec2(540, 960), glm::ivec2(540, 1170)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace tarnhold::e2e
