/*
 * Eases objects toward a goal that is worked out afresh every frame. The two lag behaviours store
 * the object's rest pose relative to its parent and keep a separate world pose, which moves part
 * of the way to the parent's pose and is then written back over the motion inherited from the
 * parent. They choose their clock by a flag, while the turning behaviour uses the engine's frame
 * time and the pointer sway the unscaled one. Poses are captured in Awake or Start, so those must
 * run before the first Update.
 */
#include "Game/Combat/Presentation/FollowBehaviours.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Support/UnscaledClock.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Mathf;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

float FrameTime(bool unscaled) { return unscaled ? UnscaledClock::GetDeltaTime() : NuvraEngine::Time::get_deltaTime(); }
} // namespace

// --- LaggedFollow -------------------------------------------------------------

void LaggedFollow::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    speed = Vector3(10.0f, 10.0f, 10.0f);
}

void LaggedFollow::Awake() { cachedTransform = get_transform(); }

void LaggedFollow::Start()
{
    started = true;
    Capture();
}

void LaggedFollow::OnEnable()
{
    // An enabling before Start is skipped, since Start does the first capture. Later ones capture
    // again, so the object trails from where it is now and not from where it was when disabled.
    if (started)
        Capture();
}

void LaggedFollow::Capture()
{
    // The two values are in different spaces: current is a world position, while offset is
    // relative to the parent and turns with it in Follow.
    current = cachedTransform->get_position();
    offset = cachedTransform->get_localPosition();
}

void LaggedFollow::Update() { Follow(FrameTime(useUnscaledTime)); }

void LaggedFollow::Follow(float dt)
{
    if (!Live(cachedTransform))
        return;
    Transform* parent = cachedTransform->get_parent();
    if (!Live(parent))
        return;
    // The rest place in world space. The parent's rotation and position are applied but not its
    // scale, so under a scaled parent this differs from the ordinary child position.
    const Vector3 target = parent->get_position() + parent->get_rotation() * offset;
    // Each axis closes a share of its own gap: speed 10 and dt 0.02 give 0.2, so from 0 toward 5
    // it moves to 1. The clamp makes a long frame land on the target instead of passing it, and
    // Snap relies on this with its huge dt. An axis with speed 0 holds its world coordinate.
    current.x = Mathf::Lerp(current.x, target.x, Mathf::Clamp01(speed.x * dt));
    current.y = Mathf::Lerp(current.y, target.y, Mathf::Clamp01(speed.y * dt));
    current.z = Mathf::Lerp(current.z, target.z, Mathf::Clamp01(speed.z * dt));
    // The lag depends on current being kept between frames, because the transform's own position
    // has already moved along with the parent.
    cachedTransform->set_position(current);
}

// --- LaggedRotation -----------------------------------------------------------

void LaggedRotation::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    speed = 10.0f;
}

void LaggedRotation::Awake()
{
    cachedTransform = get_transform();
    // Taken once and not again on enabling, so the rest rotation stays the one the object had in
    // Awake.
    restRotation = cachedTransform->get_localRotation();
    current = cachedTransform->get_rotation();
}

void LaggedRotation::Update() { Follow(FrameTime(useUnscaledTime)); }

void LaggedRotation::Follow(float dt)
{
    if (!Live(cachedTransform))
        return;
    Transform* parent = cachedTransform->get_parent();
    if (!Live(parent))
        return;
    // The order matters: the rest rotation is applied within the parent's frame. Swapped, the
    // object would turn about the wrong axes once the parent is rotated.
    const Quaternion target = parent->get_rotation() * restRotation;
    // Speed 10 at dt 0.02 covers a fifth of the remaining turn, so the motion slows as it nears
    // the target.
    current = Quaternion::Slerp(current, target, speed * dt);
    cachedTransform->set_rotation(current);
}

// --- TurnTowardTarget ---------------------------------------------------------

void TurnTowardTarget::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    turnSpeed = 8.0f;
}

void TurnTowardTarget::Update()
{
    if (!Live(target))
        return;
    // The rate becomes a limit for this frame: 8 degrees per second at 0.02 seconds allows 0.16
    // degrees, which keeps the turn independent of frame rate.
    GameUtil::TurnTowardsLimited(get_transform(), target->get_position(), turnSpeed * NuvraEngine::Time::get_deltaTime());
}

// --- PanWithPointer -----------------------------------------------------------

void PanWithPointer::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    degrees = Vector2(5.0f, 3.0f);
    range = 1.0f;
}

void PanWithPointer::Start()
{
    cachedTransform = get_transform();
    startRotation = cachedTransform->get_localRotation();
}

Vector2 PanWithPointer::PointerOffset(Vector3 pointer, float width, float height, float range)
{
    const float halfWidth = width * 0.5f;
    const float halfHeight = height * 0.5f;
    const float x = halfWidth > 0.0f ? Mathf::Clamp((pointer.x - halfWidth) / halfWidth / range, -1.0f, 1.0f) : 0.0f;
    const float y = halfHeight > 0.0f ? Mathf::Clamp((pointer.y - halfHeight) / halfHeight / range, -1.0f, 1.0f) : 0.0f;
    return Vector2(x, y);
}

void PanWithPointer::Update()
{
    const float dt = UnscaledClock::GetDeltaTime();
    // Written back to the field, so a range set too low stays at 0.1 from then on. It keeps the
    // division in PointerOffset away from zero.
    if (range < 0.1f)
        range = 0.1f;
    const Vector2 aim = PointerOffset(NuvraEngine::Input::get_mousePosition(),
                                      static_cast<float>(NuvraEngine::Screen::get_width()),
                                      static_cast<float>(NuvraEngine::Screen::get_height()), range);
    current = Vector2::Lerp(current, aim, Mathf::Clamp01(dt * 5.0f));
    // Built from the start rotation each frame, so the sway never accumulates. With degrees (5, 3)
    // and current (1, 1) the angles are pitch -3 and yaw 5; pitch is negated so that an upward
    // pointer gives a negative angle about x.
    cachedTransform->set_localRotation(startRotation *
                                       Quaternion::Euler(-current.y * degrees.y, current.x * degrees.x, 0.0f));
}
} // namespace Game

// The captured poses are marked as not serialized, because Awake and Start read them from the
// transform again.
VORPEX_BEGIN_CLASS(Game::LaggedFollow, "Game", "LaggedFollow", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(useUnscaledTime, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(offset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(current, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Snap)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LaggedRotation, "Game", "LaggedRotation", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(useUnscaledTime, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(restRotation, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(current, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Snap)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TurnTowardTarget, "Game", "TurnTowardTarget", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(turnSpeed, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PanWithPointer, "Game", "PanWithPointer", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(degrees, kFieldPublic)
    VORPEX_FIELD(range, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startRotation, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(current, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
