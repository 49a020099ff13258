#pragma once
// Spaces child objects evenly.

#include "platform/core/Component.h"

namespace Quorvel::Effects {

/// Lines its children up `space` metres apart along the chosen axes, in absolute world positions
/// (the first child at the world origin), not offsets from the spacer.
class QvSpacer : public platform::Component {
public:
    float space = 2.0f;
    bool x = true;
    bool y = false;
    bool z = false;

    void Execute();
};

}  // namespace Quorvel::Effects
