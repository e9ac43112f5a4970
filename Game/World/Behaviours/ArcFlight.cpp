/*
 * Fixes a quadratic curve at launch and moves the object along it by the game clock.
 * LaunchFromPlayer or FlyToPlayer picks the start, SetUpPath derives the control point and
 * duration, and Update places the object by Progress until that reaches 1, when Arrive takes over.
 * The target's position is read anew on each step, so the end follows a moving target while
 * control point and duration stay as launched. TextureScroller shares nothing with this but the
 * clock.
 */
#include "Game/World/Behaviours/ArcFlight.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

void ArcFlight::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    returnSpeed = 16.0f;
}

// Needs start and target set beforehand. The control point lies arcOffset to the side of the
// midpoint: from (0, 0, 0) to (10, 0, 0) with arcOffset 2, side becomes (0, 0, -1) and control (5,
// 0, -2), and the curve passes (5, 0, -1) halfway. The duration comes from the straight distance,
// not the curve's length: 10 units at speed 16 take 0.625 seconds, so inverseDuration is 1.6.
void ArcFlight::SetUpPath(float speed)
{
    const Vector3 end = target->get_position();
    const Vector3 mid = (end + start) * 0.5f;
    const Vector3 away = start - mid;
    Vector3 side(-away.z, away.y, away.x);
    const float sideLength = side.get_magnitude();
    side = sideLength > kMinLength ? side * (1.0f / sideLength) : Vector3(0.0f, 0.0f, 0.0f);
    control = mid + side * arcOffset;
    const float distance = Vector3::Distance(end, start);
    // A flight with nowhere to go (or no speed to go with) arrives at
    // once: its duration is 0 and its parameter starts past the end.
    duration = distance > kMinLength && speed > 0.0f ? distance / speed : 0.0f;
    startTime = NuvraEngine::Time::get_time();
    inverseDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
}

float ArcFlight::Progress()
{
    // A zero duration has no usable inverse. A launched flight then counts as arrived, while an
    // unlaunched one stays at 0, which Update turns into the start position.
    if (duration <= 0.0f)
        return flying ? 1.0f : 0.0f;
    return (NuvraEngine::Time::get_time() - startTime) * inverseDuration;
}

void ArcFlight::LaunchFromPlayer()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!Obj<PlayerCharacter>(player) || !Obj<Transform>(player->get_BodyTransform()) || !Obj<Transform>(target))
        return;
    start = player->get_BodyTransform()->get_position();
    // Taking the target's height makes the path level, so the bend computed in SetUpPath is purely
    // horizontal.
    start.y = target->get_position().y;
    SetUpPath(launchSpeed);
    flying = true;
    Transform* parent = get_transform()->get_parent();
    if (detachLevels <= 0 || !Obj<Transform>(parent))
        return;
    // Climbs from the present parent: with detachLevels 1 the object ends up under its former
    // grandparent. When the ancestors run out first, it is left without a parent.
    for (int32_t level = 0; level < detachLevels && Obj<Transform>(parent); ++level)
        parent = parent->get_parent();
    get_transform()->set_parent(Obj<Transform>(parent) ? parent : nullptr);
}

// Overwrites target with the player's body and makes the arrival destructive. Without a live
// player nothing is changed, so an Update that found no target simply tries again on the next
// frame.
void ArcFlight::FlyToPlayer()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!Obj<PlayerCharacter>(player) || !Obj<Transform>(player->get_BodyTransform()))
        return;
    start = get_transform()->get_position();
    target = player->get_BodyTransform();
    SetUpPath(returnSpeed);
    destroyOnArrival = true;
    flying = true;
}

void ArcFlight::SetArrivalMessage(System::String* name, NuvraEngine::GameObject* receiver)
{
    messageOnArrival = true;
    arrivalMessage = name;
    messageReceiver = receiver;
}

void ArcFlight::Update()
{
    // Tested before the hold, so even an object still waiting for its launch heads for the player
    // when it has no target.
    if (!Obj<Transform>(target))
    {
        FlyToPlayer();
        return;
    }
    if (!flying && holdUntilLaunched)
        return;
    const float b = Progress();
    const Vector3 end = target->get_position();
    if (b < 1.0f)
    {
        const float rest = 1.0f - b;
        get_transform()->set_position(start * (rest * rest) + control * (2.0f * b * rest) + end * (b * b));
        return;
    }
    get_transform()->set_position(end);
    Arrive();
}

void ArcFlight::Arrive()
{
    // The message goes out before the destroy request below, and is skipped when the receiver is
    // gone or no name was set.
    if (messageOnArrival && Obj<NuvraEngine::GameObject>(messageReceiver) && arrivalMessage != nullptr)
        messageReceiver->SendMessage(arrivalMessage, nullptr, NuvraEngine::SendMessageOptions::DontRequireReceiver);
    if (destroyOnArrival)
        Destroy(get_gameObject());
    if (attachOnArrival && Obj<Transform>(target))
        get_transform()->set_parent(target);
}

void TextureScroller::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    scrollSpeed = 0.5f;
}

// Does nothing without a live renderer and material. The axis that is not scrolled is set to 0, so
// an offset placed on it elsewhere is lost.
void TextureScroller::SetOffset(float value)
{
    NuvraEngine::Renderer* renderer = GetComponent<NuvraEngine::Renderer>();
    if (!Obj<NuvraEngine::Renderer>(renderer))
        return;
    NuvraEngine::Material* material = renderer->get_material();
    if (!Obj<NuvraEngine::Material>(material))
        return;
    material->set_mainTextureOffset(vertical ? NuvraEngine::Vector2(0.0f, value) : NuvraEngine::Vector2(value, 0.0f));
}

void TextureScroller::Start()
{
    if (applyStartOffset)
        SetOffset(startOffset);
}

// The clock's offset replaces the start offset from the first frame on.
void TextureScroller::Update() { SetOffset(NuvraEngine::Time::get_time() * scrollSpeed); }
} // namespace Game

// The fields are listed in the order in which the header declares them; keep the two in step.
VORPEX_BEGIN_CLASS(Game::ArcFlight, "Game", "ArcFlight", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(start, kFieldPublic)
    VORPEX_FIELD(control, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(launchSpeed, kFieldPublic)
    VORPEX_FIELD(returnSpeed, kFieldPublic)
    VORPEX_FIELD(startTime, kFieldPublic)
    VORPEX_FIELD(inverseDuration, kFieldPublic)
    VORPEX_FIELD(flying, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(holdUntilLaunched, kFieldPublic)
    VORPEX_FIELD(destroyOnArrival, kFieldPublic)
    VORPEX_FIELD(arcOffset, kFieldPublic)
    VORPEX_FIELD(messageOnArrival, kFieldPublic)
    VORPEX_FIELD(attachOnArrival, kFieldPublic)
    VORPEX_FIELD(messageReceiver, kFieldPublic)
    VORPEX_FIELD(arrivalMessage, kFieldPublic)
    VORPEX_FIELD(detachLevels, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LaunchFromPlayer)
    VORPEX_METHOD(FlyToPlayer)
    VORPEX_METHOD(SetArrivalMessage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TextureScroller, "Game", "TextureScroller", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(scrollSpeed, kFieldPublic)
    VORPEX_FIELD(applyStartOffset, kFieldPublic)
    VORPEX_FIELD(vertical, kFieldPublic)
    VORPEX_FIELD(startOffset, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(DoubleSpeed)
    VORPEX_METHOD(HalveSpeed)
VORPEX_END_CLASS()
