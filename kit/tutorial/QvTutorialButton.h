#pragma once
// A framework button that also moves the tutorial on or back: a press raises QvUIButtonEvent like
// every framework button, then the tutorial's Next or Previous.

#include "kit/ui/QvUIButton.h"

#include <cstdint>

namespace Quorvel::Tutorial {

enum class ButtonAction : std::int32_t { Next = 0, Previous = 1 };

class QvTutorialButton : public UI::QvUIButton {
public:
    ButtonAction buttonAction = ButtonAction::Next;

    void Execute() override;
};

}  // namespace Quorvel::Tutorial
