// The effect pool's spawn-and-return cycle (take a free copy, place it,
// return it without delay) against cloning the same prefab and destroying
// the clone through the managed API, in the same binary; and the same cycle
// for the last of 40 entries in the effect group, which pays the linear
// lookup over the 39 before it.

#include "bench/game/ScriptComponentRuntime.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using Game::EffectSpawner;
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

constexpr int kEntries = 40;

// Held in static data, where the collector sees them.
EffectSpawner* s_Pool = nullptr;
GameObject* s_Prefabs[kEntries];

// A small effect: a root with two parts below it.
GameObject* MakePrefab(int index)
{
    using Nuvra::Vorpex::NewString;
    GameObject* root = GameObject::New(NewString(("Spark" + std::to_string(index)).c_str()));
    for (const char* part : {"Glow", "Sparks"})
        GameObject::New(NewString(part))->get_transform()->set_parent(root->get_transform());
    return root;
}

void Prepare()
{
    if (s_Pool != nullptr)
        return;
    Bench::StartScriptComponentRuntime();
    GameObject* holder = GameObject::New(Nuvra::Vorpex::NewString("Effect Pool"));
    s_Pool = holder->AddComponent<EffectSpawner>();
    if (EffectSpawner::get_Instance() != s_Pool)
        s_Pool->Awake();
    for (int index = 0; index < kEntries; ++index)
    {
        s_Prefabs[index] = MakePrefab(index);
        s_Pool->GetPoolIndex(s_Prefabs[index]);
    }
}

void Cycle_Pool(benchmark::State& state, int entry)
{
    Prepare();
    GameObject* prefab = s_Prefabs[entry];
    float x = 0.0f;
    for (auto _ : state)
    {
        GameObject* copy = s_Pool->Spawn(prefab, nullptr, Vector3(x, 1.0f, 2.0f), Quaternion::get_identity(), 0.0f);
        s_Pool->Despawn(copy, false, 0.0f);
        x += 0.25f;
        benchmark::DoNotOptimize(copy);
    }
}

void Cycle_InstantiateDestroy(benchmark::State& state, int entry)
{
    Prepare();
    GameObject* prefab = s_Prefabs[entry];
    float x = 0.0f;
    for (auto _ : state)
    {
        GameObject* copy = NuvraEngine::CheckedCastTo<GameObject>(
            NuvraEngine::Object::Instantiate(prefab, Vector3(x, 1.0f, 2.0f), Quaternion::get_identity()));
        copy->get_transform()->set_parent(s_Pool->get_transform());
        // No frame ends here to carry out a deferred destroy, so the clone
        // goes at once; the deferred form would only cost more.
        NuvraEngine::Object::DestroyImmediate(copy);
        x += 0.25f;
        benchmark::DoNotOptimize(copy);
    }
}

// Named "<case>/<variant>", so each case pairs with its reference.
const bool s_Registered = [] {
    benchmark::RegisterBenchmark("SpawnReturnFirstEntry/Pool", &Cycle_Pool, 0);
    benchmark::RegisterBenchmark("SpawnReturnFirstEntry/InstantiateDestroy", &Cycle_InstantiateDestroy, 0);
    benchmark::RegisterBenchmark("SpawnReturnEntry40/Pool", &Cycle_Pool, kEntries - 1);
    benchmark::RegisterBenchmark("SpawnReturnEntry40/InstantiateDestroy", &Cycle_InstantiateDestroy, kEntries - 1);
    return true;
}();
} // namespace
