/*
 * Holds the state and helpers common to graphics devices and supplies neutral defaults, such as
 * null, 0, false or no action, for operations a concrete device carries out itself. Geometry jobs
 * exist for the device's whole life, while the dynamic buffer, the immediate mode and the batch
 * record are made on first use and dropped together by ReleaseDynamicGeometry. Render surfaces are
 * raw records whose size the device reports: shared code fills the common fields and platform
 * hooks do the rest. GPU buffers are linked into one list per kind, and built-in shader values and
 * statistics are kept here as well.
 */
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Textures/AsyncUploadManager.h"

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDeviceVR.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Shaders/GpuProgramTypes.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Both the main thread and the render thread take ids, so the counters are
// atomic; the ids carry no data, so no ordering beyond the increment is
// needed.
std::atomic<uint32_t> s_TextureIdCounter{0};
std::atomic<uint32_t> s_ComputeBufferIdCounter{0};

// In bytes: each vertex of a default buffer is two 32-bit words.
constexpr uint32_t kDefaultVertexStride = 8;

// Needs a value of at most 0x80000000, since a further shift would reach zero and the loop would
// not end. The one caller passes a positive int32_t, which keeps within that. 5 gives 8 and 8
// stays 8.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

// Leaves the node pointing at itself, so IsLinked is false and unlinking again changes nothing.
// The owner's m_List is not touched here; callers that take a buffer out of its list for good
// clear it themselves.
void Unlink(GfxBufferListNode& node)
{
    node.m_Previous->m_Next = node.m_Next;
    node.m_Next->m_Previous = node.m_Previous;
    node.m_Previous = &node;
    node.m_Next = &node;
}
} // namespace

namespace
{
// Relaxed: serials only need to be distinct, not ordered with anything.
std::atomic<uint32_t> s_NextDeviceSerial{1};
} // namespace

// Serials start at 1 and come from one counter shared by all devices in the process.
GfxDevice::GfxDevice() : m_Serial(s_NextDeviceSerial.fetch_add(1, std::memory_order_relaxed))
{
    m_BuiltinParamValues.Reset();
    m_Stats.Reset();
    m_SavedStats.Reset();
    // The task table keeps only a reference to the device while it is constructed, which matters
    // because the derived part of the device does not exist yet.
    m_GeometryJobs = NUVRA_NEW(GeometryJobTasks, kMemGfxDevice)(*this);
}

GfxDevice::~GfxDevice()
{
    // Comes first because it ends the geometry jobs, which may still be writing to mapped buffers
    // or to a dynamic chunk.
    ReleaseDynamicGeometry();
    for (GfxBufferListNode& sentinel : m_RegisteredBuffers)
    {
        while (sentinel.IsLinked())
        {
            // Buffers may outlive the device. Clearing the list pointer and unlinking the node
            // leaves them with no pointer into the sentinels, which are destroyed with this
            // object.
            GfxBufferListNode* node = sentinel.m_Next;
            node->m_Owner->m_List = nullptr;
            Unlink(*node);
        }
    }
    // The jobs were ended above, so the EndAll in this destructor finds nothing to finish. An open
    // chunk at this point would make it ask for the dynamic buffer again after that was deleted.
    NUVRA_DELETE(m_GeometryJobs, kMemGfxDevice);
    FreeRenderSurface(m_BackBufferColor);
    FreeRenderSurface(m_BackBufferDepth);
}

// --- Life cycle and global state -------------------------------------------

void GfxDevice::InvalidateState()
{
    // Puts the cached culling state back to its defaults. Immediate mode is reset only if it
    // already exists, so invalidating does not create it.
    m_InvertCulling = 0;
    m_ForceCullMode = -1;
    if (m_Immediate != nullptr)
        m_Immediate->ResetCurrentVertex();
}

void GfxDevice::BeginExternalRendering()
{
    InvalidateState();
}

void GfxDevice::EndExternalRendering()
{
    InvalidateState();
}

int32_t GfxDevice::GetAPILevel() const
{
    return 0;
}

void GfxDevice::SetIntSetting(int32_t value)
{
    m_IntSetting = value;
}

void GfxDevice::SetInvertProjection(bool invert)
{
    const uint8_t value = invert ? 1 : 0;
    // The flip below negates matrix entries in place, so repeating it for an unchanged value would
    // undo it.
    if (m_InvertProjection == value)
        return;
    m_InvertProjection = value;
    m_BuiltinParamValues.m_Vectors[kShaderVecProjectionParams].x = invert ? -1.0f : 1.0f;
    Matrix4x4f& projection = GetBuiltinDeviceProjection();
    // Entries 5 and 13 are the Y scale and the Y translation of the column-major matrix. Negating
    // them again on the next change brings the old values back.
    projection.m_Data[5] = -projection.m_Data[5];
    projection.m_Data[13] = -projection.m_Data[13];
}

void GfxDevice::BlendBarrier() {}

// --- Render state objects ----------------------------------------------------

void GfxDevice::SetAuxIntSetting(int32_t value)
{
    m_AuxIntSetting = value;
}

// --- Transforms --------------------------------------------------------------

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType)
{
    SetWorldMatrix(matrix);
    // Bit 2 of the type asks for inverted winding: 4 and 5 have it, 3 does not.
    SetInvertedWinding((transformType & (1u << 2)) != 0);
}

// Converts a projection with depth from -1 to 1, in place, to one with depth from 0 to 1, flipping
// Y on request. It must run once per matrix, since a second pass would squeeze the depth again.
void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesMinusOneToOneDepth, bool invertY) const
{
    // A device that keeps the -1 to 1 range gets the matrix back unchanged, and invertY is ignored
    // as well.
    if (usesMinusOneToOneDepth)
        return;
    float* m = matrix.m_Data;
    if (invertY)
    {
        // Entries 1, 5, 9 and 13 form the second row, so the whole clip-space Y changes sign. The
        // depth step works on the third row and does not depend on this.
        m[1] = -m[1];
        m[5] = -m[5];
        m[9] = -m[9];
        m[13] = -m[13];
    }
    // Depth from [-1, 1] to [0, 1]: the third row becomes the average of the
    // third and the fourth.
    m[2] = 0.5f * m[2] + 0.5f * m[3];
    // With w equal to 1, a depth of -1 becomes -0.5 + 0.5 = 0 and a depth of 1 stays 1.
    m[6] = 0.5f * m[6] + 0.5f * m[7];
    m[10] = 0.5f * m[10] + 0.5f * m[11];
    m[14] = 0.5f * m[14] + 0.5f * m[15];
}

void GfxDevice::SetLODFade(float fade)
{
    // The second component is the fade cut to sixteenths: 0.3 gives 4 steps, or 0.25. A full fade
    // would give 16 steps and is held at 15, or 0.9375, while the first component keeps the exact
    // value.
    float steps = std::floor(16.0f * fade);
    if (steps > 15.0f)
        steps = 15.0f;
    m_BuiltinParamValues.m_Vectors[kShaderVecLODFade] = Vector4f(fade, steps / 16.0f, 0.0f, 0.0f);
}

// --- Textures, shader programs and their parameters --------------------------

void GfxDevice::SetShaderPropertiesShared(const ShaderPropertySheet& properties)
{
    // By default the shared form does the same as the copying form, so a device needs its own
    // version only if it treats the two differently.
    SetShaderPropertiesCopied(properties);
}

GpuProgram* GfxDevice::CreateGpuProgram(int32_t programType, const void* blob, size_t blobSize, void* output)
{
    // Programs are made by type by the program implementations the API
    // devices register.
    return CreateGpuProgramForType(programType, blob, blobSize, output);
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    // Deleting a null program is allowed by the language and does nothing.
    delete program;
}

void GfxDevice::RegisterConstantBuffer(int32_t, int32_t) {}

// --- GPU buffers and drawing -------------------------------------------------

IndexBuffer* GfxDevice::CreateIndexBuffer()
{
    // A null result is handled by GenericDynamicVBO, which then fails the allocation.
    return nullptr;
}

VertexBuffer* GfxDevice::CreateVertexBuffer()
{
    return nullptr;
}

void GfxDevice::UpdateBuffer(GfxBuffer*, int32_t, int32_t, uint32_t, const void*, uint32_t) {}

void* GfxDevice::BeginBufferWrite(GfxBuffer*, uint32_t, uint32_t)
{
    // Null means that nothing was mapped. The geometry jobs then record no buffer, so they make no
    // matching EndBufferWrite call.
    return nullptr;
}

void GfxDevice::EndBufferWrite(GfxBuffer*, uint32_t) {}
void GfxDevice::DeleteBuffer(GfxBuffer*) {}

VertexDeclaration* GfxDevice::GetVertexDeclaration(const VertexChannelsLayout&)
{
    return nullptr;
}

void GfxDevice::DrawBuffers(GfxBuffer*, const VertexStreamSource*, int32_t, const DrawBuffersRange*, int32_t,
                            VertexDeclaration*, uint32_t)
{
}

void GfxDevice::ScheduleGeometryJobs(GeometryJobFunction function, GeometryJobData* jobs, int32_t count)
{
    // The task table is made in the constructor and deleted in the destructor, so the forwarding
    // calls here use it without a null check.
    m_GeometryJobs->Schedule(function, jobs, count);
}

void GfxDevice::ScheduleDynamicVBOGeometryJob(GeometryJobFunction function, GeometryJobData* jobs, int32_t count,
                                              GfxPrimitiveType topology, DynamicVBOChunkHandle& chunk)
{
    m_GeometryJobs->ScheduleDynamicVBO(function, jobs, count, topology, chunk);
}

void GfxDevice::EndGeometryJob(GeometryJobFence fence)
{
    m_GeometryJobs->End(fence);
}

void GfxDevice::EndAllGeometryJobs()
{
    m_GeometryJobs->EndAll();
}

GeometryJobFence GfxDevice::AllocateGeometryJobFence()
{
    return m_GeometryJobs->AllocateFence();
}

bool GfxDevice::IsGeometryJobPending(GeometryJobFence fence) const
{
    return m_GeometryJobs->IsPending(fence);
}

void GfxDevice::AddBatchStats(int32_t primitives, int32_t vertices, int32_t draws)
{
    // These counts go to the static batch counters; the dynamic ones are fed by AddDrawCallStats.
    m_Stats.AddStaticBatch(primitives, vertices, draws);
}

bool GfxDevice::BeginDynamicBatching(const VertexChannelsLayout& layout, uint32_t channelMask, uint32_t stride,
                                     VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices,
                                     GfxPrimitiveType topology)
{
    // The record is made by the first batch and kept for later ones until ReleaseDynamicGeometry
    // drops it.
    if (m_DynamicBatch == nullptr)
        m_DynamicBatch = NUVRA_NEW(DynamicBatchRecord, kMemGfxDevice)();
    return m_DynamicBatch->Begin(*this, layout, channelMask, stride, declaration, maxVertices, maxIndices, topology);
}

bool GfxDevice::DynamicBatchMesh(const Matrix4x4f& worldMatrix, const DynamicBatchVertexSource& source,
                                 uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                 uint32_t indexCount, uint32_t transformFlags)
{
    // Before any batch has begun there is no record, and false tells the caller that the mesh was
    // not taken.
    if (m_DynamicBatch == nullptr)
        return false;
    return m_DynamicBatch->AddMesh(worldMatrix, source, firstVertex, vertexCount, indices, indexCount,
                                   transformFlags);
}

void GfxDevice::EndDynamicBatching(uint32_t transformType)
{
    if (m_DynamicBatch != nullptr)
        m_DynamicBatch->End(*this, transformType);
}

void GfxDevice::AddDrawCallStats(int32_t primitives, int32_t vertices, int32_t draws)
{
    // Adds to the dynamic batch counters, in spite of the general name.
    m_Stats.AddDynamicBatch(primitives, vertices, draws);
}

void GfxDevice::CountSetPassCall()
{
    m_Stats.AddSetPassCall();
}

void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    // A null object is accepted. The three release calls differ only in the memory label, which
    // has to match the one the data was allocated with.
    if (data != nullptr)
        data->Release(kMemVertexData);
}

void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release(kMemTexture);
}

// Shared render data is long-lived renderer memory, never a temporary
// allocation, so it is freed with the renderer label.
void GfxDevice::ReleaseSharedRenderData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release(kMemRenderer);
}

// --- GPU skinning --------------------------------------------------------------

void* GfxDevice::CreateGPUSkinPoseBuffer()
{
    return nullptr;
}
void GfxDevice::DeleteGPUSkinPoseBuffer(void*) {}
void GfxDevice::UpdateSkinPoseBuffer(void*, const Matrix4x4f*, int32_t) {}
bool GfxDevice::SkinOnGPU(const VertexStreamSource&, VertexBuffer*, void*, VertexBuffer*, int32_t, int32_t, uint32_t,
                          bool)
{
    // False tells the caller that no skinning was done on the GPU.
    return false;
}

// --- Render targets and surfaces -----------------------------------------------

RenderSurfaceHandle GfxDevice::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                        int32_t samples, int32_t volumeDepth,
                                                        TextureDimension dimension, int32_t colorFormat,
                                                        uint32_t createFlags)
{
    // Null is returned only when the record itself cannot be allocated. The common fields are
    // filled before the platform call, which receives the record and may read them.
    RenderSurfaceHandle surface = AllocRenderSurface(true);
    if (surface == nullptr)
        return nullptr;
    surface->m_TextureID = texture;
    surface->m_Width = width;
    surface->m_Height = height;
    surface->m_Samples = samples;
    surface->m_VolumeDepth = volumeDepth;
    surface->m_Dimension = dimension;
    surface->m_CreateFlags = createFlags;
    surface->m_BackBuffer = 0;
    // A platform failure still returns the record, with the failure flag added to its create
    // flags. Callers therefore test the flag as well as null, and still have to destroy the
    // surface.
    if (!CreateColorSurfacePlatform(surface, colorFormat))
        surface->m_CreateFlags |= kSurfaceCreateFailed;
    return surface;
}

RenderSurfaceHandle GfxDevice::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                        int32_t samples, TextureDimension dimension,
                                                        int32_t depthFormat, uint32_t createFlags)
{
    RenderSurfaceHandle surface = AllocRenderSurface(false);
    if (surface == nullptr)
        return nullptr;
    surface->m_TextureID = texture;
    surface->m_Width = width;
    surface->m_Height = height;
    surface->m_Samples = samples;
    // Depth surfaces take no volume depth from the caller and have a single slice.
    surface->m_VolumeDepth = 1;
    surface->m_Dimension = dimension;
    surface->m_CreateFlags = createFlags;
    surface->m_BackBuffer = 0;
    if (!CreateDepthSurfacePlatform(surface, depthFormat))
        surface->m_CreateFlags |= kSurfaceCreateFailed;
    return surface;
}

void GfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    // The back buffer records belong to the device and are freed in its destructor, so a request
    // to destroy one is ignored and the caller's handle stays as it is.
    if (surface == nullptr || surface->m_BackBuffer != 0)
        return;
    // The platform part goes first, because it still needs the record that is freed next. The
    // caller's handle is then cleared, but other copies of it are left dangling.
    DestroySurfacePlatform(surface);
    FreeRenderSurface(surface);
    surface = nullptr;
}

void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) {}
void GfxDevice::MarkActiveTargetsContentsUnneeded() {}
void GfxDevice::MarkSurfaceContentsUnneeded(RenderSurfaceHandle) {}

int32_t GfxDevice::GetCurrentTargetWidth() const
{
    // The size is taken from the first color target; with none bound both getters return 0.
    const RenderSurfaceHandle surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->m_Width : 0;
}

int32_t GfxDevice::GetCurrentTargetHeight() const
{
    const RenderSurfaceHandle surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->m_Height : 0;
}

RenderSurfaceHandle GfxDevice::GetBackBufferColorSurface()
{
    return m_BackBufferColor;
}

RenderSurfaceHandle GfxDevice::GetBackBufferDepthSurface()
{
    return m_BackBufferDepth;
}

// Keeps one color and one depth record for the device's life and copies new descriptions into
// them. Handles obtained earlier from the back buffer getters stay valid and show the new
// description.
void GfxDevice::SetBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (m_BackBufferColor == nullptr)
        m_BackBufferColor = AllocRenderSurface(true);
    if (m_BackBufferDepth == nullptr)
        m_BackBufferDepth = AllocRenderSurface(false);
    // A null argument leaves the current description as it is; on the first call that is the fresh
    // record with one sample.
    if (color != nullptr && m_BackBufferColor != nullptr)
        CopyRenderSurfaceDesc(m_BackBufferColor, color);
    if (depth != nullptr && m_BackBufferDepth != nullptr)
        CopyRenderSurfaceDesc(m_BackBufferDepth, depth);
    // The flag is set after the copy, since the copy replaces the whole record, this field
    // included. Without it DestroyRenderSurface would free the device's own record.
    if (m_BackBufferColor != nullptr)
        m_BackBufferColor->m_BackBuffer = 1;
    if (m_BackBufferDepth != nullptr)
        m_BackBufferDepth->m_BackBuffer = 1;
}

RenderSurfaceHandle GfxDevice::AllocRenderSurface(bool colorSurface)
{
    // The device reports the size of its own record, which has to start with the common surface
    // fields because the memory is used as one.
    const size_t size = GetRenderSurfaceRecordSize();
    void* memory = NUVRA_MALLOC_ALIGNED(kMemGfxDevice, size, 16);
    if (memory == nullptr)
        return nullptr;
    // No constructor runs, so zero has to be a valid start value for every field of a platform
    // record. Only the sample count and the surface type need another value.
    std::memset(memory, 0, size);
    RenderSurfaceHandle surface = static_cast<RenderSurfaceHandle>(memory);
    surface->m_Samples = 1;
    surface->m_ColorSurface = colorSurface ? 1 : 0;
    return surface;
}

void GfxDevice::FreeRenderSurface(RenderSurfaceHandle surface)
{
    // Releases the memory alone and runs no destructor, so anything the platform part owns has to
    // be gone already.
    NUVRA_FREE(kMemGfxDevice, surface);
}

void GfxDevice::CopyRenderSurfaceDesc(RenderSurfaceHandle destination, RenderSurfaceHandle source)
{
    // A plain byte copy of the full platform record: pointers and handles in it are then shared by
    // both records. Both must have been allocated at this device's record size.
    std::memcpy(destination, source, GetRenderSurfaceRecordSize());
}

bool GfxDevice::IsRenderTextureSizeSupported(int32_t width, int32_t height) const
{
    // Only the upper limit is tested, and a side equal to it is accepted.
    const int32_t limit = GetGraphicsCaps().maxRenderTextureSize;
    return width <= limit && height <= limit;
}

// --- Textures ------------------------------------------------------------------

TextureID GfxDevice::AllocTextureId()
{
    // The counter gives its old value, so the first id is 1 and 0 can stand for no texture. All
    // devices share the counter, which keeps ids distinct between them.
    return s_TextureIdCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Ids are not recycled, so freeing one needs no work here.
void GfxDevice::FreeTextureId(TextureID) {}

void GfxDevice::RegisterNativeTexture(TextureID texture, void* nativeTexture)
{
    NativeTextureMap::Register(texture, nativeTexture);
}

void GfxDevice::UnregisterNativeTexture(TextureID texture)
{
    NativeTextureMap::Unregister(texture);
}

void GfxDevice::CreateSparseTexture(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t& tileWidth,
                                    int32_t& tileHeight)
{
    // The outputs are set even though no texture is made, so a caller may divide by the tile size.
    tileWidth = 1;
    tileHeight = 1;
}

void GfxDevice::UploadSparseTextureTile(TextureID, int32_t, int32_t, int32_t, const uint8_t*, size_t, int32_t) {}

// --- Frames and threads ----------------------------------------------------------

void GfxDevice::PresentToDisplay(const RectInt*)
{
    PresentFrame();
}

void GfxDevice::BeginDynamicVBOFrame(uint16_t frameParity)
{
    // Creates the dynamic buffer if this is its first use. GenericDynamicVBO uses the lowest bit
    // of the value to choose which chunk list to empty.
    GetDynamicVBO().NewFrame(frameParity);
}

bool GfxDevice::HandleInvalidState()
{
    return true;
}

void GfxDevice::ForwardToRealDevice() {}

uint32_t GfxDevice::InsertCPUFence()
{
    return 0;
}

uint32_t GfxDevice::GetNextCPUFence()
{
    return 0;
}

// Waiting returns at once, which fits the constant 0 that the two fence calls above give out.
void GfxDevice::WaitOnCPUFence(uint32_t) {}
void GfxDevice::AcquireThreadOwnership() {}
void GfxDevice::ReleaseThreadOwnership() {}

// --- Immediate mode ------------------------------------------------------------

ImmediateMode& GfxDevice::GetImmediateMode()
{
    // Made at the first immediate call and kept until ReleaseDynamicGeometry; a later call then
    // makes a new one with fresh state.
    if (m_Immediate == nullptr)
        m_Immediate = NUVRA_NEW(ImmediateMode, kMemGfxDevice)(*this);
    return *m_Immediate;
}

void GfxDevice::ImmediateShape(int32_t shape, float x, float y, float z, float size)
{
    GetImmediateMode().Shape(shape, x, y, z, size);
}

void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    GetImmediateMode().Vertex(x, y, z);
}

void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    GetImmediateMode().Normal(x, y, z);
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    GetImmediateMode().Color(r, g, b, a);
}

void GfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    GetImmediateMode().TexCoordAll(x, y, z);
}

void GfxDevice::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    GetImmediateMode().TexCoord(unit, x, y, z);
}

void GfxDevice::ImmediateBegin(int32_t primitiveMode, const uint32_t* channels)
{
    GetImmediateMode().Begin(primitiveMode, channels);
}

void GfxDevice::ImmediateEnd()
{
    GetImmediateMode().End();
}

// --- Read-back and state restore -------------------------------------------------

void GfxDevice::ReservedWithoutEffect() {}
void GfxDevice::SetActiveContext(void*) {}

// --- Statistics ----------------------------------------------------------------

void GfxDevice::ResetFrameStats()
{
    m_Stats.Reset();
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.BeginTiming();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.EndTiming();
}

void GfxDevice::SaveFrameStats()
{
    // There is one saved set, so a second save replaces the first and save and restore pairs
    // cannot be nested. Both copies are needed, as the batch counters are handled apart from the
    // others.
    m_SavedStats.CopyCountersFrom(m_Stats);
    m_SavedStats.CopyBatchCountersFrom(m_Stats);
}

void GfxDevice::RestoreFrameStats()
{
    // Without an earlier save this brings back the reset values that the constructor stored.
    m_Stats.CopyCountersFrom(m_SavedStats);
    m_Stats.CopyBatchCountersFrom(m_SavedStats);
}

void GfxDevice::SynchronizeStats() {}

// --- Platform extras -------------------------------------------------------------

void GfxDevice::SetGlobalDepthBias(float depthBias, float slopeBias)
{
    // Only remembers the values; nothing is sent to the graphics API here.
    m_UserDepthBias = depthBias;
    m_UserSlopeDepthBias = slopeBias;
}

void GfxDevice::SetTextureName(TextureID, const char*) {}
void GfxDevice::SetRenderSurfaceName(RenderSurfaceHandle, const char*) {}
void GfxDevice::SetBufferName(GfxBuffer*, const char*) {}
void GfxDevice::SetGpuProgramName(GpuProgram*, const char*) {}
void GfxDevice::WakeWorker() {}

int32_t GfxDevice::GetDefaultRenderTextureFormat()
{
    return 0;
}

int32_t GfxDevice::GetDefaultHDRRenderTextureFormat()
{
    return 2;
}

void* GfxDevice::GetNativeDeviceHandle()
{
    return nullptr;
}

void* GfxDevice::GetNativeTexturePointer(TextureID)
{
    return nullptr;
}

// No plugin library is ever loaded here, so there is no render callback to run.
void GfxDevice::RunPluginRenderCallbacks(int32_t) {}

void GfxDevice::InvokePluginEvent(PluginEventCallback callback, int32_t eventID)
{
    // The callback may change graphics state behind the device's back, so the cached state is
    // dropped on both sides of it. This happens for a null callback too.
    BeginExternalRendering();
    if (callback != nullptr)
        callback(eventID);
    EndExternalRendering();
}

// --- Compute and random-write targets --------------------------------------------

ComputeBufferID GfxDevice::AllocComputeBufferId()
{
    // Counted apart from textures, so a buffer and a texture may have the same number. The first
    // id is 1.
    return s_ComputeBufferIdCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void GfxDevice::FreeComputeBufferId(ComputeBufferID) {}
void GfxDevice::SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
void GfxDevice::GetComputeBufferData(ComputeBufferID, void*, size_t) {}
void GfxDevice::CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) {}
void GfxDevice::SetRandomWriteTargetTexture(int32_t, TextureID) {}
void GfxDevice::SetRandomWriteTargetBuffer(int32_t, ComputeBufferID) {}
void GfxDevice::ClearRandomWriteTargets() {}

bool GfxDevice::HasRandomWriteTargets()
{
    return false;
}

void* GfxDevice::CreateComputeProgram(const uint8_t*, size_t)
{
    return nullptr;
}

void GfxDevice::DestroyComputeProgram(void*&) {}
void GfxDevice::ResolveComputeProgramResources(void*, void*, void*, void*, uint32_t) {}
void GfxDevice::CreateComputeConstantBuffers(int32_t, const uint32_t*, void**) {}
void GfxDevice::DestroyComputeConstantBuffers(int32_t, void**) {}
void GfxDevice::CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) {}
void GfxDevice::DestroyComputeBuffer(ComputeBufferID) {}
void GfxDevice::SetComputeUniform(void*, const void*, const void*, size_t) {}
void GfxDevice::UpdateComputeConstantBuffers(int32_t, void**, uint32_t, size_t, const uint8_t*, const uint32_t*) {}
void GfxDevice::UpdateComputeResources(int32_t, const void*, int32_t, const void*, int32_t, const void*) {}
void GfxDevice::ReleaseComputeProgramResources(void*) {}
void GfxDevice::DispatchComputeProgram(void*, uint32_t, uint32_t, uint32_t) {}
void GfxDevice::DrawNullGeometry(GfxPrimitiveType, int32_t, int32_t) {}
bool GfxDevice::DrawNullGeometryIndirect(GfxPrimitiveType, ComputeBufferID, uint32_t)
{
    return false;
}

// --- VR, displays, uploads and the rest ------------------------------------------

void GfxDevice::SetStereoTarget(int32_t) {}
// There is no VR device in this system: the hooks have nothing to pass to.
void GfxDevice::ForwardToVRDeviceFirst(int32_t value)
{
    // The forwarder is looked up on each call and may be null, in which case the value is dropped.
    if (GfxDeviceVRForwarder* forwarder = GetGfxDeviceVRForwarder())
        forwarder->ForwardFirst(value);
}
void GfxDevice::ForwardToVRDeviceSecond(int32_t value)
{
    if (GfxDeviceVRForwarder* forwarder = GetGfxDeviceVRForwarder())
        forwarder->ForwardSecond(value);
}
void GfxDevice::ForwardToVRDeviceThird(int32_t value)
{
    if (GfxDeviceVRForwarder* forwarder = GetGfxDeviceVRForwarder())
        forwarder->ForwardThird(value);
}

bool GfxDevice::IsDeviceQuerySupported()
{
    return true;
}

int32_t GfxDevice::GetDeviceFrameWord()
{
    return 0;
}

int32_t GfxDevice::GetDeviceWord()
{
    return 0;
}

bool GfxDevice::SetDisplayTarget(int32_t)
{
    return false;
}

// Streamed texture data: one frame's reads and uploads, and a wait for one
// request (identified by its record and the completion count kept).
void GfxDevice::ProcessAsyncUploads(int32_t timeSliceMilliseconds, int32_t bufferSizeMB)
{
    GetAsyncUploadManager().Update(*this, timeSliceMilliseconds, bufferSizeMB);
}

bool GfxDevice::WaitForAsyncUpload(int32_t request, uint32_t fence, int32_t bufferSizeMB)
{
    // The request number and the completion count together name one use of a request record. The
    // call returns true in every case, so the result says nothing about the upload itself.
    GetAsyncUploadManager().WaitForRequest(*this, AsyncUploadHandle{request, fence}, bufferSizeMB);
    return true;
}

void GfxDevice::CopyBuiltinParamsFrom(const GfxDevice& other)
{
    m_BuiltinParamValues = other.m_BuiltinParamValues;
}

void GfxDevice::ExecuteAsyncTask(AsyncTaskFunction task, void* userData, JobFence& fence)
{
    // The task runs on the calling thread after the work behind the fence is done, so it has
    // finished when this returns. A null task still waits.
    if (!fence.IsNull())
        WaitForJobFence(fence);
    if (task != nullptr)
        task(userData);
}

// --- Non-virtual -----------------------------------------------------------------

void GfxDevice::ReleaseDynamicGeometry()
{
    // Jobs end first, because finishing a batch releases its chunk into the dynamic buffer deleted
    // below. Virtual calls made from the base destructor reach only the base versions, so a device
    // with its own DeleteBuffer has to call this from its own destructor for the chunk buffers to
    // be deleted through it.
    EndAllGeometryJobs();
    if (m_Immediate != nullptr)
    {
        NUVRA_DELETE(m_Immediate, kMemGfxDevice);
        m_Immediate = nullptr;
    }
    if (m_DynamicBatch != nullptr)
    {
        NUVRA_DELETE(m_DynamicBatch, kMemGfxDevice);
        m_DynamicBatch = nullptr;
    }
    // Plain delete accepts null, so calling this twice is harmless. Clearing the pointer lets
    // GetDynamicVBO build a new buffer later.
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
}

DynamicVBO& GfxDevice::GetDynamicVBO()
{
    // The result is dereferenced without a check, so CreateDynamicVBO must not return null, and
    // its object has to come from plain new to match the delete above.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = CreateDynamicVBO();
    return *m_DynamicVBO;
}

void GfxDevice::RegisterBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    GfxBufferListNode& sentinel = m_RegisteredBuffers[buffer->GetKind() == GfxBuffer::kIndexBuffer ? 1 : 0];
    // Registering again is harmless and keeps the buffer's place in the list.
    if (buffer->m_List == &sentinel)
        return;
    // A buffer still in another list, such as that of another device, is taken out first, since
    // its single node can be in one list at a time.
    if (buffer->m_List != nullptr)
        Unlink(buffer->m_Node);
    GfxBufferListNode& node = buffer->m_Node;
    // Inserts at the tail, just before the sentinel, so a walk sees buffers in the order they were
    // registered. In an empty list the sentinel is its own neighbour and the same four writes
    // work. The old tail has to be linked to the node before the sentinel's previous pointer is
    // replaced.
    node.m_Previous = sentinel.m_Previous;
    node.m_Next = &sentinel;
    sentinel.m_Previous->m_Next = &node;
    sentinel.m_Previous = &node;
    buffer->m_List = &sentinel;
}

void GfxDevice::UnregisterBuffer(GfxBuffer* buffer)
{
    // Buffers that were never registered, or were already removed, are ignored.
    if (buffer == nullptr || buffer->m_List == nullptr)
        return;
    Unlink(buffer->m_Node);
    buffer->m_List = nullptr;
}

size_t GfxDevice::GetRegisteredBufferCount(GfxBuffer::Kind kind) const
{
    const GfxBufferListNode& sentinel = m_RegisteredBuffers[kind == GfxBuffer::kIndexBuffer ? 1 : 0];
    size_t count = 0;
    // Counts by walking the list, so the cost grows with the number of buffers.
    for (const GfxBufferListNode* node = sentinel.m_Next; node != &sentinel; node = node->m_Next)
        ++count;
    return count;
}

// Returns a buffer holding the same constant eight bytes for each vertex, made on first use and
// shared by later callers of that kind. It grows when more vertices are asked for and does not
// shrink.
VertexBuffer* GfxDevice::GetDefaultVertexBuffer(int32_t kind, int32_t vertexCount, uint32_t& stride)
{
    // Written before any early return, so the caller has a stride even when the result is null.
    stride = kDefaultVertexStride;
    if (kind != 0 && kind != 1)
        return nullptr;
    if (m_DefaultVertexBuffers[kind] == nullptr)
        m_DefaultVertexBuffers[kind] = CreateVertexBuffer();
    VertexBuffer* buffer = m_DefaultVertexBuffers[kind];
    if (buffer == nullptr)
        return nullptr;
    const uint32_t needed = static_cast<uint32_t>(vertexCount < 1 ? 1 : vertexCount);
    // A request for 5 vertices fills 8, or 64 bytes, and later requests for up to 8 skip the
    // upload. Counts below 1 are treated as 1.
    if (static_cast<uint32_t>(m_DefaultVertexBufferCounts[kind]) < needed)
    {
        const uint32_t count = NextPowerOfTwo(needed);
        const uint32_t first = kind == 0 ? 0xFFFFFFFFu : 0x00FF0000u;
        const uint32_t second = kind == 0 ? 0u : 0x000000FFu;
        const size_t bytes = size_t{count} * kDefaultVertexStride;
        uint32_t* words = static_cast<uint32_t*>(NUVRA_MALLOC(kMemTempAlloc, bytes));
        if (words == nullptr)
            return buffer;
        for (uint32_t vertex = 0; vertex < count; ++vertex)
        {
            words[vertex * 2] = first;
            words[vertex * 2 + 1] = second;
        }
        // The words are freed right after this call, so UpdateBuffer has to be done with them when
        // it returns.
        UpdateBuffer(buffer, 0, 0, static_cast<uint32_t>(bytes), words, 0);
        NUVRA_FREE(kMemTempAlloc, words);
        // Recorded only after the upload, so when the temporary memory cannot be allocated the old
        // count stays and the next call tries again.
        m_DefaultVertexBufferCounts[kind] = static_cast<int32_t>(count);
    }
    return buffer;
}

void GfxThreadableDevice::SetShadersMainThread(GpuProgram* const*, const GpuProgramParameters* const*,
                                               const uint8_t* const*)
{
    // A threadable device does not set shaders this way: the call is logged as an error and its
    // arguments are ignored.
    NUVRA_LOG_AT("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead", kLogModeError, 0);
}

// Converts between a top-left and a bottom-left origin. In a target 100 high, y 10 with height 20
// becomes y 70; y 90 with height 20 would start at -10, so it becomes y 0 with height 10.
RectInt FlipRectVertically(const RectInt& rect, int32_t targetHeight)
{
    RectInt result = rect;
    int32_t y = targetHeight - rect.y - rect.height;
    if (y < 0)
    {
        // The rectangle reaches past the target: keep only what lies inside.
        result.height += y;
        y = 0;
    }
    result.y = y;
    return result;
}
} // namespace Nuvra
