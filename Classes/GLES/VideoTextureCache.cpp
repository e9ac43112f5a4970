/*
 * Uploads BGRA pixel buffers into GL textures and recycles the GL names by size. A name moves from
 * a live VideoTexture to m_RecentlyFreed on release, to m_Reusable at the next flush, and is
 * deleted at the flush after that unless an upload takes it again. The cache object outlives its
 * own release while textures are still held, and the last of them destroys it.
 */
#include "Classes/GLES/VideoTextureCache.h"

#include "Classes/GLES/GlesHelper.h"
#include "Kits/Video/Media/MediaAssetReader.h"
#include "Runtime/Core/Logging/ConsolePrint.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// The status codes the two error lines print.
constexpr int32_t kStatusNoContext = -6660;
constexpr int32_t kStatusInvalidArgument = -6661;
// Read when a cache is created; caches that exist already keep the upload format they have.
bool s_BGRAAllowed = true;

struct FreeTexture
{
    GLuint m_Name;
    uint32_t m_Width;
    uint32_t m_Height;
};
} // namespace

// Destroyed once m_Released is set and m_Live is zero, whichever comes last.
struct VideoTextureCache
{
    EGLContext m_Context = EGL_NO_CONTEXT;
    bool m_UsesBGRA = false;
    bool m_Released = false;
    int32_t m_Live = 0;                  // textures handed out and not let go
    std::vector<FreeTexture> m_Reusable; // let go before the last flush
    std::vector<FreeTexture> m_RecentlyFreed; // let go since the last flush
    // Scratch space for the RGBA copy, kept between uploads so that frames of one size need no new
    // allocation.
    std::vector<uint8_t> m_Swizzled;
};

// The raw cache pointer stays valid because this texture is counted in the cache's m_Live.
struct VideoTexture
{
    VideoTextureCache* m_Cache;
    GLuint m_Name;
    uint32_t m_Width;
    uint32_t m_Height;
};

namespace
{
void DeleteNames(std::vector<FreeTexture>& textures)
{
    for (const FreeTexture& each : textures)
        GL_CHECK(glDeleteTextures(1, &each.m_Name));
    textures.clear();
}

void DestroyCache(VideoTextureCache* cache)
{
    DeleteNames(cache->m_Reusable);
    DeleteNames(cache->m_RecentlyFreed);
    delete cache;
}

// Matches whole names in the space-separated list: a hit inside a longer name, such as
// "GL_EXT_foo" in "GL_EXT_foo_bar", is passed over and the search goes on one character later.
bool HasExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}
} // namespace

VideoTextureCache* CreateVideoTextureCache()
{
    const EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d", kStatusNoContext);
        return nullptr;
    }
    auto* cache = new VideoTextureCache();
    cache->m_Context = context;
    cache->m_UsesBGRA = s_BGRAAllowed && HasExtension("GL_EXT_texture_format_BGRA8888");
    return cache;
}

void FlushVideoTextureCache(VideoTextureCache* cache)
{
    if (cache == nullptr)
        return;
    // What was let go before the last flush and not taken again is no
    // longer wanted; what was let go since is kept for the next frames.
    DeleteNames(cache->m_Reusable);
    // m_Reusable is empty at this point, so the swap also leaves m_RecentlyFreed empty for the
    // next round.
    cache->m_Reusable.swap(cache->m_RecentlyFreed);
}

// Fills level 0 and sets no filters. The caller must choose a minifying filter without mipmaps
// before sampling a new texture, while a reused one keeps the parameters it had.
VideoTexture* CreateTextureFromPixelBuffer(VideoTextureCache* cache, const Media::MediaPixelBuffer* pixelBuffer,
                                           uint32_t width, uint32_t height)
{
    // Rows must be tightly packed, as the upload passes no row length: a buffer 640 pixels wide
    // needs exactly 2560 bytes per row.
    if (cache == nullptr || cache->m_Released || pixelBuffer == nullptr ||
        pixelBuffer->m_PixelFormat != Media::kMediaPixelFormatBGRA || width == 0 || height == 0 ||
        pixelBuffer->m_Width != width || pixelBuffer->m_Height != height ||
        pixelBuffer->m_BytesPerRow != width * 4 || pixelBuffer->m_Bytes.size() < size_t(width) * height * 4)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", kStatusInvalidArgument);
        return nullptr;
    }
    GLuint name = 0;
    bool reused = false;
    for (std::vector<FreeTexture>* pool : {&cache->m_RecentlyFreed, &cache->m_Reusable})
    {
        auto match = std::find_if(pool->begin(), pool->end(), [width, height](const FreeTexture& each) {
            // The size must match exactly because a reused name keeps its storage and is
            // overwritten whole.
            return each.m_Width == width && each.m_Height == height;
        });
        if (match != pool->end())
        {
            name = match->m_Name;
            pool->erase(match);
            reused = true;
            break;
        }
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    if (!reused)
        GL_CHECK(glGenTextures(1, &name));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, name));
    const GLsizei w = static_cast<GLsizei>(width);
    const GLsizei h = static_cast<GLsizei>(height);
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    // m_UsesBGRA is fixed for the cache's life, so a reused name always has storage of the format
    // uploaded here.
    if (cache->m_UsesBGRA)
    {
        // A reused name already has storage, so its pixels are replaced in place; a new name needs
        // glTexImage2D to allocate it.
        if (reused)
            GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                                     pixelBuffer->m_Bytes.data()));
        else
            GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, w, h, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                                  pixelBuffer->m_Bytes.data()));
    }
    else
    {
        cache->m_Swizzled.resize(size_t(width) * height * 4);
        const uint8_t* from = pixelBuffer->m_Bytes.data();
        uint8_t* to = cache->m_Swizzled.data();
        // Swaps the first and third byte of each pixel: B, G, R, A of 10, 20, 30, 255 becomes 30,
        // 20, 10, 255.
        for (size_t at = 0, end = cache->m_Swizzled.size(); at < end; at += 4)
        {
            to[at + 0] = from[at + 2];
            to[at + 1] = from[at + 1];
            to[at + 2] = from[at + 0];
            to[at + 3] = from[at + 3];
        }
        if (reused)
            GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, to));
        else
            GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, to));
    }
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)));
    ++cache->m_Live;
    return new VideoTexture{cache, name, width, height};
}

uint32_t GetVideoTextureName(const VideoTexture* texture)
{
    return texture != nullptr ? texture->m_Name : 0;
}

void ReleaseVideoTexture(VideoTexture* texture)
{
    if (texture == nullptr)
        return;
    VideoTextureCache* cache = texture->m_Cache;
    --cache->m_Live;
    if (cache->m_Released)
    {
        // The cache no longer pools names after its release, so this one is deleted directly.
        GL_CHECK(glDeleteTextures(1, &texture->m_Name));
        if (cache->m_Live == 0)
            DestroyCache(cache);
    }
    else
    {
        cache->m_RecentlyFreed.push_back(FreeTexture{texture->m_Name, texture->m_Width, texture->m_Height});
    }
    delete texture;
}

void ReleaseVideoTextureCache(VideoTextureCache* cache)
{
    if (cache == nullptr)
        return;
    cache->m_Released = true;
    if (cache->m_Live == 0)
        DestroyCache(cache);
    else
    {
        // The pooled names go at once, but the cache object must stay for the held textures, which
        // still point to it.
        DeleteNames(cache->m_Reusable);
        DeleteNames(cache->m_RecentlyFreed);
    }
}

bool VideoTextureCacheUsesBGRA(const VideoTextureCache* cache)
{
    return cache != nullptr && cache->m_UsesBGRA;
}

void SetVideoTextureCacheBGRAForTests(bool allowed)
{
    s_BGRAAllowed = allowed;
}
} // namespace Nuvra
