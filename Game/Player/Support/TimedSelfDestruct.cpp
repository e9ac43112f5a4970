/*
 * Start turns the lifetime into a fixed point in game time, and Update destroys the object once
 * that point is reached.
 */
#include "Game/Player/Support/TimedSelfDestruct.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void TimedSelfDestruct::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    lifetime = kDefaultLifetime;
}

void TimedSelfDestruct::Start()
{
    // Leaving here skips the arming, and Update destroys nothing unless armed is set.
    if (lifetime <= 0.0f)
        return;
    // With a lifetime of 3, a start at time 10 gives 13. Changing lifetime afterwards does not
    // move the deadline.
    destroyAt = NuvraEngine::Time::get_time() + lifetime;
    armed = true;
}

void TimedSelfDestruct::Update()
{
    if (armed && NuvraEngine::Time::get_time() >= destroyAt)
        NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TimedSelfDestruct, "Game", "TimedSelfDestruct", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(destroyAt, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(armed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
