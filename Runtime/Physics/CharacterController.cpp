/*
 * Moves a character as an upright capsule through a kit controller instead of a simulated body.
 * One shared controller manager, rebuilt or released with the physics scene, owns the controllers;
 * each component keeps a pointer to its controller and that controller's shape, and drops both
 * when the manager goes. Move sweeps the capsule past the filters, sends the collected hits as
 * messages, then stores flags and velocity and writes the new position to the transform.
 * SimpleMove and ApplyAnimatorMove add gravity and end in Move. Changes to the transform from
 * elsewhere come back through TransformChanged as teleports or resizes.
 */
#include "Runtime/Physics/CharacterController.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nuvra
{
namespace
{
using PhysicsKit::CapsuleController;
using PhysicsKit::ControllerManager;
using PhysicsKit::FilterData;
using PhysicsKit::QueryHitType;

constexpr int kCharacterControllerVersion = 2;
constexpr int kLastVersionWithUnlimitedSlope = 1;
constexpr float kDefaultHeight = 2.0f;
constexpr float kDefaultRadius = 0.3f;
constexpr float kDefaultSlopeLimit = 45.0f;
constexpr float kDefaultStepOffset = 0.3f;
constexpr float kDefaultSkinWidth = 0.08f;
constexpr float kDefaultMinMoveDistance = 0.001f;
// The size used by ResetWithCallbacks when there is no renderer to fit. The radius differs from
// the 0.3 of the constructor and ResetToDefaults.
constexpr float kFitDefaultRadius = 0.5f;
constexpr float kFitDefaultHeight = 2.0f;
constexpr float kMaxSlopeLimit = 90.0f;
constexpr uint32_t kLayerBits = 0xFF;
// Static, dynamic and pre-filter: the query flags of every move.
constexpr uint16_t kMoveQueryFlags = PhysicsKit::kQueryStatic | PhysicsKit::kQueryDynamic | PhysicsKit::kQueryPrefilter;

// Null while there is no physics scene; Create then leaves the component without a controller.
ControllerManager* s_ControllerManager = nullptr;
// While a move writes its result to the transform, controllers ignore the
// transform's change message, or the write would teleport them.
bool s_WritingMoveResult = false;

uint32_t LayerOf(const FilterData& data)
{
    return data.word0 & kLayerBits;
}

// Without a physics manager there is no layer matrix, so no pair counts as ignored.
bool IgnoredLayers(uint32_t a, uint32_t b)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->GetIgnoreLayerCollision(static_cast<int>(a), static_cast<int>(b));
}

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float CurrentDeltaTime()
{
    return GetTimeManagerInterface().GetDeltaTime();
}

float GravityY()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity().y : 0.0f;
}

// Asks for at most one shape; the result stays null if the actor has none.
PhysicsKit::Shape* FirstShape(const CapsuleController& controller)
{
    PhysicsKit::Shape* shape = nullptr;
    controller.getActor()->getShapes(&shape, 1);
    return shape;
}

// Controllers against controllers: the layer matrix and the ignore list.
class ControllerFilterCallback : public PhysicsKit::ControllerFilterCallback
{
public:
    // True lets the two controllers collide. A pair without components or game objects cannot be
    // checked and so collides.
    bool filter(const CapsuleController& a, const CapsuleController& b) override
    {
        const auto* first = static_cast<const CharacterController*>(a.getUserData());
        const auto* second = static_cast<const CharacterController*>(b.getUserData());
        if (first == nullptr || second == nullptr || first->GetGameObjectPtr() == nullptr ||
            second->GetGameObjectPtr() == nullptr)
            return true;
        if (IgnoredLayers(first->GetGameObject().GetLayer(), second->GetGameObject().GetLayer()))
            return false;
        // The shapes carry their own layer in the filter data, which is tested as well as the game
        // objects' layers.
        const PhysicsKit::Shape* shapeA = FirstShape(a);
        const PhysicsKit::Shape* shapeB = FirstShape(b);
        if (shapeA != nullptr && shapeB != nullptr &&
            IgnoredLayers(LayerOf(shapeA->getQueryFilterData()), LayerOf(shapeB->getQueryFilterData())))
            return false;
        return !first->IsIgnoring(*second);
    }
};

// Collects a move's hits while some script on the moving game object
// handles "OnControllerColliderHit"; the move sends them afterwards.
class ControllerHitReport : public PhysicsKit::UserControllerHitReport
{
public:
    void onShapeHit(const PhysicsKit::ControllerShapeHit& hit) override
    {
        Append(hit.controller, hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr, hit);
    }
    void onControllerHit(const PhysicsKit::ControllersHit& hit) override
    {
        // The user data was stored as a CharacterController pointer, so it is cast back to that
        // type first and only then to its base.
        Append(hit.controller, static_cast<Collider*>(static_cast<CharacterController*>(hit.other->getUserData())),
               hit);
    }

    dynamic_array<ControllerColliderHit> m_Hits{kMemPhysics};

private:
    // Hits are dropped here when nobody listens, which spares a move the cost of records and
    // messages. The record keeps plain pointers to the mover and the collider.
    void Append(CapsuleController* controller, Collider* collider, const PhysicsKit::ControllerHit& hit)
    {
        auto* moving = static_cast<CharacterController*>(controller->getUserData());
        if (moving == nullptr || collider == nullptr || moving->GetGameObjectPtr() == nullptr ||
            !moving->GetGameObject().WillHandleMessage(kOnControllerColliderHit))
            return;
        ControllerColliderHit record;
        record.m_Controller = moving;
        record.m_Collider = collider;
        // The kit gives the position in a wider type than the engine's vectors; it is narrowed to
        // float here.
        record.m_Point = Vector3f(static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y),
                                  static_cast<float>(hit.worldPos.z));
        record.m_Normal = FromKit(hit.worldNormal);
        record.m_MoveDirection = FromKit(hit.dir);
        record.m_MoveLength = hit.length;
        m_Hits.push_back(record);
    }
};

ControllerFilterCallback s_FilterCallback;
ControllerHitReport s_HitReport;

// Ties the controller manager to the scene: a new scene gets a new manager, and a null scene or a
// shutdown releases the old one.
class ControllerManagerHooks : public CharacterControllerManagerHooks
{
public:
    void Start(PhysicsKit::Physics&) override { RecreateControllerManager(); }
    void SetScene(PhysicsKit::Scene* scene) override
    {
        if (scene != nullptr)
            RecreateControllerManager();
        else
            ReleaseControllerManager();
    }
    void Shutdown() override { ReleaseControllerManager(); }
};
ControllerManagerHooks s_ManagerHooks;

// The cast relies on InitializeClass registering this handler for the CharacterController class
// only. A message without a record does nothing.
void HandleAnimatorMove(Object& receiver, int32_t, const MessageData& data)
{
    if (auto* record = data.GetPointer<AnimatorMoveRecord>())
        static_cast<CharacterController&>(receiver).ApplyAnimatorMove(*record);
}
} // namespace

// ---------------------------------------------------------------------------
// The controller manager

PhysicsKit::ControllerManager* GetControllerManager()
{
    return s_ControllerManager;
}

// Does nothing if a manager exists or there is no scene, so it can be called repeatedly.
void CreateControllerManager()
{
    if (s_ControllerManager == nullptr)
        if (PhysicsKit::Scene* scene = GetPhysicsScene())
            s_ControllerManager = PhysicsKit::createControllerManager(*scene);
}

void RecreateControllerManager()
{
    // The release has to come first, since CreateControllerManager keeps an existing manager,
    // which would still belong to the old scene.
    ReleaseControllerManager();
    CreateControllerManager();
}

// The components drop their pointers before the manager is released, or they would be left
// pointing at freed controllers. ForgetController does not touch the manager's list, so the index
// loop stays valid; Cleanup would release controllers during the walk. A component then has no
// controller until its next Create.
void ReleaseControllerManager()
{
    if (s_ControllerManager == nullptr)
        return;
    for (uint32_t i = 0; i < s_ControllerManager->getNbControllers(); ++i)
        if (auto* component = static_cast<CharacterController*>(s_ControllerManager->getController(i)->getUserData()))
            component->ForgetController();
    s_ControllerManager->release();
    s_ControllerManager = nullptr;
}

void InstallControllerManagerHooks()
{
    SetCharacterControllerManagerHooks(&s_ManagerHooks);
}

// ---------------------------------------------------------------------------
// Filters

QueryHitType ControllerContactFilter::preFilter(const FilterData& filterData, const PhysicsKit::Shape* shape,
                                                const PhysicsKit::RigidActor*, uint16_t&)
{
    // The sweep starts from inside the capsule's own shape, which would otherwise block each move
    // at once.
    if (shape == m_OwnShape)
        return QueryHitType::None;
    if (shape == nullptr)
        return QueryHitType::Block;
    const FilterData other = shape->getQueryFilterData();
    if (IgnoredLayers(LayerOf(filterData), LayerOf(other)))
        return QueryHitType::None;
    // The filter data of both sides leads back to the colliders, whose ignore list can exclude
    // single pairs that the layer matrix lets through.
    const Collider* controller = Collider::FromFilterData(filterData);
    const Collider* collider = Collider::FromFilterData(other);
    if (controller != nullptr && collider != nullptr && controller->IsIgnoring(*collider))
        return QueryHitType::None;
    // What hangs below the controller moves with it and never blocks it.
    if (controller != nullptr && collider != nullptr && controller->GetGameObjectPtr() != nullptr &&
        collider->GetGameObjectPtr() != nullptr)
    {
        // The walk starts at the collider's own transform, so other colliders on the controller's
        // game object are passed over too, not just those on its children.
        const Transform* own = controller->GetGameObject().QueryTransform();
        for (const Transform* t = collider->GetGameObject().QueryTransform(); t != nullptr; t = t->GetParent())
            if (t == own)
                return QueryHitType::None;
    }
    return QueryHitType::Block;
}

QueryHitType ControllerContactFilter::postFilter(const FilterData&, const PhysicsKit::LocationHit&)
{
    // The move flags ask for the pre-filter only, so the decision is made there; this merely
    // agrees with it.
    return QueryHitType::Block;
}

// ---------------------------------------------------------------------------
// The component

CharacterController::CharacterController(MemLabel label, ObjectCreationMode mode)
    : Collider(label, mode),
      m_Height(kDefaultHeight),
      m_Radius(kDefaultRadius),
      m_SlopeLimit(kDefaultSlopeLimit),
      m_StepOffset(kDefaultStepOffset),
      m_SkinWidth(kDefaultSkinWidth),
      m_MinMoveDistance(kDefaultMinMoveDistance)
{
}

CharacterController::~CharacterController() = default;

void CharacterController::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::CharacterController, kOnAnimatorMoveBuiltin, &HandleAnimatorMove,
                           kMessageParameterAnimatorMove);
}

void CharacterController::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Height = kDefaultHeight;
    m_Radius = kDefaultRadius;
    m_SlopeLimit = kDefaultSlopeLimit;
    m_StepOffset = kDefaultStepOffset;
    m_SkinWidth = kDefaultSkinWidth;
    m_MinMoveDistance = kDefaultMinMoveDistance;
    m_Center = Vector3f();
}

void CharacterController::ResetWithCallbacks()
{
    Super::ResetWithCallbacks();
    AABB bounds;
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && GetRendererBoundsQuery().GetRendererLocalBounds(*gameObject, bounds))
    {
        const Vector3f& c = bounds.m_Center;
        const Vector3f& e = bounds.m_Extent;
        // The centre is not taken from the bounds, so the size is measured from the local origin
        // to the far positive side. A bounds centre of y 0.5 with extent 1 reaches up to 1.5 and
        // gives height 3.
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight((c.y + e.y) * 2.0f);
    }
    else
    {
        SetRadius(kFitDefaultRadius);
        SetHeight(kFitDefaultHeight);
    }
}

void CharacterController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Create also replaces an existing controller, so one built from older field values does not
    // survive a load. An inactive game object gets none here.
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy())
        Create(nullptr);
    Super::AwakeAfterLoad(mode);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    // False is passed whatever was asked for, so the flag stays off even after the error.
    Collider::SetIsTrigger(false);
}

// The capsule always stands along y: the y scale sets its height and the larger absolute scale of
// x and z its radius. At scale (1, 2, -3), radius 0.3 and height 2 become radius 0.9 and a
// cylinder of 4 - 1.8 = 2.2.
void CharacterController::GetScaledRadiusAndHeight(float& radius, float& cylinder) const
{
    const Vector3f s = GetGameObject().GetTransform().GetWorldScaleLossy();
    ScaleCapsuleDimensions(m_Radius, m_Height, s.y, std::max(std::fabs(s.x), std::fabs(s.z)), radius, cylinder);
}

Vector3f CharacterController::GetWorldCenter() const
{
    return GetGameObject().GetTransform().TransformPoint(m_Center);
}

AABB CharacterController::GetBounds() const
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    float radius, cylinder;
    GetScaledRadiusAndHeight(radius, cylinder);
    // No rotation enters, as the capsule stays upright however the transform is turned.
    return AABB(GetWorldCenter(), Vector3f(radius, radius + cylinder * 0.5f, radius));
}

void CharacterController::Create(const Rigidbody*)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    float radius, cylinder;
    GetScaledRadiusAndHeight(radius, cylinder);
    const Vector3f position = GetWorldCenter();

    PhysicsKit::CapsuleControllerDesc desc;
    desc.position = PhysicsKit::ExtendedVec3(position.x, position.y, position.z);
    // Degrees to radians, then the cosine, which is what the kit compares against: 45 degrees
    // gives about 0.707. At 90 degrees rounding makes the cosine slightly negative, hence the
    // clamp to 0.
    const float slope = std::cos(m_SlopeLimit / 360.0f * 2.0f * 3.1415927f);
    desc.slopeLimit = slope < 0.0f ? 0.0f : slope;
    desc.contactOffset = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.density = 10.0f;
    desc.scaleCoeff = 0.8f;
    desc.volumeGrowth = 1.5f;
    desc.reportCallback = &s_HitReport;
    desc.nonWalkableMode = PhysicsKit::NonWalkableMode::PreventClimbing;
    desc.climbingMode = PhysicsKit::CapsuleClimbingMode::Constrained;
    desc.material = PhysicsManager::GetDefaultKitMaterial();
    desc.userData = this;
    desc.radius = radius;
    // The kit's height is the cylinder without the end spheres: height 2 with radius 0.3 at scale
    // 1 gives 1.4.
    desc.height = cylinder;

    // The old controller goes before the new one is made, so the two never overlap in the scene.
    // It also clears m_Controller, which the null test below relies on when the description is not
    // valid.
    Cleanup();
    ControllerManager* manager = GetControllerManager();
    if (manager == nullptr)
        return;
    if (desc.isValid())
        m_Controller = manager->createController(desc);
    if (m_Controller == nullptr)
    {
        ReportCreateFailure(radius, cylinder);
        return;
    }
    m_Shape = FirstShape(*m_Controller);
    // Hit reports find the collider through the shape's user data.
    m_Shape->userData = this;
    UpdateLayerFilterData();
    // The shape is new, so the stored collision switch has to be applied to it again.
    SetCollisionsDisabled(m_DetectCollisions == 0);
    m_ContactFilter.m_OwnShape = m_Shape;
}

// Explains a failed Create by testing the fields one by one, so several messages can appear for
// one failure. The general message is left for the case where no test matched. A negative slope
// limit is also set to 0 in the field itself, which the next Create will use.
void CharacterController::ReportCreateFailure(float scaledRadius, float cylinder)
{
    bool failed = false;
    if (m_SlopeLimit > kMaxSlopeLimit)
    {
        ErrorStringObject("Slope Limit must be smaller than 90 degrees.", GetInstanceID());
        failed = true;
    }
    if (m_SlopeLimit < 0.0f)
    {
        NUVRA_LOG_AT("Slope Limit should be positive or zero, clamping to zero.", kLogModeWarning, GetInstanceID());
        m_SlopeLimit = 0.0f;
        failed = true;
    }
    // Written as a negated comparison so that NaN is reported too.
    if (!(m_SkinWidth > 0.0f))
    {
        ErrorStringObject("Skin Width must be positive.", GetInstanceID());
        failed = true;
    }
    if (!(m_StepOffset > 0.0f))
    {
        ErrorStringObject("Step Offset must be positive.", GetInstanceID());
        failed = true;
    }
    // The limit is the capsule's full scaled height: a cylinder of 1.4 and radius 0.3 allow steps
    // up to 1.4 + 0.6 = 2.
    if (m_StepOffset > cylinder + scaledRadius * 2.0f)
    {
        ErrorStringObject(
            FormatString("Step Offset must be less or equal to %g + %g * 2", cylinder, scaledRadius).c_str(),
            GetInstanceID());
        return;
    }
    if (!failed)
        ErrorStringObject("Uncaught error", GetInstanceID());
}

// Releases the controller and then drops the pointers to it. It may be called without a
// controller, as Create does the first time.
void CharacterController::Cleanup()
{
    if (m_Controller != nullptr)
        m_Controller->release();
    ForgetController();
}

// Drops the pointers without releasing anything, for use when the manager itself is about to free
// the controllers. The filter's shape pointer goes too, so it cannot match a later shape at the
// same address.
void CharacterController::ForgetController()
{
    m_Controller = nullptr;
    m_Shape = nullptr;
    m_ContactFilter.m_OwnShape = nullptr;
}

// Both values are pushed even if only one field changed, because the cylinder depends on the
// radius: at height 2, going from radius 0.3 to 0.5 shortens it from 1.4 to 1.
void CharacterController::PushScaledSize()
{
    if (m_Controller == nullptr)
        return;
    float radius, cylinder;
    GetScaledRadiusAndHeight(radius, cylinder);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(cylinder);
}

void CharacterController::ScaleChanged()
{
    PushScaledSize();
}

// The field is stored even without a controller; the next Create reads it.
void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    PushScaledSize();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    PushScaledSize();
}

void CharacterController::TransformChanged(uint32_t mask)
{
    // Parent changes and rotations leave the upright capsule as it is.
    if (m_Controller == nullptr || s_WritingMoveResult)
        return;
    // The scale is handled before the position and on its own, so resizing alone does not reset
    // the falling speed.
    if ((mask & kTransformChangeScale) != 0)
        PushScaledSize();
    if ((mask & kTransformChangePosition) != 0)
    {
        const Vector3f centre = GetWorldCenter();
        m_Controller->setPosition(PhysicsKit::ExtendedVec3(centre.x, centre.y, centre.z));
        // A teleport: the character does not keep falling at its old speed.
        m_FallingSpeed = 0.0f;
    }
}

// ---------------------------------------------------------------------------
// Moving

uint8_t CharacterController::Move(const Vector3f& motion)
{
    // Without a controller, nothing is swept and 0 means that no side collided. The stored flags
    // and velocity are not touched.
    if (m_Controller == nullptr)
        return 0;
    // A NaN from script arithmetic would carry the capsule and the transform
    // to NaN, from which no later move recovers.
    if (!IsFinite(motion))
    {
        ErrorStringObject("CharacterController.Move called with a motion that is not a finite number.",
                          GetInstanceID());
        return 0;
    }
    // Kept to work out the velocity from the distance really covered.
    const PhysicsKit::ExtendedVec3 before = m_Controller->getPosition();

    // The filters hold only the address of this copy, so it must live until the move has returned.
    const FilterData filterData = m_Shape->getQueryFilterData();
    PhysicsKit::ControllerFilters filters;
    filters.filterData = &filterData;
    // This callback decides about shapes in the scene, while cctFilterCallback below decides about
    // other controllers.
    filters.filterCallback = &m_ContactFilter;
    filters.filterFlags = kMoveQueryFlags;
    filters.cctFilterCallback = &s_FilterCallback;

    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const double now = manager != nullptr ? manager->GetSimulatedTime() : 0.0;
    // Time since the previous move, not the frame time: moves at 1.00 and 1.02 give 0.02, and a
    // second move at the same simulated time gives 0. With no positive earlier time it is 0 as
    // well.
    const float elapsed = m_LastMoveTime > 0.0 ? static_cast<float>(now - m_LastMoveTime) : 0.0f;
    m_LastMoveTime = now;

    const uint8_t flags = m_Controller->move(ToKit(motion), m_MinMoveDistance, elapsed, filters);

    // The messages may disable this component but not destroy it; moves
    // they make collect their hits into the emptied global list.
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    dynamic_array<ControllerColliderHit> hits(kMemPhysics);
    // The swap also keeps this loop on a list that no nested move can grow, so the addresses of
    // the hits sent below stay valid.
    std::swap(hits, s_HitReport.m_Hits);
    for (ControllerColliderHit& hit : hits)
    {
        // Scripts get a new managed record per hit (null while the physics
        // bindings are not installed); native handlers read the native one.
        GameObject* gameObject = GetGameObjectPtr();
        if (gameObject != nullptr)
            gameObject->SendMessageAny(kOnControllerColliderHit,
                                       MessageData{kMessageParameterManagedObject, reinterpret_cast<uintptr_t>(&hit),
                                                   CreateControllerColliderHitScriptObject(hit)});
        // A handler has caused the controller to go away, for example by disabling the component.
        // There is no position left to read, so velocity, stored flags and transform keep their
        // values. The destroy setting must be restored on this path too.
        if (m_Controller == nullptr)
        {
            SetImmediateDestroyForbidden(wasForbidden);
            return flags;
        }
    }
    SetImmediateDestroyForbidden(wasForbidden);
    m_CollisionFlags = flags;

    // Landing ends the fall; otherwise gravity would go on building up speed while the character
    // stands. An upward speed is kept.
    if ((flags & kCollidedBelow) != 0 && m_FallingSpeed < 0.0f)
        m_FallingSpeed = 0.0f;

    const PhysicsKit::ExtendedVec3 after = m_Controller->getPosition();
    const float inverseDeltaTime = GetTimeManagerInterface().GetInverseDeltaTime();
    // Distance times the inverse frame time: 0.1 units at 50 frames a second is a speed of 5. A
    // move cut short by a wall therefore shows a lower speed than was asked for. The end position
    // is read after the messages, so moves made by handlers count as well.
    m_Velocity = Vector3f(static_cast<float>(after.x - before.x), static_cast<float>(after.y - before.y),
                          static_cast<float>(after.z - before.z)) *
                 inverseDeltaTime;

    s_WritingMoveResult = true;
    // The controller's position is the capsule's centre, not the transform's origin, so m_Center
    // is passed along as the local point that belongs there.
    GetGameObject().GetTransform().SetPositionAtLocalPoint(
        Vector3f(static_cast<float>(after.x), static_cast<float>(after.y), static_cast<float>(after.z)), m_Center);
    s_WritingMoveResult = false;
    return flags;
}

// Takes a speed, not a distance, and ignores its y. Gravity is added to the falling speed first
// and then multiplied by the frame time: from rest, at -9.81 and 0.02 seconds, the speed becomes
// -0.196 and the step about -0.004. On the ground this small step recurs after each reset and
// keeps the capsule touching the floor.
bool CharacterController::SimpleMove(const Vector3f& speed)
{
    const float dt = CurrentDeltaTime();
    m_FallingSpeed += dt * GravityY();
    // Airborne, the character keeps the horizontal speed it left the ground with.
    if ((m_CollisionFlags & kCollidedBelow) != 0)
    {
        m_GroundedSpeedX = speed.x;
        m_GroundedSpeedZ = speed.z;
    }
    Move(Vector3f(m_GroundedSpeedX * dt, m_FallingSpeed * dt, m_GroundedSpeedZ * dt));
    return (m_CollisionFlags & kCollidedBelow) != 0;
}

// Applies root motion from the animator, with the weight blending its vertical part with gravity.
// At weight 0.25, a falling speed of -2, 0.02 seconds and an animated rise of 0.04, y is -0.01 +
// 0.03 = 0.02. A disabled component returns before m_Handled is set, so the record stays as it
// came.
void CharacterController::ApplyAnimatorMove(AnimatorMoveRecord& record)
{
    if (!GetEnabled())
        return;
    const float dt = CurrentDeltaTime();
    m_FallingSpeed += dt * GravityY();
    // Kept within 0 to 1, or the blend below would overshoot both of its inputs.
    const float w = std::clamp(record.m_GravityWeight, 0.0f, 1.0f);
    const Vector3f& d = record.m_DeltaPosition;
    Move(Vector3f(d.x, m_FallingSpeed * dt * w + d.y * (1.0f - w), d.z));
    GetGameObject().GetTransform().SetRotation(record.m_TargetRotation);
    record.m_Handled = 1;
}

// ---------------------------------------------------------------------------
// Stored fields

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kCharacterControllerVersion);
    // The fields below are plain numbers without object references, so a remapper has nothing to
    // do here.
    if constexpr (TransferFunction::kIsRemapper)
        return;
    else
    {
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Radius, "m_Radius");
        transfer.Transfer(m_SlopeLimit, "m_SlopeLimit");
        transfer.Transfer(m_StepOffset, "m_StepOffset");
        transfer.Transfer(m_SkinWidth, "m_SkinWidth");
        transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
        transfer.Transfer(m_Center, "m_Center");
        // A stored limit of 60 becomes 45, while 30 stays. NaN is tested separately because
        // std::min would return it unchanged when it is the first argument.
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            // Older data knew no slope limit above 45 degrees.
            if (transfer.IsStoredVersionAtMost(kLastVersionWithUnlimitedSlope))
                m_SlopeLimit = std::isnan(m_SlopeLimit) ? kDefaultSlopeLimit : std::min(m_SlopeLimit, kDefaultSlopeLimit);
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(CharacterController)
} // namespace Nuvra
