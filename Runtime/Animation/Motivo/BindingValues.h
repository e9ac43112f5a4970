#pragma once
// BindingValues: the part of an animator's controller bindings that the
// evaluation reads: the description of the values actually evaluated (the
// animation set's values less the constant transform values dropped as
// equal to the scene), their defaults, which values drive each node of the
// avatar skeleton, and whether each controller layer carries the root
// motion bone.
//
//   BindingValues* values = CreateBindingValues(controller, set, *set->m_ValueConstant, count,
//                                               avatar, allocator);
//   values->m_SkeletonBindings[node].m_PositionIndex;   // kUnbound when no value drives it
//   DestroyBindingValues(values, allocator);
//
// Immutable after the bindings are built, so the animator's jobs may read
// it while the main thread does too.

#include "Runtime/Animation/Motivo/AnimationSet.h"
#include "Runtime/Animation/Motivo/AvatarConstant.h"
#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Runtime/Animation/Motivo/SkeletonValueArray.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct alignas(8) BindingValues
{
    ValueArrayConstant* m_ValueConstant = nullptr;
    ValueArray* m_DefaultValueArray = nullptr;
    // One per avatar skeleton node; null without nodes.
    uint32_t m_SkeletonBindingCount = 0;
    TransformBinding* m_SkeletonBindings = nullptr;
    // One byte per controller layer; null without a controller.
    uint32_t m_LayerCount = 0;
    uint8_t* m_LayerRootMotionMask = nullptr;
    const AvatarConstant* m_AvatarConstant = nullptr;
    const ControllerConstant* m_ControllerConstant = nullptr;
    const AnimationSet* m_AnimationSet = nullptr;
};

// The first valueCount values of setValues (at most all of them) with a
// default array, skeleton bindings all unbound, and the layers' root-motion
// flags: a layer without a skeleton mask carries the root-motion bone; one
// with a mask carries it when the mask's first entry for the bone has a
// weight above 0. controller may be null.
BindingValues* CreateBindingValues(const ControllerConstant* controller, const AnimationSet* set,
                                   const ValueArrayConstant& setValues, uint32_t valueCount,
                                   const AvatarConstant& avatar, memory::Allocator& allocator);
// Null does nothing.
void DestroyBindingValues(BindingValues* values, memory::Allocator& allocator);
} // namespace Nuvra::Motivo
