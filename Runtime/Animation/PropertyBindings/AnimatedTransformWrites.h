#pragma once
// The two ways animation writes a transform's local values. Direct writes
// store the value and set the transform's pending change bit (position 1,
// rotation 2, scale 8), so a batch of writes ends in one dispatch by the
// caller (Transform::SendPendingChanges). Change-tested writes store and
// mark only a value that differs by more than 1e-5, so that rect
// transforms animated by constant values do not redo their layout.

#include "Runtime/Objects/Transform.h"

namespace Nuvra
{
inline void StoreAnimatedLocalPosition(Transform& transform, const Vector3f& position)
{
    // The transform is not const: only its getter is; animation writes the
    // field as the legacy binding does, without the setter's notification.
    const_cast<Vector3f&>(transform.GetLocalPosition()) = position;
    transform.AddPendingChangeBits(kTransformChangePosition);
}

inline void StoreAnimatedLocalRotation(Transform& transform, const Quaternionf& rotation)
{
    const_cast<Quaternionf&>(transform.GetLocalRotation()) = rotation;
    transform.AddPendingChangeBits(kTransformChangeRotation);
}

inline void StoreAnimatedLocalScale(Transform& transform, const Vector3f& scale)
{
    const_cast<Vector3f&>(transform.GetLocalScale()) = scale;
    transform.RecalculateTransformType();
    transform.AddPendingChangeBits(kTransformChangeScale);
}
} // namespace Nuvra
