#pragma once
// The panel that shows the level in play: a standard panel, told apart by its class in the scenes.

#include "kit/ui/QvUIPanel.h"

namespace Quorvel::UI {

class QvLevelInfoPanel : public QvUIPanel {};

}  // namespace Quorvel::UI
