// Enemy remains in the running arena: the balance cap retiring the oldest
// unpinned remains (which sink once their delay has passed), rest tests by
// the body root's height, the velocity cap of the physics step, and the
// level-2 object that finished remains leave at most once.

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/MarkerRecord.h"
#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Rigidbody;
using NuvraEngine::Vector3;

// Plays short scenes of enemy remains in a game arena and compares what they report with a fixed
// trace. A scenario function builds its objects, steps frames and calls Trace; the test below it
// hands that function to Run, then checks the exit code, an empty scenario log and the trace. The
// number opening an expected line counts the frames stepped so far, sixty to the second, so
// changing one StepFrames shifts the lines after it. Objects that must last across frames sit in
// static handles, which test false once their object is destroyed.
class EnemyRemainsArenaTests : public CoreArenaTest
{
};

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// Puts the cap into the scene as a component. Cap alone calls this; the other scenarios set no cap
// of their own.
void MakeBalance(int32_t cap)
{
    Obj<GameObject> balance = GameObject::New(Nuvra::Vorpex::NewString("Balance"));
    balance->AddComponent<BalanceSettings>()->RemainsCap = cap;
}

// Kept where the collector sees them across frames.
Obj<EnemyRemains> s_Remains[8];

// The live remains the cap retired, by number.
std::string Retired()
{
    std::string line;
    for (int at = 0; at < 8; ++at)
    {
        // Destroyed remains test false, so their number drops out of the line: the first is
        // retired at frame 6 but no longer named at frame 211. The handle has to be tested before
        // it is followed.
        if (s_Remains[at] && s_Remains[at]->get_SinkRequested())
            line += " " + std::to_string(at + 1);
    }
    // Both answers begin with a space, since the callers print them straight after the word
    // "retired".
    return line.empty() ? " none" : line;
}

// The first remains are retired when the sixth arrive at frame 6 and start to sink a second later,
// near frame 66, so the looks at frames 60 and 90 fall on either side of that moment. By frame 210
// about 3.4 seconds have passed, less than delay and duration added up (4 seconds), so the
// expected "gone" means that the three seconds already include the delay.
void Cap(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    MakeBalance(5);
    // Fills one slot and steps one frame, so the frame number equals the number of remains made
    // until the longer steps begin.
    const auto add = [&](int at) {
        s_Remains[at] = MakeRemains(("remains " + std::to_string(at + 1)).c_str(), Vector3(at - 4.0f, 0.0f, 0.0f), 0.2f,
                                    [](EnemyRemains* remains) {
                                        remains->sink->sinkDelay = 1.0f;
                                        remains->sink->sinkDuration = 3.0f;
                                    });
        arena.StepFrames(1);
    };
    for (int at = 0; at < 5; ++at)
        add(at);
    Trace("five registered: listed %d, retired%s", EntityRegistry::get_Instance()->limitedObjects->GetCount(),
          Retired().c_str());
    add(5);
    Trace("sixth registered: listed %d, retired%s", EntityRegistry::get_Instance()->limitedObjects->GetCount(),
          Retired().c_str());
    // Follows the handle without testing it, so it may be called only while the first remains
    // exist. The last look tests the handle instead.
    const auto height = [] { return s_Remains[0]->get_transform()->get_position().y; };
    arena.StepFrames(54);
    Trace("before the sink delay: first at %.2f", height());
    arena.StepFrames(30);
    Trace("half a second into sinking: first at %.2f", height());
    arena.StepFrames(120);
    Trace("past the sink duration: first %s", s_Remains[0] ? "still there" : "gone");

    // The oldest listed is pinned now: the cap passes it over, and counts
    // the pin as room.
    s_Remains[1]->Pin();
    // Numbers 2 to 7 are listed now, six in all. The pin raises the room from five to six, so none
    // is retired.
    add(6);
    Trace("seventh with the second pinned: retired%s", Retired().c_str());
    // Seven are listed against room for six. The oldest, number 2, is pinned, so number 3 goes in
    // its place.
    add(7);
    Trace("eighth: retired%s", Retired().c_str());
}

TEST_F(EnemyRemainsArenaTests, TheSixthRemainsUnderACapOfFiveRetireTheOldestUnpinnedWhichSinksAfterItsDelay)
{
    const ArenaRun run = Run(&Cap);
    // Ends the test here on failure, because a scenario that broke off has no trace worth
    // comparing. The log goes into the message to show what stopped it.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "5 five registered: listed 5, retired none",
        "6 sixth registered: listed 5, retired 1",
        "60 before the sink delay: first at 0.00",
        "90 half a second into sinking: first at -0.21",
        "210 past the sink duration: first gone",
        "211 seventh with the second pinned: retired none",
        "212 eighth: retired 3",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The three remains differ in the height of their body root: 0.4 is below the limit of half a
// unit, 0.5 lies on it and 0.6 above. One look comes before the settle delay is over and one long
// after, which tells waiting too short from lying too high.
void Rest(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // Each row: the body root's height, held still by a kinematic body.
    static const float heights[] = {0.4f, 0.5f, 0.6f};
    // Static for two reasons: the remains stay reachable across the frames stepped below, and the
    // lambda that reports them can name the array without a capture.
    static Obj<EnemyRemains> held[3];
    for (int at = 0; at < 3; ++at)
    {
        held[at] = MakeRemains("held", Vector3(at * 2.0f, 0.0f, 0.0f), heights[at], [](EnemyRemains* remains) {
            // Half a second is 30 frames, so at frame 29 even the low roots must still be waiting.
            remains->body->settleDelay = 0.5f;
            Rigidbody* body = remains->body->bodyRoot->get_gameObject()->AddComponent<Rigidbody>();
            // A root free to fall could bring the 0.6 row down to the limit and let it rest as
            // well.
            body->set_isKinematic(true);
            // The report reads the first entry of the colliders array, so there has to be one.
            // Resting is expected to switch it off.
            remains->body->bodyRoot->get_gameObject()->AddComponent<NuvraEngine::BoxCollider>();
        });
    }
    const auto state = [](const char* when) {
        std::string line;
        for (int at = 0; at < 3; ++at)
        {
            // An entry takes about thirty characters. Should one outgrow the buffer, snprintf cuts
            // it short instead of writing past the end.
            char entry[96];
            std::snprintf(entry, sizeof(entry), " %.1f settled %s, collider %s;", heights[at],
                          YesNo(held[at]->get_Settled()), YesNo((*held[at]->colliders)[0]->get_enabled()));
            line += entry;
        }
        Trace("%s:%s", when, line.c_str());
    };
    arena.StepFrames(29);
    state("within the settle delay");
    // 29 and 91 make 120 frames, four times the settle delay, so the 0.6 row is still unsettled
    // because of its height and not for lack of time.
    arena.StepFrames(91);
    state("after two seconds");
}

TEST_F(EnemyRemainsArenaTests, RemainsRestOnlyOnceTheirRootIsStillAtHalfAUnitOrLower)
{
    const ArenaRun run = Run(&Rest);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "29 within the settle delay: 0.4 settled no, collider yes; 0.5 settled no, collider yes; 0.6 settled no, "
        "collider yes;",
        "120 after two seconds: 0.4 settled yes, collider no; 0.5 settled yes, collider no; 0.6 settled no, "
        "collider yes;",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Two remains get the same three bodies and velocities and, name and place aside, differ in
// capVelocity. The one without the cap is the control: its velocities come back unchanged, so the
// differences in the other are the cap's work.
void VelocityCap(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // Each row: a body's velocity before the physics step.
    const Vector3 velocities[] = {Vector3(0, -7, 0), Vector3(0, 3, 0), Vector3(2, 0.5f, -2)};
    static Obj<EnemyRemains> capped;
    static Obj<EnemyRemains> loose;
    const auto make = [&](const char* name, float x, bool cap) {
        return MakeRemains(name, Vector3(x, 5.0f, 0.0f), 0.0f, [&](EnemyRemains* remains) {
            remains->body->capVelocity = cap;
            // Far longer than the two frames stepped, so settling cannot stop the bodies before
            // their velocities are read.
            remains->body->settleDelay = 100.0f;
            for (int at = 0; at < 3; ++at)
            {
                GameObject* part = GameObject::New(Nuvra::Vorpex::NewString("Part"));
                part->get_transform()->set_parent(remains->get_transform());
                part->get_transform()->set_localPosition(Vector3(at * 1.0f, 0.0f, 0.0f));
                // Gravity would add to the downward speed during the step, and the -7 would no
                // longer come back as -7.
                part->AddComponent<Rigidbody>()->set_useGravity(false);
            }
        });
    };
    capped = make("capped", -4.0f, true);
    loose = make("free", 4.0f, false);
    for (EnemyRemains* remains : {capped.Get(), loose.Get()})
    {
        for (int at = 0; at < 3; ++at)
            (*remains->bodies)[at]->set_velocity(velocities[at]);
    }
    // Enough frames for a physics step on the fixed clock.
    arena.StepFrames(2);
    for (EnemyRemains* remains : {capped.Get(), loose.Get()})
    {
        std::string line;
        for (int at = 0; at < 3; ++at)
            line += " " + Point((*remains->bodies)[at]->get_velocity());
        Trace("%s:%s", Utf8(remains->get_gameObject()->get_name()).c_str(), line.c_str());
    }
}

TEST_F(EnemyRemainsArenaTests, TheVelocityCapLimitsEachComponentToOneUpwardAndLeavesFallingAlone)
{
    const ArenaRun run = Run(&VelocityCap);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The third body shows the rule working by component: x drops from 2 to 1, y at 0.5 is under
    // the limit, and z stays at -2 because there is no lower bound.
    const std::vector<std::string> expected = {
        "2 capped: (0.00, -7.00, 0.00) (0.00, 1.00, 0.00) (1.00, 0.50, -2.00)",
        "2 free: (0.00, -7.00, 0.00) (0.00, 3.00, 0.00) (2.00, 0.50, -2.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Takes three remains on level 2 through Finish. The tracked ones have a marker record, and an
// unsuppressed Finish links the object it leaves there as secondObject; a suppressed one leaves
// the link empty. The four calls together must leave a single RemainsObject(Clone) in the room.
void LevelObject(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    PlaceArenaGrid();
    // The level is set and a frame stepped before the remains are made, so they are built on level
    // 2.
    GameFlowController::set_CurrentLevel(2);
    arena.StepFrames(1);
    // Parent of the remains, so that what they leave behind can be listed from its children at the
    // end.
    static Obj<GameObject> room;
    room = GameObject::New(Nuvra::Vorpex::NewString("Room"));
    // Each row: tracked, suppressed, how often Finish is called.
    const struct
    {
        const char* m_Name;
        bool m_Tracked;
        bool m_Suppressed;
        int m_Finishes;
    } rows[] = {
        {"finished twice", true, false, 2},
        {"consumed", true, true, 1},
        {"untracked", false, false, 1},
    };
    static Obj<EnemyRemains> made[3];
    for (int at = 0; at < 3; ++at)
    {
        // The first remains lie at (0.3, 0.3) while their object is expected at (0.5, 0.5), so it
        // is placed by grid cell and not at the exact spot.
        made[at] = MakeRemains(rows[at].m_Name, Vector3(at * 2.0f + 0.3f, 0.0f, 0.3f), 0.2f, [&](EnemyRemains* remains) {
            remains->body->level2Tracked = rows[at].m_Tracked;
            remains->get_transform()->set_parent(room->get_transform());
        });
    }
    arena.StepFrames(1);
    for (int at = 0; at < 3; ++at)
    {
        // Looked up before Finish and read after it, so the link shows what the call did. The
        // untracked row gets null here.
        MarkerRecord* record = EntityRegistry::get_Instance()->FindMarkerRecord(made[at].Get());
        // No frame passes between the two calls of the first row, so the second one reaches
        // remains that have just finished and must add nothing.
        for (int call = 0; call < rows[at].m_Finishes; ++call)
            made[at]->Finish(rows[at].m_Suppressed);
        // The record is tested before its object, as the untracked row has none. The string from
        // Point is a temporary that lives to the end of this statement, so its c_str stays valid
        // during the call.
        Trace("%s: record %s, linked %s", rows[at].m_Name, YesNo(record != nullptr),
              record != nullptr && record->secondObject != nullptr ? Point(record->secondObject->get_transform()->get_position()).c_str() : "nothing");
    }
    arena.StepFrames(1);
    std::string left;
    for (int32_t at = 0; at < room->get_transform()->get_childCount(); ++at)
        left += " " + Utf8(room->get_transform()->GetChild(at)->get_gameObject()->get_name());
    Trace("left in the room:%s", left.c_str());
}

TEST_F(EnemyRemainsArenaTests, OnLevelTwoFinishedTrackedRemainsLeaveTheLevelObjectOnceWhereTheyLay)
{
    const ArenaRun run = Run(&LevelObject);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "2 finished twice: record yes, linked (0.50, 0.00, 0.50)",
        "2 consumed: record yes, linked nothing",
        "2 untracked: record no, linked nothing",
        "3 left in the room: finished twice Target consumed Target RemainsObject(Clone)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// The first half switches two remains off, the second blows one apart. Both share one frame count,
// so a step added to the first half moves the numbers of the second.
void SwitchOffAndBlast(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Switched off, plain remains go and leave the list; remains that are
    // an enemy's own body stay with their enemy.
    static Obj<EnemyRemains> plain;
    static Obj<EnemyRemains> ragdoll;
    plain = MakeRemains("plain", Vector3(-3, 0, 0), 0.2f, [](EnemyRemains*) {});
    ragdoll = MakeRemains("ragdoll", Vector3(3, 0, 0), 0.2f, [](EnemyRemains* remains) {
        remains->get_gameObject()->AddComponent<EnemyCharacter>();
    });
    arena.StepFrames(1);
    const int32_t listed = registry->limitedObjects->GetCount();
    // Pinned before it goes, so the pinned count of 0 in the trace shows that leaving gives the
    // pin back.
    plain->Pin();
    plain->set_enabled(false);
    ragdoll->set_enabled(false);
    arena.StepFrames(1);
    // The list falls from 2 to 0: the ragdoll leaves it too, although its object is kept.
    Trace("switched off: listed %d -> %d, pinned %d, plain %s, ragdoll %s", listed,
          registry->limitedObjects->GetCount(), EnemyRemains::get_PinnedCount(), plain ? "kept" : "gone",
          ragdoll ? "kept" : "gone");

    // A blast frees frozen bodies and throws them off the centre; eight
    // seconds on they freeze again.
    static Obj<EnemyRemains> blasted;
    blasted = MakeRemains("blasted", Vector3(0, 0, 4), 0.0f, [](EnemyRemains* remains) {
        for (int at = 0; at < 2; ++at)
        {
            GameObject* part = GameObject::New(Nuvra::Vorpex::NewString("Part"));
            part->get_transform()->set_parent(remains->get_transform());
            // The parts sit at x = -1 and x = 1, half a unit above the centre of the blast, so one
            // should fly left, one right, and both up.
            part->get_transform()->set_localPosition(Vector3(at * 2.0f - 1.0f, 0.5f, 0.0f));
            // With gravity the parts would slow and fall, and the upward sign would not last the
            // seven seconds.
            part->AddComponent<Rigidbody>()->set_useGravity(false);
            part->AddComponent<NuvraEngine::BoxCollider>();
        }
    });
    // Frozen first, so that "free" in the next trace line is the work of the blast.
    blasted->SetPhysics(false);
    blasted->Explode(Vector3(0, 0, 4), 5.0f);
    const auto bodies = [](const char* when) {
        std::string line;
        for (int at = 0; at < 2; ++at)
        {
            Rigidbody* body = (*blasted->bodies)[at];
            const Vector3 v = body->get_velocity();
            // Reports the signs of the velocity and not its size, which keeps the trace
            // independent of how hard the blast throws.
            line += std::string(" ") + (body->get_isKinematic() ? "kinematic" : "free") + (v.x < 0 ? " left" : v.x > 0 ? " right" : " still") + (v.y > 0 ? " up" : "");
        }
        Trace("%s:%s", when, line.c_str());
    };
    arena.StepFrames(2);
    bodies("blasted");
    // With the two frames before, this makes 422 since the blast, just over seven seconds, and 120
    // more make just over nine. The two looks enclose the moment of freezing.
    arena.StepFrames(7 * 60);
    bodies("seven seconds on");
    arena.StepFrames(2 * 60);
    bodies("nine seconds on");
}

TEST_F(EnemyRemainsArenaTests, SwitchedOffRemainsLeaveUnlessTheyAreAnEnemysBodyAndABlastThrowsThemApartThenFreezes)
{
    const ArenaRun run = Run(&SwitchOffAndBlast);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "2 switched off: listed 2 -> 0, pinned 0, plain gone, ragdoll kept",
        "4 blasted: free left up free right up",
        "424 seven seconds on: free left up free right up",
        "544 nine seconds on: kinematic still kinematic still",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// Kills three enemies in one frame: one switches on the remains it already carries, one is
// replaced by a prefab, and one has neither set up. The ragdoll and the pool are read straight
// after Die with no frame between, so those changes must happen inside the call. The corpse is
// looked for six frames later.
void DeathBodies(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EntityRegistry* registry = EntityRegistry::get_Instance();
    static Obj<GameObject> corpsePrefab;
    corpsePrefab = LoadPrefab("Combat/Remains");
    static Obj<EnemyRemains> ragdollRemains;
    static Obj<EnemyCharacter> ragdolled;
    ragdolled = Spawn("Ragdolled", [](EnemyCharacter* enemy) {
        enemy->get_transform()->set_position(Vector3(-3, 0, 0));
        enemy->death->ragdoll = true;
        GameObject* limb = Child(enemy->get_gameObject(), "Limb");
        ragdollRemains = enemy->get_gameObject()->AddComponent<EnemyRemains>();
        ragdollRemains->bodies = Nuvra::Vorpex::NewArray<Rigidbody*>(1);
        Rigidbody* body = limb->AddComponent<Rigidbody>();
        // Held still at first, so that "free" in the trace is the work of the death.
        body->set_isKinematic(true);
        (*ragdollRemains->bodies)[0] = body;
        // Off while the enemy lives. Die is expected to switch it on, reaching it through
        // ragdollControl.
        ragdollRemains->set_enabled(false);
        enemy->death->ragdollControl = ragdollRemains.Get();
    });
    static Obj<EnemyCharacter> corpsed;
    corpsed = Spawn("Corpsed", [](EnemyCharacter* enemy) {
        // The corpse is expected at this same point, and the height of 0.5 tells it from one left
        // at the origin.
        enemy->get_transform()->set_position(Vector3(0, 0.5f, 0));
        enemy->death->spawnCorpse = true;
        enemy->death->corpsePrefab = corpsePrefab.Get();
    });
    static Obj<EnemyCharacter> animated;
    animated = Spawn("Animated", [](EnemyCharacter* enemy) { enemy->get_transform()->set_position(Vector3(3, 0, 0)); });
    // The animated one held a point of the pool, which it gives back.
    static TargetPoint* held;
    held = TargetPoint::New(static_cast<NuvraEngine::Component*>(ragdolled.Get()));
    animated->targetPoint = held;
    arena.StepFrames(1);
    for (EnemyCharacter* enemy : {ragdolled.Get(), corpsed.Get(), animated.Get()})
        enemy->Die(false, HitData{});
    Trace("ragdoll: remains on %s, limb %s, on the corpse layer %s", YesNo(ragdollRemains->get_enabled()),
          (*ragdollRemains->bodies)[0]->get_isKinematic() ? "kinematic" : "free",
          YesNo(ragdolled->get_gameObject()->get_layer() == GameUtil::get_Layer11()));
    std::string pool;
    for (int32_t at = 0; at < registry->get_TargetPoints()->GetCount(); ++at)
        pool += " " + Utf8((*registry->get_TargetPoints())[at]->anchor->get_gameObject()->get_name());
    Trace("pool:%s; animated holds %s", pool.c_str(), animated->targetPoint == nullptr ? "none" : "one");
    arena.StepFrames(6);
    // Found by the name an instance of the prefab gets. A local handle is enough, since no more
    // frames are stepped.
    Obj<GameObject> corpse = GameObject::Find(Nuvra::Vorpex::NewString("Remains(Clone)"));
    // The two listed are the ragdoll's remains, switched on by the death, and the corpse.
    Trace("corpse: %s at %s, listed %d; the corpsed enemy %s", corpse ? "placed" : "missing",
          corpse ? Point(corpse->get_transform()->get_position()).c_str() : "-", registry->limitedObjects->GetCount(),
          corpsed ? "stays" : "is gone");
}

TEST_F(EnemyRemainsArenaTests, ADyingEnemyTurnsItsRagdollToRemainsLeavesACorpseOrLeavesATargetPointAndGivesBackItsOwn)
{
    const ArenaRun run = Run(&DeathBodies);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 ragdoll: remains on yes, limb free, on the corpse layer yes",
        "1 pool: Ragdolled Target Animated Target; animated holds none",
        "7 corpse: placed at (0.00, 0.50, 0.00), listed 2; the corpsed enemy is gone",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
