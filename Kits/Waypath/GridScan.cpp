/*
 * Probes the physics scene at each cell of a range and stores a position and a walkable flag per
 * cell. FinishRegion runs once at the end, because it reads neighbouring flags and needs the whole
 * range stored first.
 */
#include "Kits/Waypath/GridScan.h"

#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>

namespace Nuvra::Waypath
{
void ScanCells(GridGraphData& graph, const CellRange& range)
{
    if (range.IsEmpty())
        return;
    using NuvraEngine::Physics;
    using NuvraEngine::Vector3;
    const GridGraphSettings& settings = graph.Settings();
    constexpr float kDegreesToRadians = 0.017453292f;
    // Slope is compared through the normal's y: a 45 degree limit gives about 0.7071, and the
    // small tolerance keeps ground right at the limit walkable.
    const float minUp = std::cos(std::fmin(settings.maxSlope, 90.0f) * kDegreesToRadians) - 1e-4f;
    const float radius = settings.nodeSize * kObstacleRadiusFactor;
    const Vector3 down(0.0f, -1.0f, 0.0f);
    for (int32_t z = range.minZ; z <= range.maxZ; ++z)
    {
        for (int32_t x = range.minX; x <= range.maxX; ++x)
        {
            const WaypathPoint centre = graph.CellCentre(x, z);
            const Vector3 origin(centre.x, centre.y + kScanRayHeight, centre.z);
            NuvraEngine::RaycastHit hit{};
            if (!Physics::Raycast(origin, down, hit, 2.0f * kScanRayHeight, settings.walkableMask))
            {
                // With no ground hit, the node falls back to the cell centre at the graph's own
                // height.
                graph.SetScannedNode(x, z, centre, false);
                continue;
            }
            const WaypathPoint ground{hit.m_Point.x, hit.m_Point.y, hit.m_Point.z};
            bool walkable = hit.m_Normal.y >= minUp;
            if (walkable && settings.obstacleMask != 0)
            {
                const Vector3 bottom(ground.x, ground.y + radius + kObstacleClearance, ground.z);
                // Node size 1 gives radius 0.4, bottom 0.45 and top 2; node size 5 gives radius 2,
                // bottom 2.05 and top 4.05, so the top stays above the bottom.
                const Vector3 top(ground.x, ground.y + std::fmax(kAgentHeight, radius * 2.0f + kObstacleClearance), ground.z);
                walkable = !Physics::CheckCapsule(bottom, top, radius, settings.obstacleMask);
            }
            graph.SetScannedNode(x, z, ground, walkable);
        }
    }
    graph.FinishRegion(range);
}
} // namespace Nuvra::Waypath
