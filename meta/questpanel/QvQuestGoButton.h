#pragma once
// The go button of a quest row: closes the quest panel, back to play.

#include "kit/ui/QvUIButton.h"

namespace Quorvel::Systems::Quest {

class QvQuestGoButton : public UI::QvUIButton {};

}  // namespace Quorvel::Systems::Quest
