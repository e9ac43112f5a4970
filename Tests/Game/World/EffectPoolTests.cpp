// The effect pool on the arena: the three groups and how a prefab finds its
// pool, the timing of returns and spawn hooks on fixed 1/60 s frames, reuse
// of the oldest free copy and the copies that must not be reused (destroyed,
// no longer pooled, returned twice, orphaned by a clear), the level's
// pre-warm, and the start-up and switch cases.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/GameCamera.h"
#include "Game/World/Pool/Collectible.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// A marker that writes each pool hook into the trace with its object's name.
class TracedMarker : public Collectible
{
    VORPEX_CLASS(TracedMarker, Collectible)
public:
    void OnReturnedToPool() override { Record("returned"); }
    void OnTakenFromPool() override { Record("taken"); }
    void OnTakenFromPoolLate() override { Record("taken late"); }

private:
    // The name is read when the hook runs, so a copy renamed after its spawn is traced under the
    // new name, as with "half returned".
    void Record(const char* hook) { Trace("%s %s", Utf8(get_gameObject()->get_name()).c_str(), hook); }
};

// Calls SpawnAt without a transform in its first update, then traces that
// the frames go on.
class SpawnAtCaller : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SpawnAtCaller, NuvraEngine::ScriptBehaviour)
public:
    void Update()
    {
        // The counter goes up before SpawnAt is called. When the null transform raises, the
        // exception leaves this update with frames already at 1, so the next update takes the
        // other branch instead of raising again.
        if (frames++ == 0)
        {
            EffectSpawner::get_Instance()->SpawnAt(prefab, nullptr, false, 0.0f);
            Trace("SpawnAt returned");
        }
        else
        {
            Trace("frame goes on");
        }
    }

    // Assigned after AddComponent, so it must be set before the first frame runs the update.
    NuvraEngine::GameObject* prefab;
    int32_t frames;
};
} // namespace Game::Testing

// No fields or methods are listed, because the hooks are overrides of Collectible's virtual
// methods.
VORPEX_BEGIN_CLASS(Game::Testing::TracedMarker, "Game", "PoolTracedMarker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::SpawnAtCaller, "Game", "PoolSpawnAtCaller", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(frames, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

// Each pool scenario needs both script classes, whether or not it uses them, so the fixture passes
// this function along with every scenario it runs.
void RegisterPoolScripts()
{
    RegisterArenaScripts();
    TracedMarker::VorpexClass();
    SpawnAtCaller::VorpexClass();
}

class EffectPoolTests : public CoreArenaTest
{
protected:
    static ArenaRun RunPool(GameArena::Scenario scenario) { return Run(scenario, &RegisterPoolScripts); }
};

// Initialised at program start, before a scenario runs, so the call must not depend on a running
// engine.
const Quaternion kIdentity = Quaternion::get_identity();

// Gives the live spawner as a raw pointer through Obj's arrow operator. The main scene scenario
// keeps the Obj instead, because it has to test for a missing spawner first.
EffectSpawner* Pool()
{
    return Obj<EffectSpawner>(EffectSpawner::get_Instance()).operator->();
}

// A prefab made in the scene, with the tracing marker when asked.
GameObject* Template(const char* name, bool traced = false)
{
    GameObject* object = GameObject::New(NewString(name));
    if (traced)
        object->AddComponent<TracedMarker>();
    return object;
}

// Returns the loaded asset itself, not a copy in the scene. Spawning clones it, and it must
// outlive a clear of the pools.
GameObject* LoadPrefab(const char* path)
{
    return NuvraEngine::Resources::Load<GameObject>(NewString(path));
}

// Returns -1 when the group has no queue at that index, which keeps a missing pool apart from an
// empty one with 0. Only the upper bound is checked, so the index must not be negative.
int32_t Free(EffectSpawner::QueueList* queues, int32_t index)
{
    return index < queues->GetCount() ? (*queues)[index]->GetCount() : -1;
}

// Finds derived markers such as TracedMarker too. The result is null for a plain clone, so callers
// that read the marker directly must know that the copy has one.
Collectible* Marker(GameObject* copy)
{
    return copy->GetComponent<Collectible>();
}

// Gives 0 for null and also for a destroyed object whose pointer is still held, which lets the
// scenarios ask about copies after a clear or a despawn.
int Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object) ? 1 : 0;
}

std::string Parent(GameObject* copy)
{
    Transform* parent = copy->get_transform()->get_parent();
    return parent == nullptr ? "none" : Utf8(parent->get_gameObject()->get_name());
}

// --- Groups and lookup ------------------------------------------------------

GameObject* s_Spark;
GameObject* s_Plain;
// The effect copy of the cube that is returned through the drop group by mistake on purpose.
GameObject* s_WrongGroup;
GameObject* s_Flying;
GameObject* s_Cube;

// Walks one arena through the drop, projectile and effect groups. The scene starts with one entry
// in each group, at index 0, so entries added here begin at index 1. Everything up to the clear
// happens in frame 0, and a single step at the end lets destroyed objects disappear before they
// are counted.
void GroupsAndLookup(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    EffectSpawner* pool = Pool();
    const Vector3 here(1, 2, 3);

    s_Spark = pool->Spawn(Template("spark"), nullptr, here, kIdentity, 0);
    const int32_t sparkIndex = Marker(s_Spark)->get_PoolIndex();
    Trace("spawn unconfigured: effect entries %d, index %d runtime %d pooled %d", pool->effectPools->GetCount(),
          sparkIndex, (*pool->effectPools)[sparkIndex]->addedAtRuntime, Marker(s_Spark)->get_IsPooled());
    // With false and a delay of 0 the return is done inside the call: the copy is inactive and
    // queued without a frame step.
    pool->Despawn(s_Spark, false, 0);
    Trace("spark returned: free %d active %d", Free(pool->effectQueues, sparkIndex), s_Spark->get_activeSelf());

    // An unknown drop prefab gets an entry as well, but one not flagged as added at run time. That
    // is why the coin's entry outlives the clear below while the spark's does not.
    GameObject* coin = pool->SpawnDrop(Template("coin"), nullptr, here, kIdentity);
    const int32_t coinIndex = Marker(coin)->get_PoolIndex();
    Trace("drop unconfigured: drop entries %d, index %d runtime %d", pool->dropPools->GetCount(), coinIndex,
          (*pool->dropPools)[coinIndex]->addedAtRuntime);
    pool->DespawnDrop(coin, false);

    // The projectile group adds no entry for an unknown prefab. The caller gets a bare clone with
    // no marker and no parent, and the entry count stays at 1.
    s_Plain = pool->InstantiatePooled(Template("bolt"), here, kIdentity);
    Trace("no projectile pool: marker %d parent %s projectile entries %d", Alive(Marker(s_Plain)),
          Parent(s_Plain).c_str(), pool->projectilePools->GetCount());
    // It carries no marker, so it cannot be queued: despawning destroys it.
    pool->DespawnProjectile(s_Plain, false);

    // The cube has a configured drop pool (index 0); as an effect it gets a
    // run-time entry of its own.
    s_Cube = LoadPrefab("Pool/Cube");
    GameObject* dropCube = pool->SpawnDrop(s_Cube, nullptr, here, kIdentity);
    // The effect group already holds its configured entry at 0 and the spark at 1, so the cube's
    // new entry gets index 2, although the drop group has the same prefab at 0.
    GameObject* effectCube = pool->Spawn(s_Cube, nullptr, here, kIdentity, 0);
    const int32_t effectCubeIndex = Marker(effectCube)->get_PoolIndex();
    Trace("cube: drop index %d, effect index %d", Marker(dropCube)->get_PoolIndex(), effectCubeIndex);
    pool->DespawnDrop(dropCube, false);
    pool->Despawn(effectCube, false, 0);
    Trace("cube free: drop %d effect %d", Free(pool->dropQueues, 0), Free(pool->effectQueues, effectCubeIndex));
    // Both takes stand in one argument list, whose evaluation order is not fixed. They touch
    // different groups, so either order gives the same result. Afterwards both queues are empty
    // again.
    Trace("retaken from its own group: drop %d effect %d",
          pool->SpawnDrop(s_Cube, nullptr, here, kIdentity) == dropCube,
          pool->Spawn(s_Cube, nullptr, here, kIdentity, 0) == effectCube);
    // An effect copy handed to the drop group has no entry there.
    s_WrongGroup = effectCube;
    // The copy's marker says index 2, while the drop group has indexes 0 and 1 only. The copy is
    // not queued, and the last line finds it destroyed.
    pool->DespawnDrop(effectCube, false);
    Trace("effect cube into the drop group: drop free %d", Free(pool->dropQueues, 0));

    s_Flying = GameObject::New(NewString("flying"));
    // Registered as a projectile without coming from a pool, to show that the clear reaches such
    // objects too.
    EntityRegistry::get_Instance()->AddProjectileObject(s_Flying);
    // Of the three effect entries the spark's and the cube's were added at run time and go,
    // leaving 1. Both drop entries stay, with the coin's queue emptied.
    pool->ClearAllPools();
    Trace("cleared: effect entries %d, drop entries %d, coin entry runtime %d free %d", pool->effectPools->GetCount(),
          pool->dropPools->GetCount(), (*pool->dropPools)[coinIndex]->addedAtRuntime, Free(pool->dropQueues, coinIndex));
    // The alive checks wait for one frame, so that destruction put off to the end of the frame has
    // happened.
    arena.StepFrames(1);
    Trace("alive: spark %d, plain clone %d, wrong-group cube %d, flying projectile %d, cube prefab %d", Alive(s_Spark),
          Alive(s_Plain), Alive(s_WrongGroup), Alive(s_Flying), Alive(s_Cube));
}

TEST_F(EffectPoolTests, GroupsNeverMixAndEachFindsOrAddsItsPoolAsItsOwnRules)
{
    const ArenaRun run = RunPool(&GroupsAndLookup);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 spawn unconfigured: effect entries 2, index 1 runtime 1 pooled 1",
        "0 spark returned: free 1 active 0",
        "0 drop unconfigured: drop entries 2, index 1 runtime 0",
        "0 no projectile pool: marker 0 parent none projectile entries 1",
        "0 cube: drop index 0, effect index 2",
        "0 cube free: drop 1 effect 1",
        "0 retaken from its own group: drop 1 effect 1",
        "0 effect cube into the drop group: drop free 0",
        "0 cleared: effect entries 1, drop entries 2, coin entry runtime 0 free 0",
        "1 alive: spark 0, plain clone 0, wrong-group cube 0, flying projectile 0, cube prefab 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Timing and hooks ---------------------------------------------------------

GameObject* s_Forever;
GameObject* s_HalfSecond;
GameObject* s_Quiet;
GameObject* s_Loud;

// Spawns one copy through each group with tracing markers, so the order of the hook lines between
// the scenario's own lines shows when each hook runs. Later it compares a timed return, a lifetime
// of 0 and the two kinds of despawn.
void TimingAndHooks(GameArena& arena)
{
    EffectSpawner* pool = Pool();
    const Vector3 here(0, 0, 0);
    PoolEntry* shots = Nuvra::Vorpex::New<PoolEntry>();
    shots->prefab = Template("shot", true);
    // AddPool gives the group an entry and its queue together. Without this entry
    // InstantiatePooled would return a plain clone that is not pooled.
    EffectSpawner::AddPool(pool->projectilePools, pool->projectileQueues, shots);

    Trace("spawning");
    pool->SpawnDrop(Template("drop", true), nullptr, here, kIdentity);
    pool->InstantiatePooled(shots->prefab, here, kIdentity);
    GameObject* fx = Template("fx", true);
    // A lifetime of 0 means no timed return. This copy also shares its pool with the half-second
    // one, so it shows that the return picks out a single copy.
    s_Forever = pool->Spawn(fx, nullptr, here, kIdentity, 0);
    s_HalfSecond = pool->Spawn(fx, nullptr, here, kIdentity, 0.5f);
    s_HalfSecond->set_name(NewString("half"));
    const int32_t fxIndex = Marker(s_HalfSecond)->get_PoolIndex();
    Trace("spawned");
    // Half a second at 60 frames a second is 30 frames, well inside the limit of 40. The limit
    // ends the loop if the copy never comes back, and the test then fails on the trace instead of
    // hanging.
    for (int frame = 0; frame < 40 && s_HalfSecond->get_activeSelf(); ++frame)
        arena.StepFrames(1);
    Trace("half inactive, free %d", Free(pool->effectQueues, fxIndex));
    arena.StepFrames(20);
    Trace("lifetime 0 still out: active %d", s_Forever->get_activeSelf());

    // The free half-second copy is taken again here and renamed, while the next spawn has to make
    // a new one. Neither take writes a "taken" line, so effects get no spawn hooks on reuse
    // either.
    s_Quiet = pool->Spawn(fx, nullptr, here, kIdentity, 0);
    s_Quiet->set_name(NewString("quiet"));
    s_Loud = pool->Spawn(fx, nullptr, here, kIdentity, 0);
    s_Loud->set_name(NewString("loud"));
    // The flag picks the kind of return. With true the copy stays active for now, is off a frame
    // later and writes no "returned" line; with false the hook runs and the copy is off at once.
    pool->Despawn(s_Quiet, true, 0);
    pool->Despawn(s_Loud, false, 0);
    Trace("despawned: quiet active %d, loud active %d", s_Quiet->get_activeSelf(), s_Loud->get_activeSelf());
    arena.StepFrames(1);
    Trace("quiet active %d", s_Quiet->get_activeSelf());
}

TEST_F(EffectPoolTests, ReturnsKeepTheirFramesAndOnlyDropsAndProjectilesGetTheSpawnHooks)
{
    const ArenaRun run = RunPool(&TimingAndHooks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The "taken" lines come from inside the spawn calls. The "taken late" lines follow "spawned"
    // with the frame number still 0, so they run during the first step and not in the spawn.
    const std::vector<std::string> expected = {
        "0 spawning",
        "0 drop(Clone) taken",
        "0 shot(Clone) taken",
        "0 spawned",
        "0 drop(Clone) taken late",
        "0 shot(Clone) taken late",
        // Spawned ahead of frame 0, so half a second ends in frame 30; the
        // scenario looks after that frame.
        "30 half returned",
        "31 half inactive, free 1",
        "51 lifetime 0 still out: active 1",
        "51 loud returned",
        "51 despawned: quiet active 1, loud active 0",
        "52 quiet active 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Reuse --------------------------------------------------------------------

GameObject* s_Puff;
GameObject* s_Copies[3];
GameObject* s_Twice;
GameObject* s_Pending;
GameObject* s_Unpooled;
GameObject* s_Orphan;
GameObject* s_Other;
GameObject* s_Holder;

// Follows copies of one prefab through queueing, taking and clearing. The names given to them
// identify the copies in the trace, since new clones are all called "puff(Clone)".
void Reuse(GameArena& arena)
{
    EffectSpawner* pool = Pool();
    s_Puff = Template("puff");
    // Taken by reference, so the loop fills the array itself. The three copies are out at the same
    // time, which forces three separate clones.
    for (GameObject*& copy : s_Copies)
        copy = pool->Spawn(s_Puff, nullptr, Vector3(0, 0, 0), kIdentity, 0);
    const int32_t index = Marker(s_Copies[0])->get_PoolIndex();
    for (int which : {0, 1, 2})
        s_Copies[which]->set_name(NewString(("copy" + std::to_string(which)).c_str()));
    // Returned in the order 0, 1, 2, which makes copy0 the oldest in the queue.
    for (GameObject* copy : s_Copies)
        pool->Despawn(copy, false, 0);
    // The oldest free copy is destroyed while queued: the take skips it.
    NuvraEngine::Object::DestroyImmediate(s_Copies[0]);
    s_Holder = GameObject::New(NewString("holder"));
    GameObject* first = pool->Spawn(s_Puff, s_Holder->get_transform(), Vector3(5, 6, 7), kIdentity, 0);
    const Vector3 at = first->get_transform()->get_position();
    Trace("take: %s at (%g, %g, %g) under %s active %d", Utf8(first->get_name()).c_str(), at.x, at.y, at.z,
          Parent(first).c_str(), first->get_activeSelf());
    // A null parent puts the copy under the pool's own object. The free count is then 0, not 1, so
    // the destroyed copy0 has left the queue as well.
    GameObject* second = pool->Spawn(s_Puff, nullptr, Vector3(0, 0, 0), kIdentity, 0);
    Trace("take: %s under %s, free %d", Utf8(second->get_name()).c_str(), Parent(second).c_str(),
          Free(pool->effectQueues, index));

    // Two pending returns of one copy queue it once.
    s_Twice = first;
    pool->Despawn(s_Twice, false, 0.1f);
    pool->Despawn(s_Twice, false, 0.1f);
    // A copy destroyed while its return is pending.
    s_Pending = second;
    pool->Despawn(s_Pending, false, 0.05f);
    // The return is still due after 0.05 s and then finds a destroyed copy. It must neither queue
    // it nor log an error, as the test expects an empty log.
    NuvraEngine::Object::DestroyImmediate(s_Pending);
    // A copy its owner no longer calls pooled.
    s_Unpooled = pool->Spawn(s_Puff, nullptr, Vector3(0, 0, 0), kIdentity, 0);
    // The queue is empty at this point, so this is a new clone. With the flag off, despawning
    // destroys it instead of queueing it.
    Marker(s_Unpooled)->set_IsPooled(false);
    pool->Despawn(s_Unpooled, false, 0);
    // Ten frames are about 0.17 s, enough for the returns due after 0.05 s and 0.1 s.
    arena.StepFrames(10);
    Trace("after returns: free %d, unpooled alive %d", Free(pool->effectQueues, index), Alive(s_Unpooled));
    GameObject* again = pool->Spawn(s_Puff, nullptr, Vector3(0, 0, 0), kIdentity, 0);
    // The second take shows whether copy1 was queued twice: it would come out again here, whereas
    // a new "puff(Clone)" means it was queued once.
    GameObject* fresh = pool->Spawn(s_Puff, nullptr, Vector3(0, 0, 0), kIdentity, 0);
    Trace("takes: %s then %s", Utf8(again->get_name()).c_str(), Utf8(fresh->get_name()).c_str());

    // Out of its pool while a clear removes the run-time entry; another
    // prefab's entry then takes the same index.
    s_Orphan = again;
    pool->ClearAllPools();
    s_Other = pool->Spawn(Template("other"), nullptr, Vector3(0, 0, 0), kIdentity, 0);
    const int32_t otherIndex = Marker(s_Other)->get_PoolIndex();
    Trace("other takes index %d (orphan had %d)", otherIndex, Marker(s_Orphan)->get_PoolIndex());
    // The orphan's marker still holds index 1, which now belongs to the other prefab. A matching
    // index is therefore not enough to queue a copy; this one is destroyed instead, and the other
    // pool's free count stays 0.
    pool->Despawn(s_Orphan, false, 0);
    Trace("orphan returned: other's free %d", Free(pool->effectQueues, otherIndex));
    arena.StepFrames(1);
    Trace("orphan alive %d", Alive(s_Orphan));
}

TEST_F(EffectPoolTests, TakesReuseTheOldestLiveCopyAndNoCopyIsQueuedTwiceOrIntoAnotherPool)
{
    const ArenaRun run = RunPool(&Reuse);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 take: copy1 at (5, 6, 7) under holder active 1",
        "0 take: copy2 under Effect Pool, free 0",
        "10 after returns: free 1, unpooled alive 0",
        "10 takes: copy1 then puff(Clone)",
        "10 other takes index 1 (orphan had 1)",
        "10 orphan returned: other's free 0",
        "11 orphan alive 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Pre-warm -------------------------------------------------------------------

void Describe(const char* group, EffectSpawner::EntryList* entries, EffectSpawner::QueueList* queues)
{
    for (int32_t index = 0; index < entries->GetCount(); ++index)
    {
        EffectSpawner::CopyQueue* queue = (*queues)[index];
        int far = 0;
        for (int32_t at = 0; at < queue->GetCount(); ++at)
        {
            GameObject* copy = queue->At(at);
            const Vector3 position = copy->get_transform()->get_position();
            // The combined condition adds 1 or 0. The marker is read last, only for copies that
            // are inactive and at the right place.
            far += !copy->get_activeSelf() && position == Vector3(kPrewarmX, kPrewarmY, kPrewarmZ) &&
                   Marker(copy)->get_IsPooled();
        }
        Trace("%s %s level %d: free %d, far inactive %d", group, Utf8((*entries)[index]->prefab->get_name()).c_str(),
              (*entries)[index]->level, queue->GetCount(), far);
    }
}

// Fills the groups with entries of different levels and some leftovers, then pre-warms for level 3
// and for level 2. Chest and glow carry tracing markers, so a pool hook run by the pre-warm would
// appear as an extra trace line.
void Prewarm(GameArena& arena)
{
    EffectSpawner* pool = Pool();
    auto add = [](EffectSpawner::EntryList* entries, EffectSpawner::QueueList* queues, GameObject* prefab,
                  int32_t count, int32_t level)
    {
        PoolEntry* entry = Nuvra::Vorpex::New<PoolEntry>();
        entry->prefab = prefab;
        entry->count = count;
        entry->level = level;
        EffectSpawner::AddPool(entries, queues, entry);
    };
    // The chest has count 2 at level 3, the glow count 4 at level 2, so each pre-warm should fill
    // one and leave the other empty.
    add(pool->dropPools, pool->dropQueues, Template("chest", true), 2, 3);
    add(pool->effectPools, pool->effectQueues, Template("glow", true), 4, 2);
    // A free copy from before, and a run-time entry: the pre-warm starts clean.
    GameObject* sphere = LoadPrefab("Pool/Sphere");
    // Leaves one sphere in the queue. The pre-warm must not add to it: the expected count is 3,
    // where keeping the old copy would give 4.
    pool->DespawnProjectile(pool->InstantiatePooled(sphere, Vector3(0, 0, 0), kIdentity), false);
    // Added after the glow, so the glow keeps index 1, which the last trace relies on. The spark's
    // run-time entry is gone from the list described below.
    pool->Spawn(Template("spark"), nullptr, Vector3(0, 0, 0), kIdentity, 0);
    // Entries of level 0 are filled along with those of the requested level, so the cube and the
    // quad get their copies here beside the chest and the sphere.
    pool->Prewarm(3);
    Trace("prewarm 3");
    arena.StepFrames(1);
    Describe("drop", pool->dropPools, pool->dropQueues);
    Describe("projectile", pool->projectilePools, pool->projectileQueues);
    Describe("effect", pool->effectPools, pool->effectQueues);
    // A second pre-warm replaces the first one's result: the level 3 sphere drops to 0 and the
    // level 2 glow rises to 4.
    pool->Prewarm(2);
    arena.StepFrames(1);
    Trace("prewarm 2: sphere free %d, glow free %d", Free(pool->projectileQueues, 0), Free(pool->effectQueues, 1));
}

TEST_F(EffectPoolTests, PrewarmLeavesExactlyEachLevelsCountFarAwayWithoutTheReturnHook)
{
    const ArenaRun run = RunPool(&Prewarm);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 prewarm 3",
        "1 drop Pool Cube level 0: free 2, far inactive 2",
        "1 drop chest level 3: free 2, far inactive 2",
        "1 projectile Pool Sphere level 3: free 3, far inactive 3",
        "1 effect Pool Quad level 0: free 1, far inactive 1",
        "1 effect glow level 2: free 0, far inactive 0",
        "2 prewarm 2: sphere free 0, glow free 4",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Start-up and switches --------------------------------------------------------

GameObject* s_Second;

// Starts with a duplicate spawner, then tries the effects switch with no overlay, switched on and
// switched off, and ends with missing arguments. The calls that log or raise come last, which
// fixes the order of the two log entries.
void StartUpAndSwitches(GameArena& arena)
{
    FakeServices fakes;
    // Taken before the second spawner is added, so the comparison below can tell whether the
    // instance was replaced.
    EffectSpawner* first = Pool();
    s_Second = GameObject::New(NewString("second pool"));
    s_Second->AddComponent<EffectSpawner>();
    // After this frame the duplicate component is gone, but its object stays and serves as the
    // parent transform further down.
    arena.StepFrames(1);
    Trace("instance is the first %d, second object alive %d with spawner %d", EffectSpawner::get_Instance() == first,
          Alive(s_Second), Alive(s_Second->GetComponent<EffectSpawner>()));

    GameObject* quad = LoadPrefab("Pool/Quad");
    // No debug overlay has been added yet, so a missing overlay must count as effects being
    // allowed.
    Trace("no overlay: spawn %d", Alive(first->Spawn(quad, nullptr, Vector3(0, 0, 0), kIdentity, 0)));
    GameObject* core = MakeCore({});
    GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    core->AddComponent<DebugOverlay>()->effectsOff = true;
    // The switch stops both ways of spawning an effect, while drops and projectiles still come
    // out.
    Trace("effects off: spawn %d spawnAt %d drop %d projectile %d",
          Alive(first->Spawn(quad, nullptr, Vector3(0, 0, 0), kIdentity, 0)),
          Alive(first->SpawnAt(quad, s_Second->get_transform(), true, 0)),
          Alive(first->SpawnDrop(LoadPrefab("Pool/Cube"), nullptr, Vector3(0, 0, 0), kIdentity)),
          Alive(first->InstantiatePooled(LoadPrefab("Pool/Sphere"), Vector3(0, 0, 0), kIdentity)));
    DebugOverlay::get_Instance()->effectsOff = false;
    GameObject* placed = first->SpawnAt(quad, s_Second->get_transform(), true, 0);
    Trace("effects on: spawnAt under %s", Parent(placed).c_str());
    // The two calls without a prefab return without raising and together leave a single error in
    // the log.
    Trace("no prefab: spawn %d", Alive(first->Spawn(nullptr, nullptr, Vector3(0, 0, 0), kIdentity, 0)));
    first->InstantiatePooled(nullptr, Vector3(0, 0, 0), kIdentity);
    s_Second->AddComponent<SpawnAtCaller>()->prefab = quad;
    // In the first frame the caller's update raises, in the second it traces "frame goes on".
    arena.StepFrames(2);
}

TEST_F(EffectPoolTests, ASecondSpawnerGoesQuietlyAndTheSwitchStopsOnlyEffects)
{
    const ArenaRun run = RunPool(&StartUpAndSwitches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    // The duplicate goes with a warning (this log holds errors only); the
    // missing prefab's error; SpawnAt without a transform stops its
    // caller's update only.
    EXPECT_EQ(log[0].rfind("1 error ", 0), 0u) << log[0];
    // The frame number is 1, the caller's first update. No "SpawnAt returned" line is expected in
    // the trace, because the exception leaves the update before it.
    EXPECT_EQ(log[1], "1 exception NullReferenceException");
    const std::vector<std::string> expected = {
        "1 instance is the first 1, second object alive 1 with spawner 0",
        "1 no overlay: spawn 1",
        "1 effects off: spawn 0 spawnAt 0 drop 1 projectile 1",
        "1 effects on: spawnAt under second pool",
        "1 no prefab: spawn 0",
        "2 frame goes on",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The game's own main scene: its persistent spawner is the live instance,
// with empty lists for the run generator to fill.
class EffectPoolMainSceneTests : public ::testing::Test
{
protected:
    // The bundle is built once for the whole suite and owned by the static pointer until the suite
    // is torn down.
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, "pool-main"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    // A failed build stops each test here, before it would run the arena on content that is not
    // there.
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the game's content"; }

    inline static ArenaBundle* s_Bundle = nullptr;
};

void MainScenePool(GameArena& arena)
{
    arena.StepFrames(1);
    // Held as Obj so that a missing spawner can be tested. In that case the scenario traces one
    // line and returns, and the test fails on a readable trace instead of a null access.
    Obj<EffectSpawner> pool = EffectSpawner::get_Instance();
    if (!pool)
    {
        Trace("no spawner");
        return;
    }
    Trace("spawner on %s: entries %d %d %d, queues %d %d %d", Utf8(pool->get_gameObject()->get_name()).c_str(),
          pool->dropPools->GetCount(), pool->projectilePools->GetCount(), pool->effectPools->GetCount(),
          pool->dropQueues->GetCount(), pool->projectileQueues->GetCount(), pool->effectQueues->GetCount());
}

TEST_F(EffectPoolMainSceneTests, TheMainSceneHoldsTheLiveSpawnerWithEmptyLists)
{
    // Runs on this fixture's own bundle and without registering extra scripts, so the scene is
    // used with the classes it brings itself.
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &MainScenePool);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"1 spawner on Effect Pool: entries 0 0 0, queues 0 0 0"};
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
