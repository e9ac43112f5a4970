// Skinning matrices of an optimised animator's 100-bone skeleton in root
// mode with bind poses: the module's computation against a plain loop of
// the same products (orthonormalised inverse root x global x bind pose)
// over Matrix4x4f, and against Eigen's Matrix4f products.
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Animation/MotivoAnimation.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/SharedMeshData.h"

#include <Eigen/Core>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
// Fills the bone matrices of one in-memory skinning scene in three ways and times each. Every
// benchmark constructs its own SkinScene before the timed loop, so setup stays out of the
// measurement, and each iteration rewrites the whole output from an unchanged pose. The two
// reference loops read the pose through Global, so the conversion from AffineX is part of their
// time.
constexpr uint32_t kSkinBones = 100;

struct SkinScene
{
    SkinScene()
    {
        skeleton = Motivo::CreateSkeleton(kSkinBones, 0, allocator);
        for (uint32_t i = 0; i < kSkinBones; ++i)
            skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        pose = Motivo::CreateSkeletonMatrixPose(*skeleton, allocator);
        mesh = NUVRA_NEW(SharedMeshData, kMemVertexData)(kMemVertexData);
        for (uint32_t i = 0; i < kSkinBones; ++i)
        {
            const float f = float(i);
            Motivo::xform x;
            x.t = Motivo::float4(0.1f * f, 1.0f + 0.02f * f, -0.05f * f, 0.0f);
            x.q = Motivo::float4(std::sin(0.01f * f), std::sin(0.02f * f), 0.0f,
                                 std::sqrt(1.0f - std::sin(0.01f * f) * std::sin(0.01f * f) -
                                           std::sin(0.02f * f) * std::sin(0.02f * f)));
            x.s = Motivo::float4(1.0f, 1.0f, 1.0f, 1.0f);
            pose->m_X[i] = Motivo::XformToAffine(x);
            Matrix4x4f bind;
            bind.SetTRS(Vector3f(0.0f, -0.1f * f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), Vector3f(1, 1, 1));
            mesh->m_Bindposes.push_back(bind);
            // Bone i maps to node i. The reference loops depend on this, since they call Global(i)
            // without looking in nodes.
            nodes.push_back(uint16_t(i));
        }
        // A scaled, turned root, so the orthonormalisation has work to do.
        Motivo::xform root;
        root.t = Motivo::float4(2.0f, 0.0f, -3.0f, 0.0f);
        // A turn of 0.8 radians about y, as a quaternion holds the sine and cosine of half the
        // angle.
        root.q = Motivo::float4(0.0f, std::sin(0.4f), 0.0f, std::cos(0.4f));
        root.s = Motivo::float4(2.0f, 2.0f, 2.0f, 1.0f);
        pose->m_X[0] = Motivo::XformToAffine(root);
        output.resize(kSkinBones);
        // The job keeps pointers into nodes and output, so both vectors must have their final size
        // by now; growing one later could move its storage.
        job.m_NodeIndices = nodes.data();
        job.m_RootNodeIndex = 0;
        job.m_BoneCount = int32_t(kSkinBones);
        job.m_MeshData = mesh;
        job.m_Output = output.data();
    }
    ~SkinScene()
    {
        // Uses the label the mesh was allocated with. The pose goes before the skeleton it was
        // created from, and the allocator outlives both because members are destroyed after this
        // body.
        mesh->Release(kMemVertexData);
        Motivo::DestroySkeletonPose(pose, allocator);
        Motivo::DestroySkeleton(skeleton, allocator);
    }
    // Expands an AffineX to a column-major 4x4: column c starts at index 4 * c, so the translation
    // lands in 12 to 14. Of the bottom row only index 15 is written here.
    Matrix4x4f Global(uint32_t node) const
    {
        const Motivo::AffineX& x = pose->m_X[node];
        Matrix4x4f m;
        const Motivo::float4* columns[4] = {&x.m_X, &x.m_Y, &x.m_Z, &x.m_T};
        for (int c = 0; c < 4; ++c)
        {
            m.m_Data[4 * c] = columns[c]->x;
            m.m_Data[4 * c + 1] = columns[c]->y;
            m.m_Data[4 * c + 2] = columns[c]->z;
        }
        m.m_Data[15] = 1.0f;
        return m;
    }

    Motivo::memory::MotivoAllocator allocator{kMemAnimation};
    Motivo::Skeleton* skeleton = nullptr;
    Motivo::SkeletonMatrixPose* pose = nullptr;
    SharedMeshData* mesh = nullptr;
    std::vector<uint16_t> nodes;
    std::vector<Matrix4x4f> output;
    SkinMatricesJobRecord job;
};

void SkinMatrices_Module(benchmark::State& state)
{
    SkinScene scene;
    for (auto _ : state)
    {
        ComputeSkinMatricesFromPose(scene.pose, scene.job);
        benchmark::DoNotOptimize(scene.output.data());
        benchmark::ClobberMemory();
    }
}

void SkinMatrices_PlainLoop(benchmark::State& state)
{
    SkinScene scene;
    for (auto _ : state)
    {
        // Computed in every iteration, so the inverse is timed along with the two products per
        // bone.
        const Matrix4x4f inverseRoot = InverseRigidRootMatrix(scene.Global(0));
        for (uint32_t i = 0; i < kSkinBones; ++i)
            scene.output[i] = inverseRoot * scene.Global(i) * scene.mesh->m_Bindposes[i];
        benchmark::DoNotOptimize(scene.output.data());
        benchmark::ClobberMemory();
    }
}

void SkinMatrices_Eigen(benchmark::State& state)
{
    SkinScene scene;
    std::vector<Eigen::Matrix4f> output(kSkinBones);
    for (auto _ : state)
    {
        // The map points into a temporary that lives until the end of this statement, by which
        // time the Matrix4f has copied the values.
        const Eigen::Matrix4f inverseRoot = Eigen::Map<const Eigen::Matrix4f>(InverseRigidRootMatrix(scene.Global(0)).m_Data);
        for (uint32_t i = 0; i < kSkinBones; ++i)
        {
            const Matrix4x4f global = scene.Global(i);
            // noalias lets Eigen write without a temporary for the result, which holds because
            // output shares no storage with the operands.
            output[i].noalias() = inverseRoot * Eigen::Map<const Eigen::Matrix4f>(global.m_Data) *
                                  Eigen::Map<const Eigen::Matrix4f>(scene.mesh->m_Bindposes[i].m_Data);
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(SkinMatrices_Module)->Name("SkinMatricesRoot100/compute_skin_matrices");
BENCHMARK(SkinMatrices_PlainLoop)->Name("SkinMatricesRoot100/plain_loop");
BENCHMARK(SkinMatrices_Eigen)->Name("SkinMatricesRoot100/eigen");
} // namespace
} // namespace Nuvra
