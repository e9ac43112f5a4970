#pragma once
// GfxDeviceGLES: the graphics device over OpenGL ES 2.0 and 3.x. It keeps
// the GL state objects (one per distinct description, applied with change
// tests), the matrices and the built-in matrix uniforms (sent only for their
// dirty bits), the draw path with base-vertex emulation, render targets
// through the framebuffer manager of the current context, texture records
// and the GLSL programs of the current pass.
//
// The device is made the way the player makes it: register the factories
// once, choose the rendering API through the shell's seam, then
//
//   RegisterGfxDeviceGLES();
//   GfxDevice* device = CreateGraphicsDevice(0);   // kind 11 for API 3, 8 for API 2
//   std::string problem = CheckGPURequirements(GetGraphicsCaps());
//
// Everything runs on the thread that owns the GL context.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BytewiseLess.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES.h"
#include "Runtime/GfxDevice/GLES/TextureTransferGLES.h"
#include "Runtime/GfxDevice/GLES/VertexInputGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <cstring>
#include <map>
#include <unordered_map>

namespace Nuvra
{
class GlslGpuProgramGLES;

// The device's render-surface record: the base record, then the GL fields.
struct RenderSurfaceRecordGLES : RenderSurfaceBase
{
    RenderSurfaceGLES gles;
};

struct BlendStateGLES : DeviceBlendState
{
    GLESBlendRecord gl;
    bool blendEnabled;
};
struct DepthStateGLES : DeviceDepthState
{
    uint32_t glFunction;
};
struct StencilStateGLES : DeviceStencilState
{
    GLESStencilDesc desc;
};
struct RasterStateGLES : DeviceRasterState
{
};

// The device's record of an engine texture id.
struct TextureRecordGLES
{
    uint32_t name = 0;
    int32_t dimension = kTexDim2D;
    int32_t mipCount = 1;
    uint64_t lastRandomWrite = 0;
    // The render-texture format of a colour surface's texture (-1 for
    // other textures): what an image binding of it needs.
    int32_t renderTextureFormat = -1;
    bool sRGB = false;
    // Every texel of the uploaded image is the same: any filter reads that
    // one value, so the texture is sampled point-filtered, which a software
    // rasteriser fetches for a quarter of the bilinear work.
    bool uniform = false;
    // The sampling last asked for, applied again when the image changes
    // between uniform and not (filter -1: none asked for yet).
    int32_t filter = -1;
    int32_t wrap = 0;
    int32_t anisotropy = 0;
    float mipBias = 0.0f;
    bool sampledSRGB = false;
};

// The device's record of a compute buffer: its storage, its size, and for
// append and counter buffers the 4-byte buffer holding the counter.
struct ComputeBufferRecordGLES
{
    uint32_t buffer = 0;
    uint64_t count = 0;
    uint64_t stride = 0;
    uint32_t flags = 0;
    uint64_t lastWrite = 0;
    uint32_t counterBuffer = 0;
    int32_t counterBinding = -1;
    int32_t counterOffset = -1;
    // Set while the buffer holds the arguments of an indirect draw.
    bool indirectArguments = false;
    uint64_t Size() const { return count * stride; }
};

// A compute program: the GL program and what its reflection found.
struct ComputeProgramGLES
{
    uint32_t program = 0;
};

// The size and kind of a surface the shell wraps: on-screen surfaces are
// {system width, system height, 1, 1, 1}; the engine's rendering surfaces
// carry the target size, 1 in depth, the multisample count in samples and
// backBuffer 1.
struct SurfaceDesc
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t samples = 1;
    int32_t backBuffer = 0;
};

// Built-in matrix dirty bits.
enum MatrixDirtyBits : uint32_t
{
    kWorldDirty = 1u << 0,
    kViewDirty = 1u << 1,
    kProjectionDirty = 1u << 2,
    kAllMatricesDirty = 7u,
};

class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // --- GfxDevice -----------------------------------------------------------
    void InvalidateState() override;
    void BeginExternalRendering() override;
    void EndExternalRendering() override;
    int32_t GetAPILevel() const override;
    void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) override;
    void SetInvertProjection(bool invert) override;
    void BlendBarrier() override;

    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetInvertCulling(bool invert) override;
    void SetForceCullMode(int32_t cullMode) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override;

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() const override;
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override;
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetInvertedWinding(bool inverted) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override;
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override;
    RectInt GetScissorRect() const override;

    void SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int32_t filter, int32_t wrap,
                          int32_t anisotropy, float mipBias, bool sRGB, uint32_t flags) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    GpuProgram* CreateGpuProgram(int32_t programType, const void* blob, size_t blobSize, void* output) override;
    bool IsShaderActive(ShaderStage stage) const override;
    void DestroySubProgram(Vornish::SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void RegisterConstantBuffer(int32_t nameID, int32_t size) override;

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

    // Transform-feedback skinning (SkinningGLES.h); no pose buffer without
    // transform feedback.
    void* CreateGPUSkinPoseBuffer() override;
    void DeleteGPUSkinPoseBuffer(void* poseBuffer) override;
    void UpdateSkinPoseBuffer(void* poseBuffer, const Matrix4x4f* bones, int32_t boneCount) override;
    bool SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneWeights, void* poseBuffer,
                   VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex, uint32_t channelFlags,
                   bool flush) override;

    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    int32_t GetActiveRenderTargetCount() const override;
    void SetBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    size_t GetRenderSurfaceRecordSize() const override;
    bool CreateColorSurfacePlatform(RenderSurfaceHandle surface, int32_t format) override;
    bool CreateDepthSurfacePlatform(RenderSurfaceHandle surface, int32_t format) override;
    void DestroySurfacePlatform(RenderSurfaceHandle surface) override;
    void SetRenderSurfaceParams(RenderSurfaceHandle surface, int32_t first, int32_t second) override;

    void RegisterNativeTexture(TextureID texture, void* nativeTexture) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size,
                         int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                         int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int32_t mip, int32_t x,
                                int32_t y, int32_t width, int32_t height, int32_t format,
                                int32_t colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t totalSize, size_t faceSize,
                           int32_t width, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                           int32_t colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int32_t width, int32_t height,
                         int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    void CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount,
                             int32_t colorSpace, int32_t& tileWidth, int32_t& tileHeight) override;
    void UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip,
                                 const uint8_t* data, size_t size, int32_t rowPitch) override;

    bool CanBeginFrame() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;

    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                           uint8_t* destination) override;
    bool ReadbackImage(ImageRef& destination, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destinationX, int32_t destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle destination, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall() override;
    void SetActiveContext(void* context) override;

    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void RecreateResources() override;
    int32_t GetDefaultRenderTextureFormat() override;
    int32_t GetDefaultHDRRenderTextureFormat() override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void SetStereoTarget(int32_t eye) override;
    DynamicVBO* CreateDynamicVBO() override;

    // Compute and random-write targets; without compute support creation
    // gives null or nothing and the rest does nothing.
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                uint32_t destinationOffset) override;
    void SetRandomWriteTargetTexture(int32_t index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() override;
    // code is the GLSL ES 3.10 text of the compute stage.
    void* CreateComputeProgram(const uint8_t* code, size_t size) override;
    void DestroyComputeProgram(void*& program) override;
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    // parameter is a GpuProgramParameters::ValueParameter of the program.
    void SetComputeUniform(void* program, const void* parameter, const void* data, size_t size) override;
    // buffers is an array of bufferCount ComputeBufferBinding records;
    // textures and samplers are not taken by this device.
    void UpdateComputeResources(int32_t textureCount, const void* textures, int32_t samplerCount,
                                const void* samplers, int32_t bufferCount, const void* buffers) override;
    void DispatchComputeProgram(void* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ) override;
    void DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount) override;
    bool DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID argumentBuffer,
                                  uint32_t argumentOffset) override;
    // Writes the counter of an append or counter buffer.
    void SetComputeBufferCounterValue(ComputeBufferID id, uint32_t value);
    // Binds a compute buffer as a storage buffer (the buffer parameters of
    // draw programs and the compute resources); written marks a GPU write.
    void BindStorageBuffer(ComputeBufferID id, int32_t binding, int32_t counterBinding, bool used, bool written);
    const ComputeBufferRecordGLES* FindComputeBuffer(ComputeBufferID id) const;
    TextureID GetRandomWriteTexture(int32_t index) const { return m_RandomWriteTextures[index]; }
    ComputeBufferID GetRandomWriteBuffer(int32_t index) const { return m_RandomWriteBuffers[index]; }

    // --- GfxThreadableDevice ---------------------------------------------------
    void NotifyThreadingMode(bool onWorkerThread) override;
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterBuffers) override;
    // Makes the context and brings the device up; false when no context or
    // no entry points could be had.
    bool Initialize(int32_t apiLevel) override;
    void* GetContextObject() override;
    void SetFramebufferSRGB(bool enable) override;

    // --- Surfaces the shell owns ------------------------------------------------
    // (Re)initialises an engine surface over GL objects the shell owns (a
    // new record when existing is null); the GL names stay the shell's.
    RenderSurfaceHandle WrapShellSurface(RenderSurfaceHandle existing, bool isColor, uint32_t textureName,
                                         uint32_t renderbufferName, uint32_t glFormat, const SurfaceDesc& desc);
    // Resets a surface to a storage-less placeholder; a texture it held is
    // deleted first.
    RenderSurfaceHandle CreatePlaceholderSurface(RenderSurfaceHandle existing, bool isColor, const SurfaceDesc& desc);
    void FreeShellSurface(RenderSurfaceHandle surface);
    // The shell's framebuffer serves this pair; the device never builds one for it.
    void RegisterBackBufferFramebuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth, uint32_t framebuffer);
    // Makes the pair the back buffer, served by the framebuffer registered
    // for it, and the current render target.
    void SetMainRenderSurface(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    // Points a texture ID at a GL texture (an entry is made when missing).
    void SetTextureGLName(TextureID texture, uint32_t name);
    // The GL texture behind a texture ID, 0 when none.
    uint32_t GetTextureGLName(TextureID texture) const;
    // Draws the texture over the whole of {color, depth}: targets bound with
    // don't-care loads, colour cleared to 0, then the blit helper.
    void BlitTextureToSurface(TextureID texture, RenderSurfaceHandle color, RenderSurfaceHandle depth);

    // --- Device-side views for the layer and tests --------------------------
    GLInterfaceGLES& GetApi() { return m_Api; }
    FramebufferManagerGLES& GetFramebuffers() { return m_Contexts.CurrentFramebufferManager(); }
    const TextureRecordGLES* FindTextureRecord(TextureID texture) const;
    // How often the vertex attributes were pointed at streams.
    int64_t GetVertexInputSetupCount() const { return m_VertexInputSetups; }
    size_t GetStateObjectCount() const
    {
        return m_BlendStates.size() + m_DepthStates.size() + m_StencilStates.size() + m_RasterStates.size();
    }

private:
    TextureRecordGLES& GetOrCreateTextureRecord(TextureID texture, int32_t dimension);
    void BindTextureForSetup(uint32_t name, int32_t dimension);
    // The record's stored sampling, point-filtered while its image is uniform.
    void ApplyTextureSampling(const TextureRecordGLES& record);
    // The back-buffer records served by the framebuffer, made the render target.
    void ServeBackBufferFrom(uint32_t framebuffer);
    // Issues one barrier kind now when the resource was written after it.
    void ForceBarrier(int32_t kind, uint64_t lastWrite);
    void ApplyBlendState(const BlendStateGLES& state);
    void ApplyRasterState(const GfxRasterState& description);
    void ResetStateCache();
    void UploadBuiltinMatrices();
    RenderSurfaceGLES* GLESPart(RenderSurfaceHandle surface) const;
    void SetupVertexInput(const VertexStreamSource* streams, int32_t streamCount, VertexDeclaration* declaration,
                          int32_t baseVertex, int32_t defaultVertexCount);

    GLInterfaceGLES m_Api;
    ContextMapGLES m_Contexts;
    DeviceStateGLES m_State;
    UniformBufferSetGLES m_ConstantBuffers;
    VertexDeclarationCacheGLES m_VertexDeclarations;
    SparseTexturesGLES m_SparseTextures;
    std::map<GfxBlendState, BlendStateGLES, BytewiseLess<GfxBlendState>> m_BlendStates;
    std::map<GfxDepthState, DepthStateGLES, BytewiseLess<GfxDepthState>> m_DepthStates;
    std::map<GfxStencilState, StencilStateGLES, BytewiseLess<GfxStencilState>> m_StencilStates;
    std::map<GfxRasterState, RasterStateGLES, BytewiseLess<GfxRasterState>> m_RasterStates;
    std::unordered_map<TextureID, TextureRecordGLES> m_Textures;

    // The state cache.
    Matrix4x4f m_World;
    Matrix4x4f m_Projection;
    Matrix4x4f m_WorldView;
    uint32_t m_MatrixDirty = kAllMatricesDirty;
    bool m_WorldViewValid = false;
    const BlendStateGLES* m_CurrentBlend = nullptr;
    const DepthStateGLES* m_CurrentDepth = nullptr;
    const StencilStateGLES* m_CurrentStencil = nullptr;
    int32_t m_CurrentStencilRef = -1;
    const RasterStateGLES* m_CurrentRaster = nullptr;
    GfxRasterState m_AppliedRaster;
    const BlendStateGLES* m_NoColorWriteBlend = nullptr;
    const DepthStateGLES* m_DefaultDepth = nullptr;
    GlslGpuProgramGLES* m_CurrentProgram = nullptr;
    const GpuProgramParameters* m_CurrentParameters = nullptr;
    bool m_InvertedWinding = false;
    bool m_SRGBWrite = false;
    RectInt m_Viewport;
    RectInt m_Scissor;
    bool m_ScissorEnabled = false;

    // Memory barriers: one last-barrier time per kind, pending kinds and the
    // kinds the next flush may issue.
    uint64_t m_LastBarrier[13] = {};
    uint64_t m_BarrierCounter = 1;
    uint32_t m_PendingBarriers = 0;
    uint32_t m_BarrierIssueMask = 0x3C2F;

    // The active targets as the engine handed them.
    RenderSurfaceHandle m_ActiveColor[kMaxColorRenderTargets] = {};
    RenderSurfaceHandle m_ActiveDepth = nullptr;
    int32_t m_ActiveColorCount = 1;
    RenderTargetSetup m_CurrentSetup;
    std::vector<RenderSurfaceGLES*> m_MipmapList;

    // Compute buffers by id, and the random-write slots (an image or a
    // storage buffer each; 0 = none) with the highest set index.
    std::map<ComputeBufferID, ComputeBufferRecordGLES> m_ComputeBuffers;
    TextureID m_RandomWriteTextures[8] = {};
    ComputeBufferID m_RandomWriteBuffers[8] = {};
    int32_t m_RandomWriteHighest = -1;
    void SetRandomWriteSlot(int32_t index, TextureID texture, ComputeBufferID buffer);
    // An empty vertex array per context for indirect draws.
    std::map<void*, uint32_t> m_IndirectVertexArrays;
    void BindRandomWriteTargets();
    void BindImage(int32_t unit, TextureID texture);

    int32_t m_Level = 0;
    bool m_Initialized = false;
    int64_t m_VertexInputSetups = 0;
};

// Registers the OpenGL ES device for kinds 8, 11 and 17 and the GLSL
// program types with the program factory. The player and the render tests
// call it once; a static initialiser would be dropped by the linker when
// nothing else in this library is referenced.
void RegisterGfxDeviceGLES();
// Makes and initialises an OpenGL ES device of a kind; null on failure.
GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer kind);
} // namespace Nuvra
