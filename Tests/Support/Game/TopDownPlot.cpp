/*
 * Collects boxes and tracks in world x and z and turns them into pixels only when a picture is
 * asked for. Encoding paints the floor, then the boxes, then the tracks, so each layer covers the
 * one before. WritePNG encodes afresh and puts the result in a file.
 */
#include "Tests/Support/Game/TopDownPlot.h"

#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Game::Testing
{
namespace
{
struct Colour
{
    uint8_t r, g, b;
};
constexpr Colour kFloor = {236, 232, 222};
constexpr Colour kWall = {64, 64, 72};
// Tracks take these in turn, so track 5 has the colour of track 0 again.
constexpr Colour kPalette[] = {{200, 40, 40}, {40, 90, 200}, {30, 150, 60}, {220, 150, 20}, {140, 60, 170}};
} // namespace

// A scale below 1 is raised to 1, so zero or a negative number cannot empty or mirror the picture.
TopDownPlot::TopDownPlot(float minX, float minZ, float maxX, float maxZ, int32_t pixelsPerUnit)
    : m_MinX(minX), m_MinZ(minZ), m_MaxX(maxX), m_MaxZ(maxZ), m_Scale(std::max(pixelsPerUnit, 1))
{
}

void TopDownPlot::Box(float minX, float minZ, float maxX, float maxZ)
{
    m_Boxes.push_back({minX, minZ, maxX, maxZ});
}

// Creates all tracks up to the index; skipped ones draw nothing but keep their colour's turn. A
// later call with a higher index may move the tracks, so do not hold the reference across it.
std::vector<TopDownPlot::Point>& TopDownPlot::Track(size_t index)
{
    if (m_Tracks.size() <= index)
        m_Tracks.resize(index + 1);
    return m_Tracks[index];
}

std::vector<uint8_t> TopDownPlot::EncodePNG() const
{
    // Rounded, because a float product may land just under the whole number and a plain cast would
    // lose a pixel column.
    const int32_t width = static_cast<int32_t>(std::lround((m_MaxX - m_MinX) * static_cast<float>(m_Scale)));
    const int32_t height = static_cast<int32_t>(std::lround((m_MaxZ - m_MinZ) * static_cast<float>(m_Scale)));
    if (width <= 0 || height <= 0)
        return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Pixels outside the picture are dropped here, so boxes and tracks may reach past its edges.
    auto put = [&](int32_t column, int32_t row, Colour colour) {
        if (column < 0 || row < 0 || column >= width || row >= height)
            return;
        uint8_t* pixel = &pixels[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 4];
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
        pixel[3] = 255;
    };
    // The image's rows go bottom row first, so row 0 is the least z and +z
    // is up in the picture.
    auto column = [&](float x) { return static_cast<int32_t>(std::floor((x - m_MinX) * static_cast<float>(m_Scale))); };
    // A cast alone would round toward zero: half a pixel below the edge would land in row 0, while
    // floor gives -1, which put drops.
    auto row = [&](float z) { return static_cast<int32_t>(std::floor((z - m_MinZ) * static_cast<float>(m_Scale))); };
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            put(x, y, kFloor);
    // The upper edges are exclusive. With a minimum of 0 and a scale of 10, a box from 1 to 2
    // fills columns 10 to 19.
    for (const Rect& box : m_Boxes)
        for (int32_t y = row(box.m_MinZ); y < row(box.m_MaxZ); ++y)
            for (int32_t x = column(box.m_MinX); x < column(box.m_MaxX); ++x)
                put(x, y, kWall);
    for (size_t track = 0; track < m_Tracks.size(); ++track)
    {
        const Colour colour = kPalette[track % std::size(kPalette)];
        const std::vector<Point>& points = m_Tracks[track];
        for (size_t at = 0; at < points.size(); ++at)
        {
            // Each segment stepped at a quarter pixel, drawn two pixels wide.
            const Point from = points[at == 0 ? 0 : at - 1];
            const Point to = points[at];
            const float length = std::hypot(to.first - from.first, to.second - from.second) * static_cast<float>(m_Scale);
            // At least one step, since t divides by it. The first point is joined to itself with
            // length 0, so a track of one point still leaves a dot two pixels square. A segment 3
            // pixels long takes 12 steps.
            const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(length * 4.0f)));
            for (int32_t step = 0; step <= steps; ++step)
            {
                const float t = static_cast<float>(step) / static_cast<float>(steps);
                const int32_t x = column(from.first + (to.first - from.first) * t);
                const int32_t y = row(from.second + (to.second - from.second) * t);
                put(x, y, colour);
                put(x + 1, y, colour);
                put(x, y + 1, colour);
                put(x + 1, y + 1, colour);
            }
        }
    }
    Nuvra::dynamic_array<uint8_t> png(Nuvra::kMemTempAlloc);
    if (!Nuvra::EncodeImageToPNG(Nuvra::ImageRef(width, height, width * 4, Nuvra::kTexFormatRGBA32, pixels.data()), png))
        return {};
    return std::vector<uint8_t>(png.begin(), png.end());
}

bool TopDownPlot::WritePNG(const std::string& path) const
{
    // An empty encoding opens no file, so an existing one at the path is left as it was.
    const std::vector<uint8_t> png = EncodePNG();
    FILE* file = png.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file != nullptr)
        std::fclose(file);
    if (!written)
        std::fprintf(stderr, "the plot could not be written to %s\n", path.c_str());
    return written;
}
} // namespace Game::Testing
