/*
 * Adds a small step along the local z axis each frame, scaled by the frame time so that the speed
 * does not depend on the frame rate.
 */
#include "Game/World/Movers/ForwardMover.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void ForwardMover::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The default for a mover whose speed is not set otherwise.
    speed = 0.5f;
}

void ForwardMover::Start() { cachedTransform = get_transform(); }

void ForwardMover::Update()
{
    if (cachedTransform == nullptr)
        cachedTransform = get_transform();
    // At speed 0.5, a frame of 0.02 s moves the object 0.01 units.
    cachedTransform->Translate(0.0f, 0.0f, speed * NuvraEngine::Time::get_deltaTime());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ForwardMover, "Game", "ForwardMover", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
