#pragma once
// A trigger volume that moves the tutorial on when an object with the tag enters it (the player
// walks to the marked spot). The volume is the trigger collider on the same object.

#include "platform/core/Component.h"

#include <string>

namespace Quorvel::Tutorial {

class QvNextTutorialOnTrigger : public platform::Component {
public:
    std::string tagToTrigger = "Replace With Tag";

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace Quorvel::Tutorial
