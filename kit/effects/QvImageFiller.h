#pragma once
// A filler that drives an image's fill amount (the image on the same object unless set).

#include "kit/effects/QvFillerBase.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiImage.h"

namespace Quorvel::Effects {

class QvImageFiller : public QvFillerBase {
public:
    platform::Ref<platform::UiImage> img;

    void Init() override;
    void Update() override;

private:
    bool _reportedMissing = false;
};

}  // namespace Quorvel::Effects
