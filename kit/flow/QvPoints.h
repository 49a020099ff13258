#pragma once
// Labels of the framework's points: QvPoints shows the stored points in the short number format
// and follows every change (QvPointsEvent); QvPointsOnLevelCompletion shows what a won level adds.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvPointsEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/ui/QvUITextBase.h"

namespace Quorvel::Flow {

class QvPoints : public UI::QvUITextBase, public Events::IQvEventListener<Events::QvPointsEvent> {
public:
    /// Shows the stored points.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvPointsEvent e) override;

private:
    Core::QvSubscriptions _connections;
};

class QvPointsOnLevelCompletion : public UI::QvUITextBase {
public:
    /// Show the level manager's PointsOnLevelCompletion before the first frame.
    bool updatePointsOnStart = false;

    void Start() override;
};

}  // namespace Quorvel::Flow
