/*
 * Pushes the player with timed gusts. OnActivate sets the time of the first gust; OnUpdate starts
 * a gust when that time comes and moves the player's controller while it lasts. StartGust fixes
 * the start, end and direction, spawns the effect and schedules the following gust. The gustActive
 * flag links them: OnUpdate clears it when a gust runs out, and OnEnd cleans up only while it is
 * set.
 */
#include "Game/Progression/Modifiers/WindModifier.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/MaterialFade.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Time;
using NuvraEngine::Vector3;

System::String* WindModifier::GetName() { return Nuvra::Vorpex::NewString("Wind"); }

void WindModifier::ScheduleNextGust(float delay)
{
    nextGustTime = Time::get_time() + delay + NuvraEngine::Random::Range(0.0f, RequireSettings()->gustSpread);
}

void WindModifier::OnActivate() { ScheduleNextGust(RequireSettings()->firstGustDelay); }

void WindModifier::OnUpdate()
{
    RunTuning* settings = RequireSettings();
    const float now = Time::get_time();
    // StartGust schedules the next gust at least one full duration ahead, so a new gust does not
    // cut a running one short.
    if (now >= nextGustTime)
        StartGust(now);
    else if (!gustActive)
        return;
    if (now >= gustEnd)
    {
        gustActive = false;
        return;
    }
    // Runs from 0 towards 1: half a second into a 2-second gust gives 0.25. A duration of 0 has
    // already returned above, so there is no division by zero.
    const float t = (now - gustStart) / settings->gustDuration;
    const float push = Checked(settings->gustCurve)->Evaluate(t) * settings->gustStrength;
    // Scaling by the frame time makes the push a speed, independent of the frame rate.
    Checked(RequirePlayer()->controller)->Move(gustDirection * (Time::get_deltaTime() * push));
}

void WindModifier::StartGust(float now)
{
    RunTuning* settings = RequireSettings();
    ScheduleNextGust(settings->gustDuration);
    gustStart = now;
    gustEnd = now + settings->gustDuration;
    const NuvraEngine::Quaternion rotation =
        NuvraEngine::Quaternion::Euler(0.0f, NuvraEngine::Random::Range(0.0f, 360.0f), 0.0f);
    gustDirection = rotation * Vector3::get_forward();

    NuvraEngine::Transform* camera = RequireCamera()->get_transform();
    gustInstance = Checked(EffectSpawner::get_Instance())
                       ->Spawn(settings->gustEffect, camera, camera->get_position(), rotation,
                               settings->gustDuration + kLifetimeTail);
    System::String* sound = Nuvra::Vorpex::NewString(kWindSound);
    GameAudioManager::StopSound(sound);
    GameAudioManager::PlaySound(sound);
    if (NuvraEngine::Object::op_Implicit(gustInstance))
    {
        // The effect's fades end a little before the push does.
        auto* fades = gustInstance->GetComponentsInChildren<MaterialFade>(true);
        // A 2-second gust gives fades of 1.4 seconds, while the effect itself was spawned with a
        // lifetime of 2.5.
        for (int32_t at = 0; fades != nullptr && at < fades->GetLength(); ++at)
            (*fades)[at]->fadeDuration = settings->gustDuration - kFadeLead;
    }
    gustActive = true;
}

void WindModifier::OnEnd()
{
    // A gust that ran its course has cleared the flag, and its effect is left to the lifetime
    // given at the spawn.
    if (!gustActive)
        return;
    gustActive = false;
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (NuvraEngine::Object::op_Implicit(pool) && NuvraEngine::Object::op_Implicit(gustInstance))
        pool->Despawn(gustInstance, false, 0.0f);
    gustInstance = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::WindModifier, "Game", "WindModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(nextGustTime, kFieldPublic)
    VORPEX_FIELD(gustStart, kFieldPublic)
    VORPEX_FIELD(gustEnd, kFieldPublic)
    VORPEX_FIELD(gustDirection, kFieldPublic)
    VORPEX_FIELD(gustInstance, kFieldPublic)
    VORPEX_FIELD(gustActive, kFieldPublic)
    VORPEX_METHOD(ScheduleNextGust)
VORPEX_END_CLASS()
