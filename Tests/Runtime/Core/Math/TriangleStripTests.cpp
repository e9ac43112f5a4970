// Strip to list conversion: degenerate positions dropped, odd positions
// flipped so every triangle keeps the strip's winding.

#include "Runtime/Core/Math/TriangleStrip.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvra;

namespace
{
struct StripCase
{
    const char* m_Name;
    std::vector<uint16_t> m_Strip;
    std::vector<uint16_t> m_Triangles;
};

// Sizes the buffer from the counting pass, because the pointer form of Destripify isn't told how
// much room out has. The two functions therefore have to agree on which positions are degenerate.
std::vector<uint16_t> ToList(const std::vector<uint16_t>& strip)
{
    std::vector<uint16_t> out(CountStripTriangles(strip.data(), int32_t(strip.size())) * 3);
    Destripify(strip.data(), int32_t(strip.size()), out.data());
    return out;
}
} // namespace

TEST(TriangleStrip, ConvertsStripsToTriangleLists)
{
    // Parity follows the position in the strip, not the number of triangles kept. In {0, 1, 0, 2}
    // position 0 is dropped, and position 1, (1, 0, 2), is still odd, so its first two indices
    // swap to give (0, 1, 2).
    const StripCase cases[] = {
        {"two triangles, the second flipped", {0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {"repeated index: only position 2 survives, even, in strip order", {0, 1, 1, 2, 3}, {1, 2, 3}},
        {"first and third equal is degenerate too; position 1 is odd", {0, 1, 0, 2}, {0, 1, 2}},
        {"too short", {0, 1}, {}},
        {"empty", {}, {}},
        {"all degenerate", {4, 4, 4, 4}, {}},
        {"long strip", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}},
    };
    for (const StripCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        EXPECT_EQ(c.m_Triangles.size() / 3, CountStripTriangles(c.m_Strip.data(), int32_t(c.m_Strip.size())));
        EXPECT_EQ(c.m_Triangles, ToList(c.m_Strip));
    }
}

TEST(TriangleStrip, NegativeCountGivesNothing)
{
    const uint16_t strip[] = {0, 1, 2};
    // The count is signed, and a negative one gives 0 although the strip holds a valid triangle.
    EXPECT_EQ(0u, CountStripTriangles(strip, -5));
}

TEST(TriangleStrip, AppendsBehindExistingContent)
{
    dynamic_array<uint32_t> triangles(kMemGeometry);
    for (uint32_t i = 0; i < 6; ++i)
        triangles.push_back(100 + i);
    const uint16_t strip[] = {0, 1, 2, 3};

    // This overload grows the array itself and stores the 16-bit strip indices as 32-bit ones.
    Destripify(strip, 4, triangles);

    const std::vector<uint32_t> expected = {100, 101, 102, 103, 104, 105, 0, 1, 2, 2, 1, 3};
    EXPECT_EQ(expected, std::vector<uint32_t>(triangles.begin(), triangles.end()));
}
