/*
 * Carries a quest from definition file to claimed rewards. FromJson builds a checked template,
 * Instantiate makes a live quest from it with objectives of its own, Complete marks that quest and
 * tells listeners, and Claim applies its rewards. The queries tell reward kinds apart by run-time
 * type, so one list can mix them. Template and instances share the reward objects, which are
 * const.
 */
#include "meta/quests/QvQuestSo.h"

#include "framework/utilities/SaturatingMath.h"
#include "meta/quests/DefinitionReading.h"
#include "meta/quests/QvGemsReward.h"
#include "meta/quests/QvPointsReward.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace Quorvel::Systems::Quest {

namespace {
// A failed cast yields null, so other kinds and null entries are passed over: points 150, gems 20,
// points 50 gives 200 for points. With no match the result is 0.
template <class Reward, class Amount>
int Sum(const std::vector<std::shared_ptr<const QvRewardBase>>& rewards, Amount amount) {
    int total = 0;
    for (const auto& reward : rewards)
        if (const auto* r = dynamic_cast<const Reward*>(reward.get()))
            total = Quorvel::Utilities::SaturatingAdd(total, amount(*r));
    return total;
}
// Asks only whether the kind is present: a points reward of 0 still counts here, though its sum is
// 0.
template <class Reward>
bool Has(const std::vector<std::shared_ptr<const QvRewardBase>>& rewards) {
    return std::any_of(rewards.begin(), rewards.end(),
                       [](const auto& reward) { return dynamic_cast<const Reward*>(reward.get()) != nullptr; });
}
}  // namespace

void QvQuestSo::Complete() {
    // Set before the event, so listeners already see the quest as complete.
    isComplete = true;
    OnQuestComplete.Invoke(*this);
}

void QvQuestSo::Claim() {
    for (const auto& reward : rewardsOnCompletion) {
        if (!reward) continue;
        platform::Log::Info("Applied");
        reward->ApplyReward();
    }
    // Set last, so isClaimed keeps its earlier value while the rewards are being applied.
    isClaimed = true;
}

bool QvQuestSo::HasPointsReward() const { return Has<QvPointsReward>(rewardsOnCompletion); }
bool QvQuestSo::HasGemsReward() const { return Has<QvGemsReward>(rewardsOnCompletion); }
int QvQuestSo::GetPointsRewardsValue() const {
    return Sum<QvPointsReward>(rewardsOnCompletion, [](const QvPointsReward& r) { return r.points; });
}
int QvQuestSo::GetGemsRewardsValue() const {
    return Sum<QvGemsReward>(rewardsOnCompletion, [](const QvGemsReward& r) { return r.gems; });
}

std::shared_ptr<QvQuestSo> QvQuestSo::Instantiate() const {
    auto quest = std::make_shared<QvQuestSo>();
    quest->id = id;
    quest->title = title;
    quest->description = description;
    quest->iconName = iconName;
    quest->icon = icon;
    quest->isComplete = isComplete;
    quest->isClaimed = isClaimed;
    quest->isActive = isActive;
    quest->rewardsOnCompletion = rewardsOnCompletion;
    for (const auto& objective : objectives) {
        if (!objective) continue;
        // Copied rather than shared, so progress on the instance leaves the template as it was.
        auto copy = std::make_shared<QvQuestObjectiveSo>(objective->CopyDefinition());
        // A weak link, because the quest owns its objectives and a shared pointer back would keep
        // both alive.
        copy->quest = quest;
        quest->objectives.push_back(std::move(copy));
    }
    return quest;
}

QvQuestSo QvQuestSo::FromJson(const platform::JsonValue& json) {
    definition::RequireKnownMembers(json, {"id", "title", "description", "icon", "isComplete", "isClaimed", "isActive",
                                           "objectives", "rewardsOnCompletion"});
    QvQuestSo quest;
    definition::Read(json, "id", quest.id);
    definition::RequireAtLeast("id", quest.id, 1);
    definition::Read(json, "title", quest.title);
    definition::Read(json, "description", quest.description);
    definition::Read(json, "icon", quest.iconName);
    definition::Read(json, "isComplete", quest.isComplete);
    definition::Read(json, "isClaimed", quest.isClaimed);
    definition::Read(json, "isActive", quest.isActive);

    // An absent or null member leaves the list empty; any other value that is not an array throws.
    auto readArray = [&json](const char* member, auto&& readOne) {
        auto it = json.find(member);
        if (it == json.end() || it->is_null()) return;
        if (!it->is_array()) throw platform::JsonFieldError(member, "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            try {
                readOne((*it)[i]);
            } catch (const platform::JsonFieldError& e) {
                // The path grows from the inside out, position first and then the list's name, so
                // the error points at the element.
                throw e.Within(platform::json_detail::ElementPath(i)).Within(member);
            }
        }
    };
    readArray("objectives", [&quest](const platform::JsonValue& element) {
        QvQuestObjectiveSo objective = QvQuestObjectiveSo::FromJson(element);
        // Compares with the objectives read so far: ids 1, 2, 1 fail at the third element.
        // Throwing inside the callback lets readArray add the position.
        for (const auto& other : quest.objectives)
            if (other->id == objective.id)
                throw platform::JsonFieldError("id", "objective id " + std::to_string(objective.id) + " is used twice");
        quest.objectives.push_back(std::make_shared<QvQuestObjectiveSo>(std::move(objective)));
    });
    readArray("rewardsOnCompletion", [&quest](const platform::JsonValue& element) {
        quest.rewardsOnCompletion.push_back(QvRewardBase::FromJson(element));
    });
    return quest;
}

}  // namespace Quorvel::Systems::Quest
