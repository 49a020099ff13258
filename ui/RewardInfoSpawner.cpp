/*
 * Lends out reward labels and takes them back. Start fills the reuse list; InstantiateRewardHolder
 * takes a label from it or has CreateLabel make one, fills it in and shows it. The label's own
 * timer later calls RemoveRewardHolder, which makes it idle again. A label shown through here is
 * in the in-use list until it is returned.
 */
#include "ui/RewardInfoSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/RewardHolder.h"

#include <algorithm>
#include <string>

namespace tarnhold {

namespace {

// The look of a label built without a template: large enough to read over a battle.
constexpr int kPlainLabelFontSize = 32;
constexpr glm::vec2 kPlainLabelSize{160.0f, 48.0f};

}  // namespace

void RewardInfoSpawner::Start() {
    // A negative initialPool counts as 0 here; converted directly to size_t it would become a huge
    // reservation.
    const std::size_t room = std::size_t(std::max(initialPool, 0));
    _availableForReuse.reserve(room);
    _inUseList.reserve(room);
    for (int i = 0; i < initialPool; ++i) {
        RewardHolder* holder = CreateLabel();
        // One failure ends the filling, so the same error is not logged for every remaining label.
        if (!holder) break;
        _availableForReuse.emplace_back(holder->GetGameObject());
    }
}

RewardHolder* RewardInfoSpawner::CreateLabel() {
    platform::Canvas* parent = canvas.Get();
    if (!parent) {
        platform::Log::Error("{}: 'canvas' is not set, so no reward label could be made", Describe());
        return nullptr;
    }
    platform::Transform& parentTransform = parent->GetTransform();
    platform::GameObject* label = nullptr;
    if (rewardHolderTemplate.IsSet()) {
        label = platform::Instantiate(rewardHolderTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &parentTransform);
        if (!label) return nullptr;  // the registry has said which template was missing
    } else {
        if (!_reportedNoTemplate)
            platform::Log::Warning("{}: no rewardHolderTemplate is set; plain reward labels are used", Describe());
        // Limits the warning to the first plain label, as this branch runs for each one built.
        _reportedNoTemplate = true;
        platform::Engine& engine = platform::Engine::Current();
        engine.BeginBuild();
        platform::RectTransform& rect = platform::RectTransform::Create("RewardHolder", &parentTransform);
        rect.SetSizeDelta(kPlainLabelSize);
        auto& text = rect.GetGameObject().AddComponent<platform::Text>();
        text.SetFontSize(kPlainLabelFontSize);
        text.SetAlignment(platform::TextAnchor::MiddleCenter);
        text.SetWrap(false);
        text.SetRaycastTarget(false);  // a label must never swallow a tap meant for a button
        rect.GetGameObject().AddComponent<RewardHolder>().text = text;
        engine.EndBuild();
        label = &rect.GetGameObject();
    }
    RewardHolder* holder = label->GetComponent<RewardHolder>();
    if (!holder) {
        platform::Log::Error("{}: template '{}' has no RewardHolder on its root; it is not used", Describe(),
                             rewardHolderTemplate.name);
        // Without a RewardHolder the copy could neither show an amount nor return itself, so it is
        // removed rather than left under the canvas.
        platform::Destroy(*label);
        return nullptr;
    }
    // Idle labels stay hidden; hiding also cancels a return timer if the label's OnEnable has
    // already started one.
    label->SetActive(false);
    // Gives the label its way back: DestroyMe returns it to this pool through the stored
    // reference.
    holder->SetManager(*this);
    return holder;
}

void RewardInfoSpawner::InstantiateRewardHolder(int reward, const platform::Transform& t) {
    // Labels destroyed from outside (a scene change) are simply forgotten.
    std::erase_if(_availableForReuse, [](const platform::Ref<platform::GameObject>& l) { return !l; });

    platform::GameObject* label = nullptr;
    const bool reused = !_availableForReuse.empty();
    if (reused) {
        // The purge above dropped the dead entries, so the front one still refers to a live label.
        label = _availableForReuse.front().Get();
        _availableForReuse.erase(_availableForReuse.begin());
    } else {
        // The pool is dry: with 20 labels all on screen, the next reward builds a 21st, which
        // joins the reuse list when it is returned.
        RewardHolder* created = CreateLabel();
        if (!created) return;
        created->SetPlacementPosition(t.GetPosition());
        label = &created->GetGameObject();
    }
    // Listed before it is shown, because RemoveRewardHolder only makes a label reusable if it
    // finds it in this list.
    _inUseList.emplace_back(*label);
    if (RewardHolder* holder = label->GetComponent<RewardHolder>()) {
        holder->SetText("+" + std::to_string(reward));
        if (reused) holder->SetPlacementPosition(t.GetPosition());
    }
    // Comes last: activation starts the label's return timer, and by now its text and position are
    // set, so the previous reward is never seen.
    label->SetActive(true);
}

void RewardInfoSpawner::RemoveRewardHolder(platform::GameObject& go) {
    go.SetActive(false);
    const platform::Ref<platform::GameObject> ref(go);
    auto it = std::find(_inUseList.begin(), _inUseList.end(), ref);
    // A label returned twice stops here the second time. Otherwise it would be listed as idle
    // twice and could be handed out for two rewards at once.
    if (it == _inUseList.end()) return;
    _inUseList.erase(it);
    _availableForReuse.push_back(ref);
}

}  // namespace tarnhold
