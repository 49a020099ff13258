#pragma once
// Keeps a camera's horizontal view whatever the screen's aspect: on a screen taller than the
// reference (9:19.5 against 9:16) the vertical field of view widens, so what the scene is laid out
// to show from edge to edge still fits; a wider screen keeps the reference view.

#include "platform/core/Component.h"

namespace Quorvel::Camera {

class QvFitCameraWidth final : public platform::Component {
public:
    /// Vertical field of view, degrees, at the reference aspect.
    float referenceFieldOfView = 50.0f;
    /// Width over height of the reference screen.
    float referenceAspect = 9.0f / 16.0f;
    void Update() override;
};

/// The vertical field of view (degrees) that shows, at `aspect`, the width the reference shows:
/// the reference's own for screens as wide or wider; never outside 1..179.
float FittedFieldOfView(float referenceFieldOfView, float referenceAspect, float aspect);

}  // namespace Quorvel::Camera
