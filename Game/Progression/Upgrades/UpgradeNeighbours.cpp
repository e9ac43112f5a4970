#include "Game/Progression/Upgrades/UpgradeNeighbours.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Game
{
namespace
{
UpgradeNeighbours s_NullUpgradeNeighbours;
constinit Nuvra::ServiceSlot<UpgradeNeighbours> s_UpgradeNeighbours(s_NullUpgradeNeighbours);
} // namespace

// Until the level data's price tables are loaded, both character tables
// answer the shipped rows of rarities 0..3; placeholders above 3 have none.
bool UpgradeNeighbours::GetPriceRow(int32_t rarity, bool, int32_t& minimum, int32_t& maximum)
{
    static constexpr int32_t kRows[4][2] = {{12, 18}, {25, 35}, {40, 60}, {70, 90}};
    if (rarity < 0 || rarity > 3)
        return false;
    minimum = kRows[rarity][0];
    maximum = kRows[rarity][1];
    return true;
}

UpgradeNeighbours& GetUpgradeNeighbours() { return s_UpgradeNeighbours.Get(); }
UpgradeNeighbours* SetUpgradeNeighbours(UpgradeNeighbours* services) { return s_UpgradeNeighbours.Install(services); }
} // namespace Game
