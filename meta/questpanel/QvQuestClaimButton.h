#pragma once
// The claim button of one quest row; the row hands it its quest.

#include "kit/ui/QvUIButton.h"
#include "meta/quests/QvQuestSo.h"

#include <memory>

namespace Quorvel::Systems::Quest {

class QvQuestClaimButton : public UI::QvUIButton {
public:
    const std::shared_ptr<QvQuestSo>& Quest() const { return _quest; }
    void SetQuest(std::shared_ptr<QvQuestSo> quest) { _quest = std::move(quest); }

private:
    std::shared_ptr<QvQuestSo> _quest;
};

}  // namespace Quorvel::Systems::Quest
