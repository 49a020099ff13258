// Commanders in the shipped game: points won in battles buy an outfit on the shop screen, the
// commander beside the base wears it, and it is still worn after a restart.
#include "GameFixture.h"

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <cstdlib>

namespace tarnhold::e2e {
namespace {

// The helpers read two sources: the dump tells what the running game holds, the stored settings
// what a restart will find. Tests on pixels start the game Offscreen, the others run Headless.
class CharacterShopTest : public GameFixture {
protected:
    // Looks only at the first commander, the one selected in a fresh game. Both kind and Id must
    // match, because Ids are counted within a kind. Without a match the result is null, so a check
    // on its fields cannot pass by way of another outfit.
    Json HatOf(const Json& state, int id) {
        for (const Json& addon : state["characters"][0]["addons"])
            if (addon["kind"] == "Hat" && addon["Id"] == id) return addon;
        return nullptr;
    }
    int Points() const { return platform::StoredSettings::GetInt("QvPoints", 0); }
    // A failed assertion in here leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. Both panels must be active: the screen
    // itself and the character tab's page.
    void OpenShop() {
        ASSERT_NO_FATAL_FAILURE(Press("ShopButton"));
        ASSERT_TRUE(StepUntil([this] { return Shown("characterSelectionPanel") && Shown("CharacterTabPanel"); }, 5.0f))
            << "the shop opens on the character tab";
    }
};

TEST_F(CharacterShopTest, PointsFromTwoWinsBuyAHatThatTheCommanderWearsAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    Json first = Dump();
    ASSERT_EQ(first["characters"].size(), 3u);
    EXPECT_TRUE(first["characters"][0]["IsSelected"]);
    EXPECT_FALSE(first["characters"][0]["IsLocked"]);
    EXPECT_EQ(first["worn"]["Hat"], 0) << "a bare head to start with";

    // Two wins of the tutorial: 10 points each.
    ASSERT_TRUE(FightToResult());
    ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
    ASSERT_TRUE(WaitForNextLevel());
    // The first battle was fought without pressing a tower button; this press has to wait until
    // the next level can be built on, which is what WaitForNextLevel waits for.
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    ASSERT_TRUE(FightToResult());
    ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
    ASSERT_TRUE(WaitForNextLevel());
    // Two wins at 10 points are exactly the hat's cost of 20, so the purchase below must leave 0.
    ASSERT_EQ(Points(), 20);

    ASSERT_NO_FATAL_FAILURE(OpenShop());
    ASSERT_NO_FATAL_FAILURE(Press("HatTab"));
    // Pressing an outfit only brings it up for a look: it becomes the loaded one but stays locked
    // until the buy button is pressed.
    ASSERT_NO_FATAL_FAILURE(Press("Addon:Hat:1"));
    session->StepFrames(2);
    Json looking = Dump();
    EXPECT_EQ(looking["loadedAddon"], 1);
    EXPECT_EQ(HatOf(looking, 1)["Cost"], 20);
    EXPECT_TRUE(HatOf(looking, 1)["IsLocked"]);
    ASSERT_NO_FATAL_FAILURE(Press("AddonBuyButton"));
    session->StepFrames(2);
    Json bought = Dump();
    EXPECT_FALSE(HatOf(bought, 1)["IsLocked"]);
    EXPECT_TRUE(HatOf(bought, 1)["IsSelected"]) << "a bought outfit is worn at once";
    EXPECT_FALSE(HatOf(bought, 0)["IsSelected"]);
    EXPECT_EQ(Points(), 0);
    // The saved text is searched as it stands, so another order of the fields or added spaces
    // would fail this check even with the same values.
    const std::string stored = platform::StoredSettings::GetString("QvAllCharactersData", "");
    EXPECT_NE(stored.find(R"({"AddonType":"Hat","Id":1,"AdCountToUnlock":0,"IsLocked":false,"IsSelected":true})"), std::string::npos)
        << stored;

    ASSERT_NO_FATAL_FAILURE(Press("ShopBackButton"));
    ASSERT_TRUE(WaitForNextLevel());
    EXPECT_EQ(Dump()["worn"]["Hat"], 1) << "the commander beside the base wears the new hat";

    // A restart: the same folder, the same choice.
    session.reset();
    // Built by hand because StartFreshGame would delete the data folder first. Config reuses the
    // fixture's folder, so this session finds the save the previous one left.
    session = std::make_unique<app::GameSession>(Config(platform::DisplayMode::Headless, 3));
    std::string error;
    ASSERT_TRUE(session->Start(&error)) << error;
    // The previous driver was made for the session that is now gone, so it is replaced before
    // anything is dumped or pressed.
    driver = std::make_unique<app::GameDriver>(*session);
    ASSERT_TRUE(session->StepUntilInteractive());
    Json restarted = Dump();
    EXPECT_EQ(restarted["worn"]["Hat"], 1);
    EXPECT_TRUE(HatOf(restarted, 1)["IsSelected"]);
    EXPECT_EQ(Points(), 0);
}

// Visibility is proved by difference: draw the screen, hide one object, draw again, and a pixel
// that belongs to the object must have changed.
TEST_F(CharacterShopTest, ShopScreenShowsTheCommanderAndTheTabs) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    session->StepFrames(5);
    // Renders without stepping the game, so two pictures differ by what the test switched on or
    // off and not by movement in between.
    auto frame = [this] {
        session->Renderer().Render();
        return session->Renderer().ReadPixels();
    };
    // Adds up the differences of red, green and blue and ignores alpha. A change of 8 in each
    // gives 24 and does not count; 9 in each gives 27 and does.
    auto differs = [](const platform::Image& a, const platform::Image& b, glm::ivec2 p) {
        glm::u8vec4 x = a.At(p.x, p.y), y = b.At(p.x, p.y);
        return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b) > 24;
    };
    platform::Image full = frame();

    // The commander: its chest and head, where the camera sees them.
    platform::GameObject* model = app::FindNamedObject(session->Engine(), "CharacterPreviewModel");
    const platform::Camera* camera = platform::Camera::Main();
    ASSERT_TRUE(model && camera);
    std::vector<glm::ivec2> body;
    // The heights are in the model's own space, so the points follow the model wherever it stands;
    // TransformPoint takes them to the world and the camera to the screen.
    for (float height : {1.1f, 1.65f}) {
        glm::vec3 s = camera->WorldToScreenPoint(model->GetTransform().TransformPoint({0.0f, height, 0.0f}));
        body.emplace_back(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    model->SetActive(false);
    platform::Image noModel = frame();
    // Switched on again before the tabs are checked, since those pictures are compared with the
    // full one too and should lack only the tab.
    model->SetActive(true);
    for (glm::ivec2 p : body) EXPECT_TRUE(differs(full, noModel, p)) << "the commander is not drawn at " << p.x << "," << p.y;
    // Screen y grows downwards: on a screen 960 high, a point in the upper half has y under 480.
    for (glm::ivec2 p : body) EXPECT_LT(p.y, platform::Screen::Height() / 2) << "the commander stands above the tabs";

    // Every tab button.
    for (const char* tab : {"CharacterTab", "HatTab", "HairTab", "EyeBrowsTab", "GlassesTab", "TorsoTab", "LegsTab",
                            "GlovesTab", "ShoesTab", "BackPackTab"}) {
        platform::Button* button = app::FindControl(session->Engine(), tab);
        ASSERT_NE(button, nullptr) << tab;
        glm::vec2 centre = platform::UiSystem::ScreenCentreOf(*button->GetComponent<platform::RectTransform>());
        glm::ivec2 corner = glm::ivec2(centre) + glm::ivec2(-40, -20);  // the face, beside the caption
        // Hides the whole button with its children. It comes back right after the picture, so each
        // tab is missing from its own picture only.
        button->GetGameObject().SetActive(false);
        platform::Image noTab = frame();
        button->GetGameObject().SetActive(true);
        EXPECT_TRUE(differs(full, noTab, corner)) << tab << " is not drawn";
    }
}


// The outfit pictures are painted when a screen first shows them, not at start: the shop opened
// straight after start still shows every element's picture on every tab.
TEST_F(CharacterShopTest, TheShopOpenedRightAfterStartShowsEveryPicture) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    int pictures = 0;
    for (const char* tab : {"CharacterTab", "HatTab", "HairTab", "EyeBrowsTab", "GlassesTab", "TorsoTab", "LegsTab",
                            "GlovesTab", "ShoesTab", "BackPackTab"}) {
        ASSERT_NO_FATAL_FAILURE(Press(tab));
        // The press only asks for the page; the frames let it become active and its pictures be
        // painted before the screen is read.
        session->StepFrames(3);
        session->Renderer().Render();
        // One picture of the tab serves all its elements, which is why each icon hidden below must
        // be shown again before the next is tried.
        const platform::Image frame = session->Renderer().ReadPixels();
        // Pages are found by name: HatTab leads to HatTabPanel.
        platform::GameObject* page = app::FindNamedObject(session->Engine(), std::string(tab) + "Panel");
        ASSERT_TRUE(page && page->IsActiveInHierarchy()) << tab;
        platform::Transform* list = page->GetTransform().Find("List");
        ASSERT_NE(list, nullptr) << tab;
        int shown = 0;
        for (platform::Transform* element : list->Children()) {
            if (!element->GetGameObject().IsActiveSelf()) continue;
            const std::string name = element->GetGameObject().GetName();
            platform::Transform* iconObject = element->Find("Icon");
            ASSERT_NE(iconObject, nullptr) << tab << " " << name;
            auto* icon = iconObject->GetGameObject().GetComponent<platform::UiImage>();
            ASSERT_NE(icon, nullptr) << name;
            const platform::ImagePtr& picture = icon->GetSprite().image;
            ASSERT_NE(picture, nullptr) << name << " has no picture";
            EXPECT_TRUE(picture->IsPainted()) << name;
            // Four bytes for each pixel: a picture of 128 by 128 needs 65536. A picture marked as
            // painted but with a buffer of another size stops the test here.
            ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width) * picture->height * 4) << name;
            // What the screen shows there is the picture, not the element's face under it.
            const glm::vec2 centre =
                platform::UiSystem::ScreenCentreOf(*iconObject->GetGameObject().GetComponent<platform::RectTransform>());
            iconObject->GetGameObject().SetActive(false);
            session->Renderer().Render();
            const platform::Image without = session->Renderer().ReadPixels();
            iconObject->GetGameObject().SetActive(true);
            int changed = 0;
            // Samples a grid around the icon's centre: offsets from -20 to 20 in steps of 4 give
            // 11 by 11, or 121 points. At least 11 must change, which leaves room for places where
            // picture and face share a colour.
            for (int dy = -20; dy <= 20; dy += 4)
                for (int dx = -20; dx <= 20; dx += 4) {
                    const int x = static_cast<int>(centre.x) + dx, y = static_cast<int>(centre.y) + dy;
                    changed += frame.At(x, y) != without.At(x, y);
                }
            EXPECT_GT(changed, 10) << name << " shows no picture on " << tab;
            ++shown;
        }
        // An empty list would skip every check in the loop above and pass unnoticed.
        EXPECT_GT(shown, 0) << tab << " lists nothing";
        pictures += shown;
    }
    EXPECT_GE(pictures, 13) << "three commanders and at least one outfit on each of the nine outfit tabs";
}

// On the tabs whose outfits differ in form (a cap, a crown, a wizard's hat; no glasses, round ones,
// shades; short hair, long hair), each picture has an outline of its own: a colour alone would
// show a crown as a yellow top hat, or "no back pack" as a blue bag. Gloves, tunics and trousers
// differ in their stuff and may share an outline.
TEST_F(CharacterShopTest, OutfitsOfDifferentFormsShowDifferentOutlines) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    // What a picture draws over its frame's dark face.
    auto outline = [](const platform::Image& picture) {
        std::vector<bool> drawn;
        // Leaves out a border of 14 pixels, so the frame does not count as part of the outfit. A
        // picture of 128 by 128 gives 100 by 100 flags, row by row, so equal indices mean equal
        // places in pictures of one size.
        for (int y = 14; y < picture.height - 14; ++y)
            for (int x = 14; x < picture.width - 14; ++x) {
                const glm::u8vec4 p = picture.At(x, y);
                // Keeps only whether a pixel departs from the face colour, not how. A pixel of
                // (70, 80, 110) is 30 away and counts as face; a red hat and a blue one of the
                // same form give the same flags.
                drawn.push_back(std::abs(p.r - 60) + std::abs(p.g - 70) + std::abs(p.b - 100) > 40);
            }
        return drawn;
    };
    for (const char* tab : {"HatTab", "HairTab", "EyeBrowsTab", "GlassesTab", "ShoesTab", "BackPackTab"}) {
        ASSERT_NO_FATAL_FAILURE(Press(tab));
        session->StepFrames(3);
        session->Renderer().Render();
        platform::GameObject* page = app::FindNamedObject(session->Engine(), std::string(tab) + "Panel");
        ASSERT_TRUE(page && page->IsActiveInHierarchy()) << tab;
        std::vector<std::pair<std::string, std::vector<bool>>> outlines;
        for (platform::Transform* element : page->GetTransform().Find("List")->Children()) {
            if (!element->GetGameObject().IsActiveSelf()) continue;
            auto* icon = element->Find("Icon")->GetGameObject().GetComponent<platform::UiImage>();
            const platform::ImagePtr& picture = icon->GetSprite().image;
            ASSERT_TRUE(picture && picture->IsPainted()) << tab;
            outlines.emplace_back(element->GetGameObject().GetName(), outline(*picture));
        }
        // With fewer than two outlines the loops below would compare nothing and the tab would
        // pass.
        ASSERT_GE(outlines.size(), 2u) << tab;
        // Takes each pair once, j starting after i: four outfits make six comparisons. One
        // look-alike pair is enough to fail the tab.
        for (std::size_t i = 0; i < outlines.size(); ++i)
            for (std::size_t j = i + 1; j < outlines.size(); ++j) {
                const std::vector<bool>& a = outlines[i].second;
                const std::vector<bool>& b = outlines[j].second;
                ASSERT_EQ(a.size(), b.size());
                int differ = 0;
                // Counts the places where one outfit draws and the other shows the face. More than
                // 200 are required, so a few stray pixels along an edge do not make two forms
                // different.
                for (std::size_t k = 0; k < a.size(); ++k) differ += a[k] != b[k];
                EXPECT_GT(differ, 200) << tab << ": " << outlines[i].first << " and " << outlines[j].first
                                       << " show the same outline";
            }
    }
}

}  // namespace
}  // namespace tarnhold::e2e
