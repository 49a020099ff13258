/*
 * Creates one scene object each for the quest manager, the offline earning manager and the global
 * time manager, setting fields straight after each component is added. Quest icons are resolved by
 * name through a lookup function handed to the quest manager. The offline manager pays out through
 * the panel held in the Hud, so the interface has to be built before this runs.
 */
#include "content/Meta.h"

#include "content/Hud.h"
#include "content/art/Sprites.h"
#include "meta/offline/OfflineEarningPanel.h"
#include "meta/offline/QvOfflineEarningManager.h"
#include "meta/quests/QvQuestManager.h"
#include "meta/time/QvGlobalTimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <string_view>

namespace tarnhold::content {

namespace {

// Quest definitions name their icon; these are the pictures they may name.
platform::Sprite QuestIcon(std::string_view name) {
    if (name == "Agent") return art::AgentIconSprite();
    if (name == "Dino") return art::DinoIconSprite();
    if (name == "Star") return art::StarSprite();
    if (name == "Coin") return art::CoinSprite();
    if (name == "Ad") return art::AdBadgeSprite();
    // The match is exact, so "coin" in lower case also ends here: a warning and an empty sprite,
    // not a failure.
    platform::Log::Warning("Quests: no icon named '{}'; the row shows none", name);
    return {};
}

}  // namespace

void BuildMetaSystems(const Hud& hud) {
    auto& quests = platform::GameObject::Create("QvQuestManager");
    auto& questManager = quests.AddComponent<Quorvel::Systems::Quest::QvQuestManager>();
    questManager.autoLoadQuests = true;
    questManager.questPath = kQuestsFolder;
    questManager.iconLookup = QuestIcon;

    // The defaults: a coin an hour away, at most 100 coins a payment.
    auto& offline = platform::GameObject::Create("QvOfflineEarningManager")
                        .AddComponent<Quorvel::Systems::OfflineEarning::QvOfflineEarningManager>();
    offline.offlineEarningPanel = hud.offlineEarningPanel;

    platform::GameObject::Create("QvGlobalTimeManager").AddComponent<Quorvel::Systems::GlobalTime::QvGlobalTimeManager>();
}

}  // namespace tarnhold::content
