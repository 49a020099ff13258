/*
 * Gates an object by level: with the default minimum of 4, level 3 switches it off and level 4 on.
 */
#include "ui/LevelRestrictor.h"

#include "game/GameManager.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void LevelRestrictor::OnEnable() {
    uisupport::SetActive(go, GameManager::CurrentLevelNumber() >= minLevelRequired, *this, "go");
}

}  // namespace tarnhold
