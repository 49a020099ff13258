// The quest panel: rows rebuilt at each opening, what a row shows, claims and go presses from a
// row, and the panel button's badge.

#include "MetaTestSupport.h"

#include "battlefield/Tower.h"
#include "framework/events/QvUIButtonEvent.h"
#include "game/GameManager.h"
#include "meta/questpanel/QvQuestPanel.h"
#include "meta/questpanel/QvQuestPanelButton.h"
#include "meta/questpanel/QvQuestUI.h"
#include "meta/questpanel/QvQuestUIManager.h"
#include "meta/trackers/TowerMergeTracker.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace tarnhold::testing {
namespace {

using Quorvel::Events::QvUIButtonEvent;

// One slot more than any quest in these tests has objectives, so a spare slot is there to check.
constexpr int kSlots = 3;
// Put into each slot's text beforehand; finding it again shows that filling the row left that slot
// alone.
const char* const kUntouched = "template text";

// Each call makes a new image, so comparing image pointers tells which sprite was put on a slot.
platform::Sprite Picture() { return platform::Sprite{std::make_shared<platform::Image>()}; }

// The smallest row a designer could author: three objective slots, every reference set.
void BuildTestRow(platform::GameObject& root) {
    auto& row = root.AddComponent<quest::QvQuestUI>();
    auto child = [&root](const char* name) -> platform::GameObject& {
        return platform::GameObject::Create(name, root.GetTransform());
    };
    row.title = child("Title").AddComponent<platform::Text>();
    row.description = child("Description").AddComponent<platform::Text>();
    row.icon = child("Icon").AddComponent<platform::UiImage>();
    row.progressSlider = child("Progress").AddComponent<platform::UiImage>();
    for (int i = 0; i < kSlots; ++i) {
        quest::QvQuestUIObjective slot;
        slot.icon = child("SlotIcon").AddComponent<platform::UiImage>();
        slot.progress = child("SlotFill").AddComponent<platform::UiImage>();
        slot.text = child("SlotText").AddComponent<platform::Text>();
        slot.text->SetText(kUntouched);
        slot.completedSprite = Picture();
        slot.inCompletedSprite = Picture();
        row.objectives.push_back(slot);
    }
    auto& claim = child("QuestClaimButton");
    // The Button goes onto the object before the quest component that exposes it as its button
    // member; the go button is built in the same order.
    claim.AddComponent<platform::Button>();
    row.claimButton = claim.AddComponent<quest::QvQuestClaimButton>();
    auto& go = child("QuestGoButton");
    go.AddComponent<platform::Button>();
    row.goButton = go.AddComponent<quest::QvQuestGoButton>();
    // One object serves as both the holder, which is shown or hidden, and the carrier of the text,
    // so hiding the holder hides the amount with it. The plain Text is added before the QvCostText
    // that writes through it.
    auto holder = [&](const char* name, platform::Ref<platform::GameObject>& h, platform::Ref<Quorvel::UI::QvCostText>& t) {
        auto& object = child(name);
        object.AddComponent<platform::Text>();
        t = object.AddComponent<Quorvel::UI::QvCostText>();
        h = object;
    };
    holder("Points", row.pointsRewardHolder, row.pointsRewardText);
    holder("Gems", row.gemsRewardHolder, row.gemsRewardText);
}

class QuestPanelTest : public MetaTest {
protected:
    // Builds the HUD with a closed panel. The template is registered under the name that the
    // panel's questUITemplate carries, and the panel's references are set before a test can open
    // it.
    QuestPanelTest() {
        engine.Templates().Register("TestRow", BuildTestRow);
        auto& hud = platform::GameObject::Create("HUD");
        ui = &hud.AddComponent<quest::QvQuestUIManager>();
        auto& panelObject = platform::GameObject::Create("questPanel", hud.GetTransform());
        content = &platform::GameObject::Create("Content", panelObject.GetTransform());
        panel = &panelObject.AddComponent<quest::QvQuestPanel>();
        panel->content = *content;
        panel->questUITemplate = platform::Template{"TestRow"};
        ui->questPanel = *panel;
        panelObject.SetActive(false);
    }

    // Returns the rows in child order, which is the order shown. Rows replaced by a reopening can
    // remain children until the engine steps, so dead objects are skipped.
    std::vector<quest::QvQuestUI*> Rows() const {
        std::vector<quest::QvQuestUI*> rows;
        for (platform::Transform* child : content->GetTransform().Children())
            if (child->GetGameObject().IsAlive())
                if (auto* row = child->GetGameObject().GetComponent<quest::QvQuestUI>()) rows.push_back(row);
        return rows;
    }
    /// A click on the row's interface button, as a finger gives it.
    static void Press(quest::QvQuestUI& row, bool claim) {
        // The click goes through the interface button and not to the claim itself, so a button
        // that is not interactable swallows it.
        if (claim) row.claimButton->button->Click();
        else row.goButton->button->Click();
    }

    // These point at objects that belong to the engine; the fixture does not delete them.
    quest::QvQuestUIManager* ui = nullptr;
    quest::QvQuestPanel* panel = nullptr;
    platform::GameObject* content = nullptr;
};

TEST_F(QuestPanelTest, OpeningTwiceShowsEachActiveQuestOnceInOrder) {
    WakeManager({Quest(1, {}), Quest(2, {}, /*active=*/false), Quest(3, {}), Quest(4, {})});
    ui->EnableQuestPanel();
    // Opening again without closing rebuilds the rows, so it must replace the first set and not
    // add to it.
    ui->EnableQuestPanel();
    std::vector<int> shown;
    for (quest::QvQuestUI* row : Rows()) shown.push_back(row->quest->id);
    EXPECT_EQ(shown, (std::vector<int>{1, 3, 4}));
    // After a step the discarded rows are really gone: 3 children, where leftovers of the first
    // opening would make 6.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(content->GetTransform().ChildCount(), 3u);
    // Each row's buttons get the quest id added to their names, so the buttons of different rows
    // can be told apart by name.
    EXPECT_NE(engine.FindObjectByName("QuestClaimButton:3"), nullptr);
    EXPECT_NE(engine.FindObjectByName("QuestGoButton:4"), nullptr);
}

TEST_F(QuestPanelTest, RowShowsItsQuestAndLeavesSpareSlotsAlone) {
    // One finished and one open objective, so both slot pictures and a partly filled bar are
    // checked in one row.
    auto q = Quest(1, {Objective(1, Merges(2), 1.0f, true), Objective(2, Merges(5), 0.4f)}, true,
                   {std::make_shared<quest::QvGemsReward>(50), std::make_shared<quest::QvGemsReward>(25)});
    q->icon = Picture();
    WakeManager({q});
    ui->EnableQuestPanel();
    ASSERT_EQ(Rows().size(), 1u);
    quest::QvQuestUI& row = *Rows()[0];

    EXPECT_EQ(row.title->GetText(), "Quest 1");
    EXPECT_EQ(row.description->GetText(), "About quest 1");
    EXPECT_EQ(row.icon->GetSprite().image, q->icon.image);
    EXPECT_EQ(row.objectives[0].text->GetText(), "objective 1");
    // The images are compared by pointer; a finished objective shows the slot's completed sprite,
    // an open one the other.
    EXPECT_EQ(row.objectives[0].icon->GetSprite().image, row.objectives[0].completedSprite.image);
    EXPECT_EQ(row.objectives[0].progress->GetFillAmount(), 1.0f);
    EXPECT_EQ(row.objectives[1].icon->GetSprite().image, row.objectives[1].inCompletedSprite.image);
    EXPECT_FLOAT_EQ(row.objectives[1].progress->GetFillAmount(), 0.4f) << "an open objective shows its own progress";
    EXPECT_EQ(row.objectives[2].text->GetText(), kUntouched);
    EXPECT_FALSE(row.objectives[2].icon->GetSprite().IsSet());
    // The bar is the mean progress of the objectives, (1.0 + 0.4) / 2 = 0.7; the spare third slot
    // is not part of the mean.
    EXPECT_FLOAT_EQ(row.progressSlider->GetFillAmount(), 0.7f);
    EXPECT_FALSE(row.pointsRewardHolder->IsActiveInHierarchy());
    EXPECT_TRUE(row.gemsRewardHolder->IsActiveInHierarchy());
    // Two gem rewards show as one sum, 50 + 25 = 75, and without point rewards the points holder
    // is hidden.
    EXPECT_EQ(row.gemsRewardText->text->GetText(), "75");
    // The claim and go buttons take turns: while the quest is open, go is shown and claim is
    // hidden.
    EXPECT_FALSE(row.claimButton->GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(row.goButton->GetGameObject().IsActiveInHierarchy());
}

TEST_F(QuestPanelTest, QuestWithoutObjectivesShowsAnEmptyBar) {
    auto q = Quest(1, {}, true, {std::make_shared<quest::QvPointsReward>(1500)});
    WakeManager({q});
    ui->EnableQuestPanel();
    ASSERT_EQ(Rows().size(), 1u);
    // With no objectives there is nothing to take the mean of, and the bar must show 0 and not the
    // result of a division by zero.
    EXPECT_EQ(Rows()[0]->progressSlider->GetFillAmount(), 0.0f);
    // Amounts are shortened for display, 1500 to "1.5K".
    EXPECT_EQ(Rows()[0]->pointsRewardText->text->GetText(), "1.5K");
}

TEST_F(QuestPanelTest, BadgeAndClaimFollowTheQuests) {
    GameManager::SetStorageCash(0);
    auto& buttonObject = platform::GameObject::Create("QuestPanelButton");
    // Kept inactive until the badge reference is set, so the button already has its badge when it
    // wakes.
    buttonObject.SetActive(false);
    buttonObject.AddComponent<platform::Button>();
    auto& badge = platform::GameObject::Create("QuestBadge", buttonObject.GetTransform());
    badge.SetActive(false);
    auto& button = buttonObject.AddComponent<quest::QvQuestPanelButton>();
    button.claimNotification = badge;
    buttonObject.SetActive(true);

    // Both quests have a target of 1, so the single merge below completes the two of them
    // together.
    auto first = Quest(1, {Objective(1, Merges(1))}, true, {std::make_shared<quest::QvPointsReward>(100)});
    auto second = Quest(2, {Objective(1, Merges(1))}, true, {std::make_shared<quest::QvPointsReward>(40)});
    WakeManager({first, second});
    EXPECT_FALSE(badge.IsActiveInHierarchy());
    Tower::OnTowerMerge.Invoke(TowerData{}, false);  // both quests complete
    EXPECT_TRUE(badge.IsActiveInHierarchy());

    // No Action was set on this button, so opening the panel is its default.
    QvUIButtonEvent::Triggered(&button);  // opens the panel
    ASSERT_TRUE(panel->GetGameObject().IsActiveInHierarchy());
    ASSERT_EQ(Rows().size(), 2u);
    quest::QvQuestUI& row = *Rows()[0];
    EXPECT_TRUE(row.claimButton->GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(row.claimButton->button->IsInteractable());
    EXPECT_FALSE(row.goButton->GetGameObject().IsActiveInHierarchy());

    Press(row, /*claim=*/true);
    // This press comes before any frame has passed, so the claim itself must switch the button off
    // at once; the cash stays at 100.
    Press(row, /*claim=*/true);  // the claimed quest's button takes no press
    EXPECT_EQ(GameManager::StorageCash(), 100) << "one press claims one quest once";
    EXPECT_TRUE(first->isClaimed);
    EXPECT_FALSE(second->isClaimed);
    EXPECT_FALSE(row.claimButton->button->IsInteractable());
    // A claimed quest shows no go button either; its claim button stays in the row but takes no
    // press.
    EXPECT_FALSE(row.goButton->GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(badge.IsActiveInHierarchy()) << "the second quest still waits";

    // Adds the second quest's 40 to the 100. Nothing is left to claim, and the badge goes out in
    // the same call.
    Press(*Rows()[1], true);
    EXPECT_EQ(GameManager::StorageCash(), 140);
    EXPECT_FALSE(badge.IsActiveInHierarchy());

    // Reopened: the claimed quests keep their rows, their claim buttons stay off.
    ui->DisableQuestPanel();
    ui->EnableQuestPanel();
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_FALSE(Rows()[0]->claimButton->button->IsInteractable());
}

TEST_F(QuestPanelTest, GoAndCloseButtonsCloseThePanel) {
    WakeManager({Quest(1, {Objective(1, Merges(3))})});
    ui->EnableQuestPanel();
    ASSERT_EQ(Rows().size(), 1u);
    Press(*Rows()[0], /*claim=*/false);
    EXPECT_FALSE(panel->GetGameObject().IsActiveInHierarchy());

    auto& closeObject = platform::GameObject::Create("QuestPanelCloseButton");
    closeObject.AddComponent<platform::Button>();
    auto& close = closeObject.AddComponent<quest::QvQuestPanelButton>();
    // The same component opens or closes the panel depending on Action, so a close button has to
    // set it.
    close.Action = quest::ButtonAction::ClosePanel;
    // The go press above already closed the panel; it is opened again so that the close button has
    // something to close.
    ui->EnableQuestPanel();
    QvUIButtonEvent::Triggered(&close);
    EXPECT_FALSE(panel->GetGameObject().IsActiveInHierarchy());
}

}  // namespace
}  // namespace tarnhold::testing
