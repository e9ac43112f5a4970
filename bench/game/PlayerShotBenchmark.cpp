// bench_game_player_shots: 300 of the player's flying shots in the headless
// arena for 600 frames (their fixed-step move and range test, and the
// contact dispatch at a wall they run into, respawned where they started
// once back in the pool), against 300 bare rigid bodies of the same shape
// whose velocities the loop sets through the physics bindings directly and
// which are put back at their start once at the wall, all in this binary.
// Each arena run is a child process; it times each frame on the steady
// clock and hands its lower quartile back through its trace.
//
//   build/default/bench/game/bench_game_player_shots [frames]

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/PersistentRoot.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Shots/FlyingShots.h"
#include "Tests/Support/Game/ArenaScripts.h"
#include "Tests/Support/Game/FakeServices.h"
#include "Tests/Support/Game/GameArena.h"
#include "bench/game/ArenaBenchMain.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Game::Testing::GameArena;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

constexpr int kRepeats = 5;
// StartOf places 20 lanes to a row, so 300 shots fill 15 rows. The wall's top at y 50 still covers
// a row at y 49, so the count can grow to 340 before new lanes would pass over it.
constexpr int kShots = 300;
constexpr float kSpeed = 10.0f;
constexpr float kStartZ = 300.0f;
constexpr float kWallZ = 310.0f;
int s_Frames = 600;

// Both scenarios call this and then step two frames before adding their own objects, so their
// timed frames carry the same background work.
void MakeArenaCore()
{
    NuvraEngine::GameObject* core = NuvraEngine::GameObject::New(NewString(Game::Names::kRegistryObject));
    core->AddComponent<Game::AchievementManager>();
    core->AddComponent<Game::DevConsole>()->TimeScale = 1.0f;
    core->AddComponent<Game::EntityRegistry>();
    // The root is made only when no object of that name exists, so a scene that already has one
    // does not get a second.
    if (!NuvraEngine::Object::op_Implicit(NuvraEngine::GameObject::Find(NewString(Game::Names::kNamedObjectRoot))))
        NuvraEngine::GameObject::New(NewString(Game::Names::kNamedObjectRoot));
    core->AddComponent<Game::PersistentRoot>();
    core->AddComponent<Game::GameFlowController>();
}

// A wall across every lane, far from the playing field.
void MakeWall()
{
    NuvraEngine::GameObject* wall = NuvraEngine::GameObject::New(NewString("Bench Wall"));
    wall->set_tag(NewString(Game::ShotTagNames::kObstacleTagA));
    // The box is 1 deep, so a centre half a unit past kWallZ puts its near face exactly at z 310.
    // It spans x 290 to 370 and y -10 to 50, around the lanes' 300 to 357 and 1 to 43.
    wall->get_transform()->set_position(Vector3(330.0f, 20.0f, kWallZ + 0.5f));
    wall->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(80.0f, 60.0f, 1.0f));
}

// Lane `index` of a 20 x 15 grid 3 units apart, each facing the wall.
Vector3 StartOf(int index)
{
    // Index 47 is column 7 of row 2 and starts at x 321, y 7, z 300.
    return Vector3(300.0f + 3.0f * static_cast<float>(index % 20), 1.0f + 3.0f * static_cast<float>(index / 20),
                   kStartZ);
}

// Both scenarios build on this same body, so what differs between their frames is what drives it.
// Without gravity it keeps the height of its lane all the way to the wall.
NuvraEngine::GameObject* MakeBody(const char* name, int index)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(NewString(name));
    object->get_transform()->set_position(StartOf(index));
    auto* body = object->AddComponent<NuvraEngine::Rigidbody>();
    body->set_useGravity(false);
    object->AddComponent<NuvraEngine::CapsuleCollider>()->set_radius(0.2f);
    return object;
}

// Sorts the caller's vector in place and needs at least one sample. Of 600 frames it returns the
// one at index 150, so a burst of frames slowed by other load on the machine hardly moves the
// result.
double LowerQuartile(std::vector<double>& frames)
{
    std::sort(frames.begin(), frames.end());
    return frames[frames.size() / 4];
}

void Record(double ns)
{
    // The scenario runs in a child process and cannot return a value, so the cost leaves as text,
    // such as "ns 1234.5".
    char line[64];
    std::snprintf(line, sizeof line, "ns %.1f", ns);
    Game::Testing::GetGameTrace().Record(line);
}

void ShotFrames(GameArena& arena)
{
    Game::Testing::FakeServices fakes;
    MakeArenaCore();
    arena.StepFrames(2);
    MakeWall();
    NuvraEngine::GameObject* stand = NuvraEngine::GameObject::New(NewString("Bench Player"));
    // Deactivated before the character is added, so that the player's own frame work stays out of
    // the timings.
    stand->SetActive(false);
    // Player and stats are set on the PlayerShot class, one pair for all the shots, and are in
    // place before the first shot is made.
    Game::PlayerShot::set_Player(stand->AddComponent<Game::PlayerCharacter>());
    Game::PlayerShot::get_Player()->timeFactor = 1.0f;
    Game::WeaponSet* stats = Nuvra::Vorpex::New<Game::WeaponSet>();
    // Ten times the 10 units from start to wall, so a shot ends by contact and not by running out
    // of range.
    stats->Range = 100.0f;
    stats->Speed = kSpeed;
    stats->Damage = 1.0f;
    Game::PlayerShot::set_Stats(stats);
    std::vector<Game::PlayerShot*> shots;
    for (int index = 0; index < kShots; ++index)
    {
        Game::PlayerShot* shot = MakeBody("Bench Shot", index)->AddComponent<Game::VolleyShot>();
        // No pool hands these shots out, so the scenario calls the pool's hook itself, here for
        // the first flight and in the timed loop for each later one.
        shot->OnTakenFromPoolLate();
        shots.push_back(shot);
    }
    arena.StepFrames(3);
    int returned = 0;
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(s_Frames));
    for (int frame = 0; frame < s_Frames; ++frame)
    {
        // The clock starts before the respawns, so restarting shots counts towards the frame, just
        // as BodyFrames pays for putting its bodies back.
        const auto start = std::chrono::steady_clock::now();
        for (int index = 0; index < kShots; ++index)
            if (shots[index]->Finished)
            {
                ++returned;
                // The position is set before the hook runs, so the new flight begins from the
                // lane's start and not from the wall.
                shots[index]->get_CachedTransform()->set_position(StartOf(index));
                shots[index]->OnTakenFromPoolLate();
            }
        arena.StepFrames(1);
        frames.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    Record(LowerQuartile(frames));
    // The sum runs over all lanes. A flight takes about a second of game time (10 units at speed
    // 10), so a run with too few frames fails here.
    arena.Expect(returned >= kShots, "every shot reached the wall at least once");
}

void BodyFrames(GameArena& arena)
{
    Game::Testing::FakeServices fakes;
    MakeArenaCore();
    arena.StepFrames(2);
    MakeWall();
    std::vector<NuvraEngine::Rigidbody*> bodies;
    std::vector<NuvraEngine::Transform*> transforms;
    for (int index = 0; index < kShots; ++index)
    {
        NuvraEngine::GameObject* object = MakeBody("Bench Body", index);
        // Bodies and transforms are looked up once, ahead of the clock, so the timed loop pays
        // only for reading positions and writing positions and velocities.
        bodies.push_back(object->GetComponent<NuvraEngine::Rigidbody>());
        transforms.push_back(object->get_transform());
    }
    arena.StepFrames(3);
    int returned = 0;
    const Vector3 velocity(0.0f, 0.0f, kSpeed);
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(s_Frames));
    for (int frame = 0; frame < s_Frames; ++frame)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int index = 0; index < kShots; ++index)
        {
            // At z 309.5 the front of the 0.2 capsule is at 309.7, just short of the wall's face
            // at 310.
            if (transforms[index]->get_position().z >= kWallZ - 0.5f)
            {
                ++returned;
                transforms[index]->set_position(StartOf(index));
            }
            // Written every frame, also for a body just put back, so contact or drift cannot leave
            // one slow or off its lane for long.
            bodies[index]->set_velocity(velocity);
        }
        arena.StepFrames(1);
        frames.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    Record(LowerQuartile(frames));
    arena.Expect(returned >= kShots, "every body reached the wall at least once");
}

} // namespace

using ArenaBench::Fastest;
using ArenaBench::FrameCost;

int main(int argc, char** argv)
{
    s_Frames = ArenaBench::ReadFrames(argc, argv, s_Frames);
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_TEST_CONTENT, "bench-player-shots");
    if (!ArenaBench::ContentBuilt(bundle))
        return 1;
    std::vector<double> shots, bodies;
    // The two cases alternate, so a slow spell of the machine tends to fall on both and not on one
    // side of the ratio.
    for (int repeat = 0; repeat < kRepeats; ++repeat)
    {
        shots.push_back(FrameCost(bundle.GetPath(), &ShotFrames));
        bodies.push_back(FrameCost(bundle.GetPath(), &BodyFrames));
        // A negative cost marks a failed run. It has to stop here, since Fastest would otherwise
        // be given it as a time.
        if (shots.back() < 0.0 || bodies.back() < 0.0)
            return 1;
    }
    const double shotFrame = Fastest(shots);
    const double bodyFrame = Fastest(bodies);
    std::printf("PlayerShotFrame/300Shots   %10.1f ns a frame (lower quartile of %d frames, fastest of %d runs)\n",
                shotFrame, s_Frames, kRepeats);
    std::printf("PlayerShotFrame/300Bodies  %10.1f ns a frame (velocities set directly, no shot logic)\n",
                bodyFrame);
    std::printf("\nTime per case as a multiple of its reference (lower is better):\n");
    // Both costs are whole frames and include the arena's own work, which pulls the ratio towards
    // 1. With 1 ms of arena work, 3 ms against 2 ms prints 1.50, although the added work alone is
    // 2 to 1.
    std::printf("  PlayerShotFrame/300Shots  %10.2f x 300Bodies\n", shotFrame / bodyFrame);
    return 0;
}
