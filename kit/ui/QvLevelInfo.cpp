/*
 * Reads the stored level number once, in Start, so the label does not follow later changes.
 */
#include "kit/ui/QvLevelInfo.h"

#include "framework/core/QvConstants.h"
#include "kit/core/QvKitChecks.h"
#include "platform/storage/StoredSettings.h"

#include <string>

namespace Quorvel::UI {

void QvLevelInfo::Start() {
    platform::Text* label = levelTxt.Get();
    if (!label) {
        Core::ReportMissingReference(*this, "levelTxt", _reportedMissing);
        return;
    }
    // With nothing stored the number is 1, which gives "Level-1" with the default prefix.
    const int levelNumber = platform::StoredSettings::GetInt(Core::QvConstants::QvData::QvPrefs::LevelNumber, 1);
    label->SetText(prefix + std::to_string(levelNumber));
}

}  // namespace Quorvel::UI
