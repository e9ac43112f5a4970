// bench_game_drops: 200 resting coins of the game's own prefab keeping their
// spacing for 600 physics steps (each drop's fixed step: its pass over the
// active drops and its one sphere cast against the wall layers), against the
// same pass over a plain array of positions with the same sphere casts
// through the engine's physics, both in one arena child process on the
// game's content; beside them a 50-coin burst through the pickup spawner,
// timed from the request until every coin lies at rest.
//
//   build/default/bench/game/bench_game_drops [repeats]

#include "Game/Combat/GameUtil.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/DropSettings.h"
#include "Tests/Support/Game/GameArena.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Game::Drop;
using Game::Testing::GameArena;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

constexpr int kDrops = 200;
constexpr int kColumns = 20;
constexpr int kSteps = 600;
constexpr int kBurstCoins = 50;
constexpr int kBurstBudget = 2;
// Frames a burst may take to come to rest before the run counts as failed.
constexpr int kBurstFrameLimit = 600;
int s_Repeats = 3;

// Far from the scene's player, so no coin is drawn away or collected.
const Vector3 kSpacingCentre(300.0f, 0.0f, 300.0f);
const Vector3 kBurstCentre(-300.0f, 0.0f, -300.0f);

// A grid 0.8 apart: every drop has its four nearest within the push reach
// and the diagonals just beyond it, so the passes have work at every step.
Vector3 GridPosition(int index)
{
    const float x = static_cast<float>(index % kColumns) * 0.8f;
    const float z = static_cast<float>(index / kColumns) * 0.8f;
    return kSpacingCentre + Vector3(x, 0.5f, z);
}

GameObject* Box(const char* name, Vector3 at, Vector3 size, int32_t layer)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    object->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    object->set_layer(layer);
    return object;
}

int32_t LayerBit(int32_t layer) { return layer >= 0 ? (1 << (layer % 32)) : 0; }

// One step of the plain pass: the drop's spacing arithmetic for every
// position in turn, each followed by the same cast, moving it when clear.
void PlainStep(std::vector<Vector3>& positions, float step, int32_t mask)
{
    const int count = static_cast<int>(positions.size());
    for (int self = 0; self < count; ++self)
    {
        const Vector3 own = positions[self];
        Vector3 push(0.0f, 0.0f, 0.0f);
        for (int other = 0; other < count; ++other)
        {
            if (other == self)
                continue;
            const Vector3 d = own - positions[other];
            const float q = d.get_sqrMagnitude();
            if (q > Drop::kSpacingIgnoreSq)
                continue;
            if (q < Drop::kSpacingOverlapSq)
                push = push + NuvraEngine::Quaternion::AngleAxis(360.0f * NuvraEngine::Random::get_value(),
                                                                 Vector3(0.0f, 1.0f, 0.0f)) *
                                  Vector3(1.0f, 1.0f, 1.0f);
            else if (q < Drop::kSpacingNearSq)
                push = push + (d / std::sqrt(q)) * Drop::kSpacingNearPush;
            else
                push = push + d / q;
        }
        push.y = 0.0f;
        NuvraEngine::RaycastHit hit;
        if (!NuvraEngine::Physics::SphereCast(own, Drop::kSpacingCastRadius, push, hit, push.get_magnitude() * step,
                                              mask))
            positions[self] = own + push * step;
    }
}

double Median(std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

GameObject* CoinPrefab()
{
    return NuvraEngine::Resources::Load<GameObject>(NewString("Prefabs/Drops/CoinDrop"));
}

// 200 coins settled in place on the grid, walls on the three stopping
// layers along two sides, and both passes timed step by step.
void Spacing(GameArena& arena)
{
    GameObject* prefab = CoinPrefab();
    if (!Obj<GameObject>(prefab))
    {
        arena.Expect(false, "the game's coin prefab loads");
        return;
    }
    Box("wall", kSpacingCentre + Vector3(-0.6f, 0.5f, 4.0f), Vector3(0.1f, 2.0f, 10.0f), Game::GameUtil::GetLayer(5));
    Box("wall", kSpacingCentre + Vector3(8.0f, 0.5f, -0.6f), Vector3(18.0f, 2.0f, 0.1f), Game::GameUtil::GetLayer(6));
    Box("wall", kSpacingCentre + Vector3(15.8f, 0.5f, 4.0f), Vector3(0.1f, 2.0f, 10.0f), Game::GameUtil::GetLayer(9));

    std::vector<Obj<Drop>> drops;
    for (int i = 0; i < kDrops; ++i)
    {
        auto* copy = static_cast<GameObject*>(
            NuvraEngine::Object::Instantiate(prefab, GridPosition(i) - Vector3(0.0f, Drop::kSpawnRaise, 0.0f),
                                             NuvraEngine::Quaternion::get_identity()));
        Drop* drop = copy->GetComponent<Drop>();
        drop->SettleInPlace();
        drops.emplace_back(drop);
    }
    arena.StepFrames(2);
    int resting = 0;
    for (const Obj<Drop>& drop : drops)
        resting += drop && !drop->IsAirborne && !drop->IsFlying ? 1 : 0;
    arena.Expect(resting == kDrops && Drop::GetActiveDrops()->GetCount() == kDrops, "200 coins rest on the grid");

    const float step = NuvraEngine::Time::get_deltaTime();
    const int32_t mask = LayerBit(Game::GameUtil::GetLayer(5)) | LayerBit(Game::GameUtil::GetLayer(6)) |
                         LayerBit(Game::GameUtil::GetLayer(9));
    std::vector<double> drop_ns, plain_ns, read_ns;
    float dropSpread = 0.0f, plainSpread = 0.0f;
    for (int repeat = 0; repeat < s_Repeats; ++repeat)
    {
        std::vector<Vector3> positions;
        for (int i = 0; i < kDrops; ++i)
        {
            drops[i]->get_transform()->set_position(GridPosition(i));
            positions.push_back(GridPosition(i));
        }
        Drop::ObjectList* active = Drop::GetActiveDrops();
        auto start = std::chrono::steady_clock::now();
        // The steps are driven by hand within one frame: each starts as a
        // new physics step would, with the positions read afresh.
        for (int s = 0; s < kSteps; ++s)
        {
            Drop::InvalidateSpacingPositions();
            for (int32_t at = 0; at < active->GetCount(); ++at)
                (*active)[at]->GetComponent<Drop>()->FixedUpdate();
        }
        drop_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                          kSteps);
        start = std::chrono::steady_clock::now();
        for (int s = 0; s < kSteps; ++s)
            PlainStep(positions, step, mask);
        asm volatile("" : : "g"(positions.data()) : "memory");
        plain_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                           kSteps);
        // The pass's reads of the other drops' positions alone, through the
        // list and their transforms: the share no change to the spacing
        // arithmetic can shorten.
        start = std::chrono::steady_clock::now();
        for (int s = 0; s < kSteps; ++s)
            for (int32_t self = 0; self < active->GetCount(); ++self)
                for (int32_t at = 0; at < active->GetCount(); ++at)
                {
                    const Vector3 read = (*active)[at]->get_transform()->get_position();
                    asm volatile("" : : "g"(&read) : "memory");
                }
        read_ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                          kSteps);
        // Both passes spread the grid alike; a pass that did nothing (no
        // drops seen, every cast blocked) would leave its corner in place.
        dropSpread = (drops[kDrops - 1]->get_transform()->get_position() - drops[0]->get_transform()->get_position())
                         .get_magnitude();
        plainSpread = (positions[kDrops - 1] - positions[0]).get_magnitude();
    }
    const float gridSpread = (GridPosition(kDrops - 1) - GridPosition(0)).get_magnitude();
    arena.Expect(dropSpread > gridSpread + 0.5f && plainSpread > gridSpread + 0.5f, "both passes push the grid apart");
    char line[160];
    std::snprintf(line, sizeof line, "spacing drops %.1f plain %.1f reads %.1f spread %.2f %.2f", Median(drop_ns),
                  Median(plain_ns), Median(read_ns), dropSpread, plainSpread);
    Game::Testing::GetGameTrace().Record(line);

    for (const Obj<Drop>& drop : drops)
        if (drop)
            NuvraEngine::Object::DestroyImmediate(drop->get_gameObject());
}

// The spawner's coin burst on a floor with the stop tag: the 50 requests,
// then frame after frame until every coin has landed and settled.
void Burst(GameArena& arena)
{
    Game::PickupSpawner* spawner = Game::PickupSpawner::get_Instance();
    if (!Obj<Game::PickupSpawner>(spawner))
    {
        arena.Expect(false, "the scene has its pickup spawner");
        return;
    }
    if (!Obj<GameObject>(spawner->CoinPrefab))
        spawner->CoinPrefab = CoinPrefab();
    GameObject* floor = Box("floor", kBurstCentre - Vector3(0.0f, 0.5f, 0.0f), Vector3(30.0f, 1.0f, 30.0f), 0);
    floor->set_tag(NewString(Drop::kStopTag));
    arena.StepFrames(1);

    const int before = Drop::GetActiveDrops()->GetCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBurstCoins; ++i)
        spawner->SpawnDrop(0, 1, kBurstBudget, true, true, kBurstCentre.x, kBurstCentre.y, kBurstCentre.z);
    int frames = 0;
    bool rested = false;
    while (!rested && frames < kBurstFrameLimit)
    {
        arena.StepFrames(1);
        ++frames;
        Drop::ObjectList* active = Drop::GetActiveDrops();
        rested = active->GetCount() - before == kBurstCoins;
        for (int32_t at = 0; rested && at < active->GetCount(); ++at)
        {
            Drop* drop = (*active)[at]->GetComponent<Drop>();
            rested = !drop->IsAirborne && Obj<NuvraEngine::Rigidbody>(drop->DropBody) &&
                     drop->DropBody->get_isKinematic();
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    arena.Expect(rested, "the 50 coins come to rest");
    char line[128];
    std::snprintf(line, sizeof line, "burst frames %d ms %.1f", frames, ms);
    Game::Testing::GetGameTrace().Record(line);
}

void Scenario(GameArena& arena)
{
    Spacing(arena);
    Burst(arena);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        s_Repeats = std::max(1, std::atoi(argv[1]));
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_CONTENT, "bench-drops");
    if (!bundle.IsBuilt())
    {
        std::fprintf(stderr, "the data writer could not build the game's content\n");
        return 1;
    }
    const Game::Testing::ArenaRun run = GameArena::Run(bundle.GetPath(), &Scenario);
    double drops = 0.0, plain = 0.0, reads = 0.0, dropSpread = 0.0, plainSpread = 0.0, ms = 0.0;
    int frames = 0;
    bool spacing = false, burst = false;
    for (const std::string& line : run.m_Trace)
    {
        if (const size_t at = line.find("spacing "); at != std::string::npos)
            spacing = std::sscanf(line.c_str() + at, "spacing drops %lf plain %lf reads %lf spread %lf %lf", &drops,
                                  &plain, &reads, &dropSpread, &plainSpread) == 5;
        if (const size_t at = line.find("burst "); at != std::string::npos)
            burst = std::sscanf(line.c_str() + at, "burst frames %d ms %lf", &frames, &ms) == 2;
    }
    if (run.m_ExitCode == 0 && spacing && burst)
    {
        std::printf("drop spacing, %d resting coins over %d physics steps: %.0f ns per step; plain array with the "
                    "same casts: %.0f ns; ratio %.2f (grid spread to %.1f and %.1f; the pass's position reads through the "
                    "transforms alone: %.0f ns)\n",
                    kDrops, kSteps, drops, plain, plain > 0.0 ? drops / plain : 0.0, dropSpread, plainSpread, reads);
        std::printf("coin burst, %d coins at a budget of %d: at rest after %d frames, %.1f ms from the request\n",
                    kBurstCoins, kBurstBudget, frames, ms);
        return 0;
    }
    std::fprintf(stderr, "arena run failed (exit %d)\n", run.m_ExitCode);
    for (const std::string& line : run.m_Trace)
        std::fprintf(stderr, "  %s\n", line.c_str());
    for (const std::string& entry : run.m_Log)
        std::fprintf(stderr, "  %s\n", entry.c_str());
    return 1;
}
