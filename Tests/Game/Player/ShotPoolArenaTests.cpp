// The player shot pool and the volley character in the running arena: the
// shots made at the start, growth of a dry list by exactly what a volley or
// a stream shot needs, the fan's arc points under the body's rotation, a
// single-shot volley at the arc's middle, a returned charged shot gone for good;
// the volley character's muzzles flashing in turn and its fan leaving from
// its shot origin.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/Characters/Volley/VolleyCharacter.h"
#include "Game/Player/Characters/Volley/VolleyWeaponSet.h"
#include "Game/Player/Shots/PlayerShotPool.h"
#include "Game/Progression/Shots/FlyingShots.h"
#include "Tests/Game/Player/ShotLaunchLog.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// These scenarios drive the shot pool, and a character that fires through it, inside a running
// arena and report what they see as trace lines. Each scenario function sets up fakes, the core,
// one stepped frame and a shot player before it launches anything. Launched shots are read back
// from the registry through marks, while the pool's own bookkeeping is read from its free lists
// and child objects. Each test hands its scenario to Run, requires exit code 0 and then compares
// the whole trace, so wording, order and number format all count. The number that opens a trace
// line is the count of frames stepped so far.
VolleyWeaponSet* MakeVolleySet(int32_t shots, float width, float arc)
{
    VolleyWeaponSet* set = Nuvra::Vorpex::New<VolleyWeaponSet>();
    set->shotCount = shots;
    set->spreadWidth = width;
    set->arcAngle = arc;
    // The list starts empty, not null, because the character scenario adds its muzzles to this
    // same list after the character has woken.
    set->muzzles = Nuvra::Vorpex::New<System::Collections::Generic::List<GameObject*>>();
    return set;
}

// Shots stay children of the pool's transform in flight as well as in a free list, so the child
// count is the number ever made and still existing. Active ones are counted by their own flag,
// whatever the state of their parents.
void TracePool(const char* moment, PlayerShotPool* pool)
{
    int active = 0;
    Transform* root = pool->get_transform();
    for (int32_t child = 0; child < root->get_childCount(); ++child)
        active += root->GetChild(child)->get_gameObject()->get_activeSelf() ? 1 : 0;
    Trace("%s: %d made (%d active), free %d volley %d stream %d charged", moment, root->get_childCount(), active,
          pool->freeVolleyShots->GetCount(), pool->freeStreamShots->GetCount(), pool->freeChargedShots->GetCount());
}

void PoolLifecycle(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    EnsureShotPlayer();
    PlayerShotPool* pool = PlayerShotPool::get_Instance();
    Trace("same pool twice %d", PlayerShotPool::get_Instance() == pool);
    TracePool("start", pool);

    const Vector3 p(1.0f, 0.0f, 2.0f);
    // Ten volley shots wait in the free list, so a volley of 12 uses those and makes two more: 15
    // + 2 = 17 made, 12 active. The five stream shots are untouched.
    pool->ShootVolley(MakeVolleySet(12, 2.0f, 90.0f), p, Quaternion::get_identity());
    TracePool("volley of 12", pool);
    Trace("launched %zu", ShotMark());

    // These five use up the stream list without making anything, which leaves the next call to
    // meet an empty list.
    for (int shot = 0; shot < 5; ++shot)
        pool->ShootSpread(nullptr, p, Quaternion::get_identity());
    TracePool("five stream shots", pool);
    size_t mark = ShotMark();
    pool->ShootSpread(nullptr, p, Quaternion::get_identity());
    TracePool("a stream shot from an empty list", pool);
    Trace("sixth:%s", LaunchedSince(mark).c_str());

    mark = ShotMark();
    // The charged list is empty from the start, so this shot has to be made, taking the count from
    // 18 to 19.
    pool->ShootCharged(p, Quaternion::get_identity());
    TracePool("charged", pool);
    Trace("charged:%s", LaunchedSince(mark).c_str());

    // The launch log gives back only text, so the shot itself is looked up among the pool's
    // children. Only one charged shot has been fired, so the first match is the right one.
    PlayerShot* returned = nullptr;
    for (int32_t child = 0; child < pool->get_transform()->get_childCount() && returned == nullptr; ++child)
    {
        auto* shot = pool->get_transform()->GetChild(child)->GetComponent<ChargedShot>();
        if (NuvraEngine::Obj<ChargedShot>(shot))
            returned = shot;
    }
    // No frame is stepped between this call and the traces below. The destroyed shot therefore
    // still counts as a child (19 made) and its Returned flag can still be read, while the
    // registry has already dropped it: 19 launched less one leaves 18.
    pool->ReturnShot(returned);
    TracePool("charged shot returned", pool);
    Trace("returned %d, listed %zu", returned->Returned, ShotMark());
}

TEST_F(CoreArenaTest, ShotPoolStartsWithTenVolleyAndFiveStreamShotsAndGrowsOnlyByWhatAShotNeeds)
{
    const ArenaRun run = Run(&PoolLifecycle);
    // The exit code is asserted first, so a scenario that broke off shows its log and not a
    // confusing trace mismatch.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 same pool twice 1",
        "1 start: 15 made (0 active), free 10 volley 5 stream 0 charged",
        "1 volley of 12: 17 made (12 active), free 0 volley 5 stream 0 charged",
        "1 launched 12",
        "1 five stream shots: 17 made (17 active), free 0 volley 0 stream 0 charged",
        "1 a stream shot from an empty list: 18 made (18 active), free 0 volley 0 stream 0 charged",
        "1 sixth: stream (1.000, 0.000, 2.000) facing (0.00, 0.00, 1.00)",
        "1 charged: 19 made (19 active), free 0 volley 0 stream 0 charged",
        "1 charged: charged (1.000, 0.000, 2.000) facing (0.00, 0.00, 1.00)",
        // A charged shot is not kept: it destroys itself (at the frame's
        // end) and is no longer listed.
        "1 charged shot returned: 19 made (19 active), free 0 volley 0 stream 0 charged",
        "1 returned 1, listed 18",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Each case: shots, width, arc angle and the body's turn about the up axis.
void VolleyLayouts(GameArena& arena)
{
    // All cases share one pool and no shot is returned between them. Together they need 3 + 3 + 2
    // + 1 + 0 = 9 shots, which the ten ready volley shots cover.
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    EnsureShotPlayer();
    PlayerShotPool* pool = PlayerShotPool::get_Instance();
    struct Case
    {
        const char* m_Name;
        int32_t m_Shots;
        float m_Width;
        float m_Arc;
        float m_Turn;
    };
    const Case cases[] = {
        {"three on a quarter arc", 3, 2.0f, 90.0f, 0.0f},
        {"three turned right", 3, 2.0f, 90.0f, 90.0f},
        {"two nearly straight", 2, 4.0f, 10.0f, 0.0f},
        {"one", 1, 2.0f, 90.0f, 0.0f},
        {"none", 0, 2.0f, 90.0f, 0.0f},
    };
    // The three coordinates differ and the height is not zero, so a swapped axis or a lost height
    // would show in the trace.
    const Vector3 p(1.0f, 0.5f, 2.0f);
    for (const Case& c : cases)
    {
        const size_t mark = ShotMark();
        // The first shot takes the +x end of the unturned fan, here (2, 0.5, 2). A turn of 90
        // degrees carries that end to -z of the point, (1, 0.5, 1), and the facing from +z to +x.
        pool->ShootVolley(MakeVolleySet(c.m_Shots, c.m_Width, c.m_Arc), p, Quaternion::Euler(0.0f, c.m_Turn, 0.0f));
        Trace("%s:%s", c.m_Name, LaunchedSince(mark).c_str());
    }
}

TEST_F(CoreArenaTest, VolleyShotsLeaveFromTheArcPointsBetweenTheFansEndsAndASingleShotFromItsMiddle)
{
    const ArenaRun run = Run(&VolleyLayouts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // l = 180 / 90 - 1 = 1: the ends 1 to each side of p, the middle
    // sqrt(2) - 1 ahead; turned right, "ahead" is +x and "left" is -z.
    const std::vector<std::string> expected = {
        "1 three on a quarter arc: volley (2.000, 0.500, 2.000) facing (0.00, 0.00, 1.00) volley (1.000, 0.500, "
        "2.414) facing (0.00, 0.00, 1.00) volley (0.000, 0.500, 2.000) facing (0.00, 0.00, 1.00)",
        "1 three turned right: volley (1.000, 0.500, 1.000) facing (1.00, 0.00, 0.00) volley (1.414, 0.500, "
        "2.000) facing (1.00, 0.00, 0.00) volley (1.000, 0.500, 3.000) facing (1.00, 0.00, 0.00)",
        "1 two nearly straight: volley (3.000, 0.500, 2.000) facing (0.00, 0.00, 1.00) volley (-1.000, 0.500, "
        "2.000) facing (0.00, 0.00, 1.00)",
        "1 one: volley (1.000, 0.500, 2.414) facing (0.00, 0.00, 1.00)",
        "1 none: none",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void VolleyCharacterFires(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    arena.StepFrames(1);
    EnsureShotPlayer();
    GameObject* body = GameObject::New(NewString("Volley"));
    // Body and shot origin share x and z but differ in height, so the height of 1 in the trace
    // shows that shots start at the origin. The origin is never turned, so their +x facing comes
    // from the body.
    body->get_transform()->set_position(Vector3(2.0f, 0.0f, 0.0f));
    body->get_transform()->set_rotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Woken only once active, as a loaded prefab is: by then its weapon is set.
    body->SetActive(false);
    auto* volley = body->AddComponent<VolleyCharacter>();
    volley->bodyTransform = body->get_transform();
    volley->volleyWeaponSet = MakeVolleySet(3, 2.0f, 90.0f);
    body->SetActive(true);
    Trace("woken with the volley weapon %d", volley->weaponSet == volley->volleyWeaponSet);
    // The flash and the muzzles are filled in only after the wake, so Fire has to find them in the
    // weapon set when it shoots.
    volley->volleyWeaponSet->muzzleFlash = GameObject::New(NewString("Flash"));
    std::vector<Transform*> muzzles;
    for (int index = 0; index < 3; ++index)
    {
        GameObject* muzzle = GameObject::New(NewString(("Muzzle " + std::to_string(index)).c_str()));
        muzzle->get_transform()->set_parent(body->get_transform());
        volley->volleyWeaponSet->muzzles->Add(muzzle);
        muzzles.push_back(muzzle->get_transform());
    }
    GameObject* origin = GameObject::New(NewString("Shot Origin"));
    origin->get_transform()->set_position(Vector3(2.0f, 1.0f, 0.0f));
    volley->variantObject = origin;

    std::string flashes;
    // Four shots over three muzzles make the turn wrap round to muzzle 0 again.
    for (int shot = 0; shot < 4; ++shot)
    {
        // A flash shows up as a new child of its muzzle. Counts are compared with those taken just
        // before the shot, because earlier flashes may still hang there when muzzle 0 comes up a
        // second time.
        std::vector<int32_t> before;
        for (Transform* muzzle : muzzles)
            before.push_back(muzzle->get_childCount());
        volley->Fire();
        for (size_t index = 0; index < muzzles.size(); ++index)
            if (muzzles[index]->get_childCount() > before[index])
                flashes += " " + std::to_string(index);
    }
    Trace("flashes at muzzles:%s", flashes.c_str());
    // The progression fake counts one per Fire call, the registry one per projectile: 4 calls of 3
    // shots give 12.
    Trace("shots recorded %d, launched %zu", fakes.m_Progression.m_Shots, ShotMark());
    // The first three volleys fill entries 0 to 8, so mark 9 leaves just the fourth. This relies
    // on nothing having been listed before the first volley.
    Trace("last volley:%s", LaunchedSince(9).c_str());
}

TEST_F(CoreArenaTest, VolleyCharacterFlashesItsMuzzlesInTurnAndFansItsShotsFromTheShotOrigin)
{
    const ArenaRun run = Run(&VolleyCharacterFires);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 woken with the volley weapon 1",
        "1 flashes at muzzles: 0 1 2 0",
        "1 shots recorded 4, launched 12",
        "1 last volley: volley (2.000, 1.000, -1.000) facing (1.00, 0.00, 0.00) volley (2.414, 1.000, 0.000) "
        "facing (1.00, 0.00, 0.00) volley (2.000, 1.000, 1.000) facing (1.00, 0.00, 0.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
