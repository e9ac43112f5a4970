#pragma once
// KiteTexture: a widget that draws a texture of its own (not an atlas
// sprite) through a UV rectangle, so a part of the texture can be shown
// or scrolled.
//
//   texture->set_MainTexture(portrait);
//   texture->set_UvRect(Rect(0, 0, 0.5f, 1));   // the left half
//   texture->MakePixelPerfect();                 // 0.5 x the texture's width

#include "Kits/Kite/ToolkitWidget.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Geometry.h"

namespace Kite
{
class KiteTexture : public ToolkitWidget
{
    VORPEX_CLASS(KiteTexture, ToolkitWidget)

    void ManagedConstructor() override;

    NuvraEngine::Texture* get_MainTexture() const { return texture; }
    void set_MainTexture(NuvraEngine::Texture* value);
    NuvraEngine::Rect get_UvRect() const { return uvRect; }
    void set_UvRect(NuvraEngine::Rect value);

    NuvraEngine::Object* get_material() override;
    NuvraEngine::Object* get_mainTexture() override;
    void MakePixelPerfect() override;
    void OnFill(KiteList<NuvraEngine::Vector3>* verts, KiteList<NuvraEngine::Vector2>* uvs,
                KiteList<NuvraEngine::Color32>* cols) override;

    // Serialized, in this order.
    NuvraEngine::Texture* texture;
    NuvraEngine::Object* material;
    NuvraEngine::Rect uvRect;
};
} // namespace Kite
