#include "Game/UI/GaugeBar.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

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

namespace
{
// The camera rig, or none while the scene has no camera object yet.
GameCamera* FindRig()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || !Object::op_Implicit(registry->FindCameraObject()))
        return nullptr;
    return registry->get_GameCamera();
}
} // namespace

void GaugeBar::Awake()
{
    gameCamera = FindRig();
    // The fill turns, not the gauge's object: the enemies hang that object
    // straight under their body (its parent is the enemy, which must not
    // turn) and lay their status icons out under it in world space.
    pivot = Object::op_Implicit(bar) ? bar->get_transform() : nullptr;
}

void GaugeBar::Start()
{
    // An enemy fills its bar as it is enabled, before this runs: the colour
    // is the band's it already shows (the full colour for a full bar).
    Colour(band == 0 ? fullColour : band == 1 ? midColour : lowColour);
}

void GaugeBar::LateUpdate()
{
    if (!fixedOrientation)
        FaceCamera();
}

void GaugeBar::FaceCamera()
{
    if (!Object::op_Implicit(gameCamera))
    {
        // Bars made before the rig (a room filled while the level loads)
        // find it once it is there.
        gameCamera = FindRig();
        if (!Object::op_Implicit(gameCamera))
            return;
    }
    if (!Object::op_Implicit(pivot))
        return;
    // The fill's face (its -z side, as a quad's) towards the rig.
    pivot->LookAt(pivot->get_position() - gameCamera->get_BaseOffset(), NuvraEngine::Vector3(0.0f, 1.0f, 0.0f));
}

void GaugeBar::EnsureMarker(bool variant)
{
    if (markerSpawned)
        return;
    markerSpawned = true;
    BalanceSettings* settings = BalanceSettings::get_Instance();
    NuvraEngine::GameObject* prefab =
        settings == nullptr ? nullptr : variant ? settings->GaugeMarkerB : settings->GaugeMarkerA;
    if (!Object::op_Implicit(prefab) || !Object::op_Implicit(bar))
    {
        marker = nullptr;
        return;
    }
    NuvraEngine::Transform* at = bar->get_transform();
    Object* made = Object::Instantiate(prefab, at->get_position(), at->get_rotation());
    marker = NuvraEngine::InstanceAs<NuvraEngine::GameObject>(made);
    if (marker == nullptr)
        return;
    marker->get_transform()->set_parent(at);
    marker->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
}

void GaugeBar::SetFill(float value)
{
    // A NaN fill (a zero maximum somewhere upstream) would pass the clamp
    // and reach the scale: it shows as empty instead.
    const float fill = std::isnan(value) ? 0.0f : NuvraEngine::Mathf::Clamp01(value);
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

void GaugeBar::SetMarkerShown(bool variant, bool shown)
{
    EnsureMarker(variant);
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
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(FaceCamera)
    VORPEX_METHOD(EnsureMarker)
    VORPEX_METHOD(SetFill)
    VORPEX_METHOD(GetBand)
    VORPEX_METHOD(SetEmpty)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(SetMarkerShown)
VORPEX_END_CLASS()
