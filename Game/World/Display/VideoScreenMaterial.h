#pragma once
// VideoScreenMaterial: puts the current video frame on every material of a
// renderer, each frame; while the player has no frame (or there is no
// player) the fallback texture shows. A frame whose rows run top-down is
// shown flipped: scale (1, -1), offset (0, 1).

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Renderer;
class Texture;
} // namespace NuvraEngine

namespace Video
{
class VideoPlayer;
}

namespace Game
{
class VideoScreenMaterial : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(VideoScreenMaterial, NuvraEngine::ScriptBehaviour)
public:
    void Update() { Refresh(); }
    void Refresh();
    void ApplyTexture(NuvraEngine::Texture* texture, bool flip);
    void ShowFallback() { ApplyTexture(fallbackTexture, false); }

    NuvraEngine::Renderer* screenRenderer;
    Video::VideoPlayer* videoSource;
    NuvraEngine::Texture* fallbackTexture;
};
} // namespace Game
