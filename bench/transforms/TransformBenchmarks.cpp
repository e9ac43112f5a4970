// World matrices of a whole tree after its root moved: the transform's
// marking and cached fill (each node's matrix from its father's) against the
// naive way, a recursive product of local matrices up to the root for every
// node. The tree has 10,000 transforms, four children per node, built
// breadth first (about seven levels).

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kNodeCount = 10000;
constexpr int kChildrenPerNode = 4;

// Fathers before children (breadth-first order).
std::vector<Transform*>& Tree()
{
    static std::vector<Transform*> nodes;
    return nodes;
}

void BuildTree()
{
    std::vector<Transform*>& nodes = Tree();
    for (int index = 0; index < kNodeCount; ++index)
    {
        auto* t = static_cast<Transform*>(ProduceObject(ClassIDs::Transform, 0, kMemBaseObject, kCreateObjectDefault));
        t->ResetToDefaults();
        if (index > 0)
            t->SetParent(nodes[static_cast<size_t>((index - 1) / kChildrenPerNode)]);
        const float f = static_cast<float>(index % 7);
        t->SetLocalPosition(Vector3f(0.5f + f, 1.0f, -0.25f * f));
        t->SetLocalRotation(EulerToQuaternion(Vector3f(0.1f * f, 0.05f, -0.02f * f), kRotationOrderZXY));
        // Some scaled nodes, so both local-matrix forms are measured.
        if (index % 3 == 0)
            t->SetLocalScale(Vector3f(1.01f, 1.01f, 1.01f));
        nodes.push_back(t);
    }
}

void DestroyTree()
{
    for (Transform* t : Tree())
        DestroySingleObject(t);
    Tree().clear();
}

Matrix4x4f NaiveLocalToWorld(const Transform& t)
{
    Matrix4x4f local;
    local.SetTRS(t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale());
    if (t.GetParent() == nullptr)
        return local;
    return NaiveLocalToWorld(*t.GetParent()) * local;
}

// Alternates the root between two positions so every iteration is a move.
void MoveRoot(int64_t iteration)
{
    Tree().front()->SetLocalPosition(Vector3f(iteration % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f));
}

void WorldMatricesAfterRootMove_Cached(benchmark::State& state)
{
    int64_t iteration = 0;
    for (auto _ : state)
    {
        MoveRoot(iteration++);
        float sum = 0.0f;
        Matrix4x4f m;
        for (const Transform* t : Tree())
        {
            t->GetLocalToWorldMatrixCached(m);
            sum += m.m_Data[12];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void WorldMatricesAfterRootMove_Naive(benchmark::State& state)
{
    int64_t iteration = 0;
    for (auto _ : state)
    {
        MoveRoot(iteration++);
        float sum = 0.0f;
        for (const Transform* t : Tree())
            sum += NaiveLocalToWorld(*t).m_Data[12];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

BENCHMARK(WorldMatricesAfterRootMove_Cached)->Name("WorldMatrices10kAfterRootMove/cached");
BENCHMARK(WorldMatricesAfterRootMove_Naive)->Name("WorldMatrices10kAfterRootMove/naive_recursive");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    Nuvra::RegisterEngineClasses();
    Nuvra::GetClassRegistry().InitializeClasses();
    Nuvra::BuildTree();
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"naive_recursive"});
    Nuvra::DestroyTree();
    Nuvra::RuntimeCleanup();
    return result;
}
