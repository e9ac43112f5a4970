#pragma once
// ControllerBindings: the values of an animation set bound to one
// animator's hierarchy. Each transform value is bound to a transform, each
// float and object-reference value to a BoundProperty; BindingValues says
// which values are evaluated and holds their defaults (read from the scene
// at bind time). Evaluated values are written back in bulk.
//
//   ControllerBindings* bindings = CreateControllerBindings(set, root, avatar, controller, true, allocator);
//   SetTransformValues(*bindings, values, &root);        // the root takes root motion instead
//   SetRootTransformValues(*bindings, values, root, rootMotionApplied);
//   SetGenericFloatValues(*bindings, values);
//   root.SendPendingChanges();
//   DestroyControllerBindings(bindings, allocator);
//
// With constant dropping allowed, transform values that every clip holds
// at the value the scene already has are left out of the evaluated values,
// so neither they nor their curves cost anything per frame. The optimised
// variant (no animated transform hierarchy) writes no transforms and finds
// properties through the avatar skeleton. A target destroyed while bound
// leaves its records unbound; writers skip them. The writers run on the
// caller's thread over these records; creation, destruction and the
// destroy callback on the main thread.

#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Motivo/BindingValues.h"
#include "Runtime/Objects/AnimationBinding.h"

#include <cstdint>

namespace Nuvra
{
class Transform;
struct AvatarTransformBindings;

struct ControllerBindings
{
    // One per kept transform binding, in binding order; m_BindType is the
    // kind (1 position, 2 rotation, 3 scale, 4 Euler), m_TargetObject the
    // transform or null.
    uint64_t m_TransformTargetCount = 0;
    BoundProperty* m_TransformTargets = nullptr;
    uint64_t m_FloatTargetCount = 0;
    BoundProperty* m_FloatTargets = nullptr;
    uint64_t m_ReferenceTargetCount = 0;
    BoundProperty* m_ReferenceTargets = nullptr;
    // Optimised variant: per exposed transform, whether its scale is written.
    uint64_t m_ExposedScaleFlagCount = 0;
    uint8_t* m_ExposedScaleFlags = nullptr;
    uint32_t m_TransformChangeMask = 0;
    uint8_t m_HasRectTransform = 0;
    Motivo::BindingValues* m_BindingValues = nullptr;
    // Clips may stop evaluating at their curve count: every constant
    // transform value was dropped.
    uint8_t m_LimitClipCurves = 0;
    // The value index (within its kind) bound to the root, -1 none.
    int32_t m_RootPositionIndex = -1;
    int32_t m_RootRotationIndex = -1;
    int32_t m_RootScaleIndex = -1;
};

// controller may be null.
ControllerBindings* CreateControllerBindings(const AnimationSetBindings& set, Transform& root,
                                             const Motivo::AvatarConstant& avatar,
                                             const Motivo::ControllerConstant* controller,
                                             bool allowConstantDropping, Motivo::memory::Allocator& allocator);
ControllerBindings* CreateOptimizedControllerBindings(const AnimationSetBindings& set, Transform& root,
                                                      const Motivo::AvatarConstant& avatar,
                                                      const Motivo::ControllerConstant* controller,
                                                      const AvatarTransformBindings& avatarBindings,
                                                      bool allowConstantDropping,
                                                      Motivo::memory::Allocator& allocator);
// Null does nothing.
void DestroyControllerBindings(ControllerBindings* bindings, Motivo::memory::Allocator& allocator);

// Writes that change an object's fields end, per run of consecutive
// changes to one object, in one SendAwakeFromAnimation.
void SetGenericFloatValues(const ControllerBindings& bindings, const Motivo::ValueArray& values);
void SetGenericReferenceValues(const ControllerBindings& bindings, const Motivo::ValueArray& values);
// Every transform target but skip (may be null); changes are marked, not
// dispatched.
void SetTransformValues(const ControllerBindings& bindings, const Motivo::ValueArray& values, const Transform* skip);
bool HasRootTransformValues(const ControllerBindings& bindings, bool rootMotionApplied);
// The root's position and rotation (unless root motion moves it) and
// scale, then the root's pending changes dispatched down its hierarchy.
void SetRootTransformValues(const ControllerBindings& bindings, const Motivo::ValueArray& values, Transform& root,
                            bool rootMotionApplied);
} // namespace Nuvra
