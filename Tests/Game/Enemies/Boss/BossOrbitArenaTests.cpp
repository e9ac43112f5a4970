// The orbiting flyer on the game's main scene, driven by its own enemy
// loop: following its centre (and the centre's last place once it is
// gone), the turn's direction, the redrawn radius, when it shoots and what
// a shot carries, and the spread of one prefab's draws.

#include "Tests/Game/Enemies/Boss/BossFixtures.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/Behaviours/Boss/EnemyOrbitBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Player/PlayerCharacter.h"

#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <cmath>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Fills one entry for each of the difficulties 0, 1 and 2 with the same value, so a test's number
// holds whichever of them the game runs at.
DifficultyFloatList* Same(float value)
{
    auto* list = Nuvra::Vorpex::New<DifficultyFloatList>();
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty)
    {
        auto* entry = Nuvra::Vorpex::New<DifficultyFloatEntry>();
        entry->difficulty = difficulty;
        entry->value = value;
        list->Add(entry);
    }
    return list;
}

// A flyer `radius` east of the centre at height 0, turning at `speed`
// degrees a second; its radius range is [radius, radius], so it never moves
// toward a new one.
EnemyOrbitBehaviour* Orbiter(const char* name, GameObject* centre, float radius, float speed,
                             const std::function<void(OrbitTuning*)>& tune = {})
{
    const Vector3 at = centre->get_transform()->get_position() + Vector3(radius, 0.0f, 0.0f);
    EnemyOrbitBehaviour* flyer = SpawnWith<EnemyOrbitBehaviour>(
        name, at,
        [&](EnemyOrbitBehaviour* o, EnemyCharacter*)
        {
            // Min and max point at one shared list, which leaves a draw between them a single
            // outcome. A case that wants a spread replaces both lists, as the redraw case does;
            // editing one in place would change the other too.
            o->orbit->radiusMin = o->orbit->radiusMax = Same(radius);
            o->orbit->angularSpeedMin = o->orbit->angularSpeedMax = Same(speed);
            o->orbit->moveSpeed = 1.0f;
            // Runs after the defaults above, so what a case sets wins over them, and still before
            // the flyer wakes.
            if (tune)
                tune(o->orbit);
        });
    flyer->SetCenter(centre);
    return flyer;
}

// Yaw in degrees around the centre, height ignored: 0 along +z, 90 along +x, so a fresh Orbiter
// reads 90. The result jumps between -180 and 180, which is why callers compare two yaws through
// DeltaAngle and not by subtracting them.
float YawAround(Vector3 centre, Vector3 p)
{
    return std::atan2(p.x - centre.x, p.z - centre.z) * 57.29578f;
}

// Plays the cases one after another in a single arena and records their outcomes with Trace. The
// test compares those lines in order, so a case added or moved here changes the expected list too.
void Orbits(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    // The radius, speed and interval draws below come from this one stream, so a fixed seed makes
    // them repeat from run to run.
    NuvraEngine::Random::set_seed(1311);
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(kBossCentre + Vector3(0.0f, 0.0f, 60.0f));
    // Called for its side effect: shots already in the scene are marked as seen and switched off,
    // so later counts start from nothing.
    TakeNewShots();

    // Following: no turn, no radial move; only the centre's moves move it.
    GameObject* centre = Marker("Centre", kBossCentre);
    EnemyOrbitBehaviour* follower = Orbiter("Follower", centre, 3.0f, 0.0f);
    arena.StepFrames(2);
    // Both follow traces measure from this one position, so the second shows the whole offset of
    // the centre's move and not the change since the first.
    Vector3 before = follower->get_transform()->get_position();
    arena.StepFrames(5);
    Trace("centre still: the flyer moved %s", Point(follower->get_transform()->get_position() - before).c_str());
    // The move has a height part as well, so the expected (1.00, 0.50, 2.00) shows that the flyer
    // follows its centre in y and not just across the floor.
    centre->get_transform()->set_position(kBossCentre + Vector3(1.0f, 0.5f, 2.0f));
    arena.StepFrames(3);
    Trace("centre moved (1, 0.5, 2): the flyer moved %s",
          Point(follower->get_transform()->get_position() - before).c_str());
    Trace("state answered %d", follower->state);

    // The turn's sign for each direction.
    const int32_t directions[] = {0, 1, 2};
    int index = 0;
    for (const int32_t direction : directions)
    {
        // The hubs stand 20 units apart, at x 80, 100 and 120, so one turner's circle of radius 2
        // never reaches the next.
        GameObject* hub = Marker("Hub", kBossCentre + Vector3(20.0f * static_cast<float>(++index), 0.0f, -20.0f));
        EnemyOrbitBehaviour* turner =
            Orbiter("Turner", hub, 2.0f, 90.0f, [&](OrbitTuning* t) { t->direction = direction; });
        const Vector3 hubAt = hub->get_transform()->get_position();
        const float start = YawAround(hubAt, turner->get_transform()->get_position());
        // The sign read below holds only while the turn stays under half a circle, which at 90
        // degrees a second means under two seconds of frames.
        arena.StepFrames(20);
        const float turned =
            NuvraEngine::Mathf::DeltaAngle(start, YawAround(hubAt, turner->get_transform()->get_position()));
        // Direction 0 is expected to turn toward growing yaw; 1 and 2 both turn the other way.
        Trace("direction %d turns %s", direction, turned > 0.0f ? "positive" : "negative");
        turner->get_gameObject()->SetActive(false);
    }

    // The centre destroyed: it circles the last place at its radius.
    GameObject* doomed = Marker("Doomed", kBossCentre + Vector3(0.0f, 0.0f, -40.0f));
    EnemyOrbitBehaviour* widow = Orbiter("Widow", doomed, 2.5f, 90.0f);
    arena.StepFrames(2);
    // Copied while the centre still exists, because its transform cannot be asked once it is
    // destroyed.
    const Vector3 last = doomed->get_transform()->get_position();
    NuvraEngine::Object::Destroy(doomed);
    arena.StepFrames(1);
    // Taken a frame after the destroy, so the turn measured below was made wholly without a
    // centre.
    const float from = YawAround(last, widow->get_transform()->get_position());
    arena.StepFrames(30);
    const Vector3 now = widow->get_transform()->get_position();
    // The distance is checked twice, from the copied place and through DistanceToCenter. Both must
    // read 2.50, so the flyer itself has to remember where its centre last was.
    Trace("centre gone: %.2f from its last place, turned on: %s, distance read %.2f",
          Vector3::Distance(now, last), YesNo(std::fabs(NuvraEngine::Mathf::DeltaAngle(from, YawAround(last, now))) > 10.0f),
          widow->DistanceToCenter());
    widow->get_gameObject()->SetActive(false);

    // A radius reached is drawn again from its range.
    GameObject* ring = Marker("Ring", kBossCentre + Vector3(-30.0f, 0.0f, 0.0f));
    EnemyOrbitBehaviour* redraw = Orbiter("Redraw", ring, 5.0f, 0.0f,
                                          [](OrbitTuning* t)
                                          {
                                              t->radiusMin = Same(2.0f);
                                              t->radiusMax = Same(4.0f);
                                          });
    // The flyer already stands 5 from the ring, so this target counts as reached on the next
    // update. Since 5 lies outside [2, 4], a radius within that range afterwards can only come
    // from a new draw.
    redraw->orbit->radius = 5.0f;
    arena.StepFrames(1);
    const float drawn = redraw->orbit->radius;
    Trace("radius reached: redrawn within [2, 4]: %s", YesNo(drawn >= 2.0f && drawn <= 4.0f));
    redraw->get_gameObject()->SetActive(false);

    // Shooting: never with attack off; on every update in range with an
    // interval of 0; never out of range.
    struct Attack
    {
        const char* m_What;
        bool m_Attack;
        float m_Range;
    };
    // The player stands 30 from the post and the flyer circles it at 2, so the target is roughly
    // 28 to 32 away: well inside a range of 100 and well outside one of 10. The interval is not
    // set by the cases, which rest on the value new tuning starts with.
    const Attack attacks[] = {{"attack off", false, 100.0f}, {"interval 0 in range", true, 100.0f},
                              {"interval 0 out of range", true, 10.0f}};
    for (const Attack& attack : attacks)
    {
        GameObject* post = Marker("Post", kBossCentre + Vector3(0.0f, 0.0f, 30.0f));
        EnemyOrbitBehaviour* shooter = Orbiter("Shooter", post, 2.0f, 30.0f,
                                               [&](OrbitTuning* t)
                                               {
                                                   t->attack = attack.m_Attack;
                                                   t->attackRange = attack.m_Range;
                                                   t->projectilePrefab = LoadPrefab("Prefabs/Projectiles/EnemyShot");
                                               });
        arena.StepFrames(1);
        // Takes away what the waking frame fired, so the count covers exactly the 20 updates that
        // follow.
        TakeNewShots();
        size_t shots = 0;
        for (int frame = 0; frame < 20; ++frame)
        {
            // Counting after every single frame catches a shot before it can hit something or run
            // out, and TakeNewShots switches it off at once. A count made after 20 frames together
            // could miss some.
            arena.StepFrames(1);
            shots += TakeNewShots().size();
        }
        Trace("%s: %zu shots in 20 updates", attack.m_What, shots);
        shooter->get_gameObject()->SetActive(false);
    }

    // What one shot carries, from a flyer at half speed.
    Projectile* template_ = LoadPrefab("Prefabs/Projectiles/EnemyShot")->GetComponent<Projectile>();
    // The prefab's own speed and lifetime are the base that the fired shot's values are compared
    // with further down.
    const float baseSpeed = template_->data.GetSpeed();
    const float baseLifetime = template_->data.lifetime;
    GameObject* perch = Marker("Perch", kBossCentre + Vector3(5.0f, 0.0f, 40.0f));
    EnemyOrbitBehaviour* slow = Orbiter("Slow", perch, 2.0f, 0.0f,
                                        [](OrbitTuning* t)
                                        {
                                            t->projectilePrefab = LoadPrefab("Prefabs/Projectiles/EnemyShot");
                                            // With a height set, flyer and player need not be
                                            // level, which gives the yaw-only check below
                                            // something to tell apart.
                                            t->setHeight = true;
                                            t->height = 1.5f;
                                        });
    // Half pace halves the shot's speed and doubles its lifetime, so its reach stays the same:
    // speed 10 for 3 seconds becomes 5 for 6, and both cover 30.
    slow->get_Owner()->ScalePace(0.5f);
    arena.StepFrames(1);
    TakeNewShots();
    // Fired by hand with no frame stepped before the shot is read, so its position and angles are
    // still those it was made with.
    slow->Fire();
    const std::vector<Projectile*> fired = TakeNewShots();
    // Guards the read of the first element. Any other number of shots is traced as a line the test
    // does not expect, so the failure shows the count.
    if (fired.size() == 1)
    {
        Projectile* shot = fired[0];
        const Vector3 euler = shot->get_transform()->get_eulerAngles();
        const Vector3 aim = player->get_transform()->get_position() - shot->get_transform()->get_position();
        // The flyer is near (67, 100) in x and z and the player at (60, 120), so for a shot
        // leaving from the flyer this is atan2(-7, 20), about -19 degrees.
        const float toTarget = std::atan2(aim.x, aim.z) * 57.29578f;
        Trace("one plain shot at the player: target %s, no parent %s, layer 14 %s",
              YesNo(shot->get_Target() == player->get_gameObject()),
              YesNo(!NuvraEngine::Object::op_Implicit(shot->get_transform()->get_parent())),
              YesNo(shot->get_gameObject()->get_layer() == GameUtil::get_Layer14()));
        // Euler angles may read 340.7 where atan2 gives -19.3; DeltaAngle treats the two as equal.
        // Pitch and roll are compared with exactly 0, so any tilt toward the target would fail.
        Trace("yaw only %s, facing the target %s, speed x0.5 %s, lifetime /0.5 %s",
              YesNo(euler.x == 0.0f && euler.z == 0.0f),
              YesNo(std::fabs(NuvraEngine::Mathf::DeltaAngle(euler.y, toTarget)) < 0.5f),
              YesNo(std::fabs(shot->data.GetSpeed() - baseSpeed * 0.5f) < 1e-4f),
              YesNo(std::fabs(shot->data.lifetime - baseLifetime / 0.5f) < 1e-4f));
    }
    else
        Trace("Fire made %zu shots", fired.size());

    // Two minions of the game's prefab spread out under one seed.
    GameObject* a = InstantiatePrefab("Prefabs/Enemies/FlyingMinion", kBossCentre + Vector3(-10.0f, 0.0f, -10.0f));
    GameObject* b = InstantiatePrefab("Prefabs/Enemies/FlyingMinion", kBossCentre + Vector3(-12.0f, 0.0f, -10.0f));
    // No frame is stepped after the two are made, so the values compared here have to be drawn
    // while the prefab is being instantiated.
    OrbitTuning* first = a->GetComponent<EnemyOrbitBehaviour>()->orbit;
    OrbitTuning* second = b->GetComponent<EnemyOrbitBehaviour>()->orbit;
    Trace("two minions differ: radius %s, speed %s, height %s, interval %s", YesNo(first->radius != second->radius),
          YesNo(first->angularSpeed != second->angularSpeed), YesNo(first->currentHeight != second->currentHeight),
          YesNo(first->currentAttackInterval != second->currentAttackInterval));
}

TEST_F(BossArenaTest, AnOrbitingFlyerFollowsTurnsRedrawsAndShoots)
{
    const ArenaRun run = Run(&Orbits);
    // A failed run stops the test here and prints its log, since comparing the trace lines of a
    // broken run would say little.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "centre still: the flyer moved (0.00, 0.00, 0.00)",
        "centre moved (1, 0.5, 2): the flyer moved (1.00, 0.50, 2.00)",
        "state answered 3",
        "direction 0 turns positive",
        "direction 1 turns negative",
        "direction 2 turns negative",
        "centre gone: 2.50 from its last place, turned on: yes, distance read 2.50",
        "radius reached: redrawn within [2, 4]: yes",
        "attack off: 0 shots in 20 updates",
        "interval 0 in range: 20 shots in 20 updates",
        "interval 0 out of range: 0 shots in 20 updates",
        "one plain shot at the player: target yes, no parent yes, layer 14 yes",
        "yaw only yes, facing the target yes, speed x0.5 yes, lifetime /0.5 yes",
        "two minions differ: radius yes, speed yes, height yes, interval yes",
    };
    // Compares the whole list, so a missing, extra or reordered trace line fails as well as a
    // changed one.
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
