#pragma once
// A light-probe mesh over a regular grid of probes, for tests and the
// probe benchmark: every grid cube is split into six tetrahedra along its
// main diagonal (the same split in every cube, so faces match), each cell
// with its inverse barycentric matrix and its neighbours. Faces on the
// grid's boundary name the cell itself as their neighbour: positions stay
// inside the grid, and a walk that would leave it stops as a two-cell
// oscillation would.
//
//   LightProbeGrid grid = MakeLightProbeGrid(10, 1.0f);   // 1,000 probes
//   probes.SetData(grid.m_Positions, grid.m_Tetrahedra, grid.m_HullRays, coefficients);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Lighting/LightProbes.h"

#include <algorithm>
#include <array>
#include <map>

namespace Nuvra::Testing
{
struct LightProbeGrid
{
    dynamic_array<Vector3f> m_Positions;
    dynamic_array<LightProbeTetrahedron> m_Tetrahedra;
    dynamic_array<Vector3f> m_HullRays;
};

// The column-major inverse of the matrix whose columns are the edges
// v0 - v3, v1 - v3 and v2 - v3: it maps (p - v3) to (w0, w1, w2).
inline void SetInverseBarycentricMatrix(LightProbeTetrahedron& cell, const Vector3f v[4])
{
    const double e[3][3] = {{v[0].x - v[3].x, v[1].x - v[3].x, v[2].x - v[3].x},
                            {v[0].y - v[3].y, v[1].y - v[3].y, v[2].y - v[3].y},
                            {v[0].z - v[3].z, v[1].z - v[3].z, v[2].z - v[3].z}};
    const double det = e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
                       e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
                       e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
    double inv[3][3];
    inv[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) / det;
    inv[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) / det;
    inv[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) / det;
    inv[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) / det;
    inv[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) / det;
    inv[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) / det;
    inv[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) / det;
    inv[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) / det;
    inv[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) / det;
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            cell.m_Matrix[column * 3 + row] = static_cast<float>(inv[row][column]);
    }
}

// Neighbours by shared faces; a face no other cell has names its own cell.
inline void LinkLightProbeNeighbours(dynamic_array<LightProbeTetrahedron>& cells)
{
    std::map<std::array<int32_t, 3>, std::pair<int32_t, int>> open;
    for (size_t c = 0; c < cells.size(); ++c)
    {
        LightProbeTetrahedron& cell = cells[c];
        const int vertexCount = cell.IsOuter() ? 3 : 4;
        for (int k = 0; k < 4; ++k)
            cell.m_Neighbors[k] = static_cast<int32_t>(c);
        for (int k = 0; k < 4; ++k)
        {
            // An outer cell's only face shared with the mesh is its hull
            // triangle, opposite its (missing) fourth vertex.
            if (vertexCount == 3 && k != 3)
                continue;
            std::array<int32_t, 3> face{};
            int n = 0;
            for (int j = 0; j < 4; ++j)
            {
                if (j != k)
                    face[static_cast<size_t>(n++)] = cell.m_Indices[j];
            }
            std::sort(face.begin(), face.end());
            const auto found = open.find(face);
            if (found == open.end())
            {
                open[face] = {static_cast<int32_t>(c), k};
                continue;
            }
            cell.m_Neighbors[k] = found->second.first;
            cells[static_cast<size_t>(found->second.first)].m_Neighbors[found->second.second] = static_cast<int32_t>(c);
            open.erase(found);
        }
    }
}

inline LightProbeGrid MakeLightProbeGrid(int probesPerAxis, float spacing)
{
    LightProbeGrid grid;
    const int n = probesPerAxis;
    auto index = [n](int x, int y, int z) { return static_cast<int32_t>((z * n + y) * n + x); };
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                grid.m_Positions.push_back(Vector3f(x * spacing, y * spacing, z * spacing));
                grid.m_HullRays.push_back(Vector3f(0.0f, 0.0f, 0.0f));
            }
    static const int kAxisOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int z = 0; z + 1 < n; ++z)
        for (int y = 0; y + 1 < n; ++y)
            for (int x = 0; x + 1 < n; ++x)
                for (const auto& order : kAxisOrders)
                {
                    int corner[3] = {x, y, z};
                    LightProbeTetrahedron cell;
                    Vector3f vertices[4];
                    // The path from the cube's low corner to its high one,
                    // one axis at a time; the high corner is vertex 3.
                    for (int step = 0; step < 4; ++step)
                    {
                        if (step > 0)
                            ++corner[order[step - 1]];
                        cell.m_Indices[step] = index(corner[0], corner[1], corner[2]);
                        vertices[step] = grid.m_Positions[static_cast<size_t>(cell.m_Indices[step])];
                    }
                    SetInverseBarycentricMatrix(cell, vertices);
                    grid.m_Tetrahedra.push_back(cell);
                }
    LinkLightProbeNeighbours(grid.m_Tetrahedra);
    return grid;
}
} // namespace Nuvra::Testing
