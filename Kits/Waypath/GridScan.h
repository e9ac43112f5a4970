#pragma once
// Scanning grid cells from the physics scene (main thread): one ray down
// per cell onto the walkable layers gives the node's position; ground
// steeper than the graph's slope, no ground at all, or a capsule standing
// on the node touching the obstacle layers makes the node unwalkable.

#include "Kits/Waypath/Search/GridGraphData.h"

namespace Nuvra::Waypath
{
// Rays start this far above the graph's centre and reach twice as far down.
constexpr float kScanRayHeight = 100.0f;
// The obstacle capsule: radius as a fraction of the node size, its bottom
// just above the ground so the ground itself is never an obstacle, its top
// at an agent's height.
constexpr float kObstacleRadiusFactor = 0.4f;
constexpr float kObstacleClearance = 0.05f;
constexpr float kAgentHeight = 2.0f;

// Scans the cells and finishes the region (erosion and links).
void ScanCells(GridGraphData& graph, const CellRange& range);
} // namespace Nuvra::Waypath
