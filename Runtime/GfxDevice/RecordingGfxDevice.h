/*
 * Keeps a graphics device's state in plain member fields, so code written against GfxDevice can
 * set a value and read it back with no GPU behind it. The values the getters return, the loss
 * flags a test sets through SetLost and the text log in m_Calls are kept apart, so clearing or
 * switching one leaves the others alone. Record is the printf-style entry to the log, and
 * GetRecordedCalls hands the list out by reference. State objects sit in vectors of unique_ptr,
 * while vertex and index buffers travel as raw pointers between the create calls and DeleteBuffer.
 */
#pragma once
// RecordingGfxDevice: the stand-in device of kind 4 (the null renderer). It
// accepts every operation, keeps the state the getters answer (matrices,
// viewport, scissor, render targets, state objects, buffer contents) and
// draws nothing. With recording switched on it writes each call as one
// line of text, so a test can see what the engine asked of the device.
//
//   RecordingGfxDevice* device = CreateRecordingGfxDevice();
//   SetGfxDevice(device);
//   device->SetRecording(true);
//   ... render ...
//   device->GetRecordedCalls();   // {"BeginFrame", "SetViewport 0 0 640 480", ...}
//
// Immediate-mode geometry (the quads of blits and of scripts' GL calls) is
// logged only when asked for, one line a call, so call lists that do not
// ask stay as they were:
//
//   device->SetRecordingImmediateMode(true);
//   ... Graphics::Blit ...   // "ImmediateBegin 2", "ImmediateTexCoord 0 0 0 0",
//                            // "ImmediateVertex 0 0 0.1", ..., "ImmediateEnd"
//
// It is installed directly (never through the device factory) where no real
// device can be made: the player when the shell chose no rendering API, and
// tests.

#include "Runtime/GfxDevice/GfxDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
// A buffer of the recording device: it keeps the bytes it was filled with.
class RecordingVertexBuffer final : public VertexBuffer
{
public:
    // Counted in bytes, not in vertices: four vertices of 12 bytes make 48 entries. The member is
    // public, so a test can look at the contents directly; a pointer taken from data() goes stale
    // once the vector reallocates.
    std::vector<uint8_t> m_Bytes;
};
class RecordingIndexBuffer final : public IndexBuffer
{
public:
    std::vector<uint8_t> m_Bytes;
};

class RecordingGfxDevice : public GfxDevice
{
public:
    RecordingGfxDevice();
    ~RecordingGfxDevice() override;

    // Flips the switch and nothing else: lines gathered so far stay in m_Calls after recording is
    // turned off, until ClearRecordedCalls drops them.
    void SetRecording(bool recording) { m_Recording = recording; }
    bool IsRecording() const { return m_Recording; }
    // Neither recording setter touches the other's flag, so a test that wants both the ordinary
    // calls and the quads in its log sets both.
    void SetRecordingImmediateMode(bool recording) { m_RecordingImmediate = recording; }
    // The reference is to the live list, not a snapshot. Copy it before comparing two stretches of
    // work, as later recorded calls and ClearRecordedCalls change what it shows.
    const std::vector<std::string>& GetRecordedCalls() const { return m_Calls; }
    void ClearRecordedCalls() { m_Calls.clear(); }
    // A lost device, as tests make it: invalid until HandleInvalidState
    // (recorded) brings it back, which it does only when recoverable.
    void SetLost(bool lost, bool recoverable)
    {
        // SetLost(true, false) makes IsValidState answer false and marks the loss as permanent;
        // SetLost(false, true) ends the loss at once, without going through HandleInvalidState.
        m_Lost = lost;
        m_LossRecoverable = recoverable;
    }

    void Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil) override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int32_t unit, float x, float y, float z) override;
    void ImmediateBegin(int32_t primitiveMode, const uint32_t* channels) override;
    void ImmediateEnd() override;

    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetInvertCulling(bool invert) override;
    void SetForceCullMode(int32_t cullMode) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() const override { return m_Wireframe; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    // Returns the member itself, so the result follows later changes of the world matrix. Code
    // that saves it to restore after a draw must keep a copy, not the reference.
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override;
    void SetInvertedWinding(bool inverted) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    // Gives the stored rectangle whether or not scissoring is on. Ask IsScissorEnabled as well,
    // since the rectangle alone does not say that it applies.
    RectInt GetScissorRect() const override { return m_Scissor; }

    void SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int32_t filter, int32_t wrap,
                          int32_t anisotropy, float mipBias, bool sRGB, uint32_t flags) override;
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override;
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const uint8_t* const* parameterBuffers) override;
    bool IsShaderActive(ShaderStage stage) const override;
    void DestroySubProgram(Vornish::SubProgram* subProgram) override;

    // The buffer comes back as a raw pointer and no field of this class lists it, so whoever holds
    // it has to hand it to DeleteBuffer when done.
    IndexBuffer* CreateIndexBuffer() override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint32_t size, const void* data,
                      uint32_t flags) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                     uint32_t channels) override;

    void SetRenderTargets(const RenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    void RenderTargetHook86(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }
    // The count is an inherited field, while the surfaces themselves sit in m_ActiveColor and
    // m_ActiveDepth. Code that changes the render targets must keep all three in step, or the
    // getters contradict each other.
    int32_t GetActiveRenderTargetCount() const override { return m_ActiveRenderTargetCount; }
    // The surfaces need no fields beyond the common base, so the base size is enough. A subclass
    // that stores more per surface has to return the size of its own record.
    size_t GetRenderSurfaceRecordSize() const override { return sizeof(RenderSurfaceBase); }
    bool CreateColorSurfacePlatform(RenderSurfaceHandle surface, int32_t format) override;
    bool CreateDepthSurfacePlatform(RenderSurfaceHandle surface, int32_t format) override;
    void DestroySurfacePlatform(RenderSurfaceHandle surface) override;
    void SetRenderSurfaceParams(RenderSurfaceHandle surface, int32_t first, int32_t second) override;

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
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID id) override;
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                uint32_t destinationOffset) override;
    void SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID argumentBuffer,
                                  uint32_t argumentOffset) override;

    // Answers true even while m_Lost is set; a loss shows in IsValidState, so callers need to ask
    // that too.
    bool CanBeginFrame() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return !m_Lost; }
    bool HandleInvalidState() override;
    void FinishRendering() override;

    bool CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                           uint8_t* destination) override;
    bool ReadbackImage(ImageRef& destination, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destinationX, int32_t destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle destination, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override;
    void BeforeDrawCall() override;
    void RecreateResources() override;
    DynamicVBO* CreateDynamicVBO() override;

    // Whether platform creation of the next surfaces succeeds (tests set it).
    void SetSurfaceCreationSucceeds(bool succeeds) { m_SurfaceCreationSucceeds = succeeds; }

protected:
    // The implicit this counts as argument 1 in the attribute, so the format string is 2 and the
    // values start at 3; adding a parameter before the format means raising both numbers. Text
    // that may hold a percent sign belongs behind a %s, not in the format itself.
    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    // Off at first, so a long run on this device does not pile up a line of text for each call.
    bool m_Recording = false;
    bool m_RecordingImmediate = false;
    bool m_Lost = false;
    bool m_LossRecoverable = true;
    std::vector<std::string> m_Calls;

    // Each object has its own heap allocation, so a raw pointer to it stays good when the vector
    // grows. In all four lists, removing an entry early would leave borrowed pointers such as
    // m_CurrentRasterState dangling.
    std::vector<std::unique_ptr<DeviceBlendState>> m_BlendStates;
    std::vector<std::unique_ptr<DeviceDepthState>> m_DepthStates;
    std::vector<std::unique_ptr<DeviceStencilState>> m_StencilStates;
    std::vector<std::unique_ptr<DeviceRasterState>> m_RasterStates;
    const DeviceRasterState* m_CurrentRasterState = nullptr;

    Matrix4x4f m_World;
    Matrix4x4f m_Projection;
    Matrix4x4f m_WorldView;
    uint32_t m_DirtyMask = 0;
    RectInt m_Viewport;
    RectInt m_Scissor;
    bool m_ScissorEnabled = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    // One flag per shader stage. The empty braces set them all to false; without them the array
    // would start with indeterminate values.
    bool m_ActiveStages[kShaderStageCount] = {};
    // Valid indices run from 0 to kMaxColorRenderTargets - 1. The array keeps its full length
    // however few targets are bound, so the active count tells how many slots matter.
    RenderSurfaceHandle m_ActiveColor[kMaxColorRenderTargets] = {};
    RenderSurfaceHandle m_ActiveDepth = nullptr;
    bool m_SurfaceCreationSucceeds = true;
};

// Makes a recording device with the graphics-device memory label; release
// it with NUVRA_DELETE(device, kMemGfxDevice).
RecordingGfxDevice* CreateRecordingGfxDevice();
} // namespace Nuvra
