/*
 * Turns the object a little each frame about one of its own axes. Awake fetches the transform once
 * and Update uses it without a check, so Awake has to run first.
 */
#include "Game/Run/World/Rotator.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void Rotator::Awake()
{
    cachedTransform = get_transform();
}

void Rotator::Update()
{
    NuvraEngine::Vector3 axis;
    switch (Axis)
    {
    case kRight: axis = NuvraEngine::Vector3(1.0f, 0.0f, 0.0f); break;
    case kUp: axis = NuvraEngine::Vector3(0.0f, 1.0f, 0.0f); break;
    case kForward: axis = NuvraEngine::Vector3(0.0f, 0.0f, 1.0f); break;
    default: return;
    }
    // Scaling by the frame time keeps the speed the same at any frame rate: 90 degrees per second
    // over a 0.02 s frame turns it by 1.8 degrees.
    cachedTransform->Rotate(axis, DegreesPerSecond * NuvraEngine::Time::get_deltaTime(), NuvraEngine::Space::Self);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::Rotator, "Game", "Rotator", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Axis, kFieldPublic)
    VORPEX_FIELD(DegreesPerSecond, kFieldPublic)
    VORPEX_FIELD(cachedTransform, kFieldPrivate)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
