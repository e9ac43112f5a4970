// The animation runtime's pose and blob costs on a 100-node skeleton (each
// node under one of the nodes before it, a few levels deep):
// - the global pose from the local one, against a hand-written loop that
//   composes the same transforms with Quaternionf and Vector3f;
// - reading the skeleton's blob from its stored bytes through the stream
//   reader (into a chained allocator reserved for it), against a memcpy of
//   those bytes;
// - mixing value arrays (ValueArrayBlendBenchmarks.cpp) against a scalar
//   loop;
// - the humanoid kernels (HumanPoseBenchmarks.cpp) against flat loops and
//   the library's trigonometry.

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/OffsetBlobWriter.h"
#include "bench/Support/RatioReporter.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
using Motivo::memory::ChainedAllocator;

// The registered names below carry the 100 as text, so they have to change together with this
// count.
constexpr uint32_t kNodeCount = 100;

// An asset that keeps a skeleton blob.
struct SkeletonAsset
{
    static constexpr const char* kTypeName = "SkeletonAsset";
    OffsetPtr<Motivo::Skeleton> m_Skeleton;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Skeleton, "m_Skeleton");
    }
};

// Input and output shared by the four benchmarks: m_Local is read, m_Global is overwritten, and
// m_Stream holds the skeleton as stored bytes. The skeleton and both poses are created in
// m_Allocator, so their pointers hold only as long as it does.
struct Fixture
{
    ChainedAllocator m_Allocator;
    Motivo::Skeleton* m_Skeleton = nullptr;
    Motivo::SkeletonPose* m_Local = nullptr;
    Motivo::SkeletonPose* m_Global = nullptr;
    dynamic_array<uint8_t> m_Stream{kMemSerialization};
    uint64_t m_BlobSize = 0;

    Fixture()
    {
        m_Skeleton = Motivo::CreateSkeleton(kNodeCount, kNodeCount, m_Allocator);
        for (uint32_t i = 0; i < kNodeCount; ++i)
        {
            // A parent's index is below its child's, which the hand-written loop needs to walk the
            // nodes in index order. Nodes 1 to 3 hang under node 0, nodes 4 to 6 under node 1, and
            // node 99 under node 32.
            m_Skeleton->m_Node[i].m_ParentId = i == 0 ? -1 : static_cast<int32_t>((i - 1) / 3);
            m_Skeleton->m_Node[i].m_AxesId = static_cast<int32_t>(i);
            // The multiplier is odd, so different nodes get different values even though the
            // product wraps at 32 bits.
            m_Skeleton->m_ID[i] = 0x9E3779B9u * (i + 1);
        }
        m_Local = Motivo::CreateSkeletonPose(*m_Skeleton, m_Allocator);
        m_Global = Motivo::CreateSkeletonPose(*m_Skeleton, m_Allocator);
        for (uint32_t i = 0; i < kNodeCount; ++i)
        {
            const float f = static_cast<float>(i);
            const float half = 0.01f * f;
            const float axis = 1.0f / std::sqrt(3.0f);
            Motivo::xform& x = m_Local->m_X[i];
            x.t = Motivo::float4(0.1f * f, 1.0f, -0.05f * f, 0.0f);
            // A unit quaternion about the (1, 1, 1) direction, built from half the angle: node 0
            // is not turned, and node 99 has half = 0.99 and turns by 1.98 radians.
            x.q = Motivo::float4(axis * std::sin(half), axis * std::sin(half), axis * std::sin(half), std::cos(half));
            x.s = Motivo::float4(1.0f, 1.0f + 0.001f * f, 1.0f, 1.0f);
        }

        SkeletonAsset asset;
        asset.m_Skeleton.Set(m_Skeleton);
        MemoryCacheWriter provider(m_Stream);
        BinaryStreamWriter writer;
        writer.GetCachedWriter().Open(&provider);
        // Written through the same Transfer method that BlobRead_StreamReader reads with, so both
        // sides agree on the layout.
        asset.Transfer(writer);
        writer.GetCachedWriter().Finish();
        dynamic_array<uint8_t> layout(kMemSerialization);
        OffsetBlobWriter layoutWriter(layout, kTransferNoFlags, kTargetPlatformRunning);
        layoutWriter.Transfer(*m_Skeleton, "Base");
        // This second write only measures. The layout buffer is dropped, and its size is what
        // BlobRead_StreamReader reserves before each read.
        m_BlobSize = layout.size();
    }
};

Fixture& GetFixture()
{
    // Built at the first call, which comes from a benchmark body and so after main has run
    // RuntimeInitialize. An object at namespace scope would be constructed before that.
    static Fixture fixture;
    return fixture;
}

void GlobalPose_Motivo(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        Motivo::SkeletonPoseComputeGlobal(*fixture.m_Skeleton, *fixture.m_Local, *fixture.m_Global);
        // The loop does not read the pose itself. These two calls make the compiler treat it as
        // used, so that the work cannot be dropped.
        benchmark::DoNotOptimize(fixture.m_Global->m_X.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

// The reference: the same composition per node, written with the engine's
// scalar quaternion and vector types.
struct PlainTransform
{
    Vector3f m_T;
    Quaternionf m_Q;
    Vector3f m_S;
};

void GlobalPose_QuaternionLoop(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<PlainTransform> local(kNodeCount);
    std::vector<PlainTransform> global(kNodeCount);
    std::vector<int32_t> parents(kNodeCount);
    // The conversion to plain types stays ahead of the timed loop, which then measures the
    // composition alone.
    for (uint32_t i = 0; i < kNodeCount; ++i)
    {
        const Motivo::xform& x = fixture.m_Local->m_X[i];
        local[i] = {Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), Vector3f(x.s.x, x.s.y, x.s.z)};
        parents[i] = fixture.m_Skeleton->m_Node[i].m_ParentId;
    }
    for (auto _ : state)
    {
        // The root's parent is -1, which is no index into global, so the root is copied and the
        // loop starts at 1.
        global[0] = local[0];
        for (uint32_t i = 1; i < kNodeCount; ++i)
        {
            // Already final in this iteration, because parents come before their children.
            const PlainTransform& parent = global[parents[i]];
            const PlainTransform& child = local[i];
            // The child's offset is scaled in the parent's space first, then rotated and moved by
            // the parent; another order gives another position.
            const Vector3f scaled(parent.m_S.x * child.m_T.x, parent.m_S.y * child.m_T.y, parent.m_S.z * child.m_T.z);
            global[i].m_T = parent.m_T + RotateVectorByQuaternion(parent.m_Q, scaled);
            // Normalizing keeps rounding errors from building up along the chain of parents.
            global[i].m_Q = Normalize(parent.m_Q * child.m_Q);
            // Scales multiply per component, so a rotated child under an uneven scale gets no
            // shear.
            global[i].m_S = Vector3f(parent.m_S.x * child.m_S.x, parent.m_S.y * child.m_S.y, parent.m_S.z * child.m_S.z);
        }
        benchmark::DoNotOptimize(global.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
}

void BlobRead_StreamReader(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    ChainedAllocator allocator;
    for (auto _ : state)
    {
        // Reset and Reserve are inside the loop, so their cost is part of the reader's time.
        allocator.Reset();
        allocator.Reserve(fixture.m_BlobSize);
        SkeletonAsset asset;
        MemoryCacheReader provider(fixture.m_Stream);
        BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
        reader.SetBlobAllocator(&allocator);
        reader.GetCachedReader().Open(&provider, 0, fixture.m_Stream.size());
        asset.Transfer(reader);
        reader.GetCachedReader().Close();
        benchmark::DoNotOptimize(asset.m_Skeleton.Get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.m_Stream.size()));
}

void BlobRead_Memcpy(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    // Allocated once, outside the loop, so that only the copy is timed.
    std::vector<uint8_t> copy(fixture.m_Stream.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), fixture.m_Stream.data(), fixture.m_Stream.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    // The same byte count as in BlobRead_StreamReader, so the two reported rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.m_Stream.size()));
}

// The part before the slash is the case and the rest the variant. If "quaternion_loop" or "memcpy"
// is renamed here but not in main's list, its case loses its ratios.
BENCHMARK(GlobalPose_Motivo)->Name("SkeletonPoseComputeGlobal100/motivo");
BENCHMARK(GlobalPose_QuaternionLoop)->Name("SkeletonPoseComputeGlobal100/quaternion_loop");
BENCHMARK(BlobRead_StreamReader)->Name("SkeletonBlobRead100/stream_reader");
BENCHMARK(BlobRead_Memcpy)->Name("SkeletonBlobRead100/memcpy");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    // One list serves the whole program: "direct_calls" is the reference of the playable tree's
    // case and "hand_written" that of the 100-bone animator. Should a case have two variants from
    // the list, the one that ran first becomes its reference.
    const int result =
        Nuvra::RunBenchmarksWithRatios(argc, argv, {"quaternion_loop", "memcpy", "recursive", "scalar_loop", "cubic_loop", "lerp_loop", "direct_loop",
                                                  "precomputed_hash", "crc32", "direct_calls", "flat_loop", "library_trig", "fixed_mixers", "hand_written", "plain_loop"});
    Nuvra::RuntimeCleanup();
    return result;
}
