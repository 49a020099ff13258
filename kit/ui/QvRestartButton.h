#pragma once
// A button whose press means: play the level again. Listeners recognise it by its class (derived classes count).

#include "kit/ui/QvUIButton.h"

namespace Quorvel::UI {

class QvRestartButton : public QvUIButton {};

}  // namespace Quorvel::UI
