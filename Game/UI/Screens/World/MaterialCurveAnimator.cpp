/*
 * Turns the time since startTime into a position on the curve, scales the sampled value by
 * intensity and writes it to one material property. Restart only moves startTime; Update does the
 * rest and keeps no other state between frames.
 */
#include "Game/UI/Screens/World/MaterialCurveAnimator.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void MaterialCurveAnimator::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Intensity multiplies each sample, so it starts at 1 to leave the curve's values unchanged.
    intensity = 1.0f;
}

void MaterialCurveAnimator::Restart() { startTime = NuvraEngine::Time::get_time(); }

void MaterialCurveAnimator::Update()
{
    if (!Obj<NuvraEngine::Renderer>(renderer))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("MaterialCurveAnimator: no renderer to animate"), this);
        // Disabling the component stops further updates, which keeps the error from being logged
        // every frame.
        set_enabled(false);
        return;
    }
    // Incomplete settings skip the frame silently and leave the component enabled, so a name or
    // curve set later takes effect.
    if (propertyName == nullptr || Nuvra::Vorpex::StringToUtf8(propertyName).c_str()[0] == '\0' || curve == nullptr)
        return;
    System::ArrayOf<NuvraEngine::Material*>* materials = renderer->get_materials();
    if (materials == nullptr || materialIndex < 0 || materialIndex >= materials->GetLength())
        return;
    NuvraEngine::Material* material = (*materials)[materialIndex];
    // A zero duration would divide by zero: the curve's end is reached at once.
    const float elapsed = NuvraEngine::Time::get_time() - startTime;
    // With a duration of 3, 1.5 seconds after the start samples the curve at 0.5.
    const float at = duration > 0.0f ? elapsed / duration : elapsed;
    const float value = curve->Evaluate(at) * intensity;
    if (colourMode)
    {
        // The current colour is read back first so that only its alpha changes.
        NuvraEngine::Color colour = material->GetColor(propertyName);
        colour.a = value;
        material->SetColor(propertyName, colour);
    }
    else
        material->SetFloat(propertyName, value);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MaterialCurveAnimator, "Game", "MaterialCurveAnimator", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(renderer, kFieldPublic)
    VORPEX_FIELD(materialIndex, kFieldPublic)
    VORPEX_FIELD(colourMode, kFieldPublic)
    VORPEX_FIELD(propertyName, kFieldPublic)
    VORPEX_FIELD(curve, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(intensity, kFieldPublic)
    VORPEX_FIELD(startTime, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Restart)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
