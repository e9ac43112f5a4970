// The timed-zone skill in the running arena: what its zone takes at Init
// below and at the upgrade level; a second cast that sends the first zone
// its end message (the damage it dealt going to analytics once) and
// removes it a second later; and a prefab without its zone, which leaves no
// clone and no live zone.

#include "Tests/Game/Player/DashCourse.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/Skills/Placed/TimedZone.h"
#include "Game/Combat/Skills/Placed/TimedZoneSkill.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// The prefab is an ordinary object standing in the scene under its plain name. A clone can be told
// from it by the "(Clone)" the engine adds to the name, which is what the traces look for.
GameObject* ZonePrefab(const char* name)
{
    GameObject* prefab = GameObject::New(NewString(name));
    prefab->AddComponent<TimedZone>();
    return prefab;
}

// Gives each level its own prefab, duration, damage and secondary value, so that the traced
// numbers show which set a cast read: 7, 4 and 0.1 can only be level 1. The skill comes back begun
// and aimed but not cast; the caller calls Use. Charges are refilled to 5 on each call.
TimedZoneSkill* Skill(DashCourse& course, int32_t level)
{
    TimedZoneSkill* skill = New<TimedZoneSkill>();
    skill->id = NewString("timedZone");
    skill->level = level;
    skill->zonePrefabLevel1 = ZonePrefab("Zone1");
    skill->zonePrefabLevel2 = ZonePrefab("Zone2");
    skill->zonePrefabLevel3 = ZonePrefab("Zone3");
    skill->durationLevel1 = 4.0f;
    skill->durationLevel2 = 5.0f;
    skill->durationLevel3 = 6.0f;
    skill->damageLevel1 = 7;
    skill->damageLevel2 = 9;
    skill->damageLevel3 = 11;
    skill->zoneValueA = 0.5f;
    skill->zoneValueB = 1.5f;
    skill->zoneValueC = 2.5f;
    skill->secondaryLevel1 = 0.1f;
    skill->secondaryLevel2 = 0.2f;
    skill->secondaryLevel3 = 0.3f;
    skill->zoneVector = NuvraEngine::Vector2(3.0f, 4.0f);
    // Level 3 is the first to pass on the two upgrade values: the zone of level 1 shows "upgraded
    // 0 0 0", that of level 3 "upgraded 1 8 9".
    skill->upgradeLevel = 3;
    skill->upgradeValueA = 8.0f;
    skill->upgradeValueB = 9.0f;
    skill->BeginCast();
    course.m_Player->abilityCharges = 5;
    auto* points = New<System::Collections::Generic::List<Vector3>>();
    // One point, two units along x from the course and one along z. The trace subtracts kCourseX
    // again, hence "at 2 0 1".
    points->Add(Vector3(kCourseX + 2.0f, 0.0f, 1.0f));
    course.m_Input->set_TargetPoints(points);
    return skill;
}

std::string Taken(TimedZone* zone)
{
    // A text longer than the buffer would be cut rather than overrun it, and would then fail the
    // comparison with the expected line.
    char text[400];
    std::snprintf(text, sizeof text,
                  "damage %g guard break %d source %s, a %g duration %g secondary %g vector %g %g, b %g c %g, "
                  "upgraded %d %g %g",
                  zone->hit.damage, zone->hit.guardBreak, Utf8(zone->hit.source).c_str(), zone->valueA, zone->duration,
                  zone->secondary, zone->vectorX, zone->vectorY, zone->valueB, zone->valueC, zone->upgraded,
                  zone->upgradeValueA, zone->upgradeValueB);
    return text;
}

void Values(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    // One level below the upgrade level, one at it, and one beyond the three sets of values. No
    // frame passes between the casts, so all three lines carry frame 2.
    for (const int32_t level : {1, 3, 4})
    {
        TimedZoneSkill* skill = Skill(course, level);
        skill->Use();
        const Vector3 at = skill->zone->get_transform()->get_position();
        Trace("level %d: %s at %g %g %g, %s", level, Utf8(skill->zone->get_name()).c_str(), at.x - kCourseX, at.y, at.z,
              Taken(skill->zone->GetComponent<TimedZone>()).c_str());
        skill->End();
    }
}

// Plays three casts of one level 2 skill in a row. Each part needs what the part before left: the
// second cast needs a running first zone, and the failed cast needs a running second one.
void Recast(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    TimedZoneSkill* skill = Skill(course, 2);
    skill->Use();
    // Kept apart because the second cast puts its own zone into skill->zone, and the first one
    // must still be watched after that.
    GameObject* first = skill->zone;
    // A planted tally, so that the usage report at frame 12 can be known by its value of 42. The
    // second zone keeps its tally of 0.
    first->GetComponent<TimedZone>()->damageDealt = 42.0f;
    arena.StepFrames(10);
    skill->Use();
    Trace("second cast: first ended %d, second ended %d, charges %d", first->GetComponent<TimedZone>()->ended,
          skill->zone->GetComponent<TimedZone>()->ended, course.m_Player->abilityCharges);
    // The limit of 200 lets a zone that never goes end the loop and show up as a wrong count.
    // Sixty frames of 0.0165 s make 0.99 s, just short of the second, so the zone goes on frame
    // 61, and 12 + 61 gives the 73 of the trace.
    int32_t frames = 0;
    while (Object::op_Implicit(first) && frames < 200)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("first gone after %d frames, second alive %d", frames, Object::op_Implicit(skill->zone));

    // A prefab without its zone: the clone goes, the last zone has ended
    // and the skill keeps no live zone.
    skill->zonePrefabLevel2 = GameObject::New(NewString("Bare"));
    // Stays "nothing" if the cast raises no exception, so that case shows in the trace too.
    const char* raised = "nothing";
    try
    {
        skill->Use();
    }
    catch (const Nuvra::Vorpex::ManagedException& error)
    {
        raised = Nuvra::ScriptingClassName(error.GetException()->GetScriptingClass());
    }
    arena.StepFrames(1);
    // The tests run from left to right: the zone must still exist before its component is asked
    // for, and the component must be there before its ended flag is read. A zone that is still
    // there but has ended does not count as live.
    Trace("bare prefab: raised %s, clone left %d, live zone %d", raised,
          Object::op_Implicit(GameObject::Find(NewString("Bare(Clone)"))),
          Object::op_Implicit(skill->zone) && skill->zone->GetComponent<TimedZone>() != nullptr &&
              !skill->zone->GetComponent<TimedZone>()->ended);
}
} // namespace

TEST_F(CoreArenaTest, ATimedZoneTakesTheLevelsValuesAndTheUpgradedOnesFromItsLevelOn)
{
    const ArenaRun run = Run(&Values, &RegisterArenaScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 level 1: Zone1(Clone) at 2 0 1, damage 7 guard break 1 source TimedZone, a 0.5 duration 4 secondary 0.1 "
        "vector 3 4, b 1.5 c 2.5, upgraded 0 0 0",
        "2 level 3: Zone3(Clone) at 2 0 1, damage 11 guard break 1 source TimedZone, a 0.5 duration 6 secondary 0.3 "
        "vector 3 4, b 1.5 c 2.5, upgraded 1 8 9",
        // Any other level reads the first values, yet is past the upgrade level.
        "2 level 4: Zone1(Clone) at 2 0 1, damage 7 guard break 1 source TimedZone, a 0.5 duration 4 secondary 0.1 "
        "vector 3 4, b 1.5 c 2.5, upgraded 1 8 9",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, ASecondTimedZoneCastEndsTheFirstWhichGoesASecondLaterAndReportsItsDamage)
{
    // Recast never traces the usage line itself; that it stands in the list exactly once shows
    // that the first zone reported once and the second not at all. The lists are compared whole,
    // so an additional line fails as well as a missing one.
    const ArenaRun run = Run(&Recast, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "12 usage timedZone level 2 value 42 kind 0",
        // Two casts from five charges.
        "12 second cast: first ended 1, second ended 0, charges 3",
        // One second of 0.0165 s frames.
        "73 first gone after 61 frames, second alive 1",
        // The second zone ends on the failed cast, its tally of 0 unsent.
        "74 bare prefab: raised NullReferenceException, clone left 0, live zone 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace Game::Testing
