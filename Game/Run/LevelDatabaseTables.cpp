// The level database's resources and its floor event planner tables, as
// far as the run data behind them reaches the game core today: through the
// run services, which hand out copies.

#include "Game/Run/DataTableLoader.h"
#include "Game/Run/LevelDatabase.h"

namespace Game
{
int32_t LevelDatabase::GetResourceAmount(int32_t kind)
{
    return GetRunServices().GetResourceAmount(kind);
}

std::vector<int32_t> LevelDatabase::GetEventCountWeights()
{
    return GetRunServices().GetPlannerWeights(kEventCountWeights);
}

std::vector<int32_t> LevelDatabase::GetEventFloorWeights()
{
    return GetRunServices().GetPlannerWeights(kEventFloorWeights);
}

std::vector<int32_t> LevelDatabase::GetEventKindWeights()
{
    return GetRunServices().GetPlannerWeights(kEventKindWeights);
}
} // namespace Game
