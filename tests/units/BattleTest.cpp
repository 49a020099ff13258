// Whole-battle behaviour of units with real towers, navigation, physics and animation.

#include "UnitsFixture.h"

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "units/AnimationsManager.h"
#include "units/UnitControllers.h"
#include "ui/RewardInfoSpawner.h"

#include <glm/glm.hpp>

namespace tarnhold::testing {
namespace {

using Quorvel::Events::AgentEvents;
using BattleTest = UnitsTest;

// One unit is followed for 540 frames after it reaches the tower. Each drop in the near tower's
// health is stamped with the game time, and the gaps between stamps are compared with the beat
// worked out from the clip and the fire rate. With a damage of 1, health lost equals attacks made,
// so one number checks the stamps, the cash and the damage together.
TEST_F(BattleTest, PlayerUnitWalksToTheNearestEnemyTowerAttacksOnTheClipBeatAndPaysPerAttack) {
    TowerData playerData = Data(false);
    playerData.maxAgentsAtATime = 1;
    // Together with the limit of one unit, the long spawn time keeps a second attacker out of the
    // measurement.
    playerData.spawnInSeconds = 100.0f;
    playerData.attackReward = 7;
    playerData.agentDamage = 1;
    AddTower(false, {0, 0, -15}, playerData);
    // Seen from the player tower at z -15, this tower is about 20.2 away (3 across, 20 along) and
    // the other about 35.1 (3 across, 35 along), so the order of adding them is not the only thing
    // that could single it out.
    Tower& nearTower = AddTower(true, {3, 0, 5}, QuietData(true));
    Tower& farTower = AddTower(true, {-3, 0, 20}, QuietData(true));
    // Stored cash may start at any amount, so only the difference to this value is checked later.
    const int coinsBefore = GameManager::StorageCash();

    hub->BattleButtonPressed();
    // No frame runs after the press, so the first spawn and the choice of target both have to
    // happen inside it.
    ASSERT_EQ(Units().size(), 1u);
    Agent& unit = *Units()[0];
    EXPECT_EQ(unit.TowerDestination(), &nearTower);
    EXPECT_EQ(unit.Reward(), 7);

    ASSERT_TRUE(StepUntil([&] { return unit.IsTowerDestination(); }, 15.0f)) << "the unit never reached the tower";
    EXPECT_LT(glm::distance(unit.GetTransform().GetPosition(), nearTower.GetTransform().GetPosition()),
              unit.towerStoppingDistance);
    EXPECT_TRUE(unit.NavAgent()->IsStopped());

    std::vector<float> attackTimes;
    // Read before the first blow lands. A blow struck earlier would be missing from the stamps but
    // counted in the health lost, and the two totals below would differ.
    int health = nearTower.CurrentHealth();
    for (int frame = 0; frame < 9 * 60; ++frame) {
        Frame();
        // Compared once a frame, so two blows in one frame would leave a single stamp. The beat is
        // far longer than a frame, which rules that out.
        if (nearTower.CurrentHealth() != health) {
            health = nearTower.CurrentHealth();
            attackTimes.push_back(platform::Time::GameTime());
            // Looked at in the frame of the first blow only. Later the count would depend on how
            // long an earlier reward stays in use.
            if (attackTimes.size() == 1) {
                EXPECT_EQ(rewards->InUseCount(), 1u) << "each paid attack shows its reward";
            }
        }
    }
    ASSERT_GE(attackTimes.size(), 5u);
    // The soldier's clip runs up to Shoot, then the controller waits 1 / fire rate.
    const float beat = SoldierClipTimes().attackLength + 1.0f / unit.fireRate;
    // A beat of only a few frames would fit into the tolerance below whatever the unit did, so its
    // length is checked first.
    ASSERT_GT(beat, 0.5f);
    // A blow is noticed only at the end of a frame, so a stamp can lag behind it. The slack of two
    // and a half frames absorbs that at both ends of a gap without hiding a wrong beat.
    for (std::size_t i = 1; i < attackTimes.size(); ++i)
        EXPECT_NEAR(attackTimes[i] - attackTimes[i - 1], beat, 2.5f * kFrame) << "between attacks " << i << " and " << i + 1;

    const int attacks = nearTower.TotalHealth() - nearTower.CurrentHealth();
    EXPECT_EQ(attacks, static_cast<int>(attackTimes.size()));
    // At 7 a blow, five blows add 35 to the stored cash and bring the cash of the level to 35.
    EXPECT_EQ(GameManager::StorageCash(), coinsBefore + 7 * attacks);
    EXPECT_EQ(GameManager::InLevelCash, 7 * attacks);
    EXPECT_EQ(farTower.CurrentHealth(), farTower.TotalHealth());
}

// The battle speed reaches every part of a unit's beat, the pause between attacks included:
// at 3x a unit strikes three times as often, as its tower spawns three times as often. Struck at
// barely more than the 1x pace, reinforcements replaced the fallen as fast as they fell and
// near-even sides held each other in the middle of the field for many minutes.
class StrikeCadenceTest : public UnitsTest, public ::testing::WithParamInterface<int> {};

// Measures the gaps between strikes as the test above does, once for each speed. The stamps are in
// game time, which does not speed up with the battle, so a faster battle has to show as shorter
// gaps.
TEST_P(StrikeCadenceTest, UnitStrikesATowerAtTheBattleSpeed) {
    const int factor = GetParam();
    TowerData playerData = Data(false);
    playerData.maxAgentsAtATime = 1;
    playerData.spawnInSeconds = 100.0f;
    playerData.agentDamage = 1;
    AddTower(false, {0, 0, -15}, playerData);
    Tower& enemyTower = AddTower(true, {0, 0, 5}, QuietData(true));
    // The field alone tells nobody, so the hub has to announce the change after it is set. Both
    // happen before the battle starts, which means the unit spawns into the changed speed.
    gm->FastForward = factor;
    hub->FastForwardValueChanged();

    hub->BattleButtonPressed();
    Agent& unit = *Units().at(0);
    ASSERT_TRUE(StepUntil([&] { return unit.IsTowerDestination(); }, 15.0f)) << "the unit never reached the tower";

    std::vector<float> strikes;
    int health = enemyTower.CurrentHealth();
    for (int frame = 0; frame < 6 * 60; ++frame) {
        Frame();
        if (enemyTower.CurrentHealth() != health) {
            health = enemyTower.CurrentHealth();
            strikes.push_back(platform::Time::GameTime());
        }
    }
    ASSERT_GE(strikes.size(), 3u);
    // The division covers the clip and the pause alike. With a clip part of 0.5 s and a pause of 1
    // s, the beat is 1.5 s at 1x and 0.5 s at 3x; speeding up the clip alone would give about 1.17
    // s and fail.
    const float beat = (SoldierClipTimes().attackLength + 1.0f / unit.fireRate) / static_cast<float>(factor);
    for (std::size_t i = 1; i < strikes.size(); ++i)
        EXPECT_NEAR(strikes[i] - strikes[i - 1], beat, 2.5f * kFrame) << "at " << factor << "x, between strikes " << i << " and " << i + 1;
}

// The generated names are x1, x2 and x3. GoogleTest needs them unique and made of letters and
// digits, so a bare separator or a decimal point would not do.
INSTANTIATE_TEST_SUITE_P(Speeds, StrikeCadenceTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "x" + std::to_string(info.param); });

// The sides are uneven on purpose: the player's unit deals 30 against 40 health while the enemy
// deals only 10, so it is known in advance who dies. The checks then follow the loser from its
// death, through the delay, to its removal.
TEST_F(BattleTest, UnitsOfBothSidesMeetFightAndTheLoserLeavesItsTowersList) {
    // Exists before the battle starts, so that the single event expected at the end is really the
    // only one there was.
    AgentEventLog log;
    TowerData playerData = Data(false);
    playerData.maxAgentsAtATime = 1;
    playerData.spawnInSeconds = 100.0f;
    playerData.agentDamage = 30;
    TowerData enemyData = Data(true);
    enemyData.maxAgentsAtATime = 1;
    enemyData.spawnInSeconds = 100.0f;
    enemyData.agentHealth = 40;
    enemyData.agentDamage = 10;
    enemyData.attackReward = 9;
    Tower& playerTower = AddTower(false, {0, 0, -12}, playerData);
    Tower& enemyTower = AddTower(true, {0, 0, 12}, enemyData);

    hub->BattleButtonPressed();
    ASSERT_EQ(UnitsOf(false).size(), 1u);
    ASSERT_EQ(UnitsOf(true).size(), 1u);
    Agent& player = *UnitsOf(false)[0];
    Agent& enemy = *UnitsOf(true)[0];
    EXPECT_EQ(enemy.Reward(), 0) << "enemy units earn nothing";
    // The Ref turns false once the unit is destroyed, so it can be asked after the removal, when
    // the plain reference must not be touched.
    const platform::Ref<Agent> enemyRef(enemy);

    // The tower drops the unit from its list at death, not at removal, so the unit itself can
    // still be examined below.
    ASSERT_TRUE(StepUntil([&] { return enemyTower.SpawnedAgentCount() == 0; }, 20.0f)) << "nobody died";
    EXPECT_EQ(playerTower.SpawnedAgentCount(), 1);
    // Health runs 40, 10, 0: the second blow would take it to -20, but it stops at zero.
    EXPECT_EQ(enemy.Health(), 0.0f);
    EXPECT_GT(player.Health(), 0.0f);
    EXPECT_FALSE(enemy.NavAgent()->IsEnabled());
    EXPECT_EQ(enemy.animationManager->CurrentAnimation(), AnimationsManager::Animations::Death);
    EXPECT_FALSE(enemy.LocalAwareness());
    EXPECT_EQ(GameManager::InLevelCash, 2 * playerData.attackReward) << "two blows of 30 kill a unit of 40";

    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].Event, AgentEvents::Death);
    EXPECT_TRUE(log.events[0].IsEnemyAgent);
    EXPECT_EQ(log.events[0].AgentTowerData, enemyTower.GetTowerData());

    // Removal after the death delay, with the enemy side's explosion.
    Seconds(enemy.deathDelay - 0.1f);
    EXPECT_TRUE(enemyRef);
    // The wait before ended 0.1 s short of the delay, and this one ends 0.1 s past it, which pins
    // the removal to that short span.
    Seconds(0.2f);
    EXPECT_FALSE(enemyRef);
    EXPECT_EQ(redExplosions, 1);
    EXPECT_EQ(blueExplosions, 0);

    // The winner goes on to the enemy tower.
    ASSERT_TRUE(StepUntil([&] { return player.IsTowerDestination(); }, 15.0f));
    EXPECT_EQ(player.TowerDestination(), &enemyTower);
}

// Once a unit strikes a tower it stays on it: the units that tower spawns round it do not draw it
// away while they neither attack it nor come within its reach (else a winning army camps the
// spawn point and the tower is never struck).
TEST_F(BattleTest, UnitStrikingATowerStaysOnItWhenTheTowerSpawnsAUnitBesideIt) {
    TowerData playerData = Data(false);
    playerData.maxAgentsAtATime = 1;
    playerData.spawnInSeconds = 100.0f;
    playerData.agentDamage = 1;
    AddTower(false, {0, 0, -12}, playerData);
    Tower& enemyTower = AddTower(true, {0, 0, 6}, QuietData(true));

    hub->BattleButtonPressed();
    ASSERT_EQ(UnitsOf(false).size(), 1u);
    Agent& player = *UnitsOf(false)[0];
    ASSERT_TRUE(StepUntil([&] { return player.IsTowerDestination(); }, 15.0f)) << "the unit never reached the tower";

    // A fresh enemy unit beside the tower, inside the striker's awareness but beyond its reach.
    const glm::vec3 beside = player.GetTransform().GetPosition() +
                             glm::vec3((player.agentStoppingDistance + player.localAwarenessRadius) * 0.5f, 0, 0);
    // The offset is halfway between the two radii: with a reach of 2 and an awareness of 6 it
    // would be 4. InIt is not called on this unit, so it stands there and does not attack.
    const Agent& spawned = AddStandingUnit(true, beside, 50);
    // Measured from the positions the units really have, so the two guards hold even if placing
    // the unit shifted it.
    const float apart = glm::distance(spawned.GetTransform().GetPosition(), player.GetTransform().GetPosition());
    ASSERT_LT(apart, player.localAwarenessRadius) << "the new unit must stand within the striker's awareness";
    ASSERT_GT(apart, player.agentStoppingDistance) << "and beyond its reach";

    // Taken after the newcomer is placed, so that only blows struck in its presence count.
    const int health = enemyTower.CurrentHealth();
    Seconds(4.0f);
    EXPECT_TRUE(player.IsTowerDestination());
    EXPECT_EQ(player.AgentDestination(), nullptr);
    EXPECT_LT(enemyTower.CurrentHealth(), health) << "the tower is still being struck";
}

// A striker answers an enemy unit that attacks it from wherever that stands, or one that comes
// within its reach, and goes back to the tower once that unit is dead.
struct Answer {
    // Becomes part of the test's name, so it has to be unique and free of spaces and punctuation.
    const char* name;
    // The template the defender is built from, by the name it is registered under.
    const char* defenderTemplate;
    /// Metres from the striker, measured along the line away from the tower.
    float distance;
    /// The defender searches and attacks (else it stands still).
    bool attacks;
};

class StrikerAnswersTest : public UnitsTest, public ::testing::WithParamInterface<Answer> {};

// Each wait is a stage that must follow the one before: reach the tower, turn to the defender,
// kill it, and bring the tower's health down again. A failure message therefore names the stage at
// which the striker got stuck.
TEST_P(StrikerAnswersTest, StrikerTurnsToTheDefenderKillsItAndStrikesTheTowerAgain) {
    const Answer& c = GetParam();
    TowerData playerData = Data(false);
    playerData.maxAgentsAtATime = 1;
    playerData.spawnInSeconds = 100.0f;
    playerData.agentDamage = 10;
    AddTower(false, {0, 0, -12}, playerData);
    Tower& enemyTower = AddTower(true, {0, 0, 6}, QuietData(true));

    hub->BattleButtonPressed();
    Agent& striker = *UnitsOf(false).at(0);
    ASSERT_TRUE(StepUntil([&] { return striker.IsTowerDestination(); }, 15.0f)) << "the unit never reached the tower";

    const glm::vec3 from = striker.GetTransform().GetPosition();
    // Points from the tower to the striker, so the defender ends up behind the striker and not
    // inside the tower. Height is dropped before normalising; otherwise a difference in height
    // would use up part of the distance and put the defender off the ground.
    glm::vec3 away = from - enemyTower.GetTransform().GetPosition();
    away.y = 0.0f;
    Agent& defender = AddStandingUnit(true, from + glm::normalize(away) * c.distance, 30, c.defenderTemplate);
    // InIt starts the search for targets. Without it the defender is only a body within reach.
    if (c.attacks) defender.InIt();
    const platform::Ref<Agent> defenderRef(defender);

    ASSERT_TRUE(StepUntil([&] { return striker.AgentDestination() == &defender; }, 5.0f)) << "the striker never answered";
    // Beyond reach, only the defender's attack can have drawn the striker. Within reach its mere
    // presence is enough, so there the attacker is not checked.
    if (c.distance > striker.agentStoppingDistance) {
        EXPECT_EQ(striker.LastAttacker(), &defender) << "answered for its attack";
    }
    // With 30 health against a damage of 10, this takes three blows.
    ASSERT_TRUE(StepUntil([&] { return defender.Health() <= 0.0f; }, 15.0f)) << "the striker never struck back";

    // Read only once the defender is dead, so blows from before the interruption cannot satisfy
    // the next wait.
    const int towerHealth = enemyTower.CurrentHealth();
    ASSERT_TRUE(StepUntil([&] { return enemyTower.CurrentHealth() < towerHealth; }, 15.0f)) << "the tower was left alone";
    EXPECT_EQ(striker.TowerDestination(), &enemyTower);
}

// The first case can be answered only because of the attack and the last only because of the
// nearness; the middle one has both reasons.
INSTANTIATE_TEST_SUITE_P(Defenders, StrikerAnswersTest,
                         ::testing::Values(Answer{"ArcherShootingFromBeyondReach", "Archer", 4.0f, true},
                                           Answer{"SoldierAttackingAtItsSide", "Soldier", 1.5f, true},
                                           Answer{"SoldierStandingWithinReach", "Soldier", 1.5f, false}),
                         [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

// The spawn time of 0.5 s would allow several more units during the 3 s wait, so a count of one
// shows that the limit holds them back and not the timer.
TEST_F(BattleTest, TowerWithOneUnitAtATimeSpawnsAgainOnlyAfterItsUnitDied) {
    TowerData data = Data(false);
    data.maxAgentsAtATime = 1;
    data.spawnInSeconds = 0.5f;
    Tower& tower = AddTower(false, {0, 0, -15}, data);
    AddTower(true, {0, 0, 25}, QuietData(true));

    hub->BattleButtonPressed();
    Seconds(3.0f);
    ASSERT_EQ(Units().size(), 1u);
    EXPECT_EQ(tower.SpawnedAgentCount(), 1);

    Agent& first = *Units()[0];
    first.ReceiveDamage(1000);
    // Checked without a frame in between: the death has to free the place in the tower's list
    // within the call that deals the damage.
    EXPECT_EQ(tower.SpawnedAgentCount(), 0);
    // One spawn interval, plus two frames for the timer to be noticed.
    ASSERT_TRUE(StepUntil([&] { return tower.SpawnedAgentCount() == 1; }, 0.5f + 2 * kFrame));
    EXPECT_EQ(Units().size(), 2u) << "the dead unit stays until its removal";
    // The dead unit still exists here, so its address cannot have been reused and a different
    // pointer really means a different unit.
    EXPECT_NE(tower.SpawnedAgents()[0].Get(), &first);
}

// Units alive at a change of speed follow it, and units spawned later start at the speed of the
// moment: towers spawn faster at once, and reinforcements at the normal pace stalled the battle.
TEST_F(BattleTest, FastForwardReachesTheUnitsAliveAtTheChangeAndTheOnesSpawnedAfterIt) {
    TowerData data = Data(false);
    data.spawnInSeconds = 1.0f;
    Tower& tower = AddTower(false, {0, 0, -15}, data);
    AddTower(true, {0, 0, 25}, QuietData(true));

    hub->BattleButtonPressed();
    Seconds(1.5f);
    const std::vector<Agent*> before = Units();
    // One unit comes with the press and one after 1 s; the third would be due at 2 s.
    ASSERT_EQ(before.size(), 2u);
    const float speed = before[0]->DefaultAgentSpeed();
    ASSERT_GT(speed, 0.0f);
    EXPECT_FLOAT_EQ(before[0]->NavAgent()->speed, speed) << "at 1x units walk at their own speed";

    gm->FastForward = 3;
    hub->FastForwardValueChanged();
    const float acceleration = before[0]->DefaultAgentAcceleration();
    ASSERT_GT(acceleration, 0.0f);
    for (Agent* unit : before) {
        EXPECT_FLOAT_EQ(unit->NavAgent()->speed, speed * 3.0f);
        // Braking distance is v² / 2a, so three times the speed needs nine times the acceleration.
        // At speed 3 and acceleration 6 it is 9 / 12 = 0.75, and at 9 and 54 it is 81 / 108 = 0.75
        // again. Scaling by 3 only would let units overrun their stopping point.
        EXPECT_FLOAT_EQ(unit->NavAgent()->acceleration, acceleration * 9.0f) << "it halts within the same distance";
        EXPECT_FLOAT_EQ(unit->animationManager->animator->GetSpeed(), 3.0f);
    }

    ASSERT_TRUE(StepUntil([&] { return tower.SpawnedAgentCount() == 3; }, 1.0f)) << "towers spawn three times as fast";
    // The tower adds new units at the end of its list, so the last entry is the one spawned after
    // the change.
    Agent* later = tower.SpawnedAgents().back().Get();
    ASSERT_NE(later, nullptr);
    Frame();
    // Were the tripled speed stored as the default, the next change would multiply it again: 3x on
    // top of 3x gives 9x, and going back to 1x would leave the unit three times too fast.
    EXPECT_FLOAT_EQ(later->DefaultAgentSpeed(), speed) << "the template's speed stays the base of later changes";
    EXPECT_FLOAT_EQ(later->NavAgent()->speed, speed * 3.0f);
    EXPECT_FLOAT_EQ(later->NavAgent()->acceleration, acceleration * 9.0f);
    EXPECT_FLOAT_EQ(later->animationManager->animator->GetSpeed(), 3.0f);

    // This unit has only known 3x, so going back to 1x shows that it kept the unscaled values. No
    // frame runs before the checks, so the hub's call itself must apply the change.
    gm->FastForward = 1;
    hub->FastForwardValueChanged();
    EXPECT_FLOAT_EQ(later->NavAgent()->speed, speed);
    EXPECT_FLOAT_EQ(later->NavAgent()->acceleration, acceleration);
    EXPECT_FLOAT_EQ(later->animationManager->animator->GetSpeed(), 1.0f);
}

TEST_F(BattleTest, EndOfBattleLeavesUnitsStandingIdleWithoutTargets) {
    TowerData data = Data(false);
    data.maxAgentsAtATime = 1;
    AddTower(false, {0, 0, -15}, data);
    AddTower(true, {0, 0, 10}, QuietData(true));
    hub->BattleButtonPressed();
    Seconds(1.0f);
    Agent& unit = *Units()[0];
    // Without a target at this point, the null checks below would pass without proving anything.
    ASSERT_NE(unit.TowerDestination(), nullptr);

    // Raised by hand while both towers stand, so what follows is the units' own response and not a
    // side effect of a tower falling.
    hub->BattleCompleted();
    EXPECT_FALSE(unit.LocalAwareness());
    EXPECT_EQ(unit.TowerDestination(), nullptr);
    EXPECT_EQ(unit.AgentDestination(), nullptr);
    EXPECT_TRUE(unit.NavAgent()->IsStopped());
    EXPECT_EQ(unit.animationManager->CurrentAnimation(), AnimationsManager::Animations::Idle);
    const glm::vec3 where = unit.GetTransform().GetPosition();
    // A stopped agent still brakes from walking speed, hence the allowance of 1. The wait also
    // gives the unit time to resume its search, which it must not do.
    Seconds(2.0f);
    EXPECT_LT(glm::distance(unit.GetTransform().GetPosition(), where), 1.0f) << "only the slowing down moves it";
    EXPECT_FALSE(unit.LocalAwareness());
}

TEST_F(BattleTest, DestroyingTheLastEnemyTowerEndsTheBattle) {
    TowerData playerData = Data(false);
    playerData.maxAgentsAtATime = 1;
    playerData.spawnInSeconds = 100.0f;
    playerData.agentDamage = 50;
    Tower& playerTower = AddTower(false, {0, 0, -12}, playerData);
    Tower& enemyTower = AddTower(true, {0, 0, 4}, QuietData(true));
    // The wait below ends when this turns false. From then on the tower is gone and its plain
    // reference must not be used, so the later checks go through the game controller, the player's
    // tower and the unit.
    const platform::Ref<Tower> enemyRef(enemyTower);
    hub->BattleButtonPressed();
    Agent& unit = *Units()[0];

    ASSERT_TRUE(StepUntil([&] { return !enemyRef; }, 15.0f)) << "the enemy tower stood";
    EXPECT_TRUE(gm->GameEndTriggered);
    EXPECT_EQ(gm->EnemyTowers, 0);
    EXPECT_FALSE(playerTower.CanSpawnAgents());
    EXPECT_FALSE(unit.LocalAwareness());
    EXPECT_EQ(unit.animationManager->CurrentAnimation(), AnimationsManager::Animations::Idle);
    EXPECT_EQ(unit.TowerDestination(), nullptr);
}

// No tower is built here: the counts are set by hand, so the unit finds nothing in either pass and
// only the count decides whether the battle ends.
TEST_F(BattleTest, UnitThatFindsNoTowerInRangeAsksWhetherTheBattleIsOver) {
    for (const bool enemyTowerLeft : {true, false}) {
        // The first pass ends with this set, which would make the second pass succeed by itself.
        gm->GameEndTriggered = false;
        gm->EnemyTowers = enemyTowerLeft ? 1 : 0;
        gm->PlayerTowers = 1;
        Agent& unit = AddStandingUnit(false, {0, 0, 0}, 100);
        // The first search runs within this call, so the result is checked without a frame.
        unit.InIt();
        EXPECT_EQ(gm->GameEndTriggered, !enemyTowerLeft) << "an enemy tower out of range is still standing";
        if (enemyTowerLeft) {
            EXPECT_TRUE(unit.LocalAwareness()) << "it keeps searching";
            gm->EnemyTowers = 0;
            Frame(2);
            EXPECT_TRUE(gm->GameEndTriggered) << "the next search sees the last tower gone";
        }
        // The frame after it lets the removal go through before the next pass adds its own unit.
        platform::Destroy(unit.GetGameObject());
        Frame();
    }
}

// Near-even sides hold each other in the middle of the field: every unit a tower spawns falls
// before it reaches the other side and no tower is ever struck. Once no tower has been struck for
// the quiet time (in battle seconds), the side with more tower health left takes the battle.
struct Stalemate {
    const char* name;
    // The battle speed. The quiet time is in battle seconds, so it passes this many times faster
    // in game time.
    int speed;
    int playerTowerHealth;
    int enemyTowerHealth;
    // The outcome expected for the player; equal tower health counts as a loss.
    bool won;
};

/// Records the outcomes the game controller announces while it exists.
struct OutcomeLog {
    // The events are static and outlive this object, while the handlers capture it. A handler is
    // identified by its owner and name, which is why the destructor can remove it with a null
    // function.
    OutcomeLog() {
        GameManager::OnLevelComplete += {this, "record", [this](int) { outcomes.push_back("won"); }};
        GameManager::OnLevelFailed += {this, "record", [this](int) { outcomes.push_back("lost"); }};
    }
    ~OutcomeLog() {
        GameManager::OnLevelComplete -= {this, "record", nullptr};
        GameManager::OnLevelFailed -= {this, "record", nullptr};
    }
    // Kept as a list and not as a flag, so that a second announcement for the same battle shows up
    // as an extra entry.
    std::vector<std::string> outcomes;
};

class StalemateTest : public UnitsTest, public ::testing::WithParamInterface<Stalemate> {
protected:
    /// The same army on both sides; only the towers' health differs.
    TowerData Side(bool enemy, int towerHealth) const {
        // A unit needs five blows of 12 to fell one with 60 health. Since both sides have the same
        // numbers, neither can break through.
        TowerData data = Data(enemy);
        data.maxAgentsAtATime = 4;
        data.spawnInSeconds = 1.5f;
        data.agentHealth = 60;
        data.agentDamage = 12;
        data.towerHealth = towerHealth;
        return data;
    }
};

TEST_P(StalemateTest, NoTowerStruckForTheQuietTimeHandsTheBattleToTheSideWithMoreTowerHealthLeft) {
    const Stalemate& c = GetParam();
    OutcomeLog log;
    AgentEventLog deaths;
    Tower& player = AddTower(false, {0, 0, -12}, Side(false, c.playerTowerHealth));
    Tower& enemy = AddTower(true, {0, 0, 12}, Side(true, c.enemyTowerHealth));
    gm->FastForward = c.speed;
    hub->FastForwardValueChanged();
    hub->BattleButtonPressed();

    // Turns battle seconds into game seconds: a quiet time of 90 would be over after 30 at 3x.
    const float quiet = GameManager::kQuietBattleSeconds / static_cast<float>(c.speed);
    // Stops half a second early; the wait below then allows 1 s, so the decision must fall within
    // half a second of the expected moment on either side.
    Seconds(quiet - 0.5f);
    ASSERT_FALSE(gm->GameEndTriggered) << "decided before the quiet time was up";
    EXPECT_GT(deaths.events.size(), 4u) << "the armies met and fought";
    ASSERT_TRUE(StepUntil([&] { return gm->GameEndTriggered; }, 1.0f)) << "still undecided once the quiet time was up";
    // Full health on both towers shows that the quiet time ended the battle, since no blow
    // restarted the count and no tower fell.
    EXPECT_EQ(player.CurrentHealth(), c.playerTowerHealth) << "a tower was struck: this was no stalemate";
    EXPECT_EQ(enemy.CurrentHealth(), c.enemyTowerHealth);
    EXPECT_EQ(log.outcomes, (std::vector<std::string>{c.won ? "won" : "lost"}));
    EXPECT_FALSE(player.CanSpawnAgents()) << "the battle is over: spawning stops";
    for (const Agent* unit : Units()) EXPECT_FALSE(unit->LocalAwareness()) << "and every unit stands";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, StalemateTest,
    ::testing::Values(Stalemate{"EvenTowersAreALoss", 1, 1000, 1000, false},
                      Stalemate{"MorePlayerTowerHealthWins", 1, 1100, 1000, true},
                      Stalemate{"MoreEnemyTowerHealthAtDoubleSpeedLoses", 2, 1000, 1100, false},
                      Stalemate{"MorePlayerTowerHealthAtTripleSpeedWins", 3, 1200, 1000, true}),
    [](const ::testing::TestParamInfo<Stalemate>& info) { return std::string(info.param.name); });

// The quiet time counts battle time only, and every blow on a tower of either side starts it anew.
TEST_F(BattleTest, QuietTimeCountsBattleTimeAndRestartsWithEveryBlowOnATower) {
    // Both towers are quiet and no units fight, so the blows dealt by hand below are the only ones
    // that can restart the count.
    OutcomeLog log;
    Tower& player = AddTower(false, {0, 0, -12}, QuietData(false));
    Tower& enemy = AddTower(true, {0, 0, 12}, QuietData(true));
    const float quiet = GameManager::kQuietBattleSeconds;

    Seconds(quiet + 1.0f);
    EXPECT_FALSE(gm->GameEndTriggered) << "the building phase before the battle is no stalemate";

    hub->BattleButtonPressed();
    // Each of the three pauses is shorter than the quiet time, but together they last three times
    // the quiet time less 21 s. A count that ignored either blow would run out along the way.
    Seconds(quiet - 10.0f);
    enemy.ReceiveDamage(5);
    Seconds(quiet - 10.0f);
    player.ReceiveDamage(1);
    Seconds(quiet - 1.0f);
    EXPECT_FALSE(gm->GameEndTriggered) << "blows on either side's towers keep the battle going";
    EXPECT_TRUE(log.outcomes.empty());

    // The last pause ended 1 s short, so these 2 s carry the count 1 s past the limit.
    Seconds(2.0f);
    EXPECT_TRUE(gm->GameEndTriggered);
    EXPECT_EQ(log.outcomes, std::vector<std::string>{"won"}) << "95 left on the enemy's tower, 99 on the player's";

    // The next level's load ends the count: a new battle starts from nothing.
    hub->DestroyAgents();
    // Cleared by hand so that a count still running could end the battle again; it would then
    // appear as a second outcome.
    gm->GameEndTriggered = false;
    EXPECT_EQ(gm->QuietBattleSeconds(), 0.0f);
    Seconds(quiet + 1.0f);
    EXPECT_EQ(log.outcomes.size(), 1u);
}

}  // namespace
}  // namespace tarnhold::testing
