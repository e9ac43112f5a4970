#pragma once
// KiteTable: places its children in a table of `columns` columns (0: one
// row), each cell as large as the largest widget bounds in its column and
// row, plus padding; rows go down (or up). Hidden children are skipped
// unless hideInactive is off. Repositions at start and in the update after
// repositionNow was set.
//
//   table->columns = 2; table->padding = Vector2(4, 4);
//   table->Reposition();

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
enum class KiteTableDirection : int32_t
{
    Down = 0,
    Up = 1,
};

class KiteTable : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KiteTable, NuvraEngine::ScriptBehaviour)
    void ManagedConstructor() override;

    bool get_RepositionNow() const { return repositionNow; }
    void set_RepositionNow(bool value);
    void Reposition();

    void Start();
    void Update();

    // Serialized, in this order.
    int32_t columns;
    int32_t direction;
    int32_t sorting;
    bool hideInactive;
    NuvraEngine::Vector2 padding;
    bool repositionNow;
};
} // namespace Kite
