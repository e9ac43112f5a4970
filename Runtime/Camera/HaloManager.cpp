/*
 * Keeps a list of halos addressed by handle and draws the ones the current camera can see as a
 * single chunk of triangle strips. AddHalo, UpdateHalo and DeleteHalo edit the list;
 * RenderRenderable moves each halo into view space, culls it, splits the rest into geometry jobs
 * and draws their output with one material pass. Each job fills its vertices through
 * BuildHaloStrip, which fades the colour by distance first. The first GetHaloManager call creates
 * the manager and registers it for rendering, and ReleaseHaloManager undoes both.
 */
#include "Runtime/Camera/HaloManager.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Hidden and not saved.
constexpr uint32_t kHaloMaterialHideFlags = 61;
// Describes the layout of HaloVertex to both the vertex declaration and the draw call, so it
// changes together with that struct.
constexpr uint32_t kHaloChannels = 0x0D;

HaloManager* s_Manager = nullptr;

// Clamps before scaling and adds 0.5 so the cast rounds to the nearest byte instead of truncating.
uint8_t LinearByte(uint8_t c)
{
    const float linear = GammaToLinearSpace(static_cast<float>(c) / 255.0f);
    return static_cast<uint8_t>(std::min(std::max(linear, 0.0f), 1.0f) * 255.0f + 0.5f);
}

// One batch of halos for a geometry job. Only the first m_Count pointers are set, and they point
// into the manager's list, which must not change while the job reads it.
struct HaloJob
{
    const HaloEntry* m_Halos[kHalosPerJob];
    uint32_t m_Count = 0;
    bool m_Linear = false;
    GeometryJobOutput m_Output;
};

void RunHaloJob(const GeometryJobOutput& output, void* data)
{
    auto& job = *static_cast<HaloJob*>(data);
    auto* out = static_cast<HaloVertex*>(output.m_VertexMemory);
    if (out == nullptr)
        return;
    // Each halo writes its own slice of kHaloStripVertices, so its place in the output depends
    // only on its index in the job.
    for (uint32_t i = 0; i < job.m_Count; ++i)
        BuildHaloStrip(*job.m_Halos[i], job.m_Linear, out + i * kHaloStripVertices);
}
} // namespace

// Fades a halo out as the camera gets close: full colour from two sizes away, nothing at one size.
// In front of the camera z is negative. For z = -1.5 * size, k is 128 and scale 129, so a channel
// of 200 becomes 200 * 129 >> 8 = 100. At z = -size the scale is 1 and even 255 shifts down to 0.
ColorRGBA32 FadeHaloColor(ColorRGBA32 color, float z, float size)
{
    // Also keeps size 0 away from the division below for any halo at or in front of the camera
    // plane.
    if (z <= -2.0f * size)
        return color;
    const int32_t k = static_cast<int32_t>(std::floor(255.0f * (-z / size - 1.0f) + 0.5f));
    const uint32_t scale = static_cast<uint32_t>(std::min(std::max(k, 0), 255) + 1);
    return ColorRGBA32(static_cast<uint8_t>((color.r * scale) >> 8), static_cast<uint8_t>((color.g * scale) >> 8),
                       static_cast<uint8_t>((color.b * scale) >> 8), static_cast<uint8_t>((color.a * scale) >> 8));
}

void BuildHaloStrip(const HaloEntry& halo, bool linear, HaloVertex out[kHaloStripVertices])
{
    const float x = halo.m_ViewPosition.x, y = halo.m_ViewPosition.y, z = halo.m_ViewPosition.z, s = halo.m_Size;
    ColorRGBA32 color = FadeHaloColor(halo.m_Color, z, s);
    // Conversion follows the fade, so the fade is applied to the gamma values; alpha is not
    // converted.
    if (linear)
        color = ColorRGBA32(LinearByte(color.r), LinearByte(color.g), LinearByte(color.b), color.a);
    const uint32_t c = color.GetUInt32();
    // The centre sits a third of the size nearer to the camera than the ring, which makes the halo
    // a shallow pyramid instead of a flat square.
    const HaloVertex m{Vector3f(x, y, z + 0.333f * s), c, 0.5f, 0.5f};
    const HaloVertex ring[8] = {
        {Vector3f(x - s, y, z), c, 0.0f, 0.5f},     {Vector3f(x - s, y - s, z), c, 0.0f, 0.0f},
        {Vector3f(x, y - s, z), c, 0.5f, 0.0f},     {Vector3f(x + s, y - s, z), c, 1.0f, 0.0f},
        {Vector3f(x + s, y, z), c, 1.0f, 0.5f},     {Vector3f(x + s, y + s, z), c, 1.0f, 1.0f},
        {Vector3f(x, y + s, z), c, 0.5f, 1.0f},     {Vector3f(x - s, y + s, z), c, 0.0f, 1.0f},
    };
    // M, M, L, M, BL, M, ... TL, M, L, M, M: the doubled centres at both
    // ends join consecutive halos through degenerate triangles.
    int n = 0;
    out[n++] = m;
    // Nine steps over eight ring points: i = 8 wraps to the first point and closes the square.
    // With the centres before and after, this writes 1 + 18 + 2 = 21 vertices.
    for (int i = 0; i < 9; ++i)
    {
        out[n++] = m;
        out[n++] = ring[i % 8];
    }
    out[n++] = m;
    out[n++] = m;
}

HaloManager::~HaloManager()
{
    if (Object* material = m_Material != 0 ? ResolveInstanceId(m_Material) : nullptr)
        DestroySingleObject(material);
}

int32_t HaloManager::AddHalo()
{
    HaloEntry entry;
    // Appending one more than the last handle keeps the list in ascending order and its handles
    // unique. After 1, 2, 3 with 3 deleted, the next halo gets 3 again, so a handle must not be
    // used once it has been deleted.
    entry.m_Handle = m_Halos.empty() ? 1 : m_Halos.back().m_Handle + 1;
    m_Halos.push_back(entry);
    return entry.m_Handle;
}

// Fills in the entry that AddHalo left at its defaults; a handle that is not in the list is
// ignored.
void HaloManager::UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, uint32_t layerMask,
                             float size)
{
    for (HaloEntry& halo : m_Halos)
    {
        if (halo.m_Handle != handle)
            continue;
        halo.m_Position = position;
        halo.m_Color = color;
        halo.m_LayerMask = layerMask;
        halo.m_Size = size;
        return;
    }
}

void HaloManager::DeleteHalo(int32_t handle)
{
    for (size_t i = 0; i < m_Halos.size(); ++i)
    {
        if (m_Halos[i].m_Handle == handle)
        {
            // Later halos move down and keep their order.
            std::copy(m_Halos.begin() + i + 1, m_Halos.end(), m_Halos.begin() + i);
            // Drops the last slot, which is a leftover duplicate after the move; nothing new is
            // exposed uninitialized.
            m_Halos.resize_uninitialized(m_Halos.size() - 1);
            return;
        }
    }
}

Material* HaloManager::GetMaterial()
{
    return GetCachedShaderMaterial(m_Material, "Hidden/Internal-Halo", kHaloMaterialHideFlags);
}

void HaloManager::RenderRenderable(const CullResults&)
{
    // Reset before the early returns, so a render that draws no halos reports 0 jobs.
    m_LastJobCount = 0;
    Camera* camera = GetCameraRenderManager().GetCurrentCamera();
    if (m_Halos.empty() || camera == nullptr || camera->GetReplacementShader() != nullptr)
        return;
    Material* material = GetMaterial();
    if (material == nullptr)
        return;
    const Matrix4x4f& view = camera->GetWorldToCameraMatrix();
    const uint32_t cullingMask = camera->GetCullingMask();
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;

    dynamic_array<HaloJob> jobs(kMemTempAlloc);
    uint32_t drawn = 0;
    for (HaloEntry& halo : m_Halos)
    {
        halo.m_ViewPosition = view.MultiplyPoint3(halo.m_Position);
        // Skips halos behind the camera or closer than their own size. With size 2, z = -1.5 is
        // skipped and z = -3 is drawn half faded. The colour has already faded to nothing at this
        // limit, so halos do not pop out of view.
        if (halo.m_ViewPosition.z > -halo.m_Size || (halo.m_LayerMask & cullingMask) == 0)
            continue;
        // A new job starts when the current one is full, so the last job may hold fewer halos.
        if (jobs.empty() || jobs.back().m_Count == kHalosPerJob)
        {
            HaloJob& job = jobs.emplace_back();
            job.m_Linear = linear;
        }
        HaloJob& job = jobs.back();
        job.m_Halos[job.m_Count++] = &halo;
        ++drawn;
    }
    if (drawn == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    dynamic_array<GeometryJobData> headers(kMemTempAlloc);
    headers.resize_uninitialized(jobs.size());
    const GeometryJobFence fence = device.AllocateGeometryJobFence();
    // The headers store pointers into jobs, so they are filled only after that array has stopped
    // growing.
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        // The array was resized without initialization, so each header is reset before its fields
        // are set.
        headers[i] = GeometryJobData();
        headers[i].m_Fence = fence;
        headers[i].m_Output = &jobs[i].m_Output;
        headers[i].m_JobData = &jobs[i];
        headers[i].m_VertexStride = sizeof(HaloVertex);
        headers[i].m_VertexCount = jobs[i].m_Count * kHaloStripVertices;
    }
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJob(&RunHaloJob, headers.data(), static_cast<int32_t>(headers.size()),
                                         kPrimitiveTriangleStrip, chunk);
    device.EndGeometryJob(fence);
    m_LastJobCount = static_cast<uint32_t>(jobs.size());

    // The vertices are in view space.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // Identity view and world matrices keep the camera transform from being applied a second time;
    // both are restored after the draw.
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    if (material->SetPass(0, GlobalShaderState::Get(), 0) != nullptr)
    {
        VertexChannelsLayout layout{};
        BuildSingleStreamChannels(kHaloChannels, kDefaultChannelFormats, layout.m_Channels);
        device.GetDynamicVBO().DrawChunk(chunk, device.GetVertexDeclaration(layout), kHaloChannels, nullptr, 0);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

HaloManager& GetHaloManager()
{
    if (s_Manager == nullptr)
    {
        s_Manager = NUVRA_NEW(HaloManager, kMemDefault)();
        GetCameraRenderManager().AddRenderable(*s_Manager, kHaloRenderQueue);
    }
    return *s_Manager;
}

HaloManager* GetHaloManagerIfCreated()
{
    return s_Manager;
}

void ReleaseHaloManager()
{
    if (s_Manager == nullptr)
        return;
    // Unregistered before it is deleted, so the camera render manager is not left with a dangling
    // pointer. Clearing s_Manager lets a later GetHaloManager call create a new one.
    GetCameraRenderManager().RemoveRenderable(*s_Manager);
    NUVRA_DELETE(s_Manager, kMemDefault);
    s_Manager = nullptr;
}
} // namespace Nuvra
