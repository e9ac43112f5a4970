#pragma once
// The video-texture helpers of the OpenGL ES surfaces: a texture cache on
// the main display's context that turns the media layer's BGRA pixel
// buffers into GL textures. Through GL_EXT_texture_format_BGRA8888 where
// the device has it, else swizzled to RGBA on upload. A texture let go is
// kept by the cache and handed out again for the next buffer of its size
// until the next flush, so a player taking one frame after another reuses
// the same few GL names instead of making one a frame.
//
//   VideoTextureCache* cache = CreateVideoTextureCache();     // context current
//   VideoTexture* texture = CreateTextureFromPixelBuffer(cache, buffer, w, h);
//   glBindTexture(GL_TEXTURE_2D, GetVideoTextureName(texture));
//   ReleaseVideoTexture(texture);  FlushVideoTextureCache(cache);
//   ReleaseVideoTextureCache(cache);
//
// Every call runs on the thread whose current context is the cache's.

#include <cstdint>

namespace Nuvra
{
namespace Media
{
struct MediaPixelBuffer;
}

struct VideoTextureCache;
struct VideoTexture;

// Null (with "Error at CVOpenGLESTextureCacheCreate: %d") without a current context.
VideoTextureCache* CreateVideoTextureCache();
// Deletes the textures let go before the last flush that nobody took again.
void FlushVideoTextureCache(VideoTextureCache* cache);
// A GL_TEXTURE_2D of the buffer's pixels, or null (with "Error at
// CVOpenGLESTextureCacheCreateTextureFromImage: %d") for a missing cache or
// buffer, a format other than BGRA or a size that differs from the buffer's.
// The 2D binding is as it was afterwards.
VideoTexture* CreateTextureFromPixelBuffer(VideoTextureCache* cache, const Media::MediaPixelBuffer* pixelBuffer,
                                           uint32_t width, uint32_t height);
uint32_t GetVideoTextureName(const VideoTexture* texture);
void ReleaseVideoTexture(VideoTexture* texture);
// The cache and every texture it keeps; textures still held go when they are let go.
void ReleaseVideoTextureCache(VideoTextureCache* cache);

// Whether uploads take BGRA as it is (else they are swizzled).
bool VideoTextureCacheUsesBGRA(const VideoTextureCache* cache);
// For tests: uploads swizzle even where the device takes BGRA.
void SetVideoTextureCacheBGRAForTests(bool allowed);
} // namespace Nuvra
