#include "Game/UI/GaugeBar.h"

#include "Game/Player/GameCamera.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Object;

int32_t GaugeBar::GetBand(float value)
{
    // Strict comparisons: a fill on a threshold belongs to the upper band.
    if (value < lowThreshold)
        return 2;
    return value < midThreshold ? 1 : 0;
}

void GaugeBar::ScaleBar(float x)
{
    if (Object::op_Implicit(bar))
        bar->get_transform()->set_localScale(NuvraEngine::Vector3(x, 1.0f, 1.0f));
}

void GaugeBar::Colour(NuvraEngine::Color colour)
{
    if (!Object::op_Implicit(barRenderer))
        return;
    NuvraEngine::Material* material = barRenderer->get_material();
    if (Object::op_Implicit(material))
        material->SetColor(Nuvra::Vorpex::NewString(kColourProperty), colour);
}

void GaugeBar::SetFill(float value)
{
    const float fill = NuvraEngine::Mathf::Clamp01(value);
    ScaleBar(fill);
    // Every hit of every enemy lands here: the material only changes with
    // the band.
    const int32_t next = GetBand(fill);
    if (next == band)
        return;
    Colour(next == 0 ? fullColour : next == 1 ? midColour : lowColour);
    band = next;
}

void GaugeBar::SetEmpty()
{
    ScaleBar(0.05f);
    Colour(lowColour);
    band = 2;
}

void GaugeBar::Refresh()
{
    ScaleBar(1.0f);
    Colour(fullColour);
    band = 0;
}

void GaugeBar::SetMarkerShown(bool, bool shown)
{
    if (Object::op_Implicit(marker) && marker->get_activeSelf() != shown)
        marker->SetActive(shown);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GaugeBar, "Game", "GaugeBar", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(midThreshold, kFieldPublic)
    VORPEX_FIELD(lowThreshold, kFieldPublic)
    VORPEX_FIELD(fullColour, kFieldPublic)
    VORPEX_FIELD(midColour, kFieldPublic)
    VORPEX_FIELD(lowColour, kFieldPublic)
    VORPEX_FIELD(marker, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(markerSpawned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bar, kFieldPublic)
    VORPEX_FIELD(barRenderer, kFieldPublic)
    VORPEX_FIELD(fixedOrientation, kFieldPublic)
    VORPEX_FIELD(gameCamera, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pivot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(band, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondary, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetFill)
    VORPEX_METHOD(GetBand)
    VORPEX_METHOD(SetEmpty)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(SetMarkerShown)
VORPEX_END_CLASS()
