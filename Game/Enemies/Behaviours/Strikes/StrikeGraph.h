#pragma once
// Which path graph the points enemies strike at are snapped to: the second
// (mask 2) while the upgrade manager's strike-graph upgrade is active, the
// first (mask 1) otherwise.

#include <cstdint>

namespace Game
{
int32_t StrikeGraphMask();
}
