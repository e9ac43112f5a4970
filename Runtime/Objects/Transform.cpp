/*
 * Keeps local position, rotation and scale in a hierarchy and derives world values from them.
 * Position and rotation getters walk the fathers on each call, while the local-to-world matrix is
 * cached per transform and filled on demand. Ordinary setters store a value and call
 * SendTransformChanged, which drops the cached matrices of the subtree and sends messages. Setters
 * for a single local value also have silent forms that only leave pending bits, and cached
 * matrices stay as they were until SendPendingChanges runs. The scale bits must follow each change
 * of scale, because the matrix code chooses its path by them.
 */
#include "Runtime/Objects/Transform.h"

#include "Runtime/Core/Math/RotationConversions.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <atomic>
#include <cmath>

namespace Nuvra
{
namespace
{
// Shorter rotations than this normalise to the identity.
constexpr float kRotationLengthEpsilon = 1e-5f;
// Scale components at most this far from 0 invert to 0, so inverses stay finite.
constexpr float kInverseScaleEpsilon = 1e-5f;
// Silent setters ignore moves whose squared distance is at most this.
constexpr float kSilentChangeEpsilon = 1e-5f;
// A rotation axis whose squared length is at most this is no axis.
constexpr float kRotateAxisEpsilon = 1e-5f;

// The single-precision constants of the Euler conversions.
constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kEulerWrapBelow = -1e-4f;
constexpr float kEulerWrapAbove = 6.2830853f;

// Transform and at most 30 ancestors are filled in one pass without
// recursion or heap memory; deeper chains hand the rest to a walk.
constexpr int kMatrixStackSize = 31;
// Chains up to this depth are walked root first from a stack buffer.
constexpr int kChainBufferSize = 64;

// R(q) v: through the rotation matrix of q.
Vector3f RotateByMatrixOf(const Quaternionf& q, const Vector3f& v)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(q, r);
    return r.MultiplyVector3(v);
}

// R(q) S(s).
Matrix3x3f RotationAndScale(const Quaternionf& q, const Vector3f& s)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    m.Scale(s);
    return m;
}

// A scale of 4 gives 0.25 and a scale of 0 gives 0, so a flattened axis maps to 0 instead of
// infinity.
float InverseScaleComponent(float s)
{
    return std::fabs(s) > kInverseScaleEpsilon ? 1.0f / s : 0.0f;
}

Vector3f InverseScale(const Vector3f& s)
{
    return Vector3f(InverseScaleComponent(s.x), InverseScaleComponent(s.y), InverseScaleComponent(s.z));
}

float WrapEulerAngle(float angle)
{
    if (angle < kEulerWrapBelow)
        return angle + kFullTurn;
    if (angle > kEulerWrapAbove)
        return angle - kFullTurn;
    return angle;
}

// Calls visit(transform) for the chain from the root down to t.
template <class Visit>
void ForEachRootFirst(const Transform& t, Visit&& visit)
{
    const Transform* buffer[kChainBufferSize];
    int count = 0;
    const Transform* node = &t;
    while (node != nullptr && count < kChainBufferSize)
    {
        buffer[count++] = node;
        node = node->GetParent();
    }
    if (node == nullptr)
    {
        while (count > 0)
            visit(*buffer[--count]);
        return;
    }
    // A chain deeper than the buffer: collect it whole in temporary memory.
    dynamic_array<const Transform*> chain(kMemTempAlloc);
    // Starts again at t, because the buffer holds only the lowest 64 transforms and the root is
    // still missing.
    for (node = &t; node != nullptr; node = node->GetParent())
        chain.push_back(node);
    for (size_t index = chain.size(); index > 0; --index)
        visit(*chain[index - 1]);
}
} // namespace

// The length is tested before the division, so a near-zero quaternion does not yield huge or
// infinite components. (0, 0, 0, 2) has length 2 and gives (0, 0, 0, 1).
Quaternionf NormalizeTransformRotation(const Quaternionf& rotation)
{
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    if (length < kRotationLengthEpsilon)
        return Quaternionf::Identity();
    return Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
}

Transform::Transform(MemLabel label, ObjectCreationMode mode) : Component(label, mode), m_Children(label)
{
    m_SceneRootNode.m_Owner = this;
}

Transform::~Transform() = default;

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    // The local values carry a flag stored trees keep as they found it.
    constexpr uint32_t kMetaLocalValue = 0x800;
    constexpr uint32_t kMetaChildren = 0x10041;
    constexpr uint32_t kMetaFather = 0x10001;

    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kMetaLocalValue);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kMetaLocalValue);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kMetaLocalValue);
    // A copy between live objects keeps each object's own links.
    if ((transfer.GetFlags() & kTransferCopyLiveObjects) == 0)
    {
        transfer.Transfer(m_Children, "m_Children", kMetaChildren);
        transfer.Transfer(m_Father, "m_Father", kMetaFather);
    }
    // The scale bits are not stored, so they are derived from the scale just read.
    if constexpr (TransferFunction::kIsReading)
        RecalculateTransformType();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Transform)

namespace
{
// The silent setters also run on job threads (animation writes a hierarchy
// from several jobs, one value kind per job), so two jobs may mark one
// transform at once. The byte is ORed atomically; relaxed order suffices
// because the jobs' fence orders every write before the main thread reads
// the byte in SendPendingChanges.
void MarkPendingFromAnyThread(uint8_t& pendingBits, uint32_t bits)
{
    std::atomic_ref<uint8_t>(pendingBits).fetch_or(static_cast<uint8_t>(bits), std::memory_order_relaxed);
}
} // namespace

// --- Component hooks ------------------------------------------------------

void Transform::ResetToDefaults()
{
    m_LocalRotation = Quaternionf::Identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateTransformType();
    // SendTransformChanged sets both as well, but it is skipped while there is no game object.
    m_MatrixValid = 0;
    m_HasChanged = 1;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kTransformChangeScaleAll);
}

uint32_t Transform::GetSupportedMessages()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged))
        return GameObject::kSupportsTransformChanged;
    return 0;
}

// Keeps the answer in a flag, so SendTransformChanged can test it on each transform without asking
// the game object again.
void Transform::SupportedMessagesDidChange(uint32_t supportedMessages)
{
    m_SendTransformChanged = (supportedMessages & GameObject::kSupportsTransformChanged) != 0 ? 1 : 0;
}

// --- Local values ---------------------------------------------------------

void Transform::SetLocalPosition(const Vector3f& position)
{
    // An equal value ends here, which saves the messages and keeps the cached matrices of the
    // whole subtree.
    if (position == m_LocalPosition)
        return;
    m_LocalPosition = position;
    SendTransformChanged(kTransformChangePosition);
}

// Stores the quaternion as given. The inverse functions use the conjugate, which is the inverse
// only at unit length, so input that may be off belongs in SetLocalRotationSafe.
void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (rotation == m_LocalRotation)
        return;
    m_LocalRotation = rotation;
    SendTransformChanged(kTransformChangeRotation);
}

void Transform::SetLocalRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(NormalizeTransformRotation(rotation));
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (scale == m_LocalScale)
        return;
    m_LocalScale = scale;
    // Has to precede the marking, since a message handler may ask for the matrix at once.
    RecalculateTransformType();
    SendTransformChanged(kTransformChangeScaleAll);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees, RotationOrder order)
{
    const Vector3f radians = degrees * kDegreesToRadians;
    SetLocalRotationSafe(EulerToQuaternion(radians, order));
}

Vector3f Transform::GetLocalEulerAngles(RotationOrder order) const
{
    const Vector3f radians = QuaternionToEuler(NormalizeTransformRotation(m_LocalRotation), order);
    return Vector3f(WrapEulerAngle(radians.x) * kRadiansToDegrees, WrapEulerAngle(radians.y) * kRadiansToDegrees,
                    WrapEulerAngle(radians.z) * kRadiansToDegrees);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // Normalised first so that the comparison is made with the value that would be stored. All
    // three values are then set before a single marking, so handlers do not see a half-set
    // transform and the subtree is walked once.
    const Quaternionf normalized = NormalizeTransformRotation(rotation);
    const bool scaleEqual = scale == m_LocalScale;
    if (normalized == m_LocalRotation && position == m_LocalPosition && scaleEqual)
        return;
    m_LocalRotation = normalized;
    m_LocalPosition = position;
    if (scaleEqual)
    {
        RecalculateTransformType();
        SendTransformChanged(kTransformChangePosition | kTransformChangeRotation);
        return;
    }
    m_LocalScale = scale;
    RecalculateTransformType();
    SendTransformChanged(kTransformChangeScaleAll);
}

void Transform::SetLocalPositionSilently(const Vector3f& position)
{
    // Compares squares to avoid a root: the limit is a distance of 1e-5, or 1e-10 squared. A move
    // of 0.000005 gives 2.5e-11 and is dropped, one of 0.00002 gives 4e-10 and is stored. The
    // comparison is with the last stored value, so a slow drift gets through once it has added up.
    if (SqrMagnitude(position - m_LocalPosition) <= kSilentChangeEpsilon * kSilentChangeEpsilon)
        return;
    m_LocalPosition = position;
    MarkPendingFromAnyThread(m_PendingChangeBits, kTransformChangePosition);
}

void Transform::SetLocalRotationSilently(const Quaternionf& rotation)
{
    // q and -q are the same rotation.
    constexpr float kLimit = kSilentChangeEpsilon * kSilentChangeEpsilon;
    const Quaternionf difference = rotation - m_LocalRotation;
    const Quaternionf sum = rotation + m_LocalRotation;
    if (Dot(difference, difference) <= kLimit || Dot(sum, sum) <= kLimit)
        return;
    m_LocalRotation = rotation;
    MarkPendingFromAnyThread(m_PendingChangeBits, kTransformChangeRotation);
}

void Transform::SetLocalScaleSilently(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) <= kSilentChangeEpsilon * kSilentChangeEpsilon)
        return;
    m_LocalScale = scale;
    // The bits are refreshed at once, not when the change is sent, so that they match the scale
    // for anyone building a matrix in between.
    RecalculateTransformType();
    MarkPendingFromAnyThread(m_PendingChangeBits, kTransformChangeScale);
}

void Transform::SendPendingChanges()
{
    if (m_PendingChangeBits != 0)
    {
        // The marking covers the whole subtree and consumes its pending bits.
        SendTransformChanged(0);
        return;
    }
    // With nothing pending here the search goes on below. If a child and a grandchild are both
    // pending, the child's marking reaches the grandchild too, so each is marked once.
    for (size_t index = 0; index < m_Children.size(); ++index)
    {
        if (Transform* child = m_Children[index])
            child->SendPendingChanges();
    }
}

// Copies the scale bits along with the scale, which saves classifying it again. Nothing is sent
// and the cached matrix stays, so invalidating it is left to the caller.
void Transform::CopyLocalTRS(const Transform& other)
{
    m_LocalRotation = other.m_LocalRotation;
    m_LocalPosition = other.m_LocalPosition;
    m_LocalScale = other.m_LocalScale;
    m_OwnScaleBits = other.m_OwnScaleBits;
}

// Drops the matrices of the subtree without messages and leaves pending bits in place. The
// recursion must not stop at a transform that is already invalid, because ComputeWorldMatrixByWalk
// can leave a valid matrix below invalid ancestors.
void Transform::InvalidateCachedMatrices()
{
    m_MatrixValid = 0;
    m_HasChanged = 1;
    for (size_t index = 0; index < m_Children.size(); ++index)
    {
        if (Transform* child = m_Children[index])
            child->InvalidateCachedMatrices();
    }
}

// --- Change marking -------------------------------------------------------

void Transform::SendTransformChanged(uint32_t mask)
{
    // The bits are taken and cleared before any message goes out, so a silent change made by a
    // handler stays pending for the next round instead of being lost.
    const uint32_t pending = m_PendingChangeBits;
    m_PendingChangeBits = 0;
    // Example: the father sends position and inherited while a rotation is pending here. The
    // combined mask has all three bits, but this object's handlers get position and rotation
    // without the inherited bit.
    const uint32_t combined = mask | pending;
    // The transform's own pending change is not inherited, whatever the father sent.
    const uint32_t delivered = pending != 0 ? combined & ~kTransformChangeInherited : combined;

    // Dropped before the messages, so a handler that asks for this matrix gets a newly computed
    // one.
    m_MatrixValid = 0;
    m_HasChanged = 1;

    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr)
    {
        if (m_SendTransformChanged != 0)
            gameObject->SendMessageAny(kOnTransformChanged, MessageData::FromInt(static_cast<int32_t>(delivered)));
        // The animated-parent bit counts only on objects that handle transform messages; the
        // parent bit counts on all. Activation is evaluated under the new father before the parent
        // message is sent.
        const bool fatherChanged = (delivered & kTransformChangeParent) != 0 ||
                                   ((delivered & kTransformChangeAnimatedParent) != 0 && m_SendTransformChanged != 0);
        if (fatherChanged)
        {
            gameObject->ReevaluateActivation();
            gameObject->SendMessageAny(kOnTransformParentChanged, MessageData{});
        }
    }

    // Turning or scaling a father moves its children, so they are told of a position change
    // whatever the cause. The other bits are passed on too, so a new father is reported to the
    // whole subtree.
    const uint32_t childMask = combined | kTransformChangeInherited | kTransformChangePosition;
    for (size_t index = 0; index < m_Children.size(); ++index)
    {
        // A child that could not be loaded stays null until the repair removes it.
        if (Transform* child = m_Children[index])
            child->SendTransformChanged(childMask);
    }
}

void Transform::RecalculateTransformType()
{
    m_OwnScaleBits = ClassifyLocalScale(m_LocalScale);
}

// Takes bits ORed over the chain and corrects the two that an OR gets wrong. The odd-negative bit
// is a parity, so it is recomputed by XOR from this transform to the root: with a negative scale
// here and on the father it goes 0, 1, 0 and ends cleared. If the bit is not set on entry, the
// parity is already even and the walk is skipped.
TransformScaleBits Transform::CombineTransformType(TransformScaleBits bits) const
{
    uint32_t result = bits;
    if ((bits & kTransformScaleOddNegative) != 0)
    {
        result = bits & ~kTransformScaleOddNegative;
        for (const Transform* node = this; node != nullptr; node = node->m_Father)
        {
            const uint32_t own = node->m_OwnScaleBits;
            result = ((result | own) & ~kTransformScaleOddNegative) | ((result ^ own) & kTransformScaleOddNegative);
        }
    }
    // A uniform father over a non-uniform child leaves both bits set; the chain as a whole is then
    // non-uniform.
    if ((result & kTransformScaleNonUniform) != 0)
        result &= ~kTransformScaleUniform;
    return static_cast<TransformScaleBits>(result);
}

// --- World values ---------------------------------------------------------

Vector3f Transform::GetPosition() const
{
    // Each father applies its scale, then its rotation, then its position. A local position (1, 0,
    // 0) under an unrotated father at (0, 5, 0) with scale 2 becomes (2, 0, 0) and then (2, 5, 0).
    // The transform's own rotation and scale play no part.
    Vector3f position = m_LocalPosition;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
        position = a->m_LocalPosition + RotateByMatrixOf(a->m_LocalRotation, Scale(a->m_LocalScale, position));
    return position;
}

// Multiplies the rotations only, so scales, negative ones included, have no effect on the result.
Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
        rotation = a->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
    {
        position = a->m_LocalPosition + RotateByMatrixOf(a->m_LocalRotation, Scale(a->m_LocalScale, position));
        rotation = a->m_LocalRotation * rotation;
    }
}

TransformScaleBits Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    uint32_t bits = m_OwnScaleBits;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
    {
        position = a->m_LocalPosition + RotateByMatrixOf(a->m_LocalRotation, Scale(a->m_LocalScale, position));
        rotation = a->m_LocalRotation * rotation;
        bits |= a->m_OwnScaleBits;
    }
    return CombineTransformType(static_cast<TransformScaleBits>(bits));
}

// The local position is the world position seen from the father: with the father unrotated at (10,
// 0, 0) and scale 2, world (14, 0, 0) is stored as (2, 0, 0). Along an axis the father scales to 0
// the local value becomes 0.
void Transform::SetPosition(const Vector3f& position)
{
    SetLocalPosition(m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position);
}

// Takes the father's rotation off from the left: a world turn of 120 degrees under a father turned
// by 90 about the same axis leaves 30 locally.
void Transform::SetRotation(const Quaternionf& rotation)
{
    SetLocalRotation(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation);
}

void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    const Quaternionf local = m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation;
    SetLocalRotation(NormalizeTransformRotation(local));
}

void Transform::StoreWorldPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    if (m_Father != nullptr)
    {
        m_LocalPosition = m_Father->InverseTransformPoint(position);
        m_LocalRotation = NormalizeTransformRotation(Conjugate(m_Father->GetRotation()) * rotation);
    }
    else
    {
        m_LocalPosition = position;
        m_LocalRotation = NormalizeTransformRotation(rotation);
    }
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    StoreWorldPositionAndRotation(position, rotation);
    SendTransformChanged(kTransformChangePosition | kTransformChangeRotation);
}

// Leaves no pending bits, unlike SetLocalPositionSilently, so SendPendingChanges does not find
// this move by itself.
void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    StoreWorldPositionAndRotation(position, rotation);
}

void Transform::SetWorldRotationAndScaleSilently(const Matrix3x3f& worldRotationAndScale)
{
    // With the own scale at 1, the world matrix below holds the father chain and the own rotation
    // only, and its inverse times the wanted matrix leaves the local scale. Under a father of
    // scale 2 without rotations, a wanted 6 on the diagonal gives 0.5 * 6 = 3.
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    // A singular matrix inverts to zeros, which gives a zero scale: the
    // father chain squashes everything flat anyway.
    inverse.Invert();
    Matrix3x3f scale;
    MultiplyMatrices3x3(inverse, worldRotationAndScale, scale);
    // Only the diagonal fits into a scale vector; skew in the other elements is dropped.
    m_LocalScale = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
    RecalculateTransformType();
}

// Moves the transform so that the local point offset lands on position. Unrotated and unscaled at
// x = 1 with an offset of 2, the point is at 3; a target of 10 gives 10 - 3 + 1 = 8, and 8 + 2 is
// 10 again.
void Transform::SetPositionAtLocalPoint(const Vector3f& position, const Vector3f& offset)
{
    SetPosition(position - TransformPoint(offset) + GetPosition());
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f v = point;
    for (const Transform* node = this; node != nullptr; node = node->m_Father)
        v = node->m_LocalPosition + RotateByMatrixOf(node->m_LocalRotation, Scale(node->m_LocalScale, v));
    return v;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f v = point;
    ForEachRootFirst(*this, [&v](const Transform& node) {
        // Undoes the steps of TransformPoint in reverse, position first and scale last, which is
        // why the chain has to be visited from the root.
        v = RotateByMatrixOf(Conjugate(node.m_LocalRotation), v - node.m_LocalPosition);
        // Scales classed as none are ignored, even when they differ from 1 by up to 1e-4.
        if (node.m_OwnScaleBits != kTransformScaleNone)
            v = Scale(v, InverseScale(node.m_LocalScale));
    });
    return v;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateByMatrixOf(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateByMatrixOf(Conjugate(GetRotation()), direction);
}

void Transform::RotateAroundInternal(const Vector3f& worldAxis, float angle)
{
    // The axis is brought into the transform's own space, its own rotation included, so the turn
    // is multiplied on the right of the local rotation. The angle is in radians.
    Vector3f axis = InverseTransformDirection(worldAxis);
    const float squaredLength = Dot(axis, axis);
    if (squaredLength <= kRotateAxisEpsilon)
        return;
    axis = axis / std::sqrt(squaredLength);
    const float halfSin = std::sin(angle * 0.5f);
    const Quaternionf turn(axis.x * halfSin, axis.y * halfSin, axis.z * halfSin, std::cos(angle * 0.5f));
    const Quaternionf rotation = m_LocalRotation * turn;
    // Divides out the rounding error, which would otherwise grow over many small turns.
    const float length = Magnitude(rotation);
    m_LocalRotation = Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
    SendTransformChanged(kTransformChangeRotation);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f m;
    bool first = true;
    ForEachRootFirst(*this, [&m, &first](const Transform& node) {
        const Matrix3x3f local = RotationAndScale(node.m_LocalRotation, node.m_LocalScale);
        if (first)
            m = local;
        else
            MultiplyMatrices3x3(m, local, m);
        first = false;
    });
    return m;
}

// Takes the world rotation off the combined matrix. What remains is the scale, with skew off the
// diagonal when a rotated transform sits below a non-uniform scale.
Matrix3x3f Transform::GetWorldScale3x3() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    Matrix3x3f result;
    MultiplyMatrices3x3(inverseRotation, GetWorldRotationAndScale(), result);
    return result;
}

Vector3f Transform::GetWorldScaleLossy() const
{
    const Matrix3x3f m = GetWorldScale3x3();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

Matrix4x4f Transform::GetLocalMatrix() const
{
    Matrix4x4f m;
    if (m_OwnScaleBits != kTransformScaleNone)
        m.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        m.SetTR(m_LocalPosition, m_LocalRotation);
    return m;
}

// Requires the father's cached matrix to be valid already, since it is used without a check;
// GetLocalToWorldMatrixCached ensures this by filling from the top down.
void Transform::UpdateCachedMatrixFromFather() const
{
    const Matrix4x4f local = GetLocalMatrix();
    uint32_t bits = m_OwnScaleBits;
    if (m_Father != nullptr)
    {
        MultiplyMatrices4x4(m_Father->m_CachedLocalToWorld, local, m_CachedLocalToWorld);
        bits |= m_Father->m_CachedScaleBits;
    }
    else
    {
        m_CachedLocalToWorld = local;
    }
    m_CachedScaleBits = CombineTransformType(static_cast<TransformScaleBits>(bits));
    m_MatrixValid = 1;
}

TransformScaleBits Transform::GetLocalToWorldMatrixCached(Matrix4x4f& m) const
{
    if (m_MatrixValid == 0)
    {
        // Collect this transform and its invalid ancestors, nearest first.
        const Transform* stack[kMatrixStackSize];
        int count = 0;
        const Transform* node = this;
        while (node != nullptr && node->m_MatrixValid == 0 && count < kMatrixStackSize)
        {
            stack[count++] = node;
            node = node->m_Father;
        }
        // With 40 invalid transforms in the chain, the lowest 31 are on the stack and node is the
        // 32nd. Its matrix is computed by a walk over the rest, and the 31 are then filled from
        // it. If node is valid already, the walk returns at once.
        if (count == kMatrixStackSize && node != nullptr)
            node->ComputeWorldMatrixByWalk();
        // Fill them from the top down, each from its now valid father.
        while (count > 0)
            stack[--count]->UpdateCachedMatrixFromFather();
    }
    m = m_CachedLocalToWorld;
    return m_CachedScaleBits;
}

// Multiplies upward from this transform and stores only its own result; the ancestors passed on
// the way stay invalid.
TransformScaleBits Transform::ComputeWorldMatrixByWalk() const
{
    if (m_MatrixValid != 0)
        return m_CachedScaleBits;
    Matrix4x4f m = GetLocalMatrix();
    uint32_t bits = m_OwnScaleBits;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
    {
        // A valid ancestor's matrix already contains everything above it, so the walk can end
        // there.
        if (a->m_MatrixValid != 0)
        {
            MultiplyMatrices4x4(a->m_CachedLocalToWorld, m, m);
            bits |= a->m_CachedScaleBits;
            break;
        }
        MultiplyMatrices4x4(a->GetLocalMatrix(), m, m);
        bits |= a->m_OwnScaleBits;
    }
    m_CachedLocalToWorld = m;
    // ORed bits would keep the odd-negative bit for an even number of
    // negative scales; combine them like the stack pass does.
    m_CachedScaleBits = CombineTransformType(static_cast<TransformScaleBits>(bits));
    m_MatrixValid = 1;
    return m_CachedScaleBits;
}

// Scales of the fathers still affect the position; only the axes are left unscaled.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTR(position, rotation);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTRInverse(position, rotation);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f m;
    m.SetIdentity();
    // Built from the inverse of each local step instead of inverting the finished matrix, so a
    // scale of 0 gives zeros and not a failed inversion. Each step undoes position and rotation
    // first, then scale.
    ForEachRootFirst(*this, [&m](const Transform& node) {
        Matrix4x4f step;
        step.SetTRInverse(node.m_LocalPosition, node.m_LocalRotation);
        if (node.m_OwnScaleBits != kTransformScaleNone)
        {
            Matrix4x4f inverseScale;
            inverseScale.SetScale(InverseScale(node.m_LocalScale));
            MultiplyMatrices4x4(inverseScale, step, step);
        }
        MultiplyMatrices4x4(step, m, m);
    });
    return m;
}

TransformScaleBits Transform::GetWorldScaleMatrix(Matrix4x4f& m) const
{
    Matrix4x4f localToWorld;
    const TransformScaleBits bits = GetLocalToWorldMatrixCached(localToWorld);
    if ((bits & kTransformScaleAnyScale) == 0)
    {
        m.SetIdentity();
        return bits;
    }
    MultiplyMatrices4x4(GetWorldToLocalMatrixNoScale(), localToWorld, m);
    // Both matrices share the same world position, so the translation should cancel; clearing it
    // removes what rounding leaves.
    m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.0f;
    return bits;
}
} // namespace Nuvra
