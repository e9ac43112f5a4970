/*
 * Builds and frees the record of controller bindings. Creation copies the value description,
 * derives the defaults from that copy, sets up one unbound binding per skeleton node and flags
 * each layer for root motion. The avatar, controller and animation set are only pointed to, so
 * they must outlive the record. Destruction needs the allocator that creation used.
 */
#include "Runtime/Animation/Motivo/BindingValues.h"

#include "Runtime/Animation/Motivo/ValueArrayOperations.h"

namespace Nuvra::Motivo
{
namespace
{
// The path hash of the root-motion bone; 0 without one (or for an index
// the skeleton does not have).
uint32_t RootMotionBoneID(const AvatarConstant& avatar)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const int32_t bone = avatar.m_RootMotionBoneIndex;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (skeleton == nullptr || bone < 0 || uint32_t(bone) >= skeleton->m_NodeCount)
        return 0;
    return skeleton->m_ID[bone];
}

// A null layer counts as unmasked and gives 1. A mask that does not list the bone gives 0.
uint8_t LayerCarriesRootMotion(const LayerConstant* layer, uint32_t bone)
{
    const SkeletonMask* mask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
    if (mask == nullptr || mask->m_Data.size() == 0)
        return 1;
    for (const SkeletonMaskElement& element : mask->m_Data)
    {
        if (element.m_PathHash == bone)
            return element.m_Weight > 0.0f ? 1 : 0;
    }
    return 0;
}
} // namespace

BindingValues* CreateBindingValues(const ControllerConstant* controller, const AnimationSet* set,
                                   const ValueArrayConstant& setValues, uint32_t valueCount,
                                   const AvatarConstant& avatar, memory::Allocator& allocator)
{
    BindingValues* values = NewBlobRecord<BindingValues>(allocator);
    values->m_AvatarConstant = &avatar;
    values->m_ControllerConstant = controller;
    values->m_AnimationSet = set;

    const uint32_t nodeCount = AvatarSkeletonNodeCount(avatar);
    values->m_SkeletonBindingCount = nodeCount;
    if (nodeCount != 0)
    {
        values->m_SkeletonBindings = static_cast<TransformBinding*>(
            allocator.Allocate(sizeof(TransformBinding) * nodeCount, alignof(TransformBinding)));
        // Allocate returns raw memory, so each binding is constructed in place before anything
        // reads it. Destruction frees the block without running destructors.
        for (uint32_t i = 0; i < nodeCount; ++i)
            new (&values->m_SkeletonBindings[i]) TransformBinding();
    }

    // Asking for 10 values of a set that has 7 copies 7.
    const uint32_t count = valueCount < setValues.m_ValueArray.size() ? valueCount : setValues.m_ValueArray.size();
    values->m_ValueConstant = CopyValueArrayConstant(setValues, count, allocator);
    // Built from the shortened copy rather than from setValues, so the defaults match the values
    // actually kept.
    values->m_DefaultValueArray = CreateValueArray(*values->m_ValueConstant, allocator);

    if (controller != nullptr)
    {
        const uint32_t layerCount = controller->m_LayerArray.size();
        values->m_LayerCount = layerCount;
        values->m_LayerRootMotionMask = memory::NewZeroedArray<uint8_t>(layerCount, allocator);
        // The bone is the same for every layer, so it is looked up once.
        const uint32_t bone = RootMotionBoneID(avatar);
        for (uint32_t i = 0; i < layerCount; ++i)
            values->m_LayerRootMotionMask[i] = LayerCarriesRootMotion(controller->m_LayerArray[i].Get(), bone);
    }
    return values;
}

void DestroyBindingValues(BindingValues* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    // The record goes last, because the pointers to everything else are read from it.
    DestroyValueArray(values->m_DefaultValueArray, allocator);
    DestroyValueArrayConstant(values->m_ValueConstant, allocator);
    if (values->m_SkeletonBindings != nullptr)
        allocator.Deallocate(values->m_SkeletonBindings);
    if (values->m_LayerRootMotionMask != nullptr)
        allocator.Deallocate(values->m_LayerRootMotionMask);
    allocator.Deallocate(values);
}
} // namespace Nuvra::Motivo
