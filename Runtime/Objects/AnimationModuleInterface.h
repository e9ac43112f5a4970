#pragma once
// IAnimation: what the mesh and rendering side needs of the animator without
// linking the animation library. The animation module publishes one object
// when it starts and takes it out when it cleans up; a null answer means
// "no animation module". Beside it, the skinning-matrix job slot: the job
// function the module installs so that a skinned mesh under an optimised
// animator (one without a transform per skeleton node) gets its bone
// matrices from the animator's skeleton pose.
//
//   if (IAnimation* animation = GetMotivoAnimation())
//       bound = animation->BindSkeletonBones(animator, hashes, count, indices);
//   auto* job = NUVRA_NEW(SkinMatricesJobRecord, kMemTempJobAlloc)();
//   ...                                               // fill the record
//   JobFence& fence = animation->GetJobFence(animator);
//   ScheduleJob(skinFence, GetSkinnedMeshPoseHook(), job, fence);
//   fence = skinFence;     // the animator's next pass waits for the skinning
//
// Main thread only, except the job function, which runs on a job worker.

#include <cstdint>

namespace Nuvra
{
class Component;
class IAnimationBinding;
class SharedMeshData;
struct JobFence;
struct Matrix4x4f;

class IAnimation
{
public:
    virtual ~IAnimation() = default;
    // Looks each path hash up in the animator's skeleton and stores its node
    // index; false for an animator with a transform hierarchy, without a
    // skeleton, or when a hash is missing (logged, that index stored as -1).
    virtual bool BindSkeletonBones(Component& animator, const uint32_t* bonePathHashes, int32_t count,
                                   uint16_t* outNodeIndices) = 0;
    // The same registry as GetAnimationBindingRegistry().
    virtual void RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) = 0;
    // The animator's fence; a caller may replace it by the fence of work
    // that must end before the animator touches its pose again.
    virtual JobFence& GetJobFence(Component& animator) = 0;
};

IAnimation* GetMotivoAnimation();
void SetMotivoAnimation(IAnimation* animation);

// One skinning job: built by the renderer (label "TempJobAlloc"), freed by
// the job, which also releases its reference to the mesh data.
struct SkinMatricesJobRecord
{
    Component* m_Animator = nullptr;
    const uint16_t* m_NodeIndices = nullptr; // per bone, its skeleton node
    int32_t m_RootNodeIndex = 0;
    int32_t m_BoneCount = 0;
    SharedMeshData* m_MeshData = nullptr; // holds the bind poses; may be null
    bool m_GlobalMatrices = false;        // skeleton-global matrices, no root or bind pose
    Matrix4x4f* m_Output = nullptr;       // one per bone
};

// The job function (a JobFunction taking a SkinMatricesJobRecord*); null
// while no animation module runs.
using SkinnedMeshPoseHook = void (*)(void* record);
SkinnedMeshPoseHook GetSkinnedMeshPoseHook();
void SetSkinnedMeshPoseHook(SkinnedMeshPoseHook hook);
} // namespace Nuvra
