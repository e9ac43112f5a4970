#pragma once
// GfxDeviceMetal: the graphics device of the second API, over the MetalKit
// stand-in (Platform/MetalKit). It keeps the engine's mutable state model
// (state objects, matrices, programs, textures, render targets) and turns it
// at draw time into pipeline, depth-stencil and sampler states, encoding
// every draw into the frame's one command buffer through lazily opened
// passes. Per-draw constants live in a ring of large shared buffers.
//
// It is never chosen at run time on Linux: only tests and the render demo
// make it, through RegisterGfxDeviceMetal() and the device factory, with a
// MetalShell that hands out the kit's objects.
//
//   KitMetalShell shell(640, 480);
//   SetMetalShell(&shell);
//   RegisterGfxDeviceMetal();
//   GfxDevice* device = CreateRealGfxDevice(kGfxRendererMetal);
//   ... SetMainRenderSurfaceMetal(); device->BeginFrame(); draw; device->PresentFrame(); ...
//   Commit(FinishMetalFrame().Get());
//   shell.GetKitDevice()->GetCommandText();

#include "Platform/MetalKit/MetalKit.h"
#include "Runtime/GfxDevice/BytewiseLess.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
class ImageRef;

// --- The shell's side ---------------------------------------------------------------

// Bits of the system-version word the shell sets at start-up.
enum IOSVersionFlags : uint32_t
{
    kIOSVersion8_1OrLater = 1u << 0,
};

// What the device asks of the application shell: the device, the main
// display's command queue and layer, the frame's drawable and the system
// version.
class MetalShell
{
public:
    virtual ~MetalShell() = default;
    virtual void InitRendering() = 0;
    virtual MetalKit::Device* GetDevice() = 0;
    virtual MetalKit::CommandQueue* GetCommandQueue() = 0;
    virtual MetalKit::Layer* GetLayer() = 0;
    virtual uint32_t GetScreenWidth() const = 0;
    virtual uint32_t GetScreenHeight() const = 0;
    virtual uint64_t GetPhysicalMemoryMB() const = 0;
    // Acquires the frame's drawable; null when none is available.
    virtual MetalKit::Drawable* StartFrameRendering() = 0;
    virtual MetalKit::Drawable* GetCurrentDrawable() = 0;
    virtual uint32_t GetIOSVersionFlags() const = 0;
};

// A shell over the kit: one kit device, its queue and a layer of the screen's size.
class KitMetalShell final : public MetalShell
{
public:
    KitMetalShell(uint32_t width, uint32_t height, const char* deviceName = "MetalKit stand-in");
    void InitRendering() override {}
    MetalKit::Device* GetDevice() override { return m_Device.Get(); }
    MetalKit::CommandQueue* GetCommandQueue() override { return m_Queue.Get(); }
    MetalKit::Layer* GetLayer() override { return m_Layer.Get(); }
    uint32_t GetScreenWidth() const override { return m_Width; }
    uint32_t GetScreenHeight() const override { return m_Height; }
    uint64_t GetPhysicalMemoryMB() const override { return 3000; }
    MetalKit::Drawable* StartFrameRendering() override;
    MetalKit::Drawable* GetCurrentDrawable() override { return m_Drawable.Get(); }
    // The system version the shell reports; a current one unless a test sets another.
    void SetSystemVersion(int32_t major, int32_t minor)
    {
        m_SystemMajor = major;
        m_SystemMinor = minor;
    }
    uint32_t GetIOSVersionFlags() const override
    {
        const bool atLeast8_1 = m_SystemMajor > 8 || (m_SystemMajor == 8 && m_SystemMinor >= 1);
        return atLeast8_1 ? kIOSVersion8_1OrLater : 0u;
    }
    // Tests take the device away to see creation fail.
    void DropDevice() { m_Device = nullptr; }
    MetalKit::Device* GetKitDevice() { return m_Device.Get(); }

private:
    MetalKit::Ref<MetalKit::Device> m_Device;
    MetalKit::Ref<MetalKit::CommandQueue> m_Queue;
    MetalKit::Ref<MetalKit::Layer> m_Layer;
    MetalKit::Ref<MetalKit::Drawable> m_Drawable;
    uint32_t m_Width;
    uint32_t m_Height;
    int32_t m_SystemMajor = 17;
    int32_t m_SystemMinor = 0;
};

// The shell the device is made over (null: creation fails).
void SetMetalShell(MetalShell* shell);
MetalShell* GetMetalShell();

// --- Programs -----------------------------------------------------------------------

constexpr int32_t kGpuProgramImplementationMetal = 2;

class GpuProgramMetal final : public GpuProgram
{
public:
    GpuProgramMetal(int32_t programType, const char* source, size_t length);
    ~GpuProgramMetal() override = default;
    // The stage the program's constants bind to (vertex or fragment).
    ShaderStage GetStage() const { return m_Stage; }
    MetalKit::Function* GetFunction() const { return m_Function.Get(); }
    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }

private:
    ShaderStage m_Stage;
    MetalKit::Ref<MetalKit::Function> m_Function;
    std::string m_Name;
};

// Compiles source into a library; failures are printed with the source.
MetalKit::Ref<MetalKit::Library> CompileMetalLibrary(MetalKit::Device* device, const char* source, size_t length);

// --- Buffers and declarations -------------------------------------------------------

struct BufferCopyMetal
{
    MetalKit::Ref<MetalKit::Buffer> buffer;
    int64_t writeOffset = -1;
    int64_t writeSize = -1;
    uint32_t frameOfLastUse = 0;
};

template <class Base>
class BufferMetalImpl final : public Base
{
public:
    static constexpr int kCopyCount = 4;
    BufferCopyMetal m_Copies[kCopyCount];
    bool m_Dynamic = false;
    int32_t m_Mode = -1;
    int32_t m_Value = 0;
    uint32_t m_Current = 0;
    uint32_t m_FrameOfLastSwitch = ~0u;
    std::string m_Name;
    MetalKit::Buffer* Current() const { return m_Copies[m_Current].buffer.Get(); }
};
using IndexBufferMetal = BufferMetalImpl<IndexBuffer>;
using VertexBufferMetal = BufferMetalImpl<VertexBuffer>;

class VertexDeclarationMetal final : public VertexDeclaration
{
public:
    explicit VertexDeclarationMetal(const VertexChannelsLayout& layout) : m_Layout(layout) {}
    VertexChannelsLayout m_Layout;
};

// --- Surfaces -----------------------------------------------------------------------

struct RenderSurfaceMetal : RenderSurfaceBase
{
    MetalKit::Texture* m_Texture;       // retained
    MetalKit::Texture* m_SecondTexture; // resolve texture (colour) or stencil texture (depth); retained
};
static_assert(sizeof(RenderSurfaceMetal) == 48);

// --- The device ---------------------------------------------------------------------

class GfxDeviceMetal final : public GfxThreadableDevice
{
public:
    explicit GfxDeviceMetal(MetalShell& shell);
    ~GfxDeviceMetal() override;

    // --- The interface ---
    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) override;
    void SetInvertProjection(bool invert) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override { m_BlendState = state; }
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetInvertCulling(bool invert) override;
    void SetForceCullMode(int32_t cullMode) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetInvertedWinding(bool inverted) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_ViewportAsGiven; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return false; }
    RectInt GetScissorRect() const override { return m_ScissorAsGiven; }
    void SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int32_t filter, int32_t wrap,
                          int32_t anisotropy, float mipBias, bool sRGB, uint32_t flags) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    GpuProgram* CreateGpuProgram(int32_t programType, const void* blob, size_t blobSize, void* output) override;
    bool IsShaderActive(ShaderStage stage) const override;
    void DestroySubProgram(Vornish::SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void RegisterConstantBuffer(int32_t, int32_t) override {}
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
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return m_Setup.m_Depth; }
    int32_t GetActiveRenderTargetCount() const override { return m_Setup.m_ColorCount; }
    size_t GetRenderSurfaceRecordSize() const override { return sizeof(RenderSurfaceMetal); }
    bool CreateColorSurfacePlatform(RenderSurfaceHandle surface, int32_t format) override;
    bool CreateDepthSurfacePlatform(RenderSurfaceHandle surface, int32_t format) override;
    void DestroySurfacePlatform(RenderSurfaceHandle surface) override;
    void CopyRenderSurfaceDesc(RenderSurfaceHandle destination, RenderSurfaceHandle source) override;
    void SetRenderSurfaceParams(RenderSurfaceHandle, int32_t, int32_t) override {}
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
    bool CanBeginFrame() override { return true; }
    void BeginFrame() override;
    void EndFrame() override { m_InsideFrame = 0; }
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                           uint8_t* destination) override;
    bool ReadbackImage(ImageRef& destination, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destinationX, int32_t destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle destination, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall() override;
    void SetGlobalDepthBias(float depthBias, float slopeBias) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void RecreateResources() override {}
    void* GetNativeDeviceHandle() override { return m_KitDevice.Get(); }
    void* GetNativeTexturePointer(TextureID texture) override;
    int32_t GetDeviceWord() override { return 0; }
    bool SetDisplayTarget(int32_t) override { return false; }
    DynamicVBO* CreateDynamicVBO() override;
    void NotifyThreadingMode(bool) override {}
    void SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterBuffers) override;
    bool Initialize(int32_t) override { return false; }
    void* GetContextObject() override { return nullptr; }
    void SetFramebufferSRGB(bool) override {}

    // --- Frames, as the shell drives them ---
    // Frame start: a new frame index and command buffer, the back buffer as
    // the target with clear load actions, the ring on its next buffer.
    void StartFrame();
    // Detaches the frame's command buffer with its completion handler; the
    // shell commits it.
    MetalKit::Ref<MetalKit::CommandBuffer> FinishFrame();

    // Ends the open pass, if any, without resetting the set-up (the final blit).
    void EndEncoderForBlit();
    MetalKit::Texture* GetTextureForBlit(TextureID texture) const { return GetTexture(texture); }
    const MetalKit::DescriptorClass* GetDescriptorClass(int index) const { return m_Classes[index]; }

    // --- What tests look at ---
    MetalKit::Device* GetKitDevice() const { return m_KitDevice.Get(); }
    MetalKit::RenderCommandEncoder* GetEncoder() const { return m_Encoder.Get(); }
    MetalKit::CommandBuffer* GetCommandBuffer() const { return m_CommandBuffer.Get(); }
    MetalKit::Buffer* GetRingBuffer() const { return m_Ring.buffers[m_Ring.current].Get(); }
    uint32_t GetRingUsed() const { return m_Ring.used; }
    uint32_t GetFrameIndex() const { return m_FrameIndex; }
    uint32_t GetLastCompletedFrame() const { return m_LastCompletedFrame->load(std::memory_order_acquire); }
    MetalKit::Texture* GetTexture(TextureID texture) const;
    size_t GetPipelineCacheSize() const { return m_Pipelines.size(); }
    size_t GetDepthStencilCacheSize() const { return m_DepthStencilStates.size(); }
    MetalKit::SamplerState* GetSamplerForTexture(TextureID texture);
    // The last pipeline built (or found) for a draw.
    MetalKit::RenderPipelineState* GetLastPipeline() const { return m_LastPipeline; }
    // The depth-stencil state of the last draw that changed depth or stencil.
    MetalKit::DepthStencilState* GetLastDepthStencilState() const { return m_LastDepthStencil; }
    static constexpr uint32_t kRingBufferSize = 524288;
    static constexpr int kRingBufferCount = 4;
    static constexpr uint32_t kBlockAlignment = 256;

    // The key of the pipeline cache (zero-filled, compared byte by byte).
    struct PipelineStateKey
    {
        const GpuProgramMetal* vertexProgram;
        const GpuProgramMetal* fragmentProgram;
        const VertexDeclarationMetal* declaration;
        const DeviceBlendState* blend;
        uint32_t attributeMask;
        uint32_t attributeExtra;
        int8_t attributeChannels[28];
        uint8_t strides[4];
        uint64_t colorFormats[8];
        uint64_t depthFormat;
        uint64_t stencilFormat;
        uint32_t sampleCount;
        uint8_t depthWrite;
        uint8_t stencilPresent;
        uint8_t defaultAttributeNeeded;
    };
    struct DepthStencilKey
    {
        const DeviceDepthState* depth;
        const DeviceStencilState* stencil;
        uint8_t invertProjection;
        uint8_t depthPresent;
        uint8_t stencilPresent;
    };
    struct SamplerKey
    {
        uint8_t zero[4];
        uint8_t filter;
        uint8_t wrap;
        uint8_t anisotropy;
        uint8_t flags;
    };

private:
    struct TextureEntryMetal
    {
        MetalKit::Ref<MetalKit::Texture> texture;
        SamplerKey sampler{};
    };
    TextureEntryMetal* NewTextureEntry();
    void FreeTextureEntry(TextureEntryMetal* entry);
    struct ConstantBufferRing
    {
        MetalKit::Ref<MetalKit::Buffer> buffers[kRingBufferCount];
        uint32_t frameOfLastUse[kRingBufferCount] = {};
        uint32_t used = 0;
        uint32_t blockOffsets[kShaderStageCount] = {};
        uint32_t blockSizes[kShaderStageCount] = {}; // as each stage reserved them
        uint32_t blockSize = 0;
        uint32_t current = 0;
        uint8_t* contents = nullptr;
    };
    class VertexDeclarationCacheMetal final : public VertexDeclarationCache
    {
    public:
        explicit VertexDeclarationCacheMetal(GfxDeviceMetal& device) : m_Device(device) {}
        ~VertexDeclarationCacheMetal() override { Clear(); }

    protected:
        VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) override;
        void DestroyVertexDeclaration(VertexDeclaration* declaration) override;

    private:
        GfxDeviceMetal& m_Device;
    };

    // Frames and passes.
    void EnsureCommandBuffer();
    void BeginRenderPass(uint32_t clearFlags, const ColorRGBA& color, uint32_t stencil, float depth);
    void EnsureRenderPass();
    void EndRenderPass();
    void SetRenderTargetsImmediate(const RenderTargetSetup& setup);
    void ApplyViewportAndScissor();
    void ResetSetupToBackBuffer();
    RenderSurfaceMetal* ColorTarget(int index) const;
    RenderSurfaceMetal* DepthTarget() const;
    // Ends the pass, commits and waits, reads a region of a surface into
    // bytes of the engine format it answers (4, 17, 20 or 14).
    bool ReadBackSurface(RenderSurfaceMetal* surface, int32_t x, int32_t y, int32_t width, int32_t height,
                         std::vector<uint8_t>& bytes, int32_t& format);
    // Ring.
    void AcquireRingBuffer();
    void AdvanceRing();
    void BeginBlock();
    void ReserveBlock(ShaderStage stage, uint32_t size);
    void EndReserve();
    void BindBlock(ShaderStage stage);
    void CarryBlockForward();
    // Programs.
    const uint8_t* ApplyGpuProgram(const GpuProgramMetal& program, const GpuProgramParameters& parameters,
                                   const uint8_t* stream);
    void WriteBuiltinMatrices(ShaderStage stage);
    // Caches.
    MetalKit::RenderPipelineState* GetPipelineState(const PipelineStateKey& key);
    MetalKit::DepthStencilState* GetDepthStencilState(const DepthStencilKey& key);
    MetalKit::SamplerState* GetSamplerState(const SamplerKey& key);
    void PurgePipelinesNaming(const void* object);
    // Textures.
    bool BindTextureAndSampler(ShaderStage stage, int32_t unit, int32_t sampler, TextureID texture);
    void UploadTexture(TextureID texture, const uint8_t* data, size_t faceSize, int32_t width, int32_t height,
                       int32_t depth, int32_t format, int32_t mipCount, int32_t colorSpace,
                       MetalKit::TextureType type, int faces);
    MetalKit::Texture* NewSurfaceTexture(RenderSurfaceMetal* surface, MetalKit::PixelFormat format);
    void InitMetalCaps();

    MetalShell& m_Shell;
    MetalKit::Ref<MetalKit::Device> m_KitDevice;
    const MetalKit::DescriptorClass* m_Classes[14] = {};
    // Frame machinery.
    MetalKit::CommandQueue* m_Queue = nullptr;
    MetalKit::Ref<MetalKit::CommandBuffer> m_CommandBuffer;
    MetalKit::Ref<MetalKit::RenderCommandEncoder> m_Encoder;
    bool m_PassOpen = false;
    uint32_t m_FrameIndex = 0;
    // Written by completion handlers (which may run on another thread on a
    // real GPU): a release store the ring's acquire load pairs with.
    // Shared with the handlers, which may run after the device is gone.
    std::shared_ptr<std::atomic<uint32_t>> m_LastCompletedFrame = std::make_shared<std::atomic<uint32_t>>(0);
    uint32_t m_BackBufferFetchFrame = ~0u;
    RenderTargetSetup m_Setup;
    RectInt m_ViewportAsGiven, m_ScissorAsGiven;
    RectInt m_Viewport, m_Scissor;
    RenderSurfaceMetal* m_BackColor = nullptr;
    RenderSurfaceMetal* m_BackDepth = nullptr;
    // State.
    Matrix4x4f m_World, m_Projection, m_WorldView;
    uint32_t m_MatrixDirty = 0;
    ConstantBufferRing m_Ring;
    GpuProgramMetal* m_Programs[kShaderStageCount] = {};
    const GpuProgramParameters* m_Parameters[kShaderStageCount] = {};
    const DeviceBlendState* m_BlendState = nullptr;
    const DeviceRasterState* m_RasterState = nullptr;
    const DeviceDepthState* m_DepthState = nullptr;
    const DeviceStencilState* m_StencilState = nullptr;
    int32_t m_StencilRef = -1;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    MetalKit::Buffer* m_StreamBuffers[4] = {};
    int64_t m_StreamOffsets[4] = {-1, -1, -1, -1};
    int64_t m_TextureBindings[kShaderStageCount][32] = {};
    bool m_TexturesDirty = true;
    MetalKit::RenderPipelineState* m_LastPipelineSet = nullptr;
    MetalKit::RenderPipelineState* m_LastPipeline = nullptr;
    MetalKit::DepthStencilState* m_LastDepthStencil = nullptr;
    std::map<GfxBlendState, std::unique_ptr<DeviceBlendState>, BytewiseLess<GfxBlendState>> m_BlendStates;
    std::map<GfxDepthState, std::unique_ptr<DeviceDepthState>, BytewiseLess<GfxDepthState>> m_DepthStates;
    std::map<GfxStencilState, std::unique_ptr<DeviceStencilState>, BytewiseLess<GfxStencilState>> m_StencilStates;
    std::map<GfxRasterState, std::unique_ptr<DeviceRasterState>, BytewiseLess<GfxRasterState>> m_RasterStates;
    std::map<PipelineStateKey, MetalKit::Ref<MetalKit::RenderPipelineState>, BytewiseLess<PipelineStateKey>> m_Pipelines;
    std::map<DepthStencilKey, MetalKit::Ref<MetalKit::DepthStencilState>, BytewiseLess<DepthStencilKey>>
        m_DepthStencilStates;
    std::map<SamplerKey, MetalKit::Ref<MetalKit::SamplerState>, BytewiseLess<SamplerKey>> m_Samplers;
    // Entries live in the process-wide TextureEntryPool; the map finds them by ID.
    std::map<TextureID, TextureEntryMetal*> m_Textures;
    VertexDeclarationCacheMetal m_Declarations{*this};
    MetalKit::Ref<MetalKit::Buffer> m_DefaultAttributes;
    // Blocks larger than a ring buffer, each with the frame that used it.
    std::vector<std::pair<MetalKit::Ref<MetalKit::Buffer>, uint32_t>> m_OversizedBlocks;
    bool m_OversizedActive = false;
    uint8_t* m_SavedRingContents = nullptr;
    uint32_t m_SavedRingUsed = 0;
    uint32_t m_OversizedSerial = 0; // numbers the oversized buffers' labels
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    bool m_InvertedWinding = false;
    bool m_PrintedPipelineError = false;
};

// The final blit: copies an off-screen rendering target onto the screen's
// surface with a quad of its own program, when their sizes differ.
class FinalBlitMetal
{
public:
    // Compiles the program on first use and builds the pipeline for the
    // target's pixel format (kept while the format stays); false without
    // the vertex function.
    bool PrepareFinalBlit(GfxDeviceMetal& device, RenderSurfaceMetal* target);
    // Ends the device's open pass and draws the texture registered under
    // source onto the target prepared last.
    void DrawFinalBlit(GfxDeviceMetal& device, TextureID source);
    MetalKit::RenderPipelineState* GetPipeline() const { return m_Pipeline.Get(); }

private:
    MetalKit::Ref<MetalKit::Function> m_VertexFunction;
    MetalKit::Ref<MetalKit::Function> m_FragmentFunction;
    MetalKit::Ref<MetalKit::Buffer> m_Vertices;
    MetalKit::Ref<MetalKit::Buffer> m_Indices;
    MetalKit::Ref<MetalKit::RenderPipelineState> m_Pipeline;
    MetalKit::Ref<MetalKit::VertexDescriptor> m_VertexDescriptor;
    MetalKit::PixelFormat m_PipelineFormat = MetalKit::MTLPixelFormatInvalid;
    MetalKit::Ref<MetalKit::Texture> m_Target;
};

// What the shell knows of one of its surfaces when it wraps it.
struct MetalSurfaceDesc
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t samples = 1;
    bool backBuffer = false;
};

// Fills a surface record for a shell surface (a new one from the device when
// surface is null): with flags bit 6 an empty record of the description's
// size, else the given ID, flags and dimension and the description's size
// and sample count (1-4). Null without a device or record.
RenderSurfaceMetal* InitRenderSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceMetal* surface, bool color,
                                           int32_t dimension, TextureID texture, uint32_t flags,
                                           const MetalSurfaceDesc& desc);
RenderSurfaceMetal* CreateRenderSurfaceMetal(GfxDeviceMetal& device, bool color, const MetalSurfaceDesc& desc);
// Registers a shell texture under the surface's ID (a new ID when it has none
// and a texture is given); answers the ID (0 for none).
TextureID RegisterSurfaceTexture(GfxDeviceMetal& device, RenderSurfaceMetal* surface, MetalKit::Texture* texture);
void RegisterTextureForId(GfxDeviceMetal& device, TextureID texture, MetalKit::Texture* nativeTexture);

// Makes the device over the current shell (null without a shell device).
GfxDevice* CreateMetalGfxDevice(GfxDeviceRenderer kind);
// Fills kind 16 of the device factory and the Metal program types.
void RegisterGfxDeviceMetal();
// The shell's frame steps, on the current real Metal device.
void SetMainRenderSurfaceMetal();
MetalKit::Ref<MetalKit::CommandBuffer> FinishMetalFrame();
// After the shell recreated its surfaces: the real device takes them as its
// back buffer (their records are copied into the device's own).
void SetMetalBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth);
// The frame's command buffer (the shell presents its drawable on it); null between frames.
MetalKit::CommandBuffer* GetCurrentMetalCommandBuffer();
} // namespace Nuvra
