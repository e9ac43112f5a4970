// Fast-forwarding a particle system: Simulate (restart or not), the prewarm
// of a looping system, and the catch-up of a culled system seen again. Only
// the last lifetimes are simulated; the emission before them is replayed as
// counts to find the carry the simulated part starts with.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/ParticleClock.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr float kDryRunSlack = 0.0001f;
constexpr float kCarryNudge = 0.0001f;

float LongestLifetime(const ParticleSystem& system)
{
    return system.GetInitialModule().startLifetime.GetValueRange().second;
}

// The longest lifetime reached down the chain of sub-emitter targets,
// starting from x. A system already on the chain adds nothing, so a chain
// that leads back to an earlier system (A -> B -> A) ends.
float SubEmitterChain(ParticleSystem& system, float x, std::vector<const ParticleSystem*>& visited)
{
    visited.push_back(&system);
    float longest = x;
    if (system.GetSubModule().enabled)
    {
        SubModule& sub = system.GetSubModule();
        for (PPtr<ParticleSystem>* reference : {&sub.subEmitterBirth, &sub.subEmitterBirth1, &sub.subEmitterCollision,
                                                &sub.subEmitterCollision1, &sub.subEmitterDeath,
                                                &sub.subEmitterDeath1})
        {
            ParticleSystem* target = reference->Dereference();
            if (target == nullptr || std::find(visited.begin(), visited.end(), target) != visited.end())
                continue;
            const float reach = LongestLifetime(*target) + x;
            longest = std::max({longest, reach, SubEmitterChain(*target, reach, visited)});
        }
    }
    visited.pop_back();
    return longest;
}

void StopAndClear(ParticleSystem& system)
{
    ParticleUpdateState& state = system.GetState();
    state.restartOnPlay = true;
    state.stopEmitting = true;
    state.stopTime = ParticleGameTime();
    system.Clear(true, true);
}

// The start delay consumed from t while the cycle has not begun.
void ConsumeStartDelay(ParticleUpdateState& state, float& t)
{
    if (state.time != 0.0f || !(state.startDelayRemaining > 0.0f))
        return;
    state.startDelayRemaining -= t;
    t = state.startDelayRemaining > 0.0f ? 0.0f : -state.startDelayRemaining;
    state.startDelayRemaining = std::max(state.startDelayRemaining, 0.0f);
}
} // namespace

bool ParticleSystem::PrepareSimulateTime(float t, float& simulatedTime)
{
    const ParticleSystemSettings& settings = *m_Settings;
    ParticleUpdateState& state = *m_State;
    const float s = ParticleFixedDeltaTime();
    const float lifetime = LongestLifetime(*this);
    const float duration = settings.lengthInSec;
    if (!settings.looping && lifetime + duration < t)
        return false; // nothing would be alive

    float longest = lifetime;
    if (m_SubModule->enabled)
    {
        std::vector<const ParticleSystem*> visited;
        longest = std::max(longest, SubEmitterChain(*this, lifetime, visited));
    }
    const float e = std::fmod(t, s);
    float start = t - longest - e;
    simulatedTime = e + longest;
    if (!settings.prewarm)
    {
        start = std::max(start, 0.0f);
        simulatedTime = std::min(e + longest, t);
    }
    const float sign = start < 0.0f ? -1.0f : 1.0f;
    float raised = start;
    if (raised < 0.0f)
        raised += std::ceil(-raised / duration) * duration;
    const float end = std::fabs(start) + raised;
    if (end + s == end || raised + s == raised)
    {
        ErrorStringObject("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely "
                          "a too large value.",
                          GetInstanceID());
        return false;
    }
    state.time = std::fmod(raised, duration);

    // The emission before the simulated part, as counts only, for its carry.
    XorshiftRandom random = m_EmissionModule.random;
    float interval = 0.0f;
    float carry = 0.0f;
    for (float from = raised; from + kDryRunSlack < end; from += s)
    {
        int rateCount = 0;
        m_EmissionModule.CalculateEmitCount(random, interval, carry, rateCount, Vector3f(),
                                            std::fmod(from, duration), std::fmod(from + s, duration), s, duration);
    }
    state.emissionCarry = (sign == 1.0f ? carry : 1.0f - carry) + kCarryNudge;
    return true;
}

void ParticleSystem::Simulate(bool restart, float t)
{
    ParticleUpdateState& state = *m_State;
    if (restart)
    {
        GetInitialModule().ResetRandom(*m_Settings);
        m_EmissionModule.ResetRandom(*m_Settings);
        m_ShapeModule.ResetRandom(*m_Settings);
        m_CollisionModule->ResetRandom(*m_Settings);
        StopAndClear(*this);
        Play(false);
        ConsumeStartDelay(state, t);
        // The delay was just consumed from t: the first update must not draw it again.
        if (state.needsFirstUpdate)
        {
            state.previousPosition = state.localToWorld.GetPosition();
            state.needsFirstUpdate = false;
        }
        float simulated = 0.0f;
        if (!PrepareSimulateTime(t, simulated))
        {
            StopAndClear(*this);
            return;
        }
        UpdateNow(true, UsesProceduralMode(), 0, simulated);
    }
    else
    {
        state.playing = true;
        UpdateNow(true, false, 0, t);
    }
    state.playing = false;
    state.restartOnPlay = false;
    LeaveUpdateList();
    // A synchronous simulation delivers its collisions at once.
    if (m_CollisionModule->enabled && m_CollisionModule->collisionMessages)
    {
        m_Particles->collisionEvents.Swap();
        m_Particles->collisionEvents.SendCollisionMessages(*this);
    }
}

void ParticleSystem::RendererBecameVisible()
{
    ParticleUpdateState& state = *m_State;
    if (!state.culled)
        return;
    state.culled = false;
    if (!state.playing)
        return;
    const ParticleSystemSettings& settings = *m_Settings;
    const double now = ParticleGameTime();
    const float elapsed = static_cast<float>(now - state.cullTime);
    const float lifetime = GetInitialModule().startLifetime.scalar;
    const bool finished = (!settings.looping && state.time + elapsed > settings.lengthInSec + lifetime) ||
                          (state.stopEmitting && now - state.stopTime > lifetime);
    if (finished)
    {
        state.restartOnPlay = true;
        state.stopEmitting = true;
        state.stopTime = now;
        Clear(true, false);
        return;
    }
    const bool stopEmitting = state.stopEmitting;
    const double stopTime = state.stopTime;
    auto wrap = [&](float x) { return settings.looping ? std::fmod(x, settings.lengthInSec) : x; };
    if (state.stopTime > state.cullTime)
    {
        const float emitting = static_cast<float>(state.stopTime - state.cullTime);
        state.stopEmitting = false;
        Simulate(false, wrap(emitting));
        state.stopEmitting = true;
        Simulate(false, wrap(elapsed - emitting));
    }
    else
        Simulate(false, wrap(elapsed));
    Play(true);
    state.stopEmitting = stopEmitting;
    state.stopTime = stopTime;
}
} // namespace Nuvra
