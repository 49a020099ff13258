#pragma once
// The game's analytics adapter. The game's real start and end reports go to the publisher SDK
// from the battle flow, so this one sends nothing: only GameplayStart keeps the base's log line.

#include "services/analytics/QvAnalyticsBase.h"

namespace Quorvel::Analytics {

class QvPartnerAnalytics : public QvAnalyticsBase<QvPartnerAnalytics> {
public:
    void GameStart() override;
    void LevelStart() override;
    void LevelComplete() override;
    void LevelFailed() override;
    void LevelRestart() override;
};

}  // namespace Quorvel::Analytics
