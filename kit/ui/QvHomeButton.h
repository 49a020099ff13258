#pragma once
// A button whose press means: the home screen. Listeners recognise it by its class (derived classes count).

#include "kit/ui/QvUIButton.h"

namespace Quorvel::UI {

class QvHomeButton : public QvUIButton {};

}  // namespace Quorvel::UI
