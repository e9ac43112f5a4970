/*
 * Counts frame time up to the interval, then looks for colliders around the emitter and sends each
 * live one its own message object. Awake must run first, because Pulse reads the position through
 * the transform cached there. The payload is passed on unread.
 */
#include "Game/Combat/Area/AreaPulseEmitter.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Vector3;

void AreaPulseEmitter::Awake()
{
    cachedTransform = get_transform();
    timer = 0.0f;
}

// At most one pulse goes out per frame. An interval of 0 or less pulses on every frame.
void AreaPulseEmitter::Update()
{
    timer += NuvraEngine::Time::get_deltaTime();
    if (timer < interval)
        return;
    // The overshoot is dropped, not carried over: with an interval of 1, a timer at 1.02 restarts
    // from 0.
    timer = 0.0f;
    Pulse();
}

void AreaPulseEmitter::Pulse()
{
    Vector3 centre = cachedTransform->get_position();
    if (randomOffset)
    {
        // Drawn in its own statement so that x takes its random number before z; C++ leaves the
        // order of evaluation between arguments open.
        const float dx = NuvraEngine::Random::Range(offsetMin, offsetMax);
        centre = centre + Vector3(dx, 0.0f, NuvraEngine::Random::Range(offsetMin, offsetMax));
    }
    // No layer mask is passed here. An object with several colliders in the sphere gets one
    // message for each of them.
    System::ArrayOf<NuvraEngine::Collider*>* colliders = NuvraEngine::Physics::OverlapSphere(centre, radius);
    for (int32_t index = 0; colliders != nullptr && index < colliders->GetLength(); ++index)
    {
        NuvraEngine::Collider* collider = (*colliders)[index];
        if (!NuvraEngine::Object::op_Implicit(collider))
            continue;
        // A fresh message for each collider, since x and z differ and a listener may hold on to
        // the object.
        AreaPulseMessage* message = Nuvra::Vorpex::New<AreaPulseMessage>();
        const Vector3 at = collider->get_transform()->get_position();
        message->x = at.x;
        message->y = kPulseHeight;
        message->z = at.z;
        message->payloadA = payloadA;
        message->payloadB = payloadB;
        collider->SendMessageUpwards(Nuvra::Vorpex::NewString(kPulseMessage), message,
                                     NuvraEngine::SendMessageOptions::DontRequireReceiver);
    }
}
} // namespace Game

// The timer and the cached transform are left out of serialization because Awake sets both.
VORPEX_BEGIN_CLASS(Game::AreaPulseMessage, "Game", "AreaPulseMessage", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_FIELD(z, kFieldPublic)
    VORPEX_FIELD(payloadA, kFieldPublic)
    VORPEX_FIELD(payloadB, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AreaPulseEmitter, "Game", "AreaPulseEmitter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(interval, kFieldPublic)
    VORPEX_FIELD(randomOffset, kFieldPublic)
    VORPEX_FIELD(offsetMin, kFieldPublic)
    VORPEX_FIELD(offsetMax, kFieldPublic)
    VORPEX_FIELD(payloadA, kFieldPublic)
    VORPEX_FIELD(payloadB, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
