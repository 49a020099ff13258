/*
 * Describes the sample game to the automation and takes its state dump. SampleGameContent fills a
 * GameContent with the sample's scenes, key and name lists and hands over DumpSampleState as the
 * dump function. That function builds a fresh object from the shared dump helpers, using the
 * sample's own control and panel names, and adds the versus screen and the targets.
 */
#include "app/automation/SampleSession.h"

#include "characters/data/QvCharacterDataSo.h"
#include "kit/versus/QvVersusScreenManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "sample/SampleGame.h"
#include "sample/play/SampleLevel.h"

namespace tarnhold::app {

GameContent SampleGameContent() {
    GameContent content;
    content.registerScenes = sample::RegisterSampleGame;
    content.startupScene = sample::kStartupScene;
    content.leaderboardKey = sample::kLeaderboardPublicKey;
    content.controlNames.assign(sample::kControlNames.begin(), sample::kControlNames.end());
    content.coverNames.assign(sample::kCoverNames.begin(), sample::kCoverNames.end());
    content.dump = DumpSampleState;
    return content;
}

namespace {

// The two sides the versus screen shows: the player's character by its id and the opponent's id;
// null for a side with nothing shown (and both null without a versus screen).
Json DumpVersus(const platform::Engine& engine) {
    // Both sides start as null and are overwritten when something is shown, so the two keys are
    // present on every return path.
    Json versus = {{"player", nullptr}, {"opponent", nullptr}};
    const auto* screen = engine.FindObjectOfType<Quorvel::Versus::QvVersusScreenManager>(/*includeInactive=*/true);
    if (!screen) return versus;
    // The loop does not stop at a match: if several entries were active, the last one's id would
    // be reported.
    for (const Quorvel::Versus::QvCharacterDataToObject& side : screen->playersData)
        if (side.Data && side.Object && side.Object->IsActiveSelf()) versus["player"] = side.Data->CharacterData.Id;
    for (const Quorvel::Versus::QvIntIdToObject& side : screen->opponentData)
        if (side.Object && side.Object->IsActiveSelf()) versus["opponent"] = side.Id;
    return versus;
}

}  // namespace

Json DumpSampleState(platform::Engine& engine) {
    Json state;
    state["framework"] = DumpFramework();
    state["scene"] = engine.Scenes().GetActiveScene().GetName();
    state["controls"] = DumpControls(engine, sample::kControlNames);
    state["panels"] = DumpPanels(engine, sample::kPanelNames);
    state["versus"] = DumpVersus(engine);
    state["targets"] = sample::DumpTargets();
    return state;
}

}  // namespace tarnhold::app
