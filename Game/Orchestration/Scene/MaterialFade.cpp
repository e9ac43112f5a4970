/*
 * Moves a progress value between 0 and 1 by frame time, scales it by maxValue and writes it to a
 * float property of the renderer's material. Progress and direction are the whole state of the
 * fade, and Update alone advances it. On reaching an end it can switch its own game object off,
 * depending on the two deactivate flags.
 */
#include "Game/Core/Support/MaterialFade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
constexpr float kDefaultDuration = 1.0f;
constexpr float kDefaultMaxValue = 2.0f;
} // namespace

void MaterialFade::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // By default the object goes off once the fade has filled.
    deactivateWhenFull = true;
    fadeDuration = kDefaultDuration;
    maxValue = kDefaultMaxValue;
}

void MaterialFade::Awake()
{
    fadeRenderer = GetComponent<NuvraEngine::Renderer>();
    // Zeroes the property at once, so the material does not keep its authored value until the
    // first update.
    ClearProperty();
}

void MaterialFade::SetProperty(float value)
{
    // Markers made without a renderer (the camera rig's plain pan marker)
    // still fade and switch off; there is only nothing to draw.
    if (!NuvraEngine::Object::op_Implicit(fadeRenderer))
        return;
    NuvraEngine::Obj<NuvraEngine::Material>(fadeRenderer->get_material())
        ->SetFloat(Nuvra::Vorpex::NewString(kFadeProperty), value);
}

void MaterialFade::ClearProperty()
{
    SetProperty(0.0f);
}

// Resets only the state: the material keeps its last value until the next Update, and an object
// already switched off is not switched on again.
void MaterialFade::Restart()
{
    fadeProgress = 0.0f;
    fadingOut = false;
}

void MaterialFade::Update()
{
    const float frame = useUnscaledTime ? NuvraEngine::Time::get_unscaledDeltaTime() : NuvraEngine::Time::get_deltaTime();
    // Progress gained this frame: 0.25 seconds at a duration of 1 adds 0.25, so progress 0.5
    // becomes 0.75 and, with maxValue 2, the property gets 1.5.
    float step = frame / fadeDuration;
    if (fadingOut)
        step = -step;
    // Clamping makes the progress land exactly on 0 or 1, which the end tests below depend on.
    fadeProgress = NuvraEngine::Mathf::Clamp(fadeProgress + step, 0.0f, 1.0f);
    SetProperty(maxValue * fadeProgress);
    // The direction is part of each test; without it a fade-in just starting at 0 would count as
    // empty, and a fade-out starting at 1 as full. The end value has already been written by then.
    if ((deactivateWhenFull && !fadingOut && fadeProgress >= 1.0f) ||
        (deactivateWhenEmpty && fadingOut && fadeProgress <= 0.0f))
        get_gameObject()->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MaterialFade, "Game", "MaterialFade", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(deactivateWhenFull, kFieldPublic)
    VORPEX_FIELD(deactivateWhenEmpty, kFieldPublic)
    VORPEX_FIELD(useUnscaledTime, kFieldPublic)
    VORPEX_FIELD(fadeDuration, kFieldPublic)
    VORPEX_FIELD(maxValue, kFieldPublic)
    VORPEX_FIELD(fadeRenderer, kFieldPublic)
    VORPEX_FIELD(fadingOut, kFieldPublic)
    VORPEX_FIELD(fadeProgress, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(ClearProperty)
    VORPEX_METHOD(Restart)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
