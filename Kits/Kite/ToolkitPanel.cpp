/*
 * Turns widgets into draw calls and submits them in depth order. The first panel to reach
 * LateUpdate in a frame updates them all: widgets whose content, alpha or place changed are
 * refilled, runs are regrouped where needed, and only then are render queues numbered and calls
 * submitted. The panels share one static list, sorted by depth. Each widget points back to its
 * panel and its draw call, and adding, removing and disabling must keep those pointers in step
 * with the lists. Flags pass the work along: changed asks for a refill, pendingCopy for a copy
 * into a call, geometryChanged for a submit.
 */
#include "Kits/Kite/ToolkitPanel.h"

#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <vector>

namespace Kite
{
namespace
{
using NuvraEngine::Matrix4x4;
using NuvraEngine::Vector3;

// The frame whose panels were updated; the first panel's late update of a
// frame updates them all.
int32_t s_UpdatedFrame = -1;

bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// Reads sixteen floats in a row from m00, so it depends on Matrix4x4 storing them side by side.
// The comparison is exact: the slightest move counts, and a NaN element never equals itself, so a
// widget with one is refilled on each update.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b)
{
    const float* x = &a.m00;
    const float* y = &b.m00;
    for (int i = 0; i < 16; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

// Null and dead objects both give 0, so two widgets without a texture count as sharing one when
// runs are compared.
int32_t InstanceIDOf(NuvraEngine::Object* object)
{
    return object != nullptr && IsLive(object) ? object->GetInstanceID() : 0;
}

// A run of quads of one widget inside a draw call being built.
struct Piece
{
    // Counted in the widget's own vertex list, not in the draw call's; 0 marks the widget's first
    // piece.
    int32_t firstVertex;
    int32_t vertexCount;
};
} // namespace

KiteList<ToolkitPanel*>* ToolkitPanel::list;

// The two lists are made here because the other methods use them without a null test.
void ToolkitPanel::ManagedConstructor()
{
    ToolkitRect::ManagedConstructor();
    alpha = 1.0f;
    startingRenderQueue = kFirstRenderQueue;
    widgets = KiteList<ToolkitWidget*>::New();
    drawCalls = KiteList<KiteDrawCall*>::New();
}

KiteList<ToolkitPanel*>* ToolkitPanel::get_List()
{
    if (list == nullptr)
        list = KiteList<ToolkitPanel*>::New();
    return list;
}

void ToolkitPanel::set_Alpha(float value)
{
    value = SanitizeAlpha(value);
    if (value == alpha)
        return;
    alpha = value;
    InvalidateFinalAlphas();
}

void ToolkitPanel::set_Depth(int32_t value)
{
    if (value == depth)
        return;
    depth = value;
    SortPanels();
}

// The search starts at the parent so that the panel cannot find itself, which would keep the loop
// in IsVisible from ending.
ToolkitPanel* ToolkitPanel::get_ParentPanel()
{
    NuvraEngine::Transform* parent = get_CachedTransform()->get_parent();
    return parent != nullptr ? KiteTools::FindInParents<ToolkitPanel>(parent) : nullptr;
}

ToolkitPanel* ToolkitPanel::Find(NuvraEngine::Transform* transform)
{
    return KiteTools::FindInParents<ToolkitPanel>(transform);
}

bool ToolkitPanel::IsVisible(NuvraEngine::Vector3 worldPosition)
{
    for (ToolkitPanel* panel = this; panel != nullptr; panel = panel->get_ParentPanel())
    {
        if (panel->get_FinalAlpha() < kVisibleAlpha)
            return false;
        // Only the region test is skipped; the alpha of the panels further up still counts.
        if (!panel->get_HasClipping())
            continue;
        const Vector3 local = panel->get_CachedTransform()->InverseTransformPoint(worldPosition);
        const NuvraEngine::Vector4 region = panel->baseClipRegion;
        // The region holds its centre in x and y and its full size in z and w. With x 10 and z
        // 100, local x from -40 to 60 passes, edges included. The point is converted anew for each
        // panel, as each region is in its own panel's space.
        if (std::fabs(local.x - region.x) > region.z * 0.5f || std::fabs(local.y - region.y) > region.w * 0.5f)
            return false;
    }
    return true;
}

void ToolkitPanel::AddWidget(ToolkitWidget* widget)
{
    if (widget == nullptr || widget->panel == this)
        return;
    // Leaving the old panel first keeps the widget out of two lists at once and makes that panel
    // rebuild without it.
    if (widget->panel != nullptr)
        widget->panel->RemoveWidget(widget);
    widgets->Add(widget);
    widget->panel = this;
    widget->drawCall = nullptr;
    widget->changed = true;
    // Its final alpha may now come through another chain of rects.
    InvalidateFinalAlphas();
    sortWidgets = true;
    rebuild = true;
}

// A widget that is not in this list is left untouched, so a late call cannot clear the pointer to
// a panel it has joined since.
void ToolkitPanel::RemoveWidget(ToolkitWidget* widget)
{
    if (widget == nullptr || !widgets->Remove(widget))
        return;
    widget->panel = nullptr;
    widget->drawCall = nullptr;
    rebuild = true;
}

void ToolkitPanel::SetDirty()
{
    for (int32_t i = 0; i < widgets->get_Count(); ++i)
        (*widgets)[i]->changed = true;
    for (int32_t i = 0; i < drawCalls->get_Count(); ++i)
        (*drawCalls)[i]->geometryChanged = true;
    rebuild = true;
}

// Compares instead of subtracting, since the difference of depths such as 2147483647 and -1 would
// overflow.
void ToolkitPanel::SortPanels()
{
    get_List()->Sort([](ToolkitPanel* a, ToolkitPanel* b) { return a->depth < b->depth ? -1 : (a->depth > b->depth ? 1 : 0); });
}

void ToolkitPanel::OnEnable()
{
    ToolkitRect::OnEnable();
    KiteList<ToolkitPanel*>* panels = get_List();
    if (!panels->Contains(this))
        panels->Add(this);
    SortPanels();
    // Widgets below that now have this panel as their nearest (it may have
    // been enabled after them) move over to it.
    System::ArrayOf<ToolkitWidget*>* below = get_transform()->GetComponentsInChildren<ToolkitWidget>(false);
    for (int32_t i = 0; below != nullptr && i < below->GetLength(); ++i)
    {
        ToolkitWidget* widget = (*below)[i];
        // The nearest panel must be this one, so widgets below a nested panel stay with that
        // panel.
        if (widget->panel != this && widget->get_isActiveAndEnabled() && Find(widget->get_transform()) == this)
            AddWidget(widget);
    }
    rebuild = true;
}

// Clears the widgets' pointers directly, because RemoveWidget would shrink the list during the
// loop. With a null panel the widgets can be added elsewhere without this panel being asked to
// give them up.
void ToolkitPanel::OnDisable()
{
    ReleaseDrawCalls();
    for (int32_t i = 0; i < widgets->get_Count(); ++i)
    {
        (*widgets)[i]->panel = nullptr;
        (*widgets)[i]->drawCall = nullptr;
    }
    widgets->Clear();
    get_List()->Remove(this);
    ToolkitRect::OnDisable();
}

void ToolkitPanel::OnDestroy()
{
    ReleaseDrawCalls();
    get_List()->Remove(this);
}

void ToolkitPanel::ReleaseDrawCalls()
{
    for (int32_t i = 0; i < drawCalls->get_Count(); ++i)
        (*drawCalls)[i]->Release();
    drawCalls->Clear();
}

void ToolkitPanel::LateUpdate()
{
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    if (frame == s_UpdatedFrame)
        return;
    // Stored before the work, so the other panels' LateUpdate calls in this frame return at once.
    // Whatever changes after this waits for the next frame.
    s_UpdatedFrame = frame;
    UpdateAll();
}

// Sorts again because depth is a public field that can be written without set_Depth. Every panel
// finishes UpdateSelf before the queues are numbered, since a panel's call count decides where the
// next one begins.
void ToolkitPanel::UpdateAll()
{
    SortPanels();
    KiteList<ToolkitPanel*>* panels = get_List();
    for (int32_t i = 0; i < panels->get_Count(); ++i)
        (*panels)[i]->UpdateSelf();
    UpdateRenderQueues();
}

// Gives each draw call its own queue number. If a panel starts at 3000 with 3 calls, it takes 3000
// to 3002 and the next starts at 3003. A StartAt panel also moves the count: one at 4000 with 2
// calls sends the following automatic panel to 4002.
void ToolkitPanel::UpdateRenderQueues()
{
    KiteList<ToolkitPanel*>* panels = get_List();
    int32_t next = kFirstRenderQueue;
    for (int32_t i = 0; i < panels->get_Count(); ++i)
    {
        ToolkitPanel* panel = (*panels)[i];
        const int32_t start =
            panel->renderQueue == static_cast<int32_t>(PanelRenderQueue::StartAt) ? panel->startingRenderQueue : next;
        panel->SubmitDrawCalls(start);
        next = start + panel->drawCalls->get_Count();
    }
}

void ToolkitPanel::UpdateSelf()
{
    // Widgets destroyed without being told leave quietly.
    for (int32_t i = widgets->get_Count() - 1; i >= 0; --i)
    {
        // Going from the end keeps the indices still to be visited valid after RemoveAt.
        if (!IsLive((*widgets)[i]))
        {
            widgets->RemoveAt(i);
            rebuild = true;
        }
    }
    if (sortWidgets)
    {
        widgets->Sort([](ToolkitWidget* a, ToolkitWidget* b) { return a->depth < b->depth ? -1 : (a->depth > b->depth ? 1 : 0); });
        sortWidgets = false;
        rebuild = true;
    }
    const Matrix4x4 worldToPanel = get_CachedTransform()->get_worldToLocalMatrix();
    bool anyFilled = false;
    for (int32_t i = 0; i < widgets->get_Count(); ++i)
    {
        ToolkitWidget* widget = (*widgets)[i];
        // Takes widget space through world space into panel space. Moving the panel together with
        // its widgets leaves this product unchanged apart from rounding, while moving a widget
        // alone changes it and causes a refill.
        const Matrix4x4 toPanel = worldToPanel * widget->get_CachedTransform()->get_localToWorldMatrix();
        if (widget->changed || widget->get_FinalAlpha() != widget->filledAlpha || !SameMatrix(toPanel, widget->filledToPanel))
        {
            // RebuildDrawCalls transforms the vertices with this stored matrix; FillWidget itself
            // does not use the one it is passed.
            widget->filledToPanel = toPanel;
            FillWidget(widget, toPanel);
            anyFilled = true;
        }
    }
    if (anyFilled || rebuild)
        RebuildDrawCalls();
    rebuild = false;
}

void ToolkitPanel::FillWidget(ToolkitWidget* widget, const NuvraEngine::Matrix4x4&)
{
    // Sizes and alphas that came from outside data are made sane before any
    // geometry depends on them.
    widget->ClampDimensions();
    widget->verts->Clear();
    widget->uvs->Clear();
    widget->cols->Clear();
    widget->OnFill(widget->verts, widget->uvs, widget->cols);
    if (widget->onPostFill != nullptr && !widget->get_CallsPostFill())
        widget->onPostFill->Invoke(widget, 0, widget->verts, widget->uvs, widget->cols);
    widget->changed = false;
    // Tells RebuildDrawCalls that the draw call still holds old vertices, even if their number is
    // the same as before.
    widget->pendingCopy = true;
    widget->filledAlpha = widget->get_FinalAlpha();
}

void ToolkitPanel::RebuildDrawCalls()
{
    // Runs of visible widgets become draw calls. A run ends where the
    // material or texture changes, or where one more quad would need more
    // vertices than 16-bit indices reach; a widget larger than that is cut
    // between quads over several calls. A call whose widgets, pieces and
    // materials are as before, none of them refilled, is left alone, so
    // the backend only hears of what changed.
    if (runScratch == nullptr)
        runScratch = KiteList<ToolkitWidget*>::New();
    KiteList<ToolkitWidget*>* runWidgets = runScratch;
    runWidgets->Clear();
    std::vector<Piece> runPieces;
    NuvraEngine::Object* runMaterial = nullptr;
    NuvraEngine::Object* runTexture = nullptr;
    int32_t runVertices = 0;
    int32_t callIndex = 0;

    auto finishRun = [&]() {
        if (runWidgets->get_Count() == 0)
            return;
        // Calls are matched to runs by position. A new run at the front therefore shifts the later
        // ones onto other calls, which are then copied again unless they happen to match.
        KiteDrawCall* call = callIndex < drawCalls->get_Count() ? (*drawCalls)[callIndex] : nullptr;
        bool same = call != nullptr && call->material == runMaterial && call->texture == runTexture &&
                    call->widgets->get_Count() == runWidgets->get_Count() && call->get_VertexCount() == runVertices;
        for (int32_t i = 0; same && i < runWidgets->get_Count(); ++i)
            same = (*call->widgets)[i] == (*runWidgets)[i] && !(*runWidgets)[i]->pendingCopy;
        if (call == nullptr)
        {
            call = KiteDrawCall::New(this);
            drawCalls->Add(call);
        }
        if (!same)
        {
            call->material = runMaterial;
            call->texture = runTexture;
            call->widgets->Clear();
            call->verts->Clear();
            call->uvs->Clear();
            call->cols->Clear();
            for (int32_t i = 0; i < runWidgets->get_Count(); ++i)
            {
                ToolkitWidget* widget = (*runWidgets)[i];
                const Piece piece = runPieces[static_cast<size_t>(i)];
                call->widgets->Add(widget);
                Vector3* positions = call->verts->Extend(piece.vertexCount);
                NuvraEngine::Vector2* uvs = call->uvs->Extend(piece.vertexCount);
                NuvraEngine::Color32* colors = call->cols->Extend(piece.vertexCount);
                const int32_t uvCount = widget->uvs->get_Count(), colorCount = widget->cols->get_Count();
                // Vertices the fill gave no colour take the widget's.
                const NuvraEngine::Color32 fallback =
                    colorCount < piece.firstVertex + piece.vertexCount ? widget->get_DrawColor() : NuvraEngine::Color32();
                const Matrix4x4& toPanel = widget->filledToPanel;
                const Vector3* sourcePositions = widget->verts->GetData() + piece.firstVertex;
                // Transforming only the copy leaves the widget's own vertices in widget space, so
                // they can be copied again later without being transformed twice.
                for (int32_t v = 0; v < piece.vertexCount; ++v)
                    positions[v] = toPanel.MultiplyPoint3x4(sourcePositions[v]);
                const NuvraEngine::Vector2* sourceUVs = widget->uvs->GetData();
                const NuvraEngine::Color32* sourceColors = widget->cols->GetData();
                for (int32_t v = 0, source = piece.firstVertex; v < piece.vertexCount; ++v, ++source)
                {
                    uvs[v] = source < uvCount ? sourceUVs[source] : NuvraEngine::Vector2();
                    colors[v] = source < colorCount ? sourceColors[source] : fallback;
                }
            }
            call->geometryChanged = true;
        }
        // A widget cut over several calls keeps pointing to the first one: its piece at vertex 0
        // sets the pointer, and later pieces find it set and start above 0.
        for (int32_t i = 0; i < runWidgets->get_Count(); ++i)
            if ((*runWidgets)[i]->drawCall == nullptr || runPieces[static_cast<size_t>(i)].firstVertex == 0)
                (*runWidgets)[i]->drawCall = call;
        ++callIndex;
        runWidgets->Clear();
        runPieces.clear();
        runVertices = 0;
    };

    // Reset first, so widgets that are hidden or empty in this pass end up with no draw call.
    for (int32_t i = 0; i < widgets->get_Count(); ++i)
        (*widgets)[i]->drawCall = nullptr;
    for (int32_t i = 0; i < widgets->get_Count(); ++i)
    {
        ToolkitWidget* widget = (*widgets)[i];
        // Whole quads only: a partial quad at the end is not drawn.
        const int32_t vertexCount = widget->verts->get_Count() / 4 * 4;
        // A skipped widget does not end the run, so its neighbours can still share a call. A
        // widget with 3 vertices rounds down to 0 and is skipped too.
        if (vertexCount == 0 || !widget->get_IsVisible())
            continue;
        NuvraEngine::Object* material = widget->get_material();
        NuvraEngine::Object* texture = widget->get_mainTexture();
        if (runWidgets->get_Count() > 0 &&
            (InstanceIDOf(material) != InstanceIDOf(runMaterial) || InstanceIDOf(texture) != InstanceIDOf(runTexture)))
            finishRun();
        runMaterial = material;
        runTexture = texture;
        for (int32_t first = 0; first < vertexCount;)
        {
            if (runVertices == KiteDrawCall::kMaxVertices)
                finishRun();
            // With room for 8 more vertices, a widget of 20 gives a piece of 8 starting at 0; the
            // full run is finished, and a piece of 12 starting at 8 opens the next one.
            const int32_t room = KiteDrawCall::kMaxVertices - runVertices;
            const int32_t take = vertexCount - first < room ? vertexCount - first : room;
            runWidgets->Add(widget);
            runPieces.push_back(Piece{first, take});
            runVertices += take;
            first += take;
        }
    }
    finishRun();
    runWidgets->Clear();
    // Cleared only after the last run, because each call that holds a part of a cut widget must
    // still see the flag.
    for (int32_t i = 0; i < widgets->get_Count(); ++i)
        (*widgets)[i]->pendingCopy = false;
    // Fewer runs than last time leave calls over at the end; they are released before they leave
    // the list.
    while (drawCalls->get_Count() > callIndex)
    {
        (*drawCalls)[drawCalls->get_Count() - 1]->Release();
        drawCalls->RemoveAt(drawCalls->get_Count() - 1);
    }
}

Nuvra::KiteDrawState ToolkitPanel::MakeState(KiteDrawCall* call)
{
    Nuvra::KiteDrawState state;
    state.materialInstanceID = InstanceIDOf(call->material);
    state.textureInstanceID = InstanceIDOf(call->texture);
    state.renderQueue = call->renderQueue;
    state.layer = get_gameObject()->get_layer();
    state.clipMode = get_HasClipping() ? Nuvra::KiteClipMode::kSoftClip : Nuvra::KiteClipMode::kNone;
    if (get_HasClipping())
    {
        state.clipRange[0] = baseClipRegion.x;
        state.clipRange[1] = baseClipRegion.y;
        state.clipRange[2] = baseClipRegion.z;
        state.clipRange[3] = baseClipRegion.w;
        state.clipSoftness[0] = clipSoftness.x;
        state.clipSoftness[1] = clipSoftness.y;
    }
    // Vertices are in panel space, so the panel's own transform goes along with each call. A panel
    // that moves with its widgets can then be redrawn from the same geometry.
    NuvraEngine::Transform* transform = get_CachedTransform();
    const Vector3 position = transform->get_position();
    const NuvraEngine::Quaternion rotation = transform->get_rotation();
    const Vector3 scale = transform->get_lossyScale();
    state.position[0] = position.x;
    state.position[1] = position.y;
    state.position[2] = position.z;
    state.rotation[0] = rotation.x;
    state.rotation[1] = rotation.y;
    state.rotation[2] = rotation.z;
    state.rotation[3] = rotation.w;
    state.scale[0] = scale.x;
    state.scale[1] = scale.y;
    state.scale[2] = scale.z;
    return state;
}

void ToolkitPanel::SubmitDrawCalls(int32_t firstQueue)
{
    for (int32_t i = 0; i < drawCalls->get_Count(); ++i)
    {
        KiteDrawCall* call = (*drawCalls)[i];
        // Consecutive numbers keep the calls in widget order: with a first queue of 3000, the
        // third call gets 3002.
        call->renderQueue = firstQueue + i;
        const Nuvra::KiteDrawState state = MakeState(call);
        // Geometry is sent when it changed or was never submitted; otherwise only the state goes
        // out, which covers a new queue, clip region or transform.
        if (call->geometryChanged || !call->submitted)
            call->Submit(state);
        else
            call->UpdateState(state);
    }
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::ToolkitPanel, "Kite", "ToolkitPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(list, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(alpha, kFieldPublic)
    VORPEX_FIELD(depth, kFieldPublic)
    VORPEX_FIELD(renderQueue, kFieldPublic)
    VORPEX_FIELD(startingRenderQueue, kFieldPublic)
    VORPEX_FIELD(clipping, kFieldPublic)
    VORPEX_FIELD(baseClipRegion, kFieldPublic)
    VORPEX_FIELD(clipSoftness, kFieldPublic)
    VORPEX_FIELD(widgets, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(drawCalls, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(sortWidgets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rebuild, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runScratch, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(set_Depth)
    VORPEX_METHOD(SetDirty)
    VORPEX_METHOD(IsVisible)
    VORPEX_METHOD(get_ParentPanel)
VORPEX_END_CLASS()
