#pragma once
// GaugeBar: the fill bar that floats over an enemy (its health, or its
// shield as the secondary gauge): a bar object scaled along x by the fill,
// coloured through its renderer's material in three bands.
//
//   bar->SetFill(current / maxHealth);   // scale every time, colour per band
//   bar->Refresh();                      // full and first colour again
//
// The enemies call the marker operation `SetRegenMarker`; it is this
// class's `SetMarkerShown`. Turning the bar to the camera and spawning its
// marker from the balance settings come with the world gauges.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Renderer;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class GameCamera;

class GaugeBar : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GaugeBar, NuvraEngine::ScriptBehaviour)
public:
    // The shader colour property the band colour goes to.
    static constexpr const char* kColourProperty = "_Color";

    // Clamps to 0..1, scales the bar to (v, 1, 1) and, when the band
    // changes, colours the bar with the new band's colour.
    void SetFill(float value);
    // 2 below `lowThreshold`, else 1 below `midThreshold`, else 0.
    int32_t GetBand(float value);
    // Nearly empty (scale 0.05) in the low colour.
    void SetEmpty();
    // Back to full scale and the first band's colour.
    void Refresh();
    // The marker follows `shown` when the bar has one (the variant picks
    // which marker is spawned, once per bar, with the world gauges).
    void SetMarkerShown(bool variant, bool shown);
    bool get_Secondary() { return secondary; }
    void set_Secondary(bool value) { secondary = value; }

    float midThreshold;
    float lowThreshold;
    NuvraEngine::Color fullColour;
    NuvraEngine::Color midColour;
    NuvraEngine::Color lowColour;
    NuvraEngine::GameObject* marker;
    bool markerSpawned;
    NuvraEngine::GameObject* bar;
    NuvraEngine::Renderer* barRenderer;
    bool fixedOrientation;
    GameCamera* gameCamera;
    NuvraEngine::Transform* pivot;
    int32_t band;
    // Set on a shield bar, which hangs under its enemy's health bar.
    bool secondary;

private:
    void Colour(NuvraEngine::Color colour);
    void ScaleBar(float x);
};
} // namespace Game
