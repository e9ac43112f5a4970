/*
 * Draws one texture as a simple quad, cut out by a UV rectangle that starts as the whole texture.
 * The setters ignore equal values and otherwise ask the base widget for a refresh; OnFill turns
 * the rectangle and the widget's drawing size into vertices. The getters for material and texture
 * hand out nullptr for a reference that op_Implicit rejects.
 */
#include "Kits/Kite/Sprites/KiteTexture.h"

#include "Kits/Kite/Sprites/KiteSpriteGeometry.h"
#include "Platform/Vorpex/ClassRegistration.h"

#include <cmath>

namespace Kite
{
void KiteTexture::ManagedConstructor()
{
    ToolkitWidget::ManagedConstructor();
    uvRect = NuvraEngine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

void KiteTexture::set_MainTexture(NuvraEngine::Texture* value)
{
    if (texture == value)
        return;
    texture = value;
    // Another texture may need another draw call.
    RequestUpdate();
}

void KiteTexture::set_UvRect(NuvraEngine::Rect value)
{
    // All four parts must match exactly, so setting the same rectangle again never reaches
    // MarkChanged.
    if (value.m_XMin == uvRect.m_XMin && value.m_YMin == uvRect.m_YMin && value.m_Width == uvRect.m_Width &&
        value.m_Height == uvRect.m_Height)
        return;
    uvRect = value;
    MarkChanged();
}

NuvraEngine::Object* KiteTexture::get_material()
{
    return NuvraEngine::Object::op_Implicit(material) ? material : nullptr;
}

NuvraEngine::Object* KiteTexture::get_mainTexture()
{
    return NuvraEngine::Object::op_Implicit(texture) ? texture : nullptr;
}

void KiteTexture::MakePixelPerfect()
{
    ToolkitWidget::MakePixelPerfect();
    if (!NuvraEngine::Object::op_Implicit(texture))
        return;
    // The absolute value keeps a mirrored rectangle's size positive: a 256 wide texture with a UV
    // width of -0.5 gives 128.
    SetDimensions(static_cast<int32_t>(std::lround(texture->get_width() * std::fabs(uvRect.m_Width))),
                  static_cast<int32_t>(std::lround(texture->get_height() * std::fabs(uvRect.m_Height))));
}

void KiteTexture::OnFill(KiteList<NuvraEngine::Vector3>* verts, KiteList<NuvraEngine::Vector2>* uvs,
                         KiteList<NuvraEngine::Color32>* cols)
{
    const SpriteQuadSink sink{verts, uvs, cols, get_DrawColor()};
    // The quad wants edges, not a size: x 0.25 with width 0.5 becomes 0.25 to 0.75.
    AddSimpleQuad(sink, get_DrawingDimensions(),
                  NuvraEngine::Vector4(uvRect.m_XMin, uvRect.m_YMin, uvRect.m_XMin + uvRect.m_Width,
                                       uvRect.m_YMin + uvRect.m_Height));
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteTexture, "Kite", "KiteTexture", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(texture, kFieldPublic)
    VORPEX_FIELD(material, kFieldPublic)
    VORPEX_FIELD(uvRect, kFieldPublic)
VORPEX_END_CLASS()
