// The cleared room's light fade. Outside the last level the room's lights
// go from their intensity to the cleared level in about a third of a
// second; on the last level the lights stay and the camera's light cookie
// is scaled instead, every frame for as long as the room is active (the
// camera resets its factor after each frame).

#include "Game/Run/Room.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Platform/Vorpex/ManagedString.h"

#include <vector>

namespace Game
{
using NuvraEngine::Obj;

bool Room::TryClearedLightIntensity(float& intensity)
{
    BalanceSettings* balance = BalanceSettings::get_Instance();
    if (!Obj<BalanceSettings>(balance))
        return false;
    const int32_t index = GameFlowController::get_CurrentLevel() - 1;
    auto* levels = balance->ClearedLightByLevel;
    // Every level should have its entry; reading past the list would take
    // another level's value, so a missing one leaves the lights as they are.
    if (levels == nullptr || index < 0 || index >= levels->GetCount())
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kNoClearedLightError));
        return false;
    }
    intensity = (*levels)[index];
    return true;
}

void Room::StartClearedLightFade(bool delayed)
{
    float target = 0.0f;
    if (TryClearedLightIntensity(target))
        StartCoroutine(LightFade(delayed, target));
}

Nuvra::Vorpex::ManagedEnumerator Room::LightFade(bool delayed, float target)
{
    if (FadeStarted)
        co_return;
    FadeStarted = true;
    if (delayed)
        co_yield NuvraEngine::WaitForSeconds::New(kFadeDelay);
    std::vector<float> start;
    for (int32_t i = 0; lights != nullptr && i < lights->GetCount(); ++i)
    {
        NuvraEngine::Light* light = (*lights)[i];
        start.push_back(Obj<NuvraEngine::Light>(light) ? light->get_intensity() : 0.0f);
    }
    const bool cookieLevel = GameFlowController::get_CurrentLevel() == kCookieLevel;
    float t = delayed ? 0.0f : kImmediateFadeStart;
    while (t <= 1.0f)
    {
        t += kFadeSpeed * NuvraEngine::Time::get_deltaTime();
        if (cookieLevel)
        {
            GameCamera::ScaleCurrentCookie(NuvraEngine::Mathf::Lerp(1.0f, target, t));
        }
        else
        {
            for (int32_t i = 0; i < static_cast<int32_t>(start.size()) && i < lights->GetCount(); ++i)
            {
                NuvraEngine::Light* light = (*lights)[i];
                if (Obj<NuvraEngine::Light>(light))
                    light->set_intensity(NuvraEngine::Mathf::Lerp(start[i], target, t));
            }
        }
        co_yield nullptr;
    }
    if (!cookieLevel)
        co_return;
    for (;;)
    {
        GameCamera::ScaleCurrentCookie(target);
        co_yield nullptr;
    }
}
} // namespace Game
