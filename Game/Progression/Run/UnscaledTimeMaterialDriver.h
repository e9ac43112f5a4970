#pragma once
// UnscaledTimeMaterialDriver: feeds one material of its renderer the
// unscaled time every frame, so a shader animates while the game is paused.
// The material is cached at wake-up; with per-frame lookup it is fetched
// from the renderer each frame (for renderers whose materials change).

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Material;
class Renderer;
} // namespace NuvraEngine

namespace Game
{
class UnscaledTimeMaterialDriver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UnscaledTimeMaterialDriver, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kTimeProperty = "_UnscaledTime";

    void Awake();
    void Update();

    int32_t materialIndex;
    NuvraEngine::Renderer* targetRenderer;
    NuvraEngine::Material* cachedMaterial;
    bool perFrameLookup;

private:
    // The renderer's material at materialIndex; null outside its list.
    NuvraEngine::Material* MaterialAtIndex();
};
} // namespace Game
