/*
 * Builds the won, lost and drawn panels under one canvas and stores each in its field of the
 * gameplay interface manager. All three start from the same hidden, dimmed card, which the builder
 * then fills with text and buttons. The kit's panel component goes on last, on the full-screen
 * object around the card.
 */
#include "sample/menu/Screens.h"

#include "kit/effects/QvDoScale.h"
#include "kit/flow/QvPoints.h"
#include "kit/ui/QvGameplayUIManager.h"
#include "kit/ui/QvHomeButton.h"
#include "kit/ui/QvLevelCompletePanel.h"
#include "kit/ui/QvLevelFailedPanel.h"
#include "kit/ui/QvNextButton.h"
#include "kit/ui/QvRestartButton.h"
#include "platform/ui/UiImage.h"
#include "sample/SampleUi.h"

namespace sample::menu {

using namespace ui;

namespace {

// A result panel: the game dimmed behind a card that pops in (the kit's QvDoScale, which the kit's
// result panels also play backwards before they hide).
platform::Transform& Card(const std::string& name, platform::Transform& canvas, const std::string& title, glm::vec4 titleColour) {
    auto& panel = Fill(name, canvas);
    Image(panel, White(), {0.0f, 0.0f, 0.0f, 0.55f});  // also catches presses meant for the level behind
    auto& card = Rect("Card", panel.GetTransform(), kCentre, kCentre, {0.0f, 0.0f}, {900.0f, 1000.0f});
    Image(card, RoundedRect(kPanelColour));
    auto& scale = card.GetGameObject().AddComponent<Quorvel::Effects::QvDoScale>();
    // OutBack overshoots full size before settling; InBack swells a little before it shrinks.
    scale.easeIn = platform::Ease::OutBack;
    scale.easeOut = platform::Ease::InBack;
    scale.scaleInDuration = 0.35f;
    scale.scaleOutDuration = 0.3f;
    Label(Rect("Title", card.GetTransform(), kTopCentre, kTopCentre, {0.0f, 80.0f}, {860.0f, 140.0f}), title, 96, titleColour);
    panel.GetGameObject().SetActive(false);
    // Callers get the card, so their offsets run from its top edge; they reach the panel with
    // GetParent(), which relies on the card staying its direct child.
    return card.GetTransform();
}

// `top` places the upper button; the second sits 190 lower, which leaves a gap of 40 between
// buttons 150 high.
void RestartAndHome(platform::Transform& card, float top) {
    KitButtonAt<Quorvel::UI::QvRestartButton>("RestartButton", card, kTopCentre, {0.0f, top}, {600.0f, 150.0f}, kAgain, "RESTART");
    KitButtonAt<Quorvel::UI::QvHomeButton>("HomeButton", card, kTopCentre, {0.0f, top + 190.0f}, {600.0f, 150.0f}, kCalm, "HOME");
}

}  // namespace

void BuildResultPanels(platform::Transform& canvas, Quorvel::UI::QvGameplayUIManager& ui) {
    platform::Transform& won = Card("levelCompletePanel", canvas, "LEVEL COMPLETE", kGold);
    // What the win paid: the framework adds the points just before it shows this panel.
    auto& points = Label(Rect("Points", won, kTopCentre, kTopCentre, {0.0f, 260.0f}, {860.0f, 90.0f}), "", 56);
    auto& pointsText = points.GetGameObject().AddComponent<Quorvel::Flow::QvPoints>();
    pointsText.text = points;
    pointsText.prefix = "POINTS ";
    KitButtonAt<Quorvel::UI::QvNextButton>("NextButton", won, kTopCentre, {0.0f, 480.0f}, {600.0f, 150.0f}, kGo, "NEXT");
    // NEXT takes the 480 position the other panels give to RESTART, so this pair starts one step
    // lower: 480 + 190 = 670.
    RestartAndHome(won, 670.0f);
    // The component belongs on the card's parent, the object Card() deactivated, so that showing
    // or hiding it takes the dimming along with the card.
    ui.levelCompletePanel = won.GetParent()->GetGameObject().AddComponent<Quorvel::UI::QvLevelCompletePanel>();

    platform::Transform& lost = Card("levelFailedPanel", canvas, "LEVEL FAILED", {1.0f, 0.45f, 0.4f, 1.0f});
    Label(Rect("Hint", lost, kTopCentre, kTopCentre, {0.0f, 270.0f}, {860.0f, 80.0f}), "a target got through", 48);
    RestartAndHome(lost, 480.0f);
    ui.levelFailedPanel = lost.GetParent()->GetGameObject().AddComponent<Quorvel::UI::QvLevelFailedPanel>();

    platform::Transform& drawn = Card("levelDrawPanel", canvas, "DRAW", {0.8f, 0.85f, 1.0f, 1.0f});
    Label(Rect("Hint", drawn, kTopCentre, kTopCentre, {0.0f, 270.0f}, {860.0f, 80.0f}), "nobody won this one", 48);
    RestartAndHome(drawn, 480.0f);
    // A draw uses the same component type as a loss; only the title, the hint and the manager's
    // field differ.
    ui.levelDrawPanel = drawn.GetParent()->GetGameObject().AddComponent<Quorvel::UI::QvLevelFailedPanel>();
}

}  // namespace sample::menu
