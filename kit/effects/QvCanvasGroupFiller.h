#pragma once
// A filler that drives a canvas group's transparency (the group on the same object unless set).

#include "kit/effects/QvFillerBase.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"

namespace Quorvel::Effects {

class QvCanvasGroupFiller : public QvFillerBase {
public:
    platform::Ref<platform::CanvasGroup> canvasGroup;

    void Init() override;
    void Update() override;

private:
    bool _reportedMissing = false;
};

}  // namespace Quorvel::Effects
