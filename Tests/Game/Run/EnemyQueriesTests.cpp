// The level database's enemy target queries over enemies placed in the
// arena: the cone tests at their edges (a body around the origin, an enemy
// at the origin itself, exactly half the angle, a body reaching in), the
// nearest few with and without a cut, signed angles, ties of the nearest,
// smallest-angle and auto-aim queries, the random picks and the target
// point claim.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/Targets/ComboTarget.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// One enemy to put on the board. The name is what the traces show, and the radius is the body that
// the touching and range queries add to the position.
struct Placed
{
    const char* m_Name;
    Vector3 m_Position;
    float m_Radius;
};

EnemyCharacter* Place(const Placed& placed)
{
    return PlaceInRegistry(placed.m_Name, placed.m_Position, placed.m_Radius);
}

// Replaces the registry's enemies with the given ones, in the order given. Unsorted results and
// ties follow that order, so rearranging a list changes what the tests expect. An empty list
// leaves an empty registry.
void PlaceAll(const std::vector<Placed>& enemies)
{
    EntityRegistry::get_Instance()->GetEnemies()->Clear();
    for (const Placed& enemy : enemies)
        Place(enemy);
}

std::string NameOf(EnemyCharacter* enemy)
{
    return enemy == nullptr ? "null" : Utf8(enemy->get_gameObject()->get_name());
}

// Joins the names in the list's own order, so a trace also checks ordering. An empty list reads
// "none", which keeps it apart from "null" for a missing enemy; the list itself must not be null.
std::string Names(LevelDatabase::EnemyList* enemies)
{
    std::string names;
    for (int32_t index = 0; index < enemies->GetCount(); ++index)
        names += (names.empty() ? "" : " ") + NameOf((*enemies)[index]);
    return names.empty() ? "none" : names;
}

void AddEffect(EnemyCharacter* enemy, int32_t kind)
{
    // The queries read only the category, whichever class carries it.
    TimedEffect* effect = MarkerEffect::New(NewString("effect"), 5.0f);
    // The kind is overwritten after creation and the effect goes straight into the holder's list,
    // so a test can give an enemy any category it needs.
    effect->kind = kind;
    enemy->effects->list->Add(effect);
}

void Cones(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    // The origin is at height 1 while the enemies stand at 0, or at 5 in the second case. That one
    // still counts as exactly at the origin, so height plays no part in these queries.
    const Vector3 origin(0, 1, 0);
    const Vector3 east(1, 0, 0);
    // m_Cone is the full opening in degrees, half of it on each side of the direction: 60 takes in
    // 30 degrees either way.
    struct Case
    {
        const char* m_What;
        std::vector<Placed> m_Enemies;
        float m_Cone;
    };
    // At 3 units ahead this is an angle of about 0.02 degrees: enough to put the centre outside a
    // zero-wide cone, while the body still touches it.
    const float offAxis = 1e-3f;
    // Some cases in numbers: "Around" is 0.3 behind the origin with radius 0.5, so its body
    // reaches 0.2 past it. "Reaching" at (3, 2) lies at about 33.7 degrees, 3.7 outside the half
    // cone, yet its centre is only about 0.23 from the edge, well under its radius of 1. "Far" at
    // 9 still begins at 8.5, beyond the range of 5.
    const Case cases[] = {
        // Behind the origin, but the body holds it.
        {"body around the origin", {{"Around", Vector3(-0.3f, 0, 0), 0.5f}}, 60.0f},
        // Exactly at the origin: no direction to measure.
        {"at the origin", {{"Centre", Vector3(0, 5, 0), 0.5f}}, 60.0f},
        // A zero-wide cone holds what lies straight along it, and no more.
        {"straight ahead, cone 0", {{"Ahead", Vector3(3, 0, 0), 0.5f}}, 0.0f},
        {"a hair off the axis, cone 0", {{"Aside", Vector3(3, 0, offAxis), 0.5f}}, 0.0f},
        // Outside the 30 degrees of the half cone, the body reaching in.
        {"body reaching in", {{"Reaching", Vector3(3, 0, 2), 1.0f}}, 60.0f},
        {"body reaching in on the other side", {{"Reaching", Vector3(3, 0, -2), 1.0f}}, 60.0f},
        {"body beside the cone", {{"Beside", Vector3(0, 0, 3), 0.5f}}, 60.0f},
        {"out of range", {{"Far", Vector3(9, 0, 0), 0.5f}}, 60.0f},
    };
    // Each case puts its own enemy on a cleared board and asks both queries with the same
    // arguments, so a difference between the two answers comes from the body alone.
    for (const Case& c : cases)
    {
        PlaceAll(c.m_Enemies);
        Trace("%s: in %s, touching %s", c.m_What,
              Names(LevelDatabase::GetEnemiesInCone(false, origin, east, 5.0f, c.m_Cone)).c_str(),
              Names(LevelDatabase::GetEnemiesTouchingCone(false, origin, east, 5.0f, c.m_Cone)).c_str());
    }

    // The sort flag orders by distance; without it the registry's order stays.
    PlaceAll({{"Far", Vector3(4, 0, 0.5f), 0.5f}, {"Near", Vector3(2, 0, -0.5f), 0.5f}, {"Mid", Vector3(3, 0, 0), 0.5f}});
    // Flat distances are about 4.03, 2.06 and 3, and all three lie well inside the 45 degrees of
    // the half cone, so only the order can differ. The flag is checked off on one query and on
    // with the other.
    Trace("unsorted %s, sorted %s", Names(LevelDatabase::GetEnemiesInCone(false, origin, east, 5.0f, 90.0f)).c_str(),
          Names(LevelDatabase::GetEnemiesTouchingCone(true, origin, east, 5.0f, 90.0f)).c_str());

    // Signed angles: + for an enemy clockwise of the direction seen from above.
    PlaceAll({{"North", Vector3(0, 0, 2), 0.5f}, {"South", Vector3(0, 0, -2), 0.5f}, {"East", Vector3(5, 3, 0), 0.5f}});
    // East stands 3 higher than the ground and 2 above the origin but must still give 0, as the
    // angle is measured flat.
    auto* angles = LevelDatabase::GetEnemyAngles(false, origin, east);
    std::string signedAngles;
    // Rounding to whole degrees keeps float noise, and a possible negative zero, out of the
    // compared text.
    for (int32_t index = 0; index < angles->GetCount(); ++index)
        signedAngles += " " + NameOf((*angles)[index]->nme) + " " + std::to_string(std::lround((*angles)[index]->angle));
    Trace("angles:%s", signedAngles.c_str());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, ConeQueriesTakeBodiesAroundTheOriginTheEdgeAndBodiesReachingIn)
{
    const ArenaRun run = Run(&Cones);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The leading 0 belongs to the trace line: no frame is stepped before the last trace. Moving a
    // StepFrames call ahead of a trace would change these strings.
    const std::vector<std::string> expected = {
        "0 body around the origin: in none, touching Around",
        "0 at the origin: in Centre, touching Centre",
        "0 straight ahead, cone 0: in Ahead, touching Ahead",
        "0 a hair off the axis, cone 0: in none, touching Aside",
        "0 body reaching in: in none, touching Reaching",
        "0 body reaching in on the other side: in none, touching Reaching",
        "0 body beside the cone: in none, touching none",
        "0 out of range: in none, touching none",
        "0 unsorted Far Near Mid, sorted Near Mid Far",
        "0 angles: North -90 South 90 East 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Nearest(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    // D stands 7 up but counts as 2 away, so the distances here are flat ones too.
    const Vector3 point(0, 0, 0);
    // Registry order A..E at distances 5, 1, 4, 2, 3.
    PlaceAll({{"A", Vector3(5, 0, 0), 0.5f},
              {"B", Vector3(0, 0, 1), 0.5f},
              {"C", Vector3(-4, 0, 0), 0.5f},
              {"D", Vector3(0, 7, -2), 0.5f},
              {"E", Vector3(3, 0, 0), 0.5f}});
    // 2 really cuts the list. 5 and 7 ask for as many as there are or more, so nothing is cut and
    // the registry's order stays, A first although it is farthest. 0 gives an empty list.
    for (const int32_t count : {2, 5, 7, 0})
        Trace("nearest %d: %s", count, Names(LevelDatabase::GetNearestEnemies(count, false, point, 10.0f)).c_str());
    // Range counts the body: A at 5 is reached by 4.5 plus its radius.
    Trace("nearest 5 within 3.5: %s", Names(LevelDatabase::GetNearestEnemies(5, false, point, 3.5f)).c_str());
    // Takes neither a count nor a range, so all five come back, sorted: 1, 2, 3, 4, 5 for B D E C
    // A.
    Trace("by distance: %s", Names(LevelDatabase::GetEnemiesByDistance(false, point)).c_str());

    // Starts at a value no distance can have, so the trace shows that the query wrote it. The
    // answer of 0.50 is measured to B's centre (1 - 0.5); its radius isn't taken off.
    float distance = -1.0f;
    EnemyCharacter* nearest = LevelDatabase::FindNearestEnemyTo(Vector3(0, 0, 0.5f), distance);
    Trace("nearest to (0, 0, 0.5): %s at %.2f", NameOf(nearest).c_str(), distance);
    // Enemies are fetched by their place in the list above: index 1 is B, and index 3 further down
    // is D.
    EnemyCharacter* b = (*EntityRegistry::get_Instance()->GetEnemies())[1];
    Trace("nearest other than B: %s", NameOf(LevelDatabase::FindNearestOtherEnemy(b, point)).c_str());
    // D is nearest to B; with its effect, the next nearest to B is E.
    EnemyCharacter* d = (*EntityRegistry::get_Instance()->GetEnemies())[3];
    // From B, D is 3 away and E about 3.16, so skipping D moves the answer to E. Asking for kind 8
    // is the counter-check: an effect of another kind must not rule D out.
    AddEffect(d, 9);
    Trace("nearest to B without effect 9: %s, without effect 8: %s",
          NameOf(LevelDatabase::FindNearestEnemyWithoutEffect(b, 9)).c_str(),
          NameOf(LevelDatabase::FindNearestEnemyWithoutEffect(b, 8)).c_str());

    // Ties keep the earlier enemy; equal angles go to the later one.
    PlaceAll({{"First", Vector3(2, 0, 1), 0.5f}, {"Second", Vector3(2, 0, -1), 0.5f}});
    // Both enemies are about 2.24 away and 26.6 degrees to either side of the direction, so only
    // their order in the registry can decide.
    Trace("tie: nearest %s, smallest angle %s, auto-aim %s", NameOf(LevelDatabase::FindNearestEnemyTo(point)).c_str(),
          NameOf(LevelDatabase::FindSmallestAngleEnemy(point, Vector3(1, 0, 0), 5.0f)).c_str(),
          NameOf(LevelDatabase::FindAutoAimTarget(false, false, 0, 0, 1, 0, 60.0f, 5.0f, 0.1f)).c_str());
    // The same two places in the opposite order. If the answers now go to Second, the choice
    // follows the registry and not the side or the name.
    PlaceAll({{"Second", Vector3(2, 0, -1), 0.5f}, {"First", Vector3(2, 0, 1), 0.5f}});
    Trace("tie reversed: nearest %s, auto-aim %s", NameOf(LevelDatabase::FindNearestEnemyTo(point)).c_str(),
          NameOf(LevelDatabase::FindAutoAimTarget(false, false, 0, 0, 1, 0, 60.0f, 5.0f, 0.1f)).c_str());

    PlaceAll({});
    // Reset, so that the 0.00 in the trace is what the query writes when it finds nobody and not a
    // leftover from the earlier call.
    distance = -1.0f;
    nearest = LevelDatabase::FindNearestEnemyTo(point, distance);
    Trace("empty: nearest %s at %.2f, nearest few %s, smallest angle %s", NameOf(nearest).c_str(), distance,
          Names(LevelDatabase::GetNearestEnemies(3, false, point, 1.0f)).c_str(),
          NameOf(LevelDatabase::FindSmallestAngleEnemy(point, Vector3(1, 0, 0), 5.0f)).c_str());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, NearestQueriesCutOnlyWhenAskedForFewerAndKeepTheEarlierOnTies)
{
    const ArenaRun run = Run(&Nearest);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 nearest 2: B D",
        "0 nearest 5: A B C D E",
        "0 nearest 7: A B C D E",
        "0 nearest 0: none",
        "0 nearest 5 within 3.5: B C D E",
        "0 by distance: B D E C A",
        "0 nearest to (0, 0, 0.5): B at 0.50",
        "0 nearest other than B: D",
        "0 nearest to B without effect 9: E, without effect 8: D",
        "0 tie: nearest First, smallest angle Second, auto-aim First",
        "0 tie reversed: nearest Second, auto-aim Second",
        "0 empty: nearest null at 0.00, nearest few none, smallest angle null",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void RandomPicks(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    PlaceAll({{"A", Vector3(1, 0, 0), 0.5f}, {"B", Vector3(2, 0, 0), 0.5f}, {"C", Vector3(3, 0, 0), 0.5f}});
    auto* enemies = EntityRegistry::get_Instance()->GetEnemies();
    for (int32_t index = 0; index < enemies->GetCount(); ++index)
        AddEffect((*enemies)[index], 4);

    // Every enemy carries the effect: the search gives up on its 50th pick,
    // answering that pick.
    NuvraEngine::Random::set_seed(8);
    // The fifty draws are played through by hand first. Range with whole numbers leaves out its
    // upper end, so (0, 3) gives 0 to 2, the valid indices of three enemies.
    int32_t lastPick = -1;
    for (int i = 0; i < 50; ++i)
        lastPick = NuvraEngine::Random::Range(0, 3);
    // The generator's state after fifty draws serves as a counter: a search that drew more or
    // fewer times would leave a different one.
    const int32_t afterFifty = NuvraEngine::Random::get_seed();
    // Back to the same seed, so the search meets the very draws just played through.
    NuvraEngine::Random::set_seed(8);
    EnemyCharacter* pick = LevelDatabase::GetRandomEnemyWithoutEffect(4);
    Trace("all carry it: the 50th pick %d, after exactly 50 draws %d", pick == (*enemies)[lastPick],
          NuvraEngine::Random::get_seed() == afterFifty);

    // One without it is found and answered.
    EnemyCharacter* free = Place({"Free", Vector3(4, 0, 0), 0.5f});
    // Seeding again makes the search repeatable, so whether it meets Free within its fifty picks
    // doesn't change from run to run.
    NuvraEngine::Random::set_seed(8);
    Trace("one without it: %s", NameOf(LevelDatabase::GetRandomEnemyWithoutEffect(4)).c_str());
    free->effects->list->Clear();

    // Uniform picks reach every enemy.
    std::set<std::string> seen;
    // Forty picks among four miss a given enemy about once in 100,000 runs of independent draws,
    // and since the draws continue from the seed above, the outcome is repeatable.
    for (int i = 0; i < 40; ++i)
        seen.insert(NameOf(LevelDatabase::GetRandomEnemy()));
    std::string reached;
    for (const std::string& name : seen)
        reached += " " + name;
    Trace("random picks reach%s", reached.c_str());

    // Ready targets: with none ready the search gives up after 11 draws.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // "Ready" is only the third target's name at first. None has its flag set until set_IsReady
    // below, so the first search has nothing to find.
    ComboTarget* combos[3];
    for (int i = 0; i < 3; ++i)
    {
        GameObject* target = GameObject::New(NewString(i == 2 ? "Ready" : "Waiting"));
        combos[i] = target->AddComponent<ComboTarget>();
        registry->AddTargetObject(target);
    }
    // Same method as above: play the draws, keep the state, seed again, and compare after the
    // search.
    NuvraEngine::Random::set_seed(13);
    for (int i = 0; i < 11; ++i)
        NuvraEngine::Random::Range(0, 3);
    const int32_t afterEleven = NuvraEngine::Random::get_seed();
    NuvraEngine::Random::set_seed(13);
    // Giving up here means null, unlike the search by effect, which answers its last pick whether
    // it fits or not.
    GameObject* none = LevelDatabase::GetRandomReadyTarget();
    Trace("no target ready: %d, after exactly 11 draws %d", none == nullptr,
          NuvraEngine::Random::get_seed() == afterEleven);
    // Not seeded again: the search goes on from the state after the eleven draws, which is the
    // same in each run.
    combos[2]->set_IsReady(true);
    GameObject* ready = LevelDatabase::GetRandomReadyTarget();
    Trace("one ready: %s", ready != nullptr ? Utf8(ready->get_name()).c_str() : "null");
    registry->get_TargetObjects()->Clear();

    // This is the registry's own list, so clearing it empties the board for the queries below.
    enemies->Clear();
    // With nothing to pick from, the two searches answer null while the plain random pick raises
    // an exception, whose name Raised returns. A caller of GetRandomEnemy needs at least one
    // enemy.
    Trace("empty: ready target %d, without effect %s, random %s", LevelDatabase::GetRandomReadyTarget() == nullptr, NameOf(LevelDatabase::GetRandomEnemyWithoutEffect(4)).c_str(),
          Raised([] { LevelDatabase::GetRandomEnemy(); }).c_str());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, RandomPicksSearchFiftyTimesForAnEnemyWithoutTheEffectAndElevenForAReadyTarget)
{
    const ArenaRun run = Run(&RandomPicks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 all carry it: the 50th pick 1, after exactly 50 draws 1",
        "0 one without it: Free",
        "0 random picks reach A B C Free",
        "0 no target ready: 1, after exactly 11 draws 1",
        "0 one ready: Ready",
        "0 empty: ready target 1, without effect null, random System.ArgumentOutOfRangeException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ClaimsMarkers(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    // The live pool, not a copy: points added here are seen by the claim, and its count shows what
    // the claim took out.
    auto* points = EntityRegistry::get_Instance()->get_TargetPoints();
    Trace("empty pool: %d", LevelDatabase::ClaimNearestMarker(Vector3(0, 0, 0)) == nullptr);

    // A graph over the arena's floor (layer 10), -4 .. 4 around the middle,
    // keeps the points anchored on it through the pool's pruning.
    InactivePathCore({FloorGrid(Vector3(0, 0, 0))})->get_gameObject()->SetActive(true);
    // The graph's core was switched on just above and gets a frame before the first claim. This is
    // also why the later trace lines start with 1.
    arena.StepFrames(1);

    // Adds a point to the end of the pool. The anchor carries the name and the position, and the
    // returned pointer lets the trace check identity, not just the name.
    const auto makePoint = [&](const char* name, Vector3 position) {
        GameObject* anchor = GameObject::New(NewString(name));
        anchor->get_transform()->set_position(position);
        TargetPoint* point = Nuvra::Vorpex::New<TargetPoint>();
        point->anchor = anchor->get_transform();
        points->Add(point);
        return point;
    };
    // Far goes in first on purpose: a claim that simply took the first point would be seen, and
    // its place at index 0 shows that the rest of the pool keeps its order.
    TargetPoint* far = makePoint("Far", Vector3(3.5f, 0, 0));
    // Near and Tied are both about 1.41 from the middle. Near was added earlier, so it wins the
    // tie.
    TargetPoint* near = makePoint("Near", Vector3(1, 0, 1));
    makePoint("Tied", Vector3(-1, 0, 1));
    // Nearest of all, but lifted off the graph: the pruning drops it first.
    makePoint("Lifted", Vector3(0, 0.9f, 0));
    // Four points go in and two are left: Lifted is pruned and Near is claimed, leaving Far and
    // Tied.
    TargetPoint* claimed = LevelDatabase::ClaimNearestMarker(Vector3(0, 0, 0));
    Trace("claimed near %d, left %d, far kept %d", claimed == near, points->GetCount(), (*points)[0] == far);
    // The same question again: with Near gone, Tied at 1.41 beats Far at 3.5, which stays as the
    // last one. A claim that left its point in the pool would answer Near twice.
    claimed = LevelDatabase::ClaimNearestMarker(Vector3(0, 0, 0));
    Trace("then %s, left %d", claimed != nullptr ? Utf8(claimed->anchor->get_gameObject()->get_name()).c_str() : "null",
          points->GetCount());
}

TEST_F(CoreArenaTest, TheNearestTargetPointIsClaimedAndTakenOutOfThePool)
{
    const ArenaRun run = Run(&ClaimsMarkers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 empty pool: 1",
        "1 claimed near 1, left 2, far kept 1",
        "1 then Tied, left 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
