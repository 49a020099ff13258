/*
 * These tests drive the character selection widgets with real presses and manager events, then
 * check the library's data, the manager's selection and which objects are active. CharacterTest
 * supplies the character folder and the engine, and StartManager has to run first because the
 * widgets act through that manager. Expected numbers such as costs, advert counts and hat counts
 * come from the JSON that CharacterFolder writes, so a change there has to be carried over here.
 */
#include "characters/ui/QvCharacterSelectionPanel.h"
#include "characters/ui/QvCharacterSelectionTabs.h"
#include "characters/ui/QvUnlockButton.h"
#include "kit/flow/QvGameManager.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "tests/characters/CharacterTestSupport.h"

namespace Quorvel::Tests {
namespace {

using namespace Characters;
using Events::QvCharacterAddonsType;
using Events::QvCharacterManagerEvent;

class CharacterSelectionTest : public CharacterTest {
protected:
    // The Button goes on before T, so it is already on the object when T is added. Press later
    // clicks through T's own button pointer.
    template <class T>
    T& Widget(const char* name, platform::GameObject* parent = nullptr) {
        platform::GameObject& object = platform::GameObject::Create(name);
        if (parent) object.GetTransform().SetParent(&parent->GetTransform());
        object.AddComponent<platform::Button>();
        return object.AddComponent<T>();
    }
    void Press(UI::QvUIButton& button) { button.button->Click(); }
};

TEST_F(CharacterSelectionTest, AnAddonTabOpenedOnALockedCharacterGoesBackToTheSelectedOne) {
    QvCharacterManager& manager = StartManager();
    // The tab builds its rows from this template by name, so it has to be registered before the
    // page is activated.
    engine.Templates().Register("Element", [](platform::GameObject& root) {
        root.AddComponent<QvCharacterAddonSelectionTabElement>();
        root.AddComponent<platform::Button>();
        root.AddComponent<QvLoadCharacterAddonButton>();
    });
    platform::GameObject& page = platform::GameObject::Create("HatTabPanel");
    // The page stays inactive while the tab's fields are filled in. SetActive(true) below is what
    // opens the tab, by then with its template, content and buttons set.
    page.SetActive(false);
    auto& tab = page.AddComponent<QvAddonSelectionTab>();
    tab.AddonType = QvCharacterAddonsType::Hat;
    tab.tabElementTemplate = platform::Template{"Element"};
    tab.content = &platform::GameObject::Create("List");
    tab.characterAddonBuyButton = Widget<QvCharacterAddonBuyButton>("AddonBuyButton");
    tab.selectCharacterAddonButton = Widget<QvSelectCharacterAddonButton>("SelectAddonButton");

    manager.LoadCharacter(CharacterById(2), false);  // locked
    page.SetActive(true);
    EXPECT_EQ(manager.LoadedCharacterData, CharacterById(1));
    ASSERT_EQ(tab.addons.size(), 4u) << "every hat of the folder";
    int shown = 0;
    for (auto& element : tab.addons) {
        const bool active = element->GetGameObject().IsActiveSelf();
        shown += active ? 1 : 0;
        // Rows exist for hats of other characters too, but stay hidden: Bare, Cap and Crown belong
        // to character 1 and show, while Helmet belongs to character 2 and does not.
        EXPECT_EQ(active, element->Data->Character() == CharacterById(1)) << element->GetGameObject().GetName();
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(manager.LoadedCharacterAddon(), AddonOf(QvCharacterAddonsType::Hat, 0)) << "the worn hat is loaded";
    EXPECT_TRUE(tab.selectCharacterAddonButton->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(tab.characterAddonBuyButton->GetGameObject().IsActiveSelf());

    // A locked hat: the buy button shows its price and the select button goes.
    QvCharacterManagerEvent::LoadAddon(AddonOf(QvCharacterAddonsType::Hat, 1), true);
    EXPECT_TRUE(tab.characterAddonBuyButton->GetGameObject().IsActiveSelf());
    // 20 is the Cost authored for Hat Cap, the hat with Id 1.
    EXPECT_EQ(tab.characterAddonBuyButton->Cost, 20);
    EXPECT_FALSE(tab.selectCharacterAddonButton->GetGameObject().IsActiveSelf());
}

TEST_F(CharacterSelectionTest, ThreeAdvertisementsTakeThreePressesAndTheCountSurvivesARestart) {
    QvCharacterManager& manager = StartManager();
    QvCharacterAddonSo* crown = AddonOf(QvCharacterAddonsType::Hat, 2);
    auto& buy = Widget<QvCharacterAddonBuyButton>("AddonBuyButton");
    buy.UnlockMedium = QvUnlockMedium::WatchAds;
    buy.CharacterAddonToBuy = crown;
    buy.AdCount = crown->AdCountToUnlock();
    manager.LoadCharacter(CharacterById(1), false);

    Press(buy);
    EXPECT_TRUE(crown->IsLocked());
    EXPECT_EQ(crown->AdCountToUnlock(), 2);
    // The crown is authored with a count of 3, so reading 2 after LoadData shows that the value
    // came from the store and not from the folder.
    Library().ResetToAuthored();  // a restart
    manager.LoadData();
    EXPECT_EQ(crown->AdCountToUnlock(), 2) << "the remaining count is stored";
    // The button holds its own copy of the count, so it is set again from the reloaded add-on. Two
    // more presses then take it from 2 to 0.
    buy.AdCount = crown->AdCountToUnlock();
    Press(buy);
    EXPECT_TRUE(crown->IsLocked());
    Press(buy);
    EXPECT_FALSE(crown->IsLocked());
    EXPECT_TRUE(CharacterById(1)->IsSelectedAddon(crown)) << "bought add-ons are worn at once";
}

TEST_F(CharacterSelectionTest, BuyingWithTooFewPointsChangesNothing) {
    QvCharacterManager& manager = StartManager();
    // As the character list does: the raise names the character, and the bare unlock of the buy
    // button acts on the one the shared record names.
    QvCharacterManagerEvent::LoadCharacter(CharacterById(2), false);
    auto& buy = Widget<QvCharacterBuyButton>("CharacterBuyButton");
    buy.Cost = 30;
    Flow::QvGameManager::SetPoints(29);
    // A snapshot of the saved string, so that a refused purchase which still writes something is
    // caught as well.
    const std::string stored = Stored();
    Press(buy);
    EXPECT_EQ(Flow::QvGameManager::Points(), 29);
    EXPECT_TRUE(CharacterById(2)->CharacterData.IsLocked);
    EXPECT_EQ(Stored(), stored);

    // Exactly the price is enough: 30 points against a cost of 30 leaves 0.
    Flow::QvGameManager::SetPoints(30);
    Press(buy);
    EXPECT_EQ(Flow::QvGameManager::Points(), 0);
    EXPECT_FALSE(CharacterById(2)->CharacterData.IsLocked);
    EXPECT_EQ(manager.SelectedPlayerData, CharacterById(1)) << "AutoSelectOnUnlock is off for characters";
}

TEST_F(CharacterSelectionTest, ATogglingPanelButtonOpensAndClosesTheScreen) {
    StartManager();
    auto& screen = platform::GameObject::Create("CharacterSelection").AddComponent<QvCharacterSelectionUI>();
    platform::GameObject& panelObject = platform::GameObject::Create("characterSelectionPanel");
    auto& panel = panelObject.AddComponent<QvCharacterSelectionPanel>();
    panelObject.SetActive(false);
    screen.characterSelectionPanel = panel;
    auto& toggle = Widget<QvCharacterSelectionPanelButton>("CharacterButton");
    toggle.OpenPanel = false;
    toggle.ToggleButton = true;
    // OpenPanel is false, yet the first press opens the panel: with ToggleButton set, the panel's
    // current state decides what a press does.
    Press(toggle);
    EXPECT_TRUE(panelObject.IsActiveSelf());
    Press(toggle);
    EXPECT_FALSE(panelObject.IsActiveSelf());
}

}  // namespace
}  // namespace Quorvel::Tests
