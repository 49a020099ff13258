// The shipped quest panel: opened from the HUD, one row per quest, and a list that scrolls under
// the player's finger.

#include "ContentTestSupport.h"

#include "content/QuestList.h"
#include "meta/questpanel/QvQuestUI.h"
#include "meta/questpanel/QvQuestUIManager.h"
#include "meta/quests/QvQuestManager.h"
#include "platform/input/InputService.h"
#include "platform/ui/RectTransform.h"

namespace tarnhold::content::testing {
namespace {

using Quorvel::Systems::Quest::QvQuestUI;

// One finger gesture is played twice on the same list: a measured drag of 300, then one far too
// long. Positions are compared in screen coordinates, where y grows downwards, so a list that
// scrolls on moves its rows to a smaller y.
TEST_F(ContentTest, QuestListScrollsUnderADrag) {
    engine.Scenes().LoadScene(kGameScene);
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
    auto* ui = Quorvel::Systems::Quest::QvQuestUIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ui->EnableQuestPanel();
    engine.Step(1.0f / 60.0f);

    auto* list = engine.FindObjectOfType<QuestList>();
    ASSERT_NE(list, nullptr);
    std::vector<platform::RectTransform*> rows;
    // Children without a QvQuestUI are passed over, so the count below compares rows with active
    // quests and nothing else.
    for (platform::Transform* child : list->GetTransform().Children())
        if (child->GetGameObject().GetComponent<QvQuestUI>()) rows.push_back(child->GetGameObject().GetComponent<platform::RectTransform>());
    ASSERT_EQ(rows.size(), Quorvel::Systems::Quest::QvQuestManager::Instance().activeQuests.size());
    // Taken before the pointer goes down, as the resting position the drag is measured from.
    const float firstTop = rows[0]->GetScreenRect().min.y;
    EXPECT_LT(firstTop, rows[1]->GetScreenRect().min.y) << "rows stack top to bottom";

    auto& input = *engine.FindService<platform::InputService>();
    const glm::vec2 start{270.0f, 700.0f};
    input.QueuePointerDown(start);
    engine.Step(1.0f / 60.0f);
    // The finger climbs from y 700 to 400 in ten moves of 30, each followed by a frame.
    for (int i = 1; i <= 10; ++i) {
        input.QueuePointerMove(start - glm::vec2(0.0f, 30.0f * static_cast<float>(i)));
        engine.Step(1.0f / 60.0f);
    }
    input.QueuePointerUp(start - glm::vec2(0.0f, 300.0f));
    engine.Step(1.0f / 60.0f);

    EXPECT_GT(list->Scroll(), 0.0f);
    EXPECT_NEAR(rows[0]->GetScreenRect().min.y, firstTop - 300.0f, 2.0f) << "the rows follow the finger";

    // Dragged far past the end, the last row stops inside the list.
    input.QueuePointerDown(start);
    engine.Step(1.0f / 60.0f);
    input.QueuePointerMove({270.0f, -5000.0f});
    engine.Step(1.0f / 60.0f);
    input.QueuePointerUp({270.0f, -5000.0f});
    engine.Step(1.0f / 60.0f);
    // The last row's bottom edge has to lie between the list's top and bottom edges; the extra 1
    // allows for rounding.
    const platform::UiRect listRect = list->GetComponent<platform::RectTransform>()->GetScreenRect();
    EXPECT_LE(rows.back()->GetScreenRect().max.y, listRect.max.y + 1.0f);
    EXPECT_GT(rows.back()->GetScreenRect().max.y, listRect.min.y);
}

}  // namespace
}  // namespace tarnhold::content::testing
