#pragma once
// ToolkitWidget: a rectangle of the UI with a size, a pivot, a depth, a
// colour and four anchors, that fills its own geometry (vertices, UVs and
// colours, in its local space) when it has changed. Every widget belongs to
// the nearest panel above it, which gathers the widgets by depth and draws
// them; derived widgets (sprites, labels) override OnFill and may name
// their material and texture.
//
//   widget->set_Width(200);          // re-anchors; the panel rebuilds it at its next update
//   widget->set_Pivot(Pivot::TopLeft);
//   widget->set_Depth(5);            // re-sorted in its panel
//   widget->Refresh();               // rebuilt now

#include "Kits/Kite/KiteDelegates.h"
#include "Kits/Kite/KiteList.h"
#include "Kits/Kite/ToolkitRect.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Kite
{
class ToolkitPanel;
class KiteDrawCall;

// Top row first, left to right.
enum class Pivot : int32_t
{
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};
VORPEX_ENUM(Pivot, "Kite", "Pivot", NuvraEngine::kGameScriptImageName)
VORPEX_MANAGED_NAME(Pivot, "Kite.Pivot")

// One side of a widget tied to a target: the side lies at the relative
// position across the target (0 its left or bottom, 1 its right or top)
// plus absolute units, in the widget's parent space.
class AnchorPoint : public System::Object
{
    VORPEX_CLASS(AnchorPoint, System::Object)
    static AnchorPoint* New(NuvraEngine::Transform* target, float relative, int32_t absolute);

    NuvraEngine::Transform* target;
    float relative;
    int32_t absolute;
};

class ToolkitWidget : public ToolkitRect
{
    VORPEX_CLASS(ToolkitWidget, ToolkitRect)
    static constexpr int32_t kMinimumSize = 2;

    void ManagedConstructor() override;

    int32_t get_Width() const { return width; }
    void set_Width(int32_t value);
    int32_t get_Height() const { return height; }
    void set_Height(int32_t value);
    void SetDimensions(int32_t newWidth, int32_t newHeight);
    virtual int32_t get_MinWidth() { return kMinimumSize; }
    virtual int32_t get_MinHeight() { return kMinimumSize; }

    Pivot get_Pivot() const { return static_cast<Pivot>(pivot); }
    void set_Pivot(Pivot value);
    // Where the pivot lies across the rectangle: x 0 left .. 1 right, y 0 bottom .. 1 top.
    NuvraEngine::Vector2 get_PivotOffset() const { return PivotOffsetOf(get_Pivot()); }
    static NuvraEngine::Vector2 PivotOffsetOf(Pivot value);

    int32_t get_Depth() const { return depth; }
    void set_Depth(int32_t value);
    // depth + 1000 x the panel's depth (the depth alone without a panel).
    int32_t get_RaycastDepth();

    NuvraEngine::Color get_Color() const { return color; }
    void set_Color(NuvraEngine::Color value);
    float get_Alpha() override { return color.a; }
    void set_Alpha(float value) override;

    bool get_HasChanged() const { return changed; }
    // Geometry is stale: the panel rebuilds it at its next update.
    void MarkChanged();
    // As MarkChanged, and the panel rebuilds its draw calls at its next
    // update even when nothing else there changed.
    void RequestUpdate();
    // Rebuilt now: the widget's geometry and its panel's draw calls.
    void Refresh();

    // The rectangle in local space: left, bottom, right, top.
    virtual NuvraEngine::Vector4 get_DrawingDimensions();
    // Corners in local and world space: bottom left, top left, top right, bottom right.
    System::ArrayOf<NuvraEngine::Vector3>* get_LocalCorners();
    System::ArrayOf<NuvraEngine::Vector3>* get_WorldCorners();
    // Moves and sizes the widget so its rectangle is x, y (bottom left) by
    // width, height in its parent's space.
    void SetRect(float x, float y, float newWidth, float newHeight);

    // What the widget is drawn with; null: the toolkit's own material, and white.
    virtual NuvraEngine::Object* get_material() { return nullptr; }
    virtual NuvraEngine::Object* get_mainTexture() { return nullptr; }
    // Appends the widget's quads (four vertices each) in its local space.
    virtual void OnFill(KiteList<NuvraEngine::Vector3>* verts, KiteList<NuvraEngine::Vector2>* uvs,
                        KiteList<NuvraEngine::Color32>* cols);
    // A widget whose fill calls the post-fill callback itself (with the
    // start of its own range); the panel then leaves it out.
    virtual bool get_CallsPostFill() { return false; }
    // Appends one quad: corners bottom left, top left, top right, bottom
    // right of rect (left, bottom, right, top), the same corners of uvRect,
    // all in one colour.
    static void AddQuad(KiteList<NuvraEngine::Vector3>* verts, KiteList<NuvraEngine::Vector2>* uvs,
                        KiteList<NuvraEngine::Color32>* cols, NuvraEngine::Vector4 rect, NuvraEngine::Vector4 uvRect,
                        NuvraEngine::Color32 colour);
    // The colour every vertex gets: the widget's colour with the final alpha.
    NuvraEngine::Color32 get_DrawColor();

    // The panel draws it (it has a panel and is not fully transparent).
    bool get_IsVisible();
    // A world point hits it: inside its panel's visible area and, with a
    // hit check, accepted by it.
    bool IsHitBy(NuvraEngine::Vector3 worldPosition);

    ToolkitPanel* get_Panel() const { return panel; }
    // After a move to another parent: the final alpha is recomputed and the
    // widget joins the panel now nearest to it.
    void ParentHasChanged() override;
    // Joins the nearest panel above it (once enabled); answers it.
    ToolkitPanel* CreatePanel();
    void RemoveFromPanel();
    // The render queue of the draw call it is drawn in; 0 when none.
    int32_t get_RenderQueue();

    bool get_IsAnchored();
    // Places the widget by its anchors now.
    void UpdateAnchors();
    // Moves the anchors' offsets so they hold the widget as it is now.
    void ResetAnchorOffsets();
    // A box collider on the widget takes its rectangle (depth as thickness 0).
    void ResizeCollider();

    // Whole-unit position and unit scale, so the widget's texels meet the
    // screen's pixels; widgets with a natural size take it as well.
    virtual void MakePixelPerfect();

    // Sizes from outside data, negative or tiny, become the minimum.
    void ClampDimensions();

    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void Update();

    // Serialized, in this order.
    NuvraEngine::Color color;
    int32_t pivot;
    int32_t width;
    int32_t height;
    int32_t depth;
    AnchorPoint* leftAnchor;
    AnchorPoint* rightAnchor;
    AnchorPoint* bottomAnchor;
    AnchorPoint* topAnchor;
    bool autoResizeBoxCollider;

    // Run time.
    OnPostFillCallback* onPostFill;
    HitCheck* hitCheck;
    ToolkitPanel* panel;
    KiteDrawCall* drawCall;
    KiteList<NuvraEngine::Vector3>* verts;
    KiteList<NuvraEngine::Vector2>* uvs;
    KiteList<NuvraEngine::Color32>* cols;
    bool changed;
    // Filled since its draw call last copied it.
    bool pendingCopy;
    // What the last fill used, so the panel can tell when it went stale.
    float filledAlpha;
    NuvraEngine::Matrix4x4 filledToPanel;
};
// The name callers of the toolkit's operations also use for this class.
using KiteWidget = ToolkitWidget;
} // namespace Kite
