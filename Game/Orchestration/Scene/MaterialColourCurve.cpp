/*
 * Samples a curve each frame at the time elapsed since Start, measured in units of Duration, and
 * writes the result as the alpha of one material colour property. Start must run before Update,
 * since it records the time that the sampling counts from.
 */
#include "Game/Orchestration/Scene/MaterialColourCurve.h"

#include "Platform/Vorpex/ClassRegistration.h"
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

void MaterialColourCurve::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Set at construction, so that a component given no other property name has one to write to.
    ColourProperty = Nuvra::Vorpex::NewString(kDefaultProperty);
}

void MaterialColourCurve::Start()
{
    if (!NuvraEngine::Object::op_Implicit(TargetRenderer))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kMissingRenderer));
        // Disabling the component keeps Update from reaching for the absent renderer every frame.
        set_enabled(false);
    }
    StartTime = NuvraEngine::Time::get_time();
}

void MaterialColourCurve::Update()
{
    // With Duration 2, half a second after the start gives 0.25. The value is not clamped, so past
    // Duration it exceeds 1 and the curve itself decides what comes back.
    const float t = (NuvraEngine::Time::get_time() - StartTime) / Duration;
    if (AlphaCurve == nullptr)
        NuvraEngine::RaiseNullObjReference();
    const float alpha = AlphaCurve->Evaluate(t);
    // Only the alpha comes from the curve; red, green and blue are read again on each frame, so
    // changes to them show at the next update.
    Obj<NuvraEngine::Material>(Obj<NuvraEngine::Renderer>(TargetRenderer)->get_material())
        ->SetColor(ColourProperty, NuvraEngine::Color(BaseRed, BaseGreen, BaseBlue, alpha));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MaterialColourCurve, "Game", "MaterialColourCurve", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(TargetRenderer, kFieldPublic)
    VORPEX_FIELD(BaseRed, kFieldPublic)
    VORPEX_FIELD(BaseGreen, kFieldPublic)
    VORPEX_FIELD(BaseBlue, kFieldPublic)
    VORPEX_FIELD(AlphaCurve, kFieldPublic)
    VORPEX_FIELD(Duration, kFieldPublic)
    VORPEX_FIELD(StartTime, kFieldPublic)
    VORPEX_FIELD(ColourProperty, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
