// The segmented gauge's fields and its items' base capture; the layout
// itself is the UI manager's segment-row builder.

#include "Game/UI/Hud/SegmentedGauge.h"

#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
// The list is created here so get_Items returns an empty list, not null, before a segment row is
// built.
void SegmentedGauge::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    items = Nuvra::Vorpex::New<ObjectList>();
}

// The base values are a copy taken at the moment of the call, so the item has to be laid out
// first. Later changes to the widget do not reach them until the next call.
void SegmentItem::CaptureBase()
{
    widget = get_gameObject()->GetComponentInChildren<Kite::ToolkitWidget>(true);
    // With no widget found, the base values keep what they held before, while the widget field has
    // already been overwritten by the empty result.
    if (!NuvraEngine::Object::op_Implicit(widget))
        return;
    baseWidth = widget->get_Width();
    baseHeight = widget->get_Height();
    // The position is local to the widget's parent, so moving that parent leaves the base valid.
    basePosition = widget->get_transform()->get_localPosition();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SegmentedGauge, "Game", "SegmentedGauge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(segmentCount, kFieldPublic)
    VORPEX_FIELD(totalWidth, kFieldPublic)
    VORPEX_FIELD(spacing, kFieldPublic)
    VORPEX_FIELD(itemPrefab, kFieldPublic)
    VORPEX_FIELD(items, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Items)
    VORPEX_METHOD(set_Items)
    VORPEX_METHOD(get_SegmentCount)
    VORPEX_METHOD(set_SegmentCount)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SegmentItem, "Game", "SegmentItem", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(widget, kFieldPublic)
    VORPEX_FIELD(baseWidth, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(baseHeight, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(basePosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(CaptureBase)
VORPEX_END_CLASS()
