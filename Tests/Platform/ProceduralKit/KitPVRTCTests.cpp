// PVRTC 4 bpp outputs decode through the engine's decoder close to the
// RGBA8 output of the same program.

#include "Platform/ProceduralKit/KitPVRTCEncoder.h"
#include "Runtime/Textures/PVRTCDecoder.h"
#include "Tests/Platform/ProceduralKit/ProceduralKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra::ProceduralKit
{
namespace
{
// Difference between two images in steps of an 8-bit channel. The mean catches a general drift,
// the worst value a single broken pixel that the mean would hide.
struct ErrorStats
{
    double m_Mean = 0;
    int m_Worst = 0;
};

// Takes all four channels into account, alpha included. Both buffers must hold pixels * 4 bytes,
// and pixels must be above 0 because the sum is divided by it.
ErrorStats Compare(const uint8_t* a, const uint8_t* b, size_t pixels)
{
    ErrorStats s;
    for (size_t i = 0; i < pixels * 4; ++i)
    {
        const int d = std::abs(int(a[i]) - int(b[i]));
        // Holds the running sum until the division after the loop.
        s.m_Mean += d;
        s.m_Worst = std::max(s.m_Worst, d);
    }
    s.m_Mean /= double(pixels * 4);
    return s;
}

TEST(ProceduralKitPVRTC, GradientAndCheckerDecodeWithinTheStatedError)
{
    Testing::KitRun run;
    ASSERT_EQ(run.Push(Testing::Assemble(Testing::ThreeOutputDescription())), kKitOk);
    // m_Source is the UID of the unshuffled output that serves as the reference; the two limits
    // apply to the mean and the worst channel difference.
    struct Case
    {
        const char* m_Name;
        uint32_t m_Source;
        double m_MaxMean;
        int m_MaxWorst;
    };
    // A smooth ramp loses little beyond the 5-bit colours; a checker of
    // 32-pixel cells keeps its edges because each block's colours span the
    // cells around it.
    const Case cases[] = {{"gradient", 12, 1.5, 10}, {"checker", 11, 1.0, 16}};
    std::vector<uint32_t> uids;
    for (const Case& c : cases)
    {
        ShuffleRecord record{};
        for (uint32_t ch = 0; ch < 4; ++ch)
            record.m_Channels[ch] = {c.m_Source, ch, 0, 0};
        uint32_t uid = 0;
        ASSERT_EQ(CreateShuffledOutput(run.m_Linker, &uid, kKitFormatPVRTC4, 0, kShufflePerChannel, &record), kKitOk);
        uids.push_back(uid);
    }
    ASSERT_TRUE(run.LinkAndInit());
    // Asks for both compressed outputs and their RGBA8 sources in one go, so that they share the
    // same inputs and size.
    const std::map<uint32_t, Testing::Image> images = run.Generate({uids[0], uids[1], 11, 12});
    for (size_t k = 0; k < uids.size(); ++k)
    {
        SCOPED_TRACE(cases[k].m_Name);
        const Testing::Image& pvrtc = images.at(uids[k]);
        const Testing::Image& reference = images.at(cases[k].m_Source);
        EXPECT_EQ(pvrtc.m_Format, kKitFormatPVRTC4);
        EXPECT_EQ(pvrtc.m_MipCount, 9);
        // 256 x 256 at 4 bpp, then each level down, with 8 x 8 worth of
        // blocks for the four smallest ones.
        size_t expected = 0;
        // Four bits per pixel is half a byte: 256 x 256 / 2 = 32768 for the base level. Sides 8,
        // 4, 2 and 1 take 8 x 8 / 2 = 32 bytes each, and the whole chain comes to 43776.
        for (int side = 256; side >= 1; side /= 2)
            expected += size_t(std::max(side, 8)) * std::max(side, 8) / 2;
        ASSERT_EQ(pvrtc.m_Bytes.size(), expected);
        std::vector<uint8_t> decoded(256 * 256 * 4);
        // Passes the length of the base level alone, so the smaller levels behind it are not
        // decoded.
        ASSERT_TRUE(DecodePVRTC(decoded.data(), pvrtc.m_Bytes.data(), 256 * 256 / 2, 256, 256, 256, 256, false));
        const ErrorStats error = Compare(decoded.data(), reference.m_Bytes.data(), 256 * 256);
        EXPECT_LE(error.m_Mean, cases[k].m_MaxMean);
        EXPECT_LE(error.m_Worst, cases[k].m_MaxWorst);
    }
}

TEST(ProceduralKitPVRTC, SmallLevelsTakeTheTwoByTwoBlockMinimum)
{
    // Covers sides below, at and above the minimum of 8, and sizes that aren't square. 1 x 1 takes
    // 32 bytes, 16 x 4 counts as 16 x 8 and takes 64.
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {2, 8}, {4, 4}, {8, 8}, {16, 4}, {32, 64}};
    for (const auto& [w, h] : sizes)
    {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const size_t bytes = PVRTC4DataSize(w, h);
        EXPECT_EQ(bytes, size_t(std::max(w, 8)) * size_t(std::max(h, 8)) / 2);
        // A flat colour survives any size.
        std::vector<uint8_t> rgba(size_t(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); i += 4)
        {
            rgba[i] = 200;
            rgba[i + 1] = 100;
            rgba[i + 2] = 40;
            rgba[i + 3] = 255;
        }
        // Sized by PVRTC4DataSize and nothing more, so the encoder has to stay within the size
        // that function reports.
        std::vector<uint8_t> data(bytes);
        EncodePVRTC4(rgba.data(), w, h, data.data());
        std::vector<uint8_t> decoded(rgba.size());
        ASSERT_TRUE(DecodePVRTC(decoded.data(), data.data(), data.size(), w, h, w, h, false));
        // The limit of 8 is about one step of a 5-bit colour, 255 / 31.
        EXPECT_LE(Compare(decoded.data(), rgba.data(), size_t(w) * h).m_Worst, 8);
    }
}
} // namespace
} // namespace Nuvra::ProceduralKit
