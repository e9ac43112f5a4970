#pragma once
// GaugeBar: the fill bar that floats over an enemy (its health, or its
// shield as the secondary gauge): a bar object scaled along x by the fill,
// coloured through its renderer's material in three bands.
//
//   bar->SetFill(current / maxHealth);   // scale every time, colour per band
//   bar->Refresh();                      // full and first colour again
//
// The enemies call the marker operation `SetRegenMarker`; it is this
// class's `SetMarkerShown`. Every frame after the camera moved, a bar that
// is not `fixedOrientation` turns its fill to face along the camera rig's
// offset, so all bars share the rig's orientation.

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

    // The camera rig, and the transform the bar turns (the fill's).
    void Awake();
    // The material starts in the full colour.
    void Start();
    void LateUpdate();
    // The pivot looks along the rig's base offset (up is world up); nothing
    // while no rig is there yet (the bar asks again next frame).
    void FaceCamera();
    // Once per bar: the balance settings' second marker prefab for the
    // variant, else the first, made on the bar as its child. The first
    // call's variant holds for the bar's life.
    void EnsureMarker(bool variant);

    // Clamps to 0..1 (NaN counts as 0), scales the bar to (v, 1, 1) and, when the band
    // changes, colours the bar with the new band's colour.
    void SetFill(float value);
    // 2 below `lowThreshold`, else 1 below `midThreshold`, else 0.
    int32_t GetBand(float value);
    // Nearly empty (scale 0.05) in the low colour.
    void SetEmpty();
    // Back to full scale and the first band's colour.
    void Refresh();
    // The marker made first (EnsureMarker), then shown or hidden.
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
