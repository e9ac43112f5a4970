/*
 * Runs a camera's image filter chains on render textures borrowed from a temporary pool. Prepare
 * has to run first, because it takes the two temporaries that the camera draws into and the chains
 * start from. RenderImageFilters then fires the camera's command buffers around a pass and, when
 * the picture went straight to the back buffer, grabs it into the chain's source. DoRender walks a
 * copy of the filter list, swapping source and spare after a step, and hands back what is left
 * over. The opaque pass leaves the temporaries it still holds to the final pass, which releases
 * them at its end.
 */
#include "Runtime/Camera/ImageFilters.h"

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr const char* kTemporaryName = "ImageEffects Temp";
constexpr uint8_t kLoadActionClear = 1;

// Main thread only: the unsupported-device report is made once per process.
bool s_ReportedUnsupported = false;

// Non-power-of-two support is required as well, since the temporaries take the camera's pixel
// size, for example 1366 by 768.
bool RenderTexturesSupported()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderTextures && caps.npotRenderTextureSupport > 0;
}

// Minus one stands for a dead owner or one without a game object, so such a filter sorts ahead of
// component 0.
int32_t ComponentPosition(const Behaviour* owner)
{
    const GameObject* gameObject = owner != nullptr ? owner->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(owner) : -1;
}

// The filter's owner while it is alive; null once destroyed (its pointer
// is then never read).
Behaviour* LiveOwner(const ImageFilter& filter)
{
    // The pointer is compared and not dereferenced; the lookup by ID decides whether the owner
    // still exists.
    if (filter.m_Object == nullptr || FindInObjectIDMap(filter.m_OwnerInstanceID) != filter.m_Object)
        return nullptr;
    return filter.m_Object;
}

// A chain temporary at the current camera's pixel size.
RenderTexture* TakeTemporary(int32_t depthFormat, bool hdr, int32_t antiAliasing)
{
    const int32_t format = hdr ? kRTFormatDefaultHDR : kRTFormatDefault;
    RenderTexture* texture = RenderTextureTempPool::GetTempBuffer(-1, -1, depthFormat, format, 0, 0, antiAliasing);
    if (texture != nullptr)
    {
        texture->SetName(kTemporaryName);
        // A pooled texture can come back with the sign that a grab left on it, so it is set
        // afresh.
        texture->SetTexelHeightSign(true);
    }
    return texture;
}

// Saved on entry, put back on exit, so that a filter's own blits (and a
// chain run from inside a filter) leave the outer chain's state alone.
class BlitStateScope
{
public:
    BlitStateScope() : m_Saved(GetBlitState()) {}
    // GetBlitState hands out a reference to shared state, so this one assignment restores the
    // whole struct on every way out of the scope.
    ~BlitStateScope() { GetBlitState() = m_Saved; }
    BlitStateScope(const BlitStateScope&) = delete;
    BlitStateScope& operator=(const BlitStateScope&) = delete;

private:
    BlitState m_Saved;
};
} // namespace

RenderTexture* HeldRenderTexture::Get() const
{
    if (m_Texture == nullptr)
        return nullptr;
    // A filter may destroy a texture it was handed.
    return ResolveInstanceId(m_InstanceID) == m_Texture ? m_Texture : nullptr;
}

// Only ever given live textures: Get checks them again later.
void HeldRenderTexture::Set(RenderTexture* texture)
{
    m_Texture = texture;
    m_InstanceID = texture != nullptr ? texture->GetInstanceID() : 0;
}

ImageFilters::~ImageFilters()
{
    ReleaseTemporaries();
}

// Scans the whole list, then appends the new entry and rotates it into place. With owners at
// component positions 0, 2 and 5, another filter at 2 gets at = 2 and lands between 2 and 5, so
// equal positions keep the order in which they were added.
void ImageFilters::Insert(dynamic_array<ImageFilter>& list, const ImageFilter& filter)
{
    const int32_t position = ComponentPosition(LiveOwner(filter));
    size_t at = 0;
    for (size_t index = 0; index < list.size(); ++index)
        if (ComponentPosition(LiveOwner(list[index])) <= position)
            at = index + 1;
    list.push_back(filter);
    std::rotate(list.begin() + at, list.end() - 1, list.end());
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    ImageFilter held = filter;
    // Read while the owner is alive; whatever the caller put into m_OwnerInstanceID is
    // overwritten.
    held.m_OwnerInstanceID = filter.m_Object != nullptr ? filter.m_Object->GetInstanceID() : 0;
    Insert(filter.m_Opaque ? m_OpaqueFilters : m_FinalFilters, held);
}

void ImageFilters::RemoveImageFilter(const Behaviour* object, ImageFilterCallback callback)
{
    for (dynamic_array<ImageFilter>* list : {&m_OpaqueFilters, &m_FinalFilters})
    {
        // The remaining filters keep their order, which is the order they run in; the resize then
        // cuts off the leftover tail.
        auto end = std::remove_if(list->begin(), list->end(), [&](const ImageFilter& filter) {
            return filter.m_Object == object && filter.m_Callback == callback;
        });
        list->resize_uninitialized(static_cast<size_t>(end - list->begin()));
    }
}

void ImageFilters::Prepare(bool intermediateRequested, bool hdr, int32_t antiAliasing)
{
    if (!HasAnyFilters() && !intermediateRequested)
        return;
    if (!RenderTexturesSupported())
    {
        if (!s_ReportedUnsupported)
        {
            s_ReportedUnsupported = true;
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        }
        return;
    }
    // A chain that turns LDR before the opaque pass ends keeps its second temporary LDR.
    bool opaqueToLDR = false;
    for (const ImageFilter& filter : m_OpaqueFilters)
        opaqueToLDR = opaqueToLDR || filter.m_TransformsToLDR;
    // The pair from an earlier render goes back first, since overwriting the holders would lose
    // those textures to the pool.
    ReleaseTemporaries();
    // Only the first temporary gets a depth buffer: the scene is drawn into it, and DoRender can
    // later bind that depth beside the second one's colour.
    m_FirstTemporary.Set(TakeTemporary(kDepthFormat24, hdr, antiAliasing));
    m_SecondTemporary.Set(TakeTemporary(kDepthFormatNone, hdr && !opaqueToLDR, antiAliasing));
}

// Must agree with the destination DoRender picks for the opaque pass. That is the second temporary
// when there are opaque filters and either an intermediate is requested or final filters follow a
// picture that was not rendered directly. With opaque and final filters and no intermediate,
// renderedDirect false gives the second and true gives the first.
RenderTexture* ImageFilters::GetFinalChainSource(bool intermediateRequested, bool renderedDirect) const
{
    if (!HasOpaqueFilters() || (!HasFinalFilters() && !intermediateRequested) ||
        (!intermediateRequested && renderedDirect))
        return GetFirstTemporary();
    return GetSecondTemporary();
}

// The two temporaries stay with their holders until ReleaseTemporaries; returning one here as well
// would hand it back twice.
void ImageFilters::ReleaseUnlessTemporary(RenderTexture* texture)
{
    if (texture == nullptr || m_FirstTemporary.Is(texture) || m_SecondTemporary.Is(texture))
        return;
    RenderTextureTempPool::ReleaseTempBuffer(texture);
}

void ImageFilters::ReleaseTemporaries()
{
    // Cleared while the holder still names the texture, so that GetLastTarget does not hand out
    // the second temporary once it is back in the pool.
    if (m_LastTarget.Get() != nullptr && m_SecondTemporary.Is(m_LastTarget.Get()))
        m_LastTarget.Set(nullptr);
    RenderTextureTempPool::ReleaseTempBuffer(m_FirstTemporary.Get());
    RenderTextureTempPool::ReleaseTempBuffer(m_SecondTemporary.Get());
    m_FirstTemporary.Set(nullptr);
    m_SecondTemporary.Set(nullptr);
}

// Filters before the last write into the spare, and source and spare then change places. From
// first temporary F to destination D, three filters run F to S, S to F and F to D, where S is a
// spare taken at the first step. Afterwards S is released unless it is a temporary or the
// destination, while F stays with its holder. A filter that turns the chain LDR breaks this
// pattern, since its source is dropped instead of reused.
void ImageFilters::DoRender(RenderTexture* destination, bool intermediateRequested, bool opaquePass,
                            bool renderedDirect, bool hdr)
{
    if (!RenderTexturesSupported())
        return;
    GfxDevice& device = GetGfxDevice();
    // This value stands if the pass neither runs a filter nor copies; otherwise it is replaced
    // near the end.
    m_LastTarget.Set(RenderTexture::GetActive());

    RenderTexture* chainSource = nullptr;
    RenderTexture* chainDestination = destination;
    if (opaquePass)
    {
        chainSource = GetFirstTemporary();
        // The opaque result goes into the second temporary if a later step still has to read it,
        // otherwise straight to the destination.
        if (intermediateRequested || (HasFinalFilters() && !renderedDirect))
            chainDestination = GetSecondTemporary();
    }
    else
        chainSource = GetFinalChainSource(intermediateRequested, renderedDirect);
    // Both ends are also held by ID so that they can be looked up again after the walk, when a
    // filter may have destroyed them.
    HeldRenderTexture heldChainSource, heldChainDestination;
    heldChainSource.Set(chainSource);
    heldChainDestination.Set(chainDestination);

    BlitStateScope keepState;
    BlitState& state = GetBlitState();
    state.m_InsideFilter = false;
    state.m_ChainSource = chainSource;
    state.m_ChainDestination = chainDestination;

    // The walk works on a copy: a filter may add or remove filters.
    const dynamic_array<ImageFilter>& list = opaquePass ? m_OpaqueFilters : m_FinalFilters;
    dynamic_array<ImageFilter> filters(kMemTempAlloc);
    filters.assign(list.begin(), list.end());
    HeldRenderTexture current, spare, lastSource;
    current.Set(chainSource);
    // Tells whether the picture is still HDR at this step, while hdr stays what the camera started
    // with; dropping an LDR step's source depends on both.
    bool chainHDR = hdr;
    for (size_t index = 0; index < filters.size(); ++index)
    {
        const ImageFilter& filter = filters[index];
        const bool last = index + 1 == filters.size();
        RenderTexture* target = nullptr;
        if (last)
            target = heldChainDestination.Get();
        else
        {
            // The first filter to leave HDR needs an LDR target, so the spare is swapped for a
            // fresh one. If the old spare was one of the two temporaries, the fresh texture takes
            // over its holder, so that later releases see the new texture and not the one returned
            // here. The last filter skips this, as its target is fixed.
            if (filter.m_TransformsToLDR && chainHDR)
            {
                RenderTexture* old = spare.Get();
                RenderTexture* fresh = TakeTemporary(kDepthFormatNone, false, 1);
                if (m_FirstTemporary.Is(old))
                    m_FirstTemporary.Set(fresh);
                else if (m_SecondTemporary.Is(old))
                    m_SecondTemporary.Set(fresh);
                RenderTextureTempPool::ReleaseTempBuffer(old);
                spare.Set(fresh);
                chainHDR = false;
            }
            // The spare is missing on the first step, after an LDR step dropped its source, or
            // when a filter destroyed it.
            if (spare.Get() == nullptr)
                spare.Set(TakeTemporary(kDepthFormatNone, chainHDR, 1));
            target = spare.Get();
        }

        RenderTexture* source = current.Get();
        // Held before the call: the filter may destroy what it writes.
        HeldRenderTexture written;
        written.Set(target);
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        state.m_InsideFilter = true;
        // An earlier filter may have destroyed this one's owner: resolved
        // again, a freed owner is skipped and never called.
        Behaviour* owner = LiveOwner(filter);
        if (GetBlitTargetSurfaces(target, color, depth) && owner != nullptr && filter.m_Callback != nullptr)
        {
            // Gives up the target's old picture before the filter writes, so a filter cannot count
            // on reading it; the back buffer's colour is left alone.
            if (color != nullptr && !color->m_BackBuffer)
                device.DiscardContents(color);
            const bool keepDepth = chainSource != nullptr && depth != nullptr &&
                                   (depth == chainSource->GetDepthSurface() || depth->m_BackBuffer);
            if (depth != nullptr && !keepDepth)
                device.DiscardContents(depth);
            filter.m_Callback(*owner, source, target);
        }
        state.m_InsideFilter = false;

        // What the filter destroyed is gone: never released, never read again.
        source = current.Get();
        // The source of an LDR step must not come round again as the spare, or a later filter
        // would write into an HDR texture. It is released at once, and its holder is cleared so
        // that ReleaseTemporaries does not return it a second time. The next step then takes a new
        // spare.
        if (filter.m_TransformsToLDR && hdr && source != nullptr && !chainHDR)
        {
            if (m_FirstTemporary.Is(source))
                m_FirstTemporary.Set(nullptr);
            else if (m_SecondTemporary.Is(source))
                m_SecondTemporary.Set(nullptr);
            RenderTextureTempPool::ReleaseTempBuffer(source);
            spare.Set(nullptr);
            source = nullptr;
        }
        else if (!last)
            spare.Set(source);
        else
            lastSource.Set(source);
        if (source != nullptr)
            source->SetTexelHeightSign(true);
        // Looked up again, so a target that the filter destroyed reaches the next filter as a null
        // source.
        current.Set(written.Get());
    }

    bool copied = false;
    // With an intermediate but no final filters nothing has moved the picture yet, so a plain blit
    // carries it to the destination.
    if (!opaquePass && intermediateRequested && filters.empty())
    {
        if (destination == nullptr)
        {
            if (RenderSurfaceHandle backDepth = device.GetBackBufferDepthSurface())
                backDepth->m_LoadAction = kLoadActionClear;
        }
        Blit(chainSource, destination);
        copied = true;
    }

    chainSource = heldChainSource.Get();
    chainDestination = heldChainDestination.Get();
    if (chainSource != nullptr && chainSource->GetDepthSurface() != nullptr && chainDestination != nullptr)
    {
        RenderSurfaceHandle activeDepth = device.GetActiveRenderDepthSurface();
        RenderSurfaceHandle sourceDepth = chainSource->GetDepthSurface();
        // Colour and depth bound together have to agree in size and sample count, so the scene's
        // depth replaces the active one only on a full match. A source with 4 samples is not
        // paired with a single-sample target of the same size.
        if (activeDepth != nullptr && activeDepth != sourceDepth && activeDepth->m_Width == sourceDepth->m_Width &&
            activeDepth->m_Height == sourceDepth->m_Height && activeDepth->m_Samples == sourceDepth->m_Samples)
        {
            // Geometry drawn into the destination later tests against the scene's depth.
            RenderTargetSetup setup;
            setup.m_Color[0] = device.GetActiveRenderColorSurface(0);
            setup.m_ColorCount = 1;
            setup.m_Depth = sourceDepth;
            RenderTexture::SetActive(setup, kRTSetActiveKeepViewport);
        }
    }
    if (!filters.empty() || copied)
        m_LastTarget.Set(chainDestination);

    // What the walk still holds goes back to the pool, except the destination and the two
    // temporaries. Comparing the two leftovers keeps one texture from being released twice.
    RenderTexture* leftSource = lastSource.Get();
    RenderTexture* leftSpare = spare.Get();
    if (leftSource != chainDestination)
        ReleaseUnlessTemporary(leftSource);
    if (leftSpare != chainDestination && leftSpare != leftSource)
        ReleaseUnlessTemporary(leftSpare);
    if (!opaquePass)
        ReleaseTemporaries();
}

static void RenderImageFiltersBetweenEvents(RenderLoop& loop, RenderTexture* destination, bool opaquePass);

// Both events fire even when the camera has no filters or the device cannot run them, so attached
// command buffers do not depend on the chain.
void RenderImageFilters(RenderLoop& loop, RenderTexture* destination, bool opaquePass)
{
    Camera& camera = loop.m_Camera;
    camera.ExecuteCommandBuffers(opaquePass ? kCameraEventBeforeImageEffectsOpaque : kCameraEventBeforeImageEffects);
    RenderImageFiltersBetweenEvents(loop, destination, opaquePass);
    camera.ExecuteCommandBuffers(opaquePass ? kCameraEventAfterImageEffectsOpaque : kCameraEventAfterImageEffects);
}

void RenderImageFiltersBetweenEvents(RenderLoop& loop, RenderTexture* destination, bool opaquePass)
{
    Camera& camera = loop.m_Camera;
    ImageFilters& filters = camera.GetImageFilters();
    const bool intermediate = camera.GetNeedsIntermediate();
    const bool any = filters.HasAnyFilters();
    bool renderedDirect = camera.GetRendersIntoBackBufferFirst();
    // The camera drew into the back buffer, so the chain's source has to be filled by a grab. In
    // the opaque pass that is needed only if an opaque filter will read it.
    if (any && renderedDirect)
    {
        RenderTexture* source = nullptr;
        if (opaquePass)
            source = filters.HasOpaqueFilters() ? filters.GetFirstTemporary() : nullptr;
        else
            source = filters.GetFinalChainSource(intermediate, true);
        if (source != nullptr)
        {
            const RectInt rect = RoundRectToPixels(camera.GetPixelRect());
            source->GrabPixels(rect.x, rect.y, std::min(rect.width, source->GetWidth()),
                               std::min(rect.height, source->GetHeight()));
            // Marks a picture grabbed from the back buffer; DoRender sets the sign to true again
            // once a filter has had it as its source.
            source->SetTexelHeightSign(false);
        }
    }
    // Nothing was grabbed without filters, so the flag is dropped and the opaque pass can still
    // move the camera onto the first temporary.
    if (!any)
        renderedDirect = false;
    filters.DoRender(destination, intermediate, opaquePass, renderedDirect, camera.GetUsesHDR());
    if (opaquePass && !renderedDirect)
    {
        // The transparent geometry goes on where the opaque chain left the picture.
        RenderTexture* next = filters.GetFinalChainSource(intermediate, false);
        // Null when Prepare took no textures; the camera then stays on its present target.
        if (next != nullptr)
        {
            camera.SetCurrentTargetTexture(next);
            RenderTexture::SetActive(next, 0, -1, kRTSetActiveKeepViewport);
        }
    }
}

void ResetImageFilterSupportReport()
{
    s_ReportedUnsupported = false;
}
} // namespace Nuvra
