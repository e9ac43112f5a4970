#pragma once
// Textures as scripts see them: NuvraEngine.Texture (size, texel size,
// sampling settings, native handle), Texture2D (made by scripts, filled
// pixel by pixel, by decoding image files or by reading the active render
// target, uploaded), Texture3D (volume textures), RenderTexture (render targets, the temporary pool, the active
// target) and the RenderBuffer value naming one surface of a render texture.
//
//   RenderTexture* target = RenderTexture::New(128, 128, 24);
//   RenderTexture::set_active(target);
//   Texture2D* copy = Texture2D::New(128, 128);
//   copy->ReadPixels(Rect(0, 0, 128, 128), 0, 0);
//   RenderTexture::set_active(nullptr);
//
// Constructors and overloads are managed; everything else is an internal
// call on the native texture. A destroyed receiver raises
// NullReferenceException with an empty message.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Object.h"

#include <cstdint>

namespace NuvraEngine
{
// One colour or depth surface of a render texture; 16 bytes.
struct RenderBuffer
{
    VORPEX_VALUE_TYPE(RenderBuffer)

    int32_t m_RenderTextureInstanceID; // 0: none
    void* m_BufferPtr;                 // the engine's surface; null: none
};
VORPEX_MANAGED_NAME(RenderBuffer, "NuvraEngine.RenderBuffer")

class Texture : public Object
{
    VORPEX_CLASS(Texture, Object)

    int32_t get_width();
    int32_t get_height();
    // Only a render texture's size can be set: these raise.
    void set_width(int32_t value);
    void set_height(int32_t value);
    Vector2 get_texelSize();
    // Each re-applies the sampler settings only when the value changes.
    void set_filterMode(int32_t mode);
    void set_anisoLevel(int32_t level);
    void set_wrapMode(int32_t mode);
    // The graphics API's handle of the texture.
    void* GetNativeTexturePtr();

    // Internal calls.
    static int32_t Internal_GetWidth(Texture* texture);
    static int32_t Internal_GetHeight(Texture* texture);
    void INTERNAL_get_texelSize(Vector2& value);
};
VORPEX_MANAGED_NAME(Texture, "NuvraEngine.Texture")

class Texture2D : public Texture
{
    VORPEX_CLASS(Texture2D, Texture)

    // ARGB32 with mipmaps, sRGB.
    static Texture2D* New(int32_t width, int32_t height);
    static Texture2D* New(int32_t width, int32_t height, int32_t format, bool mipmap);
    static Texture2D* New(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear);

    static Texture2D* New(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear,
                          void* nativeTexture);
    static Texture2D* CreateExternalTexture(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear,
                                            void* nativeTexture);
    void UpdateExternalTexture(void* nativeTexture);

    void ReadPixels(Rect source, int32_t destX, int32_t destY);
    void ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps);
    void Apply();
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    int32_t get_format();

    // Colours are four floats per pixel, rows from the bottom. The forms
    // without a block cover the whole mip level.
    void SetPixel(int32_t x, int32_t y, Color color);
    void SetPixels(System::ArrayOf<Color>* colors);
    void SetPixels(System::ArrayOf<Color>* colors, int32_t miplevel);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, System::ArrayOf<Color>* colors,
                   int32_t miplevel);
    System::ArrayOf<Color>* GetPixels();
    System::ArrayOf<Color>* GetPixels(int32_t miplevel);
    System::ArrayOf<Color>* GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                                      int32_t miplevel);
    // PNG or JPEG bytes; anything else gives an 8 x 8 placeholder and still true.
    bool LoadImage(System::ArrayOf<uint8_t>* data);
    bool LoadImage(System::ArrayOf<uint8_t>* data, bool markNonReadable);
    bool Resize(int32_t width, int32_t height, int32_t format, bool hasMipMap);
    bool Resize(int32_t width, int32_t height);

    // Internal calls.
    static void Internal_Create(Texture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                                bool linear, void* nativeTexture);
    static void INTERNAL_CALL_ReadPixels(Texture2D* self, Rect& source, int32_t destX, int32_t destY,
                                         bool recalculateMipMaps);
    static void INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color& color);
    bool Internal_ResizeWH(int32_t width, int32_t height);
};
VORPEX_MANAGED_NAME(Texture2D, "NuvraEngine.Texture2D")

class Texture3D : public Texture
{
    VORPEX_CLASS(Texture3D, Texture)

    static Texture3D* New(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmap);
    void SetPixels(System::ArrayOf<Color>* colors);
    void SetPixels(System::ArrayOf<Color>* colors, int32_t miplevel);
    void Apply();
    void Apply(bool updateMipmaps);

    // Internal calls.
    static void Internal_Create(Texture3D* mono, int32_t width, int32_t height, int32_t depth, int32_t format,
                                bool mipmap);
};
VORPEX_MANAGED_NAME(Texture3D, "NuvraEngine.Texture3D")

class RenderTexture : public Texture
{
    VORPEX_CLASS(RenderTexture, Texture)

    // format 7: the device's default colour format.
    static RenderTexture* New(int32_t width, int32_t height, int32_t depth);
    static RenderTexture* New(int32_t width, int32_t height, int32_t depth, int32_t format);

    static RenderTexture* GetTemporary(int32_t width, int32_t height);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                       int32_t readWrite);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format,
                                       int32_t readWrite, int32_t antiAliasing);
    static void ReleaseTemporary(RenderTexture* texture);

    int32_t get_width(); // the configured size
    void set_width(int32_t value);
    int32_t get_height();
    void set_height(int32_t value);
    void set_depth(int32_t bits);
    int32_t get_format();
    void set_format(int32_t format);
    bool Create();
    bool IsCreated();
    void DiscardContents();
    void MarkRestoreExpected();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
    static RenderTexture* get_active();
    static void set_active(RenderTexture* texture);

    // Internal calls.
    static void Internal_CreateRenderTexture(RenderTexture* mono);
    static int32_t Internal_GetWidth(RenderTexture* texture);
    static void Internal_SetWidth(RenderTexture* texture, int32_t width);
    static int32_t Internal_GetHeight(RenderTexture* texture);
    static void Internal_SetHeight(RenderTexture* texture, int32_t height);
    static void Internal_SetSRGBReadWrite(RenderTexture* texture, bool sRGB);
    static void GetColorBuffer(RenderTexture* texture, RenderBuffer& buffer);
    static void GetDepthBuffer(RenderTexture* texture, RenderBuffer& buffer);
};
VORPEX_MANAGED_NAME(RenderTexture, "NuvraEngine.RenderTexture")

void RegisterTextureApiClasses();
} // namespace NuvraEngine
