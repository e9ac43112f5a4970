/*
 * Draws renderers in lightmap UV space to get their albedo or emission, then turns the picture
 * into tightly packed RGBA bytes. The two public render calls share one path: RenderTarget sets up
 * the device, has DrawRenderers draw the list twice, reads the pixels back and restores the state
 * it saved; PostProcessGIImage then dilates and halves them. Alpha is the thread through it all:
 * the target is cleared to alpha 0, and dilation takes alpha 0 to mean that nothing was drawn
 * there. The fallback material is shared by all calls and lives until ReleaseGIMetaPassMaterial.
 */
#include "Runtime/Lighting/GI/GIMetaPass.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/GI/GIInputHashes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr float kMaxOutputValue = 0.97f;
// Up to this many texels the two scratch images live on the stack.
constexpr int32_t kStackScratchTexels = 124;
constexpr const char* kMissingMetaPass =
    "GI: material does not have Meta pass, and could not find default material. Object will not be affecting GI.\n";

// Which image is being made, kept apart from the request flags: the target also decides which
// materials are drawn, while the flags feed the shader's switches.
enum class GITarget
{
    kAlbedo,
    kEmission,
};

// Created on first use and kept until engine clean-up.
Material* g_DefaultMaterial = nullptr;

// Falls back from "Standard" to the error shader. When neither is there the result is null and
// nothing is cached, so the next call tries again; callers must cope with null.
Material* GetDefaultMetaMaterial()
{
    if (g_DefaultMaterial == nullptr)
    {
        ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Standard") : nullptr;
        if (shader == nullptr)
            shader = Shader::GetErrorShader();
        if (shader != nullptr)
            g_DefaultMaterial = Material::CreateFromShader(shader, kGIObjectHideFlags);
    }
    return g_DefaultMaterial;
}

float AlbedoBoost()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetGISettings().m_AlbedoBoost : 1.0f;
}

// These are global properties, so they must be in place before the SetPass calls that are handed
// the global state. The albedo switch is on for an albedo target whatever the flags say, but
// emission follows its flag alone: an albedo target with flags 0 gives (1, 0), an emission target
// with flags 2 gives (0, 1).
void SetGlobalProperties(uint32_t requestFlags, GITarget target)
{
    ShaderPropertySheet& global = GlobalShaderState::Get().GetProperties();
    global.SetVector(GetShaderPropertyId("nuvra_MetaVertexControl"), Vector4f(0, 1, 0, 0), 0);
    const float albedo = ((requestFlags & kGIRequestAlbedo) != 0 || target == GITarget::kAlbedo) ? 1.0f : 0.0f;
    const float emission = (requestFlags & kGIRequestEmission) != 0 ? 1.0f : 0.0f;
    global.SetVector(GetShaderPropertyId("nuvra_MetaFragmentControl"), Vector4f(albedo, emission, 0, 0), 0);
    global.SetFloat(GetShaderPropertyId("nuvra_OneOverOutputBoost"), 0, 1.0f / AlbedoBoost());
    global.SetFloat(GetShaderPropertyId("nuvra_MaxOutputValue"), 0, kMaxOutputValue);
    global.SetFloat(GetShaderPropertyId("nuvra_UseLinearSpace"), 0,
                    GetActiveColorSpace() == kLinearColorSpace ? 1.0f : 0.0f);
}

// Bit 1 must be set and bit 4 clear: flags 1 and 3 pass, 2 and 5 do not.
bool IsRealtimeEmissive(const Material& material)
{
    const uint32_t flags = material.GetLightmapFlags();
    return (flags & 1u) != 0 && (flags & 4u) == 0;
}

// Draws each material slot of each listed renderer with its Meta pass. Entries whose renderer is
// no longer loaded, or that have no mesh or no materials, are skipped without a message.
void DrawRenderers(GfxDevice& device, const dynamic_array<GIMetaRendererEntry>& renderers, uint32_t requestFlags,
                   GITarget target)
{
    SetGlobalProperties(requestFlags, target);
    Material* defaultMaterial = GetDefaultMetaMaterial();
    const int defaultPass = FindMetaPassIndex(defaultMaterial);

    for (const GIMetaRendererEntry& entry : renderers)
    {
        MeshRenderer* renderer = FindMeshRendererByInstanceID(entry.m_RendererInstanceID);
        if (renderer == nullptr)
            continue;
        // The cached mesh is refreshed before it is read, so the null test below sees the current
        // one.
        renderer->UpdateCachedMesh();
        Mesh* mesh = renderer->GetCachedMesh();
        const int32_t slotCount = renderer->GetMaterialCount();
        if (mesh == nullptr || slotCount <= 0)
            continue;
        Mesh* streams = renderer->GetAdditionalVertexStreamsMesh();
        // Set once per renderer and ahead of its draws, since all its slots share one place in the
        // UV space.
        SetGILightmapScaleOffsets(entry.m_ScaleOffset);
        for (int32_t slot = 0; slot < slotCount; ++slot)
        {
            Material* material = renderer->GetMaterial(slot).Dereference();
            int pass = FindMetaPassIndex(material);
            // Material and pass are replaced together: the pass index belongs to the shader it was
            // found in and would mean nothing in another.
            if (pass < 0)
            {
                material = defaultMaterial;
                pass = defaultPass;
            }
            if (material == nullptr || pass < 0)
            {
                // Printed per slot and per call; RenderTarget draws the list twice, so one bad
                // slot gives two messages.
                PrintConsole("%s", kMissingMetaPass);
                continue;
            }
            // Tested after the fallback, so a slot drawn with the default material is judged by
            // the default material's flags. Slots skipped here leave their texels at the clear
            // value.
            if (target == GITarget::kEmission &&
                ((requestFlags & kGIRequestEmission) == 0 || !IsRealtimeEmissive(*material)))
                continue;
            // The mesh channels to bind come from the vertex program that SetPass answers, so the
            // pass has to be set before the draw.
            Vornish::SubProgram* vertex = material->SetPass(pass, GlobalShaderState::Get(), 0);
            const ChannelAssigns channels = vertex != nullptr ? ChannelsOf(*vertex) : ChannelAssigns();
            DrawMesh(channels, *mesh, renderer->GetSubsetIndex(slot), streams);
        }
    }
}

// Renders one target and reads it back into image as RGBA. The early return comes before any
// device state is touched; past it, the saved state is restored whether or not the readback
// worked, and the answer is the readback's.
bool RenderTarget(int32_t width, int32_t height, const dynamic_array<GIMetaRendererEntry>& renderers,
                  uint32_t requestFlags, GITarget target, OwnedImage& image)
{
    image.SetImageSize(width, height, kTexFormatARGB32, true);
    RenderTexture* texture =
        RenderTextureTempPool::GetTempBuffer(width, height, 0, 0, 0, target == GITarget::kEmission ? 1 : 0, 1);
    if (texture == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    // A frame is opened only when the caller has none open, and only that one is closed at the
    // end, so an outer frame is never cut short.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();

    const bool savedSRGB = device.GetSRGBWrite();
    device.SetSRGBWrite(texture->GetSRGBReadWrite());
    RenderTexture::SetActive(texture, 0, -1, 0);
    // Alpha 0 marks texels no triangle reached; Dilate relies on it to find the gaps it fills.
    device.Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 0), 1.0f, 0);

    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    SetGIUnitSquareMatrices(device);

    DrawRenderers(device, renderers, requestFlags, target);
    // Again as wireframe: triangles thinner than a texel still cover the
    // texels they cross.
    const bool savedWireframe = device.GetWireframe();
    device.SetWireframe(true);
    DrawRenderers(device, renderers, requestFlags, target);
    device.SetWireframe(savedWireframe);

    // The pixels are read while the target is still held; ReleaseTempBuffer below gives it back to
    // the pool.
    const bool readBack = device.ReadbackImage(image, 0, 0, width, height, 0, 0);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    RenderTextureTempPool::ReleaseTempBuffer(texture);

    if (readBack)
    {
        // ARGB to RGBA.
        for (int32_t y = 0; y < height; ++y)
        {
            // Rotating left by one moves alpha from byte 0 to byte 3, where Dilate looks for it:
            // (255, 10, 20, 30) becomes (10, 20, 30, 255).
            uint8_t* texel = image.GetRowPtr(y);
            for (int32_t x = 0; x < width; ++x, texel += 4)
                std::rotate(texel, texel + 1, texel + 4);
        }
    }
    device.SetSRGBWrite(savedSRGB);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    if (beganFrame)
        device.EndFrame();
    return readBack;
}

// Scales an image texel to the chart map, rounding down: in an image 8 wide with a map 4 wide, x =
// 7 reads column 7 × 4 / 8 = 3. As x is below width the column stays below m_Width. The 64-bit
// product keeps large sizes from overflowing, and the map must be non-empty, which
// PostProcessGIImage checks.
int32_t ChartAt(const GIChartMap& charts, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t mx = int32_t(int64_t(x) * charts.m_Width / width);
    const int32_t my = int32_t(int64_t(y) * charts.m_Height / height);
    return charts.m_Indices[size_t(my) * charts.m_Width + mx];
}

// One pass grows the drawn area by one texel. It reads only source and writes only destination, so
// texels filled in this pass do not feed their neighbours until the next one. The two buffers must
// not overlap.
void Dilate(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height, const GIChartMap* charts)
{
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            const uint8_t* texel = source + (size_t(y) * width + x) * 4;
            uint8_t* out = destination + (size_t(y) * width + x) * 4;
            if (texel[3] != 0)
            {
                std::memcpy(out, texel, 4);
                continue;
            }
            // Without a map all texels count as one chart. With one, a gap is filled only from
            // neighbours of its own chart, so colour does not leak across chart borders.
            const int32_t chart = charts != nullptr ? ChartAt(*charts, x, y, width, height) : 0;
            float sums[3] = {0, 0, 0};
            float alphaSum = 0.0f;
            int contributors = 0;
            for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
            {
                for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
                {
                    if (charts != nullptr && ChartAt(*charts, nx, ny, width, height) != chart)
                        continue;
                    const uint8_t* neighbour = source + (size_t(ny) * width + nx) * 4;
                    if (neighbour[3] == 0)
                        continue;
                    // Colours are weighted by alpha, so faintly covered neighbours count for less.
                    // Reds 200 at alpha 255 and 100 at alpha 51 give (200 + 20) / 1.2, about 183.
                    const float a = neighbour[3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        sums[c] += (neighbour[c] / 255.0f) * a;
                    alphaSum += a;
                    ++contributors;
                }
            }
            if (contributors == 0)
                continue; // the texel keeps what the buffer held
            const float inverseAlpha = 1.0f / alphaSum;
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(sums[c] * inverseAlpha * 255.0f);
            // Alpha is the plain mean over the contributing neighbours, not over all nine: 255 and
            // 51 give about 153. Empty neighbours therefore do not thin it out.
            out[3] = uint8_t(alphaSum * (1.0f / float(contributors)) * 255.0f);
        }
    }
}

// Halves the image in place and updates width and height for the next pass. The write position
// never runs ahead of the block being read, so no unread texel is overwritten. A 5 × 5 image
// becomes 2 × 2, and a side of 1 becomes 0.
void Downsample(uint8_t* pixels, int32_t& width, int32_t& height)
{
    const int32_t halfWidth = width / 2, halfHeight = height / 2;
    for (int32_t y = 0; y < halfHeight; ++y)
    {
        for (int32_t x = 0; x < halfWidth; ++x)
        {
            const uint8_t* a = pixels + (size_t(2 * y) * width + 2 * x) * 4;
            const uint8_t* b = a + size_t(width) * 4;
            uint8_t* out = pixels + (size_t(y) * halfWidth + x) * 4;
            // A plain mean per channel, rounded down: 10, 20, 30 and 41 give 101 >> 2 = 25. Colour
            // is not weighted by alpha here, so texels still empty pull it towards black; that is
            // why dilation runs first.
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((a[c] + a[c + 4] + b[c] + b[c + 4]) >> 2);
        }
    }
    width = halfWidth;
    height = halfHeight;
}

bool RenderAndPostProcess(int32_t width, int32_t height, const dynamic_array<GIMetaRendererEntry>& renderers,
                          uint8_t* output, int32_t downsampleCount, int32_t dilationCount, uint32_t requestFlags,
                          bool postProcess, const GIChartMap* charts, GITarget target)
{
    if (width <= 0 || height <= 0 || output == nullptr)
        return false;
    OwnedImage image;
    if (!RenderTarget(width, height, renderers, requestFlags, target, image))
        return false;
    // Without post-processing the full-size image is copied out and the counts and charts are
    // ignored, so output must hold width × height × 4 bytes, not the downsampled size.
    if (!postProcess)
    {
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(output + size_t(y) * width * 4, image.GetRowPtr(y), size_t(width) * 4);
        return true;
    }
    // Copying row by row drops whatever spacing the image has between rows; PostProcessGIImage
    // expects none.
    std::vector<uint8_t> packed(size_t(width) * height * 4);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(packed.data() + size_t(y) * width * 4, image.GetRowPtr(y), size_t(width) * 4);
    PostProcessGIImage(packed.data(), width, height, output, downsampleCount, dilationCount, charts);
    return true;
}
} // namespace

// A null material gives -1 too, which is what sends empty slots to the default material in
// DrawRenderers. Only the active subshader is searched.
int FindMetaPassIndex(const Material* material)
{
    if (material == nullptr)
        return -1;
    Shader* shader = material->GetShader();
    if (shader == nullptr)
        shader = Shader::GetErrorShader();
    if (shader == nullptr || shader->GetParsedShader() == nullptr || shader->GetParsedShader()->GetSubShaderCount() == 0)
        return -1;
    const Vornish::SubShader& subShader = shader->GetParsedShader()->GetActiveSubShader();
    for (int pass = subShader.GetPassCount() - 1; pass >= 0; --pass)
        if (subShader.GetPass(pass).m_LightMode == Vornish::kLightModeMeta)
            return pass;
    return -1;
}

void PostProcessGIImage(const uint8_t* rgba, int32_t width, int32_t height, uint8_t* output, int32_t downsampleCount,
                        int32_t dilationCount, const GIChartMap* charts)
{
    if (width <= 0 || height <= 0)
        return;
    // An unusable map is treated as no map, which also keeps ChartAt from dividing into an empty
    // one.
    if (charts != nullptr && (charts->m_Indices == nullptr || charts->m_Width <= 0 || charts->m_Height <= 0))
        charts = nullptr;
    const size_t bytes = size_t(width) * height * 4;
    uint8_t stackScratch[2][kStackScratchTexels * 4];
    uint8_t* heap = nullptr;
    uint8_t* first = stackScratch[0];
    uint8_t* second = stackScratch[1];
    // The product is taken in 64 bits so that a large image cannot wrap round to a small count and
    // land on the stack. The heap block holds both images, one after the other.
    if (int64_t(width) * height > kStackScratchTexels)
    {
        heap = static_cast<uint8_t*>(NUVRA_MALLOC(kMemTempAlloc, bytes * 2));
        if (heap == nullptr)
            return;
        first = heap;
        second = heap + bytes;
    }
    // Dilate leaves a texel with no usable neighbour unwritten, so the buffer has to start as
    // zeros for such texels to stay empty.
    std::memset(second, 0, bytes);
    std::memcpy(first, rgba, bytes);
    for (int32_t pass = 0; pass < dilationCount; ++pass)
    {
        Dilate(first, second, width, height, charts);
        // After each swap first holds the newest result, and with no passes it is still the plain
        // copy, so the steps below can always read from first.
        std::swap(first, second);
    }
    int32_t w = width, h = height;
    // Halved exactly as often as asked, so the bytes written match the size
    // the caller computed for its buffer (an odd side just loses its last texel).
    for (int32_t pass = 0; pass < downsampleCount; ++pass)
        Downsample(first, w, h);
    // The halved size is what gets written: 64 × 64 with two halvings ends as 16 × 16, or 1024
    // bytes.
    std::memcpy(output, first, size_t(w) * h * 4);
    NUVRA_FREE(kMemTempAlloc, heap);
}

bool RenderGIAlbedo(int32_t width, int32_t height, const dynamic_array<GIMetaRendererEntry>& renderers,
                    uint8_t* output, int32_t downsampleCount, int32_t dilationCount, uint32_t requestFlags,
                    bool postProcess, const GIChartMap* charts)
{
    // The null renderer draws nothing, so it is refused like a missing device, with an error for
    // the log.
    if (!HasGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNull)
    {
        ErrorString("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return RenderAndPostProcess(width, height, renderers, output, downsampleCount, dilationCount, requestFlags,
                                postProcess, charts, GITarget::kAlbedo);
}

// Takes the same path as RenderGIAlbedo but stays silent when there is no device.
bool RenderGIEmission(int32_t width, int32_t height, const dynamic_array<GIMetaRendererEntry>& renderers,
                      uint8_t* output, int32_t downsampleCount, int32_t dilationCount, uint32_t requestFlags,
                      bool postProcess, const GIChartMap* charts)
{
    if (!HasGfxDevice())
        return false;
    return RenderAndPostProcess(width, height, renderers, output, downsampleCount, dilationCount, requestFlags,
                                postProcess, charts, GITarget::kEmission);
}

// Overwrites all three matrices without saving them; a caller that needs the old ones must keep
// them, as RenderTarget does.
void SetGIUnitSquareMatrices(GfxDevice& device)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
}

void SetGILightmapScaleOffsets(const Vector4f& scaleOffset)
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (const char* name : {"nuvra_LightmapST", "nuvra_DynamicLightmapST"})
    {
        const int index = FindBuiltinVector(name);
        // A name the device does not know is passed over, and the other vector is still written.
        if (index >= 0)
            values.m_Vectors[index] = scaleOffset;
    }
}

void ReleaseGIMetaPassMaterial()
{
    if (g_DefaultMaterial != nullptr)
        DestroySingleObject(g_DefaultMaterial);
    // Clearing the pointer lets GetDefaultMetaMaterial build a new material later instead of
    // handing out the destroyed one.
    g_DefaultMaterial = nullptr;
}
} // namespace Nuvra
