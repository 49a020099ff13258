/*
 * Moves the holder's local position by selectionOffset and back, at once or through one tween for
 * each direction. ApplySelectionOffset records the pose in _savedData and RemoveSelectionOffset
 * takes its target from there, so a lift has to come first: until then the saved position is the
 * zero vector. Both do nothing when Holder returns null.
 */
#include "kit/selection/SelectionOffset.h"

#include "kit/core/QvKitChecks.h"
#include "platform/core/GameObject.h"

namespace Quorvel::Selection {

void SelectionOffset::Start() { _transform = GetGameObject(); }

void SelectionOffset::OnDisable() {
    _modelSelectionTween.Kill();
    _modelRemovalTween.Kill();
}

platform::Transform* SelectionOffset::Holder() {
    if (platform::GameObject* holder = modelHolder.Get()) return &holder->GetTransform();
    Core::ReportMissingReference(*this, "modelHolder", _reportedMissing);
    return nullptr;
}

void SelectionOffset::SaveRestState(const platform::Transform& holder) {
    _savedData.position = holder.GetLocalPosition();
    _savedData.rotation = holder.GetLocalRotation();
    _savedData.scale = holder.GetLocalScale();
}

void SelectionOffset::ApplySelectionOffset() {
    platform::Transform* holder = Holder();
    if (!holder) return;
    const glm::vec3 target = holder->GetLocalPosition() + selectionOffset;
    if (!useTween) {
        // Saved before the move, or the rest position would already include the offset.
        SaveRestState(*holder);
        holder->SetLocalPosition(target);
        return;
    }
    // The holder is part way up, so target is too high here: with rest y 0, offset 1 and the
    // holder at 0.4, it is 1.4, while the saved position gives 1.
    if (_modelSelectionTween.IsActive()) {
        _modelSelectionTween.ChangeEndValue(_savedData.position + selectionOffset);
        return;
    }
    SaveRestState(*holder);
    _modelSelectionTween = platform::Tweens::LocalMove(*holder, target, applyOffsetTime);
}

void SelectionOffset::RemoveSelectionOffset() {
    platform::Transform* holder = Holder();
    if (!holder) return;
    const glm::vec3 rest = _savedData.position;
    if (!useTween) {
        holder->SetLocalPosition(rest);
        return;
    }
    // Stops the lift first, so that two tweens do not pull the same position in opposite
    // directions.
    _modelSelectionTween.Kill();
    if (_modelRemovalTween.IsActive()) {
        _modelRemovalTween.ChangeEndValue(rest);
        return;
    }
    _modelRemovalTween = platform::Tweens::LocalMove(*holder, rest, removeOffsetTime);
}

}  // namespace Quorvel::Selection
