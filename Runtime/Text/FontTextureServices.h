#pragma once
// The font services over the graphics device: a dynamic font's glyph texture
// is its Texture2D of one byte per pixel (Alpha8), cleared with one zeroed
// upload and written glyph by glyph through the device's sub-image upload.
// The text module installs them while it runs.
//
//   FontTextureServices services;
//   FontServices* previous = SetFontServices(&services);
//   font->RequestCharacters(text, count, 0, 0);   // glyphs reach the texture
//   SetFontServices(previous);

#include "Runtime/Text/Font.h"

#include <cstdint>

namespace Nuvra
{
class FontTextureServices : public FontServices
{
public:
    // The built-in resources' "Arial.ttf", looked up on first use and kept.
    Font* GetBuiltinDefaultFont() override;
    int GetTextureDataWidth(Font& font) override;
    // The device caps' maximum texture size.
    int GetMaxTextureSize() override;
    // The font's texture is a Texture2D that was made as Alpha8 and uploaded.
    bool HasTexture(Font& font) override;
    // Re-initialises the texture as Alpha8 without mipmaps when its size
    // differs, it was never uploaded or the device is a GL/Metal one, then
    // writes zeros over all of it in one upload. False without a texture or
    // device, for a size of 0 or less, or when initialisation fails.
    bool PrepareTexture(Font& font, int width, int height) override;
    // One sub-image upload; a rectangle outside the texture is dropped.
    void UploadGlyph(Font& font, const uint8_t* pixels, int x, int y, int width, int height) override;
    // The cached text generators hold the old texture coordinates: they go.
    void RebuildAllTextMeshes() override;

private:
    int32_t m_BuiltinFontID = 0;
    bool m_BuiltinFontLookedUp = false;
};
} // namespace Nuvra
