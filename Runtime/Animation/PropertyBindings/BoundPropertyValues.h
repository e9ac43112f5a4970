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
// bound object (a map look-up only when objects were freed since the
// record's last check). Main thread only.

#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/ObjectFreeCount.h"

#include <cstdint>
#include <cstring>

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
// The same test for any record keeping an object's address and instance ID;
// verifiedAtFreeCount is the record's own memo of its last successful look.
bool IsBoundObjectAlive(const Object* target, int32_t instanceID, uint64_t& verifiedAtFreeCount);

float GetBoundFloatValue(const BoundProperty& bound);

// Stores value in a float field; true when it differs from the old value.
inline bool StoreBoundFloat(void* field, float value)
{
    float old;
    std::memcpy(&old, field, sizeof(old));
    std::memcpy(field, &value, sizeof(value));
    // Compared as floats, so NaN never equals and always reports a change.
    return old != value;
}
// Every bind type, with the liveness check.
bool SetBoundFloatValueChecked(const BoundProperty& bound, float value);
// True when a plain field's stored value changed (a NaN write always counts).
// The common case (a float field of a target known alive, nothing freed
// since) is inline: animation writes thousands of values a frame.
inline bool SetBoundFloatValue(const BoundProperty& bound, float value)
{
    if (bound.m_BindType == BoundProperty::kBindFloat && bound.m_VerifiedAtFreeCount == GetObjectFreeCount())
        return StoreBoundFloat(bound.m_TargetPtr, value);
    return SetBoundFloatValueChecked(bound, value);
}
// The instance ID of the referenced object, 0 for none.
int32_t GetBoundReferenceValue(const BoundProperty& bound);
// True when a script's reference field changed. An object that is not of
// the field's engine class is not stored.
bool SetBoundReferenceValue(const BoundProperty& bound, int32_t instanceID);

// Calls the object's AwakeAfterLoad with kAwakeFromAnimation.
void SendAwakeFromAnimation(Object& object);
} // namespace Nuvra
