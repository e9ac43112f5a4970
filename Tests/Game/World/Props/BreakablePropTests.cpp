// The room props on real physics, culling and the effect pool: hits on
// seen and unseen props, the break-at-once flags and the break at exactly
// no health, the single flash; the blast's chain through props, its one hit
// per enemy and the game-mode damage; the quiet broken state; a prefab
// whose arrays disagree; the crumbling wall's trigger, effect and fade; the
// delayed push of a loose piece; the path graph freed where a prop stood;
// area weapons reaching props through the hit message.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Hazards/HazardZoneFixture.h"
#include "Tests/Game/World/ShotFixtures.h"

#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/World/Props/BreakableProp.h"
#include "Game/World/Props/CrumblingObject.h"
#include "Game/World/Props/DelayedBlastPush.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Runs breakable props, the crumbling wall and delayed pushes in a stepped arena and checks what
// they did as text. Each test hands a scene function to Run; the scene fills the file-level
// pointers, steps frames and writes Trace lines, and the test compares these once the exit code is
// 0. A trace line starts with the count of frames stepped so far, so changing a StepFrames call
// shifts the numbers expected after it. Scenes create their FakeServices first, then the core,
// then the objects, and step frames before the first hit.
class BreakablePropTest : public CoreArenaTest
{
};

// The arena's camera stands at (0, 12, -10) looking along +z: props near
// z = 20 are in view, props behind it are not.
constexpr float kSeenZ = 20.0f;
// Given to an enemy's root and to its added hit parts alike, so for a blast they differ only in
// being solid or a trigger.
constexpr int32_t kCharacterPartsLayer = 15;

// Asks the engine's own conversion instead of comparing with null: the pointer to a destroyed
// object keeps its value, and the fade loop in Crumbling ends only because this turns false for
// it.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Gives null when the path loads nothing. PlaceProp passes that null on, while Crumbling and Chip
// use the result at once and so need their prefabs to exist.
GameObject* PlacePrefab(const char* path, Vector3 at)
{
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(path));
    if (prefab == nullptr)
        return nullptr;
    return static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(prefab, at, NuvraEngine::Quaternion::get_identity()));
}

// Overwrites the prefab's health straight after instantiation, before the scene steps a frame. The
// result is null if the prefab or its BreakableProp component is missing.
BreakableProp* PlaceProp(const char* path, Vector3 at, float health)
{
    GameObject* object = PlacePrefab(path, at);
    BreakableProp* prop = object != nullptr ? object->GetComponent<BreakableProp>() : nullptr;
    if (prop != nullptr)
        prop->health = health;
    return prop;
}

BreakableProp* Crate(Vector3 at, float health) { return PlaceProp("Props/Crate", at, health); }
BreakableProp* Barrel(Vector3 at, float health) { return PlaceProp("Props/ExplosiveBarrel", at, health); }

// The remaining flags are false, the pointers null and the vector zero, so two hits in these
// scenes can differ only in damage, guard break and area.
HitData Hit(float damage, bool guardBreak = false, bool areaHit = false)
{
    return HitData::Make(false, false, false, guardBreak, nullptr, nullptr, areaHit, damage, Vector3::get_zero());
}

// The list is filled in level order: at level 2 the Chain scene sees the second value, 40, taken
// from an enemy. The chain damage of 10 is exactly a barrel's health there, and a third of the
// sturdy crate's 30.
BalanceSettings* MakeBalance()
{
    BalanceSettings* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    balance->PropChainDamage = 10;
    for (int32_t damage : {25, 40, 60})
        balance->ExplosionDamageByLevel->Add(damage);
    return balance;
}

// Rounds each channel to one decimal, so that colours compare as text without float noise. Reads
// the first material only.
std::string ColourOf(BreakableProp* prop)
{
    const NuvraEngine::Color c = (*prop->materials)[0]->get_color();
    char text[64];
    std::snprintf(text, sizeof(text), "(%.1f, %.1f, %.1f)", c.r, c.g, c.b);
    return text;
}

// The parameter is unused; asking for it means that a scene has to have its fakes alive before the
// core and the balance object are made.
void Setup(FakeServices&)
{
    MakeCore({.m_FlowController = true});
    MakeBalance();
}

// ---------------------------------------------------------------------------

BreakableProp* s_Unseen;
BreakableProp* s_Flashing;
BreakableProp* s_Table[4];

// Covers three things in one run: a prop no camera sees, a table of hits that sit on either side
// of breaking, and two hits in quick succession on one prop to show that a running flash is not
// restarted.
void Hits(GameArena& arena)
{
    FakeServices fakes;
    Setup(fakes);
    // The camera stands at z = -10 and looks along +z, so this crate is 20 units behind it.
    s_Unseen = Crate(Vector3(0.0f, 0.0f, -30.0f), 20.0f);
    s_Flashing = Crate(Vector3(-4.0f, 0.0f, kSeenZ), 20.0f);
    // One crate per case, because a broken prop refuses later hits and would spoil the next row.
    // They stand at x = -1.5, 0, 1.5 and 3.
    for (int32_t i = 0; i < 4; ++i)
        s_Table[i] = Crate(Vector3(-1.5f + 1.5f * i, 0.0f, kSeenZ), 20.0f);
    // Whether a prop is seen comes from culling, so frames have to run before the first hit.
    arena.StepFrames(2);
    // Damage above its health and both break-at-once flags: a seen crate would break for any one
    // of the three, so only being unseen can explain the 0.
    Trace("unseen prop: hit breaks it %d, health %.0f", s_Unseen->TakeHit(Hit(50.0f, true, true)), s_Unseen->health);
    const struct
    {
        const char* what;
        HitData hit;
    } cases[] = {
        {"guard-break flag, no damage", Hit(0.0f, true, false)},
        {"area flag, no damage", Hit(0.0f, false, true)},
        {"damage to exactly 0", Hit(20.0f)},
        {"damage to 1", Hit(19.0f)},
    };
    for (int32_t i = 0; i < 4; ++i)
    {
            // Called ahead of Trace and kept: C++ does not fix the order in which arguments are
            // evaluated, so inside the call the broken flag and health could be read before the
            // hit lands.
            const bool broke = s_Table[i]->TakeHit(cases[i].hit);
            Trace("%s: broke %d, broken %d, health %.0f", cases[i].what, broke, s_Table[i]->isBroken, s_Table[i]->health);
    }
    // Index 2 is the crate brought to exactly 0, already broken; even the guard-break flag gets a
    // 0 from it.
    Trace("a broken prop takes no more hits: %d", s_Table[2]->TakeHit(Hit(50.0f, true)));

    // Copied as text before the hit, since the tint shows within the same frame: the expected line
    // has both colours at frame 2.
    const std::string before = ColourOf(s_Flashing);
    s_Flashing->TakeHit(Hit(5.0f));
    Trace("first hit: health %.0f, colour %s -> %s", s_Flashing->health, before.c_str(), ColourOf(s_Flashing).c_str());
    arena.StepFrames(3);
    s_Flashing->TakeHit(Hit(5.0f));
    Trace("second hit 0.05 s later: health %.0f, colour %s", s_Flashing->health, ColourOf(s_Flashing).c_str());
    // 0.1 s after the first hit: a second flash would still be showing.
    arena.StepFrames(4);
    // The first hit was at frame 2, the second at frame 5, and this is frame 9. A flash restarted
    // by the second hit would be only 4 frames old, younger than the 0.1 s mark. The flash ends on
    // white, not on the colour read before the hit.
    Trace("after the first flash: colour %s, flashing %d", ColourOf(s_Flashing).c_str(), s_Flashing->isFlashing);
}

TEST_F(BreakablePropTest, UnseenPropsIgnoreHitsFlagsOrNoHealthBreakAndASecondHitStartsNoSecondFlash)
{
    const ArenaRun run = Run(&Hits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 unseen prop: hit breaks it 0, health 20",
        "2 guard-break flag, no damage: broke 1, broken 1, health 20",
        "2 area flag, no damage: broke 1, broken 1, health 20",
        "2 damage to exactly 0: broke 1, broken 1, health 0",
        "2 damage to 1: broke 0, broken 0, health 1",
        "2 a broken prop takes no more hits: 0",
        "2 first hit: health 15, colour (0.6, 0.4, 0.2) -> (1.0, 0.3, 0.3)",
        "5 second hit 0.05 s later: health 10, colour (1.0, 0.3, 0.3)",
        "9 after the first flash: colour (1.0, 1.0, 1.0), flashing 0",
    };
    // Compares the whole list, so an extra, missing or reordered line fails as well as a wrong
    // value.
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

BreakableProp* s_Row[3];
BreakableProp* s_Sturdy;
BreakableProp* s_Hidden;
BreakableProp* s_Lone;
EnemyCharacter* s_TwoTriggers;
EnemyCharacter* s_Solid;
EnemyCharacter* s_ModeOne;

// An enemy whose body collider is solid; with triggers, two more trigger
// colliders of its own below it, all where a blast sweeps.
EnemyCharacter* BlastEnemy(const char* name, Vector3 at, bool triggers)
{
    EnemyCharacter* enemy = MakeZoneEnemy(name, at);
    enemy->get_gameObject()->set_layer(kCharacterPartsLayer);
    // Enough to outlast the largest blast here, which takes 100, so the health left shows the
    // damage exactly.
    enemy->health->current = 200.0f;
    // Two parts only 0.2 apart, so that one blast touches both. Damage dealt per collider would
    // take 2 x 40 and leave 120; the expected 160 shows one hit per enemy.
    for (int32_t i = 0; triggers && i < 2; ++i)
    {
        GameObject* part = GameObject::New(NewString("Hit Part"));
        part->set_tag(NewString("Enemy"));
        part->set_layer(kCharacterPartsLayer);
        part->get_transform()->set_parent(enemy->get_transform());
        part->get_transform()->set_position(at + Vector3(0.2f * i, 0.5f, 0.0f));
        auto* sphere = part->AddComponent<NuvraEngine::SphereCollider>();
        sphere->set_radius(0.25f);
        sphere->set_isTrigger(true);
    }
    // With the body collider off, damage can reach this enemy only through its trigger parts.
    if (triggers)
        enemy->get_gameObject()->GetComponent<NuvraEngine::SphereCollider>()->set_enabled(false);
    return enemy;
}

// The listed count covers barrels, not crates: three in the row, the hidden one and the lone one
// make 5, and 2 remain once the row has gone.
void TraceRow(const char* when)
{
    Trace("%s: row broken %d %d %d, sturdy health %.0f broken %d, hidden health %.0f; enemies %.0f %.0f; "
          "explosive props listed %d",
          when, s_Row[0]->isBroken, s_Row[1]->isBroken, s_Row[2]->isBroken, s_Sturdy->health, s_Sturdy->isBroken,
          s_Hidden->health, s_TwoTriggers->health->current, s_Solid->health->current,
          EntityRegistry::get_Instance()->get_ExplosiveProps()->GetCount());
}

// One shot starts the whole chain, so each later break in the row must come from a neighbour's
// blast. The lone barrel with its own enemy stands far to the side, to measure game mode 1 apart
// from the row.
void Chain(GameArena& arena)
{
    FakeServices fakes;
    Setup(fakes);
    // Selects the 40 that MakeBalance lists for level 2.
    GameFlowController::set_CurrentLevel(2);
    for (int32_t i = 0; i < 3; ++i)
        s_Row[i] = Barrel(Vector3(1.5f * i, 0.0f, kSeenZ), 10.0f);
    // Above the chain's damage: it takes one blast and stands.
    s_Sturdy = Crate(Vector3(4.5f, 0.0f, kSeenZ), 30.0f);
    // As close to the first barrel as the second one is, on its other side: distance cannot be
    // what spares it.
    s_Hidden = Barrel(Vector3(-1.5f, 0.0f, kSeenZ), 10.0f);
    s_TwoTriggers = BlastEnemy("Two Triggers", Vector3(0.0f, 0.0f, kSeenZ + 0.9f), true);
    // Beside the shot's line, inside the first barrel's blast.
    s_Solid = BlastEnemy("Solid", Vector3(0.9f, 0.0f, kSeenZ - 0.6f), false);
    // At x = 12 it is 7.5 units from the nearest prop of the row, so the chain leaves it standing
    // for the second measurement.
    s_Lone = Barrel(Vector3(12.0f, 0.0f, kSeenZ), 10.0f);
    s_ModeOne = BlastEnemy("Mode One", Vector3(12.0f, 0.0f, kSeenZ + 0.9f), true);
    arena.StepFrames(2);
    NuvraEngine::Renderer* hiddenModel = s_Hidden->intactModel->GetComponent<NuvraEngine::Renderer>();
    // Switched off only after the prop has been through two frames; the frame stepped next lets
    // culling notice before the shot is made.
    hiddenModel->set_enabled(false);
    arena.StepFrames(1);
    TraceRow("before");
    // A shot flies into the first barrel: the projectile's hit reaches it
    // through the hit message.
    MakeShot("Shot", Vector3(0.0f, 0.5f, kSeenZ - 3.0f), 20.0f, {});
    // The limit ends the scene if the shot misses: the row would then be traced unbroken at frame
    // 63 instead of the loop running on.
    for (int32_t frame = 0; frame < 60 && !s_Row[0]->isBroken; ++frame)
        arena.StepFrames(1);
    TraceRow("a shot at the first barrel");
    // Set after the row has been traced, so that its enemies are hurt under the earlier mode and
    // only the lone barrel's blast uses mode 1.
    GameFlowController::get_Instance()->set_GameMode(1);
    // Breaks by flag, with no damage. The blast lands within this call, so the enemy's health can
    // be read without stepping a frame.
    s_Lone->TakeHit(Hit(0.0f, true));
    // The expected 100 is none of the values in the level list, which would have given 40 here.
    Trace("game mode 1 at level 2: blast damage %.0f", 200.0f - s_ModeOne->health->current);
}

TEST_F(BreakablePropTest, AShotsBlastChainsThroughPropsItBreaksHitsEachEnemyOnceThroughItsTriggersAndSkipsUnseenProps)
{
    const ArenaRun run = Run(&Chain);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each barrel's blast reaches its neighbours 1.5 units away: the row
    // goes at once, the sturdy crate loses the chain damage once, the
    // hidden barrel (no camera sees it) keeps its health. The enemy with
    // two triggers loses level 2's blast damage once; the solid one none.
    const std::vector<std::string> expected = {
        "3 before: row broken 0 0 0, sturdy health 30 broken 0, hidden health 10; enemies 200 200; "
        "explosive props listed 5",
        "14 a shot at the first barrel: row broken 1 1 1, sturdy health 20 broken 0, hidden health 10; "
        "enemies 160 200; explosive props listed 2",
        "14 game mode 1 at level 2: blast damage 100",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

BreakableProp* s_Quiet;
BreakableProp* s_Uneven;

// First puts a crate into the broken state directly, as against breaking it by a hit, then breaks
// one whose debris arrays differ in length and whose remains model is missing.
void BrokenStateAndUnevenArrays(GameArena& arena)
{
    FakeServices fakes;
    Setup(fakes);
    s_Quiet = Crate(Vector3(-2.0f, 0.0f, kSeenZ), 20.0f);
    // This scene does not call MakeGraphs, and the test still expects no errors from a crate that
    // asks for a path update.
    s_Quiet->clearsPathOnBreak = true;
    s_Uneven = Crate(Vector3(2.0f, 0.0f, kSeenZ), 20.0f);
    // Two debris prefabs with one point, and no remains model.
    auto* onePoint = Nuvra::Vorpex::NewArray<GameObject*>(1);
    (*onePoint)[0] = (*s_Uneven->debrisPoints)[0];
    s_Uneven->debrisPoints = onePoint;
    s_Uneven->remainsModel = nullptr;
    s_Uneven->remainsDelay = 0.1f;
    arena.StepFrames(2);
    // Drops whatever was recorded during start-up, so both sound counts below start from zero
    // here. The second one therefore includes the quiet crate's, which has to be none.
    fakes.m_Presentation.m_Calls.clear();
    s_Quiet->ApplyBrokenState();
    arena.StepFrames(1);
    auto* collider = s_Quiet->GetComponent<NuvraEngine::BoxCollider>();
    Trace("quiet broken state: broken %d, collider on %d, remains shown %d, intact shown %d, sounds %zu, sparks %d",
          s_Quiet->isBroken, collider->get_enabled(), s_Quiet->remainsModel->get_activeSelf(),
          s_Quiet->intactModel->get_activeSelf(), fakes.m_Presentation.m_Calls.size(),
          Alive(GameObject::Find(NewString("Test Crate Spark(Clone)"))));

    const bool broke = s_Uneven->TakeHit(Hit(0.0f, true));
    // 10 frames are about 0.17 s, past the remains delay of 0.1 s, so the swap to the missing
    // model has had its turn.
    arena.StepFrames(10);
    Trace("uneven prefab: broke %d, debris %d, broken model shown %d, intact shown %d, sounds %zu", broke,
          s_Uneven->debris->GetCount(), s_Uneven->brokenModel->get_activeSelf(),
          s_Uneven->intactModel->get_activeSelf(), fakes.m_Presentation.m_Calls.size());
}

TEST_F(BreakablePropTest, TheQuietBrokenStateOnlyTurnsCollidersOffAndAPrefabWithUnevenArraysBreaksWithWhatItHas)
{
    const ArenaRun run = Run(&BrokenStateAndUnevenArrays);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 quiet broken state: broken 1, collider on 0, remains shown 1, intact shown 0, sounds 0, sparks 0",
        // One debris piece for the one point; the swap skips the missing
        // remains (the broken model stays past the remains delay) and the
        // break sound plays.
        "13 uneven prefab: broke 1, debris 1, broken model shown 1, intact shown 0, sounds 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

BreakableProp* s_PathCrate;
BreakableProp* s_RebuiltCrate;
BreakableProp* s_AreaCrate;

// A grid over a floor (layer 10) in front of the camera, with the walls'
// layer (the props') as obstacles, under the fallback name the props look
// for when the registry names no pathfinder.
Waypath::WaypathCore* MakeGraphs()
{
    // The arena's floor ends at z = 10: the graph stands on one of its own.
    return MakeFloorGraphs(BreakableProp::kPathfinderName, kSeenZ);
}

// Answers for the node nearest to the prop's position in the active graph, so MakeGraphs must have
// run. No node at all counts as not walkable.
bool WalkableUnder(BreakableProp* prop)
{
    Waypath::NearestNodeConstraint* any = Waypath::NearestNodeConstraint::New();
    // With the constraint left on, the search would pass over the blocked node under a crate and
    // return a free neighbour, and the answer would be 1 even for a standing prop.
    any->constrainWalkability = false;
    const Waypath::NNInfo info = Waypath::WaypathCore::active->GetNearest(prop->get_transform()->get_position(), any);
    return info.node != nullptr && info.node->walkable;
}

// Compares two ways of being broken: a hit, whose path update comes a second later, and
// ApplyBrokenState, whose update is there after one frame. Area hits on a third crate follow.
void PathsAndAreaHits(GameArena& arena)
{
    FakeServices fakes;
    Setup(fakes);
    Waypath::WaypathCore* core = MakeGraphs();
    s_PathCrate = Crate(Vector3(-3.0f, 0.0f, kSeenZ), 20.0f);
    s_PathCrate->clearsPathOnBreak = true;
    s_PathCrate->pathUpdateSize = Vector3(2.0f, 2.0f, 2.0f);
    // Its linked hazard waits switched off until the break.
    GameObject* linked = GameObject::New(NewString("Linked Hazard"));
    linked->SetActive(false);
    s_PathCrate->blast->hasLinkedObject = true;
    s_PathCrate->blast->linkedObject = linked;
    s_RebuiltCrate = Crate(Vector3(0.0f, 0.0f, kSeenZ), 20.0f);
    s_RebuiltCrate->clearsPathOnBreak = true;
    s_AreaCrate = Crate(Vector3(4.0f, 0.0f, kSeenZ), 20.0f);
    arena.StepFrames(2);
    // Scanned while both crates stand, so the nodes under them start out blocked. Without that 0 0
    // the later 1 would prove nothing.
    core->Scan();
    Trace("standing: walkable under the crates %d %d", WalkableUnder(s_PathCrate), WalkableUnder(s_RebuiltCrate));
    s_PathCrate->TakeHit(Hit(0.0f, true));
    // Traced before another frame is stepped: the linked object is switched on within the hit
    // itself.
    Trace("broken: linked hazard on %d", linked->get_activeSelf());
    arena.StepFrames(30);
    Trace("0.5 s after the break: walkable %d", WalkableUnder(s_PathCrate));
    // 30 + 36 frames make 66, or 1.1 s at 60 a second, just past the one-second wait that the
    // trace at 30 frames falls short of.
    arena.StepFrames(36);
    Trace("1.1 s after the break: walkable %d", WalkableUnder(s_PathCrate));
    s_RebuiltCrate->ApplyBrokenState();
    arena.StepFrames(1);
    Trace("a rebuilt room's broken crate: walkable %d at once", WalkableUnder(s_RebuiltCrate));

    // A bomb's or a slam's blast hands its hit to every prop collider in
    // reach: the crate takes it through the hit message.
    const Vector3 centre = s_AreaCrate->get_transform()->get_position() + Vector3(1.0f, 0.5f, 0.0f);
    // The centre lies 1 unit beside and 0.5 above the crate's position, about 1.12 away and so
    // inside the radius of 1.5.
    PropHitReceiver::HitPropsAround(centre, 1.5f, Hit(5.0f));
    Trace("a small area hit: health %.0f, broken %d", s_AreaCrate->health, s_AreaCrate->isBroken);
    // Moved 3 units further out, 4 along x from the crate, the same radius falls short; health
    // must stay at 15 despite a damage of 50.
    PropHitReceiver::HitPropsAround(centre + Vector3(3.0f, 0.0f, 0.0f), 1.5f, Hit(50.0f));
    Trace("a blast out of reach: health %.0f", s_AreaCrate->health);
    PropHitReceiver::HitPropsAround(centre, 1.5f, Hit(50.0f));
    // 15 - 50 gives the expected -35: health is not clamped at zero.
    Trace("a big area hit: health %.0f, broken %d", s_AreaCrate->health, s_AreaCrate->isBroken);
}

TEST_F(BreakablePropTest, ABrokenPropFreesThePathGraphWhereItStoodAndAreaHitsReachPropsThroughTheHitMessage)
{
    const ArenaRun run = Run(&PathsAndAreaHits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 standing: walkable under the crates 0 0",
        "2 broken: linked hazard on 1",
        // The break asks for the update a second later.
        "32 0.5 s after the break: walkable 0",
        "68 1.1 s after the break: walkable 1",
        "69 a rebuilt room's broken crate: walkable 1 at once",
        "69 a small area hit: health 15, broken 0",
        "69 a blast out of reach: health 15",
        "69 a big area hit: health -35, broken 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

CrumblingObject* s_Wall;
GameObject* s_Dropped;

// A small box with a collider and a body, so it falls onto the wall by itself. The tag is the only
// thing that differs between the two drops.
GameObject* DropBox(const char* tag, Vector3 at)
{
    GameObject* box = GameObject::New(NewString("Dropped"));
    box->set_tag(NewString(tag));
    box->get_transform()->set_position(at);
    box->get_transform()->set_localScale(Vector3(0.4f, 0.4f, 0.4f));
    box->AddComponent<NuvraEngine::BoxCollider>();
    box->AddComponent<NuvraEngine::Rigidbody>();
    return box;
}

// Drops a box with the wrong tag, then one with the right tag, and follows the wall through
// trigger, fade and destruction.
void Crumbling(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // Standing on a ledge 3 units up.
    GameObject* wall = PlacePrefab("Props/CrumblingWall", Vector3(0.0f, 3.0f, kSeenZ));
    s_Wall = wall->GetComponent<CrumblingObject>();
    s_Dropped = DropBox("Enemy", Vector3(0.0f, 5.5f, kSeenZ));
    // One second is enough for the drop: 2.5 units of free fall at 9.81 take about 0.7 s. A
    // shorter wait could trace 0 merely because the box was still in the air.
    arena.StepFrames(60);
    Trace("an enemy-tagged box landed on it: triggered %d", s_Wall->triggered);
    // Taken away so that only the player-tagged box can account for the trigger that follows.
    NuvraEngine::Object::Destroy(s_Dropped);
    s_Dropped = DropBox("Player", Vector3(0.0f, 5.5f, kSeenZ));
    // Shared by the next two loops and not reset between them, so the 400 limits the time from the
    // second drop to the fade, not the wait for the fade alone.
    int32_t frame = 0;
    while (!s_Wall->triggered && ++frame < 120)
        arena.StepFrames(1);
    Trace("a player-tagged box landed on it: triggered %d", s_Wall->triggered);
    while (!s_Wall->fading && ++frame < 400)
        arena.StepFrames(1);
    GameObject* dust = GameObject::Find(NewString("Test Wall Dust(Clone)"));
    // The wall stands at height 3, so 0.0 means the effect was put on the ground below it. A
    // missing effect traces -1.0 rather than reading a null object.
    Trace("break effect %d at height %.1f", Alive(dust), Alive(dust) ? dust->get_transform()->get_position().y : -1.0f);
    int32_t fadeFrames = 0;
    // The counter rises just before each step and stays put once the wall is gone, so it equals
    // the frames stepped since the fade was first seen.
    while (Alive(s_Wall) && ++fadeFrames < 400)
        arena.StepFrames(1);
    Trace("faded out after %d frames", fadeFrames);
}

TEST_F(BreakablePropTest, TheCrumblingWallBreaksOnlyForItsTagPutsItsEffectOnTheGroundAndFadesPerFrame)
{
    const ArenaRun run = Run(&Crumbling);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Must stop the test on a mismatch, because the lines below index the trace.
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "60 an enemy-tagged box landed on it: triggered 0");
    // Searched for as a part of the line, because the frame number in front depends on how long
    // physics takes to land the box.
    EXPECT_NE(run.m_Trace[1].find("player-tagged box landed on it: triggered 1"), std::string::npos);
    EXPECT_NE(run.m_Trace[2].find("break effect 1 at height 0.0"), std::string::npos);
    // fadeSpeed 3 at 60 frames a second keeps 95 % of the alpha each frame:
    // 0.95^n reaches 0.05 at n = 59, and the object is gone a frame later.
    EXPECT_NE(run.m_Trace[3].find("faded out after 60 frames"), std::string::npos) << run.m_Trace[3];
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

DelayedBlastPush* s_Bare;
DelayedBlastPush* s_WithBody;

// With withBody the piece already has a kinematic body, so the push has to free that one instead
// of adding a second. The delay of 0.25 s is 15 frames, between the traces at frames 10 and 30.
DelayedBlastPush* Chip(Vector3 at, bool withBody)
{
    GameObject* chip = PlacePrefab("Props/DebrisPiece", at);
    if (withBody)
        chip->AddComponent<NuvraEngine::Rigidbody>()->set_isKinematic(true);
    DelayedBlastPush* push = chip->GetComponent<DelayedBlastPush>();
    push->delay = 0.25f;
    push->offset = Vector3(0.0f, 0.0f, -0.5f);
    return push;
}

void TracePush(const char* when, const char* name, DelayedBlastPush* push, Vector3 start)
{
    // Fetches all bodies, not just one, so that a second body added by mistake would show in the
    // count.
    auto* bodies = push->GetComponents<NuvraEngine::Rigidbody>();
    NuvraEngine::Rigidbody* body = bodies->GetLength() > 0 ? (*bodies)[0] : nullptr;
    // Repeats the offset set in Chip; the two have to change together or the distance below is
    // measured from the wrong point.
    const Vector3 blastPoint = start + Vector3(0.0f, 0.0f, -0.5f);
    // The piece starts 0.5 from the blast point, so this is 0 until it moves and grows as it gets
    // further away. The 0.05 threshold below ignores tiny shifts.
    const float away = Vector3::Distance(push->get_transform()->get_position(), blastPoint) - 0.5f;
    Trace("%s: %s has %d bodies, kinematic %d, moved away %d", when, name, bodies->GetLength(),
          body != nullptr && body->get_isKinematic(), away > 0.05f);
}

void Push(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // Kept as variables because TracePush needs the starting points after the pieces have moved.
    const Vector3 bareAt(-2.0f, 2.0f, kSeenZ);
    const Vector3 bodyAt(2.0f, 2.0f, kSeenZ);
    s_Bare = Chip(bareAt, false);
    s_WithBody = Chip(bodyAt, true);
    arena.StepFrames(10);
    TracePush("before the delay", "bare", s_Bare, bareAt);
    arena.StepFrames(20);
    TracePush("after the delay", "bare", s_Bare, bareAt);
    TracePush("after the delay", "with a body", s_WithBody, bodyAt);
}

TEST_F(BreakablePropTest, APieceBecomesOneFreeBodyAfterItsDelayAndIsBlownAwayFromThePoint)
{
    const ArenaRun run = Run(&Push);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "10 before the delay: bare has 0 bodies, kinematic 0, moved away 0",
        "30 after the delay: bare has 1 bodies, kinematic 0, moved away 1",
        "30 after the delay: with a body has 1 bodies, kinematic 0, moved away 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing
