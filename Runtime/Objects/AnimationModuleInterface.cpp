/*
 * Keeps two independent file-local pointers, both null at first, behind accessors that take no
 * lock.
 */
#include "Runtime/Objects/AnimationModuleInterface.h"

namespace Nuvra
{
namespace
{
IAnimation* s_MotivoAnimation = nullptr;
SkinnedMeshPoseHook s_SkinnedMeshPoseHook = nullptr;
} // namespace

IAnimation* GetMotivoAnimation() { return s_MotivoAnimation; }
// The previous object is neither deleted nor returned; passing null empties the slot.
void SetMotivoAnimation(IAnimation* animation) { s_MotivoAnimation = animation; }
SkinnedMeshPoseHook GetSkinnedMeshPoseHook() { return s_SkinnedMeshPoseHook; }
void SetSkinnedMeshPoseHook(SkinnedMeshPoseHook hook) { s_SkinnedMeshPoseHook = hook; }
} // namespace Nuvra
