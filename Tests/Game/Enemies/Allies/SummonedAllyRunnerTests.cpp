// The summoned runner on the game's content: its launch hand-over (the
// skill's counter, the rounded damage), the turn at a close send point, the
// periodic hit a second touch cancels, the secondary shots from the upgrade
// level on, the way home with its damage, and a push that ends the steering.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"
#include "Tests/Support/Game/FakeServices.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Skills/Launched/SummonRowSkill.h"
#include "Game/Enemies/Allies/SummonedAllyRunner.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Widgets/ResourceCounter.h"
#include "Game/Run/World/LinkBeam.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Checks the summoned runner in three ways: a plain test of its damage rounding, scenarios run in
// the arena, and one scenario that is also rendered to an image. Each scenario function builds its
// player with ArenaPlayer, a skill with Skill and its runners with SendRunner, then steps frames
// and writes what it sees with Trace. The TEST_F after it runs the scenario, stops if the exit
// code is not 0, and compares the whole trace with a fixed list, so both the wording and the order
// of the Trace calls are part of the check. Values read before the first StepFrames show what
// Launch itself set.
TEST(SummonedAllyRunnerDamage, RoundsHalvesToTheEvenNeighbour)
{
    // 2.5 and 0.5 tell this rounding from rounding halves up, which would give 3 and 1; 3.5 gives
    // 4 either way. 2.6 giving 3 rules out plain truncation.
    const struct
    {
        float m_In;
        int32_t m_Out;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {0.5f, 0}};
    for (const auto& each : cases)
        EXPECT_EQ(SummonedAllyRunner::RoundDamage(each.m_In), each.m_Out) << each.m_In;
}

// The sounds the runner plays, recorded instead of played.
struct SoundsRecorded
{
    // Installing the fake hands back the services that were in place, which are kept for the
    // destructor. Recorders must therefore end in the reverse order of their making.
    SoundsRecorded() : m_Previous(SetPresentationServices(&m_Fake)) {}
    // The body of a destructor runs before the members go, so the old services are back in place
    // before m_Fake is destroyed.
    ~SoundsRecorded() { SetPresentationServices(m_Previous); }
    // Compares whole call strings, so "stop allySummon" does not count as "sound allySummon".
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(m_Fake.m_Calls.begin(), m_Fake.m_Calls.end(), call));
    }
    // Must stay declared above m_Previous: members are initialised in declaration order, and the
    // initialiser of m_Previous passes on the address of this one, which has to be built by then.
    FakePresentation m_Fake;
    PresentationServices* m_Previous;
};

GameObject* Prefab(const char* name)
{
    return NuvraEngine::Resources::Load<GameObject>(NewString((std::string("Skills/") + name).c_str()));
}

// The caller picks what decides the runner's behaviour: level against upgradeLevel settles whether
// shards are dropped, and range is how near the send point the runner turns back. The other values
// are fixed, and the expected traces rely on them.
SummonRowSkill* Skill(PlayerCharacter* player, int32_t level, int32_t upgradeLevel, float range)
{
    auto* skill = New<SummonRowSkill>();
    skill->id = NewString("row");
    skill->level = level;
    skill->player = player;
    // The three damages differ so that a trace shows which level was used: a runner of a level 1
    // skill carries 5.
    skill->damageLevel1 = 5;
    skill->damageLevel2 = 6;
    skill->damageLevel3 = 7;
    skill->allySpeed = 3.0f;
    skill->allyRange = range;
    skill->allyUpgradeLevel = upgradeLevel;
    // This is the damage a shard carries, seen as "shard damage 2" in the trace of Upgraded.
    skill->allySecondDamage = 2;
    skill->allySecondSpeed = 4.0f;
    skill->allySecondLifetime = 0.6f;
    skill->allyPrefab = Prefab("SummonRunnerShard");
    skill->allyValueA = NuvraEngine::Vector2(0.1f, 0.2f);
    // The yaw step between two shards is drawn from this range; Upgraded checks each step against
    // the same 30 and 60, so change them together.
    skill->allyValueB = NuvraEngine::Vector2(30.0f, 60.0f);
    // A runner takes the counter's value as its index and the counter moves on by one: two
    // launches from 4 give the indices 4 and 5 and leave 6. The first index also ends the effect
    // name "SummonedAllyOut4" in Touches.
    skill->summonCounter = 4;
    // One landing per touch: the touch's effect lasts 0.1 s, shorter than this.
    if (player->weaponSet != nullptr)
        player->weaponSet->fireInterval = 1.0f;
    return skill;
}

// A runner placed at `at` and launched toward `send`, as the skill does it.
SummonedAllyRunner* SendRunner(SummonRowSkill* skill, Vector3 at, Vector3 send)
{
    auto* copy = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(Prefab("SummonRunner"), at, NuvraEngine::Quaternion::get_identity()));
    SummonedAllyRunner* runner = copy->GetComponent<SummonedAllyRunner>();
    // Launch comes before any frame is stepped, so the runner never runs a frame without its
    // skill, and its index, damage and heading can be read as soon as this function returns.
    runner->Launch(skill, send);
    return runner;
}

// Searches the whole scene, leaves out runners of every kind and keeps active objects whose name
// begins with the shard's name, so a suffix after the name does no harm. Nothing ties a shard to
// the runner passed in: with two runners in the scene, either call finds the shards of both.
std::vector<Projectile*> Shards(SummonedAllyRunner* runner)
{
    std::vector<Projectile*> found;
    auto* all = NuvraEngine::Object::FindObjectsOfType<Projectile>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if ((*all)[at] != runner && dynamic_cast<SummonedAllyRunner*>((*all)[at]) == nullptr &&
            Utf8((*all)[at]->get_gameObject()->get_name()).rfind("Summon Runner Shard", 0) == 0 &&
            (*all)[at]->get_gameObject()->get_activeInHierarchy())
            found.push_back((*all)[at]);
    return found;
}

// Counts by name instead of stopping at the first match, so an effect added twice under one key
// would show as 2.
int KeyedEffects(EnemyCharacter* enemy, const std::string& key)
{
    int count = 0;
    for (int32_t at = 0; at < enemy->effects->list->GetCount(); ++at)
        if (Utf8((*enemy->effects->list)[at]->name) == key)
            ++count;
    return count;
}

// ---------------------------------------------------------------------------

void Launches(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    SoundsRecorded sounds;
    arena.StepFrames(2);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    // Level 1 lies below the upgrade level 2, so no shards are due. The range of 1.5 falls between
    // the two send distances, 8 for the far runner and 1 for the near one.
    SummonRowSkill* skill = Skill(player, 1, 2, 1.5f);

    // Sent far: it runs out under its outbound text.
    SummonedAllyRunner* far = SendRunner(skill, kArenaCentre + Vector3(0, 0, 1), kArenaCentre + Vector3(0, 0, 9));
    // Sent closer than the range: it turns back on its first frame.
    SummonedAllyRunner* near = SendRunner(skill, kArenaCentre + Vector3(4, 0, 0), kArenaCentre + Vector3(4, 0, 1));
    // Traced before any frame is stepped, so these are the values of the launch itself: both
    // runners have drawn on the counter, and the heading is the unit vector toward the send point.
    Trace("indices %d %d, counter %d, damage %d speed %g, heading (%.1f %.1f %.1f)", far->allyIndex, near->allyIndex,
          skill->summonCounter, far->data.GetDamage(), far->data.GetSpeed(), far->direction.x, far->direction.y,
          far->direction.z);
    arena.StepFrames(1);
    // hitReference2 follows the direction of travel: it holds the "Out" text while outbound is set
    // and the "Back" text once the runner has turned.
    Trace("after a frame: far outbound %d '%s', near outbound %d '%s'", far->outbound, Utf8(far->hitReference2).c_str(),
          near->outbound, Utf8(near->hitReference2).c_str());
    // Below the upgrade level no secondary shot is ever made.
    arena.StepFrames(30);
    Trace("below the upgrade level: shards %zu, summon sounds %d", Shards(far).size() + Shards(near).size(),
          sounds.Count("sound allySummon"));
}

TEST_F(ShotVariantTest, ARunnerTakesTheSkillsCounterAndTurnsAtOnceWhenSentWithinItsRange)
{
    const ArenaRun run = Run(&Launches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "indices 4 5, counter 6, damage 5 speed 3, heading (0.0 0.0 1.0)",
        "after a frame: far outbound 1 'SummonedAllyOut', near outbound 0 'SummonedAllyBack'",
        "below the upgrade level: shards 0, summon sounds 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void Touches(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    // A hit lands 5 at level 1, so the health of 100 falls in steps of 5 and each landing can be
    // counted from the trace.
    SummonRowSkill* skill = Skill(player, 1, 2, 0.5f);
    // The runner starts 40 units from the enemy and runs along z, so it does not reach the enemy
    // by itself. The touches are the direct HandleHit calls below.
    SummonedAllyRunner* runner = SendRunner(skill, kArenaCentre + Vector3(20, 0, 0), kArenaCentre + Vector3(20, 0, 9));
    EnemyCharacter* enemy = StandInEnemy("Touched", kArenaCentre + Vector3(-20, 0, 0), 100.0f);
    auto* collider = enemy->GetComponent<NuvraEngine::Collider>();
    // The effect's name joins the outbound text and the runner's index, so two runners do not
    // share a key on the same enemy.
    const std::string key = "SummonedAllyOut" + std::to_string(runner->allyIndex);

    runner->HandleHit(collider);
    Trace("first touch: effects '%s' %d, health %.0f", key.c_str(), KeyedEffects(enemy, key), enemy->health->current);
    // The effect of the first touch is still on, as no frame has been stepped in between. This
    // touch takes it off and does no damage, so health stays at 95.
    runner->HandleHit(collider);
    Trace("second touch: effects %d, health %.0f", KeyedEffects(enemy, key), enemy->health->current);
    // With the effect gone, this touch counts as a first one again and lands another 5, from 95 to
    // 90. The ten frames then outlast the effect, which brings the count back to 0 for the solid
    // collider check.
    runner->HandleHit(collider);
    arena.StepFrames(10);
    Trace("third touch, then 10 frames: effects %d, health %.0f", KeyedEffects(enemy, key), enemy->health->current);
    // A solid (non-trigger) collider is no touch.
    collider->set_isTrigger(false);
    // The count was 0 before this call, so a touch that was wrongly accepted would show as 1.
    runner->HandleHit(collider);
    Trace("solid collider: effects %d", KeyedEffects(enemy, key));
}

TEST_F(ShotVariantTest, ASecondTouchWhileTheRunnersHitIsOnCancelsItInsteadOfAddingAnother)
{
    const ArenaRun run = Run(&Touches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The hit of 5 lands when the effect starts; the effect lasts 0.1 s.
    const std::vector<std::string> expected = {
        "first touch: effects 'SummonedAllyOut4' 1, health 95",
        "second touch: effects 0, health 95",
        "third touch, then 10 frames: effects 0, health 90",
        "solid collider: effects 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void Upgraded(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    SoundsRecorded sounds;
    arena.StepFrames(2);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    // Level 2 meets the upgrade level of 2 exactly, the lowest level at which shards are dropped.
    SummonRowSkill* skill = Skill(player, 2, 2, 0.5f);
    // The send point is 29 units off, more than nine seconds away at speed 3, so all 40 frames are
    // spent on the way out.
    SummonedAllyRunner* runner = SendRunner(skill, kArenaCentre + Vector3(0, 0, 1), kArenaCentre + Vector3(0, 0, 30));
    std::vector<Projectile*> seen;
    // Taken before the first drop, so the first shard's step is measured from the starting yaw.
    float lastYaw = runner->childYaw;
    bool stepsInRange = true;
    bool offsetsRight = true;
    for (int frame = 0; frame < 40; ++frame)
    {
        arena.StepFrames(1);
        for (Projectile* shard : Shards(runner))
        {
            // A shard stays in the scene for several frames, with a lifetime of 0.6 s. Without
            // this check it would be measured again, with a yaw step of 0 that fails the range.
            if (std::find(seen.begin(), seen.end(), shard) != seen.end())
                continue;
            seen.push_back(shard);
            // Each drop advances the yaw by a step drawn from the range and
            // sits 0.3 from the runner along it.
            float step = runner->childYaw - lastYaw;
            lastYaw = runner->childYaw;
            // Holds for at most one drop a frame: if two shards turned up together, the first
            // would be given both steps and the second a step of 0, below the bound of 30.
            stepsInRange = stepsInRange && step >= 30.0f && step <= 60.0f;
            const Vector3 off = shard->get_transform()->get_position() - runner->get_transform()->get_position();
            // Measured on the ground plane only; a difference in height between shard and runner
            // does not count.
            const float flat = std::hypot(off.x, off.z);
            // The runner moved on by at most one frame's step since the drop.
            offsetsRight = offsetsRight && std::fabs(flat - 0.3f) < 0.1f;
        }
    }
    // The first value is a comparison, so "shards 1" in the expected list means at least three
    // shards, not one. The exact number is left open.
    Trace("shards %d: steps in range %d, 0.3 away %d, shard damage %d, summon sounds %d", seen.size() >= 3,
          stepsInRange, offsetsRight, seen.empty() ? -1 : seen[0]->data.GetDamage(), sounds.Count("sound allySummon"));
    // Their damage comes back to the runner as they end.
    const float before = runner->get_DamageDealt();
    seen[0]->set_DamageDealt(3.0f);
    seen[0]->Finish();
    Trace("a shard's 3 counted: %g", runner->get_DamageDealt() - before);
}

TEST_F(ShotVariantTest, FromTheUpgradeLevelARunnerDropsShardsAroundItselfAndOnlyTheFirstPlaysTheSummonSound)
{
    const ArenaRun run = Run(&Upgraded);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "shards 1: steps in range 1, 0.3 away 1, shard damage 2, summon sounds 1",
        "a shard's 3 counted: 3",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------

void Homecoming(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    SoundsRecorded sounds;
    arena.StepFrames(2);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    SummonRowSkill* skill = Skill(player, 1, 2, 1.0f);
    SummonedAllyRunner* runner = SendRunner(skill, kArenaCentre + Vector3(0, 0, 1), kArenaCentre + Vector3(0, 0, 4));
    runner->set_DamageDealt(4.0f);
    bool ended = false;
    int frames = 0;
    // With Finished cleared, the loop learns of the end by polling the runner itself.
    runner->Finished = nullptr;
    for (; frames < 400 && !ended; ++frames)
    {
        arena.StepFrames(1);
        // Alive is asked first, so the finished flag is not read from a runner that has been
        // destroyed.
        ended = !Alive(runner) || runner->finished;
    }
    // Both sounds are traced as exact counts, so a return sound played twice would fail as surely
    // as a missing one.
    Trace("home: ended %d within 400 frames, return sounds %d, summon stopped %d", ended,
          sounds.Count("sound allyReturn"), sounds.Count("stop allySummon"));

    // Pushed once, it only flies: it never turns back at its send point.
    SummonedAllyRunner* pushed = SendRunner(skill, kArenaCentre + Vector3(6, 0, 1), kArenaCentre + Vector3(6, 0, 3));
    pushed->AddImpulse(Vector3(0, 0, 0.5f));
    // The push came before the runner's first frame, so no turn can have begun. The send point was
    // 2 units away with a range of 1, and outbound still being 1 after these frames shows that it
    // did not turn there.
    arena.StepFrames(60);
    Trace("pushed: pushed %d, outbound %d", pushed->pushed, pushed->outbound);
}

TEST_F(ShotVariantTest, ARunnerRunsHomeAndEndsWithTheReturnSoundButAPushedOneOnlyFlies)
{
    const ArenaRun run = Run(&Homecoming);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "home: ended 1 within 400 frames, return sounds 1, summon stopped 1",
        "pushed: pushed 1, outbound 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// A turn time of 0 swings straight round instead of never advancing.
void NoTurnTime(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    SummonRowSkill* skill = Skill(player, 1, 2, 1.0f);
    // Sent only 0.5 away with a range of 1, the runner starts its turn on the first frame.
    SummonedAllyRunner* runner = SendRunner(skill, kArenaCentre + Vector3(0, 0, 3), kArenaCentre + Vector3(0, 0, 3.5f));
    // Set after Launch but before the first frame, so it is in place when the turn starts.
    runner->returnTurnTime = 0.0f;
    arena.StepFrames(3);
    // The runner stands at z +3 from the player, so the way home is along negative z, and a z
    // below -0.99 means the heading has come fully round. Progress 1 is a completed turn.
    Trace("turn time 0: outbound %d, progress %g, heading toward the player %d", runner->outbound,
          runner->returnProgress, runner->direction.z < -0.99f);
}

TEST_F(ShotVariantTest, ARunnerWithNoTurnTimeTurnsAtOnce)
{
    const ArenaRun run = Run(&NoTurnTime);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"turn time 0: outbound 0, progress 1, heading toward the player 1"};
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------
// The arena run: a runner out through three stand-in enemies and back while
// a coin counter counts the kills' coins up, then a damaging link beam with
// its segments, rendered.

std::string s_BeamFrame;

// Ends by writing the image to s_BeamFrame, so that path has to be set before the scenario is run.
void RunnerAndBeam(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    const Vector3 home = player->get_BodyTransform()->get_position();
    GameObject* counterObject = GameObject::New(NewString("Coin Counter"));
    // The object stays inactive while it is put together, so the counter has its kind and its
    // label before it becomes active.
    counterObject->SetActive(false);
    GameObject* valueObject = GameObject::New(NewString("Coins"));
    valueObject->get_transform()->set_parent(counterObject->get_transform());
    auto* counter = counterObject->AddComponent<ResourceCounter>();
    counter->Kind = LevelDatabase::kMoney;
    counter->ValueLabel = valueObject->AddComponent<UILabel>();
    counterObject->SetActive(true);
    arena.StepFrames(6);
    // The shown number and the stored amount each get their own starting value. Only gains are
    // compared later, so the amount the run begins with does not matter.
    const int32_t startCoins = counter->Shown;
    const int32_t startAmount = LevelDatabase::GetResourceAmount(LevelDatabase::kMoney);
    int changes = 0;

    EnemyCharacter* enemies[3];
    // The three stand in a row at 2, 3 and 4 units on the runner's path from 0.8 to 6. Each has 5
    // health, exactly one hit of the level 1 damage.
    for (int at = 0; at < 3; ++at)
        enemies[at] = StandInEnemy(("Stand-in " + std::to_string(at)).c_str(), home + Vector3(0, 0, 2.0f + at), 5.0f);
    bool counted[3] = {false, false, false};
    SummonRowSkill* skill = Skill(player, 1, 2, 0.5f);
    SummonedAllyRunner* runner = SendRunner(skill, home + Vector3(0, 0, 0.8f), home + Vector3(0, 0, 6));
    runner->Finished = nullptr;
    int32_t lastShown = counter->Shown;
    bool turned = false;
    for (int frame = 0; frame < 400; ++frame)
    {
        arena.StepFrames(1);
        for (int at = 0; at < 3; ++at)
            if (!counted[at] && (!Alive(enemies[at]) || enemies[at]->health->current <= 0.0f))
            {
                counted[at] = true;
                LevelDatabase::AddResource(LevelDatabase::kMoney, 5, false, 0.0f, 0.0f);
                Trace("stand-in %d down, coins +5", at);
            }
        if (!turned && Alive(runner) && !runner->outbound)
        {
            turned = true;
            // The runner turns within its range of 0.5 from the send point, so at about 5.5 of the
            // 6 units; 0.7 leaves a little room for that.
            Trace("runner turned near its send point %d",
                  std::fabs(runner->get_transform()->get_position().z - home.z - 6.0f) < 0.7f);
        }
        // Counts how often the shown number changes, however large the change: a gain shown in one
        // go is one step, while coins shown separately would make several.
        if (counter->Shown != lastShown)
        {
            ++changes;
            lastShown = counter->Shown;
        }
        if ((!Alive(runner) || runner->finished) && !counter->IsAnimating && counter->Shown == counter->Target &&
            counted[0] && counted[1] && counted[2])
            break;
    }
    // The kills' coins (the +5 each and whatever the kills drop at random)
    // land on the counter counted up as one gain, not jumped to one by one.
    const int32_t gained = LevelDatabase::GetResourceAmount(LevelDatabase::kMoney) - startAmount;
    Trace("runner home %d; counter caught up with the data %d, at least the 15 %d, in %d step%s",
          !Alive(runner) || runner->finished, counter->Shown - startCoins == gained, gained >= 15, changes,
          changes == 1 ? "" : "s");

    // The beam from a struck enemy to the player, stretched by its follower.
    EnemyCharacter* struck = StandInEnemy("Struck", home + Vector3(4, 0, 3), 100.0f);
    auto* beamObject = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
        NuvraEngine::Resources::Load<GameObject>(NewString("World/LinkBeam")), struck->get_transform()->get_position(),
        NuvraEngine::Quaternion::get_identity()));
    LinkBeam* beam = beamObject->GetComponent<LinkBeam>();
    auto* attack = New<LinkAttack>();
    attack->damage = 3.0f;
    attack->useCounter = 1;
    attack->useThreshold = 1;
    attack->interval = 0.5f;
    attack->segmentSpacing = 0.8f;
    attack->segmentPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("World/LinkSegment"));
    // Called once the attack is filled in, so the spacing and the segment prefab are there for the
    // beam's setup.
    beam->SetupFromAttack(attack, struck);
    auto* follower = beamObject->AddComponent<LinkBeamFollower>();
    follower->Beam = beam;
    follower->Target = struck->get_transform();
    arena.StepFrames(3);
    int shown = 0;
    // The list may hold inactive segments too, so the active ones are counted instead of taking
    // its size.
    for (int32_t at = 0; at < beam->Segments->GetCount(); ++at)
        shown += (*beam->Segments)[at]->get_activeSelf() ? 1 : 0;
    // The struck enemy stands 4 across and 3 forward of the player's body, which makes the length
    // 5.0.
    Trace("beam: length %.1f, segments shown %d", beam->DistanceToPlayer(), shown);
    arena.CaptureFrame(s_BeamFrame);
}

TEST_F(ShotVariantTest, ARunnerRunsThroughThreeStandInsAndBackWhileTheCounterCountsTheirCoinsAndABeamShowsItsSegments)
{
    s_BeamFrame = std::string(NUVRA_GAME_TEST_ROOT) + "/LinkBeamSegments.png";
    // Removes the image of an earlier run, so a file found at the end was written by this one.
    std::remove(s_BeamFrame.c_str());
    // This scenario captures a frame, so it goes through RunRendered with an image size instead of
    // the Run used by the others.
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &RunnerAndBeam, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "stand-in 0 down, coins +5",
        "stand-in 1 down, coins +5",
        "stand-in 2 down, coins +5",
        "runner turned near its send point 1",
        "runner home 1; counter caught up with the data 1, at least the 15 1, in 1 step",
        "beam: length 5.0, segments shown 5",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
    // Opening the file only proves that it exists; its picture is not compared with anything.
    FILE* frame = std::fopen(s_BeamFrame.c_str(), "rb");
    EXPECT_NE(frame, nullptr) << s_BeamFrame;
    // EXPECT_NE lets the test go on after a failure, and fclose must not be given a null pointer.
    if (frame != nullptr)
        std::fclose(frame);
}
} // namespace
} // namespace Game::Testing
