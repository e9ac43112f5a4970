#pragma once
// Reading and writing animated values through a BoundProperty made by
// PropertyBindingCache. Float operations apply to records made by
// BindFloatProperty, reference operations to records of
// BindReferenceProperty; unbound records are skipped.
//
//   if (SetBoundFloatValue(bound, value))
//       changed = bound.m_TargetObject;
//   ...                                            // once per changed object:
//   SendAwakeFromAnimation(*changed);
//
// A target destroyed after binding is skipped (reads 0, writes nothing):
// every access first checks that the bound instance ID still names the
// bound object. Main thread only.

#include "Runtime/Objects/AnimationBinding.h"

#include <cstdint>

namespace Nuvra
{
class Object;

// The awake mode of objects whose fields animation wrote behind their back.
constexpr int32_t kAwakeFromAnimation = 16;

// A float counts as true beyond this distance from 0.
constexpr float kAnimatedBoolThreshold = 0.001f;
inline bool AnimatedFloatIsTrue(float value)
{
    return value > kAnimatedBoolThreshold || value < -kAnimatedBoolThreshold;
}

// Whether the bound target still lives (and is the object bound).
bool IsBoundTargetAlive(const BoundProperty& bound);

float GetBoundFloatValue(const BoundProperty& bound);
// True when a plain field's stored value changed (a NaN write always counts).
bool SetBoundFloatValue(const BoundProperty& bound, float value);
// The instance ID of the referenced object, 0 for none.
int32_t GetBoundReferenceValue(const BoundProperty& bound);
// True when a script's reference field changed.
bool SetBoundReferenceValue(const BoundProperty& bound, int32_t instanceID);

// Calls the object's AwakeAfterLoad with kAwakeFromAnimation.
void SendAwakeFromAnimation(Object& object);
} // namespace Nuvra
