/*
 * Takes a level from loading to its outcome with timed coroutines. Start runs the load routine,
 * which either goes on into play or leaves the home screen waiting for a button event that reaches
 * PlayPressed. The three outcome calls pass through EndLevel, which lets only the first one start
 * its routine and raise its callbacks. The attempt counter and home screen flags are static, so
 * they outlast the manager and carry over to the next one.
 */
#include "kit/flow/QvLevelManager.h"

#include "framework/events/QvCharacterSelectionUIEvent.h"
#include "framework/events/QvVersusScreenManagerEvent.h"
#include "framework/utilities/QvUtilities.h"
#include "framework/utilities/SaturatingMath.h"
#include "kit/flow/IQvLeaderboardUploader.h"
#include "kit/flow/QvFlowButtons.h"
#include "kit/flow/QvGameManager.h"
#include "kit/ui/QvGameplayUIManager.h"
#include "kit/ui/QvHomeButton.h"
#include "kit/ui/QvNextButton.h"
#include "kit/ui/QvPlayButton.h"
#include "kit/ui/QvRestartButton.h"
#include "kit/ui/QvUIManager.h"
#include "platform/core/Engine.h"

#include <typeinfo>

namespace Quorvel::Flow {

namespace {

using Utilities::QvUtilities;
using UI::QvGameplayUIManager;
using UI::QvUIManager;

// Counters stop at the int maximum instead of wrapping round to negative (the points may stand
// there already with unlimitedPoints).
using Utilities::SaturatingAdd;

void FadeIn(bool immediately) {
    if (QvUIManager* ui = QvUIManager::Instance()) ui->FadeIn(immediately);
}

void FadeOut(bool immediately) {
    if (QvUIManager* ui = QvUIManager::Instance()) ui->FadeOut(immediately);
}

}  // namespace

// LevelAttempt is static, so without this reset a new manager would go on from the count of the
// one before it.
void QvLevelManager::Awake() {
    QvSingleton::Awake();
    LevelAttempt = 1;
}

void QvLevelManager::Start() {
    QvSingleton::Start();
    StartRoutine(LoadRoutine({}));
}

void QvLevelManager::OnEnable() { _connections.Listen<Events::QvUIButtonEvent>(this); }

void QvLevelManager::OnDisable() { _connections.Clear(); }

// Stores the state before raising the event, so a listener that asks LevelState() already gets the
// new value.
void QvLevelManager::SetLevelState(QvLevelState levelState) {
    _levelState = levelState;
    Events::QvLevelStateEvent::Trigger(levelState);
}

void QvLevelManager::LoadLevel(std::function<void()> callback) { StartRoutine(LoadRoutine(std::move(callback))); }

platform::Routine QvLevelManager::LoadRoutine(std::function<void()> callback) {
    FadeIn(true);
    SetLevelState(QvLevelState::Start);
    co_await QvUtilities::GetWaitForSeconds(levelLoadDelay);

    SetLevelState(QvLevelState::Load);
    FadeOut(false);
    if (callback) callback();

    // Asking for the character selection also forces the home screen, which keeps play from
    // starting underneath the panel. The directGameplay branch below clears the flag again, so
    // that setting wins over both conditions here.
    if (ForceOpenCharacterSelection || !ForceHomeScreenFilter()) ForceHomeScreen = true;
    bool goOn = true;
    if (directGameplay) {
        ForceHomeScreen = false;
        _homeScreenShown = true;
        nonRepeatableHomeScreen = true;
    } else if (!nonRepeatableHomeScreen) {
        goOn = false;  // the home screen stays until a play button is pressed
    }
    // With nonRepeatableHomeScreen set, the first load finds _homeScreenShown false and stops
    // here. PlayPressed then sets it, and the next load goes straight into play unless
    // ForceHomeScreen asks for the screen again.
    if (goOn && !ForceHomeScreen && _homeScreenShown) co_await StartLevelRoutine();

    if (ForceOpenCharacterSelection) Events::QvCharacterSelectionUIEvent::EnableCharacterSelectionPanel();
    // Both requests are static and meant for one load; left set, they would apply to the following
    // loads too.
    ForceOpenCharacterSelection = false;
    ForceHomeScreen = false;
}

// Shared by LoadRoutine, which awaits it, and PlayPressed, which starts it on its own. With the
// versus screen and the default times, Progress comes 2 + 0.5 = 2.5 game seconds after the call;
// without it, at once.
platform::Routine QvLevelManager::StartLevelRoutine() {
    if (ShowVersusScreen()) {
        FadeIn(true);
        FadeOut(false);
        Events::QvVersusScreenManagerEvent::EnableVsScreen();
        co_await QvUtilities::GetWaitForSeconds(versusScreenShowTime);
        FadeIn(false);
        co_await QvUtilities::GetWaitForSeconds(kVersusFadeSeconds);
        Events::QvVersusScreenManagerEvent::DisableVsScreen();
        FadeOut(false);
    }
    if (QvUIManager* ui = QvUIManager::Instance()) ui->EnableMainMenu(false);
    SetLevelState(QvLevelState::Progress);
    co_await platform::NextFrame();
}

// Accepts an outcome in any state but End. The state changes before the caller starts its routine
// or callbacks, so a second outcome reported from one of those is refused. LoadLevel sets Start
// again and so allows a new outcome.
bool QvLevelManager::EndLevel() {
    if (_levelState == QvLevelState::End) return false;
    SetLevelState(QvLevelState::End);
    return true;
}

void QvLevelManager::LevelComplete() {
    if (!EndLevel()) return;
    StartRoutine(WinRoutine());
    // The routine is still in its delay here, so with the default 2 seconds handlers read the win
    // count and points from before this win.
    onLevelComplete.Invoke();
}

void QvLevelManager::LevelFailed() {
    if (!EndLevel()) return;
    StartRoutine(FailRoutine());
    onLevelFailed.Invoke();
}

void QvLevelManager::LevelDraw() {
    if (!EndLevel()) return;
    StartRoutine(DrawRoutine());
    onLevelDraw.Invoke();
}

platform::Routine QvLevelManager::WinRoutine() {
    co_await QvUtilities::GetWaitForSeconds(levelCompleteDelay);
    QvGameManager::SetWinCount(SaturatingAdd(QvGameManager::WinCount(), 1));
    // With 100 points and the default reward of 10 this stores 110. The call is virtual, so a
    // derived manager's reward counts.
    QvGameManager::SetPoints(SaturatingAdd(QvGameManager::Points(), PointsOnLevelCompletion()));
    // Only a game manager that exists can say the game has a leaderboard; one made on demand here
    // would say no, and would also change the frame rate of a game that never asked for it.
    const QvGameManager* game = platform::FindObjectOfType<QvGameManager>();
    if (game && game->HasLeaderboard()) {
        // The win count was stored above, so the uploaded number includes this win.
        if (IQvLeaderboardUploader* uploader = platform::FindObjectOfType<IQvLeaderboardUploader>())
            uploader->UploadWinCount(QvGameManager::WinCount());
    }
    if (QvGameplayUIManager* ui = QvGameplayUIManager::Instance()) ui->EnableLevelComplete(true);
}

platform::Routine QvLevelManager::FailRoutine() {
    co_await QvUtilities::GetWaitForSeconds(levelFailedDelay);
    // The panel opens before the attempt is added: on a first failure LevelAttempt is still 1
    // while it is enabled, and 2 afterwards.
    if (QvGameplayUIManager* ui = QvGameplayUIManager::Instance()) ui->EnableLevelFailed(true);
    AddLevelAttempt();
}

platform::Routine QvLevelManager::DrawRoutine() {
    co_await QvUtilities::GetWaitForSeconds(levelFailedDelay);
    if (QvGameplayUIManager* ui = QvGameplayUIManager::Instance()) ui->EnableLevelDraw(true);
    AddLevelAttempt();
}

void QvLevelManager::AddLevelAttempt() { LevelAttempt = SaturatingAdd(LevelAttempt, 1); }

void QvLevelManager::ResetLevelAttempts() { LevelAttempt = 1; }

void QvLevelManager::PlayPressed() {
    // Remembered only when the home screen may show once; otherwise LoadRoutine waits for a press
    // on each load, whatever this flag says.
    if (nonRepeatableHomeScreen) _homeScreenShown = true;
    StartRoutine(StartLevelRoutine());
}

void QvLevelManager::OnQvEvent(Events::QvUIButtonEvent e) {
    UI::QvUIButton* button = e.ButtonType.Get();
    // An unset button has to stop here, because typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    if (!button) return;
    // Compares the exact type, so a class derived from QvSelectCharacterButton does not match. The
    // dynamic_cast tests below do accept derived classes, and the first match wins, so the order
    // of the branches matters.
    if (typeid(*button) == typeid(QvSelectCharacterButton)) {
        Events::QvCharacterSelectionUIEvent::DisableCharacterSelectionPanel();
        PlayPressed();
    } else if (dynamic_cast<UI::QvPlayButton*>(button)) {
        PlayPressed();
    } else if (dynamic_cast<UI::QvNextButton*>(button)) {
        // Only the fade and the counter are handled here; this branch starts no load itself.
        FadeIn(false);
        ResetLevelAttempts();
    } else if (dynamic_cast<UI::QvRestartButton*>(button) || dynamic_cast<UI::QvHomeButton*>(button)) {
        FadeIn(false);
    } else if (auto* leaderboard = dynamic_cast<QvLeaderboardButton*>(button)) {
        // An activation type other than Enable closes the leaderboard.
        if (QvUIManager* ui = QvUIManager::Instance())
            ui->EnableLeaderboard(leaderboard->ActivationType == Core::QvConstants::Enums::ActivationType::Enable);
    }
}

}  // namespace Quorvel::Flow
