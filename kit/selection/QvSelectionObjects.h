#pragma once
// Shows extra objects while selected and hides them when deselected.

#include "kit/selection/QvSelectionBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Quorvel::Selection {

class QvSelectionObjects : public QvSelectionBase {
public:
    std::vector<platform::Ref<platform::GameObject>> selectionObjects;

    void Select() override;
    void Deselect() override;
};

}  // namespace Quorvel::Selection
