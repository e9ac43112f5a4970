// The burst projectile: the ring an enemy shell throws, the bursts without
// children, the reflected shell that never bursts, and the ground burster
// that flies on through a touch and bursts when it comes down.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/World/Projectiles/ProjectileSounds.h"
#include "Tests/Game/World/Projectiles/ReflectingPlayer.h"

#include "Game/World/Projectiles/BurstProjectile.h"
#include "Game/World/Projectiles/ProjectileReflector.h"

#include "ScriptingAPI/Math/Random.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

const Vector3 kForward(0.0f, 0.0f, 1.0f);

int TakeChildren()
{
    int count = 0;
    System::ArrayOf<GameObject*>* all = NuvraEngine::Object::FindObjectsOfType<GameObject>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if ((*all)[at]->get_activeInHierarchy() &&
            Utf8((*all)[at]->get_name()).rfind(BurstProjectile::kChildNamePrefix, 0) == 0)
        {
            ++count;
            (*all)[at]->SetActive(false);
        }
    return count;
}

// One shell launched, changed by `change` once awake, then finished where
// it was launched: the effects, sounds and children it left.
std::string FinishOnce(const char* what, const std::function<void(BurstProjectile*)>& change)
{
    ProjectileSounds sounds;
    auto* shell = Launch<BurstProjectile>("BurstProjectile", kArenaCentre + Vector3(0, 2, 0), kForward, nullptr);
    if (shell == nullptr)
        return std::string(what) + ": no prefab";
    const int effects = ActiveNamed("Bolt Explosion");
    change(shell);
    const int sounded = sounds.m_Events;
    shell->Finish();
    char line[160];
    std::snprintf(line, sizeof line, "%s: effect %d, sound %d, at the finish %d, children %d, finished %d", what,
                  ActiveNamed("Bolt Explosion") - effects, sounds.m_Events, sounds.m_Events - sounded, TakeChildren(),
                  shell->get_IsFinished());
    return line;
}

void Bursts(GameArena& arena)
{
    arena.StepFrames(1);
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -20.0f));

    // The ring: child i at base + 45 i around the end point, half a unit
    // out at the burst height.
    NuvraEngine::Random::set_seed(77);
    const int32_t base = NuvraEngine::Random::Range(0, 360);
    NuvraEngine::Random::set_seed(77);
    auto* shell = Launch<BurstProjectile>("BurstProjectile", kArenaCentre + Vector3(1, 2, 0), kForward, nullptr);
    arena.Expect(shell != nullptr, "the burst projectile prefab loads");
    if (shell == nullptr)
        return;
    Trace("prefab: side %d, ballistic %d, children %d, ground burst %d at %.2f", shell->side, shell->ballistic,
          shell->childCount, shell->groundBurst, shell->groundBurstHeight);
    const Vector3 end = shell->get_transform()->get_position();
    shell->Finish();
    for (int32_t i = 0; i < shell->childCount; ++i)
    {
        GameObject* child = GameObject::Find(
            Nuvra::Vorpex::NewString((std::string(BurstProjectile::kChildNamePrefix) + std::to_string(i)).c_str()));
        if (!Alive(child))
        {
            Trace("child %d missing", i);
            continue;
        }
        const double offset = std::fmod(child->get_transform()->get_eulerAngles().y - base + 720.0, 360.0);
        const Vector3 expected = Vector3(end.x, shell->burstHeight, end.z) + child->get_transform()->get_forward() * 0.5f;
        Trace("child %d: yaw base+%.0f, placed %d", i, offset > 359.99 ? offset - 360.0 : offset,
              (child->get_transform()->get_position() - expected).get_magnitude() < 0.001f);
    }
    Trace("more children %d", TakeChildren() - shell->childCount);

    Trace("%s", FinishOnce("player side", [](BurstProjectile* s) { s->side = 0; }).c_str());
    Trace("%s", FinishOnce("count 0", [](BurstProjectile* s) { s->childCount = 0; }).c_str());
    // A burst that came first (a hit) leaves nothing for the finish.
    Trace("%s", FinishOnce("burst before", [](BurstProjectile* s) { s->Burst(); }).c_str());

    GameObject* shield = GameObject::New(Nuvra::Vorpex::NewString("Shield"));
    shield->get_transform()->set_position(kArenaCentre + Vector3(0, 2, 3));
    ProjectileReflector* reflector = shield->AddComponent<ProjectileReflector>();
    Trace("%s", FinishOnce("reflected", [&](BurstProjectile* s) {
                    ArmForReflection(s);
                    s->OnReflected(reflector);
                }).c_str());

    // A ground burster touched by the level flies on, then bursts as it
    // comes down to its burst height.
    ProjectileSounds sounds;
    auto* falling = Launch<BurstProjectile>("BurstProjectile", kArenaCentre + Vector3(-2, 3, 0), kForward, nullptr);
    falling->OnHitDamageable(reflector->get_gameObject()->AddComponent<NuvraEngine::BoxCollider>());
    Trace("touched: finished %d, sound %d, children %d", falling->get_IsFinished(), sounds.m_Events, TakeChildren());
    int frames = 0;
    while (!falling->get_IsFinished() && frames < 200)
    {
        arena.StepFrames(1);
        ++frames;
    }
    // The burst effect stands where the shell burst: its height tells a
    // ground burst (at most a frame's fall below 0.15) from a lifetime's end.
    float burstY = -99.0f;
    System::ArrayOf<GameObject*>* all = NuvraEngine::Object::FindObjectsOfType<GameObject>();
    for (int32_t i = 0; all != nullptr && i < all->GetLength(); ++i)
        if ((*all)[i]->get_activeInHierarchy() && Utf8((*all)[i]->get_name()).rfind("Bolt Explosion", 0) == 0 &&
            std::fabs((*all)[i]->get_transform()->get_position().x - (kArenaCentre.x - 2.0f)) < 0.01f)
            burstY = (*all)[i]->get_transform()->get_position().y;
    Trace("came down: within 120 frames %d, burst at or below 0.15 %d, within a frame's fall %d, sound %d, children %d",
          frames < 120, burstY <= 0.15f, burstY > -0.05f, sounds.m_Events, TakeChildren());
}
} // namespace

TEST_F(ShotVariantTest, BurstProjectilesThrowAnEvenRingOnlyWhenAnEnemyFiredThemAndBurstOncePerFlight)
{
    const ArenaRun run = Run(&Bursts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "prefab: side 1, ballistic 1, children 8, ground burst 1 at 0.15",
        "child 0: yaw base+0, placed 1",
        "child 1: yaw base+45, placed 1",
        "child 2: yaw base+90, placed 1",
        "child 3: yaw base+135, placed 1",
        "child 4: yaw base+180, placed 1",
        "child 5: yaw base+225, placed 1",
        "child 6: yaw base+270, placed 1",
        "child 7: yaw base+315, placed 1",
        "more children 0",
        "player side: effect 1, sound 1, at the finish 1, children 0, finished 1",
        "count 0: effect 1, sound 1, at the finish 1, children 0, finished 1",
        "burst before: effect 1, sound 1, at the finish 0, children 8, finished 1",
        "reflected: effect 0, sound 0, at the finish 0, children 0, finished 1",
        "touched: finished 0, sound 0, children 0",
        "came down: within 120 frames 1, burst at or below 0.15 1, within a frame's fall 1, sound 1, children 8",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace Game::Testing
