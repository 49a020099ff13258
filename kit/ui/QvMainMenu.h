#pragma once
// The home screen menu: a standard panel, told apart by its class in the scenes.

#include "kit/ui/QvUIPanel.h"

namespace Quorvel::UI {

class QvMainMenu : public QvUIPanel {};

}  // namespace Quorvel::UI
