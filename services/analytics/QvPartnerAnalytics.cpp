/*
 * Empties five of the base's reports, so those moments in the level flow log nothing.
 */
#include "services/analytics/QvPartnerAnalytics.h"

namespace Quorvel::Analytics {

void QvPartnerAnalytics::GameStart() {}
void QvPartnerAnalytics::LevelStart() {}
void QvPartnerAnalytics::LevelComplete() {}
void QvPartnerAnalytics::LevelFailed() {}
void QvPartnerAnalytics::LevelRestart() {}

}  // namespace Quorvel::Analytics
