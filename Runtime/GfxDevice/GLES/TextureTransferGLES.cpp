/*
 * Moves pixel data between CPU memory, textures, render surfaces and framebuffers through
 * GLInterfaceGLES. Uploads pick a format the device takes, decode or convert the source where it
 * differs, and pass the levels on with a row of the format translation table. Surface creation
 * finds such a row too, stores it in the surface and allocates storage from it, while
 * NativeTextureMap links engine texture ids to GL names. Resolves, grabs and readbacks start from
 * the framebuffer currently bound for drawing or from the target set of FramebufferManagerGLES, so
 * they must run while that target is bound, and they put back bindings that later drawing relies
 * on.
 */
#include "Runtime/GfxDevice/GLES/TextureTransferGLES.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
// The range test comes first, so a format outside the table counts as unsupported instead of
// indexing past the end of textureFormatSupported.
bool Supported(const GraphicsCaps& caps, TextureFormat format)
{
    return format >= 0 && format < kTextureFormatCount && caps.textureFormatSupported[format];
}

// Decodes every level (and face) of compressed data the device cannot sample
// into RGBA32 laid out the same way. A level without a decoder fails the
// whole upload, so the texture never receives undefined pixels.
bool DecompressLevels(TextureFormat format, int32_t dimension, const uint8_t* data, int32_t width, int32_t height,
                      int32_t depth, int32_t mipCount, std::vector<uint8_t>& decoded)
{
    // Compressed volume data has no decoder.
    if (depth > 1 || dimension == kTexDim3D || data == nullptr)
        return false;
    const int32_t faces = dimension == kTexDimCube ? 6 : 1;
    const int32_t levels = std::max(mipCount, 1);
    // Bytes of one face's RGBA32 mip chain. An 8x8 image with 4 levels has 64 + 16 + 4 + 1 = 85
    // pixels, so 340 bytes, and a cube of that size needs 2040.
    size_t total = 0;
    for (int32_t level = 0; level < levels; ++level)
        total += size_t(std::max(width >> level, 1)) * size_t(std::max(height >> level, 1)) * 4;
    // The buffer gets its full size before decoding starts, because out points into it and a later
    // resize could move the memory.
    decoded.resize(total * size_t(faces));
    const uint8_t* source = data;
    uint8_t* out = decoded.data();
    for (int32_t face = 0; face < faces; ++face)
        for (int32_t level = 0; level < levels; ++level)
        {
            const int32_t w = std::max(width >> level, 1);
            const int32_t h = std::max(height >> level, 1);
            const size_t sourceSize = CalculateImageSize(w, h, format);
            // A failure leaves decoded partly filled. Both callers then return without uploading
            // and drop the buffer.
            if (!DecompressImage(format, w, h, source, sourceSize, w, h, out))
                return false;
            // The two pointers advance at different rates: source by the compressed size of the
            // level, out by four bytes per pixel. Both follow the same order, the levels of one
            // face and then the next face, which is also the order UploadTextureGLES reads.
            source += sourceSize;
            out += size_t(w) * size_t(h) * 4;
        }
    return true;
}
} // namespace

// Returns the format the pixels are stored in on the GPU, which may differ from the one they
// arrive in. The result 0 means that the device cannot sample this compressed format, and callers
// answer it by decoding to RGBA32. When the result differs from the input, callers convert the
// pixels with BlitImage.
TextureFormat ChooseUploadFormatGLES(TextureFormat format, const GraphicsCaps& caps, int32_t apiLevel)
{
    if (IsCompressedFormat(format))
        return Supported(caps, format) ? format : 0;
    switch (format)
    {
    case kTexFormatAlpha8:
        // Desktop levels have no alpha-only format and no swizzle capability
        // is detected for them.
        return apiLevel > 4 ? kTexFormatRGBA32 : format;
    // Alpha-first layouts have no matching GL client layout, so the channels are reordered on the
    // CPU to put alpha last.
    case kTexFormatARGB4444:
        return kTexFormatRGBA4444;
    case kTexFormatARGB32:
        return kTexFormatRGBA32;
    case kTexFormatARGBFloat:
        if (Supported(caps, format))
            return format;
        // The last resort stores 8 bits per channel, so values outside 0 to 1 and float precision
        // are lost on devices without either float format.
        return Supported(caps, kTexFormatRGBAFloat) ? kTexFormatRGBAFloat : kTexFormatRGBA32;
    case kTexFormatBGR24:
        return kTexFormatRGB24;
    case kTexFormatBGRA32:
        return Supported(caps, format) ? format : kTexFormatRGBA32;
    // Other uncompressed formats pass through without a look at the capability table.
    default:
        return format;
    }
}

// Uploads a whole texture and returns the number of bytes handed to GL, counted after conversion,
// or 0 when compressed data could not be decoded. The data must hold the faces one after another,
// each with its levels from largest to smallest and no padding between them.
int64_t UploadTextureGLES(GLInterfaceGLES& api, uint32_t texture, int32_t dimension, TextureFormat format,
                          const uint8_t* data, int32_t width, int32_t height, int32_t depth, int32_t mipCount,
                          bool sRGB)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const TextureFormat upload = ChooseUploadFormatGLES(format, caps, api.apiLevel);
    if (upload == 0)
    {
        PrintDecompressionWarning(format);
        std::vector<uint8_t> decoded;
        if (!DecompressLevels(format, dimension, data, width, height, depth, mipCount, decoded))
            return 0;
        // The nested call is given RGBA32, which ChooseUploadFormatGLES returns unchanged, so the
        // recursion is one level deep. The decoded buffer lives until that call returns, and the
        // byte count is that of the decoded pixels.
        return UploadTextureGLES(api, texture, dimension, kTexFormatRGBA32, decoded.data(), width, height, depth,
                                 mipCount, sRGB);
    }
    const int32_t row = api.Translation().GetTextureFormatRow(upload, sRGB);
    const GLESFormatDesc& desc = api.Translation().GetFormatDesc(row);
    const int32_t levels = std::max(mipCount, 1);
    // Immutable storage is created for the full level count at once, and this has to happen before
    // the first level is uploaded into it.
    if ((desc.flags & kGLESFormatImmutable) != 0)
        api.AllocateTextureStorage(texture, dimension, row, levels, width, height, depth);
    // Formats stored in other channels (alpha in red, say) sample through
    // their row's swizzle; OpenGL ES 3 has swizzles.
    const bool swizzled = upload == kTexFormatAlpha8 || upload == kTexFormatBGR24 ||
                          upload == kTexFormatAlphaLum16 || upload == kTexFormatBGRA32;
    if (swizzled && api.apiLevel >= 2 && api.apiLevel <= 4)
    {
        // A swizzle is state of the texture object and is set through a binding, so the active
        // unit's texture is remembered here and bound again afterwards.
        const int32_t unit = api.GetActiveTextureUnit();
        const uint32_t previous = api.GetBoundTexture(unit);
        const int32_t previousDimension = api.GetBoundTextureDimension(unit);
        api.BindTexture(texture, dimension);
        api.SetTextureSwizzle(dimension, static_cast<int32_t>(desc.layout));
        // kGLESStale is a marker in the cached bindings and not a texture name, so it is replaced
        // by 0, which leaves the unit without a texture.
        api.BindTexture(previous == kGLESStale ? 0 : previous, previousDimension);
    }

    // One conversion buffer for the largest mip, in whole blocks.
    std::vector<uint8_t> converted;
    const bool convert = upload != format;
    if (convert)
    {
        const int32_t block = GetFormatBlockSize(upload);
        // Level 0 is at least as large as the levels after it in width, height and depth, so one
        // allocation serves the whole loop and each level overwrites it from the start. A 256x256
        // ARGB32 image with depth 1 takes 262144 bytes.
        converted.resize(
            static_cast<size_t>(CalculateImageSize(std::max(width, block), std::max(height, block), upload)) *
            static_cast<size_t>(std::max(depth, 1)));
    }

    const int32_t faces = dimension == kTexDimCube ? 6 : 1;
    const uint8_t* source = data;
    int64_t uploaded = 0;
    for (int32_t face = 0; face < faces; ++face)
    {
        for (int32_t level = 0; level < levels; ++level)
        {
            const int32_t w = std::max(width >> level, 1);
            const int32_t h = std::max(height >> level, 1);
            // Depth halves along with width and height, as in a GL volume texture: 16x16x4 is
            // followed by 8x8x2 and 4x4x1. With a depth of 1 it stays at 1.
            const int32_t d = std::max(depth >> level, 1);
            const auto sourceSize = static_cast<int64_t>(CalculateImageSize(w, h, format)) * d;
            const uint8_t* pixels = source;
            int64_t size = sourceSize;
            if (convert)
            {
                const int32_t sourceRow = GetRowBytes(w, format);
                const int32_t uploadRow = GetRowBytes(w, upload);
                // BlitImage works on 2D images, so a volume level is converted slice by slice,
                // with source and target offsets computed from their own row sizes.
                for (int32_t slice = 0; slice < d; ++slice)
                {
                    // ImageRef takes a mutable pointer, hence the cast. The image serves purely as
                    // the source of the blit.
                    const ImageRef from(w, h, sourceRow, format,
                                        const_cast<uint8_t*>(source) +
                                            static_cast<size_t>(slice) * sourceRow * h);
                    ImageRef to(w, h, uploadRow, upload,
                                converted.data() + static_cast<size_t>(slice) * uploadRow * h);
                    BlitImage(from, to, 0);
                }
                pixels = converted.data();
                size = static_cast<int64_t>(CalculateImageSize(w, h, upload)) * d;
            }
            // The face index matters for cube maps alone; other dimensions pass -1.
            api.UploadTextureImage(texture, dimension, dimension == kTexDimCube ? face : -1, row, level, w, h,
                                   d, static_cast<int32_t>(size), pixels);
            uploaded += size;
            // The step uses the size in the source format, not the uploaded size. When Alpha8 is
            // widened to RGBA32, a 64x64 level uploads 16384 bytes but moves the source on by
            // 4096.
            source += sourceSize;
        }
    }
    return uploaded;
}

namespace
{
// New storage holds whatever memory the driver handed over; a pass that
// reads a target before writing it (the pool lends such targets) would
// show what earlier use of the device left there. Level 0 starts at zero:
// black, transparent, and 0 in float and integer formats alike.
void ClearNewColorTexture(GLInterfaceGLES& api, uint32_t texture, const RenderSurfaceGLES& surface, int32_t row)
{
    const GLESFormatDesc& desc = api.Translation().GetFormatDesc(row);
    // These surfaces keep their initial contents: compressed or zero-sized rows have no plain
    // per-pixel size to fill, GL accepts no image upload into a multisampled texture, and other
    // dimensions are not handled by the loop below.
    if ((desc.flags & kGLESFormatCompressed) != 0 || desc.size == 0 ||
        (surface.dimension != kTexDim2D && surface.dimension != kTexDimCube) || surface.samples > 1)
        return;
    // Tightly packed size of one face. At 1920x1080 with 4 bytes per pixel this is a temporary
    // allocation of 8294400 bytes for every surface created.
    const size_t size = static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height) * desc.size;
    const std::vector<uint8_t> zeros(size, 0);
    const int32_t faces = surface.dimension == kTexDimCube ? 6 : 1;
    for (int32_t face = 0; face < faces; ++face)
        api.UploadTextureImage(texture, surface.dimension, surface.dimension == kTexDimCube ? face : -1, row, 0,
                               surface.width, surface.height, 1, static_cast<int32_t>(size), zeros.data());
}
} // namespace

// Gives a colour surface its format row, its sample count and then its storage, either a
// renderbuffer or a texture depending on textureID. Returns false just for a format without a row,
// in which case the surface is left unchanged.
bool CreateColorSurfaceGLES(GLInterfaceGLES& api, RenderSurfaceGLES& surface, int32_t renderTextureFormat,
                            bool sRGB, bool mipmaps)
{
    // A format without a row would index the format table with -1.
    const int32_t row = renderTextureFormat >= 0 && renderTextureFormat < kRenderTextureFormatCount
                            ? api.Translation().GetRenderTextureFormatRow(renderTextureFormat, sRGB)
                            : -1;
    if (row < 0)
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Row and sample count are written before the storage test, so a surface without storage of
    // its own still describes its format.
    surface.formatRow = row;
    // With a device limit of 4, a request for 8 samples becomes 4 and a request for 0 becomes 1.
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when the
    // bounds cross.
    surface.samples = std::clamp(surface.samples, 1, std::max(caps.maxSamples, 1));
    if (!surface.HasStorage())
        return true;
    if (surface.textureID == 0)
    {
        // A renderbuffer that still exists is kept, so a repeated call does not create a second
        // one and lose the first name.
        if (surface.renderbuffer == 0 || surface.renderbuffer == kGLESStale)
            surface.renderbuffer =
                api.CreateRenderbuffer(surface.samples, row, surface.width, surface.height);
        return true;
    }
    auto texture =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(surface.textureID)));
    // The first use of this texture id creates the GL name and registers it, so later lookups of
    // the same id find the same texture.
    if (texture == 0)
    {
        texture = api.CreateTextureName();
        NativeTextureMap::Register(surface.textureID,
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(texture)));
    }
    // With mipmaps the storage gets the full chain down to 1x1, for example 9 levels for 256x256.
    // The levels below 0 are allocated here but not filled.
    const int32_t mips =
        mipmaps ? static_cast<int32_t>(CalculateMipMapCount3D(surface.width, surface.height, 1)) : 1;
    api.AllocateTextureStorage(texture, surface.dimension, row, mips, surface.width, surface.height, 1);
    // This has to follow the allocation, because the zeros are written into storage that must
    // already exist.
    ClearNewColorTexture(api, texture, surface, row);
    return true;
}

// Depth counterpart of CreateColorSurfaceGLES. It follows the same steps, but it may add a
// separate stencil renderbuffer or set up shadow comparison, allocates a single level, and does
// not clear the new storage.
bool CreateDepthSurfaceGLES(GLInterfaceGLES& api, RenderSurfaceGLES& surface, int32_t depthFormat,
                            bool shadowMap)
{
    const int32_t row =
        depthFormat > 0 && depthFormat < kGLESDepthFormatCount ? api.Translation().GetDepthFormatRow(depthFormat) : -1;
    // Unlike the colour path, row 0 is refused as well, so a depth surface that is created has a
    // positive formatRow.
    if (row <= 0)
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    surface.formatRow = row;
    surface.isColor = 0;
    surface.samples = std::clamp(surface.samples, 1, std::max(caps.maxSamples, 1));
    if (!surface.HasStorage())
        return true;
    auto missing = [](uint32_t name) { return name == 0 || name == kGLESStale; };
    if (surface.textureID == 0)
    {
        if (missing(surface.renderbuffer))
            surface.renderbuffer = api.CreateRenderbuffer(surface.samples, row, surface.width, surface.height);
        constexpr uint32_t kDepthStencil = kGLESFormatDepth | kGLESFormatStencil;
        // Both bits must be set. A row with depth alone gives a masked value different from
        // kDepthStencil and needs no stencil buffer.
        const bool packedRow = (api.Translation().GetFormatDesc(row).flags & kDepthStencil) == kDepthStencil;
        // On a device without packed depth-stencil the stencil part gets its own renderbuffer. It
        // shares the size and sample count of the depth buffer, because attachments of one
        // framebuffer must agree in their sample count.
        if (caps.hasDepthTextures && !caps.hasPackedDepthStencil && packedRow &&
            missing(surface.stencilRenderbuffer))
        {
            constexpr int32_t kStencilRow = 31;
            surface.stencilRenderbuffer =
                api.CreateRenderbuffer(surface.samples, kStencilRow, surface.width, surface.height);
        }
        return true;
    }
    auto texture =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(surface.textureID)));
    if (texture == 0)
    {
        texture = api.CreateTextureName();
        NativeTextureMap::Register(surface.textureID,
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(texture)));
    }
    api.AllocateTextureStorage(texture, surface.dimension, row, 1, surface.width, surface.height, 1);
    if (shadowMap && (surface.samples <= 1 || caps.hasMultisampleTextures))
    {
        // Texture parameters apply to whatever is bound, so the current binding is saved here and
        // restored after the two calls, with a stale marker turned into 0.
        const int32_t unit = api.GetActiveTextureUnit();
        const uint32_t previous = api.GetBoundTexture(unit);
        const int32_t previousDimension = api.GetBoundTextureDimension(unit);
        api.BindTexture(texture, surface.dimension);
        const GLenum target = surface.dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        // With this mode a shadow sampler returns the result of a comparison instead of the stored
        // depth. Under GL_LEQUAL a reference of 0.4 against a stored 0.5 passes and gives 1, while
        // 0.6 gives 0.
        GLES_CALL(api, glTexParameteri)(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        GLES_CALL(api, glTexParameteri)(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        api.BindTexture(previous == kGLESStale ? 0 : previous, previousDimension);
    }
    return true;
}

// Replaces a rectangle of one mip of a 2D texture. It allocates nothing, so the texture must
// already have storage for that mip. Width and height are those of the rectangle, and data holds
// just its pixels in tight rows. Returns false when compressed data cannot be decoded.
bool UploadTextureSubData2DGLES(GLInterfaceGLES& api, uint32_t texture, TextureFormat format,
                                const uint8_t* data, int32_t mip, int32_t x, int32_t y, int32_t width,
                                int32_t height, bool sRGB)
{
    const TextureFormat upload = ChooseUploadFormatGLES(format, GetGraphicsCaps(), api.apiLevel);
    if (upload == 0)
    {
        PrintDecompressionWarning(format);
        std::vector<uint8_t> decoded;
        // The rectangle is decoded as if it were a complete 2D image with one level. The RGBA32
        // result then goes through this function once more and takes the direct path.
        if (!DecompressLevels(format, kTexDim2D, data, width, height, 1, 1, decoded))
            return false;
        return UploadTextureSubData2DGLES(api, texture, kTexFormatRGBA32, decoded.data(), mip, x, y, width, height,
                                          sRGB);
    }
    const int32_t row = api.Translation().GetTextureFormatRow(upload, sRGB);
    const uint8_t* pixels = data;
    std::vector<uint8_t> converted;
    if (upload != format)
    {
        // The buffer covers the rectangle and not the whole mip, and it must stay alive until the
        // upload below has read it through pixels.
        converted.resize(CalculateImageSize(width, height, upload));
        const ImageRef from(width, height, GetRowBytes(width, format), format, const_cast<uint8_t*>(data));
        ImageRef to(width, height, GetRowBytes(width, upload), upload, converted.data());
        BlitImage(from, to, 0);
        pixels = converted.data();
    }
    api.UploadTextureSubImage(texture, kTexDim2D, row, mip, x, y, 0, width, height, 1,
                              static_cast<int32_t>(CalculateImageSize(width, height, upload)), pixels);
    return true;
}

// Resolves a multisampled colour surface into another surface. Without multisampled renderbuffers
// it returns at once and leaves the destination as it was.
void ResolveColorSurfaceGLES(GLInterfaceGLES& api, FramebufferManagerGLES& targets, RenderSurfaceGLES& source,
                             RenderSurfaceGLES& destination)
{
    if (!GetGraphicsCaps().hasMultisampleRenderbuffers)
        return;
    // The source's contents were just taken as meaningful: a discard planned
    // for leaving its target no longer holds.
    const TargetSetGLES& current = targets.GetCurrentSet();
    // Looks for the source among the colour targets being drawn to; the loop stops at the first
    // match and -1 means that it is not attached.
    int32_t attachment = -1;
    for (int32_t i = 0; i < current.colorCount && attachment < 0; ++i)
        if (current.colors[i] == &source)
            attachment = i;
    if (attachment >= 0)
        source.discardOnLeave = 0;
    // A source that is attached now is read through the bound framebuffer at its own attachment.
    // Otherwise the manager supplies a framebuffer for that surface, where it is attachment 0.
    const uint32_t from =
        attachment >= 0 ? targets.GetBoundFramebuffer() : targets.GetSurfaceFramebuffer(&source);
    const uint32_t to = targets.GetSurfaceFramebuffer(&destination);
    if (api.apiLevel == 1 && api.m_Functions.glResolveMultisampleFramebufferAPPLE != nullptr &&
        api.QueryExtension("GL_APPLE_framebuffer_multisample"))
    {
        // OpenGL ES 2.0 resolves the whole read framebuffer into the draw one.
        api.BindFramebuffer(1, from);
        // Index 1 selects the read binding and 0 the draw binding. The resolve call takes no
        // arguments and works on these two alone, so both must be set before it.
        api.BindFramebuffer(0, to);
        GLES_CALL(api, glResolveMultisampleFramebufferAPPLE)();
    }
    else
    {
        // Colour attachments are numbered upwards from this value, so a source at attachment 2 is
        // read as 5, and a source that is not attached falls back to attachment 0.
        constexpr int32_t kReadColorAttachment0 = 3;
        api.BlitWholeFramebuffer(from, kReadColorAttachment0 + std::max(attachment, 0), to, destination.width,
                                 destination.height, 0);
    }
    // The resolve replaced the draw binding, so the manager's framebuffer is bound again before
    // drawing goes on.
    api.BindFramebuffer(0, targets.GetBoundFramebuffer());
}

// Copies the depth of the framebuffer now bound for drawing into a depth texture. Without blit
// support nothing is copied and the texture keeps its old contents.
void ResolveDepthIntoTextureGLES(GLInterfaceGLES& api, FramebufferManagerGLES& targets,
                                 RenderSurfaceGLES& destination)
{
    if (!GetGraphicsCaps().hasBlitFramebuffer)
        return;
    const uint32_t source = api.GetBoundFramebuffer(0);
    const uint32_t target = targets.GetDepthFramebuffer(&destination);
    // One rectangle serves as source and destination, because a depth blit from a multisampled
    // framebuffer may not scale or shift in OpenGL ES. The source should therefore cover at least
    // the size of the destination.
    const RectInt whole{0, 0, destination.width, destination.height};
    constexpr int32_t kDepthMask = 1;
    api.BlitFramebuffer(source, 1, target, 0, whole, whole, kDepthMask);
    targets.MarkDepthForReload();
}

namespace
{
// Colour channels as bits: 1 red, 2 green, 4 blue, 8 alpha; 0 for formats
// without a channel class.
uint32_t ChannelClass(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return 8;
    case kTexFormatRGB24:
    case kTexFormatRGB565:
    case kTexFormatBGR24:
    case kTexFormatRGBFloat:
        return 7;
    case kTexFormatARGB4444:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatARGBFloat:
    case kTexFormatRGBA4444:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        return 15;
    case kTexFormatRHalf:
    case kTexFormatRFloat:
        return 1;
    case kTexFormatRGHalf:
    case kTexFormatRGFloat:
        return 3;
    // Formats not listed, such as kTexFormatAlphaLum16, get 0, and ChannelsCover then refuses them
    // even when source and destination are the same.
    default:
        return 0;
    }
}

// The source has every channel the destination has.
bool ChannelsCover(TextureFormat source, TextureFormat destination)
{
    const uint32_t from = ChannelClass(source);
    const uint32_t to = ChannelClass(destination);
    // The last term finds channels the destination needs and the source lacks. RGBA32 into RGB24
    // passes, as 7 & ~15 is 0; RGB24 into RGBA32 fails, as 15 & ~7 leaves 8, the alpha bit.
    return from != 0 && to != 0 && (to & ~from) == 0;
}

uint32_t FormatFlags(const GLInterfaceGLES& api, TextureFormat format)
{
    // An unknown format has no flags, so the comparisons in GrabIntoRenderTextureGLES treat it as
    // a non-integer colour format.
    if (format <= 0 || format >= kTextureFormatCount)
        return 0;
    return api.Translation().GetTextureFormatDesc(format, false).flags;
}

// A single-sample renderbuffer target a multisampled source resolves into
// when the grab cannot take the resolve directly.
struct TemporaryResolveTarget
{
    // Held by reference because the destructor deletes through it, so the interface must outlive
    // this object.
    GLInterfaceGLES& api;
    uint32_t renderbuffer = 0;
    uint32_t framebuffer = 0;

    TemporaryResolveTarget(GLInterfaceGLES& interface, int32_t row, int32_t width, int32_t height) : api(interface)
    {
        renderbuffer = api.CreateRenderbuffer(1, row, width, height);
        framebuffer = api.CreateFramebuffer();
        // Attaching needs the new framebuffer bound for drawing. The earlier draw binding is
        // restored at once, so creating the target does not redirect the caller's drawing.
        const uint32_t previous = api.GetBoundFramebuffer(0);
        api.BindFramebuffer(0, framebuffer);
        GLES_CALL(api, glFramebufferRenderbuffer)
        (GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        api.BindFramebuffer(0, previous);
    }
    ~TemporaryResolveTarget()
    {
        // The framebuffer goes first, so the renderbuffer is no longer attached to anything when
        // it is deleted. Callers restore their own bindings before this runs, since GL resets a
        // binding to 0 when the bound framebuffer is deleted.
        api.DeleteFramebuffer(framebuffer, 0);
        api.DeleteRenderbuffer(renderbuffer);
    }
    // A copy would own the same two GL names and delete them a second time.
    TemporaryResolveTarget(const TemporaryResolveTarget&) = delete;
    TemporaryResolveTarget& operator=(const TemporaryResolveTarget&) = delete;
};
} // namespace

// Copies a rectangle of the current draw framebuffer to the origin of a render texture. A null
// source stands for the back buffer. The methods are tried in a fixed order: a direct resolve,
// drawing with the source as a texture, a framebuffer copy, a blit, and a CPU round trip for
// RGB24. The exits restore both framebuffer bindings.
void GrabIntoRenderTextureGLES(GLInterfaceGLES& api, FramebufferManagerGLES& targets, GfxDevice& device,
                               DeviceStateGLES& state, const RenderSurfaceGLES* source,
                               TextureFormat sourceFormat, RenderSurfaceGLES& destination,
                               TextureFormat destinationFormat, int32_t x, int32_t y, int32_t width,
                               int32_t height)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t previousRead = api.GetBoundFramebuffer(1);
    const uint32_t previousDraw = api.GetBoundFramebuffer(0);
    // The pixels come from what is being drawn to, so the draw framebuffer is also bound for
    // reading. The source surface describes its size, samples and texture.
    uint32_t readFramebuffer = previousDraw;
    const auto destinationTexture =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(destination.textureID)));
    const uint32_t destinationFramebuffer =
        targets.GetFramebuffer(FramebufferManagerGLES::MakeTargetSet(&destination, nullptr));
    api.BindFramebuffer(1, readFramebuffer);

    int32_t sourceWidth = source != nullptr ? source->width : 0;
    int32_t sourceHeight = source != nullptr ? source->height : 0;
    bool multisampled = source != nullptr && source->samples > 1;
    if (source == nullptr)
    {
        // The back buffer has no surface record, so its size is taken from the viewport, whose
        // third and fourth values are width and height. This holds as long as the viewport covers
        // the whole buffer.
        GLint viewport[4] = {};
        GLES_CALL(api, glGetIntegerv)(GL_VIEWPORT, viewport);
        sourceWidth = viewport[2];
        sourceHeight = viewport[3];
        GLint samples = 0;
        GLES_CALL(api, glGetIntegerv)(GL_SAMPLES, &samples);
        multisampled = samples > 0;
    }
    const uint32_t sourceFlags = FormatFlags(api, sourceFormat);
    const uint32_t destinationFlags = FormatFlags(api, destinationFormat);
    // XOR keeps the bits in which the two formats differ, so these flags are true when exactly one
    // side is an integer format or exactly one is a depth format.
    const bool integerMismatch = ((sourceFlags ^ destinationFlags) & kGLESFormatInteger) != 0;
    const bool depthMismatch = ((sourceFlags ^ destinationFlags) & kGLESFormatDepth) != 0;
    // An integer mismatch also takes this path on devices that can blit, even when the source has
    // a single sample.
    const bool resolve =
        caps.hasMultisampleRenderbuffers && (multisampled || (caps.hasBlitFramebuffer && integerMismatch));

    std::unique_ptr<TemporaryResolveTarget> temporary;
    if (resolve)
    {
        // A multisampled blit must not change the stored format, so a covering
        // format of another storage resolves through the temporary target too.
        const bool whole = x == 0 && y == 0 && width == sourceWidth && height == sourceHeight;
        const bool sameStorage =
            sourceFormat == destinationFormat ||
            (ChannelsCover(sourceFormat, destinationFormat) &&
             api.Translation().GetTextureFormatDesc(sourceFormat, false).internalFormat ==
                 api.Translation().GetTextureFormatDesc(destinationFormat, false).internalFormat);
        // Grabbing all of a 1280x720 source in the same storage resolves straight into the
        // destination; a smaller rectangle or another storage goes on to the temporary target.
        if (whole && sameStorage)
        {
            api.BlitWholeFramebuffer(readFramebuffer, 3, destinationFramebuffer, width, height, 0);
            api.BindFramebuffer(1, previousRead);
            api.BindFramebuffer(0, previousDraw);
            return;
        }
        // A part of a multisampled source cannot be copied straight: resolve
        // the whole source once and copy the region from the result.
        const TextureFormat rowFormat = sourceFormat > 0 && sourceFormat < kTextureFormatCount &&
                                                !IsCompressedFormat(sourceFormat)
                                            ? sourceFormat
                                            : kTexFormatRGBA32;
        // The target has the full source size, so the grab rectangle keeps its coordinates and x
        // and y need no adjustment in the branches below.
        temporary = std::make_unique<TemporaryResolveTarget>(
            api, api.Translation().GetTextureFormatRow(rowFormat, false), sourceWidth, sourceHeight);
        const RectInt all{0, 0, sourceWidth, sourceHeight};
        api.BlitFramebuffer(readFramebuffer, 3, temporary->framebuffer, 0, all, all, 0);
        // From here on the read framebuffer has one sample, which the copy and the pixel read
        // require.
        readFramebuffer = temporary->framebuffer;
        api.BindFramebuffer(1, readFramebuffer);
    }

    // A framebuffer copy cannot add channels, so the source must cover the destination. On OpenGL
    // ES levels an integer mismatch rules it out too.
    const bool copyable = !depthMismatch && !(api.apiLevel <= 4 && integerMismatch) &&
                          ChannelsCover(sourceFormat, destinationFormat);
    // The blit program samples level 0 of a 2D texture: a cube face or a
    // mip being rendered is copied out of the bound framebuffer instead.
    const bool textureSource = source != nullptr && source->textureID != 0 && temporary == nullptr &&
                               (sourceFlags & kGLESFormatDepth) == 0 && source->dimension == kTexDim2D &&
                               targets.GetCurrentSet().mipLevel == 0;
    if (textureSource)
    {
        // A colour texture is copied by drawing it into the destination: a
        // draw converts between any two colour formats, which a framebuffer
        // copy does not.
        api.BindFramebuffer(1, destinationFramebuffer);
        api.BindFramebuffer(0, destinationFramebuffer);
        // The source size is passed along with the pixel rectangle, and the result lands at the
        // destination's origin whatever x and y are.
        targets.GetBlitProgram(device).DrawRect(api, device, state, source->width, source->height,
                                                source->textureID, RectInt{x, y, width, height},
                                                RectInt{0, 0, width, height});
    }
    else if (copyable)
    {
        // The copy writes into the texture bound at this unit and reads from the read framebuffer,
        // so both must be set by now.
        api.BindTextureAtUnit(0, destinationTexture, kTexDim2D);
        GLES_CALL(api, glCopyTexSubImage2D)(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    }
    else if (caps.hasBlitFramebuffer && !depthMismatch)
    {
        // A blit converts between formats a copy cannot.
        api.BlitFramebuffer(readFramebuffer, 3, destinationFramebuffer, 0, RectInt{x, y, width, height},
                            RectInt{0, 0, width, height}, 0);
    }
    else if (destinationFormat == kTexFormatRGB24)
    {
        // Reads RGBA bytes, which GL hands out for normalized colour targets, drops the alpha on
        // the CPU and uploads the result. This makes the CPU wait for the GPU.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        GLES_CALL(api, glPixelStorei)(GL_PACK_ALIGNMENT, 1);
        GLES_CALL(api, glReadPixels)(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        const ImageRef from(width, height, width * 4, kTexFormatRGBA32, rgba.data());
        ImageRef to(width, height, width * 3, kTexFormatRGB24, rgb.data());
        BlitImage(from, to, 0);
        // Rows of RGB24 need not be multiples of four bytes: at a width of 5 a row has 15 bytes,
        // and with an alignment of 4 GL would step 16 and skew the image.
        GLES_CALL(api, glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);
        api.UploadTextureSubImage(destinationTexture, kTexDim2D,
                                  api.Translation().GetTextureFormatRow(kTexFormatRGB24, false), 0, 0, 0, 0,
                                  width, height, 1, static_cast<int32_t>(rgb.size()), rgb.data());
    }
    else
    {
        ErrorString(FormatString("Unsupported render texture format :%d", destinationFormat).c_str());
    }
    // Both bindings are restored before temporary goes out of scope, so its framebuffer is no
    // longer bound when the destructor deletes it.
    api.BindFramebuffer(1, previousRead);
    api.BindFramebuffer(0, previousDraw);
}

namespace
{
// The GL format and type an image of the format is laid out in.
std::pair<GLenum, GLenum> ImageReadLayout(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return {GL_ALPHA, GL_UNSIGNED_BYTE};
    case kTexFormatRGB24:
        return {GL_RGB, GL_UNSIGNED_BYTE};
    case kTexFormatRGB565:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kTexFormatRGBAHalf:
        return {GL_RGBA, GL_HALF_FLOAT};
    case kTexFormatRGBAFloat:
        return {GL_RGBA, GL_FLOAT};
    case kTexFormatARGB32:
    case kTexFormatARGBFloat:
        // Alpha first: no GL read hands that out.
        return {GL_NONE, GL_NONE};
    // Among the formats ReadbackImageGLES lets through, this case is reached by RGBA32 alone.
    default:
        return {GL_RGBA, GL_UNSIGNED_BYTE};
    }
}
} // namespace

namespace
{
// Reads the region of the bound read framebuffer into the image at target.
void ReadRegionInto(GLInterfaceGLES& api, ImageRef& image, uint8_t* target, int32_t x, int32_t y,
                    int32_t width, int32_t height)
{
    const TextureFormat format = image.GetFormat();
    // The image's own layout when the implementation prefers to hand it out
    // that way (an RGB565 target read as 5-6-5, say): read straight in.
    GLES_CALL(api, glPixelStorei)(GL_PACK_ALIGNMENT, 1);
    // glReadPixels writes packed rows here, so a direct read fits only when the region is as wide
    // as the image and the image has no row padding. A 64-pixel region in a 128-pixel image has to
    // go through the buffer.
    const bool wholeRows = width == image.GetWidth() && image.GetRowBytes() == GetRowBytes(width, format);
    GLint preferredFormat = 0, preferredType = 0;
    // The preferred pair depends on the bound read framebuffer, so the caller must have bound its
    // final source, resolved if necessary, before this query.
    GLES_CALL(api, glGetIntegerv)(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &preferredFormat);
    GLES_CALL(api, glGetIntegerv)(GL_IMPLEMENTATION_COLOR_READ_TYPE, &preferredType);
    const auto [imageFormat, imageType] = ImageReadLayout(format);
    if (wholeRows && preferredFormat != 0 && imageFormat != GL_NONE &&
        static_cast<GLenum>(preferredFormat) == imageFormat &&
        static_cast<GLenum>(preferredType) == imageType)
    {
        GLES_CALL(api, glReadPixels)(x, y, width, height, imageFormat, imageType, target);
        return;
    }

    // Otherwise GL hands back RGBA: as floats only from a float target (an
    // 8-bit target refuses a float read), else as bytes. Other layouts go
    // through a buffer and the image blitter.
    const bool floats = preferredType == GL_FLOAT || preferredType == GL_HALF_FLOAT;
    // A half-float target is read as full floats too; the blitter narrows them if the image stores
    // halves.
    const TextureFormat readFormat = floats ? kTexFormatRGBAFloat : kTexFormatRGBA32;
    if (format == readFormat && wholeRows)
    {
        GLES_CALL(api, glReadPixels)
        (x, y, width, height, GL_RGBA, floats ? GL_FLOAT : GL_UNSIGNED_BYTE, target);
        return;
    }
    const int32_t readRow = GetRowBytes(width, readFormat);
    std::vector<uint8_t> buffer(static_cast<size_t>(readRow) * height);
    GLES_CALL(api, glReadPixels)
    (x, y, width, height, GL_RGBA, floats ? GL_FLOAT : GL_UNSIGNED_BYTE, buffer.data());
    const ImageRef from(width, height, readRow, readFormat, buffer.data());
    // The row size is that of the whole image and the start is the region's first pixel, so the
    // blit skips over the pixels beside the region.
    ImageRef to(width, height, image.GetRowBytes(), format, target);
    BlitImage(from, to, 0);
}
} // namespace

// Reads a rectangle of the current draw framebuffer into an image at the given destination offset.
// Returns false, before touching GL state, for a format it does not handle or a rectangle that
// does not fit in the image.
bool ReadbackImageGLES(GLInterfaceGLES& api, ImageRef& image, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t destinationX, int32_t destinationY,
                       const RenderSurfaceGLES* source)
{
    const TextureFormat format = image.GetFormat();
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatARGBFloat:
    case kTexFormatRGB565:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        break;
    default:
        return false;
    }
    // An image 64 pixels wide with destinationX 32 and width 40 would need 72 columns, so the call
    // is refused rather than writing past the row.
    if (destinationX < 0 || destinationY < 0 || destinationX + width > image.GetWidth() ||
        destinationY + height > image.GetHeight())
        return false;

    const uint32_t previousRead = api.GetBoundFramebuffer(1);
    const uint32_t drawn = api.GetBoundFramebuffer(0);
    api.BindFramebuffer(1, drawn);
    // GL reads no pixels out of a multisampled framebuffer: the region is
    // resolved into a single-sample target first.
    bool multisampled = source != nullptr && source->samples > 1;
    // A resolve needs the same format on both sides: a back buffer with
    // alpha (the shell's are RGBA8) resolves into RGBA.
    TextureFormat backBufferFormat = kTexFormatRGB24;
    if (source == nullptr)
    {
        GLint samples = 0;
        GLES_CALL(api, glGetIntegerv)(GL_SAMPLES, &samples);
        multisampled = samples > 0;
        GLint alphaBits = 0;
        GLES_CALL(api, glGetIntegerv)(GL_ALPHA_BITS, &alphaBits);
        if (alphaBits > 0)
            backBufferFormat = kTexFormatRGBA32;
    }
    std::unique_ptr<TemporaryResolveTarget> temporary;
    if (multisampled && GetGraphicsCaps().hasMultisampleRenderbuffers)
    {
        // The row of the source surface is preferred, so the resolve sees the same format on both
        // sides. The back buffer has no row and uses the format found from its alpha bits.
        const int32_t row = source != nullptr && source->formatRow > 0
                                ? source->formatRow
                                : api.Translation().GetTextureFormatRow(backBufferFormat, false);
        // The target reaches from the origin to the far corner of the region, because a
        // multisampled blit needs equal rectangles on both sides in OpenGL ES. A 100x50 region at
        // (10, 20) gets a 110x70 target, and the later read uses the same x and y.
        temporary = std::make_unique<TemporaryResolveTarget>(api, row, x + width, y + height);
        const RectInt region{x, y, width, height};
        constexpr int32_t kReadColorAttachment0 = 3;
        api.BlitFramebuffer(drawn, kReadColorAttachment0, temporary->framebuffer, 0, region, region, 0);
        api.BindFramebuffer(1, temporary->framebuffer);
    }
    // Address of the first pixel to write. With 256-byte rows, RGBA32 and destination (2, 3) the
    // offset is 3 * 256 + 2 * 4 = 776 bytes.
    uint8_t* target = image.GetImageData() + static_cast<size_t>(destinationY) * image.GetRowBytes() +
                      static_cast<size_t>(destinationX) * GetBytesPerPixel(format);
    ReadRegionInto(api, image, target, x, y, width, height);
    // Rebinding comes before temporary is destroyed, so the deleted framebuffer is not the one
    // bound for reading.
    api.BindFramebuffer(1, previousRead);
    return true;
}

namespace
{
// Returns the GL name behind a texture id. An unknown id gets a new name that is registered at
// once, so the next call returns the same one. The map stores the name in the pointer value
// itself, which is not to be dereferenced.
uint32_t EnsureGLTexture(GLInterfaceGLES& api, TextureID texture)
{
    auto name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(texture)));
    if (name == 0)
    {
        name = api.CreateTextureName();
        NativeTextureMap::Register(texture, reinterpret_cast<void*>(static_cast<uintptr_t>(name)));
    }
    return name;
}
} // namespace

// Creates a tiled texture and returns its tile size in pixels, or {1, 1} when creation fails.
// UploadTile depends on the record stored here for tile size, format and mip count.
std::pair<int32_t, int32_t> SparseTexturesGLES::Create(GLInterfaceGLES& api, TextureID texture, int32_t width,
                                                       int32_t height, TextureFormat format, int32_t mipCount)
{
    // The old record goes first, so if creation fails below, UploadTile finds nothing and does no
    // work for this id.
    m_Records.erase(texture);
    // CreateSparseTexture receives no name and works on the bound 2D texture, so binding has to
    // come before it.
    api.BindTextureAtUnit(0, EnsureGLTexture(api, texture), kTexDim2D);
    SparseTextureGLES record;
    int32_t sparseLevels = 0;
    if (!api.CreateSparseTexture(kTexDim2D, api.Translation().GetTextureFormatRow(format, false), mipCount, width,
                                 height, record.tileWidth, record.tileHeight, sparseLevels))
        return {1, 1};
    record.width = width;
    record.height = height;
    record.format = format;
    record.mipCount = mipCount;
    m_Records[texture] = record;
    return {record.tileWidth, record.tileHeight};
}

// Returns null for an unknown id. The pointer refers to the stored record, so it must not be kept
// across a new Create for the same texture, which erases that record.
const SparseTextureGLES* SparseTexturesGLES::Find(TextureID texture) const
{
    const auto found = m_Records.find(texture);
    return found != m_Records.end() ? &found->second : nullptr;
}

// Commits the pages of one tile and fills them, or releases them when data is null. Unknown
// textures, mips out of range and tiles beyond the mip are ignored.
void SparseTexturesGLES::UploadTile(GLInterfaceGLES& api, TextureID texture, int32_t tileX, int32_t tileY,
                                    int32_t mip, const uint8_t* data)
{
    const SparseTextureGLES* record = Find(texture);
    if (record == nullptr || mip < 0 || mip >= record->mipCount)
        return;
    const uint32_t name = EnsureGLTexture(api, texture);
    api.BindTextureAtUnit(0, name, kTexDim2D);
    const int32_t x = tileX * record->tileWidth;
    const int32_t y = tileY * record->tileHeight;
    // A tile at the mip's edge covers what is left of it.
    const int32_t width = std::min(record->tileWidth, std::max(record->width >> mip, 1) - x);
    // For a mip 300 pixels high with 128-pixel tiles, tile 2 starts at 256 and keeps 44 rows,
    // while tile 3 starts at 384 and gives a negative height, which the next test rejects.
    const int32_t height = std::min(record->tileHeight, std::max(record->height >> mip, 1) - y);
    if (width <= 0 || height <= 0)
        return;
    // Pages must be committed before the upload, since writes to uncommitted pages of a sparse
    // texture are not kept.
    api.CommitTexturePages(kTexDim2D, mip, x, y, 0, width, height, 1, data != nullptr);
    if (data == nullptr)
        return;
    // The tile's rows are a whole tile wide even where the mip cuts it.
    GLES_CALL(api, glPixelStorei)(GL_UNPACK_ROW_LENGTH, record->tileWidth);
    GLES_CALL(api, glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);
    // The region is clipped to the mip, but the byte count uses the whole tile width because that
    // is how the data lies in memory.
    api.UploadTextureSubImage(name, kTexDim2D, api.Translation().GetTextureFormatRow(record->format, false), mip,
                              x, y, 0, width, height, 1,
                              static_cast<int32_t>(CalculateImageSize(record->tileWidth, height, record->format)),
                              data);
    // Row length is context state, not texture state. Left at the tile width, it would make later
    // uploads step through their data with the wrong row size; 0 means rows as wide as the upload.
    GLES_CALL(api, glPixelStorei)(GL_UNPACK_ROW_LENGTH, 0);
}
} // namespace Nuvra
