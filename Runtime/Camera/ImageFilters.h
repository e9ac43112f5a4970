#pragma once
// ImageFilters: a camera's post-processing chain. Every enabled script
// behaviour with OnRenderImage on the camera's game object is one filter;
// opaque filters run after the opaque geometry, the others at the end of
// the camera's render. A chain ping-pongs between the camera's first
// temporary render texture and one spare, and its last filter writes into
// the chain's destination (the camera's target, or the back buffer).
//
//   filters.AddImageFilter(ImageFilter{behaviour, &CallOnRenderImage, false, false});
//   filters.Prepare(false, hdr, 1);                    // camera set-up
//   ... the camera renders into filters.GetFirstTemporary() ...
//   RenderImageFilters(loop, camera.GetTargetTexture(), false);
//
// Textures a filter destroys are never handed back to the pool: every
// texture the chain holds is checked by instance ID after each filter.
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class Behaviour;
class RenderLoop;
class RenderTexture;

// Runs one filter: source into destination (null: the back buffer).
using ImageFilterCallback = void (*)(Behaviour& owner, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    Behaviour* m_Object = nullptr;
    ImageFilterCallback m_Callback = nullptr;
    bool m_TransformsToLDR = false;
    bool m_Opaque = false;
    // The owner's instance ID, taken when the filter is added: a filter that
    // destroys another filter's owner leaves m_Object dangling, and the
    // chain calls an owner only while this ID still resolves to it.
    int32_t m_OwnerInstanceID = 0;
};

// A render texture held by instance ID as well, so that one destroyed
// behind the holder's back reads as null.
class HeldRenderTexture
{
public:
    RenderTexture* Get() const;
    void Set(RenderTexture* texture);
    bool Is(const RenderTexture* texture) const { return texture != nullptr && texture == m_Texture; }

private:
    RenderTexture* m_Texture = nullptr;
    int32_t m_InstanceID = 0;
};

class ImageFilters
{
public:
    ImageFilters() = default;
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Inserted after the last filter whose owner comes no later among its
    // game object's components.
    void AddImageFilter(const ImageFilter& filter);
    // Removes every entry of that owner and callback from both lists.
    void RemoveImageFilter(const Behaviour* object, ImageFilterCallback callback);
    bool HasOpaqueFilters() const { return !m_OpaqueFilters.empty(); }
    bool HasFinalFilters() const { return !m_FinalFilters.empty(); }
    bool HasAnyFilters() const { return HasOpaqueFilters() || HasFinalFilters(); }
    const dynamic_array<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const dynamic_array<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }

    // Takes the temporaries a render with filters needs (camera set-up).
    void Prepare(bool intermediateRequested, bool hdr, int32_t antiAliasing);
    // Runs the opaque or the final chain into destination (null: back buffer).
    void DoRender(RenderTexture* destination, bool intermediateRequested, bool opaquePass, bool renderedDirect,
                  bool hdr);
    RenderTexture* GetFirstTemporary() const { return m_FirstTemporary.Get(); }
    RenderTexture* GetSecondTemporary() const { return m_SecondTemporary.Get(); }
    RenderTexture* GetLastTarget() const { return m_LastTarget.Get(); }
    // Where the final chain starts from.
    RenderTexture* GetFinalChainSource(bool intermediateRequested, bool renderedDirect) const;
    // Both temporaries back to the pool (the camera is going away or failed).
    void ReleaseTemporaries();

private:
    static void Insert(dynamic_array<ImageFilter>& list, const ImageFilter& filter);
    // Back to the pool unless it is one of the two temporaries.
    void ReleaseUnlessTemporary(RenderTexture* texture);

    dynamic_array<ImageFilter> m_OpaqueFilters{kMemRenderer};
    dynamic_array<ImageFilter> m_FinalFilters{kMemRenderer};
    HeldRenderTexture m_FirstTemporary;
    HeldRenderTexture m_SecondTemporary;
    HeldRenderTexture m_LastTarget;
};

// The step after the opaque geometry (opaquePass) and at the end of the
// camera's render; destination is the camera's target texture.
void RenderImageFilters(RenderLoop& loop, RenderTexture* destination, bool opaquePass);
// Clears the once-per-process report of missing render-texture support (tests).
void ResetImageFilterSupportReport();
} // namespace Nuvra
