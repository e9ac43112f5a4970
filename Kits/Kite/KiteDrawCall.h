#pragma once
// KiteDrawCall: consecutive widgets of one panel that share a material and
// a texture, their geometry gathered into one list in the panel's space.
// The draw backend gets a copy of it; the handle names what the backend
// made of it.

#include "Kits/Kite/KiteList.h"
#include "Kits/Kite/Render/KiteDrawBackend.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Object.h"

#include <cstdint>

namespace Kite
{
class ToolkitPanel;
class ToolkitWidget;

class KiteDrawCall : public System::Object
{
    VORPEX_CLASS(KiteDrawCall, System::Object)
    // 16-bit indices reach 65536 vertices; quads never straddle the limit.
    static constexpr int32_t kMaxVertices = 65532;

    static KiteDrawCall* New(ToolkitPanel* panel);

    int32_t get_RenderQueue() const { return renderQueue; }
    int32_t get_VertexCount() const { return verts->get_Count(); }
    // Hands the geometry to the backend (a new draw call the first time).
    void Submit(const Nuvra::KiteDrawState& state);
    // Same geometry, new state; only when the state differs.
    void UpdateState(const Nuvra::KiteDrawState& state);
    void Release();

    ToolkitPanel* panel;
    NuvraEngine::Object* material;
    NuvraEngine::Object* texture;
    KiteList<ToolkitWidget*>* widgets;
    KiteList<NuvraEngine::Vector3>* verts;
    KiteList<NuvraEngine::Vector2>* uvs;
    KiteList<NuvraEngine::Color32>* cols;
    int32_t renderQueue;
    int32_t handle;
    bool submitted;
    // The geometry changed since the backend last got it.
    bool geometryChanged;
    // What the backend last got (plain numbers, no managed references).
    Nuvra::KiteDrawState state;
};
} // namespace Kite
