// Six stand-in enemies die one after another in the arena on level 2 and
// leave the test content's remains prefab (a root with three loose rigid
// parts) where they stood. The trace follows each corpse: when it
// registers, comes to rest and freezes, when the sixth retires the oldest
// under a cap of five, the retired one sinking and finishing, and the
// level object it leaves. Two runs with one seed give one trace, which is
// compared with the golden list in RemainsArenaGolden.txt beside this file.
//
// To write the list anew after a change of the remains or the arena, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='RemainsArenaGolden*'
//
// and read its diff before committing it.

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/GoldenList.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/HitData.h"
#include "Game/Core/Registry/MarkerRecord.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

class RemainsArenaGoldenTests : public CoreArenaTest
{
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Combat/RemainsArenaGolden.txt";
constexpr int kEnemyCount = 6;
// Frames between two deaths, and after the last.
constexpr int kDeathInterval = 30;
constexpr int kAfterLast = 300;

// What the trace last said of each corpse, so it speaks only of changes.
struct Seen
{
    bool m_Registered = false;
    bool m_Settled = false;
    bool m_Retired = false;
    bool m_Sinking = false;
    bool m_Gone = false;
    float m_RestHeight = 0.0f;
};

// Kept where the collector sees them across frames.
Obj<EnemyRemains> s_Corpses[kEnemyCount];
Seen s_Seen[kEnemyCount];
int s_CorpseCount = 0;

float RootHeight(EnemyRemains* remains) { return remains->get_BodyRoot()->get_position().y; }

// The registry's newest remains that no corpse slot holds yet.
void CollectNewCorpses()
{
    EntityRegistry::ObjectList* listed = EntityRegistry::get_Instance()->limitedObjects;
    for (int32_t at = 0; at < listed->GetCount() && s_CorpseCount < kEnemyCount; ++at)
    {
        EnemyRemains* remains = (*listed)[at]->GetComponent<EnemyRemains>();
        bool known = false;
        for (int slot = 0; slot < s_CorpseCount; ++slot)
            known = known || s_Corpses[slot].Get() == remains;
        if (!known)
            s_Corpses[s_CorpseCount++] = remains;
    }
}

void TraceChanges()
{
    CollectNewCorpses();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    for (int at = 0; at < s_CorpseCount; ++at)
    {
        Seen& seen = s_Seen[at];
        Obj<EnemyRemains> corpse = s_Corpses[at];
        if (seen.m_Gone)
            continue;
        if (!corpse)
        {
            seen.m_Gone = true;
            MarkerRecord* record = nullptr;
            for (int32_t r = 0; r < registry->markerRecords->GetCount(); ++r)
            {
                if ((*registry->markerRecords)[r]->target == corpse.Get())
                    record = (*registry->markerRecords)[r];
            }
            const bool linked = record != nullptr && Obj<NuvraEngine::Component>(record->secondObject);
            Trace("corpse %d finished, level object %s", at + 1,
                  linked ? Point(record->secondObject->get_transform()->get_position()).c_str() : "none");
            continue;
        }
        if (!seen.m_Registered)
        {
            seen.m_Registered = true;
            Trace("corpse %d registered at %s: listed %d, target points %d", at + 1,
                  Point(corpse->get_transform()->get_position()).c_str(), registry->limitedObjects->GetCount(),
                  registry->get_TargetPoints()->GetCount());
        }
        if (corpse->get_Settled() && !seen.m_Settled)
        {
            seen.m_Settled = true;
            seen.m_RestHeight = RootHeight(corpse.Get());
            Trace("corpse %d rests and freezes: root at %.2f, torso kinematic %d", at + 1, seen.m_RestHeight,
                  (*corpse->bodies)[0]->get_isKinematic());
        }
        if (corpse->get_SinkRequested() && !seen.m_Retired)
        {
            seen.m_Retired = true;
            Trace("corpse %d retired by the cap: listed %d", at + 1, registry->limitedObjects->GetCount());
        }
        if (seen.m_Retired && !seen.m_Sinking && RootHeight(corpse.Get()) < seen.m_RestHeight - 0.005f)
        {
            seen.m_Sinking = true;
            Trace("corpse %d sinks: root at %.2f", at + 1, RootHeight(corpse.Get()));
        }
    }
}

void StepTracing(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        TraceChanges();
    }
}

void SixDeaths(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(20261220);
    GameFlowController::set_CurrentLevel(2);
    Obj<GameObject> balance = GameObject::New(Nuvra::Vorpex::NewString("Balance"));
    balance->AddComponent<BalanceSettings>()->RemainsCap = 5;
    PlaceArenaGrid();
    arena.StepFrames(1);

    static Obj<GameObject> corpse;
    corpse = LoadPrefab("Combat/Remains");
    arena.Expect(static_cast<bool>(corpse), "the remains prefab loads");
    for (int at = 0; at < kEnemyCount; ++at)
    {
        const std::string name = "Stand-in " + std::to_string(at + 1);
        EnemyCharacter* enemy = Spawn(name.c_str(), [at](EnemyCharacter* e) {
            e->get_transform()->set_position(Vector3(at * 2.5f - 6.2f, 1.0f, 2.3f));
            e->death->spawnCorpse = true;
            e->death->corpsePrefab = corpse.Get();
        });
        enemy->Die(false, HitData{});
        Trace("%s dies: registered enemies %d", name.c_str(), EnemyCount());
        StepTracing(arena, kDeathInterval);
    }
    StepTracing(arena, kAfterLast);
    Trace("after: listed %d, pinned %d", EntityRegistry::get_Instance()->limitedObjects->GetCount(),
          EnemyRemains::get_PinnedCount());
}

TEST_F(RemainsArenaGoldenTests, SixDeathsLeaveRemainsThatRestFreezeAndRetireTheOldestUnderTheCapAsTheGoldenListSays)
{
    const ArenaRun first = Run(&SixDeaths);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ScenarioLog(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    const ArenaRun second = Run(&SixDeaths);
    EXPECT_EQ(first.m_Trace, second.m_Trace) << "two runs with one seed told two stories";

    ExpectGoldenList(kGoldenPath,
                     "# The remains arena's golden trace (\"<frame> <line>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see RemainsArenaGoldenTests.cpp.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
