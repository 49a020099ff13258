#pragma once
// Switches an outline on while selected. Without an outline it does nothing.

#include "kit/selection/QvSelectionBase.h"
#include "platform/core/Ref.h"
#include "platform/render/Outline.h"

namespace Quorvel::Selection {

class QvSelectionOutliner : public QvSelectionBase {
public:
    platform::Ref<platform::Outline> outlineEffect;

    void Select() override;
    void Deselect() override;
    void Start() override;
};

}  // namespace Quorvel::Selection
