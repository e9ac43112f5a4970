/*
 * Holds a widget's rectangle, colour and anchors and turns them into the corners and quads that a
 * panel draws. The rectangle is not stored: it follows from width, height and pivot around the
 * transform's position. Setters return early when nothing differs; size, pivot and colour changes
 * set the changed flag, and alpha changes also make cached final alphas stale. Enabling a widget
 * joins it to the nearest panel, and disabling or destroying takes it out. Update looks for a
 * panel if there is none, then applies the anchors, whose offsets are recorded again when the size
 * or rectangle is set directly.
 */
#include "Kits/Kite/ToolkitWidget.h"

#include "Kits/Kite/KiteDrawCall.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Kite
{
namespace
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// A missing or destroyed target leaves the side unanchored, even if the AnchorPoint itself exists.
bool HasTarget(AnchorPoint* anchor)
{
    return anchor != nullptr && IsLive(anchor->target);
}

// The target's left, bottom, right, top in the space of `space` (the
// widget's parent; world space without one). A target that is no widget is
// a point.
Vector4 TargetSides(NuvraEngine::Transform* target, NuvraEngine::Transform* space)
{
    System::ArrayOf<Vector3>* corners = nullptr;
    if (ToolkitWidget* widget = target->GetComponent<ToolkitWidget>(); widget != nullptr && IsLive(widget))
        corners = widget->get_WorldCorners();
    // Starting from infinities lets the first point set all four sides. A rotated target yields
    // the upright box around its corners in that space; a single point yields equal low and high
    // sides, so relative has no effect on it.
    Vector4 sides(INFINITY, INFINITY, -INFINITY, -INFINITY);
    const int32_t count = corners != nullptr ? 4 : 1;
    for (int32_t i = 0; i < count; ++i)
    {
        Vector3 point = corners != nullptr ? (*corners)[i] : target->get_position();
        if (space != nullptr)
            point = space->InverseTransformPoint(point);
        sides.x = std::fmin(sides.x, point.x);
        sides.y = std::fmin(sides.y, point.y);
        sides.z = std::fmax(sides.z, point.x);
        sides.w = std::fmax(sides.w, point.y);
    }
    return sides;
}

float Across(float low, float high, float relative)
{
    return low + (high - low) * relative;
}
} // namespace

AnchorPoint* AnchorPoint::New(NuvraEngine::Transform* target, float relative, int32_t absolute)
{
    AnchorPoint* anchor = Nuvra::Vorpex::New<AnchorPoint>();
    anchor->target = target;
    anchor->relative = relative;
    anchor->absolute = absolute;
    return anchor;
}

void ToolkitWidget::ManagedConstructor()
{
    ToolkitRect::ManagedConstructor();
    color = NuvraEngine::Color::get_white();
    pivot = static_cast<int32_t>(Pivot::Center);
    width = 100;
    height = 100;
    verts = KiteList<Vector3>::New();
    uvs = KiteList<Vector2>::New();
    cols = KiteList<NuvraEngine::Color32>::New();
    changed = true;
    // Sanitized alphas lie within 0..1, so this matches no real one.
    filledAlpha = -1.0f;
}

// Covers values that reached the fields without a setter, such as serialized ones; Awake runs it
// before the widget is enabled.
void ToolkitWidget::ClampDimensions()
{
    const int32_t minWidth = get_MinWidth(), minHeight = get_MinHeight();
    if (width < minWidth)
        width = minWidth;
    if (height < minHeight)
        height = minHeight;
    const float alpha = SanitizeAlpha(color.a);
    if (alpha != color.a || std::isnan(color.a))
    {
        color.a = alpha;
        InvalidateFinalAlphas();
    }
}

void ToolkitWidget::set_Width(int32_t value)
{
    SetDimensions(value, height);
}

void ToolkitWidget::set_Height(int32_t value)
{
    SetDimensions(width, value);
}

void ToolkitWidget::SetDimensions(int32_t newWidth, int32_t newHeight)
{
    const int32_t minWidth = get_MinWidth(), minHeight = get_MinHeight();
    newWidth = newWidth < minWidth ? minWidth : newWidth;
    newHeight = newHeight < minHeight ? minHeight : newHeight;
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    // The offsets must match the new size, or the next UpdateAnchors would put the sides back
    // where the old offsets say.
    if (get_IsAnchored())
        ResetAnchorOffsets();
    MarkChanged();
    if (autoResizeBoxCollider)
        ResizeCollider();
}

// The nine pivots run row by row from the top left. Index 0 gives (0, 1), 4 gives (0.5, 0.5) and
// 8, bottom right, gives (1, 0); anything outside 0..8 counts as centre.
NuvraEngine::Vector2 ToolkitWidget::PivotOffsetOf(Pivot value)
{
    const int32_t index = static_cast<int32_t>(value);
    if (index < 0 || index > 8)
        return Vector2(0.5f, 0.5f);
    const int32_t column = index % 3, row = index / 3;
    return Vector2(column * 0.5f, 1.0f - row * 0.5f);
}

void ToolkitWidget::set_Pivot(Pivot value)
{
    if (static_cast<int32_t>(value) == pivot)
        return;
    pivot = static_cast<int32_t>(value);
    MarkChanged();
    if (autoResizeBoxCollider)
        ResizeCollider();
}

void ToolkitWidget::set_Depth(int32_t value)
{
    if (value == depth)
        return;
    depth = value;
    if (panel != nullptr)
    {
        // Leaving and rejoining lets the panel place the widget by its new depth. The local copy
        // keeps the panel at hand, whatever removal does to the field.
        ToolkitPanel* owner = panel;
        owner->RemoveWidget(this);
        owner->AddWidget(this);
    }
}

int32_t ToolkitWidget::get_RaycastDepth()
{
    // Panel depth counts before widget depth: depth 5 on a panel of depth 2 gives 2005. This holds
    // while widget depths on the compared panels differ by less than 1000.
    return panel != nullptr && IsLive(panel) ? depth + 1000 * panel->get_Depth() : depth;
}

void ToolkitWidget::set_Color(NuvraEngine::Color value)
{
    if (value == color)
        return;
    const bool alphaChanged = value.a != color.a;
    color = value;
    color.a = SanitizeAlpha(value.a);
    if (alphaChanged)
        InvalidateFinalAlphas();
    MarkChanged();
}

void ToolkitWidget::set_Alpha(float value)
{
    // Sanitizing first makes 1.5 on an opaque widget no change at all.
    value = SanitizeAlpha(value);
    if (value == color.a)
        return;
    color.a = value;
    InvalidateFinalAlphas();
    MarkChanged();
}

void ToolkitWidget::MarkChanged()
{
    changed = true;
}

// Raises the panel's rebuild flag as well, which MarkChanged leaves alone; the work itself waits
// for the panel's next update.
void ToolkitWidget::RequestUpdate()
{
    changed = true;
    if (panel != nullptr)
        panel->rebuild = true;
}

void ToolkitWidget::Refresh()
{
    changed = true;
    if (panel != nullptr && IsLive(panel))
    {
        // Shows the change without waiting for the frame's late update. Geometry and draw calls
        // come first, because the queue pass then hands the changed draw calls to the backend.
        panel->UpdateSelf();
        ToolkitPanel::UpdateRenderQueues();
    }
}

void ToolkitWidget::MakePixelPerfect()
{
    NuvraEngine::Transform* transform = get_transform();
    const Vector3 position = transform->get_localPosition();
    transform->set_localPosition(Vector3(std::round(position.x), std::round(position.y), std::round(position.z)));
    transform->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    MarkChanged();
}

// Left, bottom, right, top relative to the transform. At 100 by 40 with a centred pivot this is
// (-50, -20, 50, 20).
NuvraEngine::Vector4 ToolkitWidget::get_DrawingDimensions()
{
    const Vector2 offset = get_PivotOffset();
    const float left = -offset.x * width, bottom = -offset.y * height;
    return Vector4(left, bottom, left + width, bottom + height);
}

System::ArrayOf<NuvraEngine::Vector3>* ToolkitWidget::get_LocalCorners()
{
    const Vector4 d = get_DrawingDimensions();
    // Order: bottom left, top left, top right, bottom right, as in AddQuad. The array is new on
    // each call, which lets get_WorldCorners overwrite it in place.
    auto* corners = Nuvra::Vorpex::NewArray<Vector3>(4);
    (*corners)[0] = Vector3(d.x, d.y, 0.0f);
    (*corners)[1] = Vector3(d.x, d.w, 0.0f);
    (*corners)[2] = Vector3(d.z, d.w, 0.0f);
    (*corners)[3] = Vector3(d.z, d.y, 0.0f);
    return corners;
}

System::ArrayOf<NuvraEngine::Vector3>* ToolkitWidget::get_WorldCorners()
{
    System::ArrayOf<Vector3>* corners = get_LocalCorners();
    NuvraEngine::Transform* transform = get_CachedTransform();
    for (int32_t i = 0; i < 4; ++i)
        (*corners)[i] = transform->TransformPoint((*corners)[i]);
    return corners;
}

void ToolkitWidget::SetRect(float x, float y, float newWidth, float newHeight)
{
    const Vector2 offset = get_PivotOffset();
    NuvraEngine::Transform* transform = get_CachedTransform();
    const Vector3 position = transform->get_localPosition();
    const int32_t roundedWidth = static_cast<int32_t>(std::lround(newWidth));
    const int32_t roundedHeight = static_cast<int32_t>(std::lround(newHeight));
    // x and y are the lower left corner in the parent's space, so the pivot's share of the size is
    // added: x 10 and width 100 with a centred pivot put the transform at 60.
    transform->set_localPosition(Vector3(x + offset.x * newWidth, y + offset.y * newHeight, position.z));
    SetDimensions(roundedWidth, roundedHeight);
    // SetDimensions returns early when the size is unchanged, yet the move alone already makes the
    // anchor offsets stale.
    if (get_IsAnchored())
        ResetAnchorOffsets();
}

void ToolkitWidget::OnFill(KiteList<NuvraEngine::Vector3>*, KiteList<NuvraEngine::Vector2>*,
                           KiteList<NuvraEngine::Color32>*)
{
    // A bare widget has a rectangle but draws nothing.
}

void ToolkitWidget::AddQuad(KiteList<NuvraEngine::Vector3>* verts, KiteList<NuvraEngine::Vector2>* uvs,
                            KiteList<NuvraEngine::Color32>* cols, NuvraEngine::Vector4 rect, NuvraEngine::Vector4 uvRect,
                            NuvraEngine::Color32 colour)
{
    // All three lists grow by the same four entries, since a vertex is one index across them. The
    // uv corners follow the same order as the positions.
    Vector3* positions = verts->Extend(4);
    positions[0] = Vector3(rect.x, rect.y, 0.0f);
    positions[1] = Vector3(rect.x, rect.w, 0.0f);
    positions[2] = Vector3(rect.z, rect.w, 0.0f);
    positions[3] = Vector3(rect.z, rect.y, 0.0f);
    Vector2* coordinates = uvs->Extend(4);
    coordinates[0] = Vector2(uvRect.x, uvRect.y);
    coordinates[1] = Vector2(uvRect.x, uvRect.w);
    coordinates[2] = Vector2(uvRect.z, uvRect.w);
    coordinates[3] = Vector2(uvRect.z, uvRect.y);
    NuvraEngine::Color32* colours = cols->Extend(4);
    for (int32_t i = 0; i < 4; ++i)
        colours[i] = colour;
}

NuvraEngine::Color32 ToolkitWidget::get_DrawColor()
{
    NuvraEngine::Color drawn = color;
    // The final alpha already includes the widget's own, so it replaces that value; multiplying
    // would apply it twice.
    drawn.a = get_FinalAlpha();
    return NuvraEngine::Color32(drawn);
}

bool ToolkitWidget::get_IsVisible()
{
    return panel != nullptr && IsLive(panel) && get_FinalAlpha() >= ToolkitPanel::kVisibleAlpha;
}

// Checks the panels' clipping and alpha, then the optional hitCheck, which can only veto. Whether
// the point lies in the widget's own rectangle is not tested here.
bool ToolkitWidget::IsHitBy(NuvraEngine::Vector3 worldPosition)
{
    if (panel == nullptr || !IsLive(panel) || !panel->IsVisible(worldPosition))
        return false;
    return hitCheck == nullptr || hitCheck->Invoke(worldPosition);
}

ToolkitPanel* ToolkitWidget::CreatePanel()
{
    // A disabled or inactive widget does not join a panel here, and one that has a panel keeps it.
    // The result is null when no panel is found.
    if (panel == nullptr && get_isActiveAndEnabled())
    {
        if (ToolkitPanel* found = ToolkitPanel::Find(get_transform()))
            found->AddWidget(this);
    }
    return panel;
}

void ToolkitWidget::ParentHasChanged()
{
    ToolkitRect::ParentHasChanged();
    // A move under the same panel keeps the registration; only a different nearest panel, or none,
    // makes the widget leave and search again. A widget without a panel waits for Update.
    if (panel != nullptr && ToolkitPanel::Find(get_CachedTransform()) != panel)
    {
        RemoveFromPanel();
        CreatePanel();
    }
}

void ToolkitWidget::RemoveFromPanel()
{
    if (panel != nullptr)
        panel->RemoveWidget(this);
    panel = nullptr;
    drawCall = nullptr;
}

int32_t ToolkitWidget::get_RenderQueue()
{
    return drawCall != nullptr ? drawCall->renderQueue : 0;
}

bool ToolkitWidget::get_IsAnchored()
{
    return HasTarget(leftAnchor) || HasTarget(rightAnchor) || HasTarget(bottomAnchor) || HasTarget(topAnchor);
}

void ToolkitWidget::UpdateAnchors()
{
    NuvraEngine::Transform* transform = get_CachedTransform();
    NuvraEngine::Transform* parent = transform->get_parent();
    Vector3 position = transform->get_localPosition();
    const Vector2 offset = get_PivotOffset();
    int32_t newWidth = width, newHeight = height;
    const Vector4 d = get_DrawingDimensions();
    // Each axis: a side follows its target; with one side anchored the
    // size stays and the other side follows.
    auto place = [parent](AnchorPoint* low, AnchorPoint* high, bool horizontal, float& at, float localLow,
                          float localHigh, float pivot, int32_t& size) {
        if (!HasTarget(low) && !HasTarget(high))
            return;
        auto sideOf = [&](AnchorPoint* anchor) {
            const Vector4 sides = TargetSides(anchor->target, parent);
            return horizontal ? Across(sides.x, sides.z, anchor->relative) + anchor->absolute
                              : Across(sides.y, sides.w, anchor->relative) + anchor->absolute;
        };
        // Example on x: the left side at relative 0 and absolute 10 from a target whose left is
        // -100 gives lowSide -90. With size 50 and no right anchor highSide is -40, and a centred
        // pivot puts the position at -65.
        float lowSide = at + localLow, highSide = at + localHigh;
        if (HasTarget(low))
            lowSide = sideOf(low);
        if (HasTarget(high))
            highSide = sideOf(high);
        // The free side is derived from size only after the anchored side is known. If neither
        // condition holds, both sides are anchored and size comes from the gap between them.
        if (!HasTarget(high))
            highSide = lowSide + size;
        if (!HasTarget(low))
            lowSide = highSide - size;
        size = static_cast<int32_t>(std::lround(highSide - lowSide));
        at = lowSide + pivot * (highSide - lowSide);
    };
    place(leftAnchor, rightAnchor, true, position.x, d.x, d.z, offset.x, newWidth);
    place(bottomAnchor, topAnchor, false, position.y, d.y, d.w, offset.y, newHeight);
    if (position != transform->get_localPosition())
        transform->set_localPosition(position);
    const int32_t minWidth = get_MinWidth(), minHeight = get_MinHeight();
    newWidth = newWidth < minWidth ? minWidth : newWidth;
    newHeight = newHeight < minHeight ? minHeight : newHeight;
    if (newWidth != width || newHeight != height)
    {
        // The fields are set directly: SetDimensions would record the offsets anew and so rewrite
        // the anchors this layout has just followed.
        width = newWidth;
        height = newHeight;
        MarkChanged();
        if (autoResizeBoxCollider)
            ResizeCollider();
    }
}

// The inverse of UpdateAnchors: each offset becomes the distance from the target's reference
// position to the side as it now stands. A left side at -90 against a reference of -100 stores 10.
// Offsets are whole units, so a fraction is rounded.
void ToolkitWidget::ResetAnchorOffsets()
{
    NuvraEngine::Transform* transform = get_CachedTransform();
    NuvraEngine::Transform* parent = transform->get_parent();
    const Vector3 position = transform->get_localPosition();
    const Vector4 d = get_DrawingDimensions();
    const float left = position.x + d.x, right = position.x + d.z;
    const float bottom = position.y + d.y, top = position.y + d.w;
    auto reset = [parent](AnchorPoint* anchor, float side, bool horizontal) {
        if (!HasTarget(anchor))
            return;
        const Vector4 sides = TargetSides(anchor->target, parent);
        const float at = horizontal ? Across(sides.x, sides.z, anchor->relative) : Across(sides.y, sides.w, anchor->relative);
        anchor->absolute = static_cast<int32_t>(std::lround(side - at));
    };
    reset(leftAnchor, left, true);
    reset(rightAnchor, right, true);
    reset(bottomAnchor, bottom, false);
    reset(topAnchor, top, false);
}

void ToolkitWidget::ResizeCollider()
{
    NuvraEngine::BoxCollider* box = GetComponent<NuvraEngine::BoxCollider>();
    if (box == nullptr || !IsLive(box))
        return;
    const Vector4 d = get_DrawingDimensions();
    // The pivot need not be the middle: at width 100 with a left pivot the rectangle runs from 0
    // to 100 and the box centre lies at 50.
    box->set_center(Vector3((d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0.0f));
    box->set_size(Vector3(d.z - d.x, d.w - d.y, 0.0f));
}

void ToolkitWidget::Awake()
{
    ClampDimensions();
}

void ToolkitWidget::OnEnable()
{
    ToolkitRect::OnEnable();
    // Set before joining, so the panel meets the widget as one to fill.
    changed = true;
    CreatePanel();
}

void ToolkitWidget::OnDisable()
{
    RemoveFromPanel();
    ToolkitRect::OnDisable();
}

void ToolkitWidget::OnDestroy()
{
    RemoveFromPanel();
}

void ToolkitWidget::Update()
{
    // Retries each frame, for a panel that appeared after this widget was enabled.
    if (panel == nullptr)
        CreatePanel();
    if (get_IsAnchored())
        UpdateAnchors();
}

void OnPostFillCallback::Invoke(ToolkitWidget* widget, int32_t bufferOffset, KiteList<NuvraEngine::Vector3>* vertices,
                                KiteList<NuvraEngine::Vector2>* uvList, KiteList<NuvraEngine::Color32>* colors)
{
    // DynamicInvoke takes the address of each argument, in parameter order. The addresses are of
    // this call's own parameters and hold only until it returns.
    void* arguments[] = {&widget, &bufferOffset, &vertices, &uvList, &colors};
    DynamicInvoke(arguments);
}

bool HitCheck::Invoke(NuvraEngine::Vector3 worldPosition)
{
    void* arguments[] = {&worldPosition};
    System::Object* result = DynamicInvoke(arguments);
    // A null result counts as no hit; otherwise the boxed bool decides.
    return result != nullptr && *static_cast<bool*>(Nuvra::ScriptingObjectUnbox(result));
}
} // namespace Kite

// In the registrations below, ToolkitWidget's fields marked not serialized, such as panel, the
// geometry lists and changed, are run-time state that the constructor and OnEnable set up again.
VORPEX_BEGIN_CLASS(Kite::OnPostFillCallback, "Kite", "OnPostFillCallback", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::HitCheck, "Kite", "HitCheck", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::AnchorPoint, "Kite", "AnchorPoint", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(relative, kFieldPublic)
    VORPEX_FIELD(absolute, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Kite::ToolkitWidget, "Kite", "ToolkitWidget", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(color, kFieldPublic)
    VORPEX_FIELD(pivot, kFieldPublic)
    VORPEX_FIELD(width, kFieldPublic)
    VORPEX_FIELD(height, kFieldPublic)
    VORPEX_FIELD(depth, kFieldPublic)
    VORPEX_FIELD(leftAnchor, kFieldPublic)
    VORPEX_FIELD(rightAnchor, kFieldPublic)
    VORPEX_FIELD(bottomAnchor, kFieldPublic)
    VORPEX_FIELD(topAnchor, kFieldPublic)
    VORPEX_FIELD(autoResizeBoxCollider, kFieldPublic)
    VORPEX_FIELD(onPostFill, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(hitCheck, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(panel, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(drawCall, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(verts, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(uvs, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(cols, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(changed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pendingCopy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(filledAlpha, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(filledToPanel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(get_Width)
    VORPEX_METHOD(set_Width)
    VORPEX_METHOD(get_Height)
    VORPEX_METHOD(set_Height)
    VORPEX_METHOD(get_Depth)
    VORPEX_METHOD(set_Depth)
    VORPEX_METHOD(get_Pivot)
    VORPEX_METHOD(set_Pivot)
    VORPEX_METHOD(get_Color)
    VORPEX_METHOD(set_Color)
    VORPEX_METHOD(MarkChanged)
    VORPEX_METHOD(RequestUpdate)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(UpdateAnchors)
    VORPEX_METHOD(ResizeCollider)
    VORPEX_METHOD(CreatePanel)
    VORPEX_METHOD(RemoveFromPanel)
VORPEX_END_CLASS()
