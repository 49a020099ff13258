// Every screen a player meets, on a 9:16 and a 9:19.5 phone: the controls on offer stay on screen
// and clear of each other, and the HUD's text stands out from whatever scenery lies behind it.
#include "JourneySupport.h"

#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <functional>

namespace tarnhold::e2e {
namespace {

enum class Screen { First, Offers, Battle, Result, Reward, Loss, Shop };

const char* NameOf(Screen screen) {
    switch (screen) {
        case Screen::First: return "First";
        case Screen::Offers: return "Offers";
        case Screen::Battle: return "Battle";
        case Screen::Result: return "Result";
        case Screen::Reward: return "Reward";
        case Screen::Loss: return "Loss";
        case Screen::Shop: return "Shop";
    }
    return "?";
}

class ScreenFixture : public JourneyFixture {
protected:
    /// Plays from a fresh installation (or a returning player's save) to the screen.
    void GoTo(Screen screen) {
        switch (screen) {
            case Screen::First:
                ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
                break;
            case Screen::Offers:
                // Free play with a purse short of both prices: the rewarded buttons are offered.
                ASSERT_NO_FATAL_FAILURE(ReturnTo(4, {{"ShowAddAgentButton", 2}, {"Storage Cash", 0}}));
                break;
            case Screen::Battle:
                ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
                ASSERT_NO_FATAL_FAILURE(Press("BattleButton"));
                session->StepSeconds(2.0f);
                break;
            case Screen::Result:
                ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
                ASSERT_TRUE(FightAt(1));
                ASSERT_TRUE(Shown("levelCompletePanel"));
                break;
            case Screen::Reward:
                ASSERT_NO_FATAL_FAILURE(ReturnTo(5));
                ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
                ASSERT_TRUE(FightAt(1));
                ASSERT_TRUE(Shown("levelCompletePanelWithRewardSys"));
                break;
            case Screen::Loss:
                ASSERT_NO_FATAL_FAILURE(ReturnTo(10));
                ASSERT_TRUE(FightAt(1));
                ASSERT_TRUE(Shown("levelFailedPanel"));
                break;
            case Screen::Shop:
                ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
                ASSERT_NO_FATAL_FAILURE(Press("ShopButton"));
                ASSERT_TRUE(session->StepUntilInteractive());
                break;
        }
        // The screen as a player takes it in: overlays gone, advertisement cards closed, the
        // screen's own control offered.
        session->StepUntilSettled();
        const std::string own = OwnControl(screen);
        ASSERT_TRUE(StepUntil([&] { return Offered().count(own) == 1; }, 15.0f)) << own << " is not offered: " << Names(Offered());
    }

    static std::string OwnControl(Screen screen) {
        switch (screen) {
            case Screen::First: return "BattleButton";
            case Screen::Offers: return "AgentTowerButtonRewarded";
            case Screen::Battle: return "FastForwardButton";
            case Screen::Result: return "ContinueButton";
            case Screen::Reward: return "ClaimButton";
            case Screen::Loss: return "RetryButton";
            case Screen::Shop: return "ShopBackButton";
        }
        return {};
    }

    /// A returning player past the tutorial with only the first tower, at `level`.
    void ReturnTo(int level, Json more = Json::object()) {
        ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
        more.update(Json{{"TutorialCount", 4}, {"CurrentLevelId", level}, {"CurrentLevelNumber", level}});
        ASSERT_TRUE(driver->Store(more).ok);
        std::string error;
        ASSERT_TRUE(session->Restart(&error)) << error;
        ASSERT_TRUE(session->StepUntilInteractive());
        ASSERT_TRUE(NextLevelReady());
    }

    platform::Image Frame() {
        session->Renderer().Render();
        return session->Renderer().ReadPixels();
    }
    static float Luma(glm::u8vec4 c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }

    /// How many pixels of the label's rectangle are drawn in a brightness well apart from what
    /// lies behind them: the label is read against the same frame drawn without it.
    int ContrastingPixels(platform::Text& label) {
        const platform::UiRect rect = label.GetComponent<platform::RectTransform>()->GetScreenRect();
        const platform::Image with = Frame();
        label.SetEnabled(false);
        const platform::Image without = Frame();
        label.SetEnabled(true);
        int contrasting = 0;
        for (int y = std::max(0, static_cast<int>(rect.min.y)); y < std::min(with.height, static_cast<int>(rect.max.y)); ++y)
            for (int x = std::max(0, static_cast<int>(rect.min.x)); x < std::min(with.width, static_cast<int>(rect.max.x)); ++x)
                if (std::abs(Luma(with.At(x, y)) - Luma(without.At(x, y))) >= 0.35f) ++contrasting;
        return contrasting;
    }
};

class ScreenLayoutTest : public ScreenFixture, public ::testing::WithParamInterface<std::tuple<Screen, glm::ivec2>> {};

TEST_P(ScreenLayoutTest, ControlsOnOfferStayOnScreenAndApart) {
    const auto [screen, size] = GetParam();
    screenSize = size;
    ASSERT_NO_FATAL_FAILURE(GoTo(screen));
    EXPECT_EQ(LayoutFaults(), "");
    // The picture a reader of this test can look at.
    std::string error;
    EXPECT_TRUE(session->SaveScreenshot((folder / (std::string(NameOf(screen)) + ".png")).string(), &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Combine(::testing::Values(Screen::First, Screen::Offers, Screen::Battle, Screen::Result, Screen::Reward, Screen::Loss,
                                                              Screen::Shop),
                                            ::testing::Values(glm::ivec2(540, 960), glm::ivec2(540, 1170))),
                         [](const ::testing::TestParamInfo<std::tuple<Screen, glm::ivec2>>& info) {
                             const glm::ivec2 size = std::get<1>(info.param);
                             return std::string(NameOf(std::get<0>(info.param))) + "_" + std::to_string(size.x) + "x" +
                                    std::to_string(size.y);
                         });

// The HUD's own text over the scenery of each environment (meadow, desert sand, snow).
class HudContrastTest : public ScreenFixture, public ::testing::WithParamInterface<int> {};

TEST_P(HudContrastTest, HudTextStandsOutFromTheScenery) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
    ASSERT_TRUE(driver->Store({{"EnvironmentId", GetParam()}, {"Storage Cash", 1234}}).ok);
    std::string error;
    ASSERT_TRUE(session->Restart(&error)) << error;
    ASSERT_TRUE(session->StepUntilInteractive());
    ASSERT_NO_FATAL_FAILURE(Press("BattleButton"));
    // Mid-battle the earnings count up over the field as well.
    session->StepSeconds(4.0f);
    const char* labels[][2] = {{"LevelNumber", nullptr}, {"LevelInfo", "Current"}, {"LevelInfo", "Next"},
                               {"Coins", "Amount"},      {"InLevelCoins", "Amount"}};
    for (const auto& [holder, child] : labels) {
        platform::GameObject* object = app::FindNamedObject(session->Engine(), holder);
        ASSERT_NE(object, nullptr) << holder;
        if (child) {
            platform::Transform* found = object->GetTransform().Find(child);
            ASSERT_NE(found, nullptr) << holder << "/" << child;
            object = &found->GetGameObject();
        }
        platform::Text* label = object->GetComponent<platform::Text>();
        ASSERT_NE(label, nullptr) << holder;
        ASSERT_FALSE(label->GetText().empty()) << holder;
        // A few dozen clearly contrasting pixels: enough for glyph edges to read at a glance.
        EXPECT_GE(ContrastingPixels(*label), 60) << holder << (child ? std::string("/") + child : "") << " '" << label->GetText()
                                                 << "' fades into environment " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, HudContrastTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace tarnhold::e2e
