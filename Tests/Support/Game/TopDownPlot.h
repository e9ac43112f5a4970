#pragma once
// A top-down picture of a stretch of the arena for the scenarios that move
// things round it: filled boxes for the walls and one coloured polyline per
// track, seen from above with +z up, written as a PNG by the engine's
// image writer. Plain C++ values only, so a scenario may keep one across
// frames.
//
//   TopDownPlot plot(-10.0f, -10.0f, 10.0f, 10.0f, 16);
//   plot.Box(-5.0f, -0.5f, 5.0f, 0.5f);
//   plot.Track(0).push_back({x, z});
//   plot.WritePNG(path);

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Game::Testing
{
class TopDownPlot
{
public:
    using Point = std::pair<float, float>; // x, z

    // The world rectangle shown, at that many pixels a unit.
    TopDownPlot(float minX, float minZ, float maxX, float maxZ, int32_t pixelsPerUnit);

    void Box(float minX, float minZ, float maxX, float maxZ);
    // Track i's points in order; its colour is the i-th of a fixed palette.
    std::vector<Point>& Track(size_t index);
    // The PNG bytes; the same values always give the same bytes.
    std::vector<uint8_t> EncodePNG() const;
    // False (and a line on standard error) when the file cannot be written.
    bool WritePNG(const std::string& path) const;

private:
    struct Rect
    {
        float m_MinX, m_MinZ, m_MaxX, m_MaxZ;
    };
    float m_MinX, m_MinZ, m_MaxX, m_MaxZ;
    int32_t m_Scale;
    std::vector<Rect> m_Boxes;
    std::vector<std::vector<Point>> m_Tracks;
};
} // namespace Game::Testing
