#pragma once
// An image-effect component of the camera as the game reaches it: switched
// on and off as a behaviour, with the strength the fade drives. The
// presentation's effects grow this class with their tuning.

#include "ScriptingAPI/Component.h"

namespace Game
{
class ImageEffect : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ImageEffect, NuvraEngine::ScriptBehaviour)
public:
    float strength;
};

// Which of the camera's preset-driven effects a moment of the game uses.
class PostEffectPreset : public System::Object
{
    VORPEX_CLASS(PostEffectPreset, System::Object)
public:
    bool useEffectSlot6;
    bool useEffectSlot4;
    bool useEffectSlot3;
    bool useNoiseAndGrains;
    bool useSsao;
    bool useBloom;
    bool useFog;
    bool useToneMapping;
    bool useContrastEnhance;
};
} // namespace Game
