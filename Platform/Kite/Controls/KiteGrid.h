#pragma once
// KiteGrid: places its children in cells of a fixed size, row by row (or
// column by column), maxPerLine to a line (0: one line). Hidden children
// take no cell unless hideInactive is off. It repositions at start and in
// the update after repositionNow was set; children may be sorted first by
// name or by where they stand.
//
//   grid->cellWidth = 60; grid->cellHeight = 40; grid->maxPerLine = 2;
//   grid->set_RepositionNow(true);   // placed in its next update
//   grid->Reposition();              // placed now

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Kite
{
enum class KiteArrangement : int32_t
{
    Horizontal = 0,
    Vertical = 1,
};

enum class KiteSorting : int32_t
{
    None = 0,
    Alphabetic = 1,
    Horizontal = 2,
    Vertical = 3,
};

class KiteGrid : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KiteGrid, NuvraEngine::ScriptBehaviour)
    void ManagedConstructor() override;

    bool get_RepositionNow() const { return repositionNow; }
    // True asks for a reposition in the next update (and enables the grid).
    void set_RepositionNow(bool value);
    void Reposition();
    // The children that take a cell, in the order they are placed.
    System::ArrayOf<NuvraEngine::Transform*>* GetChildList();

    void Start();
    void Update();

    // Serialized, in this order.
    int32_t arrangement;
    int32_t sorting;
    int32_t maxPerLine;
    float cellWidth;
    float cellHeight;
    bool hideInactive;
    bool repositionNow;
};

// Children gathered for placing, sorted as a grid or table asks.
System::ArrayOf<NuvraEngine::Transform*>* GatherKiteChildren(NuvraEngine::Transform* parent, bool hideInactive,
                                                             KiteSorting sorting);
} // namespace Kite
