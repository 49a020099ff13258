#pragma once
// The scene's result panels, shown and hidden by the framework's level flow when a level is won,
// lost or drawn. A panel the scene did not set is skipped.

#include "framework/core/QvSingleton.h"
#include "kit/ui/QvLevelCompletePanelBase.h"
#include "kit/ui/QvLevelFailedPanelBase.h"
#include "platform/core/Ref.h"

namespace Quorvel::UI {

class QvGameplayUIManager : public Core::QvSingleton<QvGameplayUIManager> {
public:
    platform::Ref<QvLevelCompletePanelBase> levelCompletePanel;
    platform::Ref<QvLevelFailedPanelBase> levelFailedPanel;
    platform::Ref<QvLevelFailedPanelBase> levelDrawPanel;

    virtual void EnableLevelComplete(bool state);
    virtual void EnableLevelFailed(bool state);
    virtual void EnableLevelDraw(bool state);
};

}  // namespace Quorvel::UI
