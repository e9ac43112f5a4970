#pragma once
// NuvraEngine.Transform: position, rotation and scale of a game object in
// its parent's space and in world space, the hierarchy, and conversions
// between the two spaces. Value-type properties go through by-reference
// internal calls; the Euler angles, axes, Translate, Rotate and LookAt
// forms are computed here from them.
//
//   Transform* t = gameObject->get_transform();
//   t->Translate(Vector3(0, 0, speed * dt));          // along its own forward axis
//   t->Rotate(Vector3(0, 90, 0), Space::World);
//   Transform::Enumerator* children = t->GetEnumerator();   // the children in order
//
// NuvraEngine.RectTransform (the layout's rectangle transform) adds one
// static member the engine calls, and the callback scripts subscribe to.

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
// Which space a Translate or Rotate works in.
enum class Space : int32_t
{
    World = 0,
    Self = 1,
};
VORPEX_ENUM(Space, "NuvraEngine", "Space", kEngineImageName)
VORPEX_MANAGED_NAME(Space, "NuvraEngine.Space")

class Transform : public Component
{
    VORPEX_CLASS(Transform, Component)

    // --- Placement ------------------------------------------------------------
    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    Vector3 get_eulerAngles();
    void set_eulerAngles(Vector3 value);
    Vector3 get_localEulerAngles();
    void set_localEulerAngles(Vector3 value);
    Vector3 get_right();
    void set_right(Vector3 value);
    Vector3 get_up();
    Vector3 get_forward();
    void set_forward(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    Vector3 get_lossyScale();
    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();

    // --- Hierarchy ------------------------------------------------------------
    Transform* get_parent() { return get_parentInternal(); }
    // A RectTransform warns first; then re-parents keeping the world placement.
    void set_parent(Transform* value);
    Transform* get_root();
    int32_t get_childCount();
    // NuvraException "Transform child out of bounds" outside [0, childCount).
    Transform* GetChild(int32_t index);
    bool get_hasChanged();
    void set_hasChanged(bool value);

    // --- Moving and turning ---------------------------------------------------
    void Translate(Vector3 translation) { Translate(translation, Space::Self); }
    // Space 0 adds the vector in world space; any other value in self space.
    void Translate(Vector3 translation, Space relativeTo);
    void Translate(float x, float y, float z) { Translate(Vector3(x, y, z), Space::Self); }
    void Translate(float x, float y, float z, Space relativeTo) { Translate(Vector3(x, y, z), relativeTo); }
    void Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, Space::Self); }
    // Space 1 turns the local rotation; any other value turns in world space.
    void Rotate(Vector3 eulerAngles, Space relativeTo);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
    {
        Rotate(Vector3(xAngle, yAngle, zAngle), relativeTo);
    }
    void Rotate(Vector3 axis, float angle) { Rotate(axis, angle, Space::Self); }
    void Rotate(Vector3 axis, float angle, Space relativeTo);
    // Radians, about a world axis.
    void RotateAroundInternal(Vector3 axis, float angle);
    // Degrees, about the axis through the world point.
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Transform* target) { LookAt(target, Vector3(0.0f, 1.0f, 0.0f)); }
    // Nothing for a null or dead target.
    void LookAt(Transform* target, Vector3 worldUp);
    void LookAt(Vector3 worldPosition, Vector3 worldUp);
    void LookAt(Vector3 worldPosition) { LookAt(worldPosition, Vector3(0.0f, 1.0f, 0.0f)); }

    Vector3 TransformDirection(Vector3 direction);
    Vector3 InverseTransformDirection(Vector3 direction);
    Vector3 TransformPoint(Vector3 position);
    Vector3 TransformPoint(float x, float y, float z) { return TransformPoint(Vector3(x, y, z)); }
    Vector3 InverseTransformPoint(Vector3 position);

    // The children, read by index as the enumeration goes (a child added or
    // removed meanwhile lengthens or shortens it).
    class Enumerator : public System::Object, public System::Collections::IEnumerator
    {
        VORPEX_CLASS(Enumerator, System::Object)
        static Enumerator* New(Transform* outer);
        System::Object* get_Current() override;
        bool MoveNext() override;
        void Reset() { currentIndex = -1; }

        Transform* outer;
        int32_t currentIndex;
    };
    Enumerator* GetEnumerator() { return Enumerator::New(this); }

    // Internal calls.
    void INTERNAL_get_position(Vector3& value);
    void INTERNAL_set_position(Vector3& value);
    void INTERNAL_get_localPosition(Vector3& value);
    void INTERNAL_set_localPosition(Vector3& value);
    void INTERNAL_get_localEulerAngles(Vector3& value);
    void INTERNAL_set_localEulerAngles(Vector3& value);
    void INTERNAL_get_rotation(Quaternion& value);
    void INTERNAL_set_rotation(Quaternion& value);
    void INTERNAL_get_localRotation(Quaternion& value);
    void INTERNAL_set_localRotation(Quaternion& value);
    void INTERNAL_get_localScale(Vector3& value);
    void INTERNAL_set_localScale(Vector3& value);
    void INTERNAL_get_lossyScale(Vector3& value);
    void INTERNAL_get_worldToLocalMatrix(Matrix4x4& value);
    void INTERNAL_get_localToWorldMatrix(Matrix4x4& value);
    Transform* get_parentInternal();
    void set_parentInternal(Transform* value);
    static void INTERNAL_CALL_RotateAroundInternal(Transform* self, Vector3& axis, float angle);
    static void INTERNAL_CALL_LookAt(Transform* self, Vector3& worldPosition, Vector3& worldUp);
    static void INTERNAL_CALL_TransformDirection(Transform* self, Vector3& direction, Vector3& value);
    static void INTERNAL_CALL_InverseTransformDirection(Transform* self, Vector3& direction, Vector3& value);
    static void INTERNAL_CALL_TransformPoint(Transform* self, Vector3& position, Vector3& value);
    static void INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3& position, Vector3& value);
};
VORPEX_MANAGED_NAME(Transform, "NuvraEngine.Transform")

class RectTransform : public Transform
{
    VORPEX_CLASS(RectTransform, Transform)

    // The callback type of the driven-properties event: one RectTransform, no result.
    class ReapplyDrivenProperties : public System::MulticastDelegate
    {
        VORPEX_CLASS(ReapplyDrivenProperties, System::MulticastDelegate)
        void Invoke(RectTransform* driven);
    };

    static void add_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    static void remove_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    // Called by the engine: runs the subscribed callbacks, in order of subscription.
    static void SendReapplyDrivenProperties(RectTransform* driven);

    static ReapplyDrivenProperties* reapplyDrivenProperties;
};
VORPEX_MANAGED_NAME(RectTransform, "NuvraEngine.RectTransform")

void RegisterCoreObjectClasses();
} // namespace NuvraEngine
