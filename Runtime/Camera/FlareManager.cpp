/*
 * Fades lens flares in and out per camera and draws them as textured quads in view space. Callers
 * hold a slot in m_Flares, while m_Fades holds one fade per slot for each registered camera, so
 * the two must stay in step by index. RenderFlares first lets UpdateOcclusion move the current
 * camera's fades, then gathers the visible flares into jobs. RunFlareJob fills one shared vertex
 * chunk through BuildFlareQuad, and the chunk is drawn in runs of equal texture. Flare assets, ray
 * tests and fog come from replaceable sources.
 */
#include "Runtime/Camera/FlareManager.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/DrawGUITexture.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint32_t kFlareMaterialHideFlags = 61;
// Used for the vertex declaration and again for each DrawChunk call, so both must keep the same
// mask, and it has to agree with the layout of GUIVertex.
constexpr uint32_t kFlareChannels = 0x0D;
// A directional flare's occlusion ray.
constexpr float kDirectionalRayLength = 10000.0f;

FlareAssetSource s_NullAssets;
FlareOcclusionSource s_NullOcclusion;
constinit ServiceSlot<FlareAssetSource> s_Assets(s_NullAssets);
constinit ServiceSlot<FlareOcclusionSource> s_Occlusion(s_NullOcclusion);
FlareFogSource s_NullFog;
constinit ServiceSlot<FlareFogSource> s_Fog(s_NullFog);
FlareManager* s_Manager = nullptr;

uint8_t LinearByte(uint8_t c)
{
    const float linear = GammaToLinearSpace(static_cast<float>(c) / 255.0f);
    // Clamps before scaling so the cast stays within a byte, and adds 0.5 to round to nearest: a
    // linear 0.5 gives 127.5 + 0.5, stored as 128.
    return static_cast<uint8_t>(std::min(std::max(linear, 0.0f), 1.0f) * 255.0f + 0.5f);
}

Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back unchanged instead of being divided by zero, as happens when a flare
    // sits exactly at the eye.
    return length > 0.0f ? Vector3f(v.x / length, v.y / length, v.z / length) : v;
}

// One geometry job's input: up to kMaxFlareElements quads from one or more whole flares.
// m_FirstVertex is the number of vertices in all earlier jobs.
struct FlareJob
{
    FlareQuadInput m_Quads[kMaxFlareElements];
    uint32_t m_Count = 0;
    uint32_t m_FirstVertex = 0;
    GeometryJobOutput m_Output;
};

void RunFlareJob(const GeometryJobOutput& output, void* data)
{
    auto& job = *static_cast<FlareJob*>(data);
    auto* vertices = static_cast<GUIVertex*>(output.m_VertexMemory);
    auto* indices = static_cast<uint16_t*>(output.m_IndexMemory);
    // Without output memory the job writes nothing.
    if (vertices == nullptr || indices == nullptr)
        return;
    for (uint32_t i = 0; i < job.m_Count; ++i)
    {
        BuildFlareQuad(job.m_Quads[i], vertices + 4 * i);
        // Indices count from the start of the whole chunk, while the vertex and index pointers are
        // the job's own. With m_FirstVertex 80, quad 1 writes its vertices at 4 to 7 of its own
        // memory but uses indices 84, 85, 86 and 84, 86, 87.
        const uint16_t first = static_cast<uint16_t>(job.m_FirstVertex + 4 * i);
        const uint16_t quad[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                  first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        std::copy(quad, quad + 6, indices + 6 * i);
    }
}

// One visible flare in the order its quads were queued; summing m_Elements over the earlier
// entries gives where its indices begin.
struct DrawnFlare
{
    const Texture* m_Texture;
    uint32_t m_Elements;
};
} // namespace

FlareAssetSource& GetFlareAssetSource()
{
    return s_Assets.Get();
}

FlareAssetSource* SetFlareAssetSource(FlareAssetSource* source)
{
    return s_Assets.Install(source);
}

FlareOcclusionSource& GetFlareOcclusionSource()
{
    return s_Occlusion.Get();
}

FlareOcclusionSource* SetFlareOcclusionSource(FlareOcclusionSource* source)
{
    return s_Occlusion.Install(source);
}

FlareFogSource& GetFlareFogSource()
{
    return s_Fog.Get();
}

FlareFogSource* SetFlareFogSource(FlareFogSource* source)
{
    return s_Fog.Install(source);
}

// Fade 0.5, brightness 2 and a fog amount of 0.25 give 1 * 0.75 = 0.75. The fog source is asked
// only when useFog is set.
float FlareBrightness(float fade, float brightness, bool useFog, float viewDepth)
{
    const float faded = fade * brightness;
    return useFog ? faded * (1.0f - GetFlareFogSource().GetFogAmount(viewDepth)) : faded;
}

// The half-texel insets keep filtering from reaching into the neighbouring image. Rectangles are
// measured with bottom below top; BuildFlareQuad flips them when it writes the texture
// coordinates.
void GetFlareImageRect(int32_t layout, int32_t g, float hx, float hy, float out[4])
{
    auto set = [&](float l, float b, float r, float t) {
        out[0] = l;
        out[1] = b;
        out[2] = r;
        out[3] = t;
    };
    if (layout == 0)
    {
        if (g == 0)
            return set(hx, hy, 1 - hx, 0.5f - hy);
        // Image 0 fills the lower half; the rest form two columns of quarter-height cells above
        // it, odd images left and even ones right. Image 4 gives row 1, column 1: 0.5 to 1 across
        // and 0.75 to 1 up, before the insets.
        const float r = static_cast<float>((g - 1) / 2), c = g % 2 == 0 ? 1.0f : 0.0f;
        return set(0.5f * c + hx, 0.5f + 0.25f * r + hy, 0.5f * (c + 1) - hx, 0.5f + 0.25f * (r + 1) - hy);
    }
    if (layout == 1)
    {
        if (g == 0)
            return set(0, 0, 1 - hx, 0.5f - hy);
        if (g == 1)
            return set(0, 0.5f, 0.5f - hx, 0.75f - hy);
        if (g == 2)
            return set(0, 0.75f, 0.5f - hx, 1 - hy);
        // Images from 3 on share the upper right quadrant in cells a quarter wide and an eighth
        // high. Image 6 gives row 1, column 1: 0.75 to 1 across and 0.625 to 0.75 up.
        const float r = static_cast<float>((g - 3) / 2), c = g % 2 == 0 ? 1.0f : 0.0f;
        return set(0.5f + 0.25f * c + hx, 0.5f + 0.125f * r + hy, 0.5f + 0.25f * (c + 1) - hx,
                   0.5f + 0.125f * (r + 1) - hy);
    }
    // Layouts 2 to 5: an n x n grid; anything else is drawn as one image.
    const int32_t n = layout >= 2 && layout <= 5 ? layout - 1 : 1;
    const float cell = 1.0f / static_cast<float>(n);
    // The column is wrapped so that a negative image still lands in 0 to n - 1; the row is not
    // wrapped. Layout 4 has n = 3, so image 5 sits in column 2, row 1.
    const float column = static_cast<float>(((g % n) + n) % n), row = static_cast<float>(g / n);
    set(column * cell + hx, row * cell + hy, (column + 1) * cell - hx, (row + 1) * cell - hy);
}

// Builds a quad around a point on the line from the flare to the view axis. Everything is already
// in view space, which is why RenderFlares draws with identity matrices.
void BuildFlareQuad(const FlareQuadInput& in, GUIVertex out[4])
{
    const float x = in.m_ViewPosition.x, y = in.m_ViewPosition.y, z = in.m_ViewPosition.z;
    const FlareElement& e = *in.m_Element;
    const float l = std::sqrt(x * x + y * y);
    // Unit direction from the view axis to the flare. On the axis itself there is no direction, so
    // it falls back to (1, 0) and a rotated element keeps a definite angle.
    const float dx = l > 0.00001f ? x / l : 1.0f, dy = l > 0.00001f ? y / l : 0.0f;
    // Scaling by z cancels the perspective divide, so an element keeps its screen size at any
    // distance. The sign of z is kept: size 10 at z = -5 gives d = -0.5, which puts corner 0, at
    // minus d, to the right of and above the centre.
    const float d = e.m_Size * z * (e.m_Zoom ? in.m_Brightness * 0.01f : 0.01f);
    // A rotated element points a corner along the line to the axis. The factor 1.4 is close to the
    // square root of two, the half diagonal of the unrotated square, so both forms are about
    // equally large.
    const float Dx = e.m_Rotate ? dx * 1.4f * d : d;
    const float Dy = e.m_Rotate ? dy * 1.4f * d : d;
    // Position 0 stays on the flare, 1 lands on the axis, and 2 gives -x and -y, the mirrored
    // point on the far side.
    const float px = (1 - e.m_Position) * x, py = (1 - e.m_Position) * y;
    float rect[4];
    GetFlareImageRect(in.m_Layout, e.m_ImageIndex, in.m_HalfTexelX, in.m_HalfTexelY, rect);
    const float left = rect[0], bottom = rect[1], right = rect[2], top = rect[3];

    const float encoded = LinearToGammaSpace(in.m_Brightness);
    ColorRGBA c = e.m_Color;
    if (e.m_UseLightColor)
    {
        c = ColorRGBA(c.r * in.m_FlareColor.r, c.g * in.m_FlareColor.g, c.b * in.m_FlareColor.b,
                      c.a * in.m_FlareColor.a);
        // An element that takes the flare colour is dimmed by brightness only with m_Fade set.
        // Without it the element shows at full colour for as long as RenderFlares draws the flare
        // at all. Elements with their own colour are always dimmed.
        if (e.m_Fade)
            c = ColorRGBA(c.r * encoded, c.g * encoded, c.b * encoded, c.a * encoded);
    }
    else
        c = ColorRGBA(c.r * encoded, c.g * encoded, c.b * encoded, c.a * encoded);
    ColorRGBA32 packed = ColorRGBA32::FromFloats(c.r, c.g, c.b, c.a);
    // Only red, green and blue are converted; alpha is a blend weight, not a colour, and stays as
    // it is.
    if (in.m_Linear)
        packed = ColorRGBA32(LinearByte(packed.r), LinearByte(packed.g), LinearByte(packed.b), packed.a);
    const uint32_t color = packed.GetUInt32();
    out[0] = GUIVertex{Vector3f(px - Dx, py - Dy, z), color, right, 1 - bottom};
    out[1] = GUIVertex{Vector3f(px + Dy, py - Dx, z), color, left, 1 - bottom};
    out[2] = GUIVertex{Vector3f(px + Dx, py + Dy, z), color, left, 1 - top};
    out[3] = GUIVertex{Vector3f(px - Dy, py + Dx, z), color, right, 1 - top};
}

FlareManager::FlareManager() = default;

FlareManager::~FlareManager()
{
    // The material is held by instance ID, so one that no longer resolves is passed over.
    if (Object* material = m_Material != 0 ? ResolveInstanceId(m_Material) : nullptr)
        DestroySingleObject(material);
}

// Returns the lowest unused slot, or a new one at the end. A reused entry keeps the former flare's
// values until UpdateFlare is called, so that call should follow at once.
int32_t FlareManager::AddFlare()
{
    for (size_t slot = 0; slot < m_Flares.size(); ++slot)
    {
        if (m_Flares[slot].m_Used)
            continue;
        m_Flares[slot].m_Used = true;
        // Clears what the slot's former flare left behind, so the new one fades in from zero for
        // every camera.
        for (auto& [camera, fades] : m_Fades)
            fades[slot] = 0.0f;
        return static_cast<int32_t>(slot);
    }
    m_Flares.push_back(FlareEntry());
    // Every camera's array grows along with m_Flares, since fades are found by slot number.
    for (auto& [camera, fades] : m_Fades)
        fades.push_back(0.0f);
    return static_cast<int32_t>(m_Flares.size() - 1);
}

void FlareManager::UpdateFlare(int32_t slot, int32_t flareAsset, const Vector3f& position, bool directional,
                               const ColorRGBA& color, uint32_t layerMask, uint32_t ignoreLayers, float brightness,
                               float fadeSpeed)
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_Flares.size())
        return;
    FlareEntry& flare = m_Flares[static_cast<size_t>(slot)];
    flare.m_Flare = flareAsset;
    flare.m_Position = position;
    flare.m_Directional = directional;
    flare.m_Color = color;
    flare.m_LayerMask = layerMask;
    flare.m_IgnoreLayers = ignoreLayers;
    flare.m_Brightness = brightness;
    flare.m_FadeSpeed = fadeSpeed;
}

// Only marks the slot as free. Erasing the entry would shift later flares and break the slot
// numbers their owners hold.
void FlareManager::DeleteFlare(int32_t slot)
{
    if (slot >= 0 && static_cast<size_t>(slot) < m_Flares.size())
        m_Flares[static_cast<size_t>(slot)].m_Used = false;
}

// Starts all fades at zero, also for a camera that is already registered. The map is keyed by the
// camera's address, so the entry has to be removed before the camera goes away.
void FlareManager::AddCamera(Camera& camera)
{
    dynamic_array<float> fades(kMemRenderer);
    fades.resize_uninitialized(m_Flares.size());
    std::fill(fades.begin(), fades.end(), 0.0f);
    m_Fades[&camera] = std::move(fades);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Fades.erase(&camera);
}

float FlareManager::GetFade(const Camera& camera, int32_t slot) const
{
    const auto found = m_Fades.find(&camera);
    // A slot outside the array gives -1 as well, a value no real fade can have since fades stay
    // within 0 to 1.
    if (found == m_Fades.end() || slot < 0 || static_cast<size_t>(slot) >= found->second.size())
        return -1.0f;
    return found->second[static_cast<size_t>(slot)];
}

// Moves each used flare's fade one step towards 1 when it is inside the viewport and unblocked,
// otherwise towards 0. An unregistered camera has no fades, and nothing happens.
void FlareManager::UpdateOcclusion(Camera& camera)
{
    const auto found = m_Fades.find(&camera);
    if (found == m_Fades.end())
        return;
    dynamic_array<float>& fades = found->second;
    const Vector3f eye = camera.GetGameObject().GetTransform().GetPosition();
    const float far = camera.GetFar();
    const float delta = GetTimeManagerInterface().GetDeltaTime();
    FlareOcclusionSource& occlusion = GetFlareOcclusionSource();
    for (size_t slot = 0; slot < m_Flares.size() && slot < fades.size(); ++slot)
    {
        const FlareEntry& flare = m_Flares[slot];
        if (!flare.m_Used)
            continue;
        // For a directional flare m_Position is a direction, so the tested point is only an offset
        // from the eye. Its depth says nothing about distance, hence no far plane test for it.
        const Vector3f target = flare.m_Directional ? Vector3f(eye.x + flare.m_Position.x, eye.y + flare.m_Position.y,
                                                               eye.z + flare.m_Position.z)
                                                    : flare.m_Position;
        const Vector3f viewport = camera.WorldToViewportPoint(target);
        float goal = (flare.m_Directional || viewport.z < far) && viewport.x > 0.0f && viewport.x < 1.0f &&
                             viewport.y > 0.0f && viewport.y < 1.0f
                         ? 1.0f
                         : 0.0f;
        if (goal == 1.0f)
        {
            // The source expects the layers that may block, so the ignore mask is inverted. The
            // entry's default of all bits set gives 0, with no layer left to block.
            const uint32_t mask = ~flare.m_IgnoreLayers;
            if (flare.m_Directional)
            {
                // The ray runs against m_Position, back towards where the light comes from.
                const Vector3f back(-flare.m_Position.x, -flare.m_Position.y, -flare.m_Position.z);
                if (occlusion.IsBlocked(eye, Normalized(back), kDirectionalRayLength, mask))
                    goal = 0.0f;
            }
            else
            {
                const Vector3f towards(flare.m_Position.x - eye.x, flare.m_Position.y - eye.y,
                                       flare.m_Position.z - eye.z);
                // The ray ends at the flare, so that things behind it do not hide it.
                const float distance = std::sqrt(towards.x * towards.x + towards.y * towards.y + towards.z * towards.z);
                if (occlusion.IsBlocked(eye, Normalized(towards), distance, mask))
                    goal = 0.0f;
            }
        }
        // With speed 3 and a delta of 0.02 the step is 0.06: a full fade in takes 17 updates, and
        // a fade out, at 0.03 each, takes 34. The clamps stop it from overshooting 0 or 1.
        const float step = flare.m_FadeSpeed * delta;
        float& fade = fades[slot];
        if (goal > fade)
            fade = std::min(fade + step, 1.0f);
        else if (goal < fade)
            fade = std::max(fade - step * 0.5f, 0.0f);
    }
}

Material* FlareManager::GetMaterial()
{
    return GetCachedShaderMaterial(m_Material, "Hidden/Internal-Flare", kFlareMaterialHideFlags);
}

void FlareManager::RenderFlares()
{
    // Reset before any early return, so a call that draws nothing reports no jobs and no draws.
    m_LastJobElements.clear();
    m_LastDrawCount = 0;
    Material* material = GetMaterial();
    Camera* camera = GetCameraRenderManager().GetCurrentCamera();
    if (material == nullptr || material->GetShader() == nullptr || camera == nullptr)
        return;
    // Must come before the fades are read below, so this frame's visibility already counts.
    UpdateOcclusion(*camera);
    const auto found = m_Fades.find(camera);
    if (found == m_Fades.end())
        return;
    const dynamic_array<float>& fades = found->second;
    const Matrix4x4f& view = camera->GetWorldToCameraMatrix();
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;

    dynamic_array<FlareJob> jobs(kMemTempAlloc);
    dynamic_array<DrawnFlare> drawn(kMemTempAlloc);
    uint32_t vertexTotal = 0;
    FlareAssetSource& assets = GetFlareAssetSource();
    for (size_t slot = 0; slot < m_Flares.size() && slot < fades.size(); ++slot)
    {
        const FlareEntry& flare = m_Flares[slot];
        // A flare that is fading out has a goal of 0 but is still drawn until its fade gets there.
        if (!flare.m_Used || fades[slot] <= 0.0f)
            continue;
        const FlareAssetData* asset = flare.m_Flare != 0 ? assets.GetFlareAsset(flare.m_Flare) : nullptr;
        const Texture* texture =
            asset != nullptr && asset->m_Texture != 0 ? dynamic_pptr_cast<Texture>(ResolveInstanceId(asset->m_Texture))
                                                      : nullptr;
        if (texture == nullptr || asset->m_Elements.empty())
            continue;
        Vector3f viewPosition;
        if (flare.m_Directional)
        {
            // Places the flare at twice the near distance, opposite to m_Position. MultiplyVector3
            // leaves out the camera's translation, since a direction has no place in the world.
            // With near 0.3 and a unit direction the point lies 0.6 from the eye.
            const float reach = -2.0f * camera->GetNear();
            viewPosition = view.MultiplyVector3(
                Vector3f(reach * flare.m_Position.x, reach * flare.m_Position.y, reach * flare.m_Position.z));
        }
        else
            viewPosition = view.MultiplyPoint3(flare.m_Position);
        const float brightness =
            FlareBrightness(fades[slot], flare.m_Brightness, asset->m_UseFog, std::fabs(viewPosition.z));
        // Elements past the limit are dropped, which guarantees that one flare always fits in an
        // empty job.
        const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(asset->m_Elements.size()), kMaxFlareElements);
        // A flare is never split between jobs. After one of 40 elements, one of 30 would make 70,
        // so it opens a second job whose m_FirstVertex is 160.
        if (jobs.empty() || jobs.back().m_Count + count > kMaxFlareElements)
        {
            FlareJob& job = jobs.emplace_back();
            job.m_FirstVertex = vertexTotal;
        }
        FlareJob& job = jobs.back();
        const float hx = texture->GetTexelSizeX() * 0.5f, hy = texture->GetTexelSizeY() * 0.5f;
        // Each quad stores the address of the asset's element, not a copy, so the asset's elements
        // must stay in place until the jobs have read them.
        for (uint32_t e = 0; e < count; ++e)
            job.m_Quads[job.m_Count++] = FlareQuadInput{viewPosition, &asset->m_Elements[e], brightness,
                                                        flare.m_Color, asset->m_TextureLayout, hx, hy, linear};
        vertexTotal += 4 * count;
        drawn.push_back(DrawnFlare{texture, count});
    }
    if (jobs.empty())
        return;
    for (const FlareJob& job : jobs)
        m_LastJobElements.push_back(job.m_Count);

    GfxDevice& device = GetGfxDevice();
    dynamic_array<GeometryJobData> headers(kMemTempAlloc);
    headers.resize_uninitialized(jobs.size());
    const GeometryJobFence fence = device.AllocateGeometryJobFence();
    // The headers take addresses inside jobs, so the array must not grow from here on; a
    // reallocation would leave them dangling.
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        // The array was sized without initialisation, so every header is reset before its fields
        // are filled.
        headers[i] = GeometryJobData();
        headers[i].m_Fence = fence;
        headers[i].m_Output = &jobs[i].m_Output;
        headers[i].m_JobData = &jobs[i];
        headers[i].m_VertexStride = sizeof(GUIVertex);
        headers[i].m_VertexCount = jobs[i].m_Count * 4;
        headers[i].m_IndexCount = jobs[i].m_Count * 6;
    }
    DynamicVBOChunkHandle chunk;
    // All jobs share one chunk, in header order. Both m_FirstVertex and the index offsets of the
    // draws count on that order.
    device.ScheduleDynamicVBOGeometryJob(&RunFlareJob, headers.data(), static_cast<int32_t>(headers.size()),
                                         kPrimitiveTriangles, chunk);
    device.EndGeometryJob(fence);

    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices are already in view space, so view and world must not transform them again.
    // Both matrices are put back at the end, and a return added in between would have to restore
    // them too.
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    VertexChannelsLayout layout{};
    BuildSingleStreamChannels(kFlareChannels, kDefaultChannelFormats, layout.m_Channels);
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
    const int32_t flareTexture = GetShaderPropertyId("_FlareTexture");
    const bool haveChunk = device.GetDynamicVBO().IsHandleValid(chunk);
    // Consecutive flares of one texture are one draw.
    uint32_t firstElement = 0, runElements = 0;
    const Texture* bound = nullptr;
    // Draws the open run and starts the next one behind it. After 10 elements the index offset is
    // 10 * 6 * 2 = 120 bytes. The vertex count covers the whole chunk because indices count from
    // its start. Without a valid chunk the run is still counted, but not drawn.
    auto flush = [&]() {
        if (runElements == 0)
            return;
        ++m_LastDrawCount;
        if (haveChunk)
        {
            DynamicVBODraw draw;
            draw.m_Stride = sizeof(GUIVertex);
            draw.m_VertexCount = vertexTotal;
            draw.m_IndexByteOffset = firstElement * 6 * sizeof(uint16_t);
            draw.m_IndexCount = runElements * 6;
            device.GetDynamicVBO().DrawChunk(chunk, declaration, kFlareChannels, &draw, 1);
        }
        firstElement += runElements;
        runElements = 0;
    };
    bool passSet = false;
    for (const DrawnFlare& flare : drawn)
    {
        if (flare.m_Texture != bound)
        {
            // The open run belongs to the previous texture, so it has to be drawn before the
            // material and pass change. Flares with 5 and 3 elements of one texture, then 4 of
            // another, give a draw of 8 at offset 0 and one of 4 at byte 96.
            flush();
            bound = flare.m_Texture;
            material->SetTexture(flareTexture, const_cast<Texture*>(flare.m_Texture));
            passSet = material->SetPass(0, GlobalShaderState::Get(), 0) != nullptr;
        }
        if (passSet)
            runElements += flare.m_Elements;
        else
            firstElement += flare.m_Elements;
    }
    // The last run has no texture change after it to trigger its draw, and it needs the identity
    // matrices still in place.
    flush();
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// Created on first use. After ReleaseFlareManager the next call makes a fresh manager, without the
// earlier slots and cameras.
FlareManager& GetFlareManager()
{
    if (s_Manager == nullptr)
        s_Manager = NUVRA_NEW(FlareManager, kMemRenderer)();
    return *s_Manager;
}

void ReleaseFlareManager()
{
    if (s_Manager != nullptr)
        NUVRA_DELETE(s_Manager, kMemRenderer);
    s_Manager = nullptr;
}

FlareLayer::FlareLayer(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

FlareLayer::~FlareLayer() = default;

// A layer on an object without a camera registers nothing.
void FlareLayer::AddToManager()
{
    if (Camera* camera = GetGameObject().QueryComponent<Camera>())
        GetFlareManager().AddCamera(*camera);
}

// Dropping the fades means the flares come in from zero when the layer is added again.
void FlareLayer::RemoveFromManager()
{
    if (Camera* camera = GetGameObject().QueryComponent<Camera>())
        GetFlareManager().RemoveCamera(*camera);
}

void RenderCameraFlares(Camera& camera)
{
    FlareLayer* layer = camera.GetGameObject().QueryComponent<FlareLayer>();
    // RenderFlares works on the render manager's current camera, not on this argument, so the
    // camera must still be the current one here. A camera with a replacement shader gets no
    // flares.
    if (layer != nullptr && layer->GetEnabled() && camera.GetReplacementShader() == nullptr)
        GetFlareManager().RenderFlares();
}

// The layer has no data of its own; only the base class's state is transferred.
template <class TransferFunction> void FlareLayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(FlareLayer)
} // namespace Nuvra
