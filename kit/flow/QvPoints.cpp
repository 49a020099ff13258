/*
 * Keeps two text labels up to date through UpdateText. QvPoints reads the stored total once in
 * Start and then relies on events, while QvPointsOnLevelCompletion reads its number once and does
 * not follow later changes.
 */
#include "kit/flow/QvPoints.h"

#include "framework/utilities/QvUtilities.h"
#include "kit/flow/QvGameManager.h"
#include "kit/flow/QvLevelManager.h"
#include "platform/log/Log.h"

#include <string>

namespace Quorvel::Flow {

void QvPoints::Start() {
    QvUITextBase::Start();
    UpdateText(Utilities::QvUtilities::ConvertNumberToShorthand(QvGameManager::Points()));
}

void QvPoints::OnEnable() { _connections.Listen<Events::QvPointsEvent>(this); }

void QvPoints::OnDisable() { _connections.Clear(); }

void QvPoints::OnQvEvent(Events::QvPointsEvent e) { UpdateText(Utilities::QvUtilities::ConvertNumberToShorthand(e.Points)); }

void QvPointsOnLevelCompletion::Start() {
    QvUITextBase::Start();
    if (!updatePointsOnStart) return;
    if (const QvLevelManager* levels = QvLevelManager::Instance()) {
        // A virtual call, so a derived manager's reward shows, written in full digits.
        UpdateText(std::to_string(levels->PointsOnLevelCompletion()));
    } else {
        platform::Log::Warning("{}: no level manager to take the points of a won level from", Describe());
    }
}

}  // namespace Quorvel::Flow
