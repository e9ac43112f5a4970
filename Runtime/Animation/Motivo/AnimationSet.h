#pragma once
// AnimationSet: how the clips a controller (or a playable graph) plays map
// onto one value array. Per clip, index arrays name the clip curve that
// feeds each position, rotation, scale, float and object-reference value
// (-1: the clip does not animate it); beside them the set keeps the
// description of the value array, one value mask per layer, and which
// float binding drives each controller parameter. The set is built once
// per controller from its clips' bindings (AnimationSetBindings.h) and is
// read-only afterwards.
//
// AnimationSetMemory is the per-animator sampling memory of a set: one
// ClipMemory per playable clip and one ClipOutput that every clip samples
// into in turn, sized for the clip with the most curves.
//
//   AnimationSet* set = CreateAnimationSet(clipCount, layerCount, parameterCount, allocator);
//   ...                                               // filled by the bindings builder
//   AnimationSetMemory* memory = CreateAnimationSetMemory(*set, true, allocator);
//   SampleClip(*set->m_Clips[i].m_Clip->m_Clip, time, *memory->m_ClipMemory[i], *memory->m_ClipOutput);
//   ValueArrayFromClip(defaults, *memory->m_ClipOutput, set->m_Clips[i], set->m_ReferenceStride,
//                      values, mask, false);
//   DestroyAnimationSetMemory(memory, allocator);
//   DestroyAnimationSet(set, allocator);

#include "Runtime/Animation/Motivo/ClipMuscleConstant.h"
#include "Runtime/Animation/Motivo/ClipSampling.h"
#include "Runtime/Animation/Motivo/MotivoAllocator.h"
#include "Runtime/Animation/Motivo/ValueArray.h"
#include "Runtime/Animation/Motivo/ValueArrayConstant.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct AnimationSetClip
{
    // The clip's muscle constant; null for a clip that is missing or has
    // none, whose record then has no curve maps.
    const ClipMuscleConstant* m_Clip = nullptr;
    // The leading curves of the clip that must be evaluated; the rest feed
    // only constant transform values.
    int32_t m_CurveCount = 0;
    // One entry per value of the kind, -1 where the clip has no curve for
    // it. An array of a kind without values stays null.
    int16_t* m_PositionCurveIndices = nullptr;
    int16_t* m_QuaternionCurveIndices = nullptr;
    int16_t* m_EulerCurveIndices = nullptr;
    int16_t* m_EulerOrders = nullptr;
    int16_t* m_ScaleCurveIndices = nullptr;
    int16_t* m_FloatCurveIndices = nullptr;
    int16_t* m_ReferenceCurveIndices = nullptr;
    // The clip's object-reference table (owned by the clip): one instance
    // ID every reference stride bytes, m_ReferenceMappingCount of them.
    const uint8_t* m_ReferenceMapping = nullptr;
    uint32_t m_ReferenceMappingCount = 0;
};

struct alignas(8) AnimationSet
{
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_Clips = nullptr;
    uint32_t m_ParameterCount = 0;
    // Per controller parameter, the float binding that drives it; -1 none.
    int32_t* m_ParameterBindingIndices = nullptr;
    ValueArrayConstant* m_ValueConstant = nullptr;
    // One per layer; built for controllers only.
    ValueArrayMask** m_LayerMasks = nullptr;
    // The float index of the "GravityWeight" value; -1 none.
    int32_t m_GravityWeightIndex = -1;
    // Bytes between entries of a clip's reference table; -1 until set.
    int32_t m_ReferenceStride = -1;
    bool m_HasRootMotionCurves = false;
};

struct alignas(8) AnimationSetMemory
{
    uint32_t m_ClipCount = 0;
    // Per clip record; null for a record without a playable clip.
    ClipMemory** m_ClipMemory = nullptr;
    ClipOutput* m_ClipOutput = nullptr;
    // Entries of the shared output.
    uint32_t m_ClipOutputCount = 0;
};

AnimationSet* CreateAnimationSet(uint32_t clipCount, uint32_t layerCount, uint32_t parameterCount,
                                 memory::Allocator& allocator);
// Releases the layer masks, every clip record's arrays, the records, the
// parameter links, the value constant and the set; null is ignored.
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);

// useRecordCurveCount: each clip memory covers the record's m_CurveCount
// curves, else the clip's whole curve count.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool useRecordCurveCount,
                                             memory::Allocator& allocator);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator);
} // namespace Nuvra::Motivo
