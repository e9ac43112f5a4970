/*
 * Makes the small set of textures the engine supplies itself, such as solid colours, ramps, dither
 * masks and lighting lookup tables, by computing their pixels in code. InitializeBuiltinTextures
 * needs a graphics device; it creates each texture through the helpers, then fills the default
 * table per dimension and the device's built-in texture slots. One static BuiltinState keeps names
 * and instance IDs, and the getters look textures up there by name. CleanupBuiltinTextures empties
 * the device slots, destroys the textures and resets the state, after which initialisation can run
 * again.
 */
#include "Runtime/Textures/BuiltinTextures.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Not saved, not unloaded, not shown: the built-in textures live until clean-up.
constexpr uint32_t kBuiltinHideFlags = 61;
constexpr int32_t kWrapClamp = 1;
constexpr int32_t kFilterPoint = 0;
constexpr int32_t kSRGB = 1;
constexpr TextureFormat kSixteenBitSingleChannel = 9;
constexpr int32_t kDefaultTexEnvCount = 6;
// Must match both the kBound list and the slots written in the device's parameter values.
constexpr int32_t kBoundPropertyCount = 20;

struct BuiltinState
{
    bool m_Created = false;
    // Instance IDs, in creation order, with the names they were made under.
    std::vector<std::pair<std::string, int32_t>> m_Textures;
    // Indexed by TextureDimension, as is the array after it. An entry of 0 means no texture for
    // that dimension.
    TextureID m_DefaultTextures[kDefaultTexEnvCount] = {};
    BuiltinTexEnv m_DefaultTexEnvs[kDefaultTexEnvCount];
    // xorshift128 state of the random-rotation fill.
    uint32_t m_X = 0, m_Y = 0, m_Z = 0, m_W = 0;
};

// Main thread only: made and read where the device is driven.
BuiltinState& GetState()
{
    static BuiltinState state;
    return state;
}

// The added 1 keeps the state from being all zero, from which xorshift could never leave. Seed 0
// gives m_X = 0 but m_Y = 1.
void SeedGenerator(BuiltinState& state, uint32_t seed)
{
    state.m_X = seed;
    state.m_Y = 1812433253u * state.m_X + 1;
    state.m_Z = 1812433253u * state.m_Y + 1;
    state.m_W = 1812433253u * state.m_Z + 1;
}

uint32_t NextRandom(BuiltinState& state)
{
    // Moves the four words down by one place and mixes the oldest into the newest, so each call
    // changes the state and the order of calls decides the result.
    const uint32_t t = state.m_X ^ (state.m_X << 11);
    state.m_X = state.m_Y;
    state.m_Y = state.m_Z;
    state.m_Z = state.m_W;
    state.m_W = state.m_W ^ (state.m_W >> 19) ^ t ^ (t >> 8);
    return state.m_W;
}

Texture* FindTexture(int32_t instanceID)
{
    // ID 0 stands for no object. The cast relies on callers passing only IDs recorded by
    // MakeObject, which belong to textures.
    return instanceID != 0 ? static_cast<Texture*>(FindInObjectIDMap(instanceID)) : nullptr;
}

Texture* FindNamed(const char* name)
{
    // Compares with the name given at creation, so renaming the object later does not hide it. The
    // result is null for unknown names and when the list is empty, before initialisation or after
    // clean-up.
    for (const auto& [textureName, id] : GetState().m_Textures)
        if (textureName == name)
            return FindTexture(id);
    return nullptr;
}

uint8_t QuantiseByte(float v)
{
    // Rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255. The clamp
    // keeps the cast within a byte.
    return static_cast<uint8_t>(std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// One channel value into a pixel of a single-channel format: 16 bits when
// the format is the 16-bit one, else a byte.
void StoreSingleChannel(uint8_t* pixel, TextureFormat format, float v)
{
    // There is no clamp here, so callers must pass a value from 0 to 1. The word is copied by
    // memcpy because pixel is only a byte pointer.
    if (format == kSixteenBitSingleChannel)
    {
        const auto word = static_cast<uint16_t>(std::floor(v * 65535.0f + 0.5f));
        std::memcpy(pixel, &word, sizeof(word));
    }
    else
        pixel[0] = static_cast<uint8_t>(std::floor(v * 255.0f + 0.5f));
}

using PixelFill = std::function<void(uint8_t* pixel, TextureFormat format, int32_t x, int32_t y, int32_t width,
                                     int32_t height)>;

template <class T> T* MakeObject(const char* name)
{
    // Registration comes before the instance ID is read for the list. The texture is listed before
    // it has any pixels, so clean-up also finds one whose initialisation fails later.
    T* texture = static_cast<T*>(T::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    texture->SetHideFlags(kBuiltinHideFlags);
    texture->SetName(name);
    texture->GetSettingsForWrite().m_Aniso = 0;
    GetState().m_Textures.emplace_back(name, texture->GetInstanceID());
    return texture;
}

// Fills level 0 row by row, straight in the pixel buffer: the 16-bit
// single-channel format has no image view.
void Fill(Texture2D& texture, const PixelFill& fill)
{
    // Must come before the data pointer is fetched: the fill writes straight through it and would
    // otherwise change pixels shared with another owner.
    texture.MakePixelsUnique();
    SharedTextureData* data = const_cast<SharedTextureData*>(texture.GetSharedTextureData());
    if (data == nullptr || !data->HasPixels())
        return;
    const TextureFormat format = data->m_Format;
    // Rows are taken as tightly packed, without padding. Pixels are visited left to right, row
    // after row, an order that the random-rotation fill depends on for a repeatable tile.
    const int32_t bpp = GetBytesPerPixel(format);
    for (int32_t y = 0; y < data->m_Height; ++y)
        for (int32_t x = 0; x < data->m_Width; ++x)
            fill(data->GetData() + (size_t(y) * data->m_Width + x) * bpp, format, x, y, data->m_Width, data->m_Height);
}

// A filterMode of -1 leaves the default filter in place. The fill runs before this returns, so it
// may capture the caller's locals by reference.
Texture2D* CreateBuiltinTexture2D(const char* name, int32_t width, int32_t height, TextureFormat format,
                                  const PixelFill& fill, bool sRGB, bool mipMaps, int32_t wrapMode = 0,
                                  int32_t filterMode = -1)
{
    Texture2D* texture = MakeObject<Texture2D>(name);
    // A failed initialisation still returns the object, without pixels, and it stays findable by
    // name. A non-null result therefore does not prove that there is an image.
    if (!texture->InitTexture(width, height, format, mipMaps ? uint32_t(Texture2D::kMipMaps) : 0u, 1, -1, nullptr))
        return texture;
    texture->SetColorSpaceNoApply(sRGB ? kSRGB : 0);
    texture->GetSettingsForWrite().m_WrapMode = wrapMode;
    if (filterMode >= 0)
    {
        // Point-filtered textures carry their sampler settings before the pixels go up.
        texture->GetSettingsForWrite().m_FilterMode = filterMode;
        texture->ApplySettings();
    }
    Fill(*texture, fill);
    // Fill writes level 0 only, so a texture with mipmaps needs the update that handles the lower
    // levels too.
    if (mipMaps)
        texture->UpdateImageDataAndMips();
    else
        texture->UpdateImageData();
    return texture;
}

// The direction a cube texel looks along, for fills that need it.
using CubeFill = std::function<void(uint8_t* pixel, int32_t face, int32_t x, int32_t y)>;

// Writes the faces through image views, so each row pointer comes from the view and not from a
// packed layout. A face without a view is skipped and the others are still filled.
Cubemap* CreateBuiltinCubemap(const char* name, int32_t size, TextureFormat format, const CubeFill& fill, bool sRGB)
{
    Cubemap* cube = MakeObject<Cubemap>(name);
    if (!cube->InitTexture(size, size, format, 0, Cubemap::kFaceCount, -1, nullptr))
        return cube;
    cube->SetColorSpaceNoApply(sRGB ? kSRGB : 0);
    const int32_t bpp = GetBytesPerPixel(format);
    for (int32_t face = 0; face < Cubemap::kFaceCount; ++face)
    {
        ImageRef image;
        if (!cube->GetImageReference(image, face, 0))
            continue;
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                fill(image.GetRowPtr(y) + size_t(x) * bpp, face, x, y);
    }
    // Apply comes after all faces are written, so that it works on finished pixels.
    cube->Apply(false, false);
    cube->SetWrapMode(kWrapClamp);
    cube->ApplySettings();
    return cube;
}

// voxels must hold at least GetDataSize() bytes in the volume's own layout, slice after slice: 4
// bytes for the 1 x 1 x 1 RGBA32 volume, 256 for the 4 x 4 x 16 Alpha8 one.
Texture3D* CreateBuiltinTexture3D(const char* name, int32_t width, int32_t height, int32_t depth,
                                  TextureFormat format, const uint8_t* voxels, bool sRGB, int32_t filterMode = -1)
{
    Texture3D* volume = MakeObject<Texture3D>(name);
    if (!volume->Init(width, height, depth, format, false))
        return volume;
    volume->SetColorSpaceNoApply(sRGB ? kSRGB : 0);
    if (filterMode >= 0)
    {
        volume->GetSettingsForWrite().m_FilterMode = filterMode;
        volume->ApplySettings();
    }
    std::memcpy(const_cast<uint8_t*>(volume->GetPixelData()), voxels, volume->GetDataSize());
    volume->Apply(false);
    return volume;
}

// Writes four bytes per pixel, so it fits only 4-byte formats. The colour is captured by value
// because the lambda outlives this call.
PixelFill SolidRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return [=](uint8_t* p, TextureFormat, int32_t, int32_t, int32_t, int32_t) {
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    };
}

// The standard sRGB transfer curve, linear near black and a power curve above, with the ends
// pinned to 0 and 1. For example, 0.5 encodes to about 0.735.
float SRGBEncode(float v)
{
    if (v <= 0.0f)
        return 0.0f;
    if (v <= 0.0031308f)
        return v * 12.92f;
    if (v < 1.0f)
        return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    return 1.0f;
}

// 16 stacked 4 x 4 dither patterns: pattern i sets texel j where t[j] < i,
// pattern 15 - i where t[j] >= i.
std::vector<uint8_t> MakeDitherPatterns()
{
    // The values 0 to 7 appear once each and the eight 9s lie above every i. Pattern 3 thus sets
    // the three texels with thresholds 0, 1 and 2, while pattern 12, its complement, sets the
    // other thirteen. From pattern 0 to 15 coverage grows from no texels to all sixteen.
    static constexpr uint8_t kThresholds[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    std::vector<uint8_t> bytes(256, 0);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 16; ++j)
        {
            bytes[i * 16 + j] = kThresholds[j] < i ? 255 : 0;
            bytes[(15 - i) * 16 + j] = kThresholds[j] >= i ? 255 : 0;
        }
    return bytes;
}

// Gives 0 for a texture that was not made, which the tables below treat as no texture.
TextureID TextureIDOf(const char* name)
{
    const Texture* texture = FindNamed(name);
    return texture != nullptr ? texture->GetTextureID() : 0;
}

// Runs after the textures exist, because it copies their current IDs into the device's values and
// nothing here refreshes them later.
void BindBuiltinProperties()
{
    if (!HasGfxDevice())
        return;
    // Built-in property index: the texture it shows.
    static constexpr const char* kBound[kBoundPropertyCount] = {
        "NuvraWhite", "NuvraBlack",         "NuvraRed",         "NuvraGrey",          "NuvraGrey",
        "NuvraGrayscaleRamp", "NuvraGrayscaleRamp", "NuvraNormalMap", "NuvraBlackCube", "NuvraBlack",
        "NuvraBlack", "NuvraBlack",         "NuvraBlack",       "NuvraBlack",         "NuvraBlack",
        "NuvraDitherMask3D", "NuvraDitherMask2D", "NuvraRandomRotation", "NuvraNHxRoughness", "NuvraBlackCube",
    };
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (int i = 0; i < kBoundPropertyCount; ++i)
    {
        const Texture* texture = FindNamed(kBound[i]);
        BuiltinTextureRecord& record = values.m_Textures[i];
        // A missing texture, such as the 3D dither mask on a device without 3D textures, gets ID 0
        // and no dimension, so the slot holds no old value.
        record.m_TextureID = texture != nullptr ? texture->GetTextureID() : 0;
        record.m_Dimension = texture != nullptr ? texture->GetDimension() : kTexDimNone;
    }
}
} // namespace

void InitializeBuiltinTextures()
{
    BuiltinState& state = GetState();
    // Without a device (tools, device-less start-ups) there is nothing to make them on.
    if (state.m_Created || !HasGfxDevice())
        return;
    // Set only once a device is present, so a call made too early does not block a later one.
    state.m_Created = true;
    // Seeded the same way at every start, so the tile never changes.
    SeedGenerator(state, 0);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The fallback loses precision, not range: StoreSingleChannel scales the same 0 to 1 value to
    // 255 instead of 65535.
    const TextureFormat singleChannel =
        caps.textureFormatSupported[kSixteenBitSingleChannel] ? kSixteenBitSingleChannel : kTexFormatAlpha8;

    // A flat normal: 127 maps to about 0 when expanded to the range -1 to 1, and blue 255 maps to
    // 1. It is data, hence no sRGB.
    CreateBuiltinTexture2D("NuvraNormalMap", 4, 4, kTexFormatRGBA32, SolidRGBA(127, 127, 255, 127), false, false);
    CreateBuiltinTexture2D("NuvraWhite", 4, 4, kTexFormatRGBA32, SolidRGBA(255, 255, 255, 255), true, false);
    CreateBuiltinTexture2D("NuvraBlack", 4, 4, kTexFormatRGBA32, SolidRGBA(0, 0, 0, 0), true, false);
    CreateBuiltinTexture2D(
        "NuvraRandomRotation", 16, 16, kTexFormatRGBA32,
        [&state](uint8_t* p, TextureFormat, int32_t, int32_t, int32_t, int32_t) {
            // The low 23 bits divided by 2^23 give a fraction below 1, so the angle covers a full
            // turn without reaching it.
            const float angle = static_cast<float>(NextRandom(state) & 0x7FFFFF) * (1.0f / 8388608.0f) * 6.2831855f;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            // Stores the rotation matrix (c, -s, s, c), moved from the range -1 to 1 into bytes.
            // Angle 0 gives 255, 128, 128, 255.
            p[0] = p[3] = QuantiseByte(c * 0.5f + 0.5f);
            p[1] = QuantiseByte(0.5f - s * 0.5f);
            p[2] = QuantiseByte(s * 0.5f + 0.5f);
        },
        false, false);
    CreateBuiltinTexture2D("NuvraRed", 4, 4, kTexFormatRGBA32, SolidRGBA(255, 0, 0, 0), true, true);
    CreateBuiltinTexture2D("NuvraGrey", 4, 4, kTexFormatRGBA32, SolidRGBA(127, 127, 127, 127), true, false);
    CreateBuiltinTexture2D(
        "NuvraGrayscaleRamp", 256, 2, kTexFormatRGBA32,
        [](uint8_t* p, TextureFormat, int32_t x, int32_t, int32_t, int32_t) {
            // The width of 256 makes x itself the byte value, from 0 to 255, in all four channels.
            p[0] = p[1] = p[2] = p[3] = static_cast<uint8_t>(x);
        },
        false, false, kWrapClamp);
    CreateBuiltinTexture2D(
        "NuvraHalo", 64, 64, kTexFormatAlpha8,
        [](uint8_t* p, TextureFormat, int32_t x, int32_t y, int32_t w, int32_t h) {
            const float hx = static_cast<float>(w >> 1);
            const float hy = static_cast<float>(h >> 1);
            // The half texel centres the disc between texels 31 and 32, which get -0.5/32 and
            // +0.5/32, so the image is symmetric.
            const float fx = (static_cast<float>(x) - hx + 0.5f) / hx;
            const float fy = (static_cast<float>(y) - hy + 0.5f) / hy;
            const float g = fx * fx + fy * fy;
            // g is the squared distance from the centre, so brightness falls from 255 to 0 at
            // radius 1 without a square root. Corners lie outside the disc and are set to 0 first,
            // as a negative value must not reach the cast.
            p[0] = g > 1.0f ? 0 : static_cast<uint8_t>(std::floor((1.0f - g) * 255.0f + 0.5f));
        },
        false, false, kWrapClamp);
    CreateBuiltinTexture2D(
        "NuvraAttenuation", 1024, 1, singleChannel,
        [](uint8_t* p, TextureFormat format, int32_t x, int32_t, int32_t, int32_t) {
            // Up to this point the plain falloff 1 / (1 + 25d) applies: 1 at x = 0, about 0.074 at
            // x = 512. Beyond it a linear factor pulls the curve to 0 at d = 1, so it ends without
            // a visible step. At x = 768 the factor is about 0.69.
            constexpr float kFadeStart = 0.64000005f;
            const float d = static_cast<float>(x) / 1024.0f;
            const float a = 1.0f / (1.0f + 25.0f * d);
            float v = a;
            if (d > 1.0f)
                v = 0.0f;
            else if (d >= kFadeStart)
                v = a * (1.0f - (d - kFadeStart) / 0.35999995f);
            StoreSingleChannel(p, format, v);
        },
        false, false, kWrapClamp);
    CreateBuiltinCubemap(
        "NuvraBlackCube", 1, kTexFormatRGBA32, [](uint8_t* p, int32_t, int32_t, int32_t) { std::memset(p, 0, 4); },
        true);
    CreateBuiltinTexture2D("NuvraDefault2D", 16, 16, kTexFormatRGBA32, SolidRGBA(128, 128, 128, 128), true, false);
    const uint8_t grey[4] = {128, 128, 128, 128};
    // When this is skipped, the lookup by name below yields 0 for the 3D default.
    if (caps.has3DTextures)
        CreateBuiltinTexture3D("NuvraDefault3D", 1, 1, 1, kTexFormatRGBA32, grey, true);
    CreateBuiltinCubemap(
        "NuvraDefaultCube", 1, kTexFormatRGBA32,
        [](uint8_t* p, int32_t, int32_t, int32_t) { std::memset(p, 128, 4); }, true);

    // Both dither textures are built from these 256 bytes, so they hold the same patterns. The
    // vector has to live until both calls are done, since the fill refers to it.
    const std::vector<uint8_t> dither = MakeDitherPatterns();
    // The 16 patterns are stacked downwards, four rows each: x = 2, y = 13 reads byte 54, which is
    // texel 6 of pattern 3. Point filtering keeps the mask at 0 or 255.
    CreateBuiltinTexture2D(
        "NuvraDitherMask2D", 4, 64, kTexFormatAlpha8,
        [&dither](uint8_t* p, TextureFormat, int32_t x, int32_t y, int32_t, int32_t) { p[0] = dither[y * 4 + x]; },
        false, false, 0, kFilterPoint);
    if (caps.has3DTextures)
        CreateBuiltinTexture3D("NuvraDitherMask3D", 4, 4, 16, kTexFormatAlpha8, dither.data(), false, kFilterPoint);

    CreateBuiltinTexture2D(
        "NuvraNHxRoughness", 256, 64, singleChannel,
        [](uint8_t* p, TextureFormat format, int32_t x, int32_t y, int32_t, int32_t) {
            // The fourth root puts most columns close to nh = 1, where a narrow highlight changes
            // fastest.
            const float nh = std::pow(static_cast<float>(x) / 255.0f, 0.25f);
            // Dividing by 63.5 keeps r below 1, at about 0.992 in the last row.
            const float r = static_cast<float>(y) / 63.5f;
            // The logarithm's argument runs from 0.998 down to about 0.038. It stays below 1, so l
            // is negative but finite, and squaring removes the sign. The exponent n falls from
            // about 3 million in row 0 to about 1.1 in the last row.
            const float l = 10.0f / std::log2((1.0f - r) * 0.968f + 0.03f);
            const float n = l * l * 0.25f;
            // A normalised Blinn-Phong lobe, scaled down to fit the texture. Small roughness still
            // exceeds 1 at nh = 1, hence the clamp before encoding.
            float v = (n + 2.0f) / 6.2831855f * std::pow(nh, n) / 445.72195f;
            v = SRGBEncode(std::clamp(v, 0.0f, 1.0f));
            // Fades the last column out towards zero roughness, where the highlight would
            // otherwise stay at full strength. Row 0 becomes 0, row 1 keeps about 0.31 of its
            // value, and rows from 4 on are unchanged.
            if (x == 255 && r <= 0.05f)
                v *= r / 0.05f;
            StoreSingleChannel(p, format, v);
        },
        false, false, kWrapClamp);

    state.m_DefaultTextures[kTexDimNone] = 0;
    state.m_DefaultTextures[kTexDim1D] = 0;
    state.m_DefaultTextures[kTexDim2D] = TextureIDOf("NuvraDefault2D");
    state.m_DefaultTextures[kTexDim3D] = TextureIDOf("NuvraDefault3D");
    state.m_DefaultTextures[kTexDimCube] = TextureIDOf("NuvraDefaultCube");
    // The environments are taken before "any" has its texture.
    for (int32_t dimension = 0; dimension < kDefaultTexEnvCount; ++dimension)
        state.m_DefaultTexEnvs[dimension] = {state.m_DefaultTextures[dimension],
                                             static_cast<TextureDimension>(dimension)};
    // GetDefaultTextureID therefore answers the 2D default for "any", while the environment of
    // that dimension keeps texture ID 0.
    state.m_DefaultTextures[kTexDimAny] = state.m_DefaultTextures[kTexDim2D];
    BindBuiltinProperties();
}

void CleanupBuiltinTextures()
{
    BuiltinState& state = GetState();
    if (HasGfxDevice())
    {
        // The slots are emptied before the textures go, so the device's values do not keep IDs of
        // destroyed textures.
        BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        for (int i = 0; i < kBoundPropertyCount; ++i)
            values.m_Textures[i] = BuiltinTextureRecord();
    }
    // Destroys in reverse order of creation. The lookup skips textures that something else has
    // already destroyed.
    for (auto it = state.m_Textures.rbegin(); it != state.m_Textures.rend(); ++it)
        if (Object* texture = FindInObjectIDMap(it->second))
            DestroySingleObject(texture);
    // Clears the list, the default tables and m_Created together, so getters return null or 0 and
    // a new initialisation starts from the beginning.
    state = BuiltinState();
}

Texture2D* GetWhiteTexture()
{
    // The cast is not checked at run time: the name must be one that was created as a Texture2D.
    // The getters below follow the same rule for their own types.
    return static_cast<Texture2D*>(FindNamed("NuvraWhite"));
}
Texture2D* GetBlackTexture()
{
    return static_cast<Texture2D*>(FindNamed("NuvraBlack"));
}
Texture2D* GetAttenuationTexture()
{
    return static_cast<Texture2D*>(FindNamed("NuvraAttenuation"));
}
Texture2D* GetHaloTexture()
{
    return static_cast<Texture2D*>(FindNamed("NuvraHalo"));
}
Cubemap* GetBlackCubeTexture()
{
    return static_cast<Cubemap*>(FindNamed("NuvraBlackCube"));
}
TextureID GetBlackTextureID()
{
    return TextureIDOf("NuvraBlack");
}
TextureID GetBlackCubeTextureID()
{
    return TextureIDOf("NuvraBlackCube");
}

TextureID GetDefaultTextureID(TextureDimension dimension)
{
    // The dimension is used as an array index, so values outside 0 to 5 are answered with 0.
    if (dimension < 0 || dimension >= kDefaultTexEnvCount)
        return 0;
    return GetState().m_DefaultTextures[dimension];
}

const BuiltinTexEnv& GetDefaultTexEnv(TextureDimension dimension)
{
    // Out-of-range dimensions share this default-constructed environment, so the returned
    // reference is valid in either case. In-range results refer to the static state, whose
    // contents change on initialisation and clean-up.
    static const BuiltinTexEnv kNone;
    if (dimension < 0 || dimension >= kDefaultTexEnvCount)
        return kNone;
    return GetState().m_DefaultTexEnvs[dimension];
}

Texture* GetBuiltinTextureNamed(const char* name)
{
    return FindNamed(name);
}
} // namespace Nuvra
