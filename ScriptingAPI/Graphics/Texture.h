#pragma once
// Textures as scripts see them: NuvraEngine.Texture (size, texel size),
// Texture2D (made by scripts, filled by reading the active render target,
// uploaded), RenderTexture (render targets, the temporary pool, the active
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
    Vector2 get_texelSize();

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

    void ReadPixels(Rect source, int32_t destX, int32_t destY);
    void ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps);
    void Apply();
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    int32_t get_format();

    // Internal calls.
    static void Internal_Create(Texture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                                bool linear, void* nativeTexture);
    static void INTERNAL_CALL_ReadPixels(Texture2D* self, Rect& source, int32_t destX, int32_t destY,
                                         bool recalculateMipMaps);
};
VORPEX_MANAGED_NAME(Texture2D, "NuvraEngine.Texture2D")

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
