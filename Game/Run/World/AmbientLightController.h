#pragma once
// AmbientLightController: the one persistent owner of the scene's ambient
// light. The grey it sets comes from the floor's level brightness, the
// device offset chosen at wake-up and the player's brightness setting; it
// is applied again on scene loads, floor starts and setting changes.
//
//   AmbientLightController::get_Instance()->SetUserBrightness(0.7f);

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace Game
{
class AmbientLightController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AmbientLightController, NuvraEngine::ScriptBehaviour)
public:
    using FloatList = System::Collections::Generic::List<float>;

    void ManagedConstructor() override;
    void Awake();
    void OnLevelWasLoaded(int32_t sceneIndex);

    static AmbientLightController* get_Instance() { return Instance; }
    // Entry 0 outside levels, the current level's entry while one runs
    // (entry 1 in game mode 1). A level beyond the list raises the list's
    // index exception; nothing is read past it.
    float GetLevelBrightness();
    NuvraEngine::Color ComputeAmbientColour();
    void Apply();
    void Refresh() { Apply(); }
    void SetUserBrightness(float value);
    static float GetUserBrightness();

    FloatList* LevelBrightness;
    float DebugDarkOffset;
    float DebugBrightOffset;
    float BaseOffset;
    float LightIntensityFactor;
    float DeviceOffset;
    float UserBrightness;

    static inline AmbientLightController* Instance = nullptr;
};
} // namespace Game
