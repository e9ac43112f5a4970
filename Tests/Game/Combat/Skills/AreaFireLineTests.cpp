// The fire line in the running arena: one line from the first to the second
// aim point below the cross level, at it a second line of the same length
// square across the first's middle, a new cast clearing the old lines, and
// the values each line is handed for the level.

#include "Tests/Game/Combat/Skills/AreaSkillCasts.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/Skills/Area/FireLine.h"
#include "Game/Combat/Skills/Area/FireLineSkill.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>
#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// The contact damage and lifetime differ by level, so the trace shows which level's field was
// read. Both prefab fields hold the same object, so it can't show which of the two was used.
FireLineSkill* MakeSkill()
{
    auto* skill = New<FireLineSkill>();
    skill->id = NewString("fireline");
    skill->targetingKind = 2;
    GameObject* prefab = GameObject::New(NewString("Line"));
    prefab->AddComponent<FireLine>();
    skill->linePrefab = prefab;
    skill->linePrefabLevels23 = prefab;
    skill->burnPrefab = GameObject::New(NewString("Burn"));
    skill->contactDamageLevel1 = 3;
    skill->contactDamageLevel2 = 5;
    skill->contactDamageLevel3 = 7;
    skill->contactInterval = 0.25f;
    skill->lineLifetimeLevel1 = 4.0f;
    skill->lineLifetimeLevel2 = 5.0f;
    skill->lineLifetimeLevel3 = 6.0f;
    // Burning starts above the level of the first cast, which is why that line is expected to
    // report burns 0.
    skill->burnLevel = 3;
    skill->burnDuration = 2.0f;
    skill->burnDamage = 1;
    skill->burnInterval = 0.5f;
    // Level 1 therefore lays one line and level 2 is the first to lay two.
    skill->crossLevel = 2;
    return skill;
}

// A cast with the two aim points set as the aim leaves them.
void Cast(DashCourse& course, FireLineSkill* skill, Vector3 a, Vector3 b)
{
    // The charges are refilled so that repeated casts in one run don't depend on what the earlier
    // ones spent.
    course.m_Player->abilityCharges = 5;
    skill->BeginCast();
    course.m_Input->BeginDashTargeting(2, false, 0);
    auto* points = course.m_Input->get_TargetPoints();
    // The skill is given its points through the input's own list, edited in place. It is emptied
    // first so that a is at index 0 and b at index 1, with nothing left from an earlier cast.
    points->Clear();
    points->Add(a);
    points->Add(b);
    // Use is called directly rather than through UpdateCast, so no press or picked target has to
    // be simulated.
    skill->Use();
}

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// The callers pass unit vectors, so the result is the cosine between them: 1 for the same
// direction, 0 for square.
float Dot(Vector3 u, Vector3 v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

void Lines(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    // The points differ by (4, 0, 3), so the line is exactly 5 long and its half-length is the
    // 2.500 in the expected trace.
    const Vector3 a(kCourseX + 1.0f, 0.0f, 2.0f);
    const Vector3 b(kCourseX + 5.0f, 0.0f, 5.0f);
    FireLineSkill* skill = MakeSkill();

    // Below the cross level: one line from a, facing b, with the level's values.
    Cast(course, skill, a, b);
    // The line is read before another frame is stepped, so the cast has to create it at once. The
    // pointer is kept because the next cast replaces the list's contents and the old object's end
    // must still be checked.
    GameObject* first = (*skill->lines)[0];
    FireLine* line = first->GetComponent<FireLine>();
    const Vector3 start = first->get_transform()->get_position();
    const Vector3 forward = first->get_transform()->get_forward();
    Trace("level 1: lines %d, from a %d, facing b %.3f, lifetime %.0f, interval %.2f, contact %.0f, burns %d, "
          "sounds %s",
          skill->lines->GetCount(), Length(start - a) < 0.001f, Dot(forward, (b - a) * (1.0f / Length(b - a))),
          line->lifetime, line->contactInterval, line->contactHit.damage, line->burns,
          Sounds(fakes.m_Presentation.m_Calls).c_str());

    // At the cross level: the old line goes, two new ones; the second
    // starts a half-length from the middle, faces it, square to the first.
    skill->level = 2;
    // The same two points are used again, so the first of the new lines lies where the old one did
    // and only the level differs.
    Cast(course, skill, a, b);
    // The replaced line gets one frame to disappear before it is asked whether it is still live.
    arena.StepFrames(1);
    const Vector3 middle = (a + b) * 0.5f;
    GameObject* along = (*skill->lines)[0];
    GameObject* across = (*skill->lines)[1];
    const Vector3 crossStart = across->get_transform()->get_position();
    const Vector3 crossForward = across->get_transform()->get_forward();
    // The two half-lengths being equal shows that the second line starts as far from the middle as
    // the first one does. The absolute value accepts a crossing from either side, and keeps a tiny
    // negative rounding error from printing as -0.000.
    Trace("level 2: old line live %d, lines %d, half-lengths %.3f %.3f, faces the middle %.3f, square %.3f, "
          "lifetime %.0f, contact %.0f",
          NuvraEngine::Object::op_Implicit(first), skill->lines->GetCount(), Length(a - middle),
          Length(crossStart - middle), Dot(crossForward, (middle - crossStart) * (1.0f / Length(middle - crossStart))),
          std::fabs(Dot(crossForward, along->get_transform()->get_forward())), across->GetComponent<FireLine>()->lifetime,
          across->GetComponent<FireLine>()->contactHit.damage);

    // End clears the lines.
    skill->End();
    // End empties the list, so the two objects can be checked afterwards only through the pointers
    // saved above.
    arena.StepFrames(1);
    Trace("ended: lines %d, along live %d, across live %d", skill->lines->GetCount(),
          NuvraEngine::Object::op_Implicit(along), NuvraEngine::Object::op_Implicit(across));

    // Levels outside 1 to 3 fall back to level 1 here: level 4 is expected to give contact 3 and
    // lifetime 4, unlike the detonation, where it counts as 3.
    for (const int32_t level : {0, 1, 2, 3, 4})
    {
        skill->level = level;
        Trace("level %d: contact %.0f, lifetime %.0f", level, skill->GetContactDamage(), skill->GetLineLifetime());
    }
}

TEST_F(CoreArenaTest, FireLineLaysOneLineTouchToTouchAndFromItsCrossLevelASecondSquareAcrossTheMiddle)
{
    const ArenaRun run = Run(&Lines);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading frame numbers record the steps taken: 2 for the first cast, 3 after the step
    // that follows the second, 4 after the step that follows End.
    const std::vector<std::string> expected = {
        "2 level 1: lines 1, from a 1, facing b 1.000, lifetime 4, interval 0.25, contact 3, burns 0, "
        "sounds fire_line_loop",
        "3 level 2: old line live 0, lines 2, half-lengths 2.500 2.500, faces the middle 1.000, square 0.000, "
        "lifetime 5, contact 5",
        "4 ended: lines 0, along live 0, across live 0",
        "4 level 0: contact 3, lifetime 4", "4 level 1: contact 3, lifetime 4", "4 level 2: contact 5, lifetime 5",
        "4 level 3: contact 7, lifetime 6", "4 level 4: contact 3, lifetime 4",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Reports(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    FireLineSkill* skill = MakeSkill();
    // Level 2 reaches the cross level, so the cast leaves two lines that can end separately.
    skill->level = 2;
    Cast(course, skill, Vector3(kCourseX + 1.0f, 0.0f, 2.0f), Vector3(kCourseX + 5.0f, 0.0f, 5.0f));
    GameObject* along = (*skill->lines)[0];
    GameObject* across = (*skill->lines)[1];
    // Drops the cast's own calls, so what is listed below comes from the first line ending.
    fakes.m_Presentation.m_Calls.clear();
    // Each line reports its own result as it ends, and stops the loop.
    along->GetComponent<FireLine>()->resultValue = 12.0f;
    along->GetComponent<FireLine>()->Finish();
    // The calls are joined by hand because Sounds keeps only played sounds and would drop the stop
    // this case is about.
    std::string calls;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        calls += (calls.empty() ? "" : ", ") + call;
    Trace("along ended: %s", calls.c_str());
    // A value other than the first line's 12 lets the two reports be told apart in the trace.
    across->GetComponent<FireLine>()->resultValue = 7.0f;
    across->GetComponent<FireLine>()->Finish();
    arena.StepFrames(1);
    Trace("across ended: along live %d, across live %d", NuvraEngine::Object::op_Implicit(along),
          NuvraEngine::Object::op_Implicit(across));
}

TEST_F(CoreArenaTest, EachFireLineReportsItsResultToItsSkillWhenItEnds)
{
    const ArenaRun run = Run(&Reports, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The usage lines are not traced by Reports itself. The first stands before "along ended", so
    // the report has to be made during Finish and not a frame later.
    const std::vector<std::string> expected = {
        "2 usage fireline level 2 value 12 kind 0",
        "2 along ended: stop fire_line_loop",
        "2 usage fireline level 2 value 7 kind 0",
        "3 across ended: along live 0, across live 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
