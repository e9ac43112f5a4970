/*
 * Gives scripts a transform's placement, hierarchy and turning on top of internal calls into the
 * engine. No placement is stored here: getters fill a local from the engine and setters write
 * straight through, so derived forms such as Translate, Rotate and RotateAround read the current
 * state, compute, and write back. Angles are degrees at the script surface and become radians on
 * the way into RotateAroundInternal. RectTransform adds one static delegate, which the engine
 * triggers through SendReapplyDrivenProperties.
 */
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/TransformPositions.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// Degrees to radians, as the float the angle forms multiply by.
constexpr float kDegreesToRadians = 0.017453292f;

constexpr const char* kRectTransformParentWarning =
    "A RectTransform was re-parented through Transform.parent: its world position, rotation and scale are kept, "
    "which can leave the layout scaled. Re-parent layout elements keeping their local placement instead.";
} // namespace

// Placement

Vector3 Transform::get_position()
{
    // The local is an out parameter: the internal call writes the result through the reference
    // before it is returned.
    Vector3 value;
    INTERNAL_get_position(value);
    return value;
}
// The by-value parameter is already a copy, which gives the by-reference internal call something
// to bind to without exposing the caller's vector. The other setters rely on the same thing.
void Transform::set_position(Vector3 value) { INTERNAL_set_position(value); }

// Handles a whole batch in one internal call instead of one call per transform. Both arrays cross
// as untyped pointers with a single count, so each must have at least count elements; no length is
// checked here.
void ReadWorldPositions(Transform* const* transforms, int32_t count, Vector3* positions)
{
    InternalCall<"NuvraEngine.Transform::INTERNAL_CALL_GetPositions", void(void*, int32_t, void*)>::Invoke(
        const_cast<Transform**>(transforms), count, positions);
}

Vector3 Transform::get_localPosition()
{
    Vector3 value;
    INTERNAL_get_localPosition(value);
    return value;
}
void Transform::set_localPosition(Vector3 value) { INTERNAL_set_localPosition(value); }

// The angles are derived from the world rotation, not remembered, so a read after set_eulerAngles
// need not return the same three numbers, only angles for the same rotation.
Vector3 Transform::get_eulerAngles() { return get_rotation().get_eulerAngles(); }
void Transform::set_eulerAngles(Vector3 value) { set_rotation(Quaternion::Euler(value)); }

Vector3 Transform::get_localEulerAngles()
{
    Vector3 value;
    INTERNAL_get_localEulerAngles(value);
    return value;
}
void Transform::set_localEulerAngles(Vector3 value) { INTERNAL_set_localEulerAngles(value); }

// The axis getters turn a unit vector by the world rotation alone, so scale has no influence and
// the result keeps length 1 for a unit rotation.
Vector3 Transform::get_right() { return get_rotation() * Vector3(1.0f, 0.0f, 0.0f); }
// Replaces the whole world rotation with one that carries the world x axis onto value; the
// previous rotation is not an input, so any roll it had is lost.
void Transform::set_right(Vector3 value) { set_rotation(Quaternion::FromToRotation(Vector3(1.0f, 0.0f, 0.0f), value)); }
Vector3 Transform::get_up() { return get_rotation() * Vector3(0.0f, 1.0f, 0.0f); }
Vector3 Transform::get_forward() { return get_rotation() * Vector3(0.0f, 0.0f, 1.0f); }
// Only the direction is passed on, so the former roll about the forward axis is not kept.
void Transform::set_forward(Vector3 value) { set_rotation(Quaternion::LookRotation(value)); }

Quaternion Transform::get_rotation()
{
    // All zeros is merely a starting value, not the identity rotation (0, 0, 0, 1); the internal
    // call has to overwrite it.
    Quaternion value(0.0f, 0.0f, 0.0f, 0.0f);
    INTERNAL_get_rotation(value);
    return value;
}
void Transform::set_rotation(Quaternion value) { INTERNAL_set_rotation(value); }

Quaternion Transform::get_localRotation()
{
    Quaternion value(0.0f, 0.0f, 0.0f, 0.0f);
    INTERNAL_get_localRotation(value);
    return value;
}
void Transform::set_localRotation(Quaternion value) { INTERNAL_set_localRotation(value); }

Vector3 Transform::get_localScale()
{
    Vector3 value;
    INTERNAL_get_localScale(value);
    return value;
}
void Transform::set_localScale(Vector3 value) { INTERNAL_set_localScale(value); }

Vector3 Transform::get_lossyScale()
{
    Vector3 value;
    INTERNAL_get_lossyScale(value);
    return value;
}

Matrix4x4 Transform::get_worldToLocalMatrix()
{
    Matrix4x4 value{};
    INTERNAL_get_worldToLocalMatrix(value);
    return value;
}

Matrix4x4 Transform::get_localToWorldMatrix()
{
    Matrix4x4 value{};
    INTERNAL_get_localToWorldMatrix(value);
    return value;
}

// Hierarchy

void Transform::set_parent(Transform* value)
{
    // Compares the exact class, which is enough because RectTransform is registered as sealed. The
    // warning does not stop the change: the parent is set either way.
    if (GetScriptingClass() == RectTransform::VorpexClass())
        Debug::LogWarning(Nuvra::Vorpex::NewString(kRectTransformParentWarning), this);
    set_parentInternal(value);
}

// Moving and turning

void Transform::Translate(Vector3 translation, Space relativeTo)
{
    // World space adds the vector as given: from (1, 2, 3), a translation of (0, 0, 5) ends at (1,
    // 2, 8). Otherwise the vector is first turned from the transform's own axes into world axes,
    // since the position being changed is a world position.
    const Vector3 position = get_position();
    if (relativeTo == Space::World)
        set_position(translation + position);
    else
        set_position(position + TransformDirection(translation));
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
{
    const Quaternion rotation = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self)
    {
        // Multiplying on the right makes the new turn act before the existing local rotation, that
        // is, about the transform's own axes.
        set_localRotation(get_localRotation() * rotation);
        return;
    }
    // The world rotation is read anew for each use, as scripts see it.
    const Quaternion outer = get_rotation();
    // In the product below outer and inverse cancel, leaving rotation * current. The new turn
    // therefore sits on the left and acts after the current rotation, about the world axes, the
    // opposite order to the Self branch.
    const Quaternion inverse = Quaternion::Inverse(get_rotation());
    set_rotation(outer * ((inverse * rotation) * get_rotation()));
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo)
{
    // RotateAroundInternal expects a world axis in radians, so a Self axis is converted to world
    // space first, and a World axis goes in unchanged. An angle of 90 is passed as about 1.5708.
    if (relativeTo == Space::Self)
        RotateAroundInternal(get_transform()->TransformDirection(axis), angle * kDegreesToRadians);
    else
        RotateAroundInternal(axis, angle * kDegreesToRadians);
}

void Transform::RotateAroundInternal(Vector3 axis, float angle) { INTERNAL_CALL_RotateAroundInternal(this, axis, angle); }

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle)
{
    // Moves the transform along a circle about the point. With the point at (1, 0, 0), the
    // position at (3, 0, 0) and 180 degrees about y, the offset (2, 0, 0) becomes (-2, 0, 0) and
    // the new position is (-1, 0, 0).
    Vector3 position = get_position();
    // AngleAxis takes the angle in degrees, unlike RotateAroundInternal below.
    const Quaternion rotation = Quaternion::AngleAxis(angle, axis);
    Vector3 offset = position - point;
    offset = rotation * offset;
    position = point + offset;
    set_position(position);
    // Setting the position only moves the transform; this turns it by the same angle, so it keeps
    // the same side towards the point.
    RotateAroundInternal(axis, angle * kDegreesToRadians);
}

void Transform::LookAt(Transform* target, Vector3 worldUp)
{
    // The test has to come before target is dereferenced. The position is read once, so the
    // transform does not go on following a moving target.
    if (Object::op_Implicit(target))
        LookAt(target->get_position(), worldUp);
}

// Both vectors are in world space and are passed by reference to this method's own copies.
void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) { INTERNAL_CALL_LookAt(this, worldPosition, worldUp); }

Vector3 Transform::TransformDirection(Vector3 direction)
{
    Vector3 value;
    INTERNAL_CALL_TransformDirection(this, direction, value);
    return value;
}

Vector3 Transform::InverseTransformDirection(Vector3 direction)
{
    Vector3 value;
    INTERNAL_CALL_InverseTransformDirection(this, direction, value);
    return value;
}

Vector3 Transform::TransformPoint(Vector3 position)
{
    Vector3 value;
    INTERNAL_CALL_TransformPoint(this, position, value);
    return value;
}

Vector3 Transform::InverseTransformPoint(Vector3 position)
{
    Vector3 value;
    INTERNAL_CALL_InverseTransformPoint(this, position, value);
    return value;
}

// Enumerator

Transform::Enumerator* Transform::Enumerator::New(Transform* outer)
{
    Enumerator* enumerator = Nuvra::Vorpex::New<Enumerator>();
    enumerator->outer = outer;
    // Starts one before the first child, so MoveNext has to be called before the first
    // get_Current.
    enumerator->currentIndex = -1;
    return enumerator;
}

// Fetches the child on each read instead of caching it. Before the first MoveNext or after the
// last one the index is out of range, and GetChild raises.
System::Object* Transform::Enumerator::get_Current() { return outer->GetChild(currentIndex); }

bool Transform::Enumerator::MoveNext()
{
    // The count is read anew on each step, which is what lets the enumeration follow children
    // added or removed meanwhile. With two children the index goes 0, 1, 2 and the results are
    // true, true, false.
    const int32_t childCount = outer->get_childCount();
    // The index advances even when the result is false, so only Reset brings a finished enumerator
    // back to the start.
    return ++currentIndex < childCount;
}

// Internal calls

#define NUVRA_TRANSFORM_VALUE_CALL(Name, Type)                                                                  \
    void Transform::Name(Type& value)                                                                          \
    {                                                                                                          \
        InstanceInternalCall<"NuvraEngine.Transform::" #Name, void(Transform*, Type&)>::Invoke(this, value);  \
    }
// Each use defines one member and builds its internal call name from the same token, here
// "NuvraEngine.Transform::INTERNAL_get_position". Renaming a member thus also changes the name the
// engine is asked for. Getters and setters share one body because both pass a reference; only the
// engine side decides whether it is read or written.
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_get_position, Vector3)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_set_position, Vector3)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_get_localPosition, Vector3)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_set_localPosition, Vector3)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_get_localEulerAngles, Vector3)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_set_localEulerAngles, Vector3)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_get_rotation, Quaternion)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_set_rotation, Quaternion)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_get_localRotation, Quaternion)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_set_localRotation, Quaternion)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_get_localScale, Vector3)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_set_localScale, Vector3)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_get_lossyScale, Vector3)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_get_worldToLocalMatrix, Matrix4x4)
NUVRA_TRANSFORM_VALUE_CALL(INTERNAL_get_localToWorldMatrix, Matrix4x4)
#undef NUVRA_TRANSFORM_VALUE_CALL

#define NUVRA_TRANSFORM_VECTOR_CALL(Name)                                                                       \
    void Transform::Name(Transform* self, Vector3& input, Vector3& value)                                      \
    {                                                                                                          \
        InternalCall<"NuvraEngine.Transform::" #Name, void(Transform*, Vector3&, Vector3&)>::Invoke(self, input, \
                                                                                                   value);     \
    }
NUVRA_TRANSFORM_VECTOR_CALL(INTERNAL_CALL_LookAt)
NUVRA_TRANSFORM_VECTOR_CALL(INTERNAL_CALL_TransformDirection)
NUVRA_TRANSFORM_VECTOR_CALL(INTERNAL_CALL_InverseTransformDirection)
NUVRA_TRANSFORM_VECTOR_CALL(INTERNAL_CALL_TransformPoint)
NUVRA_TRANSFORM_VECTOR_CALL(INTERNAL_CALL_InverseTransformPoint)
#undef NUVRA_TRANSFORM_VECTOR_CALL

void Transform::INTERNAL_CALL_RotateAroundInternal(Transform* self, Vector3& axis, float angle)
{
    // Takes the angle by value and has no result vector, so it does not fit the vector macro
    // above.
    InternalCall<"NuvraEngine.Transform::INTERNAL_CALL_RotateAroundInternal", void(Transform*, Vector3&, float)>::Invoke(
        self, axis, angle);
}

Transform* Transform::get_parentInternal()
{
    return InstanceInternalCall<"NuvraEngine.Transform::get_parentInternal", Transform*(Transform*)>::Invoke(this);
}

// Re-parents without the RectTransform warning, which is given only in set_parent.
void Transform::set_parentInternal(Transform* value)
{
    InstanceInternalCall<"NuvraEngine.Transform::set_parentInternal", void(Transform*, Transform*)>::Invoke(this, value);
}

Transform* Transform::get_root()
{
    return InstanceInternalCall<"NuvraEngine.Transform::get_root", Transform*(Transform*)>::Invoke(this);
}

int32_t Transform::get_childCount()
{
    return InstanceInternalCall<"NuvraEngine.Transform::get_childCount", int32_t(Transform*)>::Invoke(this);
}

Transform* Transform::GetChild(int32_t index)
{
    return InstanceInternalCall<"NuvraEngine.Transform::GetChild", Transform*(Transform*, int32_t)>::Invoke(this, index);
}

bool Transform::get_hasChanged()
{
    return InstanceInternalCall<"NuvraEngine.Transform::get_hasChanged", bool(Transform*)>::Invoke(this);
}

void Transform::set_hasChanged(bool value)
{
    InstanceInternalCall<"NuvraEngine.Transform::set_hasChanged", void(Transform*, bool)>::Invoke(this, value);
}

// RectTransform

RectTransform::ReapplyDrivenProperties* RectTransform::reapplyDrivenProperties = nullptr;

void RectTransform::ReapplyDrivenProperties::Invoke(RectTransform* driven)
{
    // The array holds the address of the parameter, not the pointer itself, and that address is
    // valid only until this method returns.
    void* arguments[] = {&driven};
    DynamicInvoke(arguments);
}

void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    // Combine returns the joined delegate instead of changing the one in the field, so the result
    // has to be stored back. With no subscriber yet, the field is null and the result is value
    // itself.
    reapplyDrivenProperties = static_cast<ReapplyDrivenProperties*>(System::Delegate::Combine(reapplyDrivenProperties, value));
}

void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    // Removing the last subscriber leaves null in the field, the state it started in.
    reapplyDrivenProperties = static_cast<ReapplyDrivenProperties*>(System::Delegate::Remove(reapplyDrivenProperties, value));
}

void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    // Null means that nobody has subscribed, and the engine's call then does nothing.
    if (reapplyDrivenProperties != nullptr)
        reapplyDrivenProperties->Invoke(driven);
}

VORPEX_BEGIN_CLASS(Transform, "NuvraEngine", "Transform", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_position)
    VORPEX_METHOD(GetEnumerator)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Transform::Enumerator, "NuvraEngine", "Enumerator", kEngineImageName, 0)
    VORPEX_FIELD(outer, kFieldPrivate)
    VORPEX_FIELD(currentIndex, kFieldPrivate)
    VORPEX_IMPLEMENTS(System::Collections::IEnumerator)
    VORPEX_DECLARED_IN(Transform)
    VORPEX_METHOD(Reset)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(RectTransform, "NuvraEngine", "RectTransform", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(reapplyDrivenProperties, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD_EX("SendReapplyDrivenProperties", &Self::SendReapplyDrivenProperties, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD(add_reapplyDrivenProperties)
    VORPEX_METHOD(remove_reapplyDrivenProperties)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(RectTransform::ReapplyDrivenProperties, "NuvraEngine", "ReapplyDrivenProperties", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(RectTransform)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

void RegisterCoreObjectClasses()
{
    // Asks for each class object explicitly, so the classes are known even if no script code has
    // used them yet.
    GameObject::VorpexClass();
    Transform::VorpexClass();
    Transform::Enumerator::VorpexClass();
    RectTransform::VorpexClass();
    RectTransform::ReapplyDrivenProperties::VorpexClass();
    // The arrays the engine answers with for these element classes get their typed views.
    System::ArrayOf<Object*>::VorpexClass();
    System::ArrayOf<Component*>::VorpexClass();
    System::ArrayOf<GameObject*>::VorpexClass();
    Nuvra::Vorpex::ClassOf<HideFlags>();
    Nuvra::Vorpex::ClassOf<SendMessageOptions>();
    // Space is a plain enum with no VorpexClass member, so its class is reached through ClassOf.
    Nuvra::Vorpex::ClassOf<Space>();
}
} // namespace NuvraEngine
