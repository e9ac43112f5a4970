#pragma once
// Rendering command buffers: recorded lists of draws, target changes, blits,
// clears, temporary render textures, global shader values and native
// callbacks that a camera or a light replays at fixed points of its
// rendering. A camera has kCameraEventCount lists, a light kLightEventCount.
//
//   RenderingCommandBuffer* buffer = NUVRA_NEW(RenderingCommandBuffer, kMemRenderer)("Outline");
//   RenderingCommandBufferBuilder(*buffer).DrawMesh(matrix, meshID, materialID, 0, -1, nullptr);
//   camera.GetCommandBufferLists().AddCommandBuffer(kCameraEventAfterForwardOpaque, buffer);
//   buffer->Release(kMemRenderer);                       // the list holds its own reference
//
// The stream is a sequence of 4-aligned records, each starting with a 32-bit
// kind; RenderingCommandBufferBuilder writes exactly the layouts Execute
// reads. Execution runs on the main thread inside a camera's rendering and
// restores the device matrices, the active targets and the pass context's
// stencil flag whatever the records did.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Services/CommandDataStream.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class GlobalShaderState;
class RenderTexture;
class ShaderPropertySheet;
class Texture;

enum CameraEvent : int32_t
{
    kCameraEventBeforeDepthTexture = 0,
    kCameraEventAfterDepthTexture = 1,
    kCameraEventBeforeDepthNormalsTexture = 2,
    kCameraEventAfterDepthNormalsTexture = 3,
    kCameraEventBeforeGBuffer = 4,
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeImageEffectsOpaque = 12,
    kCameraEventAfterImageEffectsOpaque = 13,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardAlpha = 16,
    kCameraEventAfterForwardAlpha = 17,
    kCameraEventBeforeImageEffects = 18,
    kCameraEventAfterImageEffects = 19,
    kCameraEventAfterEverything = 20,
    kCameraEventBeforeReflections = 21,
    kCameraEventAfterReflections = 22,
    kCameraEventCount = 23,
};

enum LightEvent : int32_t
{
    kLightEventBeforeShadowMap = 0,
    kLightEventAfterShadowMap = 1,
    kLightEventBeforeScreenspaceMask = 2,
    kLightEventAfterScreenspaceMask = 3,
    kLightEventCount = 4,
};

enum RenderCommandKind : int32_t
{
    kRenderCommandDrawRenderer = 0,
    kRenderCommandDrawMesh = 1,
    kRenderCommandDrawProcedural = 2,
    kRenderCommandDrawProceduralIndirect = 3,
    kRenderCommandSetRenderTarget = 4,
    kRenderCommandSetRenderTargetMulti = 5,
    kRenderCommandBlit = 6,
    kRenderCommandClear = 7,
    kRenderCommandGetTemporaryRT = 8,
    kRenderCommandReleaseTemporaryRT = 9,
    kRenderCommandSetGlobalFloat = 10,
    kRenderCommandSetGlobalVector = 11,
    kRenderCommandSetGlobalMatrix = 12,
    kRenderCommandSetGlobalTexture = 13,
    kRenderCommandSetShadowmapSampling = 14,
    kRenderCommandCallPluginEvent = 15,
    kRenderCommandKindCount = 16,
};

// Built-in target types a RenderTargetRef may name; other values mean "not built in".
enum BuiltinTargetType : int32_t
{
    kBuiltinTargetNone = 0,
    kBuiltinTargetCurrentActive = 1,
    kBuiltinTargetCameraTarget = 2,
    kBuiltinTargetLast = 14,
};

// A render target as a record names it: a texture by instance ID, a
// built-in target, or a temporary by property name ID (-1: none).
struct RenderTargetRef
{
    int32_t m_InstanceID = 0;
    int32_t m_BuiltinType = kBuiltinTargetNone;
    int32_t m_NameID = -1;

    static RenderTargetRef Texture(int32_t instanceID) { return RenderTargetRef{instanceID, kBuiltinTargetNone, -1}; }
    static RenderTargetRef Builtin(int32_t type) { return RenderTargetRef{0, type, -1}; }
    static RenderTargetRef Temporary(int32_t nameID) { return RenderTargetRef{0, kBuiltinTargetNone, nameID}; }
};

struct TemporaryTextureEntry
{
    int32_t m_NameID = -1;
    RenderTexture* m_Texture = nullptr;
};

using RenderPluginEventCallback = void (*)(int32_t eventID);

class RenderingCommandBuffer : public ThreadSharedObject
{
public:
    explicit RenderingCommandBuffer(const char* name = "");
    // Copies the bytes, the temporaries (the same textures) and the name; count 1.
    RenderingCommandBuffer(const RenderingCommandBuffer& other);
    RenderingCommandBuffer& operator=(const RenderingCommandBuffer&) = delete;

    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    CommandDataStream& GetStream() { return m_Stream; }
    const CommandDataStream& GetStream() const { return m_Stream; }
    const dynamic_array<TemporaryTextureEntry>& GetTemporaries() const { return m_Temporaries; }

    // Replays every record under passContext.
    static void Execute(RenderingCommandBuffer& buffer, GlobalShaderState& passContext);
    // Every temporary goes back to the pool; the list ends empty.
    static void ReleaseTemporaries(RenderingCommandBuffer& buffer);
    // What a RenderTargetRef names for the running camera; texture comes in
    // as the instance-ID texture. False (with a warning) when a built-in or
    // temporary target it names does not exist.
    static bool ResolveTarget(RenderingCommandBuffer& buffer, int32_t type, int32_t nameID, const char* label,
                              Texture*& texture);

protected:
    ~RenderingCommandBuffer() override = default;

private:
    CommandDataStream m_Stream;
    dynamic_array<TemporaryTextureEntry> m_Temporaries{kMemRenderer};
    std::string m_Name;
};

// The event lists of a camera or a light; each list holds one reference on
// each of its buffers.
class CommandBufferEventLists
{
public:
    explicit CommandBufferEventLists(int32_t eventCount);
    // New lists of the same sizes, each buffer copied.
    CommandBufferEventLists(const CommandBufferEventLists& other);
    CommandBufferEventLists& operator=(const CommandBufferEventLists&) = delete;
    // Drops whatever references are still held.
    ~CommandBufferEventLists();

    int32_t GetEventCount() const { return m_EventCount; }
    bool IsEmpty(int32_t event) const
    {
        return event < 0 || event >= m_EventCount || m_Lists[static_cast<size_t>(event)].empty();
    }
    const dynamic_array<RenderingCommandBuffer*>& GetList(int32_t event) const
    {
        return m_Lists[static_cast<size_t>(event)];
    }

    // Executes every buffer of list event in order; an empty list costs one test.
    void ExecuteEvent(int32_t event, GlobalShaderState& passContext)
    {
        if (!IsEmpty(event))
            ExecuteEventBuffers(event, passContext);
    }
    void ReleaseAllTemporaries();
    void ReleaseAllBuffers();

    // The list takes a reference; false for an event out of range or a null buffer.
    bool AddCommandBuffer(int32_t event, RenderingCommandBuffer* buffer);
    // Drops every occurrence of buffer in list event.
    void RemoveCommandBuffer(int32_t event, RenderingCommandBuffer* buffer);
    void RemoveCommandBuffers(int32_t event);
    void RemoveAllCommandBuffers() { ReleaseAllBuffers(); }

private:
    void ExecuteEventBuffers(int32_t event, GlobalShaderState& passContext);

    int32_t m_EventCount;
    std::vector<dynamic_array<RenderingCommandBuffer*>> m_Lists;
};

// Appends records to a buffer in the layouts Execute reads.
class RenderingCommandBufferBuilder
{
public:
    explicit RenderingCommandBufferBuilder(RenderingCommandBuffer& buffer) : m_Buffer(buffer) {}

    RenderingCommandBufferBuilder& DrawRenderer(int32_t rendererID, int32_t materialID, int16_t subMesh,
                                                int16_t pass);
    RenderingCommandBufferBuilder& DrawMesh(const Matrix4x4f& matrix, int32_t meshID, int32_t materialID,
                                            int16_t subMesh, int16_t pass, const ShaderPropertySheet* properties);
    RenderingCommandBufferBuilder& DrawProcedural(const Matrix4x4f& matrix, int32_t materialID, int32_t pass,
                                                  int32_t topology, int32_t vertexCount, int32_t instanceCount,
                                                  const ShaderPropertySheet* properties);
    RenderingCommandBufferBuilder& DrawProceduralIndirect(const Matrix4x4f& matrix, int32_t materialID, int32_t pass,
                                                          int32_t topology, uint32_t computeBuffer,
                                                          int32_t argumentsOffset,
                                                          const ShaderPropertySheet* properties);
    RenderingCommandBufferBuilder& SetRenderTarget(const RenderTargetRef& target, int32_t mip = 0,
                                                   int32_t face = -1);
    // colorCount is clamped to 1..8.
    RenderingCommandBufferBuilder& SetRenderTargetMulti(const RenderTargetRef* colors, int32_t colorCount,
                                                        const RenderTargetRef& depth, int32_t mip = 0,
                                                        int32_t face = -1);
    RenderingCommandBufferBuilder& Blit(const RenderTargetRef& source, const RenderTargetRef& destination,
                                        int32_t materialID = 0, int16_t pass = -1);
    RenderingCommandBufferBuilder& Clear(uint32_t flags, const Vector4f& color, float depth, int32_t stencil);
    RenderingCommandBufferBuilder& GetTemporaryRT(int32_t nameID, int32_t width, int32_t height, int32_t format,
                                                  int32_t depthBuffer, int32_t filterMode, int32_t readWrite,
                                                  int32_t antiAliasing);
    RenderingCommandBufferBuilder& ReleaseTemporaryRT(int32_t nameID);
    RenderingCommandBufferBuilder& SetGlobalFloat(int32_t nameID, float value);
    RenderingCommandBufferBuilder& SetGlobalVector(int32_t nameID, const Vector4f& value);
    RenderingCommandBufferBuilder& SetGlobalMatrix(int32_t nameID, const Matrix4x4f& value);
    RenderingCommandBufferBuilder& SetGlobalTexture(int32_t nameID, const RenderTargetRef& texture);
    RenderingCommandBufferBuilder& SetShadowmapSampling(const RenderTargetRef& shadowmap, int32_t mode);
    RenderingCommandBufferBuilder& CallPluginEvent(RenderPluginEventCallback callback, int32_t eventID);
    // Empties the stream (and returns the temporaries it holds).
    RenderingCommandBufferBuilder& ClearCommands();

private:
    void Begin(int32_t kind, uint32_t fixedSize);
    void Put(uint32_t offset, const void* bytes, uint32_t size);
    void PutRef(uint32_t offset, const RenderTargetRef& ref);
    void PutBlock(uint32_t lengthOffset, const ShaderPropertySheet* properties);
    void End();

    RenderingCommandBuffer& m_Buffer;
    uint8_t m_Record[256] = {};
    uint32_t m_RecordSize = 0;
    uint8_t* m_Block = nullptr;
    uint32_t m_BlockSize = 0;
};
} // namespace Nuvra
