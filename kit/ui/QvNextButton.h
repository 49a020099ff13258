#pragma once
// A button whose press means: the next level. Listeners recognise it by its class (derived classes count).

#include "kit/ui/QvUIButton.h"

namespace Quorvel::UI {

class QvNextButton : public QvUIButton {};

}  // namespace Quorvel::UI
