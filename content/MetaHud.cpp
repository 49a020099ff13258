/*
 * Builds the quest and offline earning interface in code: a button with a badge on the main panel,
 * two full-screen panels under the HUD, and the row a quest list is filled with. Rows are not
 * created here; their builder is registered under a template name, and the quest panel stores that
 * name together with the object rows go into. Each builder lays out rectangles first, then adds
 * the behaviour component and hands it the images, labels and buttons it drives. Both panels are
 * switched off once wired. Positions count downwards from the top edge.
 */
#include "content/MetaHud.h"

#include "content/QuestList.h"
#include "content/Widgets.h"
#include "content/art/Sprites.h"
#include "kit/ui/QvCostText.h"
#include "meta/offline/OfflineEarningPanel.h"
#include "meta/offline/QvOfflineEarningClaimButton.h"
#include "meta/questpanel/QvQuestClaimButton.h"
#include "meta/questpanel/QvQuestGoButton.h"
#include "meta/questpanel/QvQuestPanel.h"
#include "meta/questpanel/QvQuestPanelButton.h"
#include "meta/questpanel/QvQuestUI.h"
#include "meta/questpanel/QvQuestUIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace tarnhold::content {

namespace {

using namespace widgets;
using platform::RectTransform;
using platform::Transform;
namespace quest = Quorvel::Systems::Quest;
namespace offline = Quorvel::Systems::OfflineEarning;

constexpr glm::u8vec4 kGemPurple{170, 90, 230, 255};
constexpr glm::vec4 kInk{0.25f, 0.18f, 0.1f, 1.0f}, kFaded{0.45f, 0.38f, 0.3f, 1.0f};
constexpr glm::vec4 kTrack{0.8f, 0.76f, 0.68f, 1.0f}, kFillGreen{0.35f, 0.75f, 0.35f, 1.0f};

// The row builder and the list layout both take the row height from here, so the spacing follows
// when it changes. Offsets inside a row are plain numbers fitted to 1000 by 250 and have to be
// moved by hand.
constexpr float kRowWidth = 1000.0f;
constexpr float kRowHeight = 250.0f;
constexpr float kHeaderHeight = 230.0f;

// The HUD's shared click sound on a button of the panels below.
void Clicks(platform::Button& button, platform::AudioSource& click) {
    // The listener holds a Ref and looks the source up on each press, so a press with no source
    // left is silent instead of touching a dead object.
    button.AddListener([source = platform::Ref<platform::AudioSource>(click)] {
        if (platform::AudioSource* s = source.Get()) s->Play();
    });
}

// Draws a full-size track and then the fill over it in the same rectangle. Only the fill is
// returned, since progress is shown by changing its fill amount while the track stays whole. It
// starts at 0, so an unset bar looks empty.
platform::UiImage& Bar(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size) {
    Image(Rect(name + "Track", parent, kTopLeft, kTopLeft, position, size), art::WhiteSprite(), kTrack);
    auto& fill = Image(Rect(name, parent, kTopLeft, kTopLeft, position, size), art::WhiteSprite(), kFillGreen);
    fill.SetType(platform::UiImage::Type::Filled);
    fill.SetFillAmount(0.0f);
    return fill;
}

// The behaviour component goes on the same object as the Button and is returned with its own type,
// so the row can store it directly. The button spans 140 to 230 from the top, just below the
// second reward line, which ends at 76 + 56 = 132.
template <class ButtonComponent>
ButtonComponent& RowButton(const char* name, Transform& row, glm::u8vec4 colour, const char* caption) {
    auto& rect = Rect(name, row, kTopRight, kTopRight, {-24.0f, 140.0f}, {250.0f, 90.0f});
    Button(rect, colour);
    ChildLabel(rect.GetTransform(), caption, 44);
    return rect.GetGameObject().AddComponent<ButtonComponent>();
}

// A reward line on the right of a row: its picture and the amount.
void BuildRewardLine(Transform& row, const char* name, float y, const platform::Sprite& picture,
                                  platform::Ref<platform::GameObject>& holder, platform::Ref<Quorvel::UI::QvCostText>& text) {
    // The holder is the whole line, so switching it off removes the picture along with the amount.
    // The amount starts at 64, leaving 12 after the 52 wide picture, and its 186 width ends
    // exactly at the line's 250.
    auto& line = Rect(name, row, kTopRight, kTopRight, {-24.0f, y}, {250.0f, 56.0f});
    Image(Rect("Picture", line.GetTransform(), kLeftMiddle, kLeftMiddle, {0.0f, 0.0f}, {52.0f, 52.0f}), picture);
    auto& amount = Label(Rect("Amount", line.GetTransform(), kLeftMiddle, kLeftMiddle, {64.0f, 0.0f}, {186.0f, 56.0f}), "0",
                         44, kInk, platform::TextAnchor::MiddleLeft);
    auto& cost = amount.GetGameObject().AddComponent<Quorvel::UI::QvCostText>();
    cost.text = amount;
    holder = line.GetGameObject();
    text = cost;
}

// Template builder: it receives a bare root object and adds everything, the RectTransform
// included. The left column ends at 720 (150 + 570 for the title, 24 + 696 for the progress bar)
// and the right column starts at 1000 - 24 - 250 = 726, so wider texts on the left would run into
// the rewards and buttons.
void BuildQuestRow(platform::GameObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetAnchors(kTopCentre, kTopCentre);
    rect.SetPivot(kTopCentre);
    rect.SetSizeDelta({kRowWidth, kRowHeight});
    Image(rect, art::PanelSprite({250, 246, 236, 255}, {120, 90, 60, 255}));
    Transform& row = root.GetTransform();
    auto& ui = root.AddComponent<quest::QvQuestUI>();

    ui.icon = Image(Rect("Icon", row, kTopLeft, kTopLeft, {24.0f, 24.0f}, {110.0f, 110.0f}), art::StarSprite());
    ui.title = Label(Rect("Title", row, kTopLeft, kTopLeft, {150.0f, 14.0f}, {570.0f, 56.0f}), "", 46, kInk,
                     platform::TextAnchor::MiddleLeft);
    ui.description = Label(Rect("Description", row, kTopLeft, kTopLeft, {150.0f, 68.0f}, {570.0f, 40.0f}), "", 30, kFaded,
                           platform::TextAnchor::MiddleLeft, false);
    // Two objective slots: no shipped quest has more. A slot starts out blank (a clear icon, no
    // text, an empty fill without a track), so a quest with one objective shows one line. (A
    // rounded box in clear colours would still draw its shine band.)
    for (int i = 0; i < 2; ++i) {
        // The slots start at 112 and 158. The second one's text ends at 200, clear of the progress
        // bar at 214; a third slot would start at 204 and overlap it.
        const float y = 112.0f + 46.0f * static_cast<float>(i);
        quest::QvQuestUIObjective slot;
        slot.completedSprite = art::RoundedRect(kGreen, {255, 255, 255, 255});
        slot.inCompletedSprite = art::RoundedRect({200, 190, 175, 255}, {150, 130, 110, 255});
        slot.icon = Image(Rect("ObjectiveIcon", row, kTopLeft, kTopLeft, {150.0f, y + 4.0f}, {34.0f, 34.0f}),
                          art::ClearSprite());
        slot.text = Label(Rect("ObjectiveText", row, kTopLeft, kTopLeft, {196.0f, y}, {370.0f, 42.0f}), "", 30, kInk,
                          platform::TextAnchor::MiddleLeft, false);
        auto& fill = Image(Rect("ObjectiveFill", row, kTopLeft, kTopLeft, {576.0f, y + 14.0f}, {144.0f, 16.0f}),
                           art::WhiteSprite(), kFillGreen);
        fill.SetType(platform::UiImage::Type::Filled);
        fill.SetFillAmount(0.0f);
        slot.progress = fill;
        // The slot is copied into the list, so all its fields have to be set before this point.
        ui.objectives.push_back(slot);
    }
    ui.progressSlider = Bar("Progress", row, {24.0f, 214.0f}, {696.0f, 18.0f});

    BuildRewardLine(row, "PointsReward", 16.0f, art::CoinSprite(), ui.pointsRewardHolder, ui.pointsRewardText);
    BuildRewardLine(row, "GemsReward", 76.0f, art::RoundedRect(kGemPurple, {255, 255, 255, 255}), ui.gemsRewardHolder,
                    ui.gemsRewardText);
    // Claim and Go fill the same rectangle. Go is built later and so draws over Claim while both
    // are active.
    ui.claimButton = RowButton<quest::QvQuestClaimButton>("QuestClaimButton", row, kGreen, "CLAIM");
    ui.goButton = RowButton<quest::QvQuestGoButton>("QuestGoButton", row, kBlue, "GO");
}

// Builds the full-screen quest panel, hidden at the end, with an empty list. The component gets
// the list object as the parent for rows and the row template by name.
platform::Ref<quest::QvQuestPanel> BuildQuestPanel(Transform& hud, platform::AudioSource& click) {
    auto& panel = Fill("questPanel", hud);
    Image(panel, art::WhiteSprite(), {0.1f, 0.12f, 0.2f, 0.97f});

    auto& list = Rect("QuestList", panel.GetTransform(), kTopCentre, kTopCentre, {0.0f, kHeaderHeight + 20.0f}, {kRowWidth, 0.0f});
    // The list reaches down to the bottom of the screen, whatever its height.
    list.SetAnchors(kTopCentre, {0.5f, 1.0f});
    // With the anchors stretched from top to bottom, the height here is a difference from the
    // parent's: on a 1920 high screen the list is 1920 - 250 = 1670 high. It has to be set again
    // because the earlier 0 was meant for a single anchor point.
    list.SetSizeDelta({kRowWidth, -(kHeaderHeight + 20.0f)});
    auto& layout = list.GetGameObject().AddComponent<QuestList>();
    layout.rowHeight = kRowHeight;

    // The header comes after the list, so rows scrolled up slide under it.
    auto& header = Rect("Header", panel.GetTransform(), kTopLeft, kTopLeft, {0.0f, 0.0f}, {0.0f, kHeaderHeight});
    header.SetAnchors(kTopLeft, kTopRight);
    // A width of 0 between left and right anchors means exactly as wide as the panel.
    header.SetSizeDelta({0.0f, kHeaderHeight});
    Image(header, art::WhiteSprite(), {0.16f, 0.2f, 0.32f, 1.0f});
    Label(Rect("Title", header.GetTransform(), kTopCentre, kTopCentre, {0.0f, 70.0f}, {600.0f, 120.0f}), "QUESTS", 84, kGold);
    auto& close = Rect("QuestPanelCloseButton", header.GetTransform(), kTopRight, kTopRight, {-30.0f, 70.0f}, {130.0f, 130.0f});
    Clicks(Button(close, kRed), click);
    ChildLabel(close.GetTransform(), "X", 64);
    // Closing uses the same component as the main panel's quest button, told apart by its Action.
    close.GetGameObject().AddComponent<quest::QvQuestPanelButton>().Action = quest::ButtonAction::ClosePanel;

    auto& component = panel.GetGameObject().AddComponent<quest::QvQuestPanel>();
    component.content = list.GetGameObject();
    component.questUITemplate = platform::Template{kQuestRowTemplate};
    panel.GetGameObject().SetActive(false);
    return component;
}

// The button covers 250 to 400 from the top; the leaderboard button begins at 420 in the same
// column, so a taller one would collide with it.
void BuildQuestButton(Transform& mainPanel, platform::AudioSource& click) {
    auto& rect = Rect("QuestPanelButton", mainPanel, kTopLeft, kTopLeft, {30.0f, 250.0f}, {150.0f, 150.0f});
    Clicks(Button(rect, {240, 170, 60, 255}), click);
    Image(Rect("Icon", rect.GetTransform(), kTopCentre, kTopCentre, {0.0f, 14.0f}, {80.0f, 80.0f}), art::StarSprite());
    Label(Rect("Caption", rect.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -8.0f}, {150.0f, 44.0f}), "QUESTS", 32);
    // The badge is placed by its centre, 8 inside the button's top right corner, so at 56 wide it
    // sticks out 20 on both sides. It ignores raycasts to let presses through to the button, and
    // stays hidden until the button component's claimNotification is switched on.
    auto& badge = Rect("QuestBadge", rect.GetTransform(), kTopRight, kCentre, {-8.0f, 8.0f}, {56.0f, 56.0f});
    Image(badge, art::RoundedRect(kRed, {255, 255, 255, 255})).SetRaycastTarget(false);
    ChildLabel(badge.GetTransform(), "!", 44);
    badge.GetGameObject().SetActive(false);
    auto& button = rect.GetGameObject().AddComponent<quest::QvQuestPanelButton>();
    button.Action = quest::ButtonAction::OpenPanel;
    button.claimNotification = badge.GetGameObject();
}

// A dimming full-screen image with a card of 860 by 720 in the middle. The earnings row ends at
// 410 and the claim button starts at 720 - 60 - 150 = 510, which leaves 100 between them.
platform::Ref<offline::OfflineEarningPanel> BuildOfflineEarningPanel(Transform& hud, platform::AudioSource& click) {
    auto& panel = Fill("offlineEarningPanel", hud);
    Image(panel, art::WhiteSprite(), {0.05f, 0.07f, 0.12f, 0.75f});
    auto& card = Rect("Card", panel.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {860.0f, 720.0f});
    Image(card, art::PanelSprite({250, 246, 236, 255}, {120, 90, 60, 255}));
    Label(Rect("Title", card.GetTransform(), kTopCentre, kTopCentre, {0.0f, 50.0f}, {800.0f, 110.0f}), "WELCOME BACK!", 76,
          {0.2f, 0.45f, 0.75f, 1.0f});
    Label(Rect("Hint", card.GetTransform(), kTopCentre, kTopCentre, {0.0f, 170.0f}, {780.0f, 70.0f}),
          "Your towers earned while you were away", 38, kFaded);
    auto& amountRow = Rect("Earnings", card.GetTransform(), kTopCentre, kTopCentre, {0.0f, 280.0f}, {500.0f, 130.0f});
    Image(Rect("Coin", amountRow.GetTransform(), kLeftMiddle, kLeftMiddle, {40.0f, 0.0f}, {110.0f, 110.0f}), art::CoinSprite());
    auto& amount = Label(Rect("Amount", amountRow.GetTransform(), kLeftMiddle, kLeftMiddle, {180.0f, 0.0f}, {300.0f, 130.0f}), "0",
                         96, kInk, platform::TextAnchor::MiddleLeft);
    // The cost text sits on the label's own object and writes to that label; the panel below is
    // given the cost text, not the label.
    auto& cost = amount.GetGameObject().AddComponent<Quorvel::UI::QvCostText>();
    cost.text = amount;
    auto& claim = Rect("OfflineEarningClaimButton", card.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 150.0f});
    Clicks(Button(claim, kGreen), click);
    ChildLabel(claim.GetTransform(), "CLAIM", 64);
    claim.GetGameObject().AddComponent<offline::QvOfflineEarningClaimButton>();

    auto& component = panel.GetGameObject().AddComponent<offline::OfflineEarningPanel>();
    component.earningText = cost;
    panel.GetGameObject().SetActive(false);
    return component;
}

}  // namespace

// Has to run before the first quest row is created, because the quest panel knows the row only by
// this name.
void RegisterMetaTemplates(platform::Engine& engine) { engine.Templates().Register(kQuestRowTemplate, BuildQuestRow); }

platform::Ref<offline::OfflineEarningPanel> BuildMetaHud(Transform& hud, Transform& mainPanel, platform::AudioSource& click) {
    BuildQuestButton(mainPanel, click);
    // The manager sits on the HUD object, not on the quest panel, which starts inactive. The
    // offline earning panel is built after the quest panel and so draws over it.
    auto& ui = hud.GetGameObject().AddComponent<quest::QvQuestUIManager>();
    ui.questPanel = BuildQuestPanel(hud, click);
    return BuildOfflineEarningPanel(hud, click);
}

}  // namespace tarnhold::content
