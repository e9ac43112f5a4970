#pragma once
// Texture transfer of the OpenGL ES device: uploads with format fallbacks
// (pixel conversions through the image blitter) and read-backs of the bound
// read framebuffer into images.
//
//   UploadTextureGLES(api, texture, kTexDim2D, kTexFormatARGB4444, data, 64, 64, 1, 7, false);
//   ReadbackImageGLES(api, image, 0, 0, 64, 64, 0, 0);

#include "Runtime/Textures/TextureFormat.h"

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>
#include <map>
#include <utility>

namespace Nuvra
{
class GLInterfaceGLES;
class ImageRef;
struct GraphicsCaps;
struct RenderSurfaceGLES;
class FramebufferManagerGLES;
class GfxDevice;
struct DeviceStateGLES;

// The format a source format is uploaded as; 0 when it cannot
// be uploaded (a compressed format the device cannot sample).
TextureFormat ChooseUploadFormatGLES(TextureFormat format, const GraphicsCaps& caps, int32_t apiLevel);

// Uploads every mip (and each face of a cube) from data laid out mip after
// mip; answers the bytes uploaded. A compressed format the device cannot
// sample prints its warning and is decoded on the CPU and uploaded as
// RGBA32; one without a decoder leaves the texture without levels.
int64_t UploadTextureGLES(GLInterfaceGLES& api, uint32_t texture, int32_t dimension, TextureFormat format,
                          const uint8_t* data, int32_t width, int32_t height, int32_t depth, int32_t mipCount,
                          bool sRGB);

// Creates the GL storage of a colour surface of a render-texture format:
// a texture (registered under the surface's texture id when it has none yet,
// a full mip chain with mipmaps) or, for a surface without a texture id, a
// renderbuffer. False, with nothing created, for a format without a row of
// the format table; the caller marks the surface as having no storage.
bool CreateColorSurfaceGLES(GLInterfaceGLES& api, RenderSurfaceGLES& surface, int32_t renderTextureFormat,
                            bool sRGB, bool mipmaps);

// Creates the GL storage of a depth surface of a depth format (1 16-bit,
// 2 24-bit with stencil): a texture (a shadow map compares against the
// reference with less-or-equal) or, for a surface without a texture id, a
// renderbuffer, with a separate stencil renderbuffer where the device has
// depth textures but no packed depth-stencil. False for a format without a
// row; nothing is created then.
bool CreateDepthSurfaceGLES(GLInterfaceGLES& api, RenderSurfaceGLES& surface, int32_t depthFormat,
                            bool shadowMap);

// Uploads a region of one mip of a 2D texture, converted through a
// temporary buffer when the upload format differs from the source's.
// False, with a warning, for a compressed format the device cannot sample.
bool UploadTextureSubData2DGLES(GLInterfaceGLES& api, uint32_t texture, TextureFormat format,
                                const uint8_t* data, int32_t mip, int32_t x, int32_t y, int32_t width,
                                int32_t height, bool sRGB);

// Resolves a multisampled colour surface into the destination surface's
// texture (the destination's size). A source bound in the current target is
// read from its attachment there; any other from a framebuffer of its own.
// The current target is bound again afterwards. Nothing without multisampled
// renderbuffers.
void ResolveColorSurfaceGLES(GLInterfaceGLES& api, FramebufferManagerGLES& targets, RenderSurfaceGLES& source,
                             RenderSurfaceGLES& destination);

// Copies the depth of the bound draw framebuffer into the destination depth
// surface; nothing without framebuffer blits. The current depth is loaded,
// not cleared, when its target is bound again.
void ResolveDepthIntoTextureGLES(GLInterfaceGLES& api, FramebufferManagerGLES& targets,
                                 RenderSurfaceGLES& destination);

// Copies a region of the bound draw target (source: its colour surface, or
// null for the back buffer; sourceFormat its texture format) into the
// destination surface's texture of destinationFormat. A multisampled source
// is resolved first: a whole one whose channels cover the destination's only
// resolves, a part goes through a temporary single-sample target. A source
// lacking channels the destination has (or differing in depth or integer
// kind) is blitted, or, without blits, read back for an RGB24 destination;
// any other destination logs an error and is left alone. A single-sample
// 2D colour texture source (rendered at level 0) is drawn into the
// destination with the context's blit program instead (through the device's
// state slots).
void GrabIntoRenderTextureGLES(GLInterfaceGLES& api, FramebufferManagerGLES& targets, GfxDevice& device,
                               DeviceStateGLES& state, const RenderSurfaceGLES* source,
                               TextureFormat sourceFormat, RenderSurfaceGLES& destination,
                               TextureFormat destinationFormat, int32_t x, int32_t y, int32_t width,
                               int32_t height);

// Reads a region of the bound draw framebuffer (source: its colour surface,
// or null for the back buffer, whose samples GL reports) into the image at
// (destinationX, destinationY), rows bottom first; a multisampled source is
// resolved first. False for an image type that cannot be read back; the
// image is then left alone. The read binding is kept.
bool ReadbackImageGLES(GLInterfaceGLES& api, ImageRef& image, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t destinationX, int32_t destinationY,
                       const RenderSurfaceGLES* source = nullptr);

// The sparse textures of the device: one record per texture id, made when
// the driver accepted the sparse storage.
struct SparseTextureGLES
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t tileDepth = 1;
    TextureFormat format = 0;
    int32_t mipCount = 0;
};

class SparseTexturesGLES
{
public:
    // Answers the tile size, or (1, 1) when the driver refused the storage
    // (the size is not a multiple of the tile size, say).
    std::pair<int32_t, int32_t> Create(GLInterfaceGLES& api, TextureID texture, int32_t width, int32_t height,
                                       TextureFormat format, int32_t mipCount);
    // Commits the tile's pages and uploads data into them (clamped to the
    // mip), or releases them when data is null. Nothing for a texture
    // without a record or a mip past its chain.
    void UploadTile(GLInterfaceGLES& api, TextureID texture, int32_t tileX, int32_t tileY, int32_t mip,
                    const uint8_t* data);
    void Forget(TextureID texture) { m_Records.erase(texture); }
    const SparseTextureGLES* Find(TextureID texture) const;

private:
    std::map<TextureID, SparseTextureGLES> m_Records;
};
} // namespace Nuvra
