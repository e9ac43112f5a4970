/*
 * Keeps one kit shape in step with a collider component: its actor, flags, filter words, pose and
 * body mass. A shape is born when Create (supplied by a subclass) hands geometry to CreateShape,
 * which picks the nearest active Rigidbody's actor or makes a static one, and SetupShape then
 * fills in material, flags and filter data. Later changes arrive as engine messages or setter
 * calls, and each either edits the live shape or releases it through Cleanup and builds it again.
 * The actor's userData carries the ownership rule: non-null means the actor belongs to a
 * Rigidbody, null means the collider owns it and must release it. m_Shape is null while there is
 * no shape, so most methods test it first.
 */
#include "Runtime/Physics/Collider.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Meshes/RendererBounds.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
using PhysicsKit::ActorType;
using PhysicsKit::Bounds3;
using PhysicsKit::FilterData;
using PhysicsKit::GeometryHolder;
using PhysicsKit::GeometryType;
using PhysicsKit::Material;
using PhysicsKit::Physics;
using PhysicsKit::RigidActor;
using PhysicsKit::RigidDynamic;
using PhysicsKit::RigidStatic;
using PhysicsKit::Scene;
using PhysicsKit::Shape;
using PhysicsKit::Vec3;
using PhysicsKit::kActorDisableGravity;
using PhysicsKit::kHitDistance;
using PhysicsKit::kHitNormal;
using PhysicsKit::kHitPosition;
using PhysicsKit::kHitUV;
using PhysicsKit::kRigidBodyCCD;
using PhysicsKit::kRigidBodyKinematic;
using PhysicsKit::kShapeDefault;
using PhysicsKit::kShapeSceneQuery;
using PhysicsKit::kShapeSimulation;
using PhysicsKit::kShapeTrigger;
namespace GeometryQuery = PhysicsKit::GeometryQuery;
namespace RigidBodyExt = PhysicsKit::RigidBodyExt;

// Bits tested in a game object's supported-message mask. The first two select contact reports in
// ContactReportBitsForMask; the trigger-stay bit does not enter the filter words and is used only
// to promote trigger pairs.
constexpr uint32_t kSupportsCollisionStay = 1u << 0;
constexpr uint32_t kSupportsCollisionEnterExit = 1u << 1;
constexpr uint32_t kSupportsTriggerStay = 1u << 9;
// Both report values leave the low eight bits zero, so the layer can share filter word 0 with
// them: layer 5 with stay reports gives 0x21C05.
constexpr uint32_t kReportWithStay = 0x21C00;
constexpr uint32_t kReportEnterExit = 0x21400;
constexpr uint32_t kLayerBits = 0xFF;
// Layout of simulation filter word 2. The actor kind takes bits 0 and 1, the detection mode bits 2
// and 3, and the disabled state bit 4. The continuous dynamic value 12 includes the continuous bit
// 4, so a test for that bit matches both modes. A dynamic actor in continuous dynamic mode gets 12
// | 2 = 14, or 30 with collisions disabled.
constexpr uint32_t kStaticActorBit = 1;
constexpr uint32_t kDynamicActorBit = 2;
constexpr uint32_t kContinuousBits = 4;
constexpr uint32_t kContinuousDynamicBits = 12;
constexpr uint32_t kCollisionsDisabledBit = 16;
constexpr uint16_t kColliderRaycastFlags = kHitPosition | kHitNormal | kHitDistance | kHitUV;
constexpr int kContinuousMode = 1;
constexpr int kContinuousDynamicMode = 2;

const char* const kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

// The object's Rigidbody if it may carry shapes now. It yields null for the ignored body and for
// an object inactive in the hierarchy, so the caller goes on to search further up.
Rigidbody* ActiveBodyOf(const GameObject& gameObject, const Rigidbody* ignore)
{
    Component* component = gameObject.QueryComponentExactClass(ClassIDs::Rigidbody);
    if (component == nullptr || component == ignore || !gameObject.IsActiveInHierarchy())
        return nullptr;
    return static_cast<Rigidbody*>(component);
}

bool IsDynamic(const RigidActor& actor)
{
    return actor.getType() == ActorType::RigidDynamic;
}

// The cast to RigidDynamic is valid only because IsDynamic is tested first; a static actor answers
// false.
bool IsKinematic(const RigidActor& actor)
{
    return IsDynamic(actor) &&
           (static_cast<const RigidDynamic&>(actor).getRigidBodyFlags() & kRigidBodyKinematic) != 0;
}

// The handlers are registered for the Collider class, which is what makes the static_cast of the
// receiver valid.
void HandleLayersChanged(Object& receiver, int32_t, const MessageData&)
{
    static_cast<Collider&>(receiver).UpdateLayerFilterData();
}
void HandleForceRecreate(Object& receiver, int32_t, const MessageData&)
{
    static_cast<Collider&>(receiver).ForceRecreate();
}
void HandleTransformChanged(Object& receiver, int32_t, const MessageData& data)
{
    // The step's write-back and the interpolation move bodies' transforms
    // to where the kit already has them; that is not fed back.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && !manager->GetTransformNotification())
        return;
    // The mask travels as a signed int, and the cast back to unsigned keeps its top bit, which is
    // where kOwnCentreChanged lives.
    static_cast<Collider&>(receiver).TransformChanged(static_cast<uint32_t>(data.GetInt()));
}
} // namespace

namespace
{
// The game object's renderer, its bounds in the space of the transform that
// places it.
class RendererLocalBounds final : public RendererBoundsQuery
{
public:
    bool GetRendererLocalBounds(const GameObject& gameObject, AABB& bounds) override
    {
        return GetRendererLocalSpaceAABB(gameObject, bounds);
    }
};
RendererLocalBounds s_RendererLocalBounds;
// constinit requires the slot to be constant-initialised, so it is usable before dynamic
// initialisers of other translation units run.
constinit ServiceSlot<RendererBoundsQuery> s_RendererBounds(s_RendererLocalBounds);
} // namespace

RendererBoundsQuery& GetRendererBoundsQuery()
{
    return s_RendererBounds.Get();
}

RendererBoundsQuery* SetRendererBoundsQuery(RendererBoundsQuery* query)
{
    return s_RendererBounds.Install(query);
}

// Stay is tested first, so a mask with both bits gets the stay value; a mask with neither requests
// no contact reports.
uint32_t ContactReportBitsForMask(uint32_t supportedMessages)
{
    if ((supportedMessages & kSupportsCollisionStay) != 0)
        return kReportWithStay;
    if ((supportedMessages & kSupportsCollisionEnterExit) != 0)
        return kReportEnterExit;
    return 0;
}

Collider::Collider(MemLabel label, ObjectCreationMode mode) : Component(label, mode), m_IgnoreSet(kMemPhysics)
{
    // The manager table belongs to the main thread: a collider the scene
    // loader makes takes the default offset when it wakes instead.
    if (mode == kCreateObjectFromNonMainThread)
    {
        m_ContactOffsetPending = true;
        return;
    }
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager the offset stays 0, which SetupShape takes as "leave the kit's own offsets
    // alone".
    m_ContactOffset = manager != nullptr ? manager->GetDefaultContactOffset() : 0.0f;
}

Collider::~Collider() = default;

void Collider::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::Collider, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Collider, kForceRecreateCollider, &HandleForceRecreate, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Collider, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
}

// ---------------------------------------------------------------------------
// Identity in the filter words

uint64_t Collider::GetIdentityHandle() const
{
    // Widening through int64_t sign-extends the ID. Instance ID -2 becomes 0xFFFFFFFFFFFFFFFE,
    // stored as word1 = 0xFFFFFFFE and word3 = 0xFFFFFFFF, and FromFilterData relies on exactly
    // this form.
    return static_cast<uint64_t>(static_cast<int64_t>(GetInstanceID()));
}

Collider* Collider::FromFilterData(const FilterData& data)
{
    const int64_t handle = static_cast<int64_t>(static_cast<uint64_t>(data.word1) | (static_cast<uint64_t>(data.word3) << 32));
    // Zero names no collider. The second test accepts only values that are a sign-extended 32-bit
    // ID: word1 = 0xFFFFFFFE with word3 = 0 reads as 4294967294, not -2, and is refused before the
    // truncating cast could turn it into someone else's ID.
    if (handle == 0 || handle != static_cast<int64_t>(static_cast<int32_t>(handle)))
        return nullptr;
    // A map look-up that never loads: safe from the kit's step, and a
    // destroyed collider is simply not found.
    Object* object = DereferenceFromLoadingThread(static_cast<int32_t>(handle), kDereferenceFromLoadingThread);
    return dynamic_pptr_cast<Collider>(object);
}

bool Collider::IsIgnoring(const Collider& other) const
{
    // Binary search needs m_IgnoreSet ascending, so whoever changes the set must keep the order.
    // Only this collider's set is consulted, not the other's.
    return std::binary_search(m_IgnoreSet.begin(), m_IgnoreSet.end(), other.GetInstanceID());
}

// ---------------------------------------------------------------------------
// Finding the actor and building the shape

Rigidbody* Collider::FindAttachedRigidbody(const Rigidbody* ignore) const
{
    // Looks on the collider's own object first and then climbs the parents, so the nearest active
    // body wins. An ignored body does not end the search: a collider under bodies A (near) and B
    // (far) that ignores A is given B.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    if (Rigidbody* own = ActiveBodyOf(*gameObject, ignore))
        return own;
    const Transform* transform = gameObject->QueryTransform();
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        if (GameObject* parentObject = parent->GetGameObjectPtr())
            if (Rigidbody* body = ActiveBodyOf(*parentObject, ignore))
                return body;
    }
    return nullptr;
}

Rigidbody* Collider::GetRigidbody() const
{
    if (m_Shape == nullptr)
        return nullptr;
    // The actor's userData is null for the collider's own static actor, so a static shape yields
    // null here without a separate check.
    return static_cast<Rigidbody*>(m_Shape->getActor()->userData);
}

// Attaches a new shape to the body's actor or to a new static one. On any failure m_Shape is left
// as it was and a static actor made here is released. The old shape is not released by this
// method.
void Collider::CreateShape(const GeometryHolder& geometry, const Rigidbody* ignore)
{
    Physics* physics = GetPhysicsKit();
    Scene* scene = GetPhysicsScene();
    GameObject* gameObject = GetGameObjectPtr();
    if (physics == nullptr || scene == nullptr || gameObject == nullptr)
        return;

    if (Rigidbody* body = FindAttachedRigidbody(ignore))
    {
        body->SetupActor(true);
        RigidDynamic* actor = body->GetActor();
        if (actor == nullptr)
        {
            ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
            return;
        }
        const int mode = body->GetCollisionDetectionMode();
        // Both continuous modes switch on the same kit flag; what tells them apart afterwards is
        // the mode bits SetupShape writes into filter word 2.
        actor->setRigidBodyFlag(kRigidBodyCCD, mode == kContinuousMode || mode == kContinuousDynamicMode);
        SetupShape(geometry, *actor, mode, !body->GetDetectCollisions());
        if (m_Shape == nullptr)
            return;
        Matrix4x4f relative;
        // If the pose is not finite, the error is logged and the shape stays on the body at the
        // local pose it was created with, so no NaN reaches the kit.
        if (CalculateRelativePose(body->GetGameObject().GetTransform(), relative))
            m_Shape->setLocalPose(KitPoseFromMatrix(relative));
        // Passing the actor's current mass back keeps the mass while the inertia is worked out
        // again with the new shape. Triggers and query-only meshes lack the simulation flag and so
        // leave the body's mass properties alone, and a kinematic body is skipped too.
        if ((m_Shape->getFlags() & kShapeSimulation) != 0 && !IsKinematic(*actor))
            RigidBodyExt::setMassAndUpdateInertia(*actor, actor->getMass());
        return;
    }

    RigidStatic* actor = physics->createRigidStatic(PhysicsKit::Transform());
    if (actor == nullptr)
    {
        ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
        return;
    }
    // A static actor never names a rigid body.
    actor->userData = nullptr;
    // userData must be cleared before this call, because SetupShape reads it as a Rigidbody
    // pointer. A static actor has no detection mode and starts with collisions enabled.
    SetupShape(geometry, *actor, 0, false);
    if (m_Shape == nullptr)
    {
        // The actor is not in the scene yet and nothing else refers to it, so it would leak if not
        // released here.
        actor->release();
        return;
    }
    // The pose is set before the actor joins the scene, so it does not first appear at the origin.
    UpdateStaticActorPose();
    scene->addActor(*actor);
    // SetupShape has already written the report bits; running the message update as well promotes
    // this collider's trigger pairs when the object listens for trigger stay.
    SupportedMessagesDidChange(gameObject->GetSupportedMessages());
}

PhysicsKit::Material* Collider::ResolveKitMaterial() const
{
    // A material that is missing, or that has no kit material yet, falls back to the manager's
    // default. The result may still be null, and callers check for that.
    if (const PhysicMaterial* material = m_Material.Dereference(); material != nullptr && material->GetKitMaterial() != nullptr)
        return material->GetKitMaterial();
    return PhysicsManager::GetDefaultKitMaterial();
}

// Works out the simulation, query and trigger bits from the current state and passes the other
// bits through. A trigger gets query and trigger without simulation; a solid shape gets query and
// normally simulation, but not trigger. As both directions are handled, it can be applied again to
// a live shape's flags, as SetIsTrigger does.
uint8_t Collider::TriggerFlags(uint8_t flags, GeometryType type, RigidActor& actor) const
{
    if (m_IsTrigger != 0)
    {
        flags &= static_cast<uint8_t>(~(kShapeSimulation | kShapeSceneQuery | kShapeTrigger));
        return static_cast<uint8_t>(flags | kShapeSceneQuery | kShapeTrigger);
    }
    // A triangle mesh encloses nothing a moving body could be pushed out
    // of: on a body the solver moves it takes part in queries only.
    if (type == GeometryType::TriangleMesh && IsDynamic(actor) && !IsKinematic(actor))
        flags &= static_cast<uint8_t>(~kShapeSimulation);
    else
        flags |= kShapeSimulation;
    flags |= kShapeSceneQuery;
    return static_cast<uint8_t>(flags & ~kShapeTrigger);
}

void Collider::SetupShape(const GeometryHolder& geometry, RigidActor& actor, int mode, bool collisionsDisabled)
{
    Material* material = ResolveKitMaterial();
    GameObject* gameObject = GetGameObjectPtr();
    if (material == nullptr || gameObject == nullptr)
        return;
    Shape* shape = actor.createShape(geometry, *material, kShapeDefault);
    if (shape == nullptr)
        return;
    // Set before the rest because SetCollisionsDisabled, called at the end, works on m_Shape. The
    // remembered mass pose belonged to an earlier shape and no longer counts.
    m_Shape = shape;
    m_MassPoseValid = false;
    // Gives a way back from the kit shape to this collider.
    shape->userData = this;
    const uint8_t flags = TriggerFlags(shape->getFlags(), geometry.getType(), actor);

    uint32_t mask = gameObject->GetSupportedMessages();
    // Messages of the collider's object and of its body's object are combined: if only the body's
    // object handles collision stay, a child collider's contacts are still reported with stay.
    if (const Rigidbody* body = static_cast<const Rigidbody*>(actor.userData); body != nullptr && body->GetGameObjectPtr() != nullptr)
        mask |= body->GetGameObject().GetSupportedMessages();
    const uint64_t handle = GetIdentityHandle();
    FilterData simulation;
    // The layer is OR-ed in unmasked, so it has to fit the low eight bits or it would spill into
    // the report bits.
    simulation.word0 = ContactReportBitsForMask(mask) | gameObject->GetLayer();
    simulation.word1 = static_cast<uint32_t>(handle);
    simulation.word3 = static_cast<uint32_t>(handle >> 32);
    simulation.word2 = (mode == kContinuousMode ? kContinuousBits : mode == kContinuousDynamicMode ? kContinuousDynamicBits : 0u) |
                       (IsDynamic(actor) ? kDynamicActorBit : kStaticActorBit) | (collisionsDisabled ? kCollisionsDisabledBit : 0u);
    // Queries get the same layer and identity, but word 2 is zero since detection mode, actor kind
    // and the disabled bit are written for simulation only.
    FilterData query = simulation;
    query.word2 = 0;

    shape->setSimulationFilterData(simulation);
    shape->setQueryFilterData(query);
    shape->setFlags(flags);
    // The kit needs the contact offset above the rest offset; a collider
    // made before any physics manager existed has none and keeps the kit's.
    if (m_ContactOffset > 0.0f)
    {
        shape->setContactOffset(m_ContactOffset);
        shape->setRestOffset(0.0f);
    }
    SetCollisionsDisabled(collisionsDisabled);
}

// ---------------------------------------------------------------------------
// Poses

void Collider::CalculateWorldPoseMatrix(const Transform& transform, Matrix4x4f& matrix) const
{
    // Position and rotation without scale, because a kit pose cannot hold scale. Subclasses can
    // override this, and CalculateRelativePose then uses their frame.
    matrix.SetTR(transform.GetPosition(), transform.GetRotation());
}

void Collider::CalculateCenterPoseMatrix(const Transform& transform, const Vector3f& localCentre, Matrix4x4f& matrix) const
{
    // The centre goes through the full transform, so scale moves it: centre (1, 0, 0) on an
    // unrotated object at the origin with scale 2 lands at (2, 0, 0). The scale does not enter the
    // matrix itself.
    matrix.SetTR(transform.TransformPoint(localCentre), transform.GetRotation());
}

bool Collider::CalculateRelativePose(const Transform& bodyTransform, Matrix4x4f& matrix) const
{
    Matrix4x4f frame;
    CalculateWorldPoseMatrix(GetGameObject().GetTransform(), frame);
    // Takes the collider's world frame into the body's unscaled space. With an unrotated body at
    // (10, 0, 0) and the collider at (12, 0, 0), the relative position is (2, 0, 0) whatever the
    // body's scale, as kit actors have none.
    matrix = bodyTransform.GetWorldToLocalMatrixNoScale() * frame;
    bool finite = true;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            finite = finite && std::isfinite(matrix.Get(row, column));
    for (int row = 0; row < 4; ++row)
        finite = finite && std::isfinite(matrix.Get(row, 3));
    if (finite)
        return true;
    EngineString message("Infinity or NaN floating point numbers appear when calculating the transform matrix for a Collider. ");
    message += DescribeHierarchyPath(GetGameObject());
    ErrorStringObject(message.c_str(), GetInstanceID());
    return false;
}

void Collider::SetShapeLocalPose(Shape& shape, RigidActor& actor, const Matrix4x4f& matrix)
{
    // Moving or turning the body's own object leaves the shape where it was
    // in the body; the kit is told only of a changed pose, as each one
    // re-places the body's shapes and triggers.
    const PhysicsKit::Transform pose = KitPoseFromMatrix(matrix);
    const PhysicsKit::Transform current = shape.getLocalPose();
    // Compared exactly, so even a rounding-sized difference is passed to the kit.
    const bool same = pose.p.x == current.p.x && pose.p.y == current.p.y && pose.p.z == current.p.z &&
                      pose.q.x == current.q.x && pose.q.y == current.q.y && pose.q.z == current.q.z &&
                      pose.q.w == current.q.w;
    if (!same)
        shape.setLocalPose(pose);
    // Wakes the body even if the local pose was unchanged, because the transform did change.
    WakeMovedBody(actor);
}

void Collider::WakeMovedBody(RigidActor& actor)
{
    // Static, kinematic and scene-less actors are left alone; only a body that the solver moves
    // within a scene has a sleep state to end here.
    if (IsDynamic(actor) && actor.getScene() != nullptr && !IsKinematic(actor))
        static_cast<RigidDynamic&>(actor).wakeUp();
}

bool Collider::KeepsPoseInBody(const Rigidbody& body, uint32_t mask) const
{
    // A collider on its body's own object keeps its pose in the body when
    // that object only moves or turns: the pose is the scaled centre (and the
    // shape's own turn), whatever the object's rotation. Only a father with a
    // scale that differs by axis skews it as the object turns.
    constexpr uint32_t kReshaping =
        kTransformChangeScale | kOwnCentreChanged | kTransformChangeParent | kTransformChangeAnimatedParent;
    if ((mask & kReshaping) != 0 || body.GetGameObjectPtr() != GetGameObjectPtr())
        return false;
    for (const Transform* father = GetGameObject().GetTransform().GetParent(); father != nullptr;
         father = father->GetParent())
    {
        const Vector3f& scale = father->GetLocalScale();
        // Compared exactly: a father scaled (2, 2, 2) keeps the pose, one scaled (1, 2, 1) does
        // not. One such father anywhere up the chain is enough to require a new pose.
        if (scale.x != scale.y || scale.y != scale.z)
            return false;
    }
    return true;
}

bool Collider::MovedSinceMassUpdate() const
{
    // With no remembered pose for this shape, the first check always asks for a mass update.
    if (!m_MassPoseValid)
        return true;
    // Well above the rounding of the relative pose, well below any move that
    // shifts a centre of mass visibly.
    constexpr float kPositionTolerance = 1e-5f;
    constexpr float kRotationTolerance = 1e-6f;
    const PhysicsKit::Transform pose = m_Shape->getLocalPose();
    // The position tolerance grows with distance from the body's origin, as rounding does. At (9,
    // 0, 0) it is 1e-5 * 10 = 1e-4, so a shift of 0.00005 is ignored and one of 0.001 counts.
    // Quaternion components stay within 1, so their tolerance is fixed.
    const float scale = 1.0f + std::max({std::fabs(pose.p.x), std::fabs(pose.p.y), std::fabs(pose.p.z)});
    const auto apart = [](float a, float b, float tolerance) { return std::fabs(a - b) > tolerance; };
    return apart(pose.p.x, m_MassPose.p.x, kPositionTolerance * scale) ||
           apart(pose.p.y, m_MassPose.p.y, kPositionTolerance * scale) ||
           apart(pose.p.z, m_MassPose.p.z, kPositionTolerance * scale) ||
           apart(pose.q.x, m_MassPose.q.x, kRotationTolerance) || apart(pose.q.y, m_MassPose.q.y, kRotationTolerance) ||
           apart(pose.q.z, m_MassPose.q.z, kRotationTolerance) || apart(pose.q.w, m_MassPose.q.w, kRotationTolerance);
}

void Collider::UpdateStaticActorPose()
{
    if (m_Shape == nullptr)
        return;
    const Transform& transform = GetGameObject().GetTransform();
    // Moves the whole actor, so it is meant for the collider's own static actor; on a body's actor
    // it would move the body and its other shapes.
    m_Shape->getActor()->setGlobalPose(ToKit(transform.GetPosition(), transform.GetRotation()), true);
}

void Collider::UpdateStaticActorPoseAt(const Vector3f& localCentre)
{
    if (m_Shape == nullptr)
        return;
    const Transform& transform = GetGameObject().GetTransform();
    // Here the centre is part of the actor's pose, so the shape's local pose must not contain it a
    // second time.
    m_Shape->getActor()->setGlobalPose(ToKit(transform.TransformPoint(localCentre), transform.GetRotation()), true);
}

PhysicsKit::Transform Collider::GetShapeWorldPose() const
{
    // Needs a live shape; the callers test m_Shape first.
    return MultiplyPoses(m_Shape->getActor()->getGlobalPose(), m_Shape->getLocalPose());
}

void Collider::UpdateMassDistribution()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

void Collider::SetCollisionsDisabled(bool disabled)
{
    if (m_Shape == nullptr)
        return;
    // Rewrites one bit of word 2 and keeps mode and actor kind: 14 becomes 30 when disabled and 14
    // again when enabled.
    FilterData data = m_Shape->getSimulationFilterData();
    data.word2 = disabled ? (data.word2 | kCollisionsDisabledBit) : (data.word2 & ~kCollisionsDisabledBit);
    m_Shape->setSimulationFilterData(data);
}

// ---------------------------------------------------------------------------
// Life cycle

void Collider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The offset must be settled before CreateIfNeeded below, since SetupShape applies it while
    // building the shape.
    if (m_ContactOffsetPending)
    {
        m_ContactOffsetPending = false;
        const PhysicsManager* manager = GetPhysicsManagerPtr();
        m_ContactOffset = manager != nullptr ? manager->GetDefaultContactOffset() : 0.0f;
    }
    // Loading can switch a live collider off, so an existing shape is released here and not just
    // left unmade.
    if (GetGameObjectPtr() == nullptr || !IsActive() || m_Enabled == 0)
    {
        Cleanup();
        return;
    }
    // A shape that survived the load may carry old settings, so the loaded material and trigger
    // state are pushed onto it. CreateIfNeeded then acts only if there is no shape.
    if (m_Shape != nullptr)
    {
        if (SupportsMaterial())
            SetMaterial(m_Material.Dereference());
        SetIsTrigger(m_IsTrigger != 0);
    }
    CreateIfNeeded();
    UpdateMassDistribution();
}

void Collider::CleanupBeforeDestroy()
{
    Cleanup();
    Super::CleanupBeforeDestroy();
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == (m_Enabled != 0))
        return;
    m_Enabled = enabled ? 1 : 0;
    // Trigger pairs are dropped while the shape still exists, before Cleanup releases it.
    if (!enabled)
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->ForgetTriggerPairsOfCollider(*this);
    Cleanup();
    // One path serves both directions: when disabling, CreateIfNeeded sees m_Enabled at 0 and does
    // nothing.
    CreateIfNeeded();
}

void Collider::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ForgetTriggerPairsOfCollider(*this);
    Cleanup();
    // Removes this collider's ID from the set of each collider it ignores, so no entry for it
    // lingers there. IDs that no longer resolve are skipped.
    for (int32_t id : m_IgnoreSet)
    {
        Collider* other = dynamic_pptr_cast<Collider>(ResolveInstanceId(id));
        if (other == nullptr)
            continue;
        dynamic_array<int32_t>& set = other->m_IgnoreSet;
        // std::remove keeps the order of the remaining IDs, so the other set stays sorted for
        // IsIgnoring.
        int32_t* end = std::remove(set.begin(), set.end(), GetInstanceID());
        set.resize(static_cast<size_t>(end - set.begin()));
    }
    m_IgnoreSet.clear();
}

void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    Shape* shape = m_Shape;
    // m_Shape is cleared before the kit is touched, so repeated calls do nothing. If the kit is
    // already gone, dropping the pointer is all that happens.
    m_Shape = nullptr;
    m_MassPoseValid = false;
    if (GetPhysicsKit() == nullptr)
        return;
    RigidActor* actor = shape->getActor();
    // A body's actor outlives this collider and carries other shapes, so only this shape is taken
    // off it.
    if (actor->userData != nullptr)
        actor->detachShape(*shape);
    else
        actor->release(); // the collider's own static actor, with the shape
}

void Collider::ReCreate()
{
    // Does nothing without a shape, so it cannot bring a disabled collider to life. Passing null
    // to Create makes the attached body be looked up afresh.
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

void Collider::CreateIfNeeded()
{
    if (m_Shape == nullptr && GetGameObjectPtr() != nullptr && IsActive() && m_Enabled != 0)
        Create(nullptr);
}

void Collider::ForceRecreate()
{
    // Unlike ReCreate this also builds when there is no shape yet, and unlike CreateIfNeeded it
    // goes ahead when there is one.
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled != 0)
        Create(nullptr);
}

void Collider::RecreateIgnoring(const Rigidbody* rigidbody)
{
    // The given body is passed over in the search, so the shape goes to the next active body above
    // or to a static actor.
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Enabled != 0)
        Create(rigidbody);
}

// ---------------------------------------------------------------------------
// Trigger, material, messages

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger ? 1 : 0;
    if (m_Shape == nullptr)
        return;
    // The rule is applied to the shape's present flags. The mass update follows because turning
    // into a trigger takes the shape out of simulation, and turning back returns it.
    m_Shape->setFlags(TriggerFlags(m_Shape->getFlags(), m_Shape->getGeometryType(), *m_Shape->getActor()));
    UpdateMassDistribution();
}

void Collider::SetMaterial(PhysicMaterial* material)
{
    if (!SupportsMaterial())
        ErrorStringObject(FormatString("Setting the Material property is not supported for Colliders of type %s.",
                                       GetClassNameOfObject(*this))
                              .c_str(),
                          GetInstanceID());
    // Stored even without a shape, so that SetupShape picks it up when one is built. A null
    // material puts the default one on the shape.
    m_Material = material;
    if (m_Shape == nullptr)
        return;
    Material* kitMaterial = ResolveKitMaterial();
    if (kitMaterial != nullptr)
        m_Shape->setMaterials(&kitMaterial, 1);
}

void Collider::SupportedMessagesDidChange(uint32_t mask)
{
    // A body rewrites all of its shapes itself.
    if (m_Shape == nullptr || m_Shape->getActor()->userData != nullptr)
        return;
    if ((mask & kSupportsTriggerStay) != 0)
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->PromoteTriggerPairsOfCollider(*this);
    FilterData data = m_Shape->getSimulationFilterData();
    // Replaces the report bits and keeps the layer: 0x21C05 becomes 0x21405 when only enter and
    // exit are still handled, and 5 when neither is.
    data.word0 = ContactReportBitsForMask(mask) | (data.word0 & kLayerBits);
    m_Shape->setSimulationFilterData(data);
}

void Collider::UpdateLayerFilterData()
{
    if (m_Shape == nullptr)
        return;
    FilterData simulation = m_Shape->getSimulationFilterData();
    FilterData query = m_Shape->getQueryFilterData();
    // Swaps the layer and keeps the report bits: 0x21405 moved to layer 9 gives 0x21409. Both
    // filter words 2 are left as they are, so the detection mode and the disabled bit survive.
    const uint32_t word0 = (simulation.word0 & ~kLayerBits) | GetGameObject().GetLayer();
    const uint64_t handle = GetIdentityHandle();
    for (FilterData* data : {&simulation, &query})
    {
        data->word0 = word0;
        data->word1 = static_cast<uint32_t>(handle);
        data->word3 = static_cast<uint32_t>(handle >> 32);
    }
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
}

void Collider::TransformChanged(uint32_t mask)
{
    // A new parent matters only if it changes the nearest active body. Moving the object to
    // another child of the same body keeps the shape; leaving the body for the scene root rebuilds
    // it on a static actor.
    if ((mask & kTransformChangeParent) != 0 && m_Shape != nullptr && GetRigidbody() != FindAttachedRigidbody(nullptr))
        ReCreate();
}

void Collider::ApplyPrimitiveTransformChange(uint32_t mask)
{
    // The qualified call runs the base step even if a subclass overrides TransformChanged, so an
    // override that calls this method is not entered again. It may rebuild the shape, or leave
    // none, hence the null test after it.
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
        return;
    // Scale is handled before the pose and mass steps, so the mass update below sees the resized
    // geometry.
    if ((mask & kTransformChangeScale) != 0)
        ScaleChanged();
    Rigidbody* body = GetRigidbody();
    if (body == nullptr)
    {
        // A static shape has no mass properties, so its work ends with the actor's pose.
        UpdateStaticActorPose();
        return;
    }
    Matrix4x4f relative;
    if (KeepsPoseInBody(*body, mask))
        WakeMovedBody(*m_Shape->getActor());
    else if (CalculateRelativePose(body->GetGameObject().GetTransform(), relative))
        SetShapeLocalPose(*m_Shape, *m_Shape->getActor(), relative);
    // The mass properties follow the shapes alone: a collider below its body
    // that only travels with it (the body's object turned or moved) leaves
    // them as they are. Its pose in the body comes back from world matrices
    // with rounding, so only a move beyond that asks for them again; each
    // turn would otherwise recompute them and creep the centre of mass.
    const bool ownChange = (mask & (kTransformChangeScale | kOwnCentreChanged)) != 0;
    // Recorded only after an update, so small drifts add up against the last recorded pose and
    // cannot slip by one tolerance at a time.
    if (ownChange || (body->GetGameObjectPtr() != GetGameObjectPtr() && MovedSinceMassUpdate()))
    {
        UpdateMassDistribution();
        m_MassPose = m_Shape->getLocalPose();
        m_MassPoseValid = true;
    }
}

// ---------------------------------------------------------------------------
// Bounds and ray test

AABB Collider::GetBounds() const
{
    // Without a shape the answer is an empty box at the object's position, or at the default
    // vector if there is no transform.
    if (m_Shape == nullptr)
    {
        const GameObject* gameObject = GetGameObjectPtr();
        const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(), Vector3f());
    }
    const Bounds3 bounds = GeometryQuery::getWorldBounds(m_Shape->getGeometry(), GetShapeWorldPose(), 1.0f);
    const Vector3f minimum = FromKit(bounds.minimum);
    const Vector3f maximum = FromKit(bounds.maximum);
    // Converts corners to centre and half size: (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and
    // extent (1, 2, 3).
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    if (m_Shape == nullptr)
        return false;
    // An infinite range is replaced by the largest finite float, so the kit receives a finite
    // distance.
    if (maxDistance == std::numeric_limits<float>::infinity())
        maxDistance = FLT_MAX;
    PhysicsKit::RaycastHit kitHit;
    const uint32_t count = GeometryQuery::raycast(ToKit(ray.m_Origin), ToKit(ray.m_Direction), m_Shape->getGeometry(),
                                                  GetShapeWorldPose(), maxDistance, kColliderRaycastFlags, 1, &kitHit);
    // A hit at distance 0 counts as a miss. Written as a negated comparison, the test also rejects
    // a NaN distance.
    if (count != 1 || !(kitHit.distance > 0.0f))
        return false;
    // The geometry query works on bare geometry and a pose, so shape and actor are filled in here
    // before the hit is converted.
    kitHit.shape = m_Shape;
    kitHit.actor = m_Shape->getActor();
    FillRaycastHitWithUV(kitHit, hit);
    return true;
}

// ---------------------------------------------------------------------------
// Stored fields

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material");
    // The flags are kept as bytes but stored as bools, hence the local copies. They start from the
    // current values, so a type without trigger support keeps its m_IsTrigger when reading.
    bool trigger = m_IsTrigger != 0;
    bool enabled = m_Enabled != 0;
    if (SupportsIsTrigger())
        transfer.Transfer(trigger, "m_IsTrigger");
    transfer.Transfer(enabled, "m_Enabled");
    transfer.Align();
    // Only reading copies the values back; other transfers leave the members untouched.
    if constexpr (TransferFunction::kIsReading)
    {
        m_IsTrigger = trigger ? 1 : 0;
        m_Enabled = enabled ? 1 : 0;
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Collider)
} // namespace Nuvra
