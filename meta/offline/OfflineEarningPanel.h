#pragma once
// The panel that offers the offline payment.

#include "kit/ui/QvCostText.h"
#include "kit/ui/QvUIPanel.h"
#include "platform/core/Ref.h"

namespace Quorvel::Systems::OfflineEarning {

class OfflineEarningPanel : public UI::QvUIPanel {
public:
    platform::Ref<UI::QvCostText> earningText;

    /// The earnings rounded to whole coins (halves to even), in the short number format.
    void SetEarningText(float earnings);
};

}  // namespace Quorvel::Systems::OfflineEarning
