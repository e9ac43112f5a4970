/*
 * Collects the particle systems once in Awake, then steps them by hand in each Update with the
 * time FrameStep picks for clockMode. Rewind works on the same array.
 */
#include "Game/Combat/Util/ParticleClock.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Obj;

constexpr int32_t kConsoleScaledClock = 0;
constexpr int32_t kPlayerClock = 1;
} // namespace

void ParticleClock::Awake()
{
    // Systems added below this object later are not picked up, as the search is not repeated.
    systems = GetComponentsInChildren<NuvraEngine::ParticleSystem>();
}

float ParticleClock::FrameStep()
{
    // A 0.02 s unscaled frame at a TimeScale of 2 gives a step of 0.04.
    if (clockMode == kConsoleScaledClock)
        return ScreenTimeUtil::ConsoleFrameStep();
    if (clockMode == kPlayerClock)
        return ScreenTimeUtil::GameFrameStep();
    return NuvraEngine::Time::get_deltaTime();
}

void ParticleClock::Update()
{
    const float step = FrameStep();
    // The array already holds the children, so each system is simulated without its own; otherwise
    // nested ones would advance more than once.
    for (int32_t index = 0; systems != nullptr && index < systems->GetLength(); ++index)
        Obj<NuvraEngine::ParticleSystem>((*systems)[index])->Simulate(step, false, false);
}

void ParticleClock::Rewind()
{
    // A zero step with the restart flag set returns to the start without advancing.
    for (int32_t index = 0; systems != nullptr && index < systems->GetLength(); ++index)
        Obj<NuvraEngine::ParticleSystem>((*systems)[index])->Simulate(0.0f, false, true);
}

} // namespace Game

VORPEX_BEGIN_CLASS(Game::ParticleClock, "Game", "ParticleClock", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(clockMode, kFieldPublic)
    VORPEX_FIELD(systems, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Rewind)
VORPEX_END_CLASS()
