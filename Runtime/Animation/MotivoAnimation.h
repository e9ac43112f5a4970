#pragma once
// MotivoAnimation: the animation module's answer to IAnimation. Skinned
// meshes bind their bones to an optimised animator's skeleton through it,
// order their skinning after the animator's jobs, and take their matrices
// from ComputeSkinMatrices, the job function the module installs in the
// skinning-matrix slot (AnimationModuleInterface.h).
//
//   uint16_t nodes[kBones];
//   if (GetMotivoAnimation()->BindSkeletonBones(animator, hashes, kBones, nodes))
//       ...                             // build a SkinMatricesJobRecord per frame
//
// Main thread, except ComputeSkinMatrices (a job worker, after the
// animator's fence).

#include "Runtime/Objects/AnimationModuleInterface.h"

#include <cstdint>

namespace Nuvra
{
struct Matrix4x4f;
namespace Motivo
{
struct SkeletonMatrixPose;
}

class MotivoAnimation final : public IAnimation
{
public:
    bool BindSkeletonBones(Component& animator, const uint32_t* bonePathHashes, int32_t count,
                           uint16_t* outNodeIndices) override;
    void RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override;
    // animator must be an Animator.
    JobFence& GetJobFence(Component& animator) override;

    // The skinning job: fills the record's matrices, releases its mesh data
    // and frees it.
    static void ComputeSkinMatrices(void* record);
};

// The record's matrices from a skeleton-global pose (identities without
// one, logged); the job's work between fetching the pose and freeing the
// record.
void ComputeSkinMatricesFromPose(const Motivo::SkeletonMatrixPose* pose, const SkinMatricesJobRecord& job);

// The inverse of a root bone's matrix with its basis orthonormalised, so
// that the root's scale and shear never reach the skin: rotation and
// translation only (a degenerate basis counts as the identity).
Matrix4x4f InverseRigidRootMatrix(const Matrix4x4f& root);
} // namespace Nuvra
