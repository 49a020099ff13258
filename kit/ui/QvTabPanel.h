#pragma once
// One page of a tab group (QvTabManager): a standard panel, told apart by its class in the scenes.

#include "kit/ui/QvUIPanel.h"

namespace Quorvel::UI {

class QvTabPanel : public QvUIPanel {};

}  // namespace Quorvel::UI
