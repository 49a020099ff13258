#pragma once
// A price or amount label.

#include "kit/ui/QvUITextBase.h"

namespace Quorvel::UI {

/// In the short number format or in full.
class QvCostText : public QvUITextBase {
public:
    /// The shorthand (1.5K) when convertToShortHand, else the exact integer.
    void SetText(int cost, bool convertToShortHand);
    /// The shorthand when convertToShortHand, else the number in its shortest exact form with a
    /// '.' decimal separator whatever the device's language.
    void SetText(float cost, bool convertToShortHand);
};

}  // namespace Quorvel::UI
