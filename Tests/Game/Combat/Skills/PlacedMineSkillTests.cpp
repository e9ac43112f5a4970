// The mine skill's cast in the running arena: where the mine lands for aim
// points near, far and off the player's height; the class-wide cap that
// removes the oldest mine (blast or fade by the flag) before the new one
// counts; and a cast whose prefab fails, which spends one charge and
// leaves nothing placed or counted.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Combat/Area/ProximityMine.h"
#include "Game/Combat/Skills/CappedPlacementSkill.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>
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

// The course position, "x y z" with two decimals.
std::string At(Vector3 p)
{
    char text[64];
    // Values that would round to zero become plain 0, because printf writes a tiny negative such
    // as -0.001 as "-0.00" and the expected text would then not match.
    const auto clean = [](float v) { return std::fabs(v) < 0.005f ? 0.0f : v; };
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", clean(p.x - kCourseX), clean(p.y), clean(p.z));
    return text;
}

GameObject* MinePrefab()
{
    GameObject* prefab = GameObject::New(NewString("Mine"));
    prefab->AddComponent<ProximityMine>();
    return prefab;
}

CappedPlacementSkill* Skill(DashCourse& course, GameObject* prefab)
{
    // The charges are set after BeginCast, so the test starts from exactly 5 whatever that call
    // does to them. Both the level-1 radii and the 30 s fuse show up again in the trace of the
    // placed mine.
    CappedPlacementSkill* skill = New<CappedPlacementSkill>();
    skill->minePrefabLevel1 = prefab;
    skill->innerRadiusLevel1 = 1.0f;
    skill->outerRadiusLevel1 = 2.0f;
    skill->fullDamageLevel1 = 20;
    skill->minDamageLevel1 = 5;
    skill->fuseTime = 30.0f;
    skill->maxActive = 2;
    skill->BeginCast();
    course.m_Player->abilityCharges = 5;
    return skill;
}

void Aim(DashCourse& course, Vector3 point)
{
    auto* points = New<System::Collections::Generic::List<Vector3>>();
    // The x given is relative to the course and is stored as a world position; At takes the same
    // kCourseX off again. The list is built anew, so it holds just this one point.
    points->Add(Vector3(kCourseX + point.x, point.y, point.z));
    course.m_Input->set_TargetPoints(points);
}

ProximityMine* Newest()
{
    // The queue offers no look at its back, so it is turned once all the way round: with [a, b], a
    // goes to the back, then b, which leaves [a, b] again and b as the last one taken. The count
    // is read once, before the loop, and every Dequeue is paired with an Enqueue. A null queue
    // gives a null result.
    auto* queue = CappedPlacementSkill::activeMines;
    ProximityMine* last = nullptr;
    for (int32_t i = 0, n = queue != nullptr ? queue->GetCount() : 0; i < n; ++i)
    {
        last = queue->Dequeue();
        queue->Enqueue(last);
    }
    return last;
}

void Placement(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    CappedPlacementSkill* skill = Skill(course, MinePrefab());
    // Four casts follow, so a cap of ten keeps the limit of two set by Skill from removing a mine
    // during this test.
    skill->maxActive = 10;
    const Vector3 body = course.m_Player->get_BodyTransform()->get_position();
    Trace("player at %s", At(body).c_str());
    const struct
    {
        float reach;
        Vector3 aim;
    } casts[] = {
        {3.0f, Vector3(10.0f, 0.0f, 0.0f)}, // far: cut to 3 along the aim
        {3.0f, Vector3(6.0f, -4.0f, 8.0f)}, // far and below: 3 out, at the player's height
        {3.0f, Vector3(1.0f, 5.0f, 1.0f)},  // near: at the aim, at the player's height
        {0.0f, Vector3(10.0f, 0.0f, 0.0f)}, // no reach: at the player
    };
    for (const auto& cast : casts)
    {
        skill->maxPlaceDistance = cast.reach;
        // Aim adds kCourseX, so it is taken off the player's world x here. The x and z offsets are
        // relative to the player, while y is passed on as an absolute height.
        Aim(course, Vector3(body.x - kCourseX + cast.aim.x, cast.aim.y, body.z + cast.aim.z));
        skill->Use();
        ProximityMine* mine = Newest();
        Trace("reach %g, aim %s: mine at %s, fuse %g, radii %g %g", cast.reach, At(course.m_Input->get_TargetPoints()->operator[](0)).c_str(),
              At(mine->get_transform()->get_position()).c_str(), mine->fuseTime, mine->innerRadius, mine->outerRadius);
    }
}

void Cap(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    // Both flag values run in one arena, so each pass has to clear away what it placed before the
    // next one starts.
    for (const bool detonate : {false, true})
    {
        CappedPlacementSkill* skill = Skill(course, MinePrefab());
        skill->detonateOnExpiry = detonate;
        // The queue is static and outlives the skill object. Dropping it makes the count start
        // from nothing, and the first cast has to work without an existing queue.
        CappedPlacementSkill::activeMines = nullptr;
        Aim(course, Vector3(1.0f, 0.0f, 0.0f));
        ProximityMine* mines[3] = {};
        for (ProximityMine*& mine : mines)
        {
            // With a cap of two the third cast finds the queue full: the oldest mine leaves it,
            // the new one enters, and the count stays at 2.
            skill->Use();
            mine = Newest();
        }
        // Read before any frame is stepped, so a set exploded flag means that the blast happened
        // within the third cast itself.
        Trace("flag %d, after three casts: counted %d, first exploded %d, second exploded %d", detonate,
              CappedPlacementSkill::activeMines->GetCount(), mines[0]->exploded, mines[1]->exploded);
        // Forty frames are well under a second against a fuse of 30 s, so a mine missing
        // afterwards was removed by the cap and did not run out.
        arena.StepFrames(40);
        Trace("flag %d, 40 frames later: first alive %d, second alive %d, third alive %d", detonate,
              Object::op_Implicit(mines[0]), Object::op_Implicit(mines[1]), Object::op_Implicit(mines[2]));
        for (ProximityMine* mine : mines)
            if (Object::op_Implicit(mine))
                Object::Destroy(mine->get_gameObject());
        // Destroy takes effect at the end of the frame, so one step lets the leftover mines go
        // before the next pass.
        arena.StepFrames(1);
    }
}

void FailedCasts(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    GameObject* bare = GameObject::New(NewString("Bare"));
    const struct
    {
        const char* name;
        GameObject* prefab;
    } cases[] = {{"unset prefab", nullptr}, {"prefab without a mine", bare}};
    CappedPlacementSkill::activeMines = nullptr;
    // One good cast comes first, so that "counted 1" after each failure shows both that the failed
    // cast added nothing and that it left the earlier mine in the queue.
    CappedPlacementSkill* good = Skill(course, MinePrefab());
    Aim(course, Vector3(1.0f, 0.0f, 0.0f));
    good->Use();
    for (const auto& each : cases)
    {
        // Skill sets the charges back to 5 for each case, so both report 4 independently of each
        // other.
        CappedPlacementSkill* skill = Skill(course, each.prefab);
        const char* raised = "nothing";
        try
        {
            skill->Use();
        }
        catch (const Nuvra::Vorpex::ManagedException& error)
        {
            raised = Nuvra::ScriptingClassName(error.GetException()->GetScriptingClass());
        }
        // A clone that was handed to Destroy still exists until the frame ends; the step keeps it
        // from being reported as left behind.
        arena.StepFrames(1);
        Trace("%s: raised %s, charges %d, counted %d, clones left %d", each.name, raised,
              course.m_Player->abilityCharges, CappedPlacementSkill::activeMines->GetCount(),
              Object::op_Implicit(GameObject::Find(NewString("Bare(Clone)"))));
    }
}
} // namespace

TEST_F(CoreArenaTest, AMineIsPlacedTowardTheAimAtMostItsReachOutAtThePlayersHeight)
{
    const ArenaRun run = Run(&Placement, &RegisterArenaScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each line starts with the frame number; it stays at 2 because no frame passes between the
    // casts. The aim (6, 8) is 10 long on the ground and is scaled by 3/10 to (1.8, 2.4). The aim
    // (1, 5, 1) is kept, as only its ground distance of 1.41 is measured against the reach.
    const std::vector<std::string> expected = {
        "2 player at 0.00 0.10 0.00",
        "2 reach 3, aim 10.00 0.00 0.00: mine at 3.00 0.10 0.00, fuse 30, radii 1 2",
        "2 reach 3, aim 6.00 -4.00 8.00: mine at 1.80 0.10 2.40, fuse 30, radii 1 2",
        "2 reach 3, aim 1.00 5.00 1.00: mine at 1.00 0.10 1.00, fuse 30, radii 1 2",
        "2 reach 0, aim 10.00 0.00 0.00: mine at 0.00 0.10 0.00, fuse 30, radii 1 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, TheThirdMineOverACapOfTwoRemovesTheFirstByBlastOrFadeBeforeItCounts)
{
    const ArenaRun run = Run(&Cap, &RegisterArenaScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 flag 0, after three casts: counted 2, first exploded 0, second exploded 0",
        "42 flag 0, 40 frames later: first alive 0, second alive 1, third alive 1",
        "43 flag 1, after three casts: counted 2, first exploded 1, second exploded 0",
        "83 flag 1, 40 frames later: first alive 0, second alive 1, third alive 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, AMineCastWhosePrefabFailsRaisesSpendsOneChargeAndLeavesNothingPlaced)
{
    const ArenaRun run = Run(&FailedCasts, &RegisterArenaScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One frame is stepped per case after the first two, which gives frames 3 and 4.
    const std::vector<std::string> expected = {
        "3 unset prefab: raised NullReferenceException, charges 4, counted 1, clones left 0",
        "4 prefab without a mine: raised NullReferenceException, charges 4, counted 1, clones left 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace Game::Testing
