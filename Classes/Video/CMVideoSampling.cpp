/*
 * Turns video samples into GL textures, holding one image buffer and one texture at a time in the
 * caller's CMVideoSampling. Init must come first with a GL context current, and Release gives up
 * the texture before the cache it came from.
 */
#include "Classes/Video/CMVideoSampling.h"

#include "Classes/GLES/GlesHelper.h"
#include "Classes/GLES/VideoTextureCache.h"
#include "Kits/Video/Media/MediaAssetReader.h"

#include <GLES2/gl2.h>

namespace Nuvra
{
void VideoSamplingInit(CMVideoSampling* sampling)
{
    // Overwrites the pointers without releasing them, so a sampling in use must go through
    // VideoSamplingRelease first.
    sampling->cvImageBuffer.reset();
    sampling->cvTextureCacheTexture = nullptr;
    sampling->cvTextureCache = CreateVideoTextureCache();
}

void VideoSamplingRelease(CMVideoSampling* sampling)
{
    sampling->cvImageBuffer.reset();
    ReleaseVideoTexture(sampling->cvTextureCacheTexture);
    sampling->cvTextureCacheTexture = nullptr;
    ReleaseVideoTextureCache(sampling->cvTextureCache);
    sampling->cvTextureCache = nullptr;
}

intptr_t VideoSamplingFrameToTexture(CMVideoSampling* sampling, const Media::MediaSampleBuffer* sampleBuffer,
                                     int* width, int* height)
{
    // A null sample clears the kept buffer, and the size is then reported as 0 by 0.
    sampling->cvImageBuffer = sampleBuffer != nullptr ? sampleBuffer->m_ImageBuffer : nullptr;
    const Media::MediaPixelBuffer* image = sampling->cvImageBuffer.get();
    const uint32_t w = image != nullptr ? image->m_Width : 0;
    const uint32_t h = image != nullptr ? image->m_Height : 0;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    // The previous texture is given up before the flush, and the pointer is nulled between the two
    // so it never names a released texture.
    if (sampling->cvTextureCacheTexture != nullptr)
    {
        ReleaseVideoTexture(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
        FlushVideoTextureCache(sampling->cvTextureCache);
    }
    sampling->cvTextureCacheTexture = CreateTextureFromPixelBuffer(sampling->cvTextureCache, image, w, h);
    const GLuint name = GetVideoTextureName(sampling->cvTextureCacheTexture);
    if (name == 0)
        return 0;
    // The caller's 2D binding is saved here and put back at the end, so its own drawing state
    // survives.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, name));
    // The default minifying filter expects mipmaps, and GLES 2 samples sizes that are not powers
    // of two, such as 1280 by 720, only with edge clamping and no mipmaps.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)));
    return static_cast<intptr_t>(name);
}

intptr_t VideoSamplingLastTexture(const CMVideoSampling* sampling)
{
    return static_cast<intptr_t>(GetVideoTextureName(sampling->cvTextureCacheTexture));
}
} // namespace Nuvra
