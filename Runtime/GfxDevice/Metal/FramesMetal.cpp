// The Metal device's frames and passes: one command buffer per frame,
// passes opened lazily with the load and store actions of the render-target
// set-up, viewport and scissor, clears, presentation and read-backs.
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/PixelKernels.h"
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
using namespace MetalKit;

namespace
{
// BeginFrame sets the failed flag on the back colour surface when no drawable texture came.
// Testing it here lets BeginRenderPass and EndRenderPass pass over such a surface as if it were
// null.
bool HasNoTexture(const RenderSurfaceBase* surface)
{
    return surface == nullptr || (surface->m_CreateFlags & kSurfaceCreateFailed) != 0;
}

// Values of the load and store actions in a set-up. The number 1 means clear as a load action but
// don't care as a store action, while 0 keeps the contents in both, so zeroing a surface's actions
// means load and store.
constexpr uint8_t kSetupLoad = 0;
constexpr uint8_t kSetupClear = 1;
constexpr uint8_t kSetupDontCare = 2;
constexpr uint8_t kSetupStoreDontCare = 1;
} // namespace

// An index out of range gives null just like an empty slot, so callers need a single null test.
RenderSurfaceMetal* GfxDeviceMetal::ColorTarget(int index) const
{
    return index >= 0 && index < kMaxColorRenderTargets ? static_cast<RenderSurfaceMetal*>(m_Setup.m_Color[index])
                                                        : nullptr;
}

RenderSurfaceMetal* GfxDeviceMetal::DepthTarget() const
{
    return static_cast<RenderSurfaceMetal*>(m_Setup.m_Depth);
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderColorSurface(int32_t index) const
{
    return ColorTarget(index);
}

// Can be called repeatedly: a command buffer is made only when none is held. FinishFrame gives the
// buffer away and leaves the member null, so code that encodes after a read-back has to come
// through here again.
void GfxDeviceMetal::EnsureCommandBuffer()
{
    m_Queue = m_Shell.GetCommandQueue();
    if (!m_CommandBuffer)
        m_CommandBuffer = NewCommandBuffer(m_Queue);
}

void GfxDeviceMetal::StartFrame()
{
    // Moving the index on first is what makes the next BeginFrame see a new frame and fetch a
    // drawable.
    ++m_FrameIndex;
    EnsureCommandBuffer();
    if (m_BackColor != nullptr)
        m_BackColor->m_LoadAction = kSetupClear;
    if (m_BackDepth != nullptr)
        m_BackDepth->m_LoadAction = kSetupClear;
    RenderTargetSetup setup;
    setup.m_Color[0] = m_BackColor;
    setup.m_Depth = m_BackDepth;
    setup.m_ColorCount = 1;
    // The surfaces' actions are used once: they are copied into the set-up here and zeroed below,
    // so the clear asked for above applies to this frame's set-up and doesn't linger on the
    // surfaces.
    setup.m_ColorLoadActions[0] = m_BackColor != nullptr ? m_BackColor->m_LoadAction : 0;
    setup.m_ColorStoreActions[0] = m_BackColor != nullptr ? m_BackColor->m_StoreAction : 0;
    setup.m_DepthLoadAction = m_BackDepth != nullptr ? m_BackDepth->m_LoadAction : 0;
    setup.m_DepthStoreAction = m_BackDepth != nullptr ? m_BackDepth->m_StoreAction : 0;
    for (RenderSurfaceMetal* surface : {m_BackColor, m_BackDepth})
        if (surface != nullptr)
            surface->m_LoadAction = surface->m_StoreAction = 0;
    // SetRenderTargets would not do here. It returns early when the targets are unchanged and
    // doesn't compare load actions, so the clears of a new frame could be lost.
    SetRenderTargetsImmediate(setup);
    AdvanceRing();
}

// The drawable is fetched once per frame index. Further calls within the same frame skip that
// block and only mark the frame as entered and make sure there is a command buffer.
void GfxDeviceMetal::BeginFrame()
{
    if (m_FrameIndex != m_BackBufferFetchFrame)
    {
        Drawable* drawable = m_Shell.StartFrameRendering();
        if (m_BackColor != nullptr)
        {
            Texture* texture = drawable != nullptr ? drawable->GetTexture() : nullptr;
            // Retaining before releasing matters when the new texture is the one already held: the
            // other order could drop its last reference.
            Retain(texture);
            Release(m_BackColor->m_Texture);
            m_BackColor->m_Texture = texture;
            m_BackColor->m_Width = static_cast<int32_t>(m_Shell.GetScreenWidth());
            m_BackColor->m_Height = static_cast<int32_t>(m_Shell.GetScreenHeight());
            m_BackColor->m_CreateFlags = texture != nullptr ? 0 : kSurfaceCreateFailed;
        }
        if (m_BackDepth != nullptr)
        {
            m_BackDepth->m_Width = static_cast<int32_t>(m_Shell.GetScreenWidth());
            m_BackDepth->m_Height = static_cast<int32_t>(m_Shell.GetScreenHeight());
            // The depth texture is kept from frame to frame and made anew only when there is none
            // or when the screen size has changed, for example from 1024x768 to 768x1024.
            if (m_BackDepth->m_Texture == nullptr ||
                m_BackDepth->m_Texture->GetWidth() != m_Shell.GetScreenWidth() ||
                m_BackDepth->m_Texture->GetHeight() != m_Shell.GetScreenHeight())
            {
                // The system depth and stencil buffers of the main display.
                CreateDepthSurfacePlatform(m_BackDepth, 2);
            }
        }
        m_BackBufferFetchFrame = m_FrameIndex;
        // The frame's set-up was made before the drawable's size was known.
        if (m_BackColor != nullptr && m_Setup.m_Color[0] == m_BackColor)
        {
            // SetRenderTargetsImmediate took these rectangles from the size the back buffer had
            // before this fetch. They are replaced only while the back buffer is the bound target,
            // since another target's viewport must stay as it is.
            m_Viewport = m_Scissor = m_ViewportAsGiven = m_ScissorAsGiven =
                RectInt{0, 0, m_BackColor->m_Width, m_BackColor->m_Height};
            if (m_PassOpen)
                ApplyViewportAndScissor();
        }
    }
    m_InsideFrame = 1;
    EnsureCommandBuffer();
}

// The encoder has to be closed before the presentation is added to the command buffer. Nothing is
// committed here; the buffer stays with the device until FinishFrame hands it out.
void GfxDeviceMetal::PresentFrame()
{
    EndRenderPass();
    EnsureCommandBuffer();
    PresentDrawable(m_CommandBuffer.Get(), m_Shell.GetCurrentDrawable());
    InvalidateState();
}

// Ends the open pass and passes the command buffer to the caller, who has to commit it. The result
// is null when no buffer was held, and no completion handler is added then.
Ref<CommandBuffer> GfxDeviceMetal::FinishFrame()
{
    EndRenderPass();
    Ref<CommandBuffer> commands = std::move(m_CommandBuffer);
    m_CommandBuffer = nullptr;
    if (commands)
    {
        // The handler runs later, on a thread of Metal's choosing, when m_FrameIndex may already
        // have moved on. It therefore captures this copy of the number and does not touch the
        // device.
        const uint32_t frame = m_FrameIndex;
        AddCompletedHandler(commands.Get(), [completed = m_LastCompletedFrame, frame]() {
            // Release: the ring's acquire load then sees every write before it.
            completed->store(frame, std::memory_order_release);
        });
    }
    return commands;
}

void GfxDeviceMetal::SetRenderTargets(const RenderTargetSetup& setup)
{
    // Only the targets, the colour count, the mip level and the cube face decide whether the
    // set-up is the same. Load and store actions are left out of the comparison, and an equal
    // set-up keeps the open pass going.
    const bool same = std::equal(std::begin(setup.m_Color), std::end(setup.m_Color), std::begin(m_Setup.m_Color)) &&
                      setup.m_Depth == m_Setup.m_Depth && setup.m_ColorCount == m_Setup.m_ColorCount &&
                      setup.m_MipLevel == m_Setup.m_MipLevel && setup.m_CubemapFace == m_Setup.m_CubemapFace;
    if (same)
        return;
    m_Stats.AddRenderTargetChange();
    InvalidateState();
    SetRenderTargetsImmediate(setup);
}

void GfxDeviceMetal::SetRenderTargetsImmediate(const RenderTargetSetup& setup)
{
    // This must come before m_Setup is replaced. EndRenderPass looks up the old colour target for
    // its mipmaps and then resets m_Setup to the back buffer, which would overwrite the new set-up
    // if the order were swapped.
    EndRenderPass();
    m_Setup = setup;
    m_PassOpen = false;
    const RenderSurfaceMetal* color = ColorTarget(0);
    if (color != nullptr)
    {
        // Each mip level halves the size, and neither side goes below 1: a 256x64 target at level
        // 7 gives 2x1, because 64 >> 7 is 0.
        const RectInt full{0, 0, std::max(color->m_Width >> setup.m_MipLevel, 1),
                           std::max(color->m_Height >> setup.m_MipLevel, 1)};
        m_Viewport = m_Scissor = full;
        m_ViewportAsGiven = m_ScissorAsGiven = full;
    }
}

// After a pass has ended, later drawing goes to the back buffer unless new targets are set. A
// colour count above 1 is kept, which is harmless because the further slots are null and
// BeginRenderPass skips them.
void GfxDeviceMetal::ResetSetupToBackBuffer()
{
    m_Setup.m_Color[0] = m_BackColor;
    for (int i = 1; i < kMaxColorRenderTargets; ++i)
        m_Setup.m_Color[i] = nullptr;
    m_Setup.m_Depth = m_BackDepth;
    m_Setup.m_MipLevel = 0;
    // -1 stands for no cube face; BeginRenderPass clamps it to slice 0.
    m_Setup.m_CubemapFace = -1;
    if (m_Setup.m_ColorCount == 0)
        m_Setup.m_ColorCount = 1;
    if (m_BackColor != nullptr)
        m_Viewport = m_Scissor = {0, 0, m_BackColor->m_Width, m_BackColor->m_Height};
}

// Opens an encoder on the targets in m_Setup. A clear flag wins over the set-up's load action, and
// without the flag the set-up decides: with only kGfxClearDepth and a set-up of loads, depth is
// cleared while colour and stencil are loaded.
void GfxDeviceMetal::BeginRenderPass(uint32_t clearFlags, const ColorRGBA& color, uint32_t stencil, float depth)
{
    EnsureCommandBuffer();
    const uint32_t slice = static_cast<uint32_t>(std::clamp(m_Setup.m_CubemapFace, 0, 5));
    const uint32_t level = static_cast<uint32_t>(std::max(m_Setup.m_MipLevel, 0));
    Ref<RenderPassDescriptor> pass = NewDescriptor<RenderPassDescriptor>(m_Classes[4]);
    if (pass)
    {
        for (int i = 0; i < m_Setup.m_ColorCount && i < kMaxColorRenderTargets; ++i)
        {
            RenderSurfaceMetal* surface = ColorTarget(i);
            // A skipped target leaves its slot empty and the others keep their index, so a missing
            // target 1 does not move target 2 and shader outputs still match their attachments.
            if (HasNoTexture(surface) || surface->m_Texture == nullptr)
                continue;
            RenderPassColorAttachment attachment;
            attachment.texture = surface->m_Texture;
            attachment.slice = surface->m_Dimension == kTexDimCube ? slice : 0;
            attachment.level = level;
            attachment.clearColor = {color.r, color.g, color.b, color.a};
            const uint8_t load = m_Setup.m_ColorLoadActions[i];
            attachment.loadAction = (clearFlags & kGfxClearColor) != 0 ? kLoadActionClear
                                    : load == kSetupDontCare       ? kLoadActionDontCare
                                    : load == kSetupClear          ? kLoadActionClear
                                                                   : kLoadActionLoad;
            if (surface->m_Samples > 1)
            {
                // A multisampled target always resolves, whatever the set-up says.
                attachment.storeAction = kStoreActionMultisampleResolve;
                // For a colour surface the second texture receives the resolved image. That is why
                // ReadBackSurface and GrabIntoRenderTexture prefer it over m_Texture as the
                // source.
                attachment.resolveTexture = surface->m_SecondTexture;
            }
            else
                attachment.storeAction =
                    m_Setup.m_ColorStoreActions[i] == kSetupStoreDontCare ? kStoreActionDontCare : kStoreActionStore;
            pass->SetColorAttachment(i, attachment);
        }
        RenderSurfaceMetal* depthSurface = DepthTarget();
        if (!HasNoTexture(depthSurface) && depthSurface->m_Texture != nullptr)
        {
            const uint8_t load = m_Setup.m_DepthLoadAction;
            // Multisampled depth is not kept after the pass, whatever the set-up asks for, and no
            // resolve texture is given for it.
            const bool dontStore = m_Setup.m_DepthStoreAction == kSetupStoreDontCare || depthSurface->m_Samples > 1;
            RenderPassDepthAttachment attachment;
            attachment.texture = depthSurface->m_Texture;
            attachment.slice = depthSurface->m_Dimension == kTexDimCube ? slice : 0;
            attachment.clearDepth = depth;
            attachment.loadAction = ((clearFlags & kGfxClearDepth) != 0 || load == kSetupClear) ? kLoadActionClear
                                    : load == kSetupDontCare                                  ? kLoadActionDontCare
                                                                                              : kLoadActionLoad;
            attachment.storeAction = dontStore ? kStoreActionDontCare : kStoreActionStore;
            pass->SetDepthAttachment(attachment);
            // On a depth surface the second texture holds the stencil, unlike on a colour surface,
            // where it is the resolve target.
            if (depthSurface->m_SecondTexture != nullptr)
            {
                RenderPassStencilAttachment stencilAttachment;
                stencilAttachment.texture = depthSurface->m_SecondTexture;
                stencilAttachment.slice = attachment.slice;
                stencilAttachment.clearStencil = stencil;
                // Stencil has a clear flag of its own but shares the set-up's depth load action. A
                // clear of stencil alone on a loading set-up thus leaves depth untouched.
                stencilAttachment.loadAction =
                    ((clearFlags & kGfxClearStencil) != 0 || load == kSetupClear) ? kLoadActionClear
                    : load == kSetupDontCare                                      ? kLoadActionDontCare
                                                                                  : kLoadActionLoad;
                stencilAttachment.storeAction = attachment.storeAction;
                pass->SetStencilAttachment(stencilAttachment);
            }
        }
    }
    m_Encoder = NewRenderCommandEncoder(m_CommandBuffer.Get(), pass.Get());
    m_PassOpen = true;
    // A new Metal encoder starts with its default viewport and scissor, not those of the one
    // before, so the stored rectangles have to be sent again for each pass.
    ApplyViewportAndScissor();
}

// Passes no clear flags, so the set-up's load actions decide. The values still count when the
// set-up says clear, as after StartFrame: transparent black, depth 1 and stencil 0.
void GfxDeviceMetal::EnsureRenderPass()
{
    if (!m_PassOpen)
        BeginRenderPass(0, ColorRGBA(0, 0, 0, 0), 0, 1.0f);
}

// Without an open pass this returns at once and leaves m_Setup alone. Otherwise it closes the
// encoder, makes mipmaps where the surface asks for them and points the set-up back at the back
// buffer.
void GfxDeviceMetal::EndRenderPass()
{
    if (!m_PassOpen)
        return;
    EndEncoding(m_Encoder.Get());
    m_Encoder = nullptr;
    RenderSurfaceMetal* color = ColorTarget(0);
    // Both bits of the mask have to be set; a surface with only 0x80 or only 0x02 gets no mipmaps
    // here.
    if (!HasNoTexture(color) && color->m_Texture != nullptr &&
        (color->m_CreateFlags & 0x82u) == 0x82u)
    {
        // A Metal command buffer allows one open encoder at a time, so the render encoder had to
        // be ended before this one is made.
        Ref<BlitCommandEncoder> blit = NewBlitCommandEncoder(m_CommandBuffer.Get());
        GenerateMipmaps(blit.Get(), color->m_Texture);
        EndEncoding(blit.Get());
    }
    // Has to follow the mipmap step, since it replaces the colour target that step reads.
    ResetSetupToBackBuffer();
    m_PassOpen = false;
}

void GfxDeviceMetal::ApplyViewportAndScissor()
{
    // With no encoder the rectangles simply wait in their members until BeginRenderPass calls this
    // again.
    if (!m_Encoder)
        return;
    MetalKit::SetViewport(m_Encoder.Get(), {double(m_Viewport.x), double(m_Viewport.y), double(m_Viewport.width),
                                            double(m_Viewport.height), 0.0, 1.0});
    // Metal takes unsigned values here. Without the clamp, -1 would turn into 4294967295 in the
    // cast.
    MetalKit::SetScissorRect(m_Encoder.Get(),
                             {uint32_t(std::max(m_Scissor.x, 0)), uint32_t(std::max(m_Scissor.y, 0)),
                              uint32_t(std::max(m_Scissor.width, 0)), uint32_t(std::max(m_Scissor.height, 0))});
}

void GfxDeviceMetal::Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    if (m_PassOpen)
    {
        // Inside a pass a clear would be a full-target quad of the clear
        // shader, which this device does not have; the pass restarts on the
        // same targets instead, loading what it drew and clearing only what
        // the flags name.
        EndEncoding(m_Encoder.Get());
        // EndRenderPass is not used for this, because it would switch the set-up to the back
        // buffer and the restarted pass would draw to the wrong targets.
        m_Encoder = nullptr;
        m_PassOpen = false;
        // The set-up may still say clear or don't care from when the first pass opened. Left in
        // place, a depth-only clear would also wipe the colour drawn so far.
        std::fill(std::begin(m_Setup.m_ColorLoadActions), std::end(m_Setup.m_ColorLoadActions), kSetupLoad);
        m_Setup.m_DepthLoadAction = kSetupLoad;
    }
    BeginRenderPass(clearFlags, color, static_cast<uint32_t>(stencil), depth);
}

void GfxDeviceMetal::SetViewport(const RectInt& rect)
{
    // The caller's rectangle is kept as given beside the converted one. Only a back-buffer target
    // is flipped, using its full height; other targets take the rectangle unchanged.
    m_ViewportAsGiven = rect;
    const RenderSurfaceMetal* color = ColorTarget(0);
    m_Viewport = color != nullptr && color->m_BackBuffer != 0 ? FlipRectVertically(rect, color->m_Height) : rect;
    if (m_PassOpen)
        ApplyViewportAndScissor();
}

void GfxDeviceMetal::SetScissorRect(const RectInt& rect)
{
    m_ScissorAsGiven = rect;
    const RenderSurfaceMetal* color = ColorTarget(0);
    m_Scissor = color != nullptr && color->m_BackBuffer != 0 ? FlipRectVertically(rect, color->m_Height) : rect;
    if (m_PassOpen)
        ApplyViewportAndScissor();
}

// Metal has no switch for turning the scissor off, so a rectangle over the whole colour target
// takes its place. m_ScissorAsGiven keeps the caller's last rectangle.
void GfxDeviceMetal::DisableScissor()
{
    const RenderSurfaceMetal* color = ColorTarget(0);
    m_Scissor = color != nullptr ? RectInt{0, 0, color->m_Width, color->m_Height} : RectInt{};
    if (m_PassOpen)
        ApplyViewportAndScissor();
}

// The mark goes on the surface and not into m_Setup, which is what BeginRenderPass reads, so a
// pass already open is not affected.
void GfxDeviceMetal::DiscardContents(RenderSurfaceHandle surface)
{
    if (surface != nullptr)
        surface->m_LoadAction = kSetupDontCare;
}

// --- Read-backs -------------------------------------------------------------------------

bool GfxDeviceMetal::ReadBackSurface(RenderSurfaceMetal* surface, int32_t x, int32_t y, int32_t width,
                                     int32_t height, std::vector<uint8_t>& bytes, int32_t& format)
{
    // The read-back cuts the frame in two. The passes that follow must load what was drawn before
    // the cut, so a pending clear or discard is replaced by a load on the bound surfaces and in
    // the set-up.
    for (RenderSurfaceMetal* target : {ColorTarget(0), DepthTarget()})
        if (target != nullptr)
            target->m_LoadAction = kSetupLoad;
    m_Setup.m_ColorLoadActions[0] = kSetupLoad;
    m_Setup.m_DepthLoadAction = kSetupLoad;
    if (m_PassOpen)
    {
        // Closed by hand so that m_Setup keeps its targets and drawing can go on to them after the
        // read.
        EndEncoding(m_Encoder.Get());
        m_Encoder = nullptr;
        m_PassOpen = false;
    }
    // The texture can be read only once the GPU has finished writing it, so the work so far is
    // submitted and the calling thread blocks until it completes. Afterwards the device holds no
    // command buffer, even when the request is refused below.
    Ref<CommandBuffer> commands = FinishFrame();
    Commit(commands.Get());
    WaitUntilCompleted(commands.Get());
    InvalidateState();
    if (surface == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0)
        return false;
    // The second texture is the resolved image only on a colour surface; on a depth surface it is
    // the stencil, hence the m_ColorSurface test.
    Texture* source = surface->m_SecondTexture != nullptr && surface->m_ColorSurface != 0 ? surface->m_SecondTexture
                                                                                         : surface->m_Texture;
    if (source == nullptr)
        return false;
    const PixelFormat pixelFormat = source->GetPixelFormat();
    format = pixelFormat == MTLPixelFormatRGBA8Unorm || pixelFormat == MTLPixelFormatRGBA8Unorm_sRGB ? 4
             : pixelFormat == MTLPixelFormatRGBA16Float                                              ? 17
             : pixelFormat == MTLPixelFormatRGBA32Float                                              ? 20
                                                                                                     : 14;
    const int32_t sourceHeight = static_cast<int32_t>(source->GetHeight());
    if (y + height > sourceHeight)
        return false;
    const size_t rowBytes = static_cast<size_t>(GetRowBytes(width, format));
    bytes.assign(rowBytes * static_cast<size_t>(height), 0);
    // The caller counts y from the bottom, Metal from the top: in a texture 480 high, y 10 with
    // height 100 starts at row 370. The bytes arrive top row first, so callers wanting
    // bottom-first rows flip them.
    const Region region{{uint32_t(x), uint32_t(sourceHeight - y - height), 0}, {uint32_t(width), uint32_t(height), 1}};
    return GetBytes(source, bytes.data(), rowBytes, region, 0);
}

// Reads the back buffer whichever target is bound. The destination must hold width * 4 * height
// bytes without row padding, 1228800 for 640x480, and receives the bottom row first. It is left
// untouched when the read fails.
bool GfxDeviceMetal::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                                       uint8_t* destination)
{
    std::vector<uint8_t> bytes;
    int32_t format = 0;
    if (destination == nullptr || !ReadBackSurface(m_BackColor, left, bottom, width, height, bytes, format))
        return false;
    const ImageRef source(width, height, GetRowBytes(width, format), format, bytes.data());
    const ImageRef target(width, height, width * 4, kTexFormatRGBA32, destination);
    BlitPixels(source, target, 0);
    FlipPixelsVertical(target);
    return true;
}

bool GfxDeviceMetal::ReadbackImage(ImageRef& destination, int32_t left, int32_t bottom, int32_t width,
                                   int32_t height, int32_t destinationX, int32_t destinationY)
{
    std::vector<uint8_t> bytes;
    int32_t format = 0;
    if (!destination.HasPixels() || !ReadBackSurface(ColorTarget(0), left, bottom, width, height, bytes, format))
        return false;
    ImageRef source(width, height, GetRowBytes(width, format), format, bytes.data());
    // The temporary copy is flipped before the blit, not the destination after it: the destination
    // may be larger than the region, and flipping it would turn over pixels that don't belong to
    // this read.
    FlipPixelsVertical(source);
    BlitPixelsAt(source, destination, destinationX, destinationY);
    return true;
}

// Copies from the bound colour target and does nothing unless an encoder is open. The unnamed
// second surface is ignored.
void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceHandle destinationHandle, RenderSurfaceHandle, int32_t x,
                                           int32_t y, int32_t width, int32_t height)
{
    auto* destination = static_cast<RenderSurfaceMetal*>(destinationHandle);
    RenderSurfaceMetal* color = ColorTarget(0);
    if (!m_Encoder || destination == nullptr || destination->m_Texture == nullptr || color == nullptr ||
        width <= 0 || height <= 0 || x < 0 || y < 0)
        return;
    Texture* source = color->m_SecondTexture != nullptr ? color->m_SecondTexture : color->m_Texture;
    if (source == nullptr)
        return;
    // A Metal blit copies texels without converting them, so this direct path needs equal pixel
    // formats.
    if (GetPixelFormat(source) == GetPixelFormat(destination->m_Texture))
    {
        // Ending the encoder first also completes the multisample resolve, without which the
        // second texture would not yet hold this pass's drawing.
        EndEncoding(m_Encoder.Get());
        m_Encoder = nullptr;
        Ref<BlitCommandEncoder> blit = NewBlitCommandEncoder(m_CommandBuffer.Get());
        CopyFromTexture(blit.Get(), source, 0, 0, {uint32_t(x), uint32_t(y), 0}, {uint32_t(width), uint32_t(height), 1},
                        destination->m_Texture, 0, 0, {});
        EndEncoding(blit.Get());
        m_PassOpen = false;
        ResetSetupToBackBuffer();
    }
    else
    {
        // Different formats: read back, convert through the pixel kernels into
        // the destination's format and write it; a pair without a kernel is
        // reported and leaves the destination unchanged.
        const PixelFormat target = GetPixelFormat(destination->m_Texture);
        const int32_t targetFormat = target == MTLPixelFormatRGBA16Float   ? kTexFormatRGBAHalf
                                     : target == MTLPixelFormatRGBA32Float ? kTexFormatRGBAFloat
                                     : target == MTLPixelFormatRGBA8Unorm || target == MTLPixelFormatRGBA8Unorm_sRGB
                                         ? kTexFormatRGBA32
                                     : target == MTLPixelFormatBGRA8Unorm || target == MTLPixelFormatBGRA8Unorm_sRGB
                                         ? kTexFormatBGRA32
                                         : 0;
        std::vector<uint8_t> bytes;
        int32_t format = 0;
        const bool read = ReadBackSurface(color, x, y, width, height, bytes, format);
        // ReadBackSurface gave the command buffer away, whether or not it succeeded, so a new one
        // is needed before the early returns.
        EnsureCommandBuffer();
        if (!read)
            return;
        const bool convertible = targetFormat != 0 && PixelConverter(format, targetFormat).IsValid();
        if (!convertible)
        {
            PrintConsole("Metal: GrabIntoRenderTexture cannot convert format %d into the destination's %s\n", format,
                         PixelFormatName(target));
            return;
        }
        std::vector<uint8_t> converted(static_cast<size_t>(GetRowBytes(width, targetFormat)) * size_t(height));
        // Texture to texture: the rows keep their order (both run from the top).
        ImageRef sourceImage(width, height, GetRowBytes(width, format), format, bytes.data());
        BlitPixels(sourceImage, ImageRef(width, height, GetRowBytes(width, targetFormat), targetFormat, converted.data()),
                   0);
        // The CPU writes straight into the texture, at level 0 and slice 0. ReadBackSurface has
        // already waited for the work it submitted, so drawing recorded earlier in that buffer
        // cannot land on top of this.
        ReplaceRegion(destination->m_Texture, {{0, 0, 0}, {uint32_t(width), uint32_t(height), 1}}, 0, 0,
                      converted.data(), size_t(GetRowBytes(width, targetFormat)), 0);
    }
    InvalidateState();
}
} // namespace Nuvra

// --- The final blit ---------------------------------------------------------------------

namespace Nuvra
{
namespace
{
// Each vertex is one float4: xy is the position in clip space and zw the texture coordinate.
// PrepareFinalBlit looks the functions up as vprog and fshader and feeds attribute 0, so names and
// layout must change in both places together.
const char kFinalBlitSource[] =
    "#include <metal_stdlib>\nusing namespace metal;\nstruct AppData\n{\n    float4 in_pos [[attribute(0)]];\n};\n"
    "struct VProgOutput\n{\n    float4 out_pos [[position]];\n    float2 texcoord;\n};\nstruct FShaderOutput\n{\n"
    "    half4 frag_data [[color(0)]];\n};\nvertex VProgOutput vprog(AppData input [[stage_in]])\n{\n"
    "    VProgOutput out = { float4(input.in_pos.xy, 0, 1), input.in_pos.zw };\n    return out;\n}\n"
    "constexpr sampler blit_tex_sampler(address::clamp_to_edge, filter::linear);\n"
    "fragment FShaderOutput fshader(VProgOutput input [[stage_in]], texture2d<half> tex [[texture(0)]])\n{\n"
    "    FShaderOutput out = { tex.sample(blit_tex_sampler, input.texcoord) };\n    return out;\n}\n";
} // namespace

// Unlike EndRenderPass this makes no mipmaps and leaves m_Setup alone, so a later pass opens on
// the same targets again.
void GfxDeviceMetal::EndEncoderForBlit()
{
    if (m_Encoder)
        EndEncoding(m_Encoder.Get());
    m_Encoder = nullptr;
    m_PassOpen = false;
}

// Has to run before DrawFinalBlit. Shader functions, quad and vertex layout are made on the first
// call and reused; the pipeline and the target are checked or set on each call.
bool FinalBlitMetal::PrepareFinalBlit(GfxDeviceMetal& device, RenderSurfaceMetal* target)
{
    Device* kit = device.GetKitDevice();
    if (!m_VertexFunction)
    {
        // The size leaves out the literal's terminating zero.
        Ref<Library> library = CompileMetalLibrary(kit, kFinalBlitSource, sizeof(kFinalBlitSource) - 1);
        m_VertexFunction = NewFunctionWithName(library.Get(), "vprog");
        m_FragmentFunction = NewFunctionWithName(library.Get(), "fshader");
        // Four corners as x, y, u, v, starting at the top left. Texture row 0 is at the top in
        // Metal, so y 1 pairs with v 0 and the image comes out upright. The indices make two
        // triangles sharing the diagonal from corner 0 to corner 2.
        const float quad[16] = {-1, 1, 0, 0, -1, -1, 0, 1, 1, -1, 1, 1, 1, 1, 1, 0};
        const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
        m_Vertices = NewBufferWithBytes(kit, quad, sizeof(quad));
        m_Indices = NewBufferWithBytes(kit, indices, sizeof(indices));
        m_VertexDescriptor = NewDescriptor<VertexDescriptor>(device.GetDescriptorClass(10));
        if (m_VertexDescriptor)
        {
            m_VertexDescriptor->attributes[0] = {kVertexFormatFloat4, 0, 0};
            // The stride of 16 bytes is the four floats of one corner.
            m_VertexDescriptor->layouts[0] = {16, kStepFunctionPerVertex, 1};
        }
    }
    Texture* texture = target != nullptr ? target->m_Texture : nullptr;
    const PixelFormat format = GetPixelFormat(texture);
    // A Metal pipeline is tied to the pixel format of its attachment, so a target of another
    // format needs a new one. If creation failed, the empty pipeline makes the next call try
    // again.
    if (!m_Pipeline || format != m_PipelineFormat)
    {
        Ref<RenderPipelineDescriptor> descriptor = NewDescriptor<RenderPipelineDescriptor>(device.GetDescriptorClass(2));
        if (descriptor)
        {
            descriptor->colorAttachments[0].pixelFormat = format;
            descriptor->sampleCount = 1;
            descriptor->SetVertexFunction(m_VertexFunction.Get());
            descriptor->SetFragmentFunction(m_FragmentFunction.Get());
            descriptor->SetVertexDescriptor(m_VertexDescriptor.Get());
            descriptor->label = "Final Blit";
            Error error;
            m_Pipeline = NewRenderPipelineState(kit, descriptor.Get(), &error);
            if (!m_Pipeline)
                PrintConsole("Metal: Error creating pipeline state: %s\n%s\n", error.description.c_str(),
                             error.failureReason.c_str());
        }
        m_PipelineFormat = format;
    }
    // BeginFrame can swap the back buffer's texture every frame, so the texture remembered here
    // goes stale unless this method runs again before the draw.
    m_Target = Ref<Texture>::Share(texture);
    return static_cast<bool>(m_VertexFunction);
}

void FinalBlitMetal::DrawFinalBlit(GfxDeviceMetal& device, TextureID source)
{
    // The device's own pass is closed even if the method returns early below, because the blit
    // needs an encoder of its own.
    device.EndEncoderForBlit();
    Ref<RenderPassDescriptor> pass = NewDescriptor<RenderPassDescriptor>(device.GetDescriptorClass(4));
    if (!pass || !m_Target)
        return;
    RenderPassColorAttachment color;
    color.texture = m_Target.Get();
    // The quad covers the whole target, so loading its old contents would be wasted work.
    color.loadAction = kLoadActionDontCare;
    color.storeAction = kStoreActionStore;
    pass->SetColorAttachment(0, color);
    Ref<RenderCommandEncoder> encoder = NewRenderCommandEncoder(device.GetCommandBuffer(), pass.Get());
    SetRenderPipelineState(encoder.Get(), m_Pipeline.Get());
    // With culling off, the winding of the two triangles doesn't matter.
    SetCullMode(encoder.Get(), kCullModeNone);
    SetVertexBuffer(encoder.Get(), m_Vertices.Get(), 0, 0);
    SetFragmentTexture(encoder.Get(), device.GetTextureForBlit(source), 0);
    DrawIndexedPrimitives(encoder.Get(), kPrimitiveTypeTriangle, 6, kIndexTypeUInt16, m_Indices.Get(), 0);
    EndEncoding(encoder.Get());
}
} // namespace Nuvra
