/*
 * Draws a texture into a pixel-snapped screen rectangle, as one quad or as a nine-slice grid when
 * a border is non-zero. The full DrawGUITexture writes vertices and indices into a dynamic buffer
 * chunk, sets the texture and its scale on the material, then draws the chunk once per material
 * pass; the short forms only fill in arguments. Without a material from the caller it uses a
 * shared one, created on demand and cached with its shader by instance ID until
 * ReleaseGUITextureMaterial.
 */
#include "Runtime/Camera/DrawGUITexture.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Texture.h"

#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kGUIMaterialHideFlags = 61;
// Used for both the vertex declaration and the draw call, so it has to stay in step with the
// fields of GUIVertex.
constexpr uint32_t kGUIChannels = 0x0D;

// IDs are kept instead of pointers, so an object destroyed elsewhere fails to resolve and is
// fetched or created again; 0 means nothing is cached.
int32_t s_Material = 0;
int32_t s_Shader = 0;

// A cell whose first vertex is i uses triangles (i, i+4, i+1) and (i+1, i+4, i+5), the 4 being the
// row length. Cell 5 gives 5, 9, 6 and 6, 9, 10.
constexpr uint16_t kGridIndices[kGUIGridIndices] = {
    0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 3, 6, 7, 4, 8, 5, 5, 8, 9, 5, 9, 6,
    6, 9, 10, 6, 10, 7, 7, 10, 11, 8, 12, 9, 9, 12, 13, 9, 13, 10, 10, 13, 14, 10, 14, 11, 11, 14, 15};
// The grid's pattern with a row length of 2, which keeps the same winding.
constexpr uint16_t kQuadIndices[kGUIQuadIndices] = {0, 2, 1, 1, 2, 3};

bool IsPowerOfTwo(int32_t v)
{
    // Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, while 48 & 47 is
    // 32. Zero and negative sizes answer false.
    return v > 0 && (v & (v - 1)) == 0;
}
} // namespace

float SnapToPixel(float v)
{
    // A plain floor: truncating after subtracting just under 1 from a
    // negative value would take an exact negative whole number such as
    // -1 down to -2, since -1 - 0.99999994 rounds to -2 in single precision.
    return std::floor(v + 0.5f);
}

void BuildGUIGrid(const float xs[4], const float ys[4], const float us[4], const float vs[4], uint32_t color,
                  GUIVertex out[kGUIGridVertices])
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[row * 4 + column] = GUIVertex{Vector3f(xs[column], ys[row], 0.0f), color, us[column], vs[row]};
}

const uint16_t* GetGUIGridIndices()
{
    return kGridIndices;
}

int32_t GetGUITextureMipShift(const Texture& texture)
{
    return texture.HasMipMap() ? GetMasterTextureLimit() : 0;
}

// Answers the used fraction of the allocated size. A 100 x 60 texture stored as 128 x 64 gives
// (0.78125, 0.9375) at shift 0. Sizes are shifted before dividing, so rounding of small mips
// counts: at shift 3 it is 12/16 and 7/8.
Vector2f ComputeGUITextureScale(const Texture& texture, int32_t mipShift)
{
    const int32_t width = texture.GetDataWidth(), height = texture.GetDataHeight();
    if (texture.GetDimension() != kTexDim2D || (IsPowerOfTwo(width) && IsPowerOfTwo(height)) ||
        texture.HasNonPowerOfTwoSupport() || texture.GetUsageMode() == 6)
        return Vector2f(1.0f, 1.0f);
    const int32_t allocatedWidth = texture.GetGLWidth() >> mipShift;
    const int32_t allocatedHeight = texture.GetGLHeight() >> mipShift;
    // A large shift can bring the allocated size to 0, and the scale then falls back to 1 instead
    // of dividing by it.
    const float x = allocatedWidth < 1 ? 1.0f
                                       : static_cast<float>(width >> mipShift) / static_cast<float>(allocatedWidth);
    const float y = allocatedHeight < 1
                        ? 1.0f
                        : static_cast<float>(height >> mipShift) / static_cast<float>(allocatedHeight);
    return Vector2f(x, y);
}

Shader* GetGUITextureShader()
{
    if (Object* cached = s_Shader != 0 ? ResolveInstanceId(s_Shader) : nullptr)
        return static_cast<Shader*>(cached);
    Shader* shader = HasBuiltinResourceQuery() ? static_cast<Shader*>(GetBuiltinResourceQuery().FindResource(
                                                     ClassIDs::Shader, "Internal-GUITexture.shader"))
                                               : nullptr;
    // A failed lookup stores 0, so the next call searches again.
    s_Shader = shader != nullptr ? shader->GetInstanceID() : 0;
    return shader;
}

Material* GetGUITextureMaterial()
{
    if (Object* cached = s_Material != 0 ? ResolveInstanceId(s_Material) : nullptr)
        return static_cast<Material*>(cached);
    Shader* shader = GetGUITextureShader();
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateFromShader(shader, kGUIMaterialHideFlags);
    s_Material = material->GetInstanceID();
    return material;
}

// Destroys only the material; the shader is merely forgotten. A later draw builds the material
// anew.
void ReleaseGUITextureMaterial()
{
    if (Object* cached = s_Material != 0 ? ResolveInstanceId(s_Material) : nullptr)
        DestroySingleObject(cached);
    s_Material = 0;
    s_Shader = 0;
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t left,
                    int32_t right, int32_t top, int32_t bottom, ColorRGBA32 color, Material* material)
{
    Material* shared = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    Material* drawMaterial = material != nullptr ? material : shared;
    if (drawMaterial == nullptr)
        return;
    // Edges are snapped, not the width, so rectangles with an equal edge value meet on the same
    // pixel. With x 10.4 and width 20.3 the edges become 10 and 31.
    const float x0 = SnapToPixel(screenRect.x), x1 = SnapToPixel(screenRect.x + screenRect.width);
    const float yBottom = SnapToPixel(screenRect.y + screenRect.height), yTop = SnapToPixel(screenRect.y);
    const float w = static_cast<float>(texture->GetDataWidth()), h = static_cast<float>(texture->GetDataHeight());
    const bool grid = left != 0 || right != 0 || top != 0 || bottom != 0;
    const uint32_t vertexCount = grid ? kGUIGridVertices : kGUIQuadVertices;
    const uint32_t indexCount = grid ? kGUIGridIndices : kGUIQuadIndices;

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(sizeof(GUIVertex), vertexCount, indexCount, kPrimitiveTriangles, chunk))
        return;
    auto* vertices = static_cast<GUIVertex*>(chunk.m_VertexMemory);
    const uint32_t c = color.GetUInt32();
    if (grid)
    {
        // Borders keep their pixel size on screen: edges 10 and 74 with borders of 4 give columns
        // 10, 14, 70, 74.
        const float xs[4] = {x0, x0 + left, x1 - right, x1};
        // Rows run from the bottom up, matching v, which starts at the source rectangle's y on the
        // bottom edge. As screen y grows downwards, the bottom border is subtracted and the top
        // one added.
        const float ys[4] = {yBottom, yBottom - bottom, yTop + top, yTop};
        // Border pixels become texture fractions through the data size: 4 pixels of a 64-pixel
        // width are 0.0625.
        const float us[4] = {sourceRect.x, sourceRect.x + left / w, sourceRect.x + sourceRect.width - right / w,
                             sourceRect.x + sourceRect.width};
        const float vs[4] = {sourceRect.y, sourceRect.y + bottom / h, sourceRect.y + sourceRect.height - top / h,
                             sourceRect.y + sourceRect.height};
        BuildGUIGrid(xs, ys, us, vs, c, vertices);
        std::memcpy(chunk.m_IndexMemory, kGridIndices, sizeof(kGridIndices));
    }
    else
    {
        const float u0 = sourceRect.x, u1 = sourceRect.x + sourceRect.width;
        const float v0 = sourceRect.y, v1 = sourceRect.y + sourceRect.height;
        vertices[0] = GUIVertex{Vector3f(x0, yBottom, 0), c, u0, v0};
        vertices[1] = GUIVertex{Vector3f(x1, yBottom, 0), c, u1, v0};
        vertices[2] = GUIVertex{Vector3f(x0, yTop, 0), c, u0, v1};
        vertices[3] = GUIVertex{Vector3f(x1, yTop, 0), c, u1, v1};
        std::memcpy(chunk.m_IndexMemory, kQuadIndices, sizeof(kQuadIndices));
    }
    // The chunk must be released, with the counts written, before DrawChunk uses it; its memory is
    // not written after this.
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);

    const int32_t mainTex = GetShaderPropertyId("_MainTex");
    // This changes the material itself, so one supplied by the caller keeps the texture and scale
    // after the call.
    drawMaterial->SetTexture(mainTex, texture);
    drawMaterial->SetTextureScaleAndOffset(mainTex, ComputeGUITextureScale(*texture, GetGUITextureMipShift(*texture)),
                                           Vector2f(0.0f, 0.0f));
    VertexChannelsLayout layout{};
    BuildSingleStreamChannels(kGUIChannels, kDefaultChannelFormats, layout.m_Channels);
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
    // Each pass redraws the same chunk; a pass that SetPass cannot apply is skipped.
    for (int pass = 0; pass < drawMaterial->GetPassCount(); ++pass)
        if (drawMaterial->SetPass(pass, GlobalShaderState::Get(), 0) != nullptr)
            vbo.DrawChunk(chunk, declaration, kGUIChannels, nullptr, 0);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t left, int32_t right, int32_t top,
                    int32_t bottom, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material)
{
    // Four zero borders select the single quad.
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}
} // namespace Nuvra
