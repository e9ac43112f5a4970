/*
 * Caches GL framebuffers by what is attached to them and switches render targets lazily.
 * SetRenderTargets records a pending set and finds or builds its framebuffer; FlushPendingTargets
 * later binds it, makes the set current and acts on the load actions of its surfaces. Sets hold
 * surfaces by pointer, so DestroySurface or ForgetSurface has to run before a surface goes away.
 * Framebuffers and vertex arrays are not shared between GL contexts, so the context map keeps one
 * state per context, and framebuffer removals for other contexts wait until
 * ProcessDeferredDeletions.
 */
#include "Runtime/GfxDevice/GLES/FramebufferGLES.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"

#include <algorithm>
#include <string>

namespace Nuvra
{
namespace
{
// The native texture map stores the GL name in a pointer-sized value, so a null result becomes
// name 0, which GetFramebuffer takes as a sign to attach the renderbuffer instead.
uint32_t GLTextureOf(TextureID texture)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(texture)));
}
} // namespace

// Reduces a set to the values that decide which framebuffer fits. Load actions are left out, so
// two sets that differ only in those share one framebuffer.
FramebufferKeyGLES FramebufferKeyGLES::FromTargetSet(const TargetSetGLES& set)
{
    FramebufferKeyGLES key;
    key.colorCount = set.colorCount;
    // A lone colour surface without storage counts as no colour at all, which gives the same key
    // as a depth-only set.
    if (set.colorCount == 1 && set.colors[0] != nullptr && !set.colors[0]->HasStorage())
        key.colorCount = 0;
    for (int32_t i = 0; i < key.colorCount; ++i)
        if (set.colors[i] != nullptr)
            key.colors[i] = {set.colors[i]->textureID, set.colors[i]->renderbuffer};
    key.hasDepth = set.depth != nullptr && set.depth->HasStorage();
    if (key.hasDepth)
    {
        key.depthTexture = set.depth->textureID;
        key.depthRenderbuffer = set.depth->renderbuffer;
        key.stencilRenderbuffer = set.depth->stencilRenderbuffer;
    }
    // This is the requested level, not the one GetFramebuffer may fall back to. Where only level 0
    // can be rendered, levels 1 and 2 still get separate entries, each built with level 0.
    key.mipLevel = set.mipLevel;
    key.cubeFace = set.cubeFace;
    return key;
}

// Tells whether the key attaches one of the surface's GL objects. Handles are compared rather than
// addresses, so a different surface object with the same texture matches too.
bool FramebufferKeyGLES::Names(const RenderSurfaceGLES& surface) const
{
    auto matches = [&](TextureID texture, uint32_t renderbuffer)
    {
        // Zero means no object. Without these tests, a surface without a texture would match every
        // key entry that has none either.
        return (surface.textureID != 0 && texture == surface.textureID) ||
               (surface.renderbuffer != 0 && renderbuffer == surface.renderbuffer);
    };
    for (int32_t i = 0; i < colorCount; ++i)
        if (matches(colors[i].first, colors[i].second))
            return true;
    return hasDepth &&
           (matches(depthTexture, depthRenderbuffer) ||
            (surface.stencilRenderbuffer != 0 && stencilRenderbuffer == surface.stencilRenderbuffer));
}

FramebufferManagerGLES::FramebufferManagerGLES(GLInterfaceGLES& api) : m_Api(api) {}

FramebufferManagerGLES::~FramebufferManagerGLES()
{
    ClearFramebufferCache();
}

TargetSetGLES FramebufferManagerGLES::MakeTargetSet(RenderSurfaceGLES* color, RenderSurfaceGLES* depth)
{
    TargetSetGLES set;
    set.colors[0] = color;
    set.colorCount = color != nullptr ? 1 : 0;
    set.depth = depth;
    return set;
}

// Returns the cached framebuffer for the set or builds one. Building binds the new framebuffer for
// a while but restores the draw binding, so the caller's target stays in place.
uint32_t FramebufferManagerGLES::GetFramebuffer(const TargetSetGLES& set)
{
    const FramebufferKeyGLES key = FramebufferKeyGLES::FromTargetSet(set);
    if (const auto found = m_Cache.find(key); found != m_Cache.end())
        return found->second;

    const GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t framebuffer = m_Api.CreateFramebuffer();
    const uint32_t previous = m_Api.GetBoundFramebuffer(0);
    m_Api.BindFramebuffer(0, framebuffer);
    const GLenum target = caps.resolveFramebufferTarget != 0
                              ? static_cast<GLenum>(caps.resolveFramebufferTarget)
                              : GL_FRAMEBUFFER;

    int32_t level = set.mipLevel;
    if (level != 0 && !caps.hasRenderToMipLevel)
    {
        WarningString("Warning: Rendering to mipmap levels other than zero is not supported on this device");
        level = 0;
    }
    // Eight slots bound the colour count that a set may carry.
    uint32_t drawBuffers[8] = {};
    for (int32_t i = 0; i < key.colorCount; ++i)
    {
        const RenderSurfaceGLES* surface = set.colors[i];
        // An empty slot keeps its position, because entry i of the list may only be GL_NONE or
        // attachment i. Surfaces in slots 0 and 2 give COLOR0, NONE, COLOR2.
        drawBuffers[i] = GL_NONE;
        if (surface == nullptr || !surface->HasStorage())
            continue;
        drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        const uint32_t texture = surface->textureID != 0 ? GLTextureOf(surface->textureID) : 0;
        if (texture != 0)
        {
            // The cube test comes first, so a cube surface is attached without its sample count. A
            // cubeFace of 7 is clamped to 5, the last face.
            if (surface->dimension == kTexDimCube)
                GLES_CALL(m_Api, glFramebufferTexture2D)
                (target, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + std::clamp(set.cubeFace, 0, 5), texture,
                 level);
            else if (surface->samples > 1 && caps.hasMultisampleRenderToTexture)
                GLES_CALL(m_Api, glFramebufferTexture2DMultisample)
                (target, attachment, GL_TEXTURE_2D, texture, level, surface->samples);
            else
                GLES_CALL(m_Api, glFramebufferTexture2D)(target, attachment, GL_TEXTURE_2D, texture, level);
        }
        else
        {
            GLES_CALL(m_Api, glFramebufferRenderbuffer)
            (target, attachment, GL_RENDERBUFFER, surface->renderbuffer);
        }
    }
    if (key.hasDepth)
    {
        const RenderSurfaceGLES& depth = *set.depth;
        // Both format bits must be present; a depth-only format leaves the stencil attachment
        // empty below.
        const bool depthStencil =
            caps.hasStencil &&
            (m_Api.Translation().GetFormatDesc(depth.formatRow).flags &
             (kGLESFormatDepth | kGLESFormatStencil)) == (kGLESFormatDepth | kGLESFormatStencil);
        const uint32_t texture = depth.textureID != 0 ? GLTextureOf(depth.textureID) : 0;
        if (texture != 0)
        {
            GLES_CALL(m_Api, glFramebufferTexture2D)(target, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            // A separate stencil renderbuffer wins over the stencil part of the depth texture. If
            // neither applies, texture 0 is attached, which clears the attachment point.
            if (depthStencil && caps.hasCubeDepthTextures && depth.stencilRenderbuffer != 0)
                GLES_CALL(m_Api, glFramebufferRenderbuffer)
                (target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.stencilRenderbuffer);
            else
                GLES_CALL(m_Api, glFramebufferTexture2D)
                (target, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                 depthStencil && caps.hasCubeDepthTextures ? texture : 0, 0);
        }
        else
        {
            GLES_CALL(m_Api, glFramebufferRenderbuffer)
            (target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.renderbuffer);
            // Stencil comes from its own renderbuffer if there is one, else from the packed depth
            // renderbuffer, else from nothing.
            const uint32_t stencil =
                depthStencil
                    ? (depth.stencilRenderbuffer != 0 ? depth.stencilRenderbuffer : depth.renderbuffer)
                    : 0;
            GLES_CALL(m_Api, glFramebufferRenderbuffer)
            (target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
        }
    }
    // Draw buffers are stored in the bound framebuffer, so they must be set before the former
    // binding returns.
    if (key.colorCount > 0 && caps.hasDrawBuffersList)
        m_Api.SetDrawBuffers(key.colorCount, drawBuffers);
    else if (key.colorCount == 0 && caps.hasDrawBufferNone)
    {
        const uint32_t none = GL_NONE;
        m_Api.SetDrawBuffers(1, &none);
    }
    if (caps.hasObjectLabels)
        LabelFramebuffer(framebuffer, set, key);
    m_Api.BindFramebuffer(0, previous);
    m_Cache.emplace(key, framebuffer);
    return framebuffer;
}

void FramebufferManagerGLES::LabelFramebuffer(uint32_t framebuffer, const TargetSetGLES& set,
                                              const FramebufferKeyGLES& key)
{
    // A framebuffer whose attachments all carry one label is named after
    // them, so captures show which render texture it draws into.
    constexpr int32_t kLabelSize = 128;
    std::string shared;
    bool first = true;
    // The first surface sets the label that later ones must equal. An attachment without a label
    // therefore disagrees with a labelled one, and the framebuffer stays unnamed.
    auto agrees = [&](const RenderSurfaceGLES& surface)
    {
        const uint32_t texture = surface.textureID != 0 ? GLTextureOf(surface.textureID) : 0;
        char text[kLabelSize] = {};
        int32_t length = 0;
        if (texture != 0)
            m_Api.GetObjectLabel(kGLESLabelTexture, texture, kLabelSize, &length, text);
        else
            m_Api.GetObjectLabel(kGLESLabelRenderbuffer, surface.renderbuffer, kLabelSize, &length, text);
        // The reported length is clamped before it is used: 200 becomes 127, which stays inside
        // the buffer and leaves out the terminator.
        const std::string label(text, static_cast<size_t>(std::clamp(length, 0, kLabelSize - 1)));
        if (first)
            shared = label;
        first = false;
        return label == shared;
    };
    for (int32_t i = 0; i < key.colorCount; ++i)
        if (set.colors[i] != nullptr && set.colors[i]->HasStorage() && !agrees(*set.colors[i]))
            return;
    if (key.hasDepth && !agrees(*set.depth))
        return;
    if (!shared.empty())
        m_Api.SetObjectLabel(kGLESLabelFramebuffer, framebuffer, -1, shared.c_str());
}

uint32_t FramebufferManagerGLES::GetSurfaceFramebuffer(RenderSurfaceGLES* color)
{
    return GetFramebuffer(MakeTargetSet(color, nullptr));
}

uint32_t FramebufferManagerGLES::GetDepthFramebuffer(RenderSurfaceGLES* depth)
{
    return GetFramebuffer(MakeTargetSet(nullptr, depth));
}

// Declares the contents expendable. Load action 2 lets the next FlushPendingTargets invalidate or
// clear the surface, and discardOnLeave has LeaveCurrentSet drop what was drawn. The second needs
// the surface to be in the pending set and the device to support invalidation.
void FramebufferManagerGLES::MarkDiscardContents(RenderSurfaceGLES& surface)
{
    bool inPending = m_Pending.depth == &surface && surface.isColor == 0;
    for (int32_t i = 0; i < m_Pending.colorCount; ++i)
        inPending = inPending || m_Pending.colors[i] == &surface;
    surface.discardOnLeave = inPending && GetGraphicsCaps().hasInvalidateFramebuffer ? 1 : 0;
    surface.loadAction = 2;
}

void FramebufferManagerGLES::MarkDepthForReload()
{
    RenderSurfaceGLES* depth = m_Current.depth;
    if (depth == nullptr)
        return;
    // Load action 0 keeps the contents. The pending set is changed as well if it names the same
    // depth surface, so its own record agrees.
    depth->loadAction = 0;
    m_Current.depthLoadAction = 0;
    if (m_Pending.depth == depth)
        m_Pending.depthLoadAction = 0;
}

// Invalidates the surfaces marked by MarkDiscardContents while their framebuffer is still the
// bound one. Each mark is cleared as it is read, so it works once.
void FramebufferManagerGLES::LeaveCurrentSet()
{
    bool colors[8] = {};
    bool depth = false;
    bool any = false;
    for (int32_t i = 0; i < m_Current.colorCount; ++i)
        if (RenderSurfaceGLES* surface = m_Current.colors[i];
            surface != nullptr && surface->discardOnLeave == 1)
        {
            surface->discardOnLeave = 0;
            colors[i] = any = true;
        }
    if (m_Current.depth != nullptr && m_Current.depth->discardOnLeave == 1)
    {
        m_Current.depth->discardOnLeave = 0;
        depth = any = true;
    }
    if (any)
        InvalidateAttachments(colors, depth);
}

void FramebufferManagerGLES::SetRenderTargets(const TargetSetGLES& set)
{
    // Must come first: it works on m_Current and on the framebuffer still bound.
    LeaveCurrentSet();
    m_Pending = set;
    // A surface with a zero width or height stands for the default target and is swapped for the
    // manager's own surface.
    if (m_Pending.colors[0] != nullptr &&
        (m_Pending.colors[0]->width == 0 || m_Pending.colors[0]->height == 0))
        m_Pending.colors[0] = &m_DefaultColor;
    if (m_Pending.depth != nullptr && (m_Pending.depth->width == 0 || m_Pending.depth->height == 0))
        m_Pending.depth = &m_DefaultDepth;
    m_PendingValid = true;
    m_TargetsPending = true;
    const RenderSurfaceGLES* first = m_Pending.colors[0];
    // Every target change requests the full size of the first colour surface, so SetViewport and
    // SetScissor have to follow this call to last. Without a first colour surface the request is 0
    // by 0.
    const RectInt full{0, 0, first != nullptr ? first->width : 0, first != nullptr ? first->height : 0};
    m_RequestedViewport = full;
    m_RequestedScissor = full;
    // Only looked up or built here; the bind waits for FlushPendingTargets.
    m_PendingFramebuffer = GetFramebuffer(m_Pending);
}

// Makes the default set (0), the pending set (1) or the current set (any other value) pending
// again. With clearLoadActions, the depth and first colour surface are marked as not needing their
// contents; further colour surfaces keep their load actions.
void FramebufferManagerGLES::SelectTargetSet(int32_t which, bool clearLoadActions)
{
    TargetSetGLES& set = which == 0 ? m_Default : (which == 1 ? m_Pending : m_Current);
    if (clearLoadActions)
    {
        set.colorLoadAction = 2;
        set.depthLoadAction = 2;
        if (set.colors[0] != nullptr)
            set.colors[0]->loadAction = 2;
        if (set.depth != nullptr)
            set.depth->loadAction = 2;
    }
    // The reference may be m_Pending itself, which SetRenderTargets overwrites, so it gets a copy.
    const TargetSetGLES copy = set;
    SetRenderTargets(copy);
}

// Makes a set current and binds its framebuffer. A value other than 0 or 1 keeps the current set
// and only binds it again. m_TargetsPending is left as it is, because clearing it belongs to
// FlushPendingTargets.
void FramebufferManagerGLES::Activate(int32_t which)
{
    if (which == 0)
    {
        m_Current = m_Default;
        m_BoundFramebuffer = m_DefaultFramebuffer;
    }
    else if (which == 1)
    {
        m_Current = m_Pending;
        m_BoundFramebuffer = m_PendingFramebuffer;
    }
    m_CurrentValid = true;
    m_Api.BindFramebuffer(0, m_BoundFramebuffer);
    ApplyViewportAndScissor();
}

// Viewport and scissor belong to the context, not to a framebuffer, so a rectangle equal to the
// applied one needs no call after a target switch.
void FramebufferManagerGLES::ApplyViewportAndScissor()
{
    if (!(m_RequestedViewport == m_AppliedViewport))
    {
        GLES_CALL(m_Api, glViewport)
        (m_RequestedViewport.x, m_RequestedViewport.y, m_RequestedViewport.width, m_RequestedViewport.height);
        m_AppliedViewport = m_RequestedViewport;
    }
    if (!(m_RequestedScissor == m_AppliedScissor))
    {
        GLES_CALL(m_Api, glScissor)
        (m_RequestedScissor.x, m_RequestedScissor.y, m_RequestedScissor.width, m_RequestedScissor.height);
        m_AppliedScissor = m_RequestedScissor;
    }
}

// Carries out the last SetRenderTargets and returns at once if nothing is pending.
void FramebufferManagerGLES::FlushPendingTargets()
{
    if (!m_TargetsPending)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The new framebuffer must be bound first, since the invalidation and the clear below act on
    // the bound one.
    Activate(1);
    bool colors[8] = {};
    for (int32_t i = 0; i < m_Current.colorCount; ++i)
        if (RenderSurfaceGLES* surface = m_Current.colors[i]; surface != nullptr)
        {
            // The load action is used up here. A surface bound again later keeps its contents
            // unless someone marks it anew.
            colors[i] = surface->loadAction == 2;
            surface->loadAction = 0;
            // What is rendered from here on reaches the other mips when the
            // device generates them at its next context switch.
            constexpr uint32_t kRegenerateMips = RenderSurfaceGLES::kResolveA | RenderSurfaceGLES::kResolveB;
            // Both flags are required, and the search keeps a surface from being listed twice when
            // it is bound repeatedly.
            if ((surface->flags & kRegenerateMips) == kRegenerateMips && m_MipmapList != nullptr &&
                std::find(m_MipmapList->begin(), m_MipmapList->end(), surface) == m_MipmapList->end())
                m_MipmapList->push_back(surface);
        }
    bool depth = false;
    if (m_Current.depth != nullptr)
    {
        depth = m_Current.depth->loadAction == 2;
        m_Current.depth->loadAction = 0;
    }
    if (caps.invalidateOnLoad)
        InvalidateAttachments(colors, depth);
    // Only slot 0 and depth decide. With load action 2 on the colour and 0 on the depth, the mask
    // holds the colour bit alone.
    if (caps.clearOnLoad && (colors[0] || depth))
        m_Api.Clear((colors[0] ? GL_COLOR_BUFFER_BIT : 0) |
                        (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0),
                    0.0f, 0.0f, 0.0f, 1.0f, 0, 1.0f);
    m_TargetsPending = false;
}

void FramebufferManagerGLES::SetViewport(const RectInt& rect)
{
    m_RequestedViewport = rect;
    // While a target change waits, the rectangle is only recorded and Activate applies it;
    // otherwise it takes effect at once.
    if (!m_TargetsPending)
        ApplyViewportAndScissor();
}

void FramebufferManagerGLES::SetScissor(const RectInt& rect)
{
    m_RequestedScissor = rect;
    if (!m_TargetsPending)
        ApplyViewportAndScissor();
}

void FramebufferManagerGLES::Clear(uint32_t mask, const float color[4], float depth, int32_t stencil)
{
    RenderSurfaceGLES* first = m_Pending.colors[0];
    // A viewport over the whole first surface switches off the flush's own clear by setting the
    // load actions to 0. On a 512 by 512 target, a viewport 256 wide leaves them alone.
    if (GetGraphicsCaps().clearOnLoad && m_TargetsPending && first != nullptr && m_RequestedViewport.x == 0 &&
        m_RequestedViewport.y == 0 && m_RequestedViewport.width == first->width &&
        m_RequestedViewport.height == first->height)
    {
        first->loadAction = 0;
        if (m_Pending.depth != nullptr)
            m_Pending.depth->loadAction = 0;
    }
    // From here on m_Current is the set that was asked for, so the surfaces are read only after
    // this call.
    FlushPendingTargets();
    const RenderSurfaceGLES* colorSurface = m_Current.colors[0];
    const RenderSurfaceGLES* depthSurface = m_Current.depth;
    const bool depthStorage = depthSurface != nullptr && depthSurface->HasStorage();
    // Mask bits 1, 2 and 4 ask for colour, depth and stencil, and each survives only if its
    // surface can take it. Mask 7 on a depth surface without stencil becomes colour and depth.
    uint32_t glMask = 0;
    if ((mask & 1) != 0 && colorSurface != nullptr && colorSurface->HasStorage())
        glMask |= GL_COLOR_BUFFER_BIT;
    if ((mask & 2) != 0 && depthStorage)
        glMask |= GL_DEPTH_BUFFER_BIT;
    if ((mask & 4) != 0 && depthStorage &&
        (depthSurface->hasStencil != 0 ||
         (m_Api.Translation().GetFormatDesc(depthSurface->formatRow).flags & kGLESFormatStencil) != 0))
        glMask |= GL_STENCIL_BUFFER_BIT;
    if (glMask != 0)
        m_Api.Clear(glMask, color[0], color[1], color[2], color[3], stencil, depth);
}

void FramebufferManagerGLES::InvalidateAttachments(const bool colors[8], bool depth)
{
    if (!GetGraphicsCaps().hasInvalidateFramebuffer)
        return;
    // Room for eight colours plus depth and stencil.
    GLenum list[10];
    int32_t count = 0;
    // Framebuffer 0 takes other attachment names than created framebuffers do, so
    // m_BoundFramebuffer must match the real binding.
    const bool backBuffer = m_BoundFramebuffer == 0;
    for (int32_t i = 0; i < 8; ++i)
        if (colors[i])
            list[count++] = backBuffer ? GL_COLOR : GL_COLOR_ATTACHMENT0 + i;
    if (depth && (!backBuffer || (m_Current.depth != nullptr &&
                                  (m_Api.Translation().GetFormatDesc(m_Current.depth->formatRow).flags &
                                   kGLESFormatDepth) != 0)))
    {
        list[count++] = backBuffer ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        list[count++] = backBuffer ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    }
    if (count > 0)
        GLES_CALL(m_Api, glInvalidateFramebuffer)(GL_FRAMEBUFFER, count, list);
}

void FramebufferManagerGLES::EndFrameDiscard()
{
    if (GetGraphicsCaps().hasInvalidateFramebuffer && m_BoundFramebuffer == m_DefaultFramebuffer)
    {
        const bool none[8] = {};
        InvalidateAttachments(none, false);
    }
}

// Resets the default surfaces and returns pointers to them, which stay owned by the manager.
// Passing kGLESStale asks for a framebuffer to be found or built; any other value is registered as
// given.
void FramebufferManagerGLES::SetDefaultTargets(RenderSurfaceGLES*& color, RenderSurfaceGLES*& depth,
                                               uint32_t framebuffer)
{
    m_DefaultColor = RenderSurfaceGLES();
    m_DefaultColor.isColor = 1;
    m_DefaultColor.hasStencil = 1;
    m_DefaultDepth = RenderSurfaceGLES();
    m_DefaultDepth.hasStencil = 1;
    m_Default = MakeTargetSet(&m_DefaultColor, &m_DefaultDepth);
    if (framebuffer == kGLESStale)
        framebuffer = GetFramebuffer(m_Default);
    // Stored under the key of the default set, so a pending set that resolves to the same key
    // finds this framebuffer instead of building one.
    m_Cache[FramebufferKeyGLES::FromTargetSet(m_Default)] = framebuffer;
    m_DefaultFramebuffer = framebuffer;
    color = &m_DefaultColor;
    depth = &m_DefaultDepth;
}

void FramebufferManagerGLES::SetBackbufferSurfaces(const RenderSurfaceGLES& color,
                                                   const RenderSurfaceGLES& depth, uint32_t framebuffer)
{
    // The surfaces are copied into the existing members, so pointers returned by SetDefaultTargets
    // remain valid and now show the new values.
    m_DefaultColor = color;
    m_DefaultDepth = depth;
    m_Default = MakeTargetSet(&m_DefaultColor, &m_DefaultDepth);
    m_Cache[FramebufferKeyGLES::FromTargetSet(m_Default)] = framebuffer;
    m_DefaultFramebuffer = framebuffer;
}

void FramebufferManagerGLES::RegisterFramebuffer(const TargetSetGLES& set, uint32_t framebuffer)
{
    // Replaces an entry with an equal key without deleting the framebuffer it held.
    m_Cache[FramebufferKeyGLES::FromTargetSet(set)] = framebuffer;
}

// Repairs whichever set was marked invalid. If only the current set is invalid, the pending one is
// activated; if only the pending one is, the default set becomes pending. If both are, the default
// is activated and made pending too. Two valid sets stay untouched.
void FramebufferManagerGLES::RestoreTargets()
{
    if (!m_CurrentValid)
    {
        if (m_PendingValid)
            Activate(1);
        else
        {
            Activate(0);
            SetRenderTargets(m_Default);
        }
    }
    else if (!m_PendingValid)
    {
        SetRenderTargets(m_Default);
    }
}

void FramebufferManagerGLES::RestoreDefaultTargets()
{
    RenderSurfaceGLES* color = nullptr;
    RenderSurfaceGLES* depth = nullptr;
    SetDefaultTargets(color, depth, m_DefaultFramebuffer);
    // Forces the next flush to bind again, even though the targets may look unchanged.
    InvalidateTargets();
    RestoreTargets();
    ProcessDeferredDeletions();
}

void FramebufferManagerGLES::InvalidateTargets()
{
    m_TargetsPending = true;
    // Takes the binding from the API object and forgets the applied rectangles, so they are
    // compared against empty ones next time.
    m_BoundFramebuffer = m_Api.GetBoundFramebuffer(0);
    m_AppliedViewport = RectInt{};
    m_AppliedScissor = RectInt{};
}

// Deletes each cached framebuffer whose key the predicate accepts, except the default one. The
// former draw binding comes back unless it was deleted itself; then the default framebuffer stays
// bound.
void FramebufferManagerGLES::DeleteCachedFramebuffers(
    const std::function<bool(const FramebufferKeyGLES&)>& uses)
{
    const uint32_t previous = m_Api.GetBoundFramebuffer(0);
    bool previousDeleted = false;
    for (auto it = m_Cache.begin(); it != m_Cache.end();)
    {
        if (!uses(it->first) || it->second == m_DefaultFramebuffer)
        {
            ++it;
            continue;
        }
        uint32_t framebuffer = it->second;
        m_Api.BindFramebuffer(0, framebuffer);
        // Attaching texture 0 empties a colour point whether it held a texture or a renderbuffer.
        for (int32_t i = 0; i < it->first.colorCount; ++i)
            GLES_CALL(m_Api, glFramebufferTexture2D)
            (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, 0, 0);
        if (it->first.hasDepth)
        {
            GLES_CALL(m_Api, glFramebufferRenderbuffer)
            (GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            GLES_CALL(m_Api, glFramebufferRenderbuffer)
            (GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        previousDeleted = previousDeleted || framebuffer == previous;
        // DeleteFramebuffer overwrites its argument with kGLESStale, so it works on a local copy.
        m_Api.DeleteFramebuffer(framebuffer, m_DefaultFramebuffer);
        it = m_Cache.erase(it);
    }
    if (!previousDeleted)
        m_Api.BindFramebuffer(0, previous);
}

void FramebufferManagerGLES::DestroySurface(RenderSurfaceGLES& surface)
{
    // The framebuffers go first, while the surface still has the handles that Names compares.
    DeleteCachedFramebuffers([&](const FramebufferKeyGLES& key) { return key.Names(surface); });
    // The deletion may have moved the draw binding to the default framebuffer.
    m_BoundFramebuffer = m_Api.GetBoundFramebuffer(0);
    const bool pendingNamed = m_PendingValid && FramebufferKeyGLES::FromTargetSet(m_Pending).Names(surface);
    if (pendingNamed)
    {
        m_PendingValid = false;
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
    }
    if (m_CurrentValid && FramebufferKeyGLES::FromTargetSet(m_Current).Names(surface))
        m_CurrentValid = false;
    // Replaces the sets just marked invalid, so they no longer point to the surface.
    RestoreTargets();
    // The surface's texture goes with the device; its renderbuffers here.
    m_Api.DeleteRenderbuffer(surface.renderbuffer);
    m_Api.DeleteRenderbuffer(surface.stencilRenderbuffer);
}

// Removes the surface from this manager's sets without a GL call, since its context may not be
// current. Its handles are queued for ProcessDeferredDeletions, and the cleared valid flags make
// RestoreTargets choose new sets later.
void FramebufferManagerGLES::ForgetSurface(RenderSurfaceGLES& surface)
{
    for (TargetSetGLES* set : {&m_Current, &m_Pending})
    {
        bool named = false;
        for (int32_t i = 0; i < set->colorCount; ++i)
            if (set->colors[i] == &surface)
            {
                // Closes the gap: forgetting B in A, B, C leaves A, C with a count of 2. The last
                // slot is cleared because the shift has no entry to put there.
                std::copy(set->colors.begin() + i + 1, set->colors.end(), set->colors.begin() + i);
                set->colors[7] = nullptr;
                --set->colorCount;
                named = true;
                break;
            }
        if (set->depth == &surface)
        {
            set->depth = nullptr;
            named = true;
        }
        if (named)
            (set == &m_Current ? m_CurrentValid : m_PendingValid) = false;
    }
    if (surface.textureID != 0)
        m_DeferredTextures.push_back(surface.textureID);
    if (surface.renderbuffer != 0)
        m_DeferredRenderbuffers.push_back(surface.renderbuffer);
    if (surface.stencilRenderbuffer != 0)
        m_DeferredRenderbuffers.push_back(surface.stencilRenderbuffer);
}

// Deletes the cached framebuffers that use a queued handle, which needs this manager's context to
// be current. The lists serve only as a filter; the textures and renderbuffers themselves are not
// deleted here.
void FramebufferManagerGLES::ProcessDeferredDeletions()
{
    if (m_DeferredTextures.empty() && m_DeferredRenderbuffers.empty())
        return;
    auto listed = [&](TextureID texture, uint32_t renderbuffer)
    {
        return (texture != 0 && std::find(m_DeferredTextures.begin(), m_DeferredTextures.end(), texture) !=
                                    m_DeferredTextures.end()) ||
               (renderbuffer != 0 && std::find(m_DeferredRenderbuffers.begin(), m_DeferredRenderbuffers.end(),
                                               renderbuffer) != m_DeferredRenderbuffers.end());
    };
    DeleteCachedFramebuffers(
        [&](const FramebufferKeyGLES& key)
        {
            for (int32_t i = 0; i < key.colorCount; ++i)
                if (listed(key.colors[i].first, key.colors[i].second))
                    return true;
            return key.hasDepth &&
                   (listed(key.depthTexture, key.depthRenderbuffer) || listed(0, key.stencilRenderbuffer));
        });
    m_DeferredTextures.clear();
    m_DeferredRenderbuffers.clear();
}

void FramebufferManagerGLES::ClearFramebufferCache()
{
    // Only the records are dropped, the default entry among them; DeleteCachedFramebuffers is the
    // path that deletes GL framebuffers.
    m_Cache.clear();
    m_Blit.Release(m_Api);
}

BlitProgramGLES& FramebufferManagerGLES::GetBlitProgram(GfxDevice& device)
{
    // Build runs on every request, and the manager keeps ownership of the program it returns.
    m_Blit.Build(m_Api, device, 1, false);
    return m_Blit;
}

ContextStateGLES::ContextStateGLES(GLInterfaceGLES& interface) : framebuffers(interface), api(interface)
{
    // The name is made in whichever context is current, so that context must already be the one
    // this state is for.
    if (GetGraphicsCaps().hasVertexArrayObjects)
        vertexArray = api.CreateVertexArray();
}

ContextStateGLES::~ContextStateGLES()
{
    if (vertexArray != 0)
        api.DeleteVertexArray(vertexArray);
}

ContextMapGLES::~ContextMapGLES() = default;

// Selects the state of a context and creates it on first sight. The first context seen becomes the
// main one, which kMainContextKey then selects whatever its real key is.
ContextStateGLES& ContextMapGLES::MakeCurrent(GLInterfaceGLES& api, void* context)
{
    if (reinterpret_cast<uintptr_t>(context) == kMainContextKey && m_Main != nullptr)
    {
        m_CurrentKey = m_MainKey;
        m_Current = m_Main;
    }
    else if (context != m_CurrentKey || m_Current == nullptr)
    {
        auto found = m_States.find(context);
        if (found == m_States.end())
        {
            // Held by unique_ptr, so m_Main and m_Current stay valid when the map grows.
            found = m_States.emplace(context, std::make_unique<ContextStateGLES>(api)).first;
            found->second->framebuffers.SetMipmapList(m_MipmapList);
            if (m_Main == nullptr)
            {
                m_MainKey = context;
                m_Main = found->second.get();
            }
        }
        m_CurrentKey = context;
        m_Current = found->second.get();
    }
    // Runs even when the context did not change.
    api.ResetState(context);
    return *m_Current;
}

uint32_t ContextMapGLES::CurrentVertexArray()
{
    if (m_Current == nullptr)
        return 0;
    // A generated name only becomes a vertex array once bound, so the new one
    // is bound at once; otherwise the next call would reject it again.
    ContextStateGLES& state = *m_Current;
    // The name from the constructor was never bound, so the first call usually rejects it, deletes
    // it and binds a new one.
    if (GetGraphicsCaps().hasVertexArrayObjects && !state.api.IsVertexArray(state.vertexArray))
    {
        if (state.vertexArray != 0)
            state.api.DeleteVertexArray(state.vertexArray);
        state.vertexArray = state.api.CreateVertexArray();
        state.api.BindVertexArray(state.vertexArray);
    }
    return state.vertexArray;
}

void ContextMapGLES::OnContextLost()
{
    for (auto& [key, state] : m_States)
    {
        state->framebuffers.ClearFramebufferCache();
        state->api.BindVertexArray(state->vertexArray);
    }
    // The states stay in the map; clearing the selection makes the next MakeCurrent choose one
    // again.
    m_Current = nullptr;
    m_CurrentKey = nullptr;
}

void ContextMapGLES::SetMipmapList(std::vector<RenderSurfaceGLES*>* list)
{
    // The list is not owned and must outlive its use by the managers. It is kept here so that
    // MakeCurrent can hand it to states created later.
    m_MipmapList = list;
    for (auto& [key, state] : m_States)
        state->framebuffers.SetMipmapList(list);
}

void ContextMapGLES::ForgetSurfaceInOtherContexts(RenderSurfaceGLES& surface)
{
    for (auto& [key, state] : m_States)
        if (state.get() != m_Current)
            state->framebuffers.ForgetSurface(surface);
}
} // namespace Nuvra
