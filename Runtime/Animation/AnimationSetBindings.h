#pragma once
// AnimationSetBindings: the union of the bindings of every clip a controller
// (or a playable graph) plays, built once before anything is evaluated.
// Every distinct binding gets one slot in a value array; transform values
// that every clip holds at one constant value are recognised, so that they
// are neither sampled per frame nor written when they equal the scene's;
// and the AnimationSet is filled alongside (per clip, which curve feeds
// which slot).
//
//   AnimationSetBindings* bindings =
//       CreateAnimationSetBindingsForController(controller, clips, allocator);
//   for (uint64_t i = 0; i < bindings->m_TransformBindingCount; ++i)
//       ... bindings->m_TransformBindings[i].m_PathHash ...
//   DestroyAnimationSetBindings(bindings, allocator);
//
// Transform bindings come animated first (m_AnimatedTransformCount of them)
// and constant after; the constants' floats follow in the same order. Value
// slots are assigned in one fixed order, so two builds over the same clips
// give the same set. Immutable after creation; everything lives in the
// allocator it was built from.

#include "Runtime/Animation/Motivo/AnimationSet.h"
#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class AnimationClip;

struct TransformCurveBinding
{
    uint32_t m_PathHash = 0;
    // GenericBinding::kPosition, kRotation, kScale or kEulerRotation.
    uint32_t m_Kind = 0;
};

struct AnimationSetBindings
{
    uint64_t m_FloatBindingCount = 0;
    GenericBinding* m_FloatBindings = nullptr;
    uint64_t m_ReferenceBindingCount = 0;
    GenericBinding* m_ReferenceBindings = nullptr;
    uint64_t m_AnimatedTransformCount = 0;
    uint64_t m_TransformBindingCount = 0;
    TransformCurveBinding* m_TransformBindings = nullptr;
    uint64_t m_ConstantValueCount = 0;
    float* m_ConstantValues = nullptr;
    Motivo::AnimationSet* m_AnimationSet = nullptr;
};

// The floats one binding covers: 3 for a position, scale or Euler rotation,
// 4 for a rotation, 1 for everything else.
uint32_t GetTransformValueCount(const GenericBinding& binding);
// One value slot for both: equal path, script, class and reference flag,
// attributes equal with rotation and Euler rotation counted as one, and
// equal custom types unless both are rotations.
bool IsSameBinding(const GenericBinding& a, const GenericBinding& b);

// Null for a null controller. Each clip reference is resolved; a missing
// clip keeps its (empty) clip record so clip indices stay aligned with the
// controller's list. Builds one value mask per layer.
AnimationSetBindings* CreateAnimationSetBindingsForController(const Motivo::ControllerConstant* controller,
                                                              const dynamic_array<PPtr<AnimationClip>>& clips,
                                                              Motivo::memory::Allocator& allocator);
// One layer, no parameters, no layer masks.
AnimationSetBindings* CreateAnimationSetBindingsForClips(const dynamic_array<AnimationClip*>& clips,
                                                         Motivo::memory::Allocator& allocator);
// parameters may be null.
AnimationSetBindings* CreateAnimationSetBindings(const dynamic_array<AnimationClip*>& clips,
                                                 uint32_t layerCount,
                                                 const Motivo::ValueArrayConstant* parameters,
                                                 Motivo::memory::Allocator& allocator);
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, Motivo::memory::Allocator& allocator);
} // namespace Nuvra
