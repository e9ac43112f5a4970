// Native bodies of NuvraEngine.Transform: the placement in both spaces, the
// matrices, the hierarchy, the conversions between spaces and LookAt.

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/RotationConversions.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Nuvra
{
namespace
{
using ManagedTransform = NuvraEngine::Transform;
using NuvraEngine::Matrix4x4;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

// The scripting API's Euler order.
constexpr RotationOrder kScriptEulerOrder = kRotationOrderZXY;
// A LookAt direction no longer than this leaves the rotation alone.
constexpr float kLookAtMinLength = 1e-5f;

// The managed value types are the engine types' memory.
static_assert(sizeof(Vector3) == sizeof(Vector3f) && sizeof(Quaternion) == sizeof(Quaternionf) &&
              sizeof(Matrix4x4) == sizeof(Matrix4x4f));
Vector3f& AsEngine(Vector3& v) { return reinterpret_cast<Vector3f&>(v); }
Quaternionf& AsEngine(Quaternion& q) { return reinterpret_cast<Quaternionf&>(q); }
Matrix4x4f& AsEngine(Matrix4x4& m) { return reinterpret_cast<Matrix4x4f&>(m); }

Transform& Receiver(ManagedTransform* self) { return NativeReceiver<Transform>(self); }

NuvraEngine::Transform* WrapperOf(Transform* transform)
{
    return static_cast<NuvraEngine::Transform*>(GetOrCreateScriptingWrapper(transform));
}

// The most frequent read of a frame (every scan over enemies, shots and
// drops asks it per entry), so its receiver is read here rather than through
// the out-of-line wrapper accessor, and a transform without a parent answers
// its local position, which is what the parent walk would return unchanged.
void Transform_INTERNAL_get_position(ManagedTransform* self, Vector3& value)
{
    Object* native = self != nullptr ? static_cast<Object*>(self->GetNativeObjectPtr()) : nullptr;
    if (native == nullptr) [[unlikely]]
        RaiseNullReferenceForObject(self);
    const Transform& transform = *static_cast<Transform*>(native);
    AsEngine(value) = transform.GetParent() == nullptr ? transform.GetLocalPosition() : transform.GetPosition();
}
// Scans over many objects read their positions in one crossing; each entry
// goes through the single read, so a null or destroyed transform raises at
// its own entry with the entries before it written.
void Transform_INTERNAL_CALL_GetPositions(void* transforms, int32_t count, void* positions)
{
    if (count < 0)
        RaiseArgumentException("The count of transforms to read is negative (%d)", count);
    if (count > 0 && (transforms == nullptr || positions == nullptr))
        RaiseNullReferenceException("No transform or position buffer for %d transforms", count);
    ManagedTransform* const* from = static_cast<ManagedTransform* const*>(transforms);
    Vector3* to = static_cast<Vector3*>(positions);
    for (int32_t index = 0; index < count; ++index)
        Transform_INTERNAL_get_position(from[index], to[index]);
}
void Transform_INTERNAL_set_position(ManagedTransform* self, Vector3& value) { Receiver(self).SetPosition(AsEngine(value)); }
void Transform_INTERNAL_get_localPosition(ManagedTransform* self, Vector3& value)
{
    AsEngine(value) = Receiver(self).GetLocalPosition();
}
void Transform_INTERNAL_set_localPosition(ManagedTransform* self, Vector3& value)
{
    Receiver(self).SetLocalPosition(AsEngine(value));
}
void Transform_INTERNAL_get_localEulerAngles(ManagedTransform* self, Vector3& value)
{
    AsEngine(value) = Receiver(self).GetLocalEulerAngles(kScriptEulerOrder);
}
void Transform_INTERNAL_set_localEulerAngles(ManagedTransform* self, Vector3& value)
{
    Receiver(self).SetLocalEulerAngles(AsEngine(value), kScriptEulerOrder);
}
void Transform_INTERNAL_get_rotation(ManagedTransform* self, Quaternion& value) { AsEngine(value) = Receiver(self).GetRotation(); }
void Transform_INTERNAL_set_rotation(ManagedTransform* self, Quaternion& value) { Receiver(self).SetRotation(AsEngine(value)); }
void Transform_INTERNAL_get_localRotation(ManagedTransform* self, Quaternion& value)
{
    AsEngine(value) = Receiver(self).GetLocalRotation();
}
void Transform_INTERNAL_set_localRotation(ManagedTransform* self, Quaternion& value)
{
    Receiver(self).SetLocalRotation(AsEngine(value));
}
void Transform_INTERNAL_get_localScale(ManagedTransform* self, Vector3& value) { AsEngine(value) = Receiver(self).GetLocalScale(); }
void Transform_INTERNAL_set_localScale(ManagedTransform* self, Vector3& value) { Receiver(self).SetLocalScale(AsEngine(value)); }
void Transform_INTERNAL_get_lossyScale(ManagedTransform* self, Vector3& value)
{
    AsEngine(value) = Receiver(self).GetWorldScaleLossy();
}
void Transform_INTERNAL_get_worldToLocalMatrix(ManagedTransform* self, Matrix4x4& value)
{
    AsEngine(value) = Receiver(self).GetWorldToLocalMatrix();
}
void Transform_INTERNAL_get_localToWorldMatrix(ManagedTransform* self, Matrix4x4& value)
{
    Receiver(self).GetLocalToWorldMatrixCached(AsEngine(value));
}

NuvraEngine::Transform* Transform_get_parentInternal(ManagedTransform* self) { return WrapperOf(Receiver(self).GetParent()); }

void Transform_set_parentInternal(ManagedTransform* self, ManagedTransform* value)
{
    Transform& transform = Receiver(self);
    transform.SetParent(static_cast<Transform*>(NativeOrNull(value)));
}

NuvraEngine::Transform* Transform_get_root(ManagedTransform* self) { return WrapperOf(&Receiver(self).GetRoot()); }

int32_t Transform_get_childCount(ManagedTransform* self) { return static_cast<int32_t>(Receiver(self).GetChildrenCount()); }

NuvraEngine::Transform* Transform_GetChild(ManagedTransform* self, int32_t index)
{
    Transform& transform = Receiver(self);
    if (index < 0 || static_cast<size_t>(index) >= transform.GetChildrenCount())
        RaiseNuvraException("Transform child out of bounds");
    return WrapperOf(&transform.GetChild(static_cast<size_t>(index)));
}

bool Transform_get_hasChanged(ManagedTransform* self) { return Receiver(self).GetHasChanged(); }
void Transform_set_hasChanged(ManagedTransform* self, bool value) { Receiver(self).SetHasChanged(value); }

void Transform_INTERNAL_CALL_RotateAroundInternal(ManagedTransform* self, Vector3& axis, float angle)
{
    Receiver(self).RotateAroundInternal(AsEngine(axis), angle);
}

void Transform_INTERNAL_CALL_TransformDirection(ManagedTransform* self, Vector3& direction, Vector3& value)
{
    AsEngine(value) = Receiver(self).TransformDirection(AsEngine(direction));
}

void Transform_INTERNAL_CALL_InverseTransformDirection(ManagedTransform* self, Vector3& direction, Vector3& value)
{
    AsEngine(value) = Receiver(self).InverseTransformDirection(AsEngine(direction));
}

void Transform_INTERNAL_CALL_TransformPoint(ManagedTransform* self, Vector3& position, Vector3& value)
{
    AsEngine(value) = Receiver(self).TransformPoint(AsEngine(position));
}

void Transform_INTERNAL_CALL_InverseTransformPoint(ManagedTransform* self, Vector3& position, Vector3& value)
{
    AsEngine(value) = Receiver(self).InverseTransformPoint(AsEngine(position));
}

void Transform_INTERNAL_CALL_LookAt(ManagedTransform* self, Vector3& worldPosition, Vector3& worldUp)
{
    Transform& transform = Receiver(self);
    const Vector3f direction = AsEngine(worldPosition) - transform.GetPosition();
    Quaternionf rotation = Quaternionf::Identity();
    if (!LookRotationToQuaternion(direction, AsEngine(worldUp), rotation))
    {
        const float length = Magnitude(direction);
        if (!(length > kLookAtMinLength))
            return;
        // Along the up vector: the forward axis turned straight onto the direction.
        Matrix3x3f fromTo;
        fromTo.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), direction / length);
        MatrixToQuaternion(fromTo, rotation);
    }
    transform.SetRotation(rotation);
}
} // namespace

void RegisterTransformBindings()
{
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_get_position", &Transform_INTERNAL_get_position);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_set_position", &Transform_INTERNAL_set_position);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_CALL_GetPositions", &Transform_INTERNAL_CALL_GetPositions);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_get_localPosition", &Transform_INTERNAL_get_localPosition);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_set_localPosition", &Transform_INTERNAL_set_localPosition);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_get_localEulerAngles", &Transform_INTERNAL_get_localEulerAngles);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_set_localEulerAngles", &Transform_INTERNAL_set_localEulerAngles);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_get_rotation", &Transform_INTERNAL_get_rotation);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_set_rotation", &Transform_INTERNAL_set_rotation);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_get_localRotation", &Transform_INTERNAL_get_localRotation);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_set_localRotation", &Transform_INTERNAL_set_localRotation);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_get_localScale", &Transform_INTERNAL_get_localScale);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_set_localScale", &Transform_INTERNAL_set_localScale);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_get_lossyScale", &Transform_INTERNAL_get_lossyScale);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_get_worldToLocalMatrix", &Transform_INTERNAL_get_worldToLocalMatrix);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_get_localToWorldMatrix", &Transform_INTERNAL_get_localToWorldMatrix);
    RegisterInternalCall("NuvraEngine.Transform::get_parentInternal", &Transform_get_parentInternal);
    RegisterInternalCall("NuvraEngine.Transform::set_parentInternal", &Transform_set_parentInternal);
    RegisterInternalCall("NuvraEngine.Transform::get_root", &Transform_get_root);
    RegisterInternalCall("NuvraEngine.Transform::get_childCount", &Transform_get_childCount);
    RegisterInternalCall("NuvraEngine.Transform::GetChild", &Transform_GetChild);
    RegisterInternalCall("NuvraEngine.Transform::get_hasChanged", &Transform_get_hasChanged);
    RegisterInternalCall("NuvraEngine.Transform::set_hasChanged", &Transform_set_hasChanged);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_CALL_RotateAroundInternal",
                         &Transform_INTERNAL_CALL_RotateAroundInternal);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_CALL_TransformDirection",
                         &Transform_INTERNAL_CALL_TransformDirection);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_CALL_InverseTransformDirection",
                         &Transform_INTERNAL_CALL_InverseTransformDirection);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_CALL_TransformPoint", &Transform_INTERNAL_CALL_TransformPoint);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_CALL_InverseTransformPoint",
                         &Transform_INTERNAL_CALL_InverseTransformPoint);
    RegisterInternalCall("NuvraEngine.Transform::INTERNAL_CALL_LookAt", &Transform_INTERNAL_CALL_LookAt);
}
} // namespace Nuvra
