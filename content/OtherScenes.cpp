/*
 * Builds the startup, environment and shop scenes in code, object by object. In the startup and
 * shop scenes a canvas is filled with rectangles, images and labels, and the ones that change at
 * run time are then handed to the component that drives them. The environment scene is scenery
 * alone under one root, with no camera or light of its own. Its layout comes from a seeded
 * generator, so adding or moving a draw shifts the pieces that follow. Interface siblings made
 * later draw over earlier ones, so the order of those calls matters as well.
 */
#include "content/Characters.h"
#include "content/Graphics.h"
#include "content/Scenes.h"
#include "content/Widgets.h"
#include "content/art/Materials.h"
#include "content/art/Models.h"
#include "content/art/Sprites.h"

#include "game/GameplayEvents.h"
#include "kit/flow/QvPoints.h"
#include "levels/Loading.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/CoinsInfo.h"
#include "ui/CoinOffer.h"
#include "ui/Shop.h"

#include <cmath>
#include <cstdint>

namespace tarnhold::content {
namespace {

using platform::GameObject;
using namespace widgets;

// The startup and shop scenes each call this once. The Camera is added before AddCameraSettings
// receives the object; keep that order.
void PlainCamera(glm::vec4 background) {
    auto& object = GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    object.AddComponent<platform::Camera>().backgroundColor = background;
    AddCameraSettings(object);
}

// A small fixed-seed generator: the scenery stands in the same places on every run.
struct Scatter {
    std::uint32_t state;
    float Next() {
        // The unsigned product wraps at 32 bits by definition, so the series is the same on every
        // platform.
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, and divides by 2^24, so the result
        // is at least 0 and always below 1. From state 0 the first draw is 1013904223 >> 8 =
        // 3960563, which gives about 0.236.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// The mesh is taken by value and moved into the renderer, while the material is shared: callers
// pass the same one for many pieces, so changing it would change them all.
void Place(const std::string& name, platform::MeshPtr mesh, const platform::MaterialPtr& material, glm::vec3 position, float yaw,
           float scale, platform::Transform& parent) {
    auto& object = GameObject::Create(name, parent);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    object.GetTransform().SetLocalScale(glm::vec3(scale));
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(material);
}

}  // namespace

void BuildStartupScene(platform::Scene&) {
    // The hub is made here so that it exists before anything in the gameplay scene subscribes,
    // and lives on across the switch.
    GameObject::Create("GameplayEvents").AddComponent<GameplayEvents>();
    // The quality profile is chosen before any camera of the game needs it.
    AddGraphicalSettings();
    BuildDiagnostics();
    PlainCamera({0.16f, 0.32f, 0.5f, 1.0f});
    platform::Transform& canvas = platform::Canvas::CreateScaled("StartupCanvas").GetTransform();
    auto& panel = Fill("loadingPanel", canvas);
    // The same blue as the camera's background, so no edge shows where the panel ends. Change both
    // together.
    Image(panel, art::WhiteSprite(), {0.16f, 0.32f, 0.5f, 1.0f});
    // Positive y runs downwards here: -300 puts the title above the centre, and 260 puts the bar
    // below it.
    Label(Rect("Title", panel.GetTransform(), kCentre, kCentre, {0.0f, -300.0f}, {900.0f, 180.0f}), "TARNHOLD", 140, kGold);
    Label(Rect("Subtitle", panel.GetTransform(), kCentre, kCentre, {0.0f, -170.0f}, {900.0f, 80.0f}), "merge - build - battle", 48);
    Image(Rect("Agent", panel.GetTransform(), kCentre, kCentre, {-130.0f, 20.0f}, {200.0f, 200.0f}), art::AgentIconSprite());
    Image(Rect("Dino", panel.GetTransform(), kCentre, kCentre, {130.0f, 20.0f}, {200.0f, 200.0f}), art::DinoIconSprite());
    Image(Rect("Track", panel.GetTransform(), kCentre, kCentre, {0.0f, 260.0f}, {700.0f, 50.0f}),
          art::RoundedRect({20, 30, 50, 255}, {10, 15, 30, 255}));
    // Made after the track so that it draws on top. At 680 by 34 inside 700 by 50, it leaves a rim
    // of 10 units at the sides and 8 above and below.
    auto& bar = Image(Rect("Bar", panel.GetTransform(), kCentre, kCentre, {0.0f, 260.0f}, {680.0f, 34.0f}), art::WhiteSprite(), kGold);
    // The fill amount only shows on an image of the Filled type; it starts empty so that no full
    // bar flashes up first.
    bar.SetType(platform::UiImage::Type::Filled);
    bar.SetFillAmount(0.0f);
    auto& loading = panel.GetGameObject().AddComponent<Loading>();
    loading.lightImg = bar;
    loading.sceneSwitch = true;
    loading.sceneName = "Tarnhold";
    // The bar fills slowly enough to be read while the gameplay scene loads behind it.
    loading.fillingSpeed = 1.5f;
    AddScreenFit();
}

void BuildEnvironmentScene(platform::Scene&, int environmentId) {
    // Ids count from 1: id 1 reads entry 0 and id 3 reads entry 2. An id of 0 would give index -1,
    // so callers must pass at least 1.
    auto& root = GameObject::Create(std::string(kEnvironmentScenes[(environmentId - 1) % 3]) + " Scenery");
    platform::Transform& parent = root.GetTransform();
    // The land around the field, a little below it so the field's own ground stays on top.
    Place("Land", platform::Primitives::Plane({90.0f, 110.0f}, 2), art::GroundMaterial(environmentId), {0.0f, -0.25f, 8.0f}, 0.0f, 1.0f,
          parent);
    // Desert sand and snow also cover the field's grass; the meadow keeps it.
    if (environmentId != 1)
        Place("FieldCover", platform::Primitives::Plane({16.0f, 34.0f}, 2), art::GroundMaterial(environmentId), {0.0f, -0.158f, 0.0f},
              0.0f, 1.0f, parent);
    const platform::MaterialPtr& material = art::PlainMaterial();
    // The multiplier is odd, so different ids give different seeds and each environment gets its
    // own layout.
    Scatter random{static_cast<std::uint32_t>(0x9E3779B9u * static_cast<std::uint32_t>(environmentId))};
    // Scenery on both flanks and behind the enemy base, never on the field (|x| < 9, |z| < 17).
    for (int i = 0; i < 46; ++i) {
        // The first 34 pieces stand on the flanks, 17 to a side as the parity of i alternates, and
        // the last 12 behind the enemy base.
        const bool flank = i < 34;
        const float side = (i % 2 == 0) ? 1.0f : -1.0f;
        // Flank pieces keep |x| between 10 and 22, and the others keep z between 19 and 33. Both
        // ranges start outside the field, so widening them inwards would put scenery on it.
        glm::vec3 p = flank ? glm::vec3(side * (10.0f + random.Next() * 12.0f), 0.0f, -16.0f + random.Next() * 48.0f)
                            : glm::vec3(-20.0f + random.Next() * 40.0f, 0.0f, 19.0f + random.Next() * 14.0f);
        const float yaw = random.Next() * 360.0f;
        const float scale = 0.8f + random.Next() * 0.7f;
        // A draw is below 1, so this gives 0, 1 or 2: a draw of 0.5 gives 1.5, cut to 1.
        const int variant = static_cast<int>(random.Next() * 3.0f);
        // About seven pieces in ten are plants and the rest rocks or ice. The draw is made in
        // every environment, so each piece uses six draws whichever case follows.
        const bool big = random.Next() < 0.7f;
        switch (environmentId) {
            case 2:
                Place(big ? "Cactus" : "Rock", big ? art::Cactus(variant) : art::Rock(variant), material, p, yaw, scale, parent);
                break;
            case 3:
                Place(big ? "SnowPine" : "Ice", big ? art::SnowPine(variant) : art::IceBlock(variant), material, p, yaw, scale, parent);
                break;
            default:
                // Variant 0 becomes a leaf tree and variants 1 and 2 become pines, so about a
                // third of the meadow's trees have leaves.
                if (big) Place(variant == 0 ? "LeafTree" : "Pine", variant == 0 ? art::LeafTree(variant) : art::PineTree(variant), material,
                               p, yaw, scale, parent);
                else Place("Rock", art::Rock(variant), material, p, yaw, scale, parent);
                break;
        }
    }
    // Only the meadow is fenced: six pieces a side at z = -15, -9, -3, 3, 9 and 15. At x = 9.6
    // they stand between the field's edge at 9 and the nearest scenery at 10.
    if (environmentId == 1) {
        for (int i = 0; i < 6; ++i)
            for (float side : {-1.0f, 1.0f})
                Place("Fence", art::Fence(), material, {side * 9.6f, 0.0f, -15.0f + 6.0f * static_cast<float>(i)}, 90.0f, 1.0f, parent);
    }
}

void BuildShopScene(platform::Scene&) {
    PlainCamera({0.22f, 0.18f, 0.34f, 1.0f});
    auto& light = GameObject::Create("Directional Light");
    light.GetTransform().SetEulerAngles({30.0f, 20.0f, 0.0f});
    light.AddComponent<platform::Light>();
    platform::Transform& canvas = platform::Canvas::CreateScaled("ShopCanvas").GetTransform();
    auto& shopObject = GameObject::Create("Shop", canvas);
    auto& shop = shopObject.AddComponent<Shop>();
    // Kept for the back button's listener, which runs long after this function has returned.
    const platform::Ref<Shop> shopRef(shop);

    Label(Rect("Title", canvas, kTopCentre, kTopCentre, {0.0f, 70.0f}, {900.0f, 110.0f}), "SHOP", 90, kGold);
    // The purse of coins (towers) and of points (commanders and their outfits), side by side.
    auto& purse = Rect("Coins", canvas, kTopCentre, kTopCentre, {-230.0f, 180.0f}, {420.0f, 100.0f});
    // The two purses are 420 wide and centred at -230 and 230, which leaves a gap of 40 between
    // them. Inside, the icon ends at 16 + 76 = 92 and the amount starts at 110.
    Image(purse, art::RoundedRect({30, 40, 60, 220}, {20, 25, 40, 240}));
    Image(Rect("Coin", purse.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {76.0f, 76.0f}), art::CoinSprite());
    auto& purseText = Label(Rect("Amount", purse.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {110.0f, 0.0f}, {290.0f, 90.0f}), "0", 56,
                            {1, 1, 1, 1}, platform::TextAnchor::MiddleLeft);
    // The label's "0" is only a starting text; CoinsInfo is given the label to write to.
    auto& purseInfo = purse.GetGameObject().AddComponent<CoinsInfo>();
    purseInfo.coinsType = CoinsType::Storage;
    purseInfo.coinsText = purseText;
    auto& points = Rect("Points", canvas, kTopCentre, kTopCentre, {230.0f, 180.0f}, {420.0f, 100.0f});
    Image(points, art::RoundedRect({30, 40, 60, 220}, {20, 25, 40, 240}));
    Image(Rect("Star", points.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {76.0f, 76.0f}), art::StarSprite());
    auto& pointsText = Label(Rect("Amount", points.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {110.0f, 0.0f}, {290.0f, 90.0f}), "0", 56,
                             {1, 1, 1, 1}, platform::TextAnchor::MiddleLeft);
    points.GetGameObject().AddComponent<Quorvel::Flow::QvPoints>().text = pointsText;

    // Coins for a rewarded advertisement, at most once every few minutes and sized against the
    // prices of the moment: the card says what a claim pays, as the other rewarded offers do.
    auto& card = Rect("CoinOfferButton", canvas, kTopCentre, kTopCentre, {0.0f, 290.0f}, {1000.0f, 110.0f});
    // No listener is added here: CoinOffer below receives the button itself, along with the two
    // labels, which start empty.
    auto& cardButton = Button(card, glm::u8vec4(150, 90, 220, 255));
    Image(Rect("AdBadge", card.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {76.0f, 57.0f}), art::AdBadgeSprite());
    Image(Rect("Coin", card.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {112.0f, 0.0f}, {72.0f, 72.0f}), art::CoinSprite());
    auto& reward = Label(Rect("Reward", card.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {200.0f, 0.0f}, {360.0f, 90.0f}), "", 52,
                         {1.0f, 0.9f, 0.35f, 1.0f}, platform::TextAnchor::MiddleLeft);
    // Anchored and pivoted at the right edge, so the text stays 24 units inside the card however
    // long it is.
    auto& state = Label(Rect("State", card.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 0.0f}, {420.0f, 80.0f}), "", 40,
                        {1, 1, 1, 1}, platform::TextAnchor::MiddleRight);
    auto& offer = card.GetGameObject().AddComponent<CoinOffer>();
    offer.button = cardButton;
    offer.rewardText = reward;
    offer.stateText = state;
    // The first number matches the lower edge of the offer card, 290 + 110 = 400; check it when
    // the card moves or grows.
    BuildCharacterSelection(canvas, 400.0f, 1700.0f);

    auto& back = Rect("ShopBackButton", canvas, kBottomCentre, kBottomCentre, {0.0f, -100.0f}, {480.0f, 140.0f});
    // The Shop is looked up at the moment of the press, and nothing happens if the reference is
    // empty.
    Button(back, {70, 190, 90, 255}).AddListener([shopRef] {
        if (Shop* s = shopRef.Get()) s->Back();
    });
    ChildLabel(back.GetTransform(), "BACK", 72);
    AddScreenFit();
}

}  // namespace tarnhold::content
