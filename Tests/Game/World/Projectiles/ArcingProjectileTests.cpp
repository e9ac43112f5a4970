// The arcing projectile: its launch turn onto the nearest player-side
// target (a decoy for the second character) with the nose raised, the
// climb that hurts no enemy unless the descent retargets, the level-off
// into homing, the frozen arc of a lost target, and a launch below the
// level height.

#include "Tests/Game/Combat/ShotVariantFixtures.h"

#include "Game/World/Projectiles/ArcingProjectile.h"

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

double Wrap(double degrees)
{
    const double wrapped = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    return wrapped > 359.99 ? wrapped - 360.0 : wrapped;
}

// The nose's heading in the level plane and its pitch above it, degrees.
std::string Nose(ArcingProjectile* shot)
{
    const Vector3 f = shot->get_transform()->get_forward();
    char text[64];
    std::snprintf(text, sizeof text, "heading %.0f, pitch %.0f", Wrap(std::atan2(f.x, f.z) * 57.29578),
                  std::asin(std::clamp(f.y, -1.0f, 1.0f)) * 57.29578);
    return text;
}

// Steps until the climb is over (or `frames` pass): whether the shot could
// hurt enemies in the first half of the climb (nose up) and in the second.
std::string Climb(GameArena& arena, ArcingProjectile* shot, int frames)
{
    bool up = false;
    bool down = false;
    int frame = 0;
    for (; frame < frames && shot->climbing && !shot->get_IsFinished(); ++frame)
    {
        (shot->get_transform()->get_forward().y >= 0.0f ? up : down) |= shot->hitsEnemies;
        arena.StepFrames(1);
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "hurts enemies climbing %d, descending %d; climbing %d, levelling %d, steering %d, hurts %d", up, down,
                  shot->climbing, shot->levelling, shot->steeringMode, shot->hitsEnemies);
    return text;
}

void Arcs(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre + Vector3(6.0f, 0.0f, 0.0f));
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const Vector3 from = kArenaCentre + Vector3(0, 3, 0);

    // The launch: level onto the player on its right, nose 45 up.
    auto* shot = Launch<ArcingProjectile>("ArcingProjectile", from, kForward, nullptr,
                                          [](ArcingProjectile* s) { s->pitchRate = 60.0f; });
    arena.Expect(shot != nullptr, "the arcing projectile prefab loads");
    if (shot == nullptr)
        return;
    arena.StepFrames(1);
    Trace("launched: target %s, %s, steering %d, hurts %d", Utf8(shot->get_Target()->get_name()).c_str(),
          Nose(shot).c_str(), shot->steeringMode, shot->hitsEnemies);
    Trace("plain: %s", Climb(arena, shot, 300).c_str());
    for (int frame = 0; frame < 100 && shot->levelling; ++frame)
        arena.StepFrames(1);
    Trace("levelled: levelling %d, pitch level %d", shot->levelling,
          std::fabs(shot->get_transform()->get_forward().y) < 0.001f);

    // Retargeting on the way down: it may hurt enemies from the descent on.
    auto* retarget = Launch<ArcingProjectile>("ArcingProjectile", from, kForward, nullptr, [](ArcingProjectile* s) {
        s->pitchRate = 60.0f;
        s->retargetOnDescent = true;
    });
    arena.StepFrames(1);
    Trace("retargeting: %s", Climb(arena, retarget, 300).c_str());

    // The decoy: taken when nearer, and always for the second character.
    GameObject* decoy = GameObject::New(Nuvra::Vorpex::NewString("Decoy"));
    decoy->get_transform()->set_position(kArenaCentre + Vector3(-20.0f, 0.0f, 0.0f));
    registry->set_DecoyTarget(decoy);
    for (int32_t character : {0, 1})
    {
        registry->set_SelectedCharacter(character);
        auto* aimed = Launch<ArcingProjectile>("ArcingProjectile", from, kForward, nullptr);
        arena.StepFrames(1);
        Trace("character %d with a far decoy: target %s, %s", character, Utf8(aimed->get_Target()->get_name()).c_str(),
              Nose(aimed).c_str());
        aimed->Finish();
    }
    registry->set_SelectedCharacter(0);
    registry->set_DecoyTarget(nullptr);

    // A target lost in the climb: the arc freezes and it flies on along
    // its nose until its lifetime ends.
    GameObject* standIn = GameObject::New(Nuvra::Vorpex::NewString("Stand-in Target"));
    standIn->get_transform()->set_position(kArenaCentre + Vector3(0, 0, 8));
    auto* lost = Launch<ArcingProjectile>("ArcingProjectile", from, kForward, nullptr);
    arena.StepFrames(1);
    lost->set_Target(standIn);
    arena.StepFrames(5);
    NuvraEngine::Object::Destroy(standIn);
    arena.StepFrames(1);
    const std::string frozen = Nose(lost);
    int frames = 0;
    std::string changed = "never";
    while (!lost->get_IsFinished() && frames < 400)
    {
        arena.StepFrames(1);
        ++frames;
        if (!lost->get_IsFinished() && Nose(lost) != frozen && changed == "never")
            changed = "at frame " + std::to_string(frames);
    }
    Trace("target lost: %s; pitch changed %s; steering %d, climbing %d; ended by its lifetime %d", frozen.c_str(),
          changed.c_str(), lost->steeringMode, lost->climbing, lost->age >= lost->data.lifetime - 0.05f);

    // Fired below the level height: flattening from its first update.
    auto* low = Launch<ArcingProjectile>("ArcingProjectile", kArenaCentre + Vector3(0, 0.5f, -4), kForward, nullptr);
    arena.StepFrames(1);
    Trace("fired low: climbing %d, steering %d, hurts %d", low->climbing, low->steeringMode, low->hitsEnemies);
    (void)player;
}
} // namespace

TEST_F(ShotVariantTest, AnArcingProjectileClimbsOntoItsNearestTargetAndLevelsOffIntoHomingOnTheWayDown)
{
    const ArenaRun run = Run(&Arcs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "launched: target Character 0, heading 90, pitch 44, steering 0, hurts 0",
        "plain: hurts enemies climbing 0, descending 0; climbing 0, levelling 1, steering 2, hurts 1",
        "levelled: levelling 0, pitch level 1",
        "retargeting: hurts enemies climbing 0, descending 1; climbing 0, levelling 1, steering 2, hurts 1",
        "character 0 with a far decoy: target Character 0, heading 90, pitch 43",
        "character 1 with a far decoy: target Decoy, heading 270, pitch 43",
        "target lost: heading 90, pitch 33; pitch changed never; steering 0, climbing 1; ended by its lifetime 1",
        "fired low: climbing 0, steering 2, hurts 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace Game::Testing
