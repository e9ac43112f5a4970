// Cloning a hierarchy of 1,000 objects (250 game objects, each with a
// Transform and two components carrying data and references: a root, 3
// branches, 82 leaves per branch) against two references over the same
// objects:
//   write_read  each component the clone streams, written and read back
//               through the same stream writer, block writer, block reader
//               and stream reader, into objects made beforehand: the clone
//               without producing, linking, remapping and awakening;
//   memcpy      one copy of all the bytes those streams hold.
// Only the cloning is timed; the copies are destroyed outside the timing.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/CloneObject.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "bench/objects/HierarchyOrder.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace Nuvra::Bench
{
// A component with the kinds of fields a game component has: numbers, a
// text, a small curve, a reference into the hierarchy and one to a sibling.
class ClonedPayload : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(ClonedPayload, ClassIDs::TextMesh, Component)
public:
    ClonedPayload(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    Vector3f m_Offset;
    float m_Weight = 0.0f;
    int32_t m_Flags = 0;
    EngineString m_Label;
    dynamic_array<float> m_Curve{kMemBaseObject};
    PPtr<Transform> m_Target;
    PPtr<Component> m_Sibling;
};

template <class TransferFunction>
void ClonedPayload::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Weight, "m_Weight");
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Transfer(m_Label, "m_Label");
    transfer.Align();
    transfer.Transfer(m_Curve, "m_Curve");
    transfer.Transfer(m_Target, "m_Target");
    transfer.Transfer(m_Sibling, "m_Sibling");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(ClonedPayload)
} // namespace Nuvra::Bench

namespace Nuvra
{
namespace
{
using Bench::ClonedPayload;

constexpr int kBranchCount = 3;
constexpr int kLeavesPerBranch = 82;
constexpr int kPayloadsPerGameObject = 2;
constexpr int kCurvePoints = 16;
constexpr int kHierarchyObjects = (1 + kBranchCount * (1 + kLeavesPerBranch)) * (2 + kPayloadsPerGameObject); // 1,000

constexpr int32_t kFirstFreeRuntimeID = -2000000;
constexpr uint32_t kWriteFlags = kTransferCopyLiveObjects;
constexpr uint32_t kReadFlags = kTransferCopyLiveObjects | kTransferCloneRead;

GameObject* MakeNode(GameObject* father)
{
    GameObject* gameObject = CreateGameObjectWithTransform("Node");
    if (father != nullptr)
        gameObject->GetTransform().SetParent(&father->GetTransform());
    ClonedPayload* previous = nullptr;
    for (int i = 0; i < kPayloadsPerGameObject; ++i)
    {
        auto* payload = static_cast<ClonedPayload*>(ProduceObject(ClassIDs::TextMesh, 0, kMemBaseObject, kCreateObjectDefault));
        payload->m_Offset = Vector3f(1.0f, 2.0f, 3.0f);
        payload->m_Weight = 0.5f;
        payload->m_Flags = i;
        payload->m_Label = "payload of a node";
        for (int p = 0; p < kCurvePoints; ++p)
            payload->m_Curve.push_back(static_cast<float>(p));
        payload->m_Target = father != nullptr ? &father->GetTransform() : &gameObject->GetTransform();
        payload->m_Sibling = previous;
        gameObject->AddComponentInternal(payload);
        previous = payload;
    }
    return gameObject;
}

void DestroyHierarchy(GameObject& root)
{
    std::vector<Object*> order;
    order.reserve(kHierarchyObjects);
    CollectChildrenFirst(root, order);
    for (Object* object : order)
        DestroySingleObject(object);
}

// The source hierarchy, made once; the payload class gets its factory here
// because the benchmark binary registers only the engine's own classes.
struct CloneFixture
{
    GameObject* m_Root = nullptr;
    std::vector<Object*> m_Streamed;     // what the clone copies through streams
    std::vector<Object*> m_Destinations; // one made object per streamed object
};

CloneFixture& GetCloneFixture()
{
    static CloneFixture* fixture = [] {
        // The registry hands out its entries read-only; this start-up step
        // is the only writer of this row.
        auto* entry = const_cast<ClassRegistryEntry*>(FindClassRegistryEntry(ClassIDs::TextMesh));
        entry->m_Factory = &ClonedPayload::Produce;
        GameObject::InitializeClass();
        // The map benchmarks fill IDs from -1,000,000 down with stand-in
        // pointers; thousands of clones would run into them. New objects
        // take IDs below that range instead.
        if (GetRuntimeInstanceIDCounter() > kFirstFreeRuntimeID)
            SetRuntimeInstanceIDCounter(kFirstFreeRuntimeID);

        auto* made = new CloneFixture();
        made->m_Root = MakeNode(nullptr);
        for (int b = 0; b < kBranchCount; ++b)
        {
            GameObject* branch = MakeNode(made->m_Root);
            for (int l = 0; l < kLeavesPerBranch; ++l)
                MakeNode(branch);
        }
        std::vector<Object*> all;
        CollectChildrenFirst(*made->m_Root, all);
        for (Object* object : all)
        {
            const int32_t classID = object->GetClassID();
            if (classID == ClassIDs::GameObject || classID == ClassIDs::Transform)
                continue;
            made->m_Streamed.push_back(object);
            made->m_Destinations.push_back(ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault));
        }
        return made;
    }();
    return *fixture;
}

void Clone1000_Clone(benchmark::State& state)
{
    CloneFixture& fixture = GetCloneFixture();
    for (auto _ : state)
    {
        auto* copy = static_cast<GameObject*>(CloneObject(*fixture.m_Root));
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyHierarchy(*copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kHierarchyObjects);
}

void Clone1000_WriteRead(benchmark::State& state)
{
    CloneFixture& fixture = GetCloneFixture();
    for (auto _ : state)
    {
        BlockMemoryCacheWriter blocks(kMemTempAlloc);
        for (size_t i = 0; i < fixture.m_Streamed.size(); ++i)
        {
            BinaryStreamWriter writer(kWriteFlags, kTargetPlatformRunning);
            writer.GetCachedWriter().Open(&blocks);
            fixture.m_Streamed[i]->VirtualTransferWrite(writer);
            const uint64_t written = writer.GetCachedWriter().GetPosition();
            writer.GetCachedWriter().Finish();

            Object& destination = *fixture.m_Destinations[i];
            MemoryCacherReadBlocks provider(blocks.GetBlocks(), written, BlockMemoryCacheWriter::kBlockSize);
            BinaryStreamReader reader(kReadFlags, destination.GetMemoryLabel());
            reader.GetCachedReader().Open(&provider, 0, written);
            destination.VirtualTransferRead(reader);
            reader.GetCachedReader().Close();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHierarchyObjects);
}

void Clone1000_Memcpy(benchmark::State& state)
{
    CloneFixture& fixture = GetCloneFixture();
    std::vector<uint8_t> source;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    for (Object* object : fixture.m_Streamed)
    {
        WriteObjectToBytes(*object, bytes, kWriteFlags);
        source.insert(source.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> destination(source.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHierarchyObjects);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

BENCHMARK(Clone1000_Clone)->Name("Clone1000VsStreams/clone")->Unit(benchmark::kMicrosecond);
BENCHMARK(Clone1000_WriteRead)->Name("Clone1000VsStreams/write_read")->Unit(benchmark::kMicrosecond);
BENCHMARK(Clone1000_Clone)->Name("Clone1000VsMemcpy/clone")->Unit(benchmark::kMicrosecond);
BENCHMARK(Clone1000_Memcpy)->Name("Clone1000VsMemcpy/memcpy")->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace Nuvra
