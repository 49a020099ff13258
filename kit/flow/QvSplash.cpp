/*
 * Runs one coroutine from Start to the level load; with the default delays the load is requested
 * 4.2 game seconds after Start.
 */
#include "kit/flow/QvSplash.h"

#include "framework/utilities/QvUtilities.h"
#include "kit/flow/QvFadePanel.h"
#include "kit/flow/QvGameManager.h"

namespace Quorvel::Flow {

void QvSplash::Start() { StartRoutine(Run()); }

platform::Routine QvSplash::Run() {
    co_await Utilities::QvUtilities::GetWaitForSeconds(delayBeforeNextScene);
    if (QvFadePanel* fade = fadePanel.Get()) fade->FadeIn(false);
    co_await Utilities::QvUtilities::GetWaitForSeconds(delayBeforeSceneSwitch);
    QvGameManager::Instance().LoadLevel();
}

}  // namespace Quorvel::Flow
