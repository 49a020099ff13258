// The game's templates as they ship.

#include "ContentTestSupport.h"

#include "content/Templates.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "ui/SoundController.h"
#include "units/Agent.h"
#include "units/AgentSoundManager.h"
#include "units/ArrowSpawner.h"
#include "units/TexturesManager.h"
#include "units/UnitTemplates.h"

#include <string>
#include <vector>

namespace tarnhold::content::testing {
namespace {

// Every sound a template makes follows the sound setting, however it was built: a source without
// a SoundController was heard with sound off.
TEST_F(ContentTest, EverySoundSourceOfEveryTemplateFollowsTheSoundSetting) {
    int sources = 0;
    for (const std::string& name : engine.Templates().Names()) {
        platform::GameObject* object = platform::Instantiate(name);
        ASSERT_NE(object, nullptr) << name;
        for (const platform::AudioSource* source : object->GetComponentsInChildren<platform::AudioSource>(true)) {
            ++sources;
            EXPECT_NE(source->GetComponent<SoundController>(), nullptr) << name << ": " << source->GetGameObject().GetName();
        }
        platform::Destroy(*object);
    }
    EXPECT_GE(sources, 6) << "three units, two explosions and the merge burst make sounds";
}

// The shipped units are the units' own builds in the game's art: what tests and benchmarks build
// from the same settings is what the game ships.
TEST_F(ContentTest, ShippedUnitsCarryTheSettingsOfTheirBuild) {
    const struct {
        const char* name;
        UnitBuild build;
        bool ranged;
    } cases[] = {{kSoldierTemplate, SoldierBuild(), false},
                 {kArcherTemplate, ArcherBuild(platform::Template{kArrowTemplate}), true},
                 {kDinoTemplate, DinoBuild(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* object = platform::Instantiate(c.name);
        ASSERT_NE(object, nullptr);
        const Agent* unit = object->GetComponent<Agent>();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->fireRate, c.build.fireRate);
        EXPECT_EQ(unit->localAwarenessRadius, c.build.localAwarenessRadius);
        EXPECT_EQ(unit->agentStoppingDistance, c.build.agentStoppingDistance);
        EXPECT_EQ(unit->towerStoppingDistance, c.build.towerStoppingDistance);
        EXPECT_EQ(unit->NavAgent()->speed, c.build.speed);
        EXPECT_EQ(unit->NavAgent()->radius, c.build.radius);
        EXPECT_EQ(object->GetComponent<ArrowSpawner>() != nullptr, c.ranged);
        EXPECT_EQ(unit->hitRenderers.size(), 1u);
        EXPECT_NE(unit->texturesManager.Get(), nullptr);
        EXPECT_NE(unit->texturesManager->AgentOriginal(), nullptr) << "dressed in the game's art";
        EXPECT_NE(unit->agentSoundManager.Get(), nullptr);
        platform::Destroy(*object);
    }
}

}  // namespace
}  // namespace tarnhold::content::testing
