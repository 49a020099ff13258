#pragma once
// Plays one set of particle systems on selection and another on deselection.

#include "kit/selection/QvSelectionBase.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

namespace Quorvel::Selection {

class QvSelectionParticles : public QvSelectionBase {
public:
    std::vector<platform::Ref<platform::ParticleSystem>> selectionParticles;
    std::vector<platform::Ref<platform::ParticleSystem>> deselectionParticles;

    void Select() override;
    void Deselect() override;
};

}  // namespace Quorvel::Selection
