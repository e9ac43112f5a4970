#pragma once
// Which transform of an animator's hierarchy stands for which node of its
// avatar's skeleton. The hierarchy variant binds the transforms of the
// humanoid skeleton (a slot per avatar node) and captures their pose; the
// optimised variant, where no transform hierarchy is animated, lists the
// exposed transforms: the root's direct children that stand for a node or
// carry a skinned mesh, with the node whose pose drives each.
//
//   AvatarTransformBindings* bindings = CreateAvatarTransformBindings(root, avatar, allocator);
//   SetTransformsFromPose(*bindings, pose, 0);    // then root.SendPendingChanges()
//   DestroyAvatarTransformBindings(bindings, allocator);
//
// A bound transform that is destroyed leaves its slot null; every writer
// skips null slots. The hierarchy is walked once, at creation: transforms
// added or moved later are not seen until the owner binds again. Creation,
// destruction and the destroy callback run on the main thread; the pose
// copies may run on a job of the owner.

#include "Runtime/Animation/Motivo/AvatarConstant.h"
#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class Transform;

// One visited transform of a hierarchy walk.
struct BindingTransform
{
    uint32_t m_PathHash = 0; // 0 for the root
    Transform* m_Transform = nullptr;
    // The skeleton node (or the entry of the avatar's name list) of the
    // path; -1 when none.
    int32_t m_SkeletonIndex = -1;
};

struct ExposedTransformBinding
{
    Transform* m_Transform = nullptr;
    int32_t m_SkeletonIndex = -1;     // the child's own node
    int32_t m_DrivingNodeIndex = -1;  // the node whose global pose the child takes
};

struct AvatarTransformBindings
{
    // Hierarchy variant: one slot per avatar skeleton node.
    uint64_t m_SkeletonNodeCount = 0;
    Transform** m_Transforms = nullptr;
    // 3 (position and rotation) when any transform is bound.
    uint32_t m_ChangeMask = 0;
    int32_t m_RootInstanceID = 0;
    // Optimised variant.
    uint64_t m_ExposedTransformCount = 0;
    ExposedTransformBinding* m_ExposedTransforms = nullptr;
    // The bound transforms' local pose at bind time (hierarchy variant).
    Motivo::SkeletonPose* m_BoundPose = nullptr;
};

// Appends root and every transform below it, in pre-order (a transform
// before its children, children in order). state is the running path hash
// of root (Motivo::kEmptyPathState for the walk's root). With useSkeleton
// each entry's index is the avatar skeleton node of its path, otherwise
// the entry of the avatar's name list equal to the path hash.
void CollectBindingTransforms(Transform& root, uint32_t state, dynamic_array<BindingTransform>& list,
                              const Motivo::AvatarConstant& avatar, bool useSkeleton);

AvatarTransformBindings* CreateAvatarTransformBindings(Transform& root, const Motivo::AvatarConstant& avatar,
                                                       Motivo::memory::Allocator& allocator);
AvatarTransformBindings* CreateOptimizedAvatarBindings(Transform& root, const Motivo::AvatarConstant& avatar,
                                                       Motivo::memory::Allocator& allocator);
// Null does nothing.
void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings, Motivo::memory::Allocator& allocator);

// Local position (w 0) and rotation of each bound transform into its node
// of pose; scales untouched.
void ReadTransformsIntoPose(const AvatarTransformBindings& bindings, Motivo::SkeletonPose& pose);
// Nodes firstNode onwards with a bound transform take the pose's
// translation and normalised rotation, marked changed but not dispatched.
void SetTransformsFromPose(const AvatarTransformBindings& bindings, const Motivo::SkeletonPose& pose,
                           uint32_t firstNode);
} // namespace Nuvra
