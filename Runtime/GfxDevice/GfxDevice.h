#pragma once
// GfxDevice: the one graphics device through which the engine sets render
// state, matrices, textures, programs and their parameters, creates and
// fills buffers, textures and render surfaces, draws, runs frames and keeps
// statistics. Every operation has a base behaviour here (often none, or a
// neutral answer); the OpenGL ES and Metal devices and the threaded client
// replace what their API does, and callers never test the device kind.
//
// The virtual operations are declared in a fixed order: the threaded client
// encodes every call by that order, so new operations go where their group
// puts them, never at the end.
//
//   GfxDevice& device = GetGfxDevice();
//   device.SetViewMatrix(view);
//   device.DrawBuffers(indices, streams, 1, &range, 1, declaration, channels);
//
// Accessors and creation: GfxDeviceAccess.h.

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class GeometryJobTasks;
struct GeometryJobData;
struct GeometryJobOutput;
struct DynamicVBOChunkHandle;
class ImmediateMode;
class DynamicBatchRecord;
struct DynamicBatchVertexSource;
class GfxThreadableDevice;
class ImageRef;

using GeometryJobFunction = void (*)(const GeometryJobOutput& output, void* jobData);
using AsyncTaskFunction = void (*)(void* userData);
using PluginEventCallback = void (*)(int32_t eventID);
using GeometryJobFence = uint32_t;

class GfxDevice
{
public:
    GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // --- Life cycle and global state -----------------------------------------
    virtual ~GfxDevice();
    virtual void InvalidateState();
    virtual void BeginExternalRendering();
    virtual void EndExternalRendering();
    virtual int32_t GetAPILevel() const;
    virtual void SetIntSetting(int32_t value);
    virtual void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) = 0;
    virtual void SetInvertProjection(bool invert);
    virtual void BlendBarrier();

    // --- Render state objects ------------------------------------------------
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    virtual void SetBlendState(const DeviceBlendState* state) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) = 0;
    virtual void SetAuxIntSetting(int32_t value);
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetInvertCulling(bool invert) = 0;
    virtual void SetForceCullMode(int32_t cullMode) = 0;
    virtual void SetWireframe(bool wireframe) = 0;
    virtual bool GetWireframe() const = 0;

    // --- Transforms ----------------------------------------------------------
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual const Matrix4x4f& GetWorldViewMatrix() = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    virtual void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesMinusOneToOneDepth,
                                                 bool invertY) const;
    virtual void SetLODFade(float fade);
    virtual void SetInvertedWinding(bool inverted) = 0;
    virtual void SetViewport(const RectInt& rect) = 0;
    virtual RectInt GetViewport() const = 0;
    virtual void SetScissorRect(const RectInt& rect) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual RectInt GetScissorRect() const = 0;

    // --- Textures, shader programs and their parameters ----------------------
    virtual void SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension dimension, int32_t filter, int32_t wrap,
                                  int32_t anisotropy, float mipBias, bool sRGB, uint32_t flags) = 0;
    virtual void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) = 0;
    virtual void SetShaderPropertiesShared(const ShaderPropertySheet& properties);
    virtual GpuProgram* CreateGpuProgram(int32_t programType, const void* blob, size_t blobSize, void* output);
    virtual void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                      const uint8_t* const* parameterBuffers) = 0;
    // The device as a threadable one, null when it is not (applying a pass
    // asks on every call, so this is a virtual call rather than a cast).
    virtual GfxThreadableDevice* GetThreadableDevice() { return nullptr; }
    virtual bool IsShaderActive(ShaderStage stage) const = 0;
    virtual void DestroySubProgram(Vornish::SubProgram* subProgram) = 0;
    virtual void DestroyGpuProgram(GpuProgram* program);
    virtual void RegisterConstantBuffer(int32_t nameID, int32_t size);

    // --- GPU buffers and drawing ---------------------------------------------
    virtual IndexBuffer* CreateIndexBuffer();
    virtual VertexBuffer* CreateVertexBuffer();
    virtual void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint32_t size, const void* data,
                              uint32_t flags);
    virtual void* BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size);
    virtual void EndBufferWrite(GfxBuffer* buffer, uint32_t writtenSize);
    virtual void DeleteBuffer(GfxBuffer* buffer);
    virtual VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout);
    virtual void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                             const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                             uint32_t channels);
    // Geometry jobs (GeometryJobs.h): each job's fence comes from
    // AllocateGeometryJobFence.
    virtual void ScheduleGeometryJobs(GeometryJobFunction function, GeometryJobData* jobs, int32_t count);
    virtual void ScheduleDynamicVBOGeometryJob(GeometryJobFunction function, GeometryJobData* jobs, int32_t count,
                                               GfxPrimitiveType topology, DynamicVBOChunkHandle& chunk);
    virtual void EndGeometryJob(GeometryJobFence fence);
    virtual void EndAllGeometryJobs();
    virtual void AddBatchStats(int32_t primitives, int32_t vertices, int32_t draws);
    // Opens a chunk for up to maxVertices and maxIndices in the batched
    // layout (DynamicBatching.h); false when the buffer refused it.
    virtual bool BeginDynamicBatching(const VertexChannelsLayout& layout, uint32_t channelMask, uint32_t stride,
                                      VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices,
                                      GfxPrimitiveType topology);
    // False when no batch is open or the mesh does not fit what is left.
    virtual bool DynamicBatchMesh(const Matrix4x4f& worldMatrix, const DynamicBatchVertexSource& source,
                                  uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                  uint32_t indexCount, uint32_t transformFlags);
    virtual void EndDynamicBatching(uint32_t transformType);
    virtual void AddDrawCallStats(int32_t primitives, int32_t vertices, int32_t draws);
    virtual void CountSetPassCall();
    virtual void ReleaseSharedMeshData(ThreadSharedObject* data);
    virtual void ReleaseSharedTextureData(ThreadSharedObject* data);
    virtual void ReleaseSharedRenderData(ThreadSharedObject* data);

    // --- GPU skinning --------------------------------------------------------
    virtual void* CreateGPUSkinPoseBuffer();
    virtual void DeleteGPUSkinPoseBuffer(void* poseBuffer);
    virtual void UpdateSkinPoseBuffer(void* poseBuffer, const Matrix4x4f* bones, int32_t boneCount);
    // Skins vertexCount vertices of source (position, then normal and
    // tangent as channelFlags say: bits 0, 1 and 7) by the pose and the bone
    // weights into destination; with flush set, every queued request runs.
    // False when the request cannot be performed (nothing was queued), so
    // the caller skins on the CPU.
    virtual bool SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneWeights, void* poseBuffer,
                           VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex,
                           uint32_t channelFlags, bool flush);

    // --- Render targets and surfaces -----------------------------------------
    virtual void SetRenderTargets(const RenderTargetSetup& setup) = 0;
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                         int32_t samples, int32_t volumeDepth,
                                                         TextureDimension dimension, int32_t colorFormat,
                                                         uint32_t createFlags);
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                         int32_t samples, TextureDimension dimension,
                                                         int32_t depthFormat, uint32_t createFlags);
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface);
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    virtual void DiscardContents(RenderSurfaceHandle surface) = 0;
    // The surface's contents will be read after its next activation; devices
    // that keep contents anyway do nothing.
    virtual void RenderTargetHook86(RenderSurfaceHandle) {}
    virtual void MarkActiveTargetsContentsUnneeded();
    virtual void MarkSurfaceContentsUnneeded(RenderSurfaceHandle surface);
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) const = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() const = 0;
    virtual int32_t GetActiveRenderTargetCount() const = 0;
    virtual int32_t GetCurrentTargetWidth() const;
    virtual int32_t GetCurrentTargetHeight() const;
    virtual RenderSurfaceHandle GetBackBufferColorSurface();
    virtual RenderSurfaceHandle GetBackBufferDepthSurface();
    virtual void SetBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    virtual size_t GetRenderSurfaceRecordSize() const = 0;
    virtual RenderSurfaceHandle AllocRenderSurface(bool colorSurface);
    virtual void FreeRenderSurface(RenderSurfaceHandle surface);
    virtual bool CreateColorSurfacePlatform(RenderSurfaceHandle surface, int32_t format) = 0;
    virtual bool CreateDepthSurfacePlatform(RenderSurfaceHandle surface, int32_t format) = 0;
    virtual void DestroySurfacePlatform(RenderSurfaceHandle surface) = 0;
    virtual void CopyRenderSurfaceDesc(RenderSurfaceHandle destination, RenderSurfaceHandle source);
    virtual bool IsRenderTextureSizeSupported(int32_t width, int32_t height) const;
    virtual void SetRenderSurfaceParams(RenderSurfaceHandle surface, int32_t first, int32_t second) = 0;

    // --- Textures -------------------------------------------------------------
    virtual TextureID AllocTextureId();
    virtual void FreeTextureId(TextureID texture);
    virtual void RegisterNativeTexture(TextureID texture, void* nativeTexture);
    virtual void UnregisterNativeTexture(TextureID texture);
    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size,
                                 int32_t width, int32_t height, int32_t format, int32_t mipCount,
                                 uint32_t uploadFlags, int32_t colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int32_t mip, int32_t x,
                                        int32_t y, int32_t width, int32_t height, int32_t format,
                                        int32_t colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, size_t totalSize, size_t faceSize,
                                   int32_t width, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                                   int32_t colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int32_t width, int32_t height,
                                 int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    // Answers the tile width and height.
    virtual void CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format,
                                     int32_t mipCount, int32_t colorSpace, int32_t& tileWidth, int32_t& tileHeight);
    virtual void UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip,
                                         const uint8_t* data, size_t size, int32_t rowPitch);

    // --- Frames and threads --------------------------------------------------
    virtual bool CanBeginFrame() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentToDisplay(const RectInt* presentRect);
    virtual void BeginDynamicVBOFrame(uint16_t frameParity);
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState();
    virtual void ForwardToRealDevice();
    virtual void FinishRendering() = 0;
    virtual uint32_t InsertCPUFence();
    virtual uint32_t GetNextCPUFence();
    virtual void WaitOnCPUFence(uint32_t fence);
    virtual void AcquireThreadOwnership();
    virtual void ReleaseThreadOwnership();

    // --- Immediate mode (built with dynamic geometry; no effect until then) ---
    virtual void ImmediateShape(int32_t shape, float x, float y, float z, float size);
    virtual void ImmediateVertex(float x, float y, float z);
    virtual void ImmediateNormal(float x, float y, float z);
    virtual void ImmediateColor(float r, float g, float b, float a);
    virtual void ImmediateTexCoordAll(float x, float y, float z);
    virtual void ImmediateTexCoord(int32_t unit, float x, float y, float z);
    virtual void ImmediateBegin(int32_t primitiveMode, const uint32_t* channels);
    virtual void ImmediateEnd();

    // --- Read-back and state restore -----------------------------------------
    virtual bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                                   uint8_t* destination) = 0;
    virtual bool ReadbackImage(ImageRef& destination, int32_t left, int32_t bottom, int32_t width,
                               int32_t height, int32_t destinationX, int32_t destinationY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle destination, RenderSurfaceHandle depth, int32_t x,
                                       int32_t y, int32_t width, int32_t height) = 0;
    virtual void BeforeDrawCall() = 0;
    virtual void ReservedWithoutEffect();
    virtual void SetActiveContext(void* context);

    // --- Statistics ----------------------------------------------------------
    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    virtual void SaveFrameStats();
    virtual void RestoreFrameStats();
    virtual void SynchronizeStats();

    // --- Platform extras -----------------------------------------------------
    virtual void SetGlobalDepthBias(float depthBias, float slopeBias);
    virtual void SetTextureName(TextureID texture, const char* name);
    virtual void SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name);
    virtual void SetBufferName(GfxBuffer* buffer, const char* name);
    virtual void SetGpuProgramName(GpuProgram* program, const char* name);
    virtual void RecreateResources() = 0;
    virtual void WakeWorker();
    virtual int32_t GetDefaultRenderTextureFormat();
    virtual int32_t GetDefaultHDRRenderTextureFormat();
    virtual void* GetNativeDeviceHandle();
    virtual void* GetNativeTexturePointer(TextureID texture);
    virtual void RunPluginRenderCallbacks(int32_t eventID);
    virtual void InvokePluginEvent(PluginEventCallback callback, int32_t eventID);

    // --- Compute and random-write targets ------------------------------------
    virtual ComputeBufferID AllocComputeBufferId();
    virtual void FreeComputeBufferId(ComputeBufferID id);
    virtual void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size);
    virtual void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size);
    virtual void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                        uint32_t destinationOffset);
    virtual void SetRandomWriteTargetTexture(int32_t index, TextureID texture);
    virtual void SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer);
    virtual void ClearRandomWriteTargets();
    virtual bool HasRandomWriteTargets();
    virtual void* CreateComputeProgram(const uint8_t* code, size_t size);
    virtual void DestroyComputeProgram(void*& program);
    virtual void ResolveComputeProgramResources(void* program, void* kernel, void* buffers, void* textures,
                                                uint32_t flags);
    virtual void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, void** outBuffers);
    virtual void DestroyComputeConstantBuffers(int32_t count, void** buffers);
    virtual void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags);
    virtual void DestroyComputeBuffer(ComputeBufferID id);
    virtual void SetComputeUniform(void* program, const void* parameter, const void* data, size_t size);
    virtual void UpdateComputeConstantBuffers(int32_t count, void** buffers, uint32_t bindMask, size_t size,
                                              const uint8_t* data, const uint32_t* offsets);
    virtual void UpdateComputeResources(int32_t textureCount, const void* textures, int32_t samplerCount,
                                        const void* samplers, int32_t bufferCount, const void* buffers);
    virtual void ReleaseComputeProgramResources(void* program);
    virtual void DispatchComputeProgram(void* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ);
    virtual void DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount);
    // True when the draw was issued (the frame statistics count it then).
    virtual bool DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID argumentBuffer,
                                          uint32_t argumentOffset);

    // --- VR, displays, uploads and the rest ----------------------------------
    virtual void SetStereoTarget(int32_t eye);
    virtual void ForwardToVRDeviceFirst(int32_t value);
    virtual void ForwardToVRDeviceSecond(int32_t value);
    virtual void ForwardToVRDeviceThird(int32_t value);
    virtual bool IsDeviceQuerySupported();
    virtual int32_t GetDeviceFrameWord();
    virtual int32_t GetDeviceWord();
    virtual bool SetDisplayTarget(int32_t displayIndex);
    virtual void ProcessAsyncUploads(int32_t timeSliceMilliseconds, int32_t secondSetting);
    virtual bool WaitForAsyncUpload(int32_t request, uint32_t fence, int32_t secondSetting);
    virtual void CopyBuiltinParamsFrom(const GfxDevice& other);
    virtual void ExecuteAsyncTask(AsyncTaskFunction task, void* userData, JobFence& fence);
    virtual DynamicVBO* CreateDynamicVBO() = 0;

    // --- Non-virtual ---------------------------------------------------------
    GfxDeviceRenderer GetRenderer() const { return m_Renderer; }
    // Distinct for every device made in the process, so that caches of a
    // device's objects (vertex declarations) can tell a new device from a
    // destroyed one at the same address.
    uint32_t GetSerial() const { return m_Serial; }
    // The dynamic geometry buffer, made on first use.
    DynamicVBO& GetDynamicVBO();
    // A 24-bit geometry-job fence not in use (0 when every one is).
    GeometryJobFence AllocateGeometryJobFence();
    bool IsGeometryJobPending(GeometryJobFence fence) const;
    // The immediate-mode state, made on first use.
    ImmediateMode& GetImmediateMode();
    // Links a buffer into the list of its kind (moving it from another list).
    void RegisterBuffer(GfxBuffer* buffer);
    void UnregisterBuffer(GfxBuffer* buffer);
    // The number of buffers in the list of a kind.
    size_t GetRegisteredBufferCount(GfxBuffer::Kind kind) const;
    // A shared vertex buffer of at least vertexCount 8-byte vertices: kind 0
    // holds (0xFFFFFFFF, 0) per vertex, kind 1 (0x00FF0000, 0x000000FF).
    VertexBuffer* GetDefaultVertexBuffer(int32_t kind, int32_t vertexCount, uint32_t& stride);

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    bool GetInvertProjection() const { return m_InvertProjection != 0; }
    int32_t GetForceCullMode() const { return m_ForceCullMode; }
    bool GetInvertCulling() const { return m_InvertCulling != 0; }
    int32_t GetIntSetting() const { return m_IntSetting; }
    int32_t GetAuxIntSetting() const { return m_AuxIntSetting; }
    float GetUserDepthBias() const { return m_UserDepthBias; }
    float GetUserSlopeDepthBias() const { return m_UserSlopeDepthBias; }
    bool IsInsideFrame() const { return m_InsideFrame != 0; }
    // The planes of the current view and projection, kept in step by
    // UpdateDeviceFrustumPlanes for culling of immediate drawing.
    const Plane* GetFrustumPlanes() const { return m_FrustumPlanes; }
    void SetFrustumPlanes(const Plane planes[6])
    {
        for (int i = 0; i < 6; ++i)
            m_FrustumPlanes[i] = planes[i];
    }

protected:
    // Finishes the geometry jobs and frees the immediate-mode state and the
    // dynamic geometry buffer while the derived device can still delete
    // their buffers; a device calls it first in its destructor.
    void ReleaseDynamicGeometry();
    // The projection a device stores for the shaders; SetInvertProjection
    // flips it in place.
    Matrix4x4f& GetBuiltinDeviceProjection() { return m_BuiltinParamValues.m_Matrices[kShaderMatProjection]; }

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    Plane m_FrustumPlanes[6];
    uint8_t m_InsideFrame = 0;
    uint8_t m_IsRecording = 0;
    uint8_t m_ThirdFlag = 0;
    int32_t m_ActiveRenderTargetCount = 0;
    VertexBuffer* m_DefaultVertexBuffers[2] = {nullptr, nullptr};
    int32_t m_DefaultVertexBufferCounts[2] = {0, 0};
    float m_UserDepthBias = 0.0f;
    float m_UserSlopeDepthBias = 0.0f;
    int32_t m_AuxIntSetting = 0;
    uint8_t m_InvertProjection = 0;
    uint8_t m_InvertCulling = 0;
    int32_t m_ForceCullMode = -1;
    GfxDeviceRenderer m_Renderer = kGfxRendererNull;
    int32_t m_IntSetting = 0;
    int32_t m_DeviceWord = 0;
    RenderSurfaceHandle m_BackBufferColor = nullptr;
    RenderSurfaceHandle m_BackBufferDepth = nullptr;

private:
    uint32_t m_Serial;
    GeometryJobTasks* m_GeometryJobs = nullptr;
    GfxBufferListNode m_RegisteredBuffers[2]; // by GfxBuffer::Kind
    DynamicVBO* m_DynamicVBO = nullptr;
    ImmediateMode* m_Immediate = nullptr;
    DynamicBatchRecord* m_DynamicBatch = nullptr;
};

// The base of the devices that can run behind the threaded client.
class GfxThreadableDevice : public GfxDevice
{
public:
    virtual void NotifyThreadingMode(bool onWorkerThread) = 0;
    virtual void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                      const uint8_t* const* parameterBuffers) = 0;
    virtual bool Initialize(int32_t apiLevel) = 0;
    virtual void* GetContextObject() = 0;
    virtual void SetFramebufferSRGB(bool enable) = 0;
    GfxThreadableDevice* GetThreadableDevice() final { return this; }

    // A threadable device takes its programs through SetShadersThreadable.
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterBuffers) override;
};

// Rectangles measured from the top become measured from the bottom.
RectInt FlipRectVertically(const RectInt& rect, int32_t targetHeight);
} // namespace Nuvra
