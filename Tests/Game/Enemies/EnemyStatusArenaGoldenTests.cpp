// The "stunned boss" arena scenario: the test content's boss with its own
// gauge, live in the arena, receives three stuns and then a slow, each
// created as its creator does (the tuned duration times the boss's factor,
// read just before the registration). The trace lists every effect that
// starts or ends with its frame, the factor each creation read, and every
// 10 frames the boss's spin speed, head icons and resistance; it runs on
// until the boss's resistance comes back after five quiet seconds. The run
// is made twice; both traces must be the same and equal to the golden list
// in EnemyStatusArenaGolden.txt beside this file.
//
// To write the list anew after a deliberate change of effects, icons or
// spin, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='EnemyStatusArenaGolden*'
//
// and read the file's diff before committing it.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyPrefabs.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Balance/BalanceSettings.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Math/Random.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class EnemyStatusArenaGoldenTests : public CoreArenaTest
{
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Enemies/EnemyStatusArenaGolden.txt";

// The effect list by name, in list order.
std::vector<std::string> Listed(EnemyCharacter* enemy)
{
    std::vector<std::string> names;
    auto* list = enemy->effects->list;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        names.push_back(Utf8((*list)[at]->name));
    return names;
}

// The effects that left or joined since the last look, as trace lines.
void TraceChanges(const std::vector<std::string>& before, const std::vector<std::string>& now)
{
    auto missing = [](const std::vector<std::string>& from, const std::vector<std::string>& in) {
        std::vector<std::string> gone;
        std::vector<std::string> rest = in;
        for (const std::string& name : from)
        {
            bool found = false;
            for (auto it = rest.begin(); it != rest.end(); ++it)
                if (*it == name)
                {
                    rest.erase(it);
                    found = true;
                    break;
                }
            if (!found)
                gone.push_back(name);
        }
        return gone;
    };
    for (const std::string& name : missing(before, now))
        Trace("ended %s", name.c_str());
    for (const std::string& name : missing(now, before))
        Trace("started %s", name.c_str());
}

void StunnedBoss(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameCamera* camera = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    camera->baseOffset = Vector3(0.0f, 10.0f, -6.0f);
    auto* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    balance->StunIcon = StatusIconPrefab("Stun");
    balance->SlowIcon = StatusIconPrefab("Slow");
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(17);
    arena.StepFrames(1);
    EnemyCharacter* boss = SpawnEnemyPrefab("WardenGauge");
    arena.Expect(boss != nullptr, "the boss prefab loads with its enemy component");
    if (boss == nullptr)
        return;

    // Who applies what, at which frame: the creators' tuned durations.
    struct Application
    {
        int32_t frame;
        const char* name;
        bool slow;
        float tuned;
    };
    const Application applications[] = {
        {10, "BoltStun", false, 2.0f},
        {20, "SlamStun", false, 2.0f},
        {30, "ChainStun", false, 2.0f},
        {40, "FrostSlow", true, 3.0f},
    };
    std::vector<std::string> seen = Listed(boss);
    bool recovered = false;
    float lastFactor = boss->get_EffectDurationFactor();
    float lastCount = boss->controlAccumulated;
    for (int32_t frame = 1; frame <= 600 && !recovered; ++frame)
    {
        for (const Application& application : applications)
        {
            if (application.frame != frame)
                continue;
            const float factor = boss->get_EffectDurationFactor();
            const float duration = application.tuned * factor;
            TimedEffect* effect =
                application.slow
                    ? static_cast<TimedEffect*>(SlowEffect::New(NewString(application.name), false, 0.5, duration))
                    : static_cast<TimedEffect*>(StunEffect::New(NewString(application.name), true, duration));
            boss->RegisterHitEffect(effect, true, true);
            Trace("%s created with factor %.4f: %.4f s", application.name, factor, duration);
        }
        arena.StepFrames(1);
        const std::vector<std::string> now = Listed(boss);
        TraceChanges(seen, now);
        seen = now;
        const float factor = boss->get_EffectDurationFactor();
        if (factor != lastFactor || boss->controlAccumulated != lastCount)
        {
            Trace("factor %.4f, count %.0f", factor, boss->controlAccumulated);
            lastFactor = factor;
            lastCount = boss->controlAccumulated;
            recovered = frame > 40 && boss->controlAccumulated == 0.0f;
        }
        if (frame % 10 == 0)
            Trace("spin %.2f, head icons %d, stunned %d, control timer %.2f", boss->stunSpinSpeed,
                  boss->attachedObjects->get_Count(), boss->stunnedByEffect, boss->controlTimer);
    }
    Trace("recovered %d", recovered);
}

std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines = run.m_Trace;
    for (const std::string& line : ScenarioLog(run))
        lines.push_back("log " + line);
    return lines;
}

TEST_F(EnemyStatusArenaGoldenTests, ABossStunnedThreeTimesAndSlowedRunsTheSameTwiceAsTheGoldenListSays)
{
    const ArenaRun first = Run(&StunnedBoss);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    const ArenaRun second = Run(&StunnedBoss);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(second.m_Log);
    EXPECT_EQ(Lines(first), Lines(second));
    ExpectGoldenList(kGoldenPath,
                     "# The stunned boss scenario's golden trace (\"<frame> <line>\") and its log (\"log <frame> <kind> "
                     "<message>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see EnemyStatusArenaGoldenTests.cpp.\n",
                     Lines(first));
}
} // namespace
} // namespace Game::Testing
