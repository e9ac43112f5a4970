/*
 * Turns a shake profile into an amplitude over time and paces how often a new offset is wanted.
 * Init stamps the start time and derives the interval from the profile's frequency; Sample then
 * adds the frame's time to the accumulator and asks the profile for the amplitude, and IsDue tests
 * and empties that accumulator. Sample has to run once a frame, before IsDue, or the pacing no
 * longer matches the time that passed.
 */
#include "Game/World/Camera/CamShake.h"

#include "Game/Progression/Balance/BalanceSettings.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
void ShakeProfile::ManagedConstructor()
{
    ScriptableObject::ManagedConstructor();
    frequency = 30;
    // Kind 2 has no case of its own in ApplyEase, so a new profile eases linearly.
    easeKind = 2;
}

float ShakeProfile::ApplyEase(int32_t kind, float t)
{
    switch (kind)
    {
    case 0:
        return std::sqrt(t);
    case 3:
        return t * t;
    case 4:
        return t * t * t;
    case 5:
        return 4.0f * (t - t * t);
    default:
        return t;
    }
}

float ShakeProfile::Evaluate(float elapsed)
{
    // An elapsed time equal to the duration still counts as running; only past it does the -1 end
    // the shake.
    if (duration < elapsed)
        return -1.0f;
    // A zero duration at elapsed 0 would divide by zero: the shake is at
    // its start then.
    const float t = (duration > 0.0f ? elapsed / duration : 0.0f) + 0.1f;
    // The player's saved shake strength scales the variation; 1 before the
    // settings exist.
    BalanceSettings* settings = BalanceSettings::get_Instance();
    const float strength = NuvraEngine::Object::op_Implicit(settings) ? settings->get_ShakeFactor() : 1.0f;
    // With start 1, end 0, duration 2, a linear ease and strength 1, an elapsed time of 1 gives t
    // = 0.5 + 0.1 = 0.6 and an amplitude of 0.4.
    return startAmplitude + (endAmplitude - startAmplitude) * ApplyEase(easeKind, t) * strength;
}

CamShake* CamShake::Make(ShakeProfile* profile)
{
    CamShake* shake = Nuvra::Vorpex::New<CamShake>();
    shake->Init(profile);
    return shake;
}

void CamShake::Init(ShakeProfile* profile)
{
    _Script = profile;
    startTime = NuvraEngine::Time::get_unscaledTime();
    interval = 1.0f / static_cast<float>(profile != nullptr ? profile->frequency : 0);
    accumulator = interval;
}

float CamShake::Sample()
{
    if (!NuvraEngine::Object::op_Implicit(_Script))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("A camera shake lost its shake profile; the shake ends."));
        return -1.0f;
    }
    accumulator += NuvraEngine::Time::get_unscaledDeltaTime();
    return _Script->Evaluate(NuvraEngine::Time::get_unscaledTime() - startTime);
}

bool CamShake::IsDue()
{
    if (accumulator < interval)
        return false;
    // Restarting at 0 drops the overshoot: at frequency 50 the interval is 0.02, and frames of
    // 0.015 come due on every second one, at 0.03.
    accumulator = 0.0f;
    return true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ShakeProfile, "Game", "ShakeProfile", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(frequency, kFieldPublic)
    VORPEX_FIELD(startAmplitude, kFieldPublic)
    VORPEX_FIELD(endAmplitude, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(easeKind, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CamShake, "Game", "CamShake", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(_Script, kFieldPublic)
    VORPEX_FIELD(interval, kFieldPublic)
    VORPEX_FIELD(startTime, kFieldPublic)
    VORPEX_FIELD(accumulator, kFieldPublic)
VORPEX_END_CLASS()
