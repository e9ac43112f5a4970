// The pulse field in the running arena: pulses on player time one frame
// after the cast and then an interval apart, none after the field's
// duration, the field object gone at its end; the slow a boss resists by the
// third of the field's life it is hit in; the level's pulse damage.

#include "Tests/Game/Combat/Skills/AreaSkillCasts.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Skills/Area/PulseFieldSkill.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include "ScriptingAPI/Platform/Time.h"
#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

PulseFieldSkill* MakeField()
{
    auto* skill = New<PulseFieldSkill>();
    skill->id = NewString("pulse");
    skill->targetingKind = 0;
    skill->fieldPrefab = GameObject::New(NewString("Field"));
    skill->fieldPrefabLevel3 = skill->fieldPrefab;
    skill->pulseDamageLevel1 = 2;
    skill->pulseDamageLevel2 = 4;
    skill->pulseDamageLevel3 = 6;
    skill->pulseInterval = 0.5f;
    skill->fieldDuration = 2.0f;
    skill->fieldRadius = 3.0f;
    skill->slowLevel = 1;
    skill->slowFactor = 0.5f;
    skill->slowDuration = 1.0f;
    return skill;
}

double SlowOf(EnemyCharacter* enemy)
{
    auto* slow = static_cast<SlowEffect*>(enemy->FindTimedEffect(NewString("PulseFieldSlow")));
    return slow != nullptr ? slow->factor : 0.0;
}

void Pulses(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    auto* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    balance->BossSlowResistFirst = 0.2f;
    balance->BossSlowResistSecond = 0.5f;
    balance->BossSlowResistLast = 0.8f;
    arena.StepFrames(2);
    const Vector3 body = course.m_Player->get_BodyTransform()->get_position();
    EnemyCharacter* normal = PlaceInRegistry("Normal", body + Vector3(1.0f, 0.0f, 0.0f), 0.5f);
    EnemyCharacter* boss = PlaceInRegistry("Boss", body + Vector3(-1.0f, 0.0f, 0.0f), 0.5f);
    boss->settings->kind = 3;
    EnemyCharacter* outside = PlaceInRegistry("Outside", body + Vector3(6.0f, 0.0f, 0.0f), 0.5f);
    for (EnemyCharacter* enemy : {normal, boss, outside})
    {
        enemy->health->current = 1000.0f;
        // Placed enemies stay switched off; a hit on one would wait for it.
        enemy->isEnabled = true;
    }

    // Steady frames of exactly 0.125 s of player time.
    course.m_Player->targetTimeScale = 1.0f;
    course.m_Player->currentTimeScale = 1.0f;
    NuvraEngine::Time::set_timeScale(1.0f);
    course.m_Player->timeFactor = 1.0f;
    PulseFieldSkill* skill = MakeField();
    // The cast's own frame lasts 0.125 s as well: the field's first step.
    arena.StepFramesOf(1, 0.125);
    skill->BeginCast();
    skill->UpdateCast();
    const bool placed = NuvraEngine::Object::op_Implicit(skill->fieldInstance);
    float health = normal->health->current;
    std::string pulses;
    std::string fieldGone = "never";
    for (int32_t frame = 1; frame <= 20; ++frame)
    {
        arena.StepFramesOf(1, 0.125);
        char at[64];
        if (normal->health->current != health)
        {
            std::snprintf(at, sizeof at, "%s%.3f (slow %.2f, boss %.2f)", pulses.empty() ? "" : ", ", frame * 0.125,
                          SlowOf(normal), SlowOf(boss));
            pulses += at;
            health = normal->health->current;
        }
        if (fieldGone == "never" && !NuvraEngine::Object::op_Implicit(skill->fieldInstance))
        {
            std::snprintf(at, sizeof at, "%.3f", frame * 0.125);
            fieldGone = at;
        }
    }
    Trace("field placed %d, pulses at %s", placed, pulses.c_str());
    Trace("field gone at %s, normal lost %.0f, boss lost %.0f, outside lost %.0f", fieldGone.c_str(),
          1000.0f - normal->health->current, 1000.0f - boss->health->current, 1000.0f - outside->health->current);

    for (const int32_t level : {0, 1, 2, 3, 4})
    {
        skill->level = level;
        Trace("level %d: pulse damage %.0f", level, skill->GetPulseDamage());
    }
}

TEST_F(CoreArenaTest, PulseFieldPulsesOnPlayerTimeUntilItsDurationAndABossResistsTheSlowByTheThirdItIsHitIn)
{
    const ArenaRun run = Run(&Pulses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // An accumulator exactly at the interval waits: no pulse at 2.0.
        "23 field placed 1, pulses at 0.125 (slow 0.50, boss 0.90), 0.625 (slow 0.50, boss 0.90), "
        "1.125 (slow 0.50, boss 0.75), 1.625 (slow 0.50, boss 0.60)",
        "23 field gone at 2.000, normal lost 8, boss lost 8, outside lost 0",
        "23 level 0: pulse damage 2", "23 level 1: pulse damage 2", "23 level 2: pulse damage 4",
        "23 level 3: pulse damage 6", "23 level 4: pulse damage 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
