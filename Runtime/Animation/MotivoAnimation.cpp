/*
 * Connects skinned renderers to an animator that has no transform hierarchy. Binding turns bone
 * path hashes into 16-bit skeleton node indices, and a skinning job later uses the indices in its
 * record to pick node matrices from the animator's pose. Because the avatar may have changed in
 * between, the job checks each index again against the pose it gets. ComputeSkinMatrices fetches
 * the pose and cleans up, while ComputeSkinMatricesFromPose does the arithmetic, with
 * InverseRigidRootMatrix taking out the root's movement.
 */
#include "Runtime/Animation/MotivoAnimation.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Runtime/Animation/Motivo/Skeleton.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Objects/AnimationBindingRegistry.h"
#include "Runtime/Objects/ClassTable.h"

#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
constexpr float kDegenerateDeterminant = 1e-6f;
constexpr float kShortestAxis = 1e-6f;

// Laid out by columns, with the translation in elements 12 to 14. The last row is written as
// constants because an AffineX carries w 0 even in its translation, where the matrix needs 1.
inline void AffineToMatrix(const Motivo::AffineX& x, Matrix4x4f& m)
{
    float* d = m.m_Data;
    d[0] = x.m_X.x, d[1] = x.m_X.y, d[2] = x.m_X.z, d[3] = 0.0f;
    d[4] = x.m_Y.x, d[5] = x.m_Y.y, d[6] = x.m_Y.z, d[7] = 0.0f;
    d[8] = x.m_Z.x, d[9] = x.m_Z.y, d[10] = x.m_Z.z, d[11] = 0.0f;
    d[12] = x.m_T.x, d[13] = x.m_T.y, d[14] = x.m_T.z, d[15] = 1.0f;
}

// The comparison is false for a NaN length too, so such an axis takes the fallback like one that
// is too short.
Vector3f NormalizedOr(const Vector3f& v, const Vector3f& fallback)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > kShortestAxis ? Vector3f(v.x / length, v.y / length, v.z / length) : fallback;
}

void LogMismatch(const Animator& animator)
{
    const Avatar* avatar = animator.GetAvatar();
    ErrorStringObject(FormatString("The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the "
                                   "Avatar is generated in optimized mode, or if the Avatar is valid for the attached "
                                   "SkinnedMeshRenderer.",
                                   avatar != nullptr ? avatar->GetName() : "NULL")
                          .c_str(),
                      avatar != nullptr ? avatar->GetInstanceID() : 0);
}
} // namespace

Matrix4x4f InverseRigidRootMatrix(const Matrix4x4f& root)
{
    const Vector3f x = root.GetAxisX();
    const Vector3f y = root.GetAxisY();
    const Vector3f z = root.GetAxisZ();
    const float determinant = Dot(x, Cross(y, z));
    // Columns of the inverse basis: the rows of the adjugate over the determinant.
    Vector3f columns[3] = {Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    if (std::fabs(determinant) >= kDegenerateDeterminant)
    {
        const Vector3f yz = Cross(y, z);
        const Vector3f zx = Cross(z, x);
        const Vector3f xy = Cross(x, y);
        const float r = 1.0f / determinant;
        // The first two columns of the true inverse, gathered from the x and y components of its
        // rows. Normalising then removes the scale: a root scaled by 2 has determinant 8 and yz.x
        // = 4, so first is (0.5, 0, 0) and becomes (1, 0, 0).
        const Vector3f first(yz.x * r, zx.x * r, xy.x * r);
        const Vector3f second(yz.y * r, zx.y * r, xy.y * r);
        columns[0] = NormalizedOr(first, Vector3f(1.0f, 0.0f, 0.0f));
        const float along = Dot(second, columns[0]);
        columns[1] = NormalizedOr(Vector3f(second.x - along * columns[0].x, second.y - along * columns[0].y,
                                           second.z - along * columns[0].z),
                                  Vector3f(0.0f, 1.0f, 0.0f));
        // Taken from the first two columns rather than from the inverse, so a mirrored root still
        // gives a rotation without reflection.
        columns[2] = Cross(columns[0], columns[1]);
    }
    Matrix4x4f inverse;
    for (int c = 0; c < 3; ++c)
    {
        inverse.m_Data[4 * c + 0] = columns[c].x;
        inverse.m_Data[4 * c + 1] = columns[c].y;
        inverse.m_Data[4 * c + 2] = columns[c].z;
    }
    const Vector3f t = root.GetPosition();
    // The root's position, turned by the inverse rotation and negated, so the three columns must
    // be in place first. An unrotated root at (5, 0, 0) gives -5 in element 12.
    for (int r = 0; r < 3; ++r)
        inverse.m_Data[12 + r] = -(inverse.Get(r, 0) * t.x + inverse.Get(r, 1) * t.y + inverse.Get(r, 2) * t.z);
    inverse.m_Data[15] = 1.0f;
    return inverse;
}

bool MotivoAnimation::BindSkeletonBones(Component& component, const uint32_t* bonePathHashes, int32_t count,
                                        uint16_t* outNodeIndices)
{
    if (component.GetClassID() != ClassIDs::Animator)
        return false;
    auto& animator = static_cast<Animator&>(component);
    // Refused without a log entry, unlike a bone mismatch, so a false result does not imply that
    // an error was reported.
    if (animator.GetHasTransformHierarchy())
        return false;
    if (!animator.GetAvatarDataSet().m_IsReady)
        animator.InitializeBindings();
    // Read only after InitializeBindings has had its chance to fill the data set.
    const Motivo::AvatarConstant* constant = animator.GetAvatarDataSet().m_AvatarConstant;
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
        return false;
    // An empty request succeeds once there is a skeleton, and neither array is touched.
    if (count <= 0)
        return true;
    const Motivo::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    // Node indices travel in 16 bits: a larger skeleton cannot be addressed,
    // and truncated indices would name the wrong bones.
    if (skeleton.m_NodeCount > std::numeric_limits<uint16_t>::max())
    {
        LogMismatch(animator);
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t node = Motivo::SkeletonFindNode(skeleton, bonePathHashes[i]);
        // Stored before the test, so a failed bind leaves a partly written array that is
        // meaningful only when the result is true. A node of -1 becomes 65535, which cannot clash
        // with a real node: an accepted skeleton has at most 65535 nodes, numbered up to 65534.
        outNodeIndices[i] = static_cast<uint16_t>(node);
        if (node < 0)
        {
            LogMismatch(animator);
            return false;
        }
    }
    return true;
}

void MotivoAnimation::RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding)
{
    GetAnimationBindingRegistry().RegisterCustomBinding(classID, customType, binding);
}

JobFence& MotivoAnimation::GetJobFence(Component& animator)
{
    return static_cast<Animator&>(animator).GetJobFence();
}

// Each path writes all m_BoneCount matrices, so no output keeps what the buffer held before, even
// when an error is logged.
void ComputeSkinMatricesFromPose(const Motivo::SkeletonMatrixPose* pose, const SkinMatricesJobRecord& job)
{
    const int32_t boneCount = job.m_BoneCount;
    Matrix4x4f* out = job.m_Output;
    if (pose == nullptr)
    {
        ErrorString("no animated pose. thread failure.");
        for (int32_t i = 0; i < boneCount; ++i)
            out[i].SetIdentity();
    }
    else
    {
        // The renderer's indices may predate the animator's last rebinding
        // (to another avatar) or come from a failed binding: a node past the
        // pose gives its bone no deformation rather than a read past it.
        const size_t nodeCount = pose->m_X.size();
        // Collected over the loop and logged once at the end, so that a stale binding does not log
        // one error per bone.
        bool outside = false;
        Matrix4x4f inverseRoot;
        inverseRoot.SetIdentity();
        if (!job.m_GlobalMatrices)
        {
            // With a root outside the pose, inverseRoot stays the identity: bones with valid nodes
            // are still skinned, but the root's movement remains in them.
            if (job.m_RootNodeIndex >= 0 && size_t(job.m_RootNodeIndex) < nodeCount)
            {
                Matrix4x4f root;
                AffineToMatrix(pose->m_X[job.m_RootNodeIndex], root);
                inverseRoot = InverseRigidRootMatrix(root);
            }
            else
                outside = true;
        }
        const SharedMeshData* mesh = job.m_MeshData;
        const Matrix4x4f* bindposes = mesh != nullptr ? mesh->m_Bindposes.data() : nullptr;
        const size_t bindposeCount = mesh != nullptr ? mesh->m_Bindposes.size() : 0;
        for (int32_t i = 0; i < boneCount; ++i)
        {
            const uint16_t node = job.m_NodeIndices[i];
            if (node >= nodeCount)
            {
                out[i].SetIdentity();
                outside = true;
                continue;
            }
            // Global mode hands out the node matrices as they are, with neither the root nor the
            // bind poses applied.
            if (job.m_GlobalMatrices)
            {
                AffineToMatrix(pose->m_X[node], out[i]);
                continue;
            }
            // Products of affine matrices keep the (0, 0, 0, 1) row exactly.
            Matrix4x4f global;
            AffineToMatrix(pose->m_X[node], global);
            // A bone without a bind pose, which means every bone when there is no mesh, is treated
            // as if its bind pose were the identity.
            if (size_t(i) < bindposeCount)
            {
                Matrix4x4f rooted;
                // Applied from right to left: the bind pose takes a vertex into bone space, the
                // node matrix into the pose's space, and the inverse root into the root's space.
                MultiplyMatrices4x4(inverseRoot, global, rooted);
                MultiplyMatrices4x4(rooted, bindposes[i], out[i]);
            }
            else
                MultiplyMatrices4x4(inverseRoot, global, out[i]);
        }
        if (outside)
            ErrorString("Skinned bones name skeleton nodes the animator's pose does not have; they are left undeformed.");
    }
}

void MotivoAnimation::ComputeSkinMatrices(void* userData)
{
    auto* job = static_cast<SkinMatricesJobRecord*>(userData);
    const auto& animator = static_cast<const Animator&>(*job->m_Animator);
    Motivo::memory::MotivoAllocator temporaryAllocator(kMemTempAlloc);
    Motivo::SkeletonMatrixPose* temporary = nullptr;
    ComputeSkinMatricesFromPose(animator.GetGlobalSkeletonPose(temporaryAllocator, temporary), *job);
    // The pose may be this temporary, so it is destroyed only after the matrices have been
    // written.
    if (temporary != nullptr)
        Motivo::DestroySkeletonPose(temporary, temporaryAllocator);
    // The mesh is released only now because its bind poses were read above, and the record goes
    // last because it holds the mesh pointer.
    if (job->m_MeshData != nullptr)
        job->m_MeshData->Release(kMemVertexData);
    NUVRA_DELETE(job, kMemTempJobAlloc);
}
} // namespace Nuvra
