#pragma once
// ToolkitPanel: gathers the widgets below it (up to the next panel), keeps
// them sorted by depth, and at the end of every frame rebuilds what changed:
// each changed widget fills its geometry, and runs of consecutive widgets
// with one material and texture become draw calls for the draw backend,
// with render queues counted on from the panel's starting queue. A panel
// may clip its widgets to a soft-edged rectangle; hit tests use the same
// rectangle.
//
//   panel->set_Alpha(0.5f);          // every widget under it at half alpha
//   panel->clipping = static_cast<int32_t>(PanelClipping::SoftClip);
//   panel->baseClipRegion = Vector4(0, 0, 300, 200);
//   panel->IsVisible(worldPoint);

#include "Kits/Kite/KiteDrawCall.h"
#include "Kits/Kite/KiteList.h"
#include "Kits/Kite/ToolkitRect.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
class ToolkitWidget;

enum class PanelClipping : int32_t
{
    None = 0,
    SoftClip = 1,
};

enum class PanelRenderQueue : int32_t
{
    Automatic = 0, // on from the previous panel's last queue (3000 for the first)
    StartAt = 1,   // startingRenderQueue
};

class ToolkitPanel : public ToolkitRect
{
    VORPEX_CLASS(ToolkitPanel, ToolkitRect)
    static constexpr int32_t kFirstRenderQueue = 3000;
    // Below this final alpha nothing of the panel is visible.
    static constexpr float kVisibleAlpha = 0.001f;

    void ManagedConstructor() override;

    // Scene data may hold any number: NaN reads as 1, the rest within 0..1.
    float get_Alpha() override { return SanitizeAlpha(alpha); }
    void set_Alpha(float value) override;
    int32_t get_Depth() const { return depth; }
    void set_Depth(int32_t value);

    // The nearest panel above this one; null at the top.
    ToolkitPanel* get_ParentPanel();
    // The nearest panel on the object or above it.
    static ToolkitPanel* Find(NuvraEngine::Transform* transform);

    // The point is visible: the panel's final alpha is not below 0.001 and,
    // with clipping, the point lies inside the clip rectangle; then the same
    // for the panel above it.
    bool IsVisible(NuvraEngine::Vector3 worldPosition);
    bool get_HasClipping() const { return clipping != static_cast<int32_t>(PanelClipping::None); }

    void AddWidget(ToolkitWidget* widget);
    void RemoveWidget(ToolkitWidget* widget);
    int32_t get_WidgetCount() const { return widgets->get_Count(); }
    int32_t get_DrawCallCount() const { return drawCalls->get_Count(); }
    KiteDrawCall* GetDrawCall(int32_t index) { return (*drawCalls)[index]; }
    // Every widget is filled again and every draw call submitted again.
    void SetDirty();

    // The per-frame update of every panel, once a frame (the first panel's
    // late update does it): panels in depth order, then their render queues.
    void LateUpdate();
    static void UpdateAll();
    // Render queues in panel order, then every draw call that changed goes
    // to the draw backend.
    static void UpdateRenderQueues();
    // Widgets that changed fill again; draw calls rebuild when anything did.
    void UpdateSelf();
    // The live panels, in depth order (ties: oldest first).
    static KiteList<ToolkitPanel*>* get_List();
    static KiteList<ToolkitPanel*>* list;

    void OnEnable();
    void OnDisable();
    void OnDestroy();

    // Serialized, in this order.
    float alpha;
    int32_t depth;
    int32_t renderQueue;
    int32_t startingRenderQueue;
    int32_t clipping;
    NuvraEngine::Vector4 baseClipRegion; // centre x, y and size x, y in the panel's space
    NuvraEngine::Vector2 clipSoftness;

    // Run time.
    KiteList<ToolkitWidget*>* widgets;
    KiteList<KiteDrawCall*>* drawCalls;
    bool sortWidgets;
    bool rebuild;
    // Reused by every rebuild: the widgets of the draw call being built.
    KiteList<ToolkitWidget*>* runScratch;

private:
    void FillWidget(ToolkitWidget* widget, const NuvraEngine::Matrix4x4& worldToPanel);
    void RebuildDrawCalls();
    void SubmitDrawCalls(int32_t firstQueue);
    void ReleaseDrawCalls();
    Nuvra::KiteDrawState MakeState(KiteDrawCall* call);
    static void SortPanels();
};
// The name callers of the toolkit's operations also use for this class.
using KitePanel = ToolkitPanel;
} // namespace Kite
