#pragma once
// A tab button: pressing it asks the tab manager to open its tab panel, and highlights exactly the
// pressed tab button (its selectable object is selected, every other tab button's deselected).
// QvOpenTabButtonEvent switches a named tab button's object on or off.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvOpenTabButtonEvent.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/selection/QvSelectableObject.h"
#include "kit/ui/QvTabPanel.h"
#include "kit/ui/QvUIButton.h"
#include "platform/core/Ref.h"

namespace Quorvel::UI {

class QvOpenTabButton : public QvUIButton,
                        public Events::IQvEventListener<Events::QvOpenTabButtonEvent>,
                        public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    /// The tab's highlight (optional).
    platform::Ref<Selection::QvSelectableObject> selectableObject;

    /// The panel this button opens (optional: without one a press opens nothing).
    const platform::Ref<QvTabPanel>& TabPanelToActive() const { return _tabPanelToActive; }

    void OnEnable() override;
    void OnQvEvent(Events::QvOpenTabButtonEvent e) override;
    virtual void SetTabPanelToActivate(platform::Ref<QvTabPanel> tabPanel);
    void OnQvEvent(Events::QvUIButtonEvent e) override;

private:
    platform::Ref<QvTabPanel> _tabPanelToActive;
};

}  // namespace Quorvel::UI
