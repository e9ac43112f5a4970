#include "Runtime/Text/FontTextureServices.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"

#include <vector>

namespace Nuvra
{
namespace
{
Texture2D* ResolveTexture(Font& font)
{
    return PPtr<Texture2D>::FromInstanceID(font.m_Texture.GetInstanceID()).Dereference();
}

// These devices may have dropped the texture's storage behind its back
// (a lost context), so it is always made again.
bool AlwaysReinitialises(GfxDeviceRenderer renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
           renderer == kGfxRendererMetal || renderer == kGfxRendererOpenGLCore;
}
} // namespace

Font* FontTextureServices::GetBuiltinDefaultFont()
{
    // One look-up: a missing resource would otherwise be reported again by
    // every glyph and every text that falls back to it.
    if (!m_BuiltinFontLookedUp)
    {
        m_BuiltinFontLookedUp = true;
        Object* font = GetBuiltinResourceQuery().GetResource(Font::kClassID, "Arial.ttf");
        m_BuiltinFontID = font != nullptr ? font->GetInstanceID() : 0;
    }
    return m_BuiltinFontID != 0 ? PPtr<Font>::FromInstanceID(m_BuiltinFontID).Dereference() : nullptr;
}

void FontTextureServices::RebuildAllTextMeshes()
{
    FreeCachedTextGenerators();
}

int FontTextureServices::GetTextureDataWidth(Font& font)
{
    const Texture2D* texture = ResolveTexture(font);
    return texture != nullptr ? texture->GetDataWidth() : 0;
}

int FontTextureServices::GetMaxTextureSize()
{
    return GetGraphicsCaps().maxTextureSize;
}

bool FontTextureServices::HasTexture(Font& font)
{
    // A texture given to the font after its load-time reset has never been
    // made at the atlas size: it counts as missing, so the request resets it
    // instead of dropping every glyph outside it.
    const Texture2D* texture = ResolveTexture(font);
    return texture != nullptr && texture->IsUploaded() && texture->GetFormat() == kTexFormatAlpha8;
}

bool FontTextureServices::PrepareTexture(Font& font, int width, int height)
{
    Texture2D* texture = ResolveTexture(font);
    if (texture == nullptr || !HasGfxDevice() || width <= 0 || height <= 0)
        return false;
    GfxDevice& device = GetGfxDevice();
    // Glyphs go straight to the device; no CPU-side copy is kept.
    texture->SetIsReadable(false);
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height || !texture->IsUploaded() ||
        texture->GetFormat() != kTexFormatAlpha8 || AlwaysReinitialises(device.GetRenderer()))
    {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1, -1, nullptr))
            return false;
        texture->Apply(false, false);
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::vector<uint8_t> zeros(bytes, 0);
    device.UploadTextureSubData2D(texture->GetTextureID(), zeros.data(), bytes, 0, 0, 0, width, height,
                                  kTexFormatAlpha8, texture->GetActiveTextureColorSpace());
    return true;
}

void FontTextureServices::UploadGlyph(Font& font, const uint8_t* pixels, int x, int y, int width, int height)
{
    Texture2D* texture = ResolveTexture(font);
    if (texture == nullptr || pixels == nullptr || !HasGfxDevice() || width <= 0 || height <= 0 || x < 0 ||
        y < 0)
        return;
    if (static_cast<int64_t>(x) + width > texture->GetDataWidth() ||
        static_cast<int64_t>(y) + height > texture->GetDataHeight())
        return;
    GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), pixels,
                                          static_cast<size_t>(width) * static_cast<size_t>(height), 0, x, y,
                                          width, height, kTexFormatAlpha8, texture->GetActiveTextureColorSpace());
}
} // namespace Nuvra
