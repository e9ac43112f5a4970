#pragma once
// Render targets of the OpenGL ES device: framebuffer objects made once per
// distinct attachment set and cached per context, target sets bound lazily
// before the next draw, clear or read, viewport and scissor kept in step,
// and the map from native contexts to their per-context state.
//
//   ContextStateGLES& state = contexts.MakeCurrent(api, nativeContext);
//   FramebufferManagerGLES& targets = state.framebuffers;
//   targets.SetRenderTargets(FramebufferManagerGLES::MakeTargetSet(&colour, &depth));
//   targets.FlushPendingTargets();            // before drawing

#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Nuvra
{
class GLInterfaceGLES;
class GfxDevice;

// The GLES render-surface record, the fields the framebuffer code reads.
struct RenderSurfaceGLES
{
    enum Flags : uint32_t
    {
        kNoStorage = 0x40,
        // Together: the surface's mips are usable and made again from level 0
        // after rendering.
        kResolveA = 0x02,
        kResolveB = 0x80,
    };
    TextureID textureID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    uint32_t flags = 0;
    int32_t dimension = kTexDim2D;
    uint8_t loadAction = 0; // 2: the previous contents are not needed
    uint8_t discardOnLeave = 0;
    uint8_t isColor = 0;
    uint8_t hasStencil = 0;
    uint32_t renderbuffer = 0;
    int32_t formatRow = 0;
    uint32_t stencilRenderbuffer = 0;

    bool HasStorage() const { return (flags & kNoStorage) == 0; }
};

struct TargetSetGLES
{
    std::array<RenderSurfaceGLES*, 8> colors = {};
    RenderSurfaceGLES* depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;
    int32_t colorLoadAction = 0;
    int32_t depthLoadAction = 0;
};

struct FramebufferKeyGLES
{
    int32_t colorCount = 0;
    std::array<std::pair<TextureID, uint32_t>, 8> colors = {};
    bool hasDepth = false;
    TextureID depthTexture = 0;
    uint32_t depthRenderbuffer = 0;
    uint32_t stencilRenderbuffer = 0;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;

    static FramebufferKeyGLES FromTargetSet(const TargetSetGLES& set);
    bool Names(const RenderSurfaceGLES& surface) const;
    auto operator<=>(const FramebufferKeyGLES&) const = default;
};

class FramebufferManagerGLES
{
public:
    explicit FramebufferManagerGLES(GLInterfaceGLES& api);
    ~FramebufferManagerGLES();
    FramebufferManagerGLES(const FramebufferManagerGLES&) = delete;
    FramebufferManagerGLES& operator=(const FramebufferManagerGLES&) = delete;

    static TargetSetGLES MakeTargetSet(RenderSurfaceGLES* color, RenderSurfaceGLES* depth);

    uint32_t GetFramebuffer(const TargetSetGLES& set);
    void SetRenderTargets(const TargetSetGLES& set);
    void SelectTargetSet(int32_t which, bool clearLoadActions);
    void Activate(int32_t which);
    void FlushPendingTargets();
    void SetViewport(const RectInt& rect);
    void SetScissor(const RectInt& rect);
    // mask: bit 0 colour, bit 1 depth, bit 2 stencil.
    void Clear(uint32_t mask, const float color[4], float depth, int32_t stencil);
    void InvalidateAttachments(const bool colors[8], bool depth);
    void EndFrameDiscard();
    void SetDefaultTargets(RenderSurfaceGLES*& color, RenderSurfaceGLES*& depth, uint32_t framebuffer);
    void SetBackbufferSurfaces(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth,
                               uint32_t framebuffer);
    void RestoreTargets();
    // A framebuffer made elsewhere (the shell's) serves the set from now on.
    void RegisterFramebuffer(const TargetSetGLES& set, uint32_t framebuffer);
    // Back to the default targets after a context switch; the framebuffers of
    // surfaces destroyed meanwhile in another context are deleted here.
    void RestoreDefaultTargets();
    // The device forgot its state: bind again and resend viewport and scissor.
    void InvalidateTargets();
    void MarkDiscardContents(RenderSurfaceGLES& surface);
    // The current depth was copied out in the middle of a pass: later drawing
    // goes on from it, so its next activation loads it instead of clearing or
    // dropping it.
    void MarkDepthForReload();
    uint32_t GetSurfaceFramebuffer(RenderSurfaceGLES* color);
    uint32_t GetDepthFramebuffer(RenderSurfaceGLES* depth);
    size_t GetDeferredDeletionCount() const { return m_DeferredTextures.size() + m_DeferredRenderbuffers.size(); }
    // Deletes every framebuffer that uses the surface; falls back to the
    // default targets when the pending set used it.
    void DestroySurface(RenderSurfaceGLES& surface);
    void ForgetSurface(RenderSurfaceGLES& surface);
    void ProcessDeferredDeletions();
    void ClearFramebufferCache();
    BlitProgramGLES& GetBlitProgram(GfxDevice& device);
    int32_t ContextObject() const { return m_ContextObject; }
    // The device's list of surfaces whose mips are generated at its next
    // context switch; a bound surface flagged for it is entered there.
    void SetMipmapList(std::vector<RenderSurfaceGLES*>* list) { m_MipmapList = list; }

    uint32_t GetDefaultFramebuffer() const { return m_DefaultFramebuffer; }
    uint32_t GetBoundFramebuffer() const { return m_BoundFramebuffer; }
    uint32_t GetPendingFramebuffer() const { return m_PendingFramebuffer; }
    bool AreTargetsPending() const { return m_TargetsPending; }
    size_t GetCachedFramebufferCount() const { return m_Cache.size(); }
    const TargetSetGLES& GetPendingSet() const { return m_Pending; }
    const TargetSetGLES& GetCurrentSet() const { return m_Current; }
    const RectInt& GetAppliedViewport() const { return m_AppliedViewport; }

private:
    void ApplyViewportAndScissor();
    void LabelFramebuffer(uint32_t framebuffer, const TargetSetGLES& set, const FramebufferKeyGLES& key);
    void DeleteCachedFramebuffers(const std::function<bool(const FramebufferKeyGLES&)>& uses);
    void LeaveCurrentSet();

    GLInterfaceGLES& m_Api;
    std::map<FramebufferKeyGLES, uint32_t> m_Cache;
    TargetSetGLES m_Default, m_Current, m_Pending;
    uint32_t m_BoundFramebuffer = 0;
    uint32_t m_PendingFramebuffer = 0;
    uint32_t m_DefaultFramebuffer = 0;
    RenderSurfaceGLES m_DefaultColor, m_DefaultDepth;
    RectInt m_AppliedViewport, m_AppliedScissor, m_RequestedViewport, m_RequestedScissor;
    bool m_TargetsPending = false;
    bool m_CurrentValid = false;
    bool m_PendingValid = false;
    BlitProgramGLES m_Blit;
    std::vector<TextureID> m_DeferredTextures;
    std::vector<uint32_t> m_DeferredRenderbuffers;
    std::vector<RenderSurfaceGLES*>* m_MipmapList = nullptr;
    int32_t m_ContextObject = 0;
};

struct ContextStateGLES
{
    explicit ContextStateGLES(GLInterfaceGLES& api);
    ~ContextStateGLES();
    FramebufferManagerGLES framebuffers;
    uint32_t vertexArray = 0;
    GLInterfaceGLES& api;
};

class ContextMapGLES
{
public:
    // The key that selects the main context.
    static constexpr uintptr_t kMainContextKey = 1;

    ~ContextMapGLES();
    ContextStateGLES& MakeCurrent(GLInterfaceGLES& api, void* context);
    FramebufferManagerGLES& CurrentFramebufferManager() { return m_Current->framebuffers; }
    ContextStateGLES* Current() { return m_Current; }
    // The current context's vertex array, made again when the driver no
    // longer knows the name (a lost context).
    uint32_t CurrentVertexArray();
    // Forgets every framebuffer name without GL deletes; no context is
    // current afterwards.
    void OnContextLost();
    ContextStateGLES* Main() { return m_Main; }
    void* CurrentKey() const { return m_CurrentKey; }
    uint32_t CurrentDefaultFramebuffer() const
    {
        return m_Current != nullptr ? m_Current->framebuffers.GetDefaultFramebuffer() : 0;
    }
    void ForgetSurfaceInOtherContexts(RenderSurfaceGLES& surface);
    size_t GetCount() const { return m_States.size(); }
    // The device's mipmap list, handed to every context's framebuffer manager.
    void SetMipmapList(std::vector<RenderSurfaceGLES*>* list);

private:
    std::map<void*, std::unique_ptr<ContextStateGLES>> m_States;
    void* m_CurrentKey = nullptr;
    ContextStateGLES* m_Current = nullptr;
    void* m_MainKey = nullptr;
    ContextStateGLES* m_Main = nullptr;
    std::vector<RenderSurfaceGLES*>* m_MipmapList = nullptr;
};
} // namespace Nuvra
