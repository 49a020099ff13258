#pragma once
// A button whose press means: the privacy policy page. Listeners recognise it by its class (derived classes count).

#include "kit/ui/QvUIButton.h"

namespace Quorvel::UI {

class QvPrivacyPolicyButton : public QvUIButton {};

}  // namespace Quorvel::UI
