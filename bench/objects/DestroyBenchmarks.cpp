// Destroying a hierarchy of 10,000 objects (5,000 game objects with a
// Transform each: a root, 49 branches, 100 leaves per branch), main-thread
// time only: through deletion batches, whose destructors and frees run on
// the deletion thread, against a synchronous loop that destroys every
// object on the main thread, children first.

#include "Runtime/Objects/BatchDeleteObjects.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "bench/objects/HierarchyOrder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kBranchCount = 49;
constexpr int kLeavesPerBranch = 100;
constexpr int kHierarchyObjects = 2 * (1 + kBranchCount * (1 + kLeavesPerBranch)); // 10,000

GameObject* BuildHierarchy()
{
    GameObject::InitializeClass();
    GameObject* root = CreateGameObjectWithTransform("Root");
    for (int b = 0; b < kBranchCount; ++b)
    {
        GameObject* branch = CreateGameObjectWithTransform("Branch");
        branch->QueryTransform()->SetParent(root->QueryTransform());
        for (int l = 0; l < kLeavesPerBranch; ++l)
            CreateGameObjectWithTransform("Leaf")->QueryTransform()->SetParent(branch->QueryTransform());
    }
    return root;
}

void DestroyHierarchy10k_BatchDelete(benchmark::State& state)
{
    StartBatchDeleteThread();
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject* root = BuildHierarchy();
        state.ResumeTiming();
        DestroyObjectChecked(root, false);
    }
    StopBatchDeleteThread();
    state.SetItemsProcessed(state.iterations() * kHierarchyObjects);
}

void DestroyHierarchy10k_SynchronousDelete(benchmark::State& state)
{
    std::vector<Object*> order;
    order.reserve(kHierarchyObjects);
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject* root = BuildHierarchy();
        order.clear();
        CollectChildrenFirst(*root, order);
        state.ResumeTiming();
        for (Object* object : order)
            DestroySingleObject(object);
    }
    state.SetItemsProcessed(state.iterations() * kHierarchyObjects);
}

BENCHMARK(DestroyHierarchy10k_BatchDelete)->Name("DestroyHierarchy10k/batch_delete")->Unit(benchmark::kMicrosecond);
BENCHMARK(DestroyHierarchy10k_SynchronousDelete)->Name("DestroyHierarchy10k/synchronous_delete")->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra
