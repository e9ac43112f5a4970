// What an enemy's target selectors resolve to, the navigation target
// points it holds and gives back, and the time it spends near the player.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/EnemyUpdateScripts.h"

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// A grid over the middle of the arena's floor, so target points anchor.
void MakeFloorGraph()
{
    // The graph has to be active before target points are claimed: PointAt places its points at
    // most 3 units from the origin, over this grid.
    InactivePathCore({FloorGrid(Vector3(0.0f, 0.0f, 0.0f))})->get_gameObject()->SetActive(true);
}

EnemyCharacter* At(const char* name, Vector3 position)
{
    EnemyCharacter* enemy = Spawn(name, [&](EnemyCharacter* made) { made->get_transform()->set_position(position); });
    // Switched off for the fight, the enemy does not run its own update, so the selectors and
    // timers change only through the direct calls a test makes.
    enemy->isEnabled = false;
    return enemy;
}

// Turns a resolved target into trace text. The player is recognised by identity, so its object's
// own name never shows, and null is answered first because the later branches read the object.
std::string Named(GameObject* object, PlayerCharacter* player)
{
    if (object == nullptr)
        return "none";
    return object == player->get_gameObject() ? "the player" : Utf8(object->get_name());
}

// Puts a claimable point into the registry's pool. What a selector returns for it is not the
// object made here: the point "Near" traces as "Near Target", or under the name of its
// explicitTarget once that is set.
TargetPoint* PointAt(const char* name, Vector3 position)
{
    GameObject* fallen = GameObject::New(NewString(name));
    fallen->get_transform()->set_position(position);
    TargetPoint* point = TargetPoint::New(fallen->get_transform());
    EntityRegistry::get_Instance()->get_TargetPoints()->Add(point);
    return point;
}

// Shared start of the three tests. The character count is set before the core is made, and the
// player is fetched only after two frames have run. No test steps further, so each expected line
// begins with frame 2.
PlayerCharacter* Arena(FakeServices& fakes, GameArena& arena)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // The class state is shared by the enemies, so it is reset before any of them is spawned.
    EnemyClassState::ResetForTests();
    MakeFloorGraph();
    arena.StepFrames(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // Thirty units from the origin keeps the player farther from Self than the enemies, points and
    // decoy placed around it.
    player->get_transform()->set_position(Vector3(-30.0f, 0.0f, 0.0f));
    return player;
}

void SelectorKinds(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = Arena(fakes, arena);
    EnemyCharacter* self = At("Self", Vector3(0.0f, 0.0f, 0.0f));
    // F is the nearer enemy, 2 units away, but carries a stun. G is about 3.16 away without one,
    // and both lie within the selector's radius of 5. That tells the kinds apart: 1 and 2 give F,
    // 3 to 5 give G.
    At("F", Vector3(2.0f, 0.0f, 0.0f))->effects->list->Add(IncapacitateEffect::New(NewString("Stun"), 1.0f));
    At("G", Vector3(3.0f, 0.0f, 1.0f));
    // Far goes in first although Near is closer (3 units against 1), so kind 6 answering "Near
    // Target" shows a choice by distance and not by list order.
    PointAt("Far", Vector3(-3.0f, 0.0f, 0.0f));
    PointAt("Near", Vector3(1.0f, 0.0f, 0.0f));
    GameObject* remains = GameObject::New(NewString("Remains"));
    remains->AddComponent<EnemyRemains>()->body->level2Tracked = true;
    EntityRegistry::get_Instance()->limitedObjects->Add(remains);
    self->assignedTarget = GameObject::New(NewString("Assigned"));

    TargetSelector* selector = Nuvra::Vorpex::New<TargetSelector>();
    selector->index = 4;
    selector->resolvedRadius = 5.0f;
    std::string kinds;
    for (const int32_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12})
    {
        selector->kind = kind;
        // Seeding again for each kind gives every lookup the same random state, so adding or
        // reordering kinds cannot change another kind's answer.
        NuvraEngine::Random::set_seed(7);
        kinds += std::to_string(kind) + " " + Named(self->GetTarget(selector), player) + "; ";
    }
    Trace("kinds: %s", kinds.c_str());

    // Kind 0 prefers a forced target, then (when it goes for decoys) the
    // nearer of decoy and player.
    selector->kind = 0;
    GameObject* decoy = GameObject::New(NewString("Decoy"));
    decoy->get_transform()->set_position(Vector3(0.5f, 0.0f, 0.0f));
    EntityRegistry::get_Instance()->set_DecoyTarget(decoy);
    // Each answer is stored as text before the next setting changes, because the settings pile up:
    // the decoy stays registered and targetsDecoy stays true when the forced target is added. The
    // decoy is 0.5 away and the player 30, so distance favours the decoy once it counts.
    const std::string plain = Named(self->GetTarget(selector), player);
    self->targetsDecoy = true;
    const std::string decoyed = Named(self->GetTarget(selector), player);
    self->forcedTarget = GameObject::New(NewString("Forced"));
    Trace("kind 0: with a decoy %s, going for decoys %s, forced %s", plain.c_str(), decoyed.c_str(),
          Named(self->GetTarget(selector), player).c_str());

    // No selector: the first behaviour's.
    ScriptedBehaviour::AddTo(self, "A", true, 1)->target->kind = 9;
    // The forced target is still set here, yet the answer is Self: kind 9 does not look at it.
    Trace("no selector: %s", Named(self->GetTarget(nullptr), player).c_str());
}

TEST_F(CoreArenaTest, EverySelectorKindResolvesItsTargetAndAnUnknownKindNone)
{
    // The second argument registers ScriptedBehaviour, which SelectorKinds attaches to Self.
    const ArenaRun run = Run(&SelectorKinds, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 kinds: 0 the player; 1 F; 2 F; 3 G; 4 G; 5 G; 6 Near Target; 7 Remains; 8 Assigned; 9 Self; 12 none; ",
        "2 kind 0: with a decoy the player, going for decoys Decoy, forced Forced",
        "2 no selector: Self",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void HeldTargetPoints(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = Arena(fakes, arena);
    EnemyCharacter* self = At("Self", Vector3(0.0f, 0.0f, 0.0f));
    auto* pool = EntityRegistry::get_Instance()->get_TargetPoints();
    PointAt("Far", Vector3(-3.0f, 0.0f, 0.0f));
    TargetPoint* near = PointAt("Near", Vector3(1.0f, 0.0f, 0.0f));
    GameObject* prey = GameObject::New(NewString("Prey"));
    // With an explicit target the claim answers Prey, which makes this point easy to tell from one
    // that has none.
    near->explicitTarget = prey->get_transform();

    const std::string first = Named(self->ClaimTargetPoint(), player);
    // Counted before the second claim: the first took one of two points out of the pool, leaving
    // 1.
    const int32_t left = pool->GetCount();
    const std::string kept = Named(self->ClaimTargetPoint(), player);
    // Its target gone, the point goes back and the nearest is taken anew.
    NuvraEngine::Object::DestroyImmediate(prey, false);
    const std::string replaced = Named(self->ClaimTargetPoint(), player);
    Trace("claimed %s (pool %d), held %s, replaced by %s (pool %d)", first.c_str(), left, kept.c_str(),
          replaced.c_str(), pool->GetCount());

    // A full arena wants no more: none even while a point is held.
    GameObject* other = GameObject::New(NewString("Other prey"));
    // A living target is given to the held point first, so the answer "none" can come only from
    // the crowd and not from a lost target.
    self->targetPoint->explicitTarget = other->get_transform();
    // Starts from the present count, so enemies already there are part of the 15.
    for (int32_t count = EnemyCount(); count < 15; ++count)
        At("Crowd", Vector3(2.0f, 0.0f, 2.0f));
    Trace("with %d enemies: %s", EnemyCount(), Named(self->ClaimTargetPoint(), player).c_str());
}

TEST_F(CoreArenaTest, AHeldTargetPointIsKeptWhileItHasATargetAndNoneIsGivenToAFullArena)
{
    const ArenaRun run = Run(&HeldTargetPoints, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 claimed Prey (pool 1), held Prey, replaced by Near Target (pool 1)",
        "2 with 15 enemies: none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void NearPlayer(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = Arena(fakes, arena);
    const Vector3 at = player->get_BodyTransform()->get_position();
    EnemyCharacter* lurker = At("Lurker", at + Vector3(5.0f, 0.0f, 0.0f));
    std::string seen;
    // Against the radius of 9 passed below, 5 is near and 20 is away. With steps of 0.1 s the time
    // goes 0.10, 0.20, then 0.10, 0.00, and the last step stays at 0.00 instead of going negative.
    for (const float away : {5.0f, 5.0f, 20.0f, 20.0f, 20.0f})
    {
        lurker->get_transform()->set_position(at + Vector3(away, 0.0f, 0.0f));
        // The time step is measured from this shared stamp. Setting it 0.1 s back on each pass
        // imitates a step without running a frame, so the clock and the rest of the arena stand
        // still.
        EnemyClassState::Get().logicStamp = NuvraEngine::Time::get_time() - 0.1f;
        lurker->TrackNearPlayer(9.0f);
        char text[32];
        std::snprintf(text, sizeof text, " %.2f", lurker->nearPlayerTime);
        seen += text;
    }
    Trace("near-player time:%s", seen.c_str());
}

TEST_F(CoreArenaTest, TimeNearThePlayerGrowsAndShrinksByTheTimeStepNeverBelowZero)
{
    const ArenaRun run = Run(&NearPlayer, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"2 near-player time: 0.10 0.20 0.10 0.00 0.00"};
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
