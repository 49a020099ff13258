#pragma once
// A selectable thing: forwards Select and Deselect to whichever of its five highlight parts are
// set, always in the order offset, material, outline, particles, objects. With no parts set it
// does nothing.

#include "kit/selection/QvSelectionBase.h"
#include "kit/selection/QvSelectionMaterial.h"
#include "kit/selection/QvSelectionObjects.h"
#include "kit/selection/QvSelectionOutliner.h"
#include "kit/selection/QvSelectionParticles.h"
#include "kit/selection/SelectionOffset.h"
#include "platform/core/Ref.h"

namespace Quorvel::Selection {

class QvSelectableObject : public QvSelectionBase {
public:
    platform::Ref<SelectionOffset> selectionOffset;
    platform::Ref<QvSelectionMaterial> selectionMaterial;
    platform::Ref<QvSelectionOutliner> selectionOutliner;
    platform::Ref<QvSelectionParticles> selectionParticles;
    platform::Ref<QvSelectionObjects> selectionObjects;

    void Select() override;
    void Deselect() override;
};

}  // namespace Quorvel::Selection
