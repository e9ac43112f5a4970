// GI albedo and emission: the post-processing that fills empty texels from
// their neighbours and halves the image, and the refusal without a device.

#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/GI/GIMetaPass.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using Texel = std::array<uint8_t, 4>;

struct Image
{
    Image(int32_t w, int32_t h) : width(w), height(h), bytes(size_t(w) * h * 4, 0) {}
    void Set(int32_t x, int32_t y, Texel t)
    {
        for (int c = 0; c < 4; ++c)
            bytes[(size_t(y) * width + x) * 4 + c] = t[c];
    }
    Texel At(int32_t x, int32_t y) const
    {
        const uint8_t* p = &bytes[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    int32_t width, height;
    std::vector<uint8_t> bytes;
};

Image Dilated(const Image& in, int32_t passes, const GIChartMap* charts = nullptr)
{
    Image out(in.width, in.height);
    PostProcessGIImage(in.bytes.data(), in.width, in.height, out.bytes.data(), 0, passes, charts);
    return out;
}

TEST(GIPostProcess, AnEmptyTargetStaysZeroThroughDilation)
{
    const Image empty(6, 5);
    const Image out = Dilated(empty, 3);
    EXPECT_EQ(out.bytes, empty.bytes);
}

TEST(GIPostProcess, AHoleBetweenFourOpaqueNeighboursTakesTheirColour)
{
    for (Texel colour : {Texel{200, 100, 50, 255}, Texel{255, 1, 128, 255}, Texel{17, 33, 251, 255}})
    {
        Image in(3, 3);
        in.Set(1, 0, colour);
        in.Set(0, 1, colour);
        in.Set(2, 1, colour);
        in.Set(1, 2, colour);
        EXPECT_EQ(Dilated(in, 1).At(1, 1), colour);
    }
}

TEST(GIPostProcess, NeighboursWeighTheirColourByAlpha)
{
    // Red at full alpha and green at a third: three parts red to one green,
    // alpha the mean of the two.
    Image in(3, 1);
    in.Set(0, 0, {255, 0, 0, 255});
    in.Set(2, 0, {0, 255, 0, 85});
    EXPECT_EQ(Dilated(in, 1).At(1, 0), (Texel{191, 63, 0, 170}));
}

TEST(GIPostProcess, ChartIndicesKeepDilationInsideEachChart)
{
    // Texels 0-1 are chart 1 (red at 0), texel 2 is chart 2 (blue): the
    // hole at 1 touches both.
    Image in(3, 1);
    in.Set(0, 0, {255, 0, 0, 255});
    in.Set(2, 0, {0, 0, 255, 255});
    const int32_t indices[3] = {1, 1, 2};
    const GIChartMap charts{indices, 3, 1};
    EXPECT_EQ(Dilated(in, 1, &charts).At(1, 0), (Texel{255, 0, 0, 255}));
    // Without the map it mixes both.
    EXPECT_EQ(Dilated(in, 1).At(1, 0), (Texel{127, 0, 127, 255}));

    // A map of another size (here half the image's) is read at the matching
    // place instead of past its end.
    Image wide(6, 1);
    wide.Set(0, 0, {255, 0, 0, 255});
    wide.Set(5, 0, {0, 0, 255, 255});
    const Image filled = Dilated(wide, 3, &charts);
    EXPECT_EQ(filled.At(3, 0), (Texel{255, 0, 0, 255})) << "texel 3 lies in chart 1";
    EXPECT_EQ(filled.At(4, 0), (Texel{0, 0, 255, 255})) << "texel 4 lies in chart 2";
}

TEST(GIPostProcess, StackAndHeapScratchGiveTheSameImage)
{
    // 124 texels fit the stack scratch, 125 do not; the same pattern in both.
    for (int32_t width : {124, 125})
    {
        Image in(width, 1);
        in.Set(0, 0, {10, 20, 30, 255});
        in.Set(width - 1, 0, {40, 50, 60, 255});
        const Image out = Dilated(in, 2);
        EXPECT_EQ(out.At(1, 0), (Texel{10, 20, 30, 255})) << width;
        EXPECT_EQ(out.At(2, 0), (Texel{10, 20, 30, 255})) << width;
        EXPECT_EQ(out.At(width - 3, 0), (Texel{40, 50, 60, 255})) << width;
        EXPECT_EQ(out.At(width / 2, 0)[3], 0) << width;
    }
}

TEST(GIPostProcess, DownsamplingAveragesEachTwoByTwoBlockAndTruncates)
{
    Image in(4, 2);
    in.Set(0, 0, {1, 2, 3, 4});
    in.Set(1, 0, {2, 2, 3, 4});
    in.Set(0, 1, {3, 2, 3, 4});
    in.Set(1, 1, {3, 2, 3, 255});
    in.Set(2, 0, {255, 255, 255, 255});
    std::vector<uint8_t> out(2 * 1 * 4, 0xee);
    PostProcessGIImage(in.bytes.data(), 4, 2, out.data(), 1, 0, nullptr);
    EXPECT_EQ(out[0], (1 + 2 + 3 + 3) >> 2);
    EXPECT_EQ(out[3], (4 + 4 + 4 + 255) >> 2);
    EXPECT_EQ(out[4], 255 >> 2);

    // Halving past one texel writes nothing beyond the zero-sized result.
    std::vector<uint8_t> none(4, 0xee);
    PostProcessGIImage(in.bytes.data(), 4, 2, none.data(), 2, 0, nullptr);
    EXPECT_EQ(none, std::vector<uint8_t>(4, 0xee));
}

TEST(GIMetaRendering, AlbedoWithTheNullDeviceLogsAndLeavesTheOutputAlone)
{
    ScopedRecordingDevice device; // the null renderer
    LogCapture log;
    ConsoleCapture console;
    dynamic_array<GIMetaRendererEntry> renderers(kMemTempAlloc);
    std::vector<uint8_t> output(4 * 4 * 4, 0x5a);
    EXPECT_FALSE(RenderGIAlbedo(8, 8, renderers, output.data(), 1, 1, kGIRequestAlbedo, true, nullptr));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Error: Global Illumination requires a graphics device to render albedo.");
    EXPECT_EQ(output, std::vector<uint8_t>(4 * 4 * 4, 0x5a));
}
} // namespace
} // namespace Nuvra::Testing
