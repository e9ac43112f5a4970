#pragma once
// TextureTilingFromScale: keeps a renderer's main-texture tiling equal to a
// transform's scale, so a stretched floor or wall piece keeps its texture
// density. The x tiling follows the scale's x and the y tiling its z (the
// pieces lie flat), or the other way round with swapAxes.
//
//   {"script": "Game.TextureTilingFromScale", "fields": {"targetRenderer": {"ref": "floorRenderer"}, "useX": true}}

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Renderer;
class Transform;
}

namespace Game
{
class TextureTilingFromScale : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TextureTilingFromScale, NuvraEngine::ScriptBehaviour)
public:
    void Update();

    // Serialized, in this order. scaleSource: the own transform when unset.
    NuvraEngine::Renderer* targetRenderer;
    NuvraEngine::Transform* scaleSource;
    bool useX;
    bool useY;
    bool swapAxes;
};
} // namespace Game
