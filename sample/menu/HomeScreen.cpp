#include "sample/menu/Screens.h"

#include "characters/data/QvCharacterLibrary.h"
#include "characters/manager/QvCharacterManager.h"
#include "characters/ui/QvCharacterButtons.h"
#include "characters/ui/QvCharacterSelectionTabs.h"
#include "characters/ui/QvSelectionElementBuilder.h"
#include "characters/ui/QvUnlockButton.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvCharacterManagerEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/flow/QvFlowButtons.h"
#include "kit/flow/QvGameManager.h"
#include "kit/flow/QvPoints.h"
#include "kit/ui/QvCostText.h"
#include "kit/ui/QvLevelInfo.h"
#include "kit/ui/QvMainMenu.h"
#include "kit/ui/QvPlayButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "sample/SampleGame.h"
#include "sample/SampleUi.h"

namespace sample::menu {

using namespace ui;
using namespace Quorvel::Characters;

namespace {

constexpr float kElementSide = 220.0f;
constexpr float kElementGap = 40.0f;

// A locked character's price under its picture; gone once it is bought. The manager asks the
// screen to refresh after every change, which is when the tag looks again.
class PriceTag final : public platform::Component, public Quorvel::Events::IQvEventListener<Quorvel::Events::QvCharacterManagerEvent> {
public:
    QvCharacterDataSo* character = nullptr;
    platform::Ref<platform::Text> label;

    void OnEnable() override {
        _connections.Listen<Quorvel::Events::QvCharacterManagerEvent>(this);
        Show();
    }
    void OnDisable() override { _connections.Clear(); }
    void OnQvEvent(Quorvel::Events::QvCharacterManagerEvent e) override {
        if (e.Event == Quorvel::Events::QvCharacterManagerEvents::RefreshUI) Show();
    }

private:
    void Show() {
        platform::Text* text = label.Get();
        if (!text || !character) return;
        const bool locked = character->CharacterData.IsLocked;
        text->SetText(locked ? std::to_string(character->CharacterData.Cost) + " PTS" : "");
    }

    Quorvel::Core::QvSubscriptions _connections;
};

// One character to choose: a press loads it (the screen shows it, highlighted); the buy or select
// button below then acts on the loaded one. Its price stands under it while it is locked.
void BuildCharacterElement(platform::Transform& row, QvCharacterDataSo& character, float x) {
    auto& rect = Rect("Character:" + std::to_string(character.CharacterData.Id), row, kTopCentre, kTopCentre, {x, 0.0f},
                      {kElementSide, kElementSide});
    const QvSelectionElementLook look{RoundedRect({52, 62, 104, 255}), 26.0f, RoundedRect({255, 210, 64, 255}), {170.0f, 20.0f}};
    auto& element = BuildSelectionElement<QvCharacterSelectionTabElement, QvLoadCharacterButton>(rect, character.CharacterData.Icon, look);
    element.data = &character;
    rect.GetGameObject().GetComponent<QvLoadCharacterButton>()->SetCharacterDataToLoad(&character);

    auto& price = Label(Rect("Price", rect.GetTransform(), kBottomCentre, kTopCentre, {0.0f, 14.0f}, {kElementSide, 56.0f}), "", 40);
    auto& tag = price.GetGameObject().AddComponent<PriceTag>();
    tag.character = &character;
    tag.label = price;
}

// The character manager reads the definitions when it starts, so this is where they come from.
const std::vector<QvCharacterDataSo*>& Characters() { return QvCharacterManager::Instance().charactersData; }

}  // namespace

Quorvel::UI::QvMainMenu& BuildHomeScreen(platform::Transform& canvas) {
    auto& panel = Fill("homePanel", canvas);
    // Opaque: the home screen is a screen of its own, not a window over the level.
    Image(panel, White(), {0.16f, 0.2f, 0.36f, 1.0f});
    auto& menu = panel.GetGameObject().AddComponent<Quorvel::UI::QvMainMenu>();
    // The screen's content is laid out on a column of the reference height held at the centre, so
    // a taller phone shows it in the middle rather than pinned to the top over an empty foot.
    platform::Transform& home = Rect("Column", panel.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {1080.0f, 1920.0f}).GetTransform();

    Label(Rect("Title", home, kTopCentre, kTopCentre, {0.0f, 70.0f}, {900.0f, 90.0f}), "TARGET RANGE", 64, {0.75f, 0.8f, 1.0f, 1.0f});
    auto& level = Label(Rect("LevelInfo", home, kTopCentre, kTopCentre, {0.0f, 180.0f}, {900.0f, 140.0f}), "", 110, kGold);
    auto& info = level.GetGameObject().AddComponent<Quorvel::UI::QvLevelInfo>();
    info.levelTxt = level;
    info.prefix = "LEVEL ";
    auto& points = Label(Rect("Points", home, kTopCentre, kTopCentre, {0.0f, 330.0f}, {900.0f, 80.0f}), "", 56);
    auto& pointsText = points.GetGameObject().AddComponent<Quorvel::Flow::QvPoints>();
    pointsText.text = points;
    pointsText.prefix = "POINTS ";

    // The character tab of the selection screen, laid out on the home screen itself: a row of
    // characters, and under it either the buy button (a locked one is loaded) or the select
    // button (an unlocked one is): the tab swaps them whenever the manager refreshes.
    auto& chooser = Rect("CharacterTab", home, kTopCentre, kTopCentre, {0.0f, 560.0f}, {1080.0f, 520.0f});
    Label(Rect("Caption", chooser.GetTransform(), kTopCentre, kTopCentre, {0.0f, 0.0f}, {900.0f, 70.0f}), "CHOOSE YOUR CHAMPION", 48);
    auto& row = Rect("Characters", chooser.GetTransform(), kTopCentre, kTopCentre, {0.0f, 100.0f}, {1080.0f, kElementSide});
    const std::vector<QvCharacterDataSo*>& characters = Characters();
    const float span = static_cast<float>(characters.size()) * (kElementSide + kElementGap) - kElementGap;
    for (std::size_t i = 0; i < characters.size(); ++i)
        BuildCharacterElement(row.GetTransform(), *characters[i],
                              -span * 0.5f + kElementSide * 0.5f + static_cast<float>(i) * (kElementSide + kElementGap));

    auto& tab = chooser.GetGameObject().AddComponent<QvCharacterSelectionTab>();
    // A bought character is the player's at once: the press that pays is the choice.
    auto& buy = KitButtonAt<QvCharacterBuyButton>("CharacterBuyButton", chooser.GetTransform(), kTopCentre, {0.0f, 470.0f},
                                                  {600.0f, 140.0f}, kAgain, "");
    buy.AutoSelectOnUnlock = true;
    auto& price = Label(Fill("Price", buy.GetGameObject().GetTransform()), "", 56);
    auto& cost = price.GetGameObject().AddComponent<Quorvel::UI::QvCostText>();
    cost.text = price;
    cost.prefix = "BUY FOR ";
    cost.suffix = " POINTS";
    buy.costText = cost;
    tab.characterBuyButton = buy;
    // Selects the loaded character and starts the level, as the play button does.
    tab.selectCharacterButton = KitButtonAt<QvSelectCharacterButton>(
        "SelectCharacterButton", chooser.GetTransform(), kTopCentre, {0.0f, 470.0f}, {600.0f, 140.0f}, kCalm, "PLAY AS THIS ONE");

    KitButtonAt<Quorvel::UI::QvPlayButton>("PlayButton", home, kTopCentre, {0.0f, 1300.0f}, {640.0f, 200.0f}, kGo, "PLAY");
    auto& leaderboard = KitButtonAt<Quorvel::Flow::QvLeaderboardButton>("LeaderboardButton", home, kTopCentre, {0.0f, 1530.0f},
                                                                        {520.0f, 140.0f}, kCalm, "RANKING");
    leaderboard.ActivationType = Quorvel::Core::QvConstants::Enums::ActivationType::Enable;
    // Without a leaderboard service the board cannot open: no button that does nothing.
    if (!Quorvel::Flow::QvGameManager::Instance().HasLeaderboard()) leaderboard.GetGameObject().SetActive(false);
    return menu;
}

}  // namespace sample::menu
