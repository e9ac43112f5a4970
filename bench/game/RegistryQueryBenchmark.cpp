// The entity registry's radius and cone queries over 15, 150 and 1,500
// registered enemies (and as many projectile objects), against a plain loop
// over an array of positions doing the same squared-distance test, in the
// same binary. The queries answer a new managed list per call.
//
// The level database's nearest-enemy query without the sight test over 15
// and 150 of the same enemies, against a plain loop over the positions
// doing the same horizontal reach test and keeping the minimum.

#include "bench/game/ScriptComponentRuntime.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
using Game::EnemyCharacter;
using Game::EntityRegistry;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Times pairs of benchmark bodies over one seeded set of enemies, where one of a pair asks the
// game and the other runs a plain loop. Each body first calls Populate, which gives the registry
// and the sample array the same positions and radii, so both sides work on equal data. That set is
// static state shared by the bodies and is rebuilt just when the count changes. A static
// initializer registers the pairs, and the benchmark library hands the count on to the body.
struct Sample
{
    float x, y, z, radius;
};

// Held in static data, where the collector sees them.
EntityRegistry* s_Registry = nullptr;
// Starts at -1, which no real count equals, so the first Populate call fills the set.
int s_Populated = -1;
std::vector<Sample> s_Samples;

constexpr float kExtra = 1.5f;
constexpr float kQueryX = 2.0f, kQueryZ = -3.0f;

void Populate(int count)
{
    // The runtime and the registry are made once and then kept for all counts; only the enemies
    // are renewed.
    if (s_Registry == nullptr)
    {
        Bench::StartScriptComponentRuntime();
        GameObject* holder = GameObject::New(Nuvra::Vorpex::NewString("Registry"));
        s_Registry = holder->AddComponent<EntityRegistry>();
    }
    // The library may call a body several times while it settles the number of iterations, so an
    // unchanged count returns at once.
    if (s_Populated == count)
        return;
    // The registry and the samples are emptied together; otherwise the loops would run over a
    // different set than the queries.
    s_Registry->ClearRunLists();
    s_Samples.clear();
    // The fixed seed restarts the sequence on each fill, so the two bodies of a pair see the same
    // set whichever runs first.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f), size(0.3f, 1.5f);
    for (int index = 0; index < count; ++index)
    {
        // Braces evaluate from left to right, which fixes the draws as x, y, z, then radius.
        const Sample sample{spread(random), spread(random), spread(random), size(random)};
        s_Samples.push_back(sample);
        GameObject* body = GameObject::New(Nuvra::Vorpex::NewString("Enemy"));
        body->get_transform()->set_position(Vector3(sample.x, sample.y, sample.z));
        EnemyCharacter* enemy = body->AddComponent<EnemyCharacter>();
        enemy->settings->root = body;
        enemy->radius = sample.radius;
        s_Registry->AddEnemy(enemy);
        s_Registry->AddProjectileObject(body);
    }
    s_Populated = count;
}

void Radius_Registry(benchmark::State& state, int count)
{
    Populate(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(s_Registry->GetEnemiesInRadius(nullptr, kQueryX, 0.0f, kQueryZ, kExtra));
}

void Radius_PlainLoop(benchmark::State& state, int count)
{
    Populate(count);
    std::vector<int> found;
    for (auto _ : state)
    {
        // Clearing keeps the capacity, so after the first rounds the loop no longer allocates.
        found.clear();
        for (size_t index = 0; index < s_Samples.size(); ++index)
        {
            const float dx = s_Samples[index].x - kQueryX, dz = s_Samples[index].z - kQueryZ;
            // The enemy's own radius widens the reach: with radius 0.5 it is 2.0, so dx 1 and dz
            // 1.5 give 3.25 < 4 and count as a hit. An enemy exactly on the edge is left out.
            const float reach = s_Samples[index].radius + kExtra;
            if (dx * dx + dz * dz < reach * reach)
                found.push_back(static_cast<int>(index));
        }
        benchmark::DoNotOptimize(found.data());
    }
}

void Cone_Registry(benchmark::State& state, int count)
{
    Populate(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            s_Registry->GetProjectileObjectsInCone(kQueryX, 0.0f, kQueryZ, 1.0f, 0.0f, 1.0f, 60.0f, 15.0f));
}

void Cone_PlainLoop(benchmark::State& state, int count)
{
    Populate(count);
    // The direction (1, 1) has length √2 and must be normalized here, because the dot product
    // below is read as a cosine. The 60 degree cone becomes 30 to either side.
    const float length = std::sqrt(2.0f);
    const float dirX = 1.0f / length, dirZ = 1.0f / length, limit = 15.0f, half = 30.0f;
    std::vector<int> found;
    for (auto _ : state)
    {
        found.clear();
        for (size_t index = 0; index < s_Samples.size(); ++index)
        {
            const float dx = s_Samples[index].x - kQueryX, dz = s_Samples[index].z - kQueryZ;
            const float h = dx * dx + dz * dz;
            // The cheap distance test comes first and spares far enemies the root and the arc
            // cosine. A distance of exactly 15 stays in.
            if (limit * limit < h)
                continue;
            const float root = std::sqrt(h);
            // Rounding can push the quotient just past 1, where acos would give NaN and drop an
            // enemy straight ahead, hence the clamp.
            const float cosine = std::fmin(1.0f, std::fmax(-1.0f, (dirX * dx + dirZ * dz) / root));
            // An enemy on the query point has no direction and is accepted by h == 0. Otherwise
            // the angle is compared in degrees: dx 3, dz 0 gives 45 and fails, dx 3, dz 3 gives
            // about 0 and passes.
            if (h == 0.0f || std::acos(cosine) * 57.29578f <= half)
                found.push_back(static_cast<int>(index));
        }
        benchmark::DoNotOptimize(found.data());
    }
}
// Wide enough that a few of the enemies spread over ±20 are in reach.
constexpr float kNearestExtra = 8.0f;

void Nearest_Query(benchmark::State& state, int count)
{
    Populate(count);
    const Vector3 point(kQueryX, 0.0f, kQueryZ);
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::LevelDatabase::FindNearestEnemy(false, nullptr, point, kNearestExtra));
}

void Nearest_PlainLoop(benchmark::State& state, int count)
{
    Populate(count);
    for (auto _ : state)
    {
        int best = -1;
        float bestDistance = 0.0f;
        for (size_t index = 0; index < s_Samples.size(); ++index)
        {
            const float dx = s_Samples[index].x - kQueryX, dz = s_Samples[index].z - kQueryZ;
            const float reach = s_Samples[index].radius + kNearestExtra;
            const float squared = dx * dx + dz * dz;
            // Unlike the radius loop, this one includes the edge. With radius 0.5 the reach is
            // 8.5, so squared distances up to 72.25 pass.
            if (!(squared <= reach * reach))
                continue;
            const float distance = std::sqrt(squared);
            // A negative best means nothing was found yet. The strict comparison keeps the earlier
            // of two equally near enemies, and the radius plays no part in the ranking.
            if (best < 0 || distance < bestDistance)
            {
                best = static_cast<int>(index);
                bestDistance = distance;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}

// Named "<query><count>/<variant>", so each count pairs with its reference.
const bool s_Registered = [] {
    // Runs during static initialization, so the benchmarks are known before main starts them.
    for (int count : {15, 150, 1500})
    {
        const std::string suffix = std::to_string(count);
        benchmark::RegisterBenchmark(("EnemiesInRadius" + suffix + "/Registry").c_str(), &Radius_Registry, count);
        benchmark::RegisterBenchmark(("EnemiesInRadius" + suffix + "/PlainLoop").c_str(), &Radius_PlainLoop, count);
        benchmark::RegisterBenchmark(("ObjectsInCone" + suffix + "/Registry").c_str(), &Cone_Registry, count);
        benchmark::RegisterBenchmark(("ObjectsInCone" + suffix + "/PlainLoop").c_str(), &Cone_PlainLoop, count);
    }
    for (int count : {15, 150})
    {
        const std::string suffix = std::to_string(count);
        benchmark::RegisterBenchmark(("NearestEnemy" + suffix + "/Query").c_str(), &Nearest_Query, count);
        benchmark::RegisterBenchmark(("NearestEnemy" + suffix + "/PlainLoop").c_str(), &Nearest_PlainLoop, count);
    }
    return true;
}();
} // namespace
