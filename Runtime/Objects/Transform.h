#pragma once
// Transform: the component that gives a game object its place in space and
// in the hierarchy. It holds the local position, rotation and scale relative
// to its father, the father and the ordered children, and answers every
// world-space question by walking the father chain. Only the local-to-world
// matrix is cached; every change marks the whole subtree (the change mask)
// so caches drop and interested components hear "OnTransformChanged".
//
//   Transform* child = gameObject->QueryTransform();
//   child->SetParent(father);                       // world pose kept
//   child->SetLocalPosition(Vector3f(0, 1, 0));     // marks 0x01 down the subtree
//   Vector3f world = child->GetPosition();
//   Matrix4x4f m;
//   TransformScaleBits bits = child->GetLocalToWorldMatrixCached(m);
//
// The hierarchy operations (re-parenting, repair, scene roots, path
// look-ups) are in TransformHierarchy.cpp; the scale classification in
// TransformScaleBits.h. Everything here runs on the main thread and takes no
// lock: even the getters write the matrix cache.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/TransformRootList.h"
#include "Runtime/Objects/TransformScaleBits.h"

#include <cstdint>

namespace Nuvra
{
// What changed, handed down the subtree by Transform::SendTransformChanged.
enum TransformChangeMask : uint32_t
{
    kTransformChangePosition = 0x01,
    kTransformChangeRotation = 0x02,
    kTransformChangeScale = 0x08,
    kTransformChangeParent = 0x20,
    // Awake and rectangle layout; the rectangle transform ignores it.
    kTransformChangeInternalUpdate = 0x40,
    // Passed by the animation system; handled like kTransformChangeParent
    // when the transform sends "OnTransformChanged".
    kTransformChangeAnimatedParent = 0x80,
    kTransformChangeInherited = 0x100,
};
// A scale change moves and turns everything below, so it is always marked
// with position and rotation.
constexpr uint32_t kTransformChangeScaleAll = kTransformChangeScale | kTransformChangeRotation | kTransformChangePosition;
// What awaking a transform marks.
constexpr uint32_t kTransformChangeAwake = kTransformChangeScaleAll | kTransformChangeInternalUpdate;

class Transform : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(Transform, Component)
public:
    using ChildList = dynamic_array<ImmediatePtr<Transform>>;

    Transform(MemLabel label, ObjectCreationMode mode);

    // Object and component hooks.
    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    uint32_t GetSupportedMessages() override;
    void SupportedMessagesDidChange(uint32_t supportedMessages) override;

    // --- Local values ---------------------------------------------------
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }

    // Each does nothing (and sends nothing) when the value equals the stored one.
    void SetLocalPosition(const Vector3f& position);
    // Stored as given, not normalised.
    void SetLocalRotation(const Quaternionf& rotation);
    // Normalised (NormalizeTransformRotation), then SetLocalRotation.
    void SetLocalRotationSafe(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalEulerAngles(const Vector3f& degrees, RotationOrder order);
    // Each angle in degrees, from just below 0 up to a full turn.
    Vector3f GetLocalEulerAngles(RotationOrder order) const;
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);

    // Batch setters of the animation system: values within 1e-5 of the
    // stored ones are ignored; nothing is marked until SendPendingChanges.
    void SetLocalPositionSilently(const Vector3f& position);
    void SetLocalRotationSilently(const Quaternionf& rotation);
    void SetLocalScaleSilently(const Vector3f& scale);
    // Marks every transform of the subtree that has pending bits (its own
    // subtree included), parents first.
    void SendPendingChanges();
    // Local values and own scale bits of another transform, no marking (cloning).
    void CopyLocalTRS(const Transform& other);
    // Drops the matrix cache of the whole subtree; no messages.
    void InvalidateCachedMatrices();

    // --- World values ---------------------------------------------------
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    // As GetPositionAndRotation; the result is the chain's combined scale bits.
    TransformScaleBits GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;

    void SetPosition(const Vector3f& position);
    // Not normalised.
    void SetRotation(const Quaternionf& rotation);
    // The local result (or the rotation itself for a root) is normalised.
    void SetRotationSafe(const Quaternionf& rotation);
    // Both stored, then one marking with position and rotation.
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    // Local scale such that the world rotation-and-scale matches m as far as
    // its diagonal allows; no marking.
    void SetWorldRotationAndScaleSilently(const Matrix3x3f& worldRotationAndScale);
    // Moves the transform so that the local point offset lands on position.
    void SetPositionAtLocalPoint(const Vector3f& position, const Vector3f& offset);

    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    // Rotation only, no scale.
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    // Turns about a world axis by angle radians; a (near) zero axis does nothing.
    void RotateAroundInternal(const Vector3f& worldAxis, float angle);

    Vector3f GetWorldScaleLossy() const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScale3x3() const;
    TransformScaleBits GetWorldScaleMatrix(Matrix4x4f& m) const;
    TransformScaleBits GetLocalToWorldMatrixCached(Matrix4x4f& m) const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    // Translation and rotation of the local values, and the scale unless the
    // own scale bits are 0.
    Matrix4x4f GetLocalMatrix() const;

    // --- Change marking -------------------------------------------------
    // Marks this transform and its whole subtree (see TransformChangeMask).
    void SendTransformChanged(uint32_t mask);
    // Reclassifies the local scale (own scale bits).
    void RecalculateTransformType();
    TransformScaleBits GetOwnScaleBits() const { return m_OwnScaleBits; }
    // bits with the odd-negative bit recomputed as the parity along the chain
    // from this transform up.
    TransformScaleBits CombineTransformType(TransformScaleBits bits) const;

    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }
    uint32_t GetPendingChangeBits() const { return m_PendingChangeBits; }
    // Adds bits that the next marking of this transform sends.
    void AddPendingChangeBits(uint32_t bits) { m_PendingChangeBits = static_cast<uint8_t>(m_PendingChangeBits | bits); }
    bool GetSendTransformChanged() const { return m_SendTransformChanged != 0; }
    void SetSendTransformChanged(bool send) { m_SendTransformChanged = send ? 1 : 0; }
    bool IsMatrixCacheValid() const { return m_MatrixValid != 0; }

    // --- Hierarchy (TransformHierarchy.cpp) ------------------------------
    Transform* GetParent() const { return m_Father; }
    size_t GetChildrenCount() const { return m_Children.size(); }
    Transform& GetChild(size_t index) const { return *m_Children[index]; }
    // Direct access for code that rebuilds hierarchies (merging duplicate
    // transforms, cloning); it keeps the father links consistent itself.
    ChildList& GetChildrenInternal() { return m_Children; }
    const ChildList& GetChildrenInternal() const { return m_Children; }
    void SetParentInternal(Transform* father) { m_Father = father; }

    // Re-parents keeping the world pose; false when refused.
    bool SetParent(Transform* newFather);
    // Detaches from the father's child list (destruction); the father
    // pointer stays.
    void RemoveFromParent(bool withMessages);
    // Removes the pointer from the child list, order kept; absent is ignored.
    void RemoveChild(Transform* child);
    // The position of child in the list, or GetChildrenCount() when absent.
    size_t FindChild(const Transform* child) const;
    Transform& GetRoot();
    int GetAncestorCount() const;
    // The message to this transform's game object, then to each child's
    // subtree in child order.
    void SendMessageToHierarchy(const MessageIdentifier& message, const MessageData& data);

    // --- Scene roots (TransformHierarchy.cpp) ----------------------------
    bool IsInSceneRootList() const { return m_SceneRootNode.IsLinked(); }
    TransformRootList::Node& GetSceneRootNode() { return m_SceneRootNode; }
    // The handle of the scene that last listed this transform as a root (0
    // when none). A handle, not a pointer: a freed scene answers null.
    int32_t GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int32_t sceneHandle) { m_SceneHandle = sceneHandle; }
    // Leaves the root list it is in, if any.
    void RemoveFromSceneRootList() { m_SceneRootNode.Unlink(); }

    // The walk of GetLocalToWorldMatrixCached for chains deeper than its
    // stack: fills only this transform's cache.
    TransformScaleBits ComputeWorldMatrixByWalk() const;

protected:
    ~Transform() override;

private:
    // Stores the local values as the world pose (SetPositionAndRotation's math).
    void StoreWorldPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    // The cache of one entry from its father's (valid) cache.
    void UpdateCachedMatrixFromFather() const;

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale{1.0f, 1.0f, 1.0f};
    uint8_t m_SendTransformChanged = 0;
    // The cache is written by const getters.
    mutable Matrix4x4f m_CachedLocalToWorld;
    mutable TransformScaleBits m_CachedScaleBits = 0;
    mutable uint8_t m_MatrixValid = 0;
    uint8_t m_HasChanged = 1;
    uint8_t m_PendingChangeBits = kTransformChangeScaleAll;
    TransformScaleBits m_OwnScaleBits = 0;
    ChildList m_Children;
    ImmediatePtr<Transform> m_Father;
    TransformRootList::Node m_SceneRootNode;
    int32_t m_SceneHandle = 0;
};

// The quaternion rule of every "safe" rotation setter: divided by its length,
// or the identity when that is below 1e-5.
Quaternionf NormalizeTransformRotation(const Quaternionf& rotation);

// True when ancestor is t or lies on t's father chain.
bool IsChildOrSameTransform(const Transform& t, const Transform& ancestor);
// Path look-up below t ("a/b", "..", "../x", "/a" from the roots).
Transform* FindRelativeTransformWithPath(Transform& t, const char* path, bool activeOnly);
// Path look-up from the active game objects; a leading '/' demands a root.
Transform* FindActiveTransformWithPath(const char* path);
// Names from below ancestor down to t, joined by '/'.
EngineString CalculateTransformPath(const Transform& t, const Transform* ancestor);
} // namespace Nuvra
