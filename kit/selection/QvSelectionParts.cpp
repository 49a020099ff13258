// The small highlight parts and the selectable object that bundles them.

#include "kit/selection/QvSelectableObject.h"

namespace Quorvel::Selection {

// Each part is optional and looked up at the moment of the call, so an empty slot is passed over
// and the parts after it still run.
void QvSelectableObject::Select() {
    if (SelectionOffset* offset = selectionOffset.Get()) offset->ApplySelectionOffset();
    if (QvSelectionMaterial* material = selectionMaterial.Get()) material->Select();
    if (QvSelectionOutliner* outliner = selectionOutliner.Get()) outliner->Select();
    if (QvSelectionParticles* particles = selectionParticles.Get()) particles->Select();
    if (QvSelectionObjects* objects = selectionObjects.Get()) objects->Select();
}

// Visits the same parts in the same order as Select, not in reverse.
void QvSelectableObject::Deselect() {
    if (SelectionOffset* offset = selectionOffset.Get()) offset->RemoveSelectionOffset();
    if (QvSelectionMaterial* material = selectionMaterial.Get()) material->Deselect();
    if (QvSelectionOutliner* outliner = selectionOutliner.Get()) outliner->Deselect();
    if (QvSelectionParticles* particles = selectionParticles.Get()) particles->Deselect();
    if (QvSelectionObjects* objects = selectionObjects.Get()) objects->Deselect();
}

// Turns off an outline that the scene left enabled. A Select made before Start is undone here.
void QvSelectionOutliner::Start() { Deselect(); }

void QvSelectionOutliner::Select() {
    if (platform::Outline* outline = outlineEffect.Get()) outline->SetEnabled(true);
}

void QvSelectionOutliner::Deselect() {
    if (platform::Outline* outline = outlineEffect.Get()) outline->SetEnabled(false);
}

// Starts only the first list; deselection systems that are still playing are left alone.
void QvSelectionParticles::Select() {
    for (const auto& system : selectionParticles)
        if (platform::ParticleSystem* particles = system.Get()) particles->Play();
}

// Starts the second list and stops nothing, so systems begun by Select run on until they finish by
// themselves.
void QvSelectionParticles::Deselect() {
    for (const auto& system : deselectionParticles)
        if (platform::ParticleSystem* particles = system.Get()) particles->Play();
}

// There is no Start here as in QvSelectionOutliner: the objects keep the state the scene gave them
// until the first Select or Deselect.
void QvSelectionObjects::Select() {
    for (const auto& object : selectionObjects)
        if (platform::GameObject* go = object.Get()) go->SetActive(true);
}

void QvSelectionObjects::Deselect() {
    for (const auto& object : selectionObjects)
        if (platform::GameObject* go = object.Get()) go->SetActive(false);
}

}  // namespace Quorvel::Selection
