/*
 * Builds the interface of the gameplay scene as a tree of widgets and hands the pieces to the
 * components that run them. BuildHud makes the two canvases, the shared click sound and the
 * UIManager, then calls one builder per section; the builders write their widgets into the
 * UIManager's fields or return references that BuildHud stores. Creation order counts, because
 * siblings made later lie over earlier ones. Texts and fill amounts set here are placeholders
 * until the components write real values, and panels that belong to a later moment are built and
 * then switched off.
 */
#include "content/Hud.h"

#include "content/Leaderboard.h"
#include "content/MetaHud.h"
#include "content/Presentation.h"
#include "content/Widgets.h"
#include "content/art/Sprites.h"
#include "game/GameManager.h"
#include "levels/LevelInfo.h"
#include "levels/LevelNumberInfo.h"
#include "levels/Loading.h"
#include "levels/Loading2.h"
#include "meta/offline/OfflineEarningPanel.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/AgentTowerButton.h"
#include "ui/AgentTowerButtonRewarded.h"
#include "ui/BattleButton.h"
#include "ui/BonusMultiplier.h"
#include "ui/BonusMultiplierStrip.h"
#include "ui/ButtonCostInfo.h"
#include "ui/CoinsInfo.h"
#include "ui/DinoTowerButton.h"
#include "ui/DinoTowerButtonRewarded.h"
#include "ui/FastForwardButton.h"
#include "ui/FastForwardInfo.h"
#include "ui/PrivacyPolicyButton.h"
#include "ui/Shop.h"
#include "ui/SoundController.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

#include <functional>

namespace tarnhold::content {
namespace {

using platform::RectTransform;
using platform::Transform;
using namespace widgets;

constexpr glm::u8vec4 kOrange{250, 160, 40, 255}, kPurple{150, 90, 220, 255}, kGrey{90, 100, 120, 230};
constexpr glm::vec4 kDim{0.05f, 0.07f, 0.12f, 0.7f};

// Where a bottom control's centre sits: an anchor on the bottom edge and the offset from it.
struct ControlPlace {
    // A fraction of the parent, while position is an offset in canvas units with y growing
    // downward: a negative y lifts a control above the bottom edge.
    glm::vec2 anchor;
    glm::vec2 position;
    /// The same point as an offset from the bottom centre (the canvas is always 1080 units wide).
    constexpr glm::vec2 FromBottomCentre() const { return {(anchor.x - 0.5f) * kReferenceWidth + position.x, position.y}; }
    // Used to turn a side anchor into a distance from the middle. The agent button, 190 from the
    // left edge, gives (0 - 0.5) * 1080 + 190 = -350, and the dino button, 190 from the right
    // edge, gives 540 - 190 = 350.
    static constexpr float kReferenceWidth = 1080.0f;
};

// The bottom controls keep below the player's base: on a 9:16 screen its front row of tiles begins
// about 340 units above the bottom edge, and taller screens only add room above them.
constexpr glm::vec2 kBattleButtonSize{360.0f, 200.0f};
// The three large buttons share one row with 20 units between them: agent from 40 to 340, battle
// from 360 to 720, dino from 740 to 1040. Widening one means moving its neighbours.
constexpr glm::vec2 kPurchaseButtonSize{300.0f, 200.0f};
constexpr glm::vec2 kRewardedButtonSize{320.0f, 90.0f};
constexpr ControlPlace kAgentButtonPlace{kBottomLeft, {190.0f, -125.0f}};
constexpr ControlPlace kDinoButtonPlace{kBottomRight, {-190.0f, -125.0f}};
// Centred 285 above the edge and 90 high, the rewarded buttons reach from 240 to 330: 15 above the
// purchase buttons, which end at 225, and still below the tiles at about 340.
constexpr ControlPlace kAgentRewardedPlace{kBottomLeft, {190.0f, -285.0f}};
constexpr ControlPlace kDinoRewardedPlace{kBottomRight, {-190.0f, -285.0f}};
constexpr ControlPlace kBattleButtonPlace{kBottomCentre, {0.0f, -125.0f}};

// Result panels call the controller of the moment: the panel outlives no controller, but a
// Ref taken at build time would be empty, since the controller registers itself later.
void CallController(platform::Button& button, std::function<void(GameManager&)> operation, const char* what) {
    // The controller is looked up at each press. The listener keeps the name as a bare pointer, so
    // callers must pass a string that outlives the button, such as a literal.
    button.AddListener([operation = std::move(operation), what] {
        if (platform::Ref<GameManager> gm = GameManager::Instance()) operation(*gm);
        else platform::Log::Error("{}: no game controller is registered", what);
    });
}

// Takes a plain member function such as Home. It matches such a pointer exactly and is therefore
// chosen over the std::function overload, to which it then passes a small wrapper.
void CallController(platform::Button& button, void (GameManager::*operation)(), const char* what) {
    CallController(button, [operation](GameManager& gm) { (gm.*operation)(); }, what);
}

// Playing the level again goes back to the main panel first: the level load that follows sets up
// the controls on it, and without it the player would face a battlefield with nothing to press.
void ReplayLevel(GameManager& gm) {
    if (platform::Ref<UIManager> ui = gm.UIManager()) ui->EnableMainPanel();
    else platform::Log::Error("RestartButton: no UIManager set; the main panel stays hidden");
    // Runs with or without a UIManager: a missing panel does not keep the level from restarting.
    gm.Restart();
}

// A button with its caption, placed from the middle of its parent: a positive y moves it down
// towards the card's lower edge.
platform::Button& PanelButton(const char* name, Transform& parent, glm::vec2 position, glm::vec2 size, glm::u8vec4 colour,
                              const char* caption, int fontSize = 56) {
    auto& rect = Rect(name, parent, kCentre, kCentre, position, size);
    auto& button = Button(rect, colour);
    ChildLabel(rect.GetTransform(), caption, fontSize);
    return button;
}

// Lays out the common frame of the result panels: a dim sheet over the whole screen, the card on
// it and the title 30 units in from either side. The dim comes first so that it lies under the
// card. The card is returned, and callers attach their contents to it and not to the panel.
RectTransform& Card(Transform& panel, glm::vec2 size, const char* title, glm::vec4 titleColour) {
    Image(Fill("Dim", panel), art::WhiteSprite(), kDim);
    auto& card = Rect("Card", panel, kCentre, kCentre, {0.0f, 0.0f}, size);
    Image(card, art::PanelSprite({250, 246, 236, 255}, {120, 90, 60, 255}));
    Label(Rect("Title", card.GetTransform(), kTopCentre, kTopCentre, {0.0f, 50.0f}, {size.x - 60.0f, 110.0f}), title, 78, titleColour);
    return card;
}

// Spreads the stars evenly about the card's middle, 150 apart with 20 between them: three stand at
// -150, 0 and 150, five at -300 to 300 in steps of 150. The middle one sits 25 higher than the
// rest. That works for odd counts, where count / 2 is the true middle: 1 of 3, 2 of 5.
void Stars(Transform& card, int count) {
    for (int i = 0; i < count; ++i) {
        float x = (static_cast<float>(i) - (static_cast<float>(count) - 1.0f) * 0.5f) * 150.0f;
        float y = i == count / 2 ? 190.0f : 215.0f;
        Image(Rect("Star", card, kTopCentre, kCentre, {x, y}, {130.0f, 130.0f}), art::StarSprite());
    }
}

// A coin and an amount beside it. The returned label is the amount alone, because that is what
// changes: on the plain victory panel a CoinsInfo writes it, on the reward panel it goes to the
// BonusMultiplier.
platform::Text& EarnedLine(Transform& card, float y, const char* name) {
    auto& row = Rect(name, card, kTopCentre, kCentre, {0.0f, y}, {600.0f, 90.0f});
    Image(Rect("Coin", row.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 0.0f}, {80.0f, 80.0f}), art::CoinSprite());
    return Label(Rect("Amount", row.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {180.0f, 0.0f}, {400.0f, 90.0f}), "0", 64,
                 {0.35f, 0.25f, 0.1f, 1.0f}, platform::TextAnchor::MiddleLeft);
}

// Carries the main panel's controls from BuildMainPanel to BuildHud, which stores them in the
// UIManager. The rewarded buttons travel as whole objects and not as components, since they start
// switched off.
struct TowerControls {
    platform::Ref<AgentTowerButton> agentButton;
    platform::Ref<DinoTowerButton> dinoButton;
    platform::Ref<platform::GameObject> agentRewarded;
    platform::Ref<platform::GameObject> dinoRewarded;
    platform::Ref<BattleButton> battle;
};

// ButtonComponent goes on the holder and CostInfo on the price row, and both are given the same
// price label. The two type arguments must therefore be of the same kind of tower, or one button
// would deal with two prices.
template <class ButtonComponent, class CostInfo>
platform::Ref<ButtonComponent> PurchaseButton(const char* name, Transform& panel, glm::vec2 anchor, glm::vec2 position,
                                              glm::u8vec4 colour, const platform::Sprite& icon, const char* caption,
                                              platform::AudioSource& click) {
    // The component sits on a holder; its Button is the face below it, so hiding the face hides
    // the whole control while the holder keeps the component alive.
    auto& holder = Rect(std::string(name) + "Holder", panel, anchor, kCentre, position, kPurchaseButtonSize);
    // As large as its holder and centred in it, so anchoring the holder places the visible button
    // exactly.
    auto& face = Rect(name, holder.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, kPurchaseButtonSize);
    auto& button = Button(face, colour);
    Image(Rect("Icon", face.GetTransform(), kTopCentre, kTopCentre, {0.0f, 12.0f}, {80.0f, 80.0f}), icon);
    Label(Rect("Caption", face.GetTransform(), kTopCentre, kTopCentre, {0.0f, 92.0f}, {280.0f, 46.0f}), caption, 38);
    auto& priceRow = Rect("Price", face.GetTransform(), kBottomCentre, kBottomCentre, {0.0f, -6.0f}, {260.0f, 60.0f});
    Image(Rect("Coin", priceRow.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {52.0f, 52.0f}), art::CoinSprite());
    auto& price = Label(Rect("Amount", priceRow.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {70.0f, 0.0f}, {190.0f, 60.0f}), "",
                        44, {1, 1, 1, 1}, platform::TextAnchor::MiddleLeft);
    // The cost component lives under the face, so it is hidden along with it, while the component
    // on the holder is not.
    priceRow.GetGameObject().AddComponent<CostInfo>().text = price;
    auto& component = holder.GetGameObject().template AddComponent<ButtonComponent>();
    component.button = button;
    component.text = price;
    component.audioSource = click;
    return component;
}

// The parts fill the 320 units of width from left to right: the ad badge from 14 to 90, the
// caption from 96 to 206, the hot deal badge from 206 to 310. Caption and badge touch, so a longer
// caption needs a new layout.
template <class Rewarded>
platform::GameObject& RewardedButton(const char* name, Transform& panel, glm::vec2 anchor, glm::vec2 position,
                                     platform::AudioSource& click) {
    auto& rect = Rect(name, panel, anchor, kCentre, position, kRewardedButtonSize);
    Button(rect, kPurple);
    Image(Rect("AdBadge", rect.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {76.0f, 57.0f}), art::AdBadgeSprite());
    Label(Rect("Caption", rect.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {96.0f, 0.0f}, {110.0f, 70.0f}), "FREE", 40);
    // The badge sits inside the button's right end: outside it, the right-hand button's badge
    // would run off the screen's edge.
    auto& hotDeal = Rect("HotDeal", rect.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-10.0f, 0.0f}, {104.0f, 56.0f});
    // The badge covers part of the button, so it has to let taps through to it.
    Image(hotDeal, art::RoundedRect(kRed, {255, 255, 255, 255})).SetRaycastTarget(false);
    ChildLabel(hotDeal.GetTransform(), "x2 HOT", 28);
    hotDeal.GetGameObject().SetActive(false);
    auto& component = rect.GetGameObject().AddComponent<Rewarded>();
    component.hotDeal = hotDeal.GetGameObject();
    component.audioSource = click;
    // Switched off as a whole after its parts are linked; the hot deal badge has its own switch
    // inside, so showing the button does not show the badge.
    rect.GetGameObject().SetActive(false);
    return rect.GetGameObject();
}

// Pairs each kind of tower with its own button component, cost component, place and icon. All the
// controls play through the one click source passed in.
TowerControls BuildMainPanel(Transform& mainPanel, platform::AudioSource& click) {
    TowerControls controls;
    controls.agentButton = PurchaseButton<AgentTowerButton, AgentButtonCostInfo>(
        "AgentTowerButton", mainPanel, kAgentButtonPlace.anchor, kAgentButtonPlace.position, kBlue, art::AgentIconSprite(), "AGENT", click);
    controls.dinoButton = PurchaseButton<DinoTowerButton, DinoButtonCostInfo>(
        "DinoTowerButton", mainPanel, kDinoButtonPlace.anchor, kDinoButtonPlace.position, kOrange, art::DinoIconSprite(), "DINO", click);
    controls.agentRewarded = RewardedButton<AgentTowerButtonRewarded>("AgentTowerButtonRewarded", mainPanel, kAgentRewardedPlace.anchor,
                                                                      kAgentRewardedPlace.position, click);
    controls.dinoRewarded = RewardedButton<DinoTowerButtonRewarded>("DinoTowerButtonRewarded", mainPanel, kDinoRewardedPlace.anchor,
                                                                    kDinoRewardedPlace.position, click);
    auto& battleRect = Rect("BattleButton", mainPanel, kBattleButtonPlace.anchor, kCentre, kBattleButtonPlace.position, kBattleButtonSize);
    Button(battleRect, kGreen);
    ChildLabel(battleRect.GetTransform(), "BATTLE", 76);
    // This component sits on the button itself, with no holder between: hiding the button hides
    // the component too, unlike the purchase buttons.
    auto& battle = battleRect.GetGameObject().AddComponent<BattleButton>();
    battle.audioSource = click;
    controls.battle = battle;
    return controls;
}

// Builds what stays in view along the top. The centre column runs downward without overlap: level
// number from 40 to 110, strip from 120 to 184, environment progress from 200 to 296. The widgets
// of the environment progress go to the UIManager, while the purse, the level number and the strip
// each get a component of their own.
void BuildTopBar(Transform& hud, UIManager& ui, platform::AudioSource& click) {
    // Purse, top left.
    auto& purse = Rect("Coins", hud, kTopLeft, kTopLeft, {30.0f, 40.0f}, {330.0f, 100.0f});
    Image(purse, art::RoundedRect({30, 40, 60, 200}, {20, 25, 40, 230}));
    Image(Rect("Coin", purse.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {76.0f, 76.0f}), art::CoinSprite());
    auto& purseText = Label(Rect("Amount", purse.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {100.0f, 0.0f}, {220.0f, 90.0f}), "0",
                            56, {1, 1, 1, 1}, platform::TextAnchor::MiddleLeft);
    auto& purseInfo = purse.GetGameObject().AddComponent<CoinsInfo>();
    // The same component serves the purse here and this battle's earnings in BuildBattleInfo; the
    // type chosen tells it which sum to show.
    purseInfo.coinsType = CoinsType::Storage;
    purseInfo.coinsText = purseText;

    // Level strip, top centre: "Level-n" over "n -> n+1" with its fill.
    auto& levelNumber = Rect("LevelNumber", hud, kTopCentre, kTopCentre, {0.0f, 40.0f}, {380.0f, 70.0f});
    // Text over the scenery carries a dark rim: it has to read over snow as well as over grass.
    auto& levelNumberText = OutlinedLabel(levelNumber, "Level-1", 56, {1, 1, 1, 1});
    levelNumber.GetGameObject().AddComponent<LevelNumberInfo>().text = levelNumberText;
    auto& strip = Rect("LevelInfo", hud, kTopCentre, kTopCentre, {0.0f, 120.0f}, {380.0f, 64.0f});
    Image(Rect("Track", strip.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {220.0f, 22.0f}), art::WhiteSprite(), {0.2f, 0.22f, 0.3f, 0.8f});
    // Same place and size as the track made just before it, so the coloured part covers the track
    // exactly as far as it is filled.
    auto& fillRect = Rect("Fill", strip.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {220.0f, 22.0f});
    auto& fill = Image(fillRect, art::WhiteSprite(), kGold);
    // The fill amount applies to an image of the Filled type, so the type is set first. The 0.15
    // just gives the bar a look until LevelInfo takes over.
    fill.SetType(platform::UiImage::Type::Filled);
    fill.SetFillAmount(0.15f);
    auto& current = OutlinedLabel(Rect("Current", strip.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {80.0f, 64.0f}), "1", 48);
    auto& next = OutlinedLabel(Rect("Next", strip.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {80.0f, 64.0f}), "2", 48);
    auto& levelInfo = strip.GetGameObject().AddComponent<LevelInfo>();
    levelInfo.currentLevelTxt = current;
    levelInfo.nextLevelTxt = next;
    levelInfo.fillingImage = fill;

    // Environment progress under the strip: current scenery, the wins toward the next, the next.
    auto& progress = Rect("levelProgress", hud, kTopCentre, kTopCentre, {0.0f, 200.0f}, {520.0f, 96.0f});
    auto& currentIcon = Image(Rect("CurrentEnvironment", progress.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f},
                                   {96.0f, 96.0f}),
                              art::EnvironmentIconSprite(1));
    auto& nextIcon = Image(Rect("NextEnvironment", progress.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {96.0f, 96.0f}),
                           art::EnvironmentIconSprite(2));
    Image(Rect("Track", progress.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {300.0f, 28.0f}), art::WhiteSprite(),
          {0.2f, 0.22f, 0.3f, 0.8f});
    auto& bar = Image(Rect("Fill", progress.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {300.0f, 28.0f}), art::WhiteSprite(),
                      {0.4f, 0.85f, 0.4f, 1.0f});
    bar.SetType(platform::UiImage::Type::Filled);
    bar.SetFillAmount(0.2f);
    // The bar and both icons are handed over one by one because each changes, and the group as a
    // whole so that all of it can be shown or hidden at once.
    ui.progressLevelImage = bar;
    ui.currentEnvironmentIcon = currentIcon;
    ui.nextEnvironmentIcon = nextIcon;
    ui.levelProgress = progress.GetGameObject();

    // Sound, shop and privacy down the right edge.
    auto& soundRect = Rect("SoundButton", hud, kTopRight, kTopRight, {-30.0f, 40.0f}, {110.0f, 110.0f});
    Button(soundRect, kGrey);
    auto& onFace = Fill("SoundOn", soundRect.GetTransform(), 16.0f);
    Image(onFace, art::SoundOnSprite());
    auto& offFace = Fill("SoundOff", soundRect.GetTransform(), 16.0f);
    Image(offFace, art::SoundOffSprite());
    auto& sound = soundRect.GetGameObject().AddComponent<SoundManager>();
    // The sound manager shows its soundOffImage while sound plays (the control that turns it off)
    // and its soundOnImage while it is muted: the speaker face belongs to the first, the crossed-out
    // one to the second, so the button shows the state the player hears.
    sound.soundOffImage = onFace.GetGameObject();
    sound.soundOnImage = offFace.GetGameObject();

    auto& shopRect = Rect("ShopButton", hud, kTopRight, kTopRight, {-30.0f, 170.0f}, {110.0f, 110.0f});
    auto& shopButton = Button(shopRect, kOrange);
    Image(Fill("Bag", shopRect.GetTransform(), 16.0f), art::ShopSprite());
    auto& shop = shopRect.GetGameObject().AddComponent<Shop>();
    // The listener holds Refs, so a press after either object is gone skips just that half. The
    // click is started first, because opening the shop leads away from this scene.
    shopButton.AddListener([self = platform::Ref<Shop>(shop), source = platform::Ref<platform::AudioSource>(click)] {
        if (platform::AudioSource* s = source.Get()) s->Play();
        if (Shop* s = self.Get()) s->ShopOpen();
    });

    auto& privacyRect = Rect("PrivacyPolicyButton", hud, kTopRight, kTopRight, {-30.0f, 300.0f}, {110.0f, 80.0f});
    Button(privacyRect, kGrey);
    ChildLabel(privacyRect.GetTransform(), "i", 52);
    privacyRect.GetGameObject().AddComponent<PrivacyPolicyButton>();
}

// Continues the right-hand column of BuildTopBar: sound from 40 to 150, shop from 170 to 280,
// privacy from 300 to 380, and the speed control from 400 to 530. The earnings stand on the left
// at 160, below the purse, which ends at 140. BuildHud finds the speed control by its object name,
// so a new name has to be changed there too.
void BuildBattleInfo(Transform& hud) {
    // Speed control and this battle's earnings, at the right edge above the bottom controls.
    // Down the right edge under the sound, shop and privacy controls, beside the enemy base: at
    // the bottom it would stand on the player's tiles, and the quests have the top left.
    auto& speedRect = Rect("FastForwardButton", hud, kTopRight, kTopRight, {-30.0f, 400.0f}, {130.0f, 130.0f});
    Button(speedRect, kBlue);
    Image(Rect("Arrows", speedRect.GetTransform(), kTopCentre, kTopCentre, {0.0f, 10.0f}, {70.0f, 70.0f}), art::FastForwardSprite());
    auto& speedText = Label(Rect("Speed", speedRect.GetTransform(), kBottomCentre, kBottomCentre, {0.0f, -8.0f}, {120.0f, 46.0f}),
                            "X1", 40);
    speedRect.GetGameObject().AddComponent<FastForwardInfo>().text = speedText;
    speedRect.GetGameObject().AddComponent<FastForwardButton>();

    auto& earned = Rect("InLevelCoins", hud, kTopLeft, kTopLeft, {30.0f, 160.0f}, {260.0f, 70.0f});
    Image(Rect("Coin", earned.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {54.0f, 54.0f}), art::CoinSprite());
    auto& earnedText = OutlinedLabel(Rect("Amount", earned.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {76.0f, 0.0f}, {180.0f, 64.0f}),
                                     "+0", 44, kGold, platform::TextAnchor::MiddleLeft);
    auto& earnedInfo = earned.GetGameObject().AddComponent<CoinsInfo>();
    earnedInfo.coinsType = CoinsType::InLevel;
    earnedInfo.coinsText = earnedText;
}

// Builds four full-screen panels, each with a dim and a card, links their buttons and switches
// them off. They are built while active and hidden last, then given to the UIManager, which is
// what brings them up. The plain and the reward version of the victory panel are separate trees,
// so a change to one does not reach the other.
void BuildResultPanels(Transform& hud, UIManager& ui) {
    auto& complete = Fill("levelCompletePanel", hud);
    {
        auto& card = Card(complete.GetTransform(), {860.0f, 900.0f}, "LEVEL COMPLETE!", {0.2f, 0.55f, 0.2f, 1.0f});
        Stars(card.GetTransform(), 3);
        auto& earned = EarnedLine(card.GetTransform(), 380.0f, "Earned");
        earned.GetGameObject().AddComponent<CoinsInfo>().coinsText = earned;
        // Offsets count from the card's middle: with the card 900 high its lower edge is at 450,
        // Continue covers 45 to 195 and Replay 255 to 365.
        CallController(PanelButton("ContinueButton", card.GetTransform(), {0.0f, 120.0f}, {520.0f, 150.0f}, kGreen, "CONTINUE"),
                       &GameManager::Home, "ContinueButton");
        CallController(PanelButton("RestartButton", card.GetTransform(), {0.0f, 310.0f}, {360.0f, 110.0f}, kGrey, "REPLAY", 44),
                       ReplayLevel, "RestartButton");
        complete.GetGameObject().SetActive(false);
    }

    auto& reward = Fill("levelCompletePanelWithRewardSys", hud);
    {
        auto& card = Card(reward.GetTransform(), {900.0f, 1080.0f}, "LEVEL COMPLETE!", {0.2f, 0.55f, 0.2f, 1.0f});
        Stars(card.GetTransform(), 3);
        auto& earned = EarnedLine(card.GetTransform(), 350.0f, "Earned");
        // The multiplier strip with its zones and the swinging needle.
        using Strip = BonusMultiplierStrip;
        auto& strip = Rect("Multiplier", card.GetTransform(), kTopCentre, kCentre, {0.0f, 480.0f}, {Strip::kWidth, 90.0f});
        std::vector<BonusMultiplier::Zone> zoneRects;
        // One rectangle per slot of the strip. Adding half a slot to the slot's left edge gives
        // its centre, which is measured from the strip's middle like the rectangle's anchor. Each
        // zone is narrower than its slot by the gap, so half a gap stays free on either side and
        // zones never touch.
        for (int i = 0; i < Strip::kZoneCount; ++i) {
            auto& zone = Rect("Zone", strip.GetTransform(), kCentre, kCentre,
                              {Strip::SlotLeft(i) + Strip::kSlotWidth * 0.5f, 0.0f}, {Strip::kSlotWidth - Strip::kZoneGap, 80.0f});
            const float m = Strip::kZones[static_cast<std::size_t>(i)];
            // The rectangle and its multiplier are stored together from the same table entry that
            // colours and labels the zone, so what the player reads is what the bonus uses.
            zoneRects.push_back({zone, m});
            // Tested from the highest down: 5 and more is red, 3 up to below 5 orange, the rest
            // blue. A multiplier of 4 is orange, 2 is blue.
            const glm::u8vec4 colour = m >= 5.0f ? kRed : m >= 3.0f ? kOrange : kBlue;
            Image(zone, art::RoundedRect(colour, {255, 255, 255, 255})).SetRaycastTarget(false);
            // The cast drops any fraction: 2.5 would read x2, so the table should hold whole
            // multipliers.
            ChildLabel(zone.GetTransform(), "x" + std::to_string(static_cast<int>(m)), 44);
        }
        // The pivot is the needle's lower end, placed 30 above the strip's middle. The needle
        // therefore stands from 100 to 30 above it and dips 10 units into the zones, whose top
        // edge is at 40.
        auto& needle = Rect("Needle", strip.GetTransform(), kCentre, {0.5f, 1.0f}, {0.0f, -30.0f}, {30.0f, 70.0f});
        Image(needle, art::WhiteSprite(), {0.15f, 0.1f, 0.1f, 1.0f});
        auto& bonusRow = Rect("BonusRow", card.GetTransform(), kTopCentre, kCentre, {0.0f, 590.0f}, {600.0f, 90.0f});
        Image(Rect("Coin", bonusRow.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {80.0f, 0.0f}, {80.0f, 80.0f}), art::CoinSprite());
        auto& bonusText = Label(Rect("Amount", bonusRow.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {180.0f, 0.0f}, {400.0f, 90.0f}),
                                "0", 64, {0.8f, 0.35f, 0.1f, 1.0f}, platform::TextAnchor::MiddleLeft);
        auto& claim = PanelButton("ClaimButton", card.GetTransform(), {0.0f, 230.0f}, {560.0f, 150.0f}, kPurple, "CLAIM");
        Image(Rect("AdBadge", claim.GetGameObject().GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {84.0f, 63.0f}),
              art::AdBadgeSprite());
        // Shares its row with Replay: this button covers -320 to 60 and Replay 90 to 330, a gap of
        // 30, with the card's edges at 450 on either side.
        auto& noClaim = PanelButton("NoClaimButton", card.GetTransform(), {-130.0f, 400.0f}, {380.0f, 100.0f}, kGrey, "NO, THANKS", 40);
        // Starts hidden; the BonusMultiplier below gets the reference and with it the means to
        // show it.
        noClaim.GetGameObject().SetActive(false);
        // One animator drives the whole reward panel. BonusMultiplier and MultiplierNeedle both
        // get it along with the same needle; with separate ones, the swing on screen and the bonus
        // taken from it could part ways.
        auto& animator = reward.GetGameObject().AddComponent<platform::Animator>();
        animator.SetController(MultiplierController());
        auto& bonus = reward.GetGameObject().AddComponent<BonusMultiplier>();
        bonus.animator = animator;
        bonus.claimButton = claim;
        bonus.happyWithoutClaimButton = noClaim;
        bonus.multiplierText = bonusText;
        bonus.withoutMultiplierText = earned;
        bonus.needle = needle;
        // Moved, so zoneRects must not be used after this line.
        bonus.zones = std::move(zoneRects);
        auto& swing = reward.GetGameObject().AddComponent<MultiplierNeedle>();
        swing.animator = animator;
        swing.needle = needle;
        // Replaying an old level for its towers' sake is offered here as well.
        // Beside No thanks and well inside the card's frame.
        CallController(PanelButton("RestartButton", card.GetTransform(), {210.0f, 400.0f}, {240.0f, 100.0f}, kGrey, "REPLAY", 38),
                       ReplayLevel, "RestartButton");
        reward.GetGameObject().SetActive(false);
    }

    auto& failed = Fill("levelFailedPanel", hud);
    {
        auto& card = Card(failed.GetTransform(), {860.0f, 760.0f}, "LEVEL FAILED", {0.75f, 0.2f, 0.15f, 1.0f});
        Label(Rect("Hint", card.GetTransform(), kTopCentre, kTopCentre, {0.0f, 200.0f}, {760.0f, 160.0f}), "Merge towers to make them stronger!",
              40, {0.3f, 0.25f, 0.2f, 1.0f});
        CallController(PanelButton("RetryButton", card.GetTransform(), {0.0f, 160.0f}, {520.0f, 150.0f}, kOrange, "RETRY"),
                       &GameManager::Home, "RetryButton");
        failed.GetGameObject().SetActive(false);
    }

    auto& rateUs = Fill("RateUsPanel", hud);
    {
        auto& card = Card(rateUs.GetTransform(), {800.0f, 560.0f}, "ENJOYING TARNHOLD?", {0.3f, 0.25f, 0.6f, 1.0f});
        Stars(card.GetTransform(), 5);
        auto& yes = PanelButton("RateUsYesButton", card.GetTransform(), {0.0f, 160.0f}, {420.0f, 120.0f}, kGreen, "RATE");
        // The panel closes even when the UIManager is gone, since the two Refs are checked apart.
        yes.AddListener([ui = platform::Ref<UIManager>(ui), panel = platform::Ref<platform::GameObject>(rateUs.GetGameObject())] {
            if (UIManager* u = ui.Get()) u->RateUsYesBtn();
            if (platform::GameObject* p = panel.Get()) p->SetActive(false);
        });
        rateUs.GetGameObject().SetActive(false);
    }

    // Set once all four panels are complete and hidden, so the UIManager never holds a half-built
    // one.
    ui.levelCompletePanel = complete.GetGameObject();
    ui.levelCompletePanelWithRewardSys = reward.GetGameObject();
    ui.levelFailedPanel = failed.GetGameObject();
    ui.RateUsPanel = rateUs.GetGameObject();
}

platform::Ref<Loading> BuildLoadingPanel(Transform& hud, UIManager& ui) {
    auto& panel = Fill("loadingPanel", hud);
    Image(panel, art::WhiteSprite(), {0.16f, 0.32f, 0.5f, 1.0f});
    Label(Rect("Title", panel.GetTransform(), kCentre, kCentre, {0.0f, -260.0f}, {900.0f, 180.0f}), "TARNHOLD", 140, kGold);
    Image(Rect("Tower", panel.GetTransform(), kCentre, kCentre, {0.0f, -20.0f}, {200.0f, 200.0f}), art::AgentIconSprite());
    Image(Rect("Track", panel.GetTransform(), kCentre, kCentre, {0.0f, 240.0f}, {700.0f, 50.0f}), art::RoundedRect({20, 30, 50, 255}, {10, 15, 30, 255}));
    // The bar lies inside the track made before it: 680 by 34 in 700 by 50 leaves a rim of 10 at
    // the ends and 8 above and below.
    auto& bar = Image(Rect("Bar", panel.GetTransform(), kCentre, kCentre, {0.0f, 240.0f}, {680.0f, 34.0f}), art::WhiteSprite(), kGold);
    bar.SetType(platform::UiImage::Type::Filled);
    bar.SetFillAmount(0.0f);
    Label(Rect("Caption", panel.GetTransform(), kCentre, kCentre, {0.0f, 320.0f}, {700.0f, 70.0f}), "Loading...", 44);
    auto& loading = panel.GetGameObject().AddComponent<Loading>();
    // The same image that was set to an empty fill above, so the bar grows from nothing once
    // Loading drives it.
    loading.lightImg = bar;
    // Up from the scene's first frame: the game controller asks for it only in its Start, after
    // which a frame of empty bases, an empty purse and buttons without prices would be drawn.
    ui.loadingPanel = panel.GetGameObject();
    return loading;
}

platform::Ref<Loading2> BuildOverlay(Transform& hud) {
    auto& overlay = Fill("Loading2", hud);
    auto& image = Image(overlay, art::WhiteSprite(), {0.1f, 0.12f, 0.2f, 1.0f});
    // Turns off the picture and not the object: the animator and both components below must keep
    // running, and an enabled full-screen image would cover the game from the start.
    image.SetEnabled(false);
    auto& animator = overlay.GetGameObject().AddComponent<platform::Animator>();
    animator.SetController(OverlayController());
    auto& fade = overlay.GetGameObject().AddComponent<OverlayFade>();
    // The fade and Loading2 share this animator: Loading2 gets it to start the transition, the
    // fade to carry its state over to the image.
    fade.animator = animator;
    fade.image = image;
    auto& loading2 = overlay.GetGameObject().AddComponent<Loading2>();
    loading2.animator = animator;
    loading2.disableAfter = 1.0f;
    return loading2;
}

// The tutorial hands live on the main panel, which is what they point into: hiding the panel for
// the battle and the result panels hides them as well. The markers share the clicking hand's parent,
// anchor and pivot, so copying a marker's anchored position puts the fingertip on its control.
void BuildTutorialHands(Transform& mainPanel, UIManager& ui) {
    // The pivot of hands and markers, as a fraction from the top left corner. In the 150 by 200
    // hand it is the point 52.5 across and 20 down, so setting the hand's position places its
    // fingertip and not its middle.
    constexpr glm::vec2 kFingertip{0.35f, 0.1f};
    // The tip rests on the control's upper right part, so the hand hanging below it leaves the
    // caption and the price readable and stays on the screen.
    auto tip = [](const ControlPlace& control, glm::vec2 size) {
        // Moves right by 30 percent of the width and up by a quarter of the height from the
        // control's centre. The agent button gives -350 + 90 = -260 across and -125 - 50 = -175,
        // and the battle button 108 and -175.
        return control.FromBottomCentre() + glm::vec2(size.x * 0.3f, -size.y * 0.25f);
    };
    // A marker has no image and is never seen; its position is what counts, and the 10 by 10 size
    // has no effect on that.
    auto marker = [&](const char* name, glm::vec2 at) {
        return platform::Ref<RectTransform>(Rect(name, mainPanel, kBottomCentre, kFingertip, at, {10.0f, 10.0f}));
    };
    // The markers are worked out from the same constants that place the buttons, so a moved or
    // resized button takes its marker along.
    ui.agentTowerButtonPos = marker("AgentTowerButtonPos", tip(kAgentButtonPlace, kPurchaseButtonSize));
    ui.dinoTowerButtonPos = marker("DinoTowerButtonPos", tip(kDinoButtonPlace, kPurchaseButtonSize));
    ui.battleButtonPos = marker("BattleButtonPos", tip(kBattleButtonPlace, kBattleButtonSize));
    auto& hand = Rect("ClickingHand", mainPanel, kBottomCentre, kFingertip, tip(kBattleButtonPlace, kBattleButtonSize),
                      {150.0f, 200.0f});
    // The hand covers the control it points at, so it must not catch the tap it asks for.
    Image(hand, art::TapHandSprite()).SetRaycastTarget(false);
    hand.GetGameObject().SetActive(false);
    ui.clickingHand = hand.GetGameObject();
    // Anchored 72 percent of the way down the panel and not to the bottom edge, so it moves with
    // the height of the screen. The markers do not apply to it, as they are measured from the
    // bottom centre.
    auto& dragHand = Rect("DraggingHand", mainPanel, {0.5f, 0.72f}, kFingertip, {0.0f, 0.0f}, {150.0f, 200.0f});
    Image(dragHand, art::DragHandSprite()).SetRaycastTarget(false);
    dragHand.GetGameObject().AddComponent<DragHint>();
    dragHand.GetGameObject().SetActive(false);
    ui.draggingHand = dragHand.GetGameObject();
}

}  // namespace

// Returns references to what the scene builder needs later. The UIManager is added before its
// widgets exist and its fields fill up as the builders run, so they can be relied on once this
// function has returned.
Hud BuildHud() {
    Hud hud;
    // Order -1 puts the floating canvas under the HUD at 0, so what floats over the field passes
    // behind the controls.
    platform::Canvas& floating = platform::Canvas::CreateScaled("FloatingCanvas", -1);
    hud.floatingCanvas = floating;

    platform::Canvas& canvas = platform::Canvas::CreateScaled("HUD", 0);
    Transform& root = canvas.GetGameObject().GetTransform();
    // Made before any section, because most builders take the click source as an argument. It
    // hangs under the HUD and so lives exactly as long as the buttons that use it.
    auto& clickObject = platform::GameObject::Create("ClickSound", root);
    auto& click = clickObject.AddComponent<platform::AudioSource>();
    click.SetClip(platform::Synth::ButtonClick());
    click.SetPlayOnAwake(false);
    clickObject.AddComponent<SoundController>();
    hud.clickSound = click;

    auto& ui = canvas.GetGameObject().AddComponent<UIManager>();
    hud.uiManager = ui;

    auto& mainPanel = Fill("mainPanel", root);
    TowerControls controls = BuildMainPanel(mainPanel.GetTransform(), click);
    ui.mainPanel = mainPanel.GetGameObject();
    ui.agentTowerButton = controls.agentButton;
    ui.dinoTowerButton = controls.dinoButton;
    ui.agentTowerButtonRewarded = controls.agentRewarded;
    ui.dinoTowerButtonRewarded = controls.dinoRewarded;
    ui.battleButton = controls.battle;

    BuildBattleInfo(root);
    // The result of Find is used unchecked, so BuildBattleInfo must have run and must have put a
    // child of exactly this name directly on the root.
    ui.fastForwardButton = root.Find("FastForwardButton")->GetGameObject().GetComponent<FastForwardButton>();
    BuildTopBar(root, ui, click);

    // After the main panel's buttons, so that the hands lie over them.
    BuildTutorialHands(mainPanel.GetTransform(), ui);
    BuildLeaderboardButton(mainPanel.GetTransform(), click);

    // These go on the root after the main panel and the top bar and so cover both. The loading
    // panel follows and covers the results, and the transition overlay covers the loading panel.
    BuildResultPanels(root, ui);
    hud.loading = BuildLoadingPanel(root, ui);
    hud.loading2 = BuildOverlay(root);
    // Gets the main panel as well as the root, so it can place things that vanish with the main
    // panel and things that do not.
    hud.offlineEarningPanel = BuildMetaHud(root, mainPanel.GetTransform(), click);
    return hud;
}

}  // namespace tarnhold::content
