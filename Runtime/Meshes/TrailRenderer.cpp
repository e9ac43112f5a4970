/*
 * Records a moving object's world positions in a ring buffer and draws them as camera-facing
 * strips. A transform message sets a flag; the next UpdateSceneMembership drops expired points,
 * adds one if the object went far enough and widens the world box. For a camera, PrepareTrails
 * copies the points into jobs that write the strips into one shared chunk, and stores the chunk
 * handle and byte offset in each rebuilt trail. Render and RenderMultiple draw from that stored
 * handle, so PrepareTrails must run first; a trail without a valid handle is skipped.
 */
#include "Runtime/Meshes/TrailRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kTrailStride = sizeof(TrailVertex);
constexpr uint32_t kTrailChannels = 0x0D; // position, colour, first texture coordinate
// An object destroyed with this delay goes at the next delayed-call pass.
constexpr float kDestroyAtNextPass = -100.0f;

void HandleTrailTransformChanged(Object& receiver, int32_t, const MessageData&)
{
    static_cast<TrailRenderer&>(receiver).OwnerMoved();
}

VertexDeclaration* TrailDeclaration(GfxDevice& device)
{
    VertexChannelsLayout layout{};
    BuildSingleStreamChannels(kTrailChannels, kDefaultChannelFormats, layout.m_Channels);
    return device.GetVertexDeclaration(layout);
}

// One trail's job: the ribbon record and its strip points.
struct TrailJob
{
    TrailRibbonJob m_Ribbon;
    dynamic_array<Vector3f> m_Positions{kMemTempAlloc};
    GeometryJobOutput m_Output;
};

void RunTrailJob(const GeometryJobOutput& output, void* data)
{
    TrailJob& job = *static_cast<TrailJob*>(data);
    if (output.m_VertexMemory == nullptr)
        return;
    job.m_Ribbon.m_Output = static_cast<TrailVertex*>(output.m_VertexMemory);
    BuildTrailRibbon(job.m_Ribbon, job.m_Positions.data(), static_cast<uint32_t>(job.m_Positions.size()));
}

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}
} // namespace

TrailRenderer::TrailRenderer(MemLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererTrail) {}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::TrailRenderer, kOnTransformChanged, &HandleTrailTransformChanged,
                           kMessageParameterInt);
    auto& callbacks = GetGlobalCallbacks().m_RendererTypeCallbacks[kRendererTrail];
    if (!callbacks.Contains(&PrepareTrails))
        callbacks.Register(&PrepareTrails);
}

void TrailRenderer::CleanupClass()
{
    GetGlobalCallbacks().m_RendererTypeCallbacks[kRendererTrail].Unregister(&PrepareTrails);
}

void TrailRenderer::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    for (int i = 0; i < kTrailColorKeyCount - 1; ++i)
        m_Colors[i] = ColorRGBA32(255, 255, 255, 255);
    m_Colors[kTrailColorKeyCount - 1] = ColorRGBA32(255, 255, 255, 0);
    m_Moved = true;
    // An empty array with count, head and tail at zero looks like a full ring to AddPoint, so the
    // first point takes the growing path.
    m_Points = dynamic_array<TrailPoint>(kMemRenderer);
    m_Count = 0;
    m_Head = 0;
    m_Tail = 0;
}

void TrailRenderer::OwnerMoved()
{
    TransformChanged();
    // Only a flag is set: however often the object moves between two updates, at most one point is
    // recorded, at the position it has then.
    m_Moved = true;
}

const TrailPoint& TrailRenderer::GetPoint(int32_t newestFirst) const
{
    const int32_t length = static_cast<int32_t>(m_Points.size());
    // C++ remainders keep the sign of the dividend, hence the second step. With 4 slots, head 1
    // and newestFirst 3, (1 - 3) % 4 is -2, plus 4 gives slot 2. newestFirst must lie in 0 to
    // m_Count - 1, so an empty ring has no valid argument.
    return m_Points[static_cast<size_t>(((m_Head - newestFirst) % length + length) % length)];
}

void TrailRenderer::AddPoint(const Vector3f& position, float now)
{
    const int32_t length = static_cast<int32_t>(m_Points.size());
    if (m_Count == length)
    {
        // Full: the ring is unrolled oldest first and grows by one slot.
        dynamic_array<TrailPoint> ordered(kMemTempAlloc);
        // The points are copied out first because a slot appended to a wrapped ring would land in
        // the middle of the order. Slots c, a, b with tail 1 become a, b, c and a free slot, with
        // tail 0 and head 3. With an empty array the loop does not run and the new point gets slot
        // 0.
        ordered.reserve(static_cast<size_t>(m_Count));
        for (int32_t i = 0; i < m_Count; ++i)
            ordered.push_back(m_Points[static_cast<size_t>((m_Tail + i) % std::max(length, 1))]);
        m_Points.push_back(TrailPoint());
        std::copy(ordered.begin(), ordered.end(), m_Points.begin());
        m_Tail = 0;
        m_Head = m_Count;
    }
    else
        m_Head = (m_Head + 1) % length;
    ++m_Count;
    m_Points[static_cast<size_t>(m_Head)] = TrailPoint{position, now};
}

void TrailRenderer::UpdateSceneMembership()
{
    Super::UpdateSceneMembership();
    const float now = static_cast<float>(GetTimeManagerInterface().GetActiveTime());
    const int32_t length = static_cast<int32_t>(m_Points.size());
    // Points are stored in order of time, so expiry stops at the first tail still young enough.
    // With m_Time 5, a point recorded at 10 goes once now is past 15. When the last one goes,
    // m_Tail stands one past m_Head, where AddPoint writes next.
    while (m_Count > 0 && now > m_Points[static_cast<size_t>(m_Tail)].m_Time + m_Time)
    {
        m_Tail = (m_Tail + 1) % length;
        --m_Count;
    }
    if (m_Moved && GetGameObjectPtr() != nullptr)
    {
        const Vector3f position = GetGameObject().GetTransform().GetPosition();
        bool add = m_Count == 0;
        if (!add)
        {
            const Vector3f& head = m_Points[static_cast<size_t>(m_Head)].m_Position;
            const Vector3f d(position.x - head.x, position.y - head.y, position.z - head.z);
            // Compares squared lengths, which avoids a square root: with a minimum of 0.1, a move
            // of 0.05 gives 0.0025 against 0.01 and adds nothing. The distance runs from the last
            // recorded point, so small moves in one direction add up.
            add = d.x * d.x + d.y * d.y + d.z * d.z > m_MinVertexDistance * m_MinVertexDistance;
        }
        const bool firstPoint = add && m_Count == 0 && !m_HasBounds;
        if (add)
            AddPoint(position, now);
        // Looked up again because AddPoint moves m_Head and may reallocate the array. The ring
        // cannot be empty here, since an empty one has just been given a point.
        const Vector3f& head = m_Points[static_cast<size_t>(m_Head)].m_Position;
        // Half the wider end on each axis covers the ribbon's width whichever way it turns to the
        // camera: widths 1 and 0.2 pad by 0.5.
        const float half = std::max(m_StartWidth, m_EndWidth) * 0.5f;
        const Vector3f low(head.x - half, head.y - half, head.z - half);
        const Vector3f high(head.x + half, head.y + half, head.z + half);
        // The box starts at the first point rather than at the origin, so a
        // trail far from it does not get a box reaching back to it.
        if (firstPoint)
        {
            m_BoundsMin = low;
            m_BoundsMax = high;
            m_HasBounds = true;
        }
        else
        {
            m_BoundsMin = Vector3f(std::min(m_BoundsMin.x, low.x), std::min(m_BoundsMin.y, low.y),
                                   std::min(m_BoundsMin.z, low.z));
            m_BoundsMax = Vector3f(std::max(m_BoundsMax.x, high.x), std::max(m_BoundsMax.y, high.y),
                                   std::max(m_BoundsMax.z, high.z));
        }
        BoundsChanged();
    }
    // Two points are the fewest that can be drawn, so this marks a trail that has had a ribbon.
    // Autodestruct waits for the mark; otherwise a new object with a single point would be
    // destroyed before it moved.
    if (m_Count > 1)
        m_HasBeenDrawn = true;
    else if (m_Autodestruct && m_HasBeenDrawn && IsPlayModeActive() && GetGameObjectPtr() != nullptr)
        DestroyObjectDelayed(GetGameObjectPtr(), kDestroyAtNextPass);
    // Requested whether or not the object moved, because points also expire while it stands still.
    SetNeedsUpdate(true);
    m_Moved = false;
}

void TrailRenderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    Transform& transform = GetGameObject().GetTransform();
    m_TransformType = static_cast<int32_t>(transform.GetLocalToWorldMatrixCached(m_WorldMatrix));
    // The stored corners are in world space and become centre and half size: x from 2 to 6 gives
    // centre 4 and half size 2. The local box is then derived through position and rotation; scale
    // is not passed.
    m_WorldAABB = AABB((m_BoundsMax + m_BoundsMin) * 0.5f, (m_BoundsMax - m_BoundsMin) * 0.5f);
    InverseTransformAABBByPositionRotation(m_WorldAABB, transform.GetPosition(), transform.GetRotation(),
                                           m_LocalAABB);
}

void TrailRenderer::PrepareTrails(BaseRenderer* const* renderers, int count, Camera* camera)
{
    if (camera == nullptr || count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const Matrix4x4f& worldToClip = camera->GetWorldToClipMatrix();
    const uint32_t cullingMask = camera->GetCullingMask();

    dynamic_array<TrailJob> jobs(kMemTempAlloc);
    dynamic_array<TrailRenderer*> rebuilt(kMemTempAlloc);
    jobs.reserve(static_cast<size_t>(count));
    uint32_t vertexOffset = 0;
    for (int i = 0; i < count; ++i)
    {
        auto* trail = static_cast<TrailRenderer*>(static_cast<Renderer*>(renderers[i]));
        // The strip is built for one camera view, so it is reused only while its chunk is still
        // valid and both the culling mask and the matrix match those stored at the last build.
        if (vbo.IsHandleValid(trail->m_Chunk) && trail->m_CachedCullingMask == cullingMask &&
            SameMatrix(trail->m_CachedWorldToClip, worldToClip))
            continue;
        if (trail->m_Count < 2)
            continue;
        TrailJob& job = jobs.emplace_back();
        TrailRibbonJob& ribbon = job.m_Ribbon;
        for (int k = 0; k < kTrailColorKeyCount; ++k)
            ribbon.m_ColorKeys[k] = trail->m_Colors[k].GetUInt32();
        ribbon.m_UseGradient = true;
        ribbon.m_StartWidth = trail->m_StartWidth;
        ribbon.m_EndWidth = trail->m_EndWidth;
        ribbon.m_View = camera->GetWorldToCameraMatrix();
        ribbon.m_InverseView = camera->GetCameraToWorldMatrix();
        job.m_Positions.reserve(static_cast<size_t>(trail->m_Count) + 1);
        // The object's current position leads, followed by the recorded points from newest to
        // oldest, so the ribbon reaches the object even when it has not yet moved far enough for a
        // new point.
        job.m_Positions.push_back(trail->GetGameObject().GetTransform().GetPosition());
        for (int32_t p = 0; p < trail->m_Count; ++p)
            job.m_Positions.push_back(trail->GetPoint(p).m_Position);
        trail->m_CachedCullingMask = cullingMask;
        trail->m_CachedWorldToClip = worldToClip;
        trail->m_VertexOffset = vertexOffset;
        // Offsets follow the order of the job headers below. A trail with 3 points has 4 positions
        // and 8 vertices, so the next rebuilt trail starts 8 strides further on.
        vertexOffset += static_cast<uint32_t>(job.m_Positions.size()) * 2 * kTrailStride;
        rebuilt.push_back(trail);
    }
    if (jobs.empty())
        return;
    dynamic_array<GeometryJobData> headers(kMemTempAlloc);
    headers.resize_uninitialized(jobs.size());
    const GeometryJobFence fence = device.AllocateGeometryJobFence();
    // The headers hold pointers into jobs, so they are filled only once that array has stopped
    // growing.
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        headers[i] = GeometryJobData();
        headers[i].m_Fence = fence;
        headers[i].m_Output = &jobs[i].m_Output;
        headers[i].m_JobData = &jobs[i];
        headers[i].m_VertexStride = kTrailStride;
        headers[i].m_VertexCount = static_cast<uint32_t>(jobs[i].m_Positions.size()) * 2;
    }
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJob(&RunTrailJob, headers.data(), static_cast<int32_t>(headers.size()),
                                         kPrimitiveTriangleStrip, chunk);
    // The jobs work on local arrays, so the fence is ended before those go out of scope.
    device.EndGeometryJob(fence);
    for (TrailRenderer* trail : rebuilt)
        trail->m_Chunk = chunk;
}

DynamicVBODraw TrailRenderer::MakeDraw() const
{
    DynamicVBODraw draw;
    draw.m_Stride = kTrailStride;
    draw.m_VertexByteOffset = m_VertexOffset;
    // The strip holds count + 1 pairs; the oldest point's pair is not drawn.
    draw.m_VertexCount = static_cast<uint32_t>(m_Count) * 2;
    return draw;
}

void TrailRenderer::Render(int32_t, const ChannelAssigns&)
{
    if (m_Count < 2)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    if (!vbo.IsHandleValid(m_Chunk))
        return;
    Matrix4x4f identity;
    identity.SetIdentity();
    // The strip is made from world positions, so the object's own matrix must not be applied on
    // top.
    device.SetWorldMatrix(identity);
    if (m_CustomProperties != nullptr)
        device.SetShaderPropertiesShared(*m_CustomProperties);
    const DynamicVBODraw draw = MakeDraw();
    vbo.DrawChunk(m_Chunk, TrailDeclaration(device), kTrailChannels, &draw, 1);
}

void TrailRenderer::RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns&, bool, bool)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);
    VertexDeclaration* declaration = TrailDeclaration(device);
    // Trails whose geometry was kept from an earlier frame lie in another
    // chunk than those rebuilt this frame: each run of one chunk is drawn
    // on its own chunk.
    dynamic_array<DynamicVBODraw> runDraws(kMemTempAlloc);
    DynamicVBOChunkHandle runChunk;
    auto flush = [&]() {
        if (!runDraws.empty())
            vbo.DrawChunk(runChunk, declaration, kTrailChannels, runDraws.data(),
                          static_cast<uint32_t>(runDraws.size()));
        runDraws.clear();
    };
    for (size_t i = 0; i < count; ++i)
    {
        auto* trail = static_cast<TrailRenderer*>(static_cast<Renderer*>(draws[i].m_Renderer));
        if (trail->m_Count < 2 || !vbo.IsHandleValid(trail->m_Chunk))
            continue;
        // The frame stamp is compared along with the ID, so equal IDs with different stamps count
        // as different chunks. Trails in chunks A, A, B give two calls: one with two draws, one
        // with a single draw.
        if (!runDraws.empty() && (trail->m_Chunk.m_ChunkID != runChunk.m_ChunkID ||
                                  trail->m_Chunk.m_FrameStamp != runChunk.m_FrameStamp))
            flush();
        runChunk = trail->m_Chunk;
        if (trail->m_CustomProperties != nullptr)
            device.SetShaderPropertiesShared(*trail->m_CustomProperties);
        runDraws.push_back(trail->MakeDraw());
    }
    // The loop flushes only on a change of chunk, so the last run is still pending here.
    flush();
}

namespace
{
// The five colours' stored form: a record of its own under the type name
// "Gradient", one packed word per colour.
struct TrailColorWord
{
    static constexpr const char* kTypeName = "ColorRGBA";
    uint32_t* m_Word;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(*m_Word, "rgba", 0x1);
    }
};

struct TrailColors
{
    static constexpr const char* kTypeName = "Gradient";
    ColorRGBA32* m_Colors;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kTrailColorKeyCount] = {"m_Color[0]", "m_Color[1]", "m_Color[2]",
                                                                "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < kTrailColorKeyCount; ++i)
        {
            // A local word lets one function serve both directions: reading replaces the word
            // before it is stored back, while writing leaves the colour as it was.
            uint32_t word = m_Colors[i].GetUInt32();
            TrailColorWord field{&word};
            transfer.Transfer(field, kNames[i]);
            m_Colors[i] = ColorRGBA32::FromUInt32(word);
        }
    }
};
} // namespace

template <class TransferFunction> void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", 0x800);
    transfer.Transfer(m_StartWidth, "m_StartWidth", 0x800);
    transfer.Transfer(m_EndWidth, "m_EndWidth", 0x800);
    TrailColors colors{m_Colors};
    transfer.Transfer(colors, "m_Colors", 0x800);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    if constexpr (TransferFunction::kIsReading)
    {
        // Must follow the transfer of m_Autodestruct. Clearing the mark keeps an earlier ribbon
        // from counting if autodestruct is switched on later while the trail has fewer than two
        // points.
        if (!m_Autodestruct)
            m_HasBeenDrawn = false;
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(TrailRenderer)
} // namespace Nuvra
