/*
 * Notes the time at Start and destroys the object in Update once its lifetime has passed on the
 * chosen clock.
 */
#include "Game/World/Room/ClockSelfDestruct.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Start and Update both read the clock here, so the two times compare only while useUnscaledTime
// keeps its value.
float ClockSelfDestruct::Now() const
{
    return useUnscaledTime ? NuvraEngine::Time::get_unscaledTime() : NuvraEngine::Time::get_time();
}

void ClockSelfDestruct::Start() { startTime = Now(); }

void ClockSelfDestruct::Update()
{
    // Started at 12 with a lifetime of 3, the object stays at exactly 15 and goes on the first
    // frame after it.
    if (startTime + lifetime < Now())
        NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ClockSelfDestruct, "Game", "ClockSelfDestruct", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(useUnscaledTime, kFieldPublic)
    VORPEX_FIELD(startTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
