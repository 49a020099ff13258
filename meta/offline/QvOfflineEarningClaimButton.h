#pragma once
// The offline earning panel's claim button; the offline earning manager recognises it on the bus.

#include "kit/ui/QvUIButton.h"

namespace Quorvel::Systems::OfflineEarning {

class QvOfflineEarningClaimButton : public UI::QvUIButton {};

}  // namespace Quorvel::Systems::OfflineEarning
