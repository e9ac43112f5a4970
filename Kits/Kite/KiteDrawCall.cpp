/*
 * Carries one batch of widget geometry to the draw backend and tracks what was sent. Submit sends
 * vertices and state together, UpdateState sends state alone, and Release gives the backend's draw
 * call up while the lists stay for another Submit. The handle, submitted and geometryChanged must
 * change together.
 */
#include "Kits/Kite/KiteDrawCall.h"

#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Kite
{
KiteDrawCall* KiteDrawCall::New(ToolkitPanel* panel)
{
    KiteDrawCall* call = Nuvra::Vorpex::New<KiteDrawCall>();
    call->panel = panel;
    call->widgets = KiteList<ToolkitWidget*>::New();
    call->verts = KiteList<NuvraEngine::Vector3>::New();
    call->uvs = KiteList<NuvraEngine::Vector2>::New();
    call->cols = KiteList<NuvraEngine::Color32>::New();
    // Starts true because the backend has seen none of this geometry yet.
    call->geometryChanged = true;
    return call;
}

void KiteDrawCall::Submit(const Nuvra::KiteDrawState& newState)
{
    // The lists are contiguous plain numbers: Vector3 is three floats,
    // Vector2 two, Color32 four bytes. The backend copies them before it
    // returns, so nothing keeps pointing into the managed heap.
    static_assert(sizeof(NuvraEngine::Vector3) == 3 * sizeof(float));
    static_assert(sizeof(NuvraEngine::Vector2) == 2 * sizeof(float));
    static_assert(sizeof(NuvraEngine::Color32) == 4);
    Nuvra::KiteDrawGeometry geometry;
    geometry.positions = reinterpret_cast<const float*>(verts->GetData());
    geometry.uvs = reinterpret_cast<const float*>(uvs->GetData());
    geometry.colors = reinterpret_cast<const uint8_t*>(cols->GetData());
    // One count serves all three arrays, so uvs and cols must hold at least as many entries as
    // verts.
    geometry.vertexCount = verts->get_Count();
    // The current handle goes in and the answer replaces it, so the backend may return a different
    // one.
    handle = Nuvra::GetKiteDrawBackend().Submit(handle, geometry, newState);
    state = newState;
    submitted = true;
    geometryChanged = false;
}

// geometryChanged is left as it is: pending vertices still need a Submit.
void KiteDrawCall::UpdateState(const Nuvra::KiteDrawState& newState)
{
    if (submitted && newState == state)
        return;
    Nuvra::GetKiteDrawBackend().UpdateState(handle, newState);
    state = newState;
}

void KiteDrawCall::Release()
{
    if (submitted)
        Nuvra::GetKiteDrawBackend().Release(handle);
    handle = 0;
    submitted = false;
    // The backend's copy is gone, so even unchanged lists count as unsent.
    geometryChanged = true;
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::KiteDrawCall, "Kite", "KiteDrawCall", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(panel, kFieldPublic)
    VORPEX_FIELD(material, kFieldPublic)
    VORPEX_FIELD(texture, kFieldPublic)
    VORPEX_FIELD(widgets, kFieldPublic)
    VORPEX_FIELD(verts, kFieldPublic)
    VORPEX_FIELD(uvs, kFieldPublic)
    VORPEX_FIELD(cols, kFieldPublic)
    VORPEX_FIELD(renderQueue, kFieldPublic)
    VORPEX_FIELD(handle, kFieldPrivate)
    VORPEX_FIELD(submitted, kFieldPrivate)
    VORPEX_FIELD(geometryChanged, kFieldPrivate)
VORPEX_END_CLASS()
