/*
 * Counts an armed timer down and destroys the object when it runs out.
 */
#include "Game/World/Room/DelayedRemoval.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void DelayedRemoval::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Content that sets no delay of its own gets this one.
    delay = 5.0f;
}

void DelayedRemoval::Update()
{
    // Zero or less means unarmed, so arming with a delay of 0 removes nothing.
    if (timer <= 0.0f)
        return;
    // Arm during the countdown simply overwrites what is left.
    timer -= NuvraEngine::Time::get_deltaTime();
    if (timer <= 0.0f)
        NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DelayedRemoval, "Game", "DelayedRemoval", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Arm)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Idle)
VORPEX_END_CLASS()
