#pragma once
// One queued analytics event: its category, its parameter table (shared
// with the builder, not copied) and the scaled game time it was queued or
// read back from the archive at.

#include "Game/Analytics/Client/AnalyticsCategory.h"
#include "Game/Analytics/Client/AnalyticsValue.h"

#include <vector>

namespace Game
{
struct Item
{
    AnalyticsCategory category = AnalyticsCategory::Design;
    AnalyticsTablePtr Parameters;
    float time = 0.0f;
};
using ItemList = std::vector<Item>;
} // namespace Game
