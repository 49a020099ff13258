#pragma once
// A button whose press means: play from the home screen. Listeners recognise it by its class (derived classes count).

#include "kit/ui/QvUIButton.h"

namespace Quorvel::UI {

class QvPlayButton : public QvUIButton {};

}  // namespace Quorvel::UI
