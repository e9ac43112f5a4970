#pragma once
// An image-effect component of the camera as the game reaches it: switched
// on and off as a behaviour, with the strength the fade drives and its
// serialized tuning settings (values, switches, a colour and a colour taken
// as a vector), which presets copy in and out one to one. The
// presentation's effects give the settings their roles: each overrides the
// accessors to map the preset's positions onto its named fields, and the
// positions it leaves unmapped fall through to the generic lists here.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class ImageEffect : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ImageEffect, NuvraEngine::ScriptBehaviour)
public:
    // A setting past the end of the list reads 0; a write grows the list.
    virtual float GetSetting(int32_t index);
    virtual void SetSetting(int32_t index, float value);
    virtual bool GetSwitch(int32_t index);
    virtual void SetSwitch(int32_t index, bool value);
    // The preset's colour: `colour`, and its red, green and blue as
    // `colourVector`; read back from `colour`.
    virtual void SetPresetColour(NuvraEngine::Color value);
    virtual NuvraEngine::Color GetPresetColour();

    float strength;
    System::Collections::Generic::List<float>* settings;
    System::Collections::Generic::List<bool>* switches;
    NuvraEngine::Color colour;
    NuvraEngine::Vector3 colourVector;
};

// One moment of the game's look: which of the camera's preset-driven
// effects it uses and a snapshot of their tuning, group by group.
class PostEffectPreset : public System::Object
{
    VORPEX_CLASS(PostEffectPreset, System::Object)
public:
    // Post-effect to use.
    bool useEffectSlot6;
    bool useEffectSlot4;
    bool useEffectSlot3;
    bool useNoiseAndGrains;
    bool useSsao;
    bool useBloom;
    bool useFog;
    bool useToneMapping;
    bool useContrastEnhance;
    // SSAO.
    float ssao1, ssao2, ssao3, ssao4, ssao5, ssao6;
    // Bloom, then its lens flares.
    float bloom1, bloom2, bloom3, bloom4, bloom5, bloom6, bloom7;
    float lensFlare1, lensFlare2, lensFlare3, lensFlare4, lensFlare5, lensFlare6, lensFlare7;
    NuvraEngine::Color lensFlareColor;
    // Fog: the scene's fog colour and the fog effect's own settings.
    NuvraEngine::Color fogColor;
    bool fogSwitch1, fogSwitch2, fogSwitch3;
    float fog1, fog2, fog3;
    // Tone mapping.
    float toneMapping1;
    // Contrast enhance.
    float contrast1, contrast2, contrast3;
    // Noise and grains: its colour goes to the effect as red, green, blue.
    float noise1, noise2, noise3, noise4, noise5;
    NuvraEngine::Color noiseColor;
    float noise6;
};
} // namespace Game
