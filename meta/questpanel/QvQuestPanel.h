#pragma once
// The quest panel: a kit panel that, each time it opens, throws its rows away and makes one row
// from `questUITemplate` under `content` for every active quest, in the active quests' order.

#include "kit/ui/QvUIPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

namespace Quorvel::Systems::Quest {

class QvQuestPanel : public UI::QvUIPanel {
public:
    /// The object that holds the rows.
    platform::Ref<platform::GameObject> content;
    /// Template of one row; its root or a child carries a QvQuestUI.
    platform::Template questUITemplate;

    void EnablePanel() override;
};

}  // namespace Quorvel::Systems::Quest
