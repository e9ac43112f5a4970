#pragma once
// GfxDeviceClient: the device that records instead of drawing. Every
// operation of the device interface is either written as a command into
// the client's stream (GfxCommands.h, GfxCommandStream.h), answered from
// the copy of the device state the client keeps, or passed straight to the
// real device behind it. It hands out proxies (ThreadedResources.h) for the
// buffers, declarations, pose buffers, surfaces and compute handles it is
// asked for, whose real objects are filled at once when calls pass through.
//
// Three configurations come from the creation flags: unthreaded (a real
// device, every call passes through), detached (kGfxCreateClientOnly: no
// real device; with kGfxCreateThreaded it records everything) and threaded
// (the render-side worker replays the stream; not built here).
//
//   GfxDevice* device = CreateGfxDeviceWithFlags(kind, 0);   // unthreaded client
//   GfxDevice* recorder = CreateGfxDeviceWithFlags(kind, kGfxCreateThreaded | kGfxCreateClientOnly);

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/BytewiseLess.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/ThreadedResources.h"

#include <cstring>
#include <map>
#include <type_traits>
#include <unordered_set>

namespace Nuvra
{
// The state records the client hands out: the descriptor, then the real
// device's state object (null until made).
struct ClientBlendState : DeviceBlendState
{
    DeviceBlendState* m_Real = nullptr;
};
struct ClientDepthState : DeviceDepthState
{
    DeviceDepthState* m_Real = nullptr;
};
struct ClientStencilState : DeviceStencilState
{
    DeviceStencilState* m_Real = nullptr;
};
struct ClientRasterState : DeviceRasterState
{
    DeviceRasterState* m_Real = nullptr;
};

class GfxDeviceWorker;
class ShaderPropertySheet;
class ThreadedDisplayList;

class GfxDeviceClient : public GfxDevice
{
public:
    static constexpr int kMainRingSize = 8388608;
    static constexpr int kPrecreatedBlendCount = 16;
    static constexpr int kPrecreatedDepthCount = 18;
    static constexpr int kPrecreatedRasterCount = 3;

    // ringSize 0 makes the main stream a growable buffer (a recorder no
    // render side ever drains).
    GfxDeviceClient(bool threaded, uint32_t flags, int ringSize = kMainRingSize);
    ~GfxDeviceClient() override;

    // Takes the real device (owned from now on), its kind and back buffers,
    // and makes the precreated states on it.
    void AttachRealDevice(GfxDevice* real);
    // A detached client: kind 0, integer setting 1, frame value 0.
    void SetDetachedState()
    {
        m_Renderer = static_cast<GfxDeviceRenderer>(0);
        m_IntSetting = 1;
        m_CachedFrameWord = 0;
    }
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    // The real declaration behind one of this client's declarations.
    VertexDeclaration* RealDeclaration(VertexDeclaration* declaration);
    // The render side that replays this client's stream (owned from now
    // on); the real device must be attached first.
    void AttachWorker(GfxDeviceWorker* worker);
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsRecordingCommands() const { return m_Recording; }
    uint32_t GetCreationFlags() const { return m_CreationFlags; }
    ThreadedStreamBuffer& GetCommandStream() { return m_MainStream; }
    GfxCommandWriter& GetCommandWriter() { return m_Writer; }
    // Publishes everything written so far.
    void SubmitCommands() { m_Writer.Submit(); }
    const DeviceBlendState* GetPrecreatedBlendState(int index) const { return &m_PrecreatedBlend[index]; }
    const DeviceDepthState* GetPrecreatedDepthState(int index) const { return &m_PrecreatedDepth[index]; }
    const DeviceRasterState* GetPrecreatedRasterState(int index) const { return &m_PrecreatedRaster[index]; }

    // --- Life cycle and global state -----------------------------------------
    void InvalidateState() override;
    void BeginExternalRendering() override {}
    void EndExternalRendering() override {}
    int32_t GetAPILevel() const override;
    void SetIntSetting(int32_t value) override;
    void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) override;
    void SetInvertProjection(bool invert) override;
    void BlendBarrier() override;

    // --- Render state objects ------------------------------------------------
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetAuxIntSetting(int32_t value) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetInvertCulling(bool invert) override;
    void SetForceCullMode(int32_t cullMode) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override { return m_Wireframe; }

    // --- Transforms ----------------------------------------------------------
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_DeviceProjection; }
    void SetLODFade(float fade) override;
    void SetInvertedWinding(bool inverted) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorState == 1; }
    RectInt GetScissorRect() const override { return m_Scissor; }

    // --- Textures, shader programs and their parameters ----------------------
    void SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int32_t filter, int32_t wrap,
                          int32_t anisotropy, float mipBias, bool sRGB, uint32_t flags) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    void SetShaderPropertiesShared(const ShaderPropertySheet& properties) override;
    GpuProgram* CreateGpuProgram(int32_t programType, const void* blob, size_t blobSize, void* output) override;
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterBuffers) override;
    bool IsShaderActive(ShaderStage stage) const override;
    void DestroySubProgram(Vornish::SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void RegisterConstantBuffer(int32_t nameID, int32_t size) override;

    // --- GPU buffers and drawing ---------------------------------------------
    IndexBuffer* CreateIndexBuffer() override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint32_t size, const void* data,
                      uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, uint32_t writtenSize) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                     uint32_t channels) override;
    void EndGeometryJob(GeometryJobFence fence) override;
    void EndAllGeometryJobs() override;
    void AddBatchStats(int32_t primitives, int32_t vertices, int32_t draws) override;
    void AddDrawCallStats(int32_t primitives, int32_t vertices, int32_t draws) override;
    void CountSetPassCall() override;
    void ReleaseSharedMeshData(ThreadSharedObject* data) override;
    void ReleaseSharedTextureData(ThreadSharedObject* data) override;
    void ReleaseSharedRenderData(ThreadSharedObject* data) override;

    // --- GPU skinning --------------------------------------------------------
    void* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(void* poseBuffer) override;
    void UpdateSkinPoseBuffer(void* poseBuffer, const Matrix4x4f* bones, int32_t boneCount) override;
    bool SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneWeights, void* poseBuffer,
                   VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelFlags,
                   bool flush) override;

    // --- Render targets and surfaces -----------------------------------------
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    void RenderTargetHook86(RenderSurfaceHandle surface) override;
    void MarkActiveTargetsContentsUnneeded() override;
    void MarkSurfaceContentsUnneeded(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return m_BoundDepth; }
    int32_t GetActiveRenderTargetCount() const override { return m_BoundColorCount; }
    int32_t GetCurrentTargetWidth() const override;
    int32_t GetCurrentTargetHeight() const override;
    RenderSurfaceHandle GetBackBufferColorSurface() override;
    RenderSurfaceHandle GetBackBufferDepthSurface() override;
    void SetBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    size_t GetRenderSurfaceRecordSize() const override { return sizeof(ClientRenderSurface); }
    RenderSurfaceHandle AllocRenderSurface(bool colorSurface) override;
    void FreeRenderSurface(RenderSurfaceHandle surface) override;
    bool CreateColorSurfacePlatform(RenderSurfaceHandle surface, int32_t format) override;
    bool CreateDepthSurfacePlatform(RenderSurfaceHandle surface, int32_t format) override;
    void DestroySurfacePlatform(RenderSurfaceHandle surface) override;
    void CopyRenderSurfaceDesc(RenderSurfaceHandle destination, RenderSurfaceHandle source) override;
    bool IsRenderTextureSizeSupported(int32_t width, int32_t height) const override;
    void SetRenderSurfaceParams(RenderSurfaceHandle surface, int32_t first, int32_t second) override;

    // --- Textures -------------------------------------------------------------
    void RegisterNativeTexture(TextureID texture, void* nativeTexture) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size,
                         int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                         int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int32_t mip, int32_t x,
                                int32_t y, int32_t width, int32_t height, int32_t format,
                                int32_t colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t totalSize, size_t faceSize, int32_t width,
                           int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int32_t width, int32_t height,
                         int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount,
                             int32_t colorSpace, int32_t& tileWidth, int32_t& tileHeight) override;
    void UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip, const uint8_t* data,
                                 size_t size, int32_t rowPitch) override;

    // --- Frames and threads --------------------------------------------------
    bool CanBeginFrame() override { return m_Threaded; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void PresentToDisplay(const RectInt* presentRect) override;
    void BeginDynamicVBOFrame(uint16_t frameParity) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void ForwardToRealDevice() override;
    void FinishRendering() override;
    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override { return m_FenceCounter + 1; }
    // Returns once the render side passed the fence (at once without one).
    void WaitOnCPUFence(uint32_t fence) override;
    // Nested pairs send one pair of ownership commands: the outermost
    // acquire takes the real device to the calling thread, the matching
    // release hands it back to the worker.
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;

    // --- Immediate mode ------------------------------------------------------
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override;
    void ImmediateBegin(int32_t primitiveMode, const uint32_t* channels) override;
    void ImmediateEnd() override;

    // --- Read-back and state restore -----------------------------------------
    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                           uint8_t* destination) override;
    bool ReadbackImage(ImageRef& destination, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destinationX, int32_t destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle destination, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall() override;
    void ReservedWithoutEffect() override {}
    void SetActiveContext(void* context) override;

    // --- Statistics ----------------------------------------------------------
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveFrameStats() override;
    void RestoreFrameStats() override;
    // The render side's statistics as of the previous synchronisation.
    void SynchronizeStats() override;

    // --- Platform extras -----------------------------------------------------
    void SetGlobalDepthBias(float depthBias, float slopeBias) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void RecreateResources() override {}
    int32_t GetDefaultRenderTextureFormat() override;
    int32_t GetDefaultHDRRenderTextureFormat() override;
    void* GetNativeDeviceHandle() override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void RunPluginRenderCallbacks(int32_t eventID) override;
    void InvokePluginEvent(PluginEventCallback callback, int32_t eventID) override;

    // --- Compute and random-write targets ------------------------------------
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                uint32_t destinationOffset) override;
    void SetRandomWriteTargetTexture(int32_t index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() override;
    void* CreateComputeProgram(const uint8_t* code, size_t size) override;
    void DestroyComputeProgram(void*& program) override;
    void ResolveComputeProgramResources(void* program, void* kernel, void* buffers, void* textures,
                                        uint32_t flags) override;
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, void** outBuffers) override;
    void DestroyComputeConstantBuffers(int32_t count, void** buffers) override;
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    void SetComputeUniform(void* program, const void* parameter, const void* data, size_t size) override;
    void UpdateComputeConstantBuffers(int32_t count, void** buffers, uint32_t bindMask, size_t size,
                                      const uint8_t* data, const uint32_t* offsets) override;
    void UpdateComputeResources(int32_t textureCount, const void* textures, int32_t samplerCount,
                                const void* samplers, int32_t bufferCount, const void* buffers) override;
    void ReleaseComputeProgramResources(void* program) override;
    void DispatchComputeProgram(void* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ) override;
    void DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount) override;
    bool DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID argumentBuffer,
                                  uint32_t argumentOffset) override;

    // --- VR, displays, uploads and the rest ----------------------------------
    void SetStereoTarget(int32_t eye) override;
    void ForwardToVRDeviceFirst(int32_t value) override;
    void ForwardToVRDeviceSecond(int32_t value) override;
    void ForwardToVRDeviceThird(int32_t value) override;
    bool IsDeviceQuerySupported() override;
    int32_t GetDeviceFrameWord() override { return m_CachedFrameWord; }
    bool SetDisplayTarget(int32_t displayIndex) override;
    void ProcessAsyncUploads(int32_t timeSliceMilliseconds, int32_t secondSetting) override;
    bool WaitForAsyncUpload(int32_t request, uint32_t fence, int32_t secondSetting) override;
    void CopyBuiltinParamsFrom(const GfxDevice& other) override;
    DynamicVBO* CreateDynamicVBO() override;

    // --- Display lists ---------------------------------------------------------
    // Commands from here on are recorded into a list instead of performed;
    // false (with an error) while a recording is open already.
    bool BeginRecording();
    // Ends the recording and plays the list once with the sheet's values.
    // False and null when nothing was recording, or when the recording did
    // something a replay cannot repeat (an upload, a creation): its commands
    // still ran once. Otherwise the caller owns the list's reference.
    bool EndRecording(ThreadedDisplayList** list, const ShaderPropertySheet* sheet);
    // A list's call (ThreadedDisplayList::Call): written into the current
    // stream with its patch values, or played here when nothing records.
    void CallDisplayList(ThreadedDisplayList& list, const ShaderPropertySheet* sheet);
    bool IsRecordingDisplayList() const { return m_RecordingList; }
    // The parameter writer appends patch records here while a list is
    // recorded, with data offsets from the recording stream's position.
    ShaderPatchRecords& GetDisplayListPatches() { return m_ListPatches; }
    size_t GetDisplayListPosition() const { return static_cast<size_t>(m_ListStream.GetCurrentSize()); }
    // After SetShadersMainThread while a list is recorded: the parameter
    // writer's patch records for the values just sent, from the sheets they
    // were packed from, at the places the recording holds them.
    void AddDisplayListPatches(const GpuProgramParameters* const* parameters, const ShaderPropertySheet* local,
                               const ShaderPropertySheet* global);

private:
    // No render side will ever read the stream: what a command hands over
    // is freed at once.
    bool IsDetached() const { return (m_CreationFlags & kGfxCreateClientOnly) != 0; }
    // The callers' upload flags set bit 0 on every ordinary upload and free
    // their pixels right after the call, so a stream a worker replays later
    // always carries a copy.
    bool SendsByReference(uint32_t flags) const { return m_Worker == nullptr && (flags & 1u) != 0; }
    void WriteSynchronous();
    // The record of a descriptor from its map, or a new one: its creation
    // command is written (the render side fills the real state), or the
    // real device makes the state at once.
    template <class Map, class Descriptor, class MakeReal>
    auto FindOrMakeState(Map& map, const Descriptor& state, GfxCommand id, MakeReal makeReal)
    {
        using Record = std::remove_pointer_t<typename Map::mapped_type>;
        auto found = map.find(state);
        if (found != map.end())
            return found->second;
        Record* record = NUVRA_NEW(Record, kMemGfxDevice)();
        record->m_SourceState = state;
        map.emplace(state, record);
        if (m_Recording)
        {
            m_Writer.WriteCommand(id);
            m_Writer.WriteAligned<const void*>(record);
            m_Writer.Submit();
        }
        else if (m_RealDevice != nullptr)
            record->m_Real = makeReal(*m_RealDevice, state);
        return record;
    }
    // The real object behind a client record; a handle the client did not
    // make is already a real one.
    RenderSurfaceHandle RealSurface(RenderSurfaceHandle surface);
    bool IsClientSurface(RenderSurfaceHandle surface) const;
    // The real buffer behind a proxy; a buffer the real device made itself
    // is its own real buffer. Proxies are the buffers linked into this
    // device's own lists, which is one compare on every draw.
    ThreadedBuffer* AsProxy(GfxBuffer* buffer) const
    {
        if (buffer == nullptr)
            return nullptr;
        const GfxBufferListNode* list = m_ProxyLists[buffer->GetKind() & 1u];
        return list != nullptr && buffer->GetListSentinel() == list ? static_cast<ThreadedBuffer*>(buffer) : nullptr;
    }
    GfxBuffer* RealBuffer(GfxBuffer* buffer) const
    {
        ThreadedBuffer* proxy = AsProxy(buffer);
        return proxy != nullptr ? proxy->m_RealBuffer : buffer;
    }
    ClientRenderSurface* NewSurfaceRecord(bool colorSurface);
    void RefreshBackBufferRecord(RenderSurfaceHandle record);
    void SetSurfaceState(RenderSurfaceHandle surface, int32_t state);
    bool GatheringStats() const;
    void WriteChannels(const uint32_t* channels);

    uint32_t m_CreationFlags;
    GfxDevice* m_RealDevice = nullptr;
    GfxDeviceWorker* m_Worker = nullptr;
    bool m_Threaded;
    bool m_Recording;
    bool m_UsePrecreatedStates = true;

    ThreadedStreamBuffer m_MainStream;
    GfxCommandWriter m_Writer;

    std::map<GfxBlendState, ClientBlendState*, BytewiseLess<GfxBlendState>> m_BlendMap;
    std::map<GfxDepthState, ClientDepthState*, BytewiseLess<GfxDepthState>> m_DepthMap;
    std::map<GfxStencilState, ClientStencilState*, BytewiseLess<GfxStencilState>> m_StencilMap;
    std::map<GfxRasterState, ClientRasterState*, BytewiseLess<GfxRasterState>> m_RasterMap;
    ClientBlendState m_PrecreatedBlend[kPrecreatedBlendCount];
    ClientDepthState m_PrecreatedDepth[kPrecreatedDepthCount];
    ClientRasterState m_PrecreatedRaster[kPrecreatedRasterCount];

    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_DeviceProjection;
    Matrix4x4f m_ViewProjection;
    Matrix4x4f m_Projection;
    Matrix4x4f m_WorldView;
    uint32_t m_DirtyMask = 7;

    RectInt m_Viewport;
    RectInt m_Scissor;
    int32_t m_ScissorState = -1;

    RenderSurfaceHandle m_BoundColor[kMaxColorRenderTargets] = {};
    RenderSurfaceHandle m_BoundDepth = nullptr;
    int32_t m_BoundColorCount = 1;
    int32_t m_SetupExtra = -1;
    std::unordered_set<RenderSurfaceHandle> m_ClientSurfaces;

    ThreadedVertexDeclarationCache m_DeclarationCache;
    const GfxBufferListNode* m_ProxyLists[2] = {nullptr, nullptr};
    VertexDeclaration* m_LastDeclaration = nullptr;
    VertexDeclaration* m_LastRealDeclaration = nullptr;

    bool m_ActiveStages[kShaderStageCount] = {};
    bool m_PresentPending = false;
    // The display-list recording level: its own growable stream, the patch
    // records the parameter writer appends and what the list leaves set.
    void MarkListNotReusable();
    ThreadedStreamBuffer m_ListStream;
    ShaderPatchRecords m_ListPatches;
    bool m_RecordingList = false;
    bool m_ListWasRecording = false;
    bool m_ListNotReusable = false;
    bool m_ListShadersSet = false;
    int32_t m_ListAux = 0;
    int32_t m_ListNesting = 0;
    std::vector<ThreadedDisplayList*> m_ListCalled;
    uint64_t m_ListStageValueOffsets[kShaderStageCount] = {};
    // Plays lists at once for a client that records nothing.
    GfxDeviceWorker* m_ImmediateWorker = nullptr;
    // The stream's writer-wait total when the frame's statistics began.
    double m_FrameStartWriterSleep = 0.0;
    int32_t m_PresentCounter = 0;
    uint32_t m_FenceCounter = 0;
    int32_t m_OwnershipDepth = 0;
    // The thread that made the client writes its stream.
    ThreadId m_WritingThread;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    bool m_RandomWriteTargetsBound = false;
    int32_t m_CachedFrameWord = 0;
};

// The client recording a display list now, if any: the shader code adds the
// list's patch records through it.
GfxDeviceClient* GetClientRecordingDisplayList();
} // namespace Nuvra
