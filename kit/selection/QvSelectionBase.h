#pragma once
// One highlight effect of a selected thing (a tab button, a picked object): Select switches it on,
// Deselect off. QvSelectableObject bundles one of each kind.

#include "platform/core/Component.h"

namespace Quorvel::Selection {

class QvSelectionBase : public platform::Component {
public:
    virtual void Select() = 0;
    virtual void Deselect() = 0;
};

}  // namespace Quorvel::Selection
