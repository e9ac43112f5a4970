/*
 * Allocates and frees the clip-to-value map and the sampling memory derived from it. Creating a
 * set only sizes its arrays and marks them unbound; the curve maps, layer masks and value constant
 * are attached later, yet destroying the set frees them too, so they must come from the allocator
 * passed there. Sampling memory reads the clip pointers and curve counts at creation, so the set
 * has to be filled first.
 */
#include "Runtime/Animation/Motivo/AnimationSet.h"

#include "Runtime/Animation/Motivo/ValueArrayOperations.h"

#include <algorithm>
#include <new>

namespace Nuvra::Motivo
{
AnimationSet* CreateAnimationSet(uint32_t clipCount, uint32_t layerCount, uint32_t parameterCount,
                                 memory::Allocator& allocator)
{
    AnimationSet* set = NewBlobRecord<AnimationSet>(allocator);
    set->m_LayerCount = layerCount;
    set->m_ClipCount = clipCount;
    set->m_ParameterCount = parameterCount;
    if (clipCount > 0)
    {
        void* clips = allocator.Allocate(uint64_t(clipCount) * sizeof(AnimationSetClip), 8);
        set->m_Clips = static_cast<AnimationSetClip*>(clips);
        // The block is raw memory, so each record is constructed in place. This gives its pointers
        // the null defaults that mean a kind has no curve map.
        for (uint32_t i = 0; i < clipCount; ++i)
            new (set->m_Clips + i) AnimationSetClip();
    }
    if (parameterCount > 0)
    {
        void* indices = allocator.Allocate(uint64_t(parameterCount) * sizeof(int32_t), 4);
        set->m_ParameterBindingIndices = static_cast<int32_t*>(indices);
        // Zero would be a valid binding index, so unlinked parameters need -1.
        std::fill_n(set->m_ParameterBindingIndices, parameterCount, -1);
    }
    if (layerCount > 0)
    {
        void* masks = allocator.Allocate(uint64_t(layerCount) * sizeof(ValueArrayMask*), 8);
        set->m_LayerMasks = static_cast<ValueArrayMask**>(masks);
        std::fill_n(set->m_LayerMasks, layerCount, nullptr);
    }
    return set;
}

void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // Masks are released before the array that holds their pointers. The null test lets a set
    // without a mask array pass, whatever its layer count.
    for (uint32_t i = 0; set->m_LayerMasks != nullptr && i < set->m_LayerCount; ++i)
        DestroyValueArrayMask(set->m_LayerMasks[i], allocator);
    // Only the index arrays belong to the record. The clip constant and the reference table it
    // points to are owned by the clip and are left alone.
    for (uint32_t i = 0; i < set->m_ClipCount; ++i)
    {
        AnimationSetClip& clip = set->m_Clips[i];
        allocator.Deallocate(clip.m_FloatCurveIndices);
        allocator.Deallocate(clip.m_ReferenceCurveIndices);
        allocator.Deallocate(clip.m_PositionCurveIndices);
        allocator.Deallocate(clip.m_QuaternionCurveIndices);
        allocator.Deallocate(clip.m_ScaleCurveIndices);
        allocator.Deallocate(clip.m_EulerCurveIndices);
        allocator.Deallocate(clip.m_EulerOrders);
    }
    allocator.Deallocate(set->m_Clips);
    allocator.Deallocate(set->m_ParameterBindingIndices);
    allocator.Deallocate(set->m_LayerMasks);
    DestroyValueArrayConstant(set->m_ValueConstant, allocator);
    allocator.Deallocate(set);
}

AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useRecordCurveCount,
                                             memory::Allocator& allocator)
{
    AnimationSetMemory* memory = NewBlobRecord<AnimationSetMemory>(allocator);
    memory->m_ClipCount = set.m_ClipCount;
    memory->m_ClipMemory = memory::NewZeroedArray<ClipMemory*>(set.m_ClipCount, allocator);
    uint32_t largest = 0;
    for (uint32_t i = 0; i < set.m_ClipCount; ++i)
    {
        const AnimationSetClip& record = set.m_Clips[i];
        // Skipping leaves the zeroed slot null and does not shift later entries, so memory i still
        // matches clip record i.
        if (record.m_Clip == nullptr || record.m_Clip->m_Clip.IsNull())
            continue;
        const Clip& clip = *record.m_Clip->m_Clip;
        const uint32_t whole = GetClipCurveCount(clip);
        // A record never asks for more curves than its clip has, so the
        // shared output is never sampled past its end.
        const uint32_t count =
            useRecordCurveCount ? std::min(whole, uint32_t(std::max(record.m_CurveCount, 0))) : whole;
        memory->m_ClipMemory[i] = CreateClipMemory(clip, count, allocator);
        // The output is sized by whole clips even when the clip memory covers fewer curves. For
        // clips of 40 and 25 curves with record counts of 12 and 30, the memories cover 12 and 25
        // curves, while the shared output gets 40 entries. A negative record count is treated as
        // 0.
        largest = std::max(largest, whole);
    }
    memory->m_ClipOutput = NewBlobRecord<ClipOutput>(allocator);
    memory->m_ClipOutput->m_Values = memory::NewZeroedArray<float>(largest, allocator);
    memory->m_ClipOutputCount = largest;
    return memory;
}

void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The per-clip memories go first, because their pointers are read from the array freed right
    // after the loop.
    for (uint32_t i = 0; i < memory->m_ClipCount; ++i)
        DestroyClipMemory(memory->m_ClipMemory[i], allocator);
    allocator.Deallocate(memory->m_ClipMemory);
    DestroyClipOutput(memory->m_ClipOutput, allocator);
    allocator.Deallocate(memory);
}
} // namespace Nuvra::Motivo
