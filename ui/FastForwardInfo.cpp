#include "ui/FastForwardInfo.h"

#include "game/GameManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

#include <string>

namespace tarnhold {

void FastForwardInfo::Update() {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) {
        // Polled every frame: say it once, not sixty times a second.
        if (!_reportedNoController) platform::Log::Warning("{}: no GameManager is registered yet", Describe());
        _reportedNoController = true;
        return;
    }
    if (gm->FastForward == _currentVal) return;
    _currentVal = gm->FastForward;
    if (platform::Text* label = text.Get()) label->SetText("X" + std::to_string(_currentVal));
}

}  // namespace tarnhold
