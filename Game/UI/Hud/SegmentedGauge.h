#pragma once
// SegmentedGauge: a HUD gauge drawn as a row of segments. The UI manager's
// segment-row builder reads its count, total width, spacing and item prefab
// and replaces its item list; each item's SegmentItem keeps the widget's
// laid-out size and place as the base the gauge's effects start from.
//
//   gauge->segmentCount = 4;
//   UiManager::BuildSegmentRow(gauge);   // four items, each a SegmentItem

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
class ToolkitWidget;
}

namespace Game
{
class SegmentedGauge : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SegmentedGauge, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    void ManagedConstructor() override;

    ObjectList* get_Items() { return items; }
    void set_Items(ObjectList* value) { items = value; }
    int32_t get_SegmentCount() { return segmentCount; }
    void set_SegmentCount(int32_t value) { segmentCount = value; }

    // Serialized, in this order.
    int32_t segmentCount;
    float totalWidth;
    float spacing;
    NuvraEngine::GameObject* itemPrefab;

    // Run time: the built items, in order.
    ObjectList* items;
};

// One segment of a segmented gauge.
class SegmentItem : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SegmentItem, NuvraEngine::ScriptBehaviour)
public:
    // Stores the item's first toolkit widget, that widget's width and
    // height and its local position as the base values.
    void CaptureBase();

    Kite::ToolkitWidget* widget;
    int32_t baseWidth;
    int32_t baseHeight;
    NuvraEngine::Vector3 basePosition;
};
} // namespace Game
