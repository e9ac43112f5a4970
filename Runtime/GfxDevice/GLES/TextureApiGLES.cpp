// The texture operations of the API object: names and storage (with the mip
// chains of block-compressed formats), sparse textures, uploads, mips,
// sampling parameters, sampler objects, swizzles and renderbuffers.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/Image.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Both values mean that there is no object. The delete methods store kGLESStale in the caller's
// variable, so deleting through the same variable twice does nothing the second time.
bool IsNone(uint32_t name)
{
    return name == 0 || name == kGLESStale;
}

// The smallest level a chain of the row may reach: PVRTC levels stop at
// their block pair, ETC at one block.
int32_t MinimumLevelSize(int32_t row, const GLESFormatDesc& desc, int32_t dimension)
{
    // These rows stop at 16 whatever the dimension, while the next group stops at 8 for 2D
    // textures and at 16 for the others. Both groups are tested before the ETC flag, so they take
    // precedence over it.
    if (row == 39 || row == 40 || row == 43 || row == 44)
        return 16;
    if (row == 41 || row == 42 || row == 45 || row == 46)
        return dimension == kTexDim2D ? 8 : 16;
    if ((desc.flags & kGLESFormatETC) != 0)
        return 4;
    return 1;
}

// The internal format of an uncompressed allocation: the external format at
// level 1 (unsized internal formats), else the row's internal format.
uint32_t UncompressedInternalFormat(const GLESFormatDesc& desc, int32_t apiLevel)
{
    // OpenGL ES 2.0 requires the internal format of glTexImage2D to equal the external format,
    // hence the unsized value at level 1.
    return apiLevel == 1 ? desc.externalFormat : desc.internalFormat;
}
} // namespace

uint32_t GLInterfaceGLES::CreateTextureName()
{
    GLuint texture = 0;
    GLES_CALL(*this, glGenTextures)(1, &texture);
    return texture;
}

// The usable level count returned by AllocateTextureStorage is not passed on. A caller that needs
// it has to create the name and allocate the storage in two separate calls.
uint32_t GLInterfaceGLES::CreateTexture(int32_t dimension, int32_t row, int32_t mipCount, int32_t width,
                                        int32_t height, int32_t depth)
{
    const uint32_t texture = CreateTextureName();
    AllocateTextureStorage(texture, dimension, row, mipCount, width, height, depth);
    return texture;
}

// Gives an existing name its storage and returns how many mip levels can be used, which may be
// fewer than mipCount. The binding of the active unit is put back on every way out. The returned
// count is also given on the path that allocates nothing for a compressed 3D texture, so it is no
// sign of success.
int32_t GLInterfaceGLES::AllocateTextureStorage(uint32_t texture, int32_t dimension, int32_t row,
                                                int32_t mipCount, int32_t width, int32_t height,
                                                int32_t depth)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESFormatDesc& desc = m_TranslationView->GetFormatDesc(row);

    // 1-2
    int32_t usable = mipCount;
    if (mipCount >= 2)
    {
        const int32_t minimum = MinimumLevelSize(row, desc, dimension);
        const auto levels =
            static_cast<int32_t>(CalculateMipMapCount3D(minimum, minimum, std::max(depth, 1)));
        // Drops the levels smaller than the format's minimum. If a minimum of 4 counts as 3 levels
        // (4, 2, 1), a chain of 9 from 256 keeps 9 + 1 - 3 = 7 levels, 256 down to 4. A chain
        // shorter than that count keeps just its first level.
        usable = levels > mipCount ? 1 : mipCount + 1 - levels;
    }
    // Some devices get storage for the whole chain even when its tail is not used. The return
    // value and GL_TEXTURE_MAX_LEVEL still follow the usable count.
    const int32_t storageLevels = caps.storeFullMipChain ? mipCount : usable;

    // 3
    const GLenum target = m_TranslationView->GetTextureTarget(dimension);
    const uint32_t previousTexture = m_Textures[m_ActiveTexture].texture;
    const int32_t previousDimension = m_Textures[m_ActiveTexture].dimension;
    BindTexture(texture, dimension);
    // A stale entry is a marker of the cache and no GL name, so 0 is bound in its place.
    auto restore = [&]()
    { BindTexture(previousTexture == kGLESStale ? 0 : previousTexture, previousDimension); };

    // 4
    if (caps.hasTextureStorage)
    {
        GLint immutable = 0;
        GLES_CALL(*this, glGetTexParameteriv)(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        // Immutable storage can be specified only once, and GL rejects a second glTexStorage call.
        // A texture that already has it is left untouched, including its filters and level range.
        if (immutable == 1)
        {
            restore();
            return usable;
        }
    }

    // 5
    GLES_CALL(*this, glTexParameteri)
    (target, GL_TEXTURE_MIN_FILTER, mipCount > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (caps.hasTextureBaseLevel)
        GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_BASE_LEVEL, 0);
    // Limits sampling to the usable levels, and GL then judges the texture complete by those
    // alone. With 7 usable levels the last index is 6.
    if (caps.hasTextureMaxLevel)
        GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_MAX_LEVEL, usable - 1);

    // 6
    if ((desc.flags & kGLESFormatImmutable) != 0)
    {
        // For a cube map glTexStorage2D takes the cube target itself and allocates all six faces
        // at once, so no face loop is needed, unlike on the paths below.
        if (dimension == kTexDim3D)
            GLES_CALL(*this, glTexStorage3D)
            (target, storageLevels, desc.internalFormat, width, height, depth);
        else
            GLES_CALL(*this, glTexStorage2D)(target, storageLevels, desc.internalFormat, width, height);
        restore();
        return usable;
    }

    // 7
    if ((desc.flags & kGLESFormatCompressed) != 0)
    {
        if (dimension == kTexDim3D)
        {
            // No compressed 3D image entry is loaded: leave the texture
            // without storage rather than call through nothing.
            ErrorString(FormatString("Cannot allocate a compressed 3D texture of format 0x%X: not supported",
                                     desc.internalFormat)
                            .c_str());
            restore();
            return usable;
        }
        if (dimension == kTexDimCube)
        {
            // The six face targets are consecutive enum values in the order +X, -X, +Y, -Y, +Z,
            // -Z, so the face number can simply be added to the first.
            for (int32_t face = 0; face < 6; ++face)
                GLES_CALL(*this, glCompressedTexImage2D)
                (GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, desc.internalFormat, width, height, 0, 0, nullptr);
        }
        else
        {
            GLES_CALL(*this, glCompressedTexImage2D)
            (target, 0, desc.internalFormat, width, height, 0, 0, nullptr);
        }
    }
    else
    {
        // Only level 0 is specified here. For a mipCount of 2 or more the glGenerateMipmap call
        // further down defines the remaining levels, so a later upload finds them in place.
        const uint32_t internal = UncompressedInternalFormat(desc, apiLevel);
        if (dimension == kTexDim3D)
            GLES_CALL(*this, glTexImage3D)
            (target, 0, internal, width, height, depth, 0, desc.externalFormat, desc.type, nullptr);
        else if (dimension == kTexDimCube)
            for (int32_t face = 0; face < 6; ++face)
                GLES_CALL(*this, glTexImage2D)
                (GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, internal, width, height, 0, desc.externalFormat,
                 desc.type, nullptr);
        else
            GLES_CALL(*this, glTexImage2D)
            (target, 0, internal, width, height, 0, desc.externalFormat, desc.type, nullptr);
    }

    // 8-9
    if (mipCount >= 2)
        GLES_CALL(*this, glGenerateMipmap)(target);
    restore();
    return usable;
}

// Works on the texture currently bound to the target on the active unit: it neither creates a name
// nor binds one, so the caller must do both first. When it returns false the texture has no
// storage and sparseLevels has not been written.
bool GLInterfaceGLES::CreateSparseTexture(int32_t dimension, int32_t row, int32_t mipCount, int32_t width,
                                          int32_t height, int32_t& tileWidth, int32_t& tileHeight,
                                          int32_t& sparseLevels)
{
    const GLenum target = m_TranslationView->GetTextureTarget(dimension);
    const GLESFormatDesc& desc = m_TranslationView->GetFormatDesc(row);
    tileWidth = 0;
    tileHeight = 0;
    GLES_CALL(*this, glGetInternalformativ)
    (target, desc.internalFormat, GL_VIRTUAL_PAGE_SIZE_X_ARB, 1, &tileWidth);
    GLES_CALL(*this, glGetInternalformativ)
    (target, desc.internalFormat, GL_VIRTUAL_PAGE_SIZE_Y_ARB, 1, &tileHeight);
    auto divides = [](int32_t tile, int32_t size)
    {
        // A tile size of -1 accepts any size. A tile size of 0, the value preset before the query,
        // accepts only a size of 0 and also keeps the modulo below from dividing by zero. With
        // tiles of 128, a size of 256 passes, while 300 leaves 44 and is refused.
        if (tile == -1)
            return true;
        if (tile == 0)
            return size == 0;
        return size % tile == 0;
    };
    if (!divides(tileWidth, width) || !divides(tileHeight, height))
    {
        ErrorString(
            FormatString("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format "
                         "is %ix%i; trying to create texture of size %ix%i",
                         tileWidth, tileHeight, width, height)
                .c_str());
        return false;
    }
    // The sparse flag has to be set before glTexStorage2D, because it cannot be changed once the
    // storage is immutable.
    GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_SPARSE_ARB, 1);
    GLES_CALL(*this, glTexStorage2D)(target, mipCount, desc.internalFormat, width, height);
    sparseLevels = 0;
    GLES_CALL(*this, glGetTexParameteriv)(target, GL_NUM_SPARSE_LEVELS_ARB, &sparseLevels);
    // Levels from sparseLevels on form the mip tail, which GL commits as one unit, so committing
    // its first level backs all of them. For a 1024 x 4 texture with 3 sparse levels that level is
    // 128 x 1: 4 >> 3 is 0 and is raised to 1.
    if (sparseLevels < mipCount)
        CommitTexturePages(dimension, sparseLevels, 0, 0, 0, std::max(width >> sparseLevels, 1),
                           std::max(height >> sparseLevels, 1), 1, true);
    return true;
}

// Acts on the texture bound to the target on the active unit. GL expects the offsets to be
// multiples of the page size, and the extents too unless the region reaches the edge of the level.
void GLInterfaceGLES::CommitTexturePages(int32_t dimension, int32_t level, int32_t x, int32_t y, int32_t z,
                                         int32_t width, int32_t height, int32_t depth, bool commit)
{
    GLES_CALL(*this, glTexPageCommitment)
    (m_TranslationView->GetTextureTarget(dimension), level, x, y, z, width, height, depth,
     commit ? GL_TRUE : GL_FALSE);
}

// Fills one whole level. A face of -1 uses the target of the dimension, and 0 to 5 select a cube
// face. The dataSize argument matters only to compressed formats; for the others GL works out the
// size from the dimensions, the format and the unpack state.
void GLInterfaceGLES::UploadTextureImage(uint32_t texture, int32_t dimension, int32_t face, int32_t row,
                                         int32_t level, int32_t width, int32_t height, int32_t depth,
                                         int32_t dataSize, const void* data)
{
    const GLESFormatDesc& desc = m_TranslationView->GetFormatDesc(row);
    const uint32_t previousTexture = m_Textures[m_ActiveTexture].texture;
    const int32_t previousDimension = m_Textures[m_ActiveTexture].dimension;
    BindTexture(texture, dimension);
    const GLenum target =
        face == -1 ? m_TranslationView->GetTextureTarget(dimension) : GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
    const bool compressed = (desc.flags & kGLESFormatCompressed) != 0;
    // Immutable storage may only be written through the sub-image calls. In the branches below the
    // image call defines the level and fills it in one step, so there the level needs no storage
    // beforehand.
    if ((desc.flags & kGLESFormatImmutable) != 0)
    {
        if (compressed)
            GLES_CALL(*this, glCompressedTexSubImage2D)
            (target, level, 0, 0, width, height, desc.internalFormat, dataSize, data);
        else if (dimension == kTexDim3D)
            GLES_CALL(*this, glTexSubImage3D)
            (target, level, 0, 0, 0, width, height, depth, desc.externalFormat, desc.type, data);
        else
            GLES_CALL(*this, glTexSubImage2D)
            (target, level, 0, 0, width, height, desc.externalFormat, desc.type, data);
    }
    else if (compressed)
    {
        GLES_CALL(*this, glCompressedTexImage2D)
        (target, level, desc.internalFormat, width, height, 0, dataSize, data);
    }
    else
    {
        const uint32_t internal = UncompressedInternalFormat(desc, apiLevel);
        if (dimension == kTexDim3D)
            GLES_CALL(*this, glTexImage3D)
            (target, level, internal, width, height, depth, 0, desc.externalFormat, desc.type, data);
        else
            GLES_CALL(*this, glTexImage2D)
            (target, level, internal, width, height, 0, desc.externalFormat, desc.type, data);
    }
    BindTexture(previousTexture == kGLESStale ? 0 : previousTexture, previousDimension);
}

// Replaces a region of a level that must already have storage. For formats with 4 x 4 blocks GL
// wants x and y on multiples of 4. The z and depth arguments are used only for uncompressed 3D
// textures.
void GLInterfaceGLES::UploadTextureSubImage(uint32_t texture, int32_t dimension, int32_t row, int32_t level,
                                            int32_t x, int32_t y, int32_t z, int32_t width, int32_t height,
                                            int32_t depth, int32_t dataSize, const void* data)
{
    const GLESFormatDesc& desc = m_TranslationView->GetFormatDesc(row);
    const uint32_t previousTexture = m_Textures[m_ActiveTexture].texture;
    const int32_t previousDimension = m_Textures[m_ActiveTexture].dimension;
    BindTexture(texture, dimension);
    const GLenum target = m_TranslationView->GetTextureTarget(dimension);
    if ((desc.flags & kGLESFormatCompressed) != 0)
        GLES_CALL(*this, glCompressedTexSubImage2D)
        (target, level, x, y, width, height, desc.internalFormat, dataSize, data);
    else if (dimension == kTexDim3D)
        GLES_CALL(*this, glTexSubImage3D)
        (target, level, x, y, z, width, height, depth, desc.externalFormat, desc.type, data);
    else
        GLES_CALL(*this, glTexSubImage2D)
        (target, level, x, y, width, height, desc.externalFormat, desc.type, data);
    BindTexture(previousTexture == kGLESStale ? 0 : previousTexture, previousDimension);
}

// GL derives the lower levels from the base level, so the base image has to be uploaded first;
// whatever the lower levels held is overwritten.
void GLInterfaceGLES::GenerateMipmaps(uint32_t texture, int32_t dimension)
{
    const uint32_t previousTexture = m_Textures[m_ActiveTexture].texture;
    const int32_t previousDimension = m_Textures[m_ActiveTexture].dimension;
    BindTexture(texture, dimension);
    GLES_CALL(*this, glGenerateMipmap)(m_TranslationView->GetTextureTarget(dimension));
    BindTexture(previousTexture == kGLESStale ? 0 : previousTexture, previousDimension);
}

// Sets parameters on the texture bound to the target on the active unit, so the caller binds it
// first. Settings the device does not support are skipped without notice.
void GLInterfaceGLES::SetTextureSampling(int32_t dimension, int32_t filter, int32_t wrap, int32_t anisotropy,
                                         bool hasMips, int32_t comparison, float mipBias, int32_t sRGBDecode)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum target = m_TranslationView->GetTextureTarget(dimension);
    const GLint wrapMode = static_cast<GLint>(GLTranslationGLES::GetWrapMode(wrap));
    GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_WRAP_S, wrapMode);
    GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_WRAP_T, wrapMode);
    if (caps.has3DTextures)
        GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_WRAP_R, wrapMode);
    GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_MAG_FILTER, GLTranslationGLES::GetMagFilter(filter));
    GLES_CALL(*this, glTexParameteri)
    (target, GL_TEXTURE_MIN_FILTER, GLTranslationGLES::GetMinFilter(filter, hasMips));
    // An anisotropy of 0 or less leaves the texture's present value alone. Larger requests are cut
    // to the device limit, so 16 becomes 8 where the limit is 8.
    if (anisotropy > 0 && caps.hasAnisoFilter)
        GLES_CALL(*this, glTexParameterf)
        (target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(std::min(anisotropy, caps.maxAnisotropy)));
    if (caps.hasMipBias)
        GLES_CALL(*this, glTexParameterf)(target, GL_TEXTURE_LOD_BIAS, mipBias);
    if (caps.hasShadowSamplers)
    {
        // Here 0 switches depth comparison on, with less-or-equal, and 1 switches it off. Any
        // other value keeps the mode the texture already has.
        if (comparison == 0)
        {
            GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        else if (comparison == 1)
        {
            GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        }
    }
    if (caps.hasSRGBDecode)
    {
        // A value of 1 makes sampling return the stored sRGB values unconverted, and 0 makes it
        // convert them to linear. Other values change nothing.
        if (sRGBDecode == 1)
            GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
        else if (sRGBDecode == 0)
            GLES_CALL(*this, glTexParameteri)(target, GL_TEXTURE_SRGB_DECODE_EXT, GL_DECODE_EXT);
    }
}

void GLInterfaceGLES::SetTextureSwizzle(int32_t dimension, int32_t layout)
{
    const GLenum target = m_TranslationView->GetTextureTarget(dimension);
    const uint32_t* swizzle = GLTranslationGLES::GetSwizzle(layout);
    const GLenum names[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                             GL_TEXTURE_SWIZZLE_A};
    // The table must hold four entries in the order red, green, blue, alpha; each one names the
    // source that the channel reads from.
    for (int i = 0; i < 4; ++i)
        GLES_CALL(*this, glTexParameteri)(target, names[i], static_cast<GLint>(swizzle[i]));
}

void GLInterfaceGLES::DeleteTexture(uint32_t& texture)
{
    if (IsNone(texture))
        return;
    // Unbinding through BindTextureAtUnit moves the active unit, so it is remembered here and
    // selected again after the loop.
    const int32_t active = m_ActiveTexture;
    const int32_t units = std::min(GetGraphicsCaps().maxTextureUnits, kGLESMaxTextureUnits);
    // Clears the name from every unit before deletion. GL may hand the same name out again, and an
    // entry still holding it would make a new texture look bound already.
    for (int32_t unit = 0; unit < units; ++unit)
        if (m_Textures[unit].texture == texture)
            BindTextureAtUnit(unit, 0, m_Textures[unit].dimension);
    ActiveTexture(active);
    GLES_CALL(*this, glDeleteTextures)(1, &texture);
    texture = kGLESStale;
}

// Needs no binding, since sampler parameters are set by name. The caller owns the returned sampler
// and gives it up through DeleteSampler.
uint32_t GLInterfaceGLES::CreateSampler(int32_t filter, int32_t wrap, int32_t anisotropy)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    GLuint sampler = 0;
    GLES_CALL(*this, glGenSamplers)(1, &sampler);
    const GLint wrapMode = static_cast<GLint>(GLTranslationGLES::GetWrapMode(wrap));
    GLES_CALL(*this, glSamplerParameteri)(sampler, GL_TEXTURE_WRAP_S, wrapMode);
    GLES_CALL(*this, glSamplerParameteri)(sampler, GL_TEXTURE_WRAP_T, wrapMode);
    if (caps.has3DTextures)
        GLES_CALL(*this, glSamplerParameteri)(sampler, GL_TEXTURE_WRAP_R, wrapMode);
    GLES_CALL(*this, glSamplerParameteri)
    (sampler, GL_TEXTURE_MAG_FILTER, GLTranslationGLES::GetMagFilter(filter));
    // The false argument asks for the filter without mips, so a texture read through this sampler
    // uses no mip chain even if it has one.
    GLES_CALL(*this, glSamplerParameteri)
    (sampler, GL_TEXTURE_MIN_FILTER, GLTranslationGLES::GetMinFilter(filter, false));
    if (anisotropy > 0 && caps.hasAnisoFilter)
        GLES_CALL(*this, glSamplerParameteri)
        (sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy, caps.maxAnisotropy));
    return sampler;
}

void GLInterfaceGLES::DeleteSampler(uint32_t& sampler)
{
    if (IsNone(sampler))
        return;
    // Deleting a bound sampler unbinds it: the cache says so too, or a new
    // sampler given the same name would be taken as bound already.
    const int32_t units = std::min(GetGraphicsCaps().maxTextureUnits, kGLESMaxTextureUnits);
    for (int32_t unit = 0; unit < units; ++unit)
        if (m_Textures[unit].sampler == sampler)
            m_Textures[unit].sampler = 0;
    GLES_CALL(*this, glDeleteSamplers)(1, &sampler);
    sampler = kGLESStale;
}

uint32_t GLInterfaceGLES::CreateRenderbuffer(int32_t samples, int32_t row, int32_t width, int32_t height)
{
    const GLESFormatDesc& desc = m_TranslationView->GetFormatDesc(row);
    GLuint renderbuffer = 0;
    GLES_CALL(*this, glGenRenderbuffers)(1, &renderbuffer);
    GLES_CALL(*this, glBindRenderbuffer)(GL_RENDERBUFFER, renderbuffer);
    // Falls back to single-sampled storage without any report when multisampling is missing, so a
    // caller asking for 4 samples cannot tell from the returned name what it got.
    if (samples > 1 && GetGraphicsCaps().hasMultisampleRenderbuffers)
        GLES_CALL(*this, glRenderbufferStorageMultisample)
        (GL_RENDERBUFFER, samples, desc.internalFormat, width, height);
    else
        GLES_CALL(*this, glRenderbufferStorage)(GL_RENDERBUFFER, desc.internalFormat, width, height);
    // The renderbuffer binding is not cached. It is left at 0 both here and in DeleteRenderbuffer,
    // so nothing may rely on a renderbuffer staying bound across these calls.
    GLES_CALL(*this, glBindRenderbuffer)(GL_RENDERBUFFER, 0);
    return renderbuffer;
}

void GLInterfaceGLES::DeleteRenderbuffer(uint32_t& renderbuffer)
{
    if (IsNone(renderbuffer))
        return;
    GLES_CALL(*this, glBindRenderbuffer)(GL_RENDERBUFFER, 0);
    GLES_CALL(*this, glDeleteRenderbuffers)(1, &renderbuffer);
    renderbuffer = kGLESStale;
}
} // namespace Nuvra
