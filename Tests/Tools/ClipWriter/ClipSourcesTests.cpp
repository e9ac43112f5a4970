// Clip files from sources: the content's placeholder list placed in a Data
// folder's streaming-assets folder, the list's refused shapes, and a folder
// of PNG frames.

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/Clip/ClipReader.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Tools/ClipWriter/ClipSources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Nuvra::ClipTools
{
namespace
{
namespace fs = std::filesystem;

// Each test gets a folder of its own that stands in for a project: a Content side that holds the
// source list and a Data side that the code under test fills. The tests write sources there, call
// the clip writer, then open the written files with the clip reader and compare counts, rates and
// pixels. The list tests share one path through WriteList and WritePlaceholderClips; the refused
// shapes run that path once per table row. The PNG test draws pattern frames, saves them as images
// and expects the same bytes back from the clip.
class ClipSources : public testing::Test
{
protected:
    void SetUp() override
    {
        // A parameterised test's name contains a slash
        // ("IsRefusedAndWritesNothingOutside/NotJson"), so its root lies one folder deeper than a
        // plain test's; create_directories makes the folders between.
        m_Root = fs::path(testing::TempDir()) /
                 ("nuvra_clip_sources_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run that ended before TearDown would spoil the checks that something
        // does not exist. Removing a folder that is not there is no error.
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "Content" / "StreamingAssets");
    }
    void TearDown() override { fs::remove_all(m_Root); }

    void WriteList(const std::string& text)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the writer reads it.
        std::ofstream(m_Root / "Content" / kPlaceholderListPath) << text;
    }

    // A file that cannot be opened reads as zero bytes, which are still handed to the reader, so a
    // missing clip shows up through the result of Open. The reader's error text is not passed on.
    static bool OpenClip(const fs::path& path, Video::ClipReader& reader)
    {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        dynamic_array<uint8_t> owned(kMemTexture);
        owned.resize_uninitialized(bytes.size());
        // An empty vector's data() may be null, and memcpy must not be given a null pointer even
        // for a length of zero.
        if (!bytes.empty())
            std::memcpy(owned.data(), bytes.data(), bytes.size());
        EngineString error;
        return reader.Open(std::move(owned), error);
    }

    fs::path m_Root;
};

TEST_F(ClipSources, PlaceholderListPutsPatternClipsInTheStreamingAssetsFolder)
{
    // The first entry names a subfolder and leaves out keyInterval; the second sits at the top and
    // sets it, so both the path handling and the default are covered.
    WriteList(R"({"clips": [
        {"file": "Cutscenes/intro.nvclip", "width": 48, "height": 16, "rate": 15, "frames": 30},
        {"file": "outro.nvclip", "width": 24, "height": 8, "rate": 10, "frames": 5, "keyInterval": 2}]})");
    std::string error;
    size_t count = 0;
    ASSERT_TRUE(WritePlaceholderClips((m_Root / "Content").string(), (m_Root / "Data").string(), error, &count))
        << error;
    EXPECT_EQ(count, 2u);

    Video::ClipReader intro;
    ASSERT_TRUE(OpenClip(m_Root / "Data" / "Raw" / "Cutscenes" / "intro.nvclip", intro));
    EXPECT_EQ(intro.GetInfo().m_FrameCount, 30u);
    EXPECT_EQ(intro.GetInfo().m_RateNumerator, 15u);
    EXPECT_EQ(intro.GetInfo().m_KeyInterval, 15u) << "a key frame a second when not given";
    EngineString decodeError;
    // Frame 23 is asked for first, without the frames before it, and is no multiple of the key
    // interval 15. The counter drawn into the picture must read back as the frame's own number.
    ASSERT_TRUE(intro.DecodeFrame(23, decodeError)) << decodeError.c_str();
    EXPECT_EQ(Video::ReadTestPatternCounter(intro.GetPixels(), 48, 16), 23);

    Video::ClipReader outro;
    ASSERT_TRUE(OpenClip(m_Root / "Data" / "Raw" / "outro.nvclip", outro));
    EXPECT_EQ(outro.GetInfo().m_KeyInterval, 2u);
}

TEST_F(ClipSources, NoListPlacesNothing)
{
    fs::remove_all(m_Root / "Content" / "StreamingAssets");
    std::string error;
    // Starting from 7 shows that the call itself sets the count to zero.
    size_t count = 7;
    EXPECT_TRUE(WritePlaceholderClips((m_Root / "Content").string(), (m_Root / "Data").string(), error, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(fs::exists(m_Root / "Data"));
}

struct BadList
{
    // The name becomes the end of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores. The expected text is searched for within the error, not
    // compared with all of it.
    const char* name;
    const char* text;
    const char* expected;
};

// Deriving from the plain fixture keeps its folders and helpers; the parameter interface adds
// GetParam.
class ClipSourcesBadList : public ClipSources, public testing::WithParamInterface<BadList>
{
};

TEST_P(ClipSourcesBadList, IsRefusedAndWritesNothingOutside)
{
    WriteList(GetParam().text);
    std::string error;
    EXPECT_FALSE(WritePlaceholderClips((m_Root / "Content").string(), (m_Root / "Data").string(), error));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    // From Data/Raw, the path "../../escaped.nvclip" leads to the root itself, which is where a
    // clip that got out would land.
    EXPECT_FALSE(fs::exists(m_Root / "escaped.nvclip"));
    EXPECT_FALSE(fs::exists("/tmp/nuvra_clip_sources_absolute.nvclip"));
}

// From ParentPath on, a row spoils one property of an otherwise complete entry, so the expected
// message can be tied to that property. NoClips is valid JSON but fails with the same message as
// text that is no JSON.
const BadList kBadLists[] = {
    {"NotJson", "{clips", "expected an object"},
    {"NoClips", R"({"files": []})", "expected an object"},
    {"NoFile", R"({"clips": [{"width": 48}]})", "clip 0: \"file\" is missing"},
    {"ParentPath", R"({"clips": [{"file": "../../escaped.nvclip", "width": 48, "height": 16, "rate": 15, "frames": 2}]})",
     "not a relative path"},
    {"AbsolutePath",
     R"({"clips": [{"file": "/tmp/nuvra_clip_sources_absolute.nvclip", "width": 48, "height": 16, "rate": 15, "frames": 2}]})",
     "not a relative path"},
    {"MissingRate", R"({"clips": [{"file": "a.nvclip", "width": 48, "height": 16, "frames": 2}]})",
     "\"rate\" is missing"},
    {"NegativeWidth", R"({"clips": [{"file": "a.nvclip", "width": -4, "height": 16, "rate": 15, "frames": 2}]})",
     "\"width\" is not a count"},
    {"TextHeight", R"({"clips": [{"file": "a.nvclip", "width": 48, "height": "16", "rate": 15, "frames": 2}]})",
     "\"height\" is not a count"},
    {"ZeroFrames", R"({"clips": [{"file": "a.nvclip", "width": 48, "height": 16, "rate": 15, "frames": 0}]})",
     "bad frame count 0"},
    {"TooNarrowForTheCounter", R"({"clips": [{"file": "a.nvclip", "width": 8, "height": 16, "rate": 15, "frames": 2}]})",
     "at least 12 x 4"},
    {"HugeFrame", R"({"clips": [{"file": "a.nvclip", "width": 5000, "height": 16, "rate": 15, "frames": 2}]})",
     "bad frame size"},
};

// The row's name replaces the default numeric suffix, giving names such as
// Lists/ClipSourcesBadList.IsRefusedAndWritesNothingOutside/NotJson.
INSTANTIATE_TEST_SUITE_P(Lists, ClipSourcesBadList, testing::ValuesIn(kBadLists),
                         [](const testing::TestParamInfo<BadList>& info) { return info.param.name; });

// PNG frames written with the engine's encoder (an image's rows run bottom
// up; the file's top down, as clips store them).
void WritePng(const fs::path& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& topDown)
{
    std::vector<uint8_t> bottomUp(topDown.size());
    // Rows are packed without padding: a width of 24 gives 96 bytes. With a height of 8, row 0 of
    // the image is copied from row 7 of the input.
    const size_t row = size_t(width) * 4;
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&bottomUp[y * row], &topDown[(height - 1 - y) * row], row);
    dynamic_array<uint8_t> png(kMemTempAlloc);
    // A failed ASSERT returns from this helper only, and the calling test goes on. It also
    // requires the helper to return void.
    ASSERT_TRUE(EncodeImageToPNG(ImageRef(int32_t(width), int32_t(height), int32_t(row), kTexFormatRGBA32,
                                          bottomUp.data()),
                                 png));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

TEST_F(ClipSources, PngFramesBecomeTheClipsFramesInNameOrder)
{
    constexpr uint32_t kWidth = 24, kHeight = 8;
    const fs::path frames = m_Root / "frames";
    fs::create_directories(frames);
    std::vector<std::vector<uint8_t>> pictures;
    // One-digit numbers keep text order and number order the same; in plain text order "frame10"
    // would come before "frame2".
    for (uint32_t index = 0; index < 3; ++index)
    {
        pictures.emplace_back(kWidth * kHeight * 4);
        // The counters 0, 5 and 10 make the pictures differ, so swapped frames fail the byte
        // comparison below.
        Video::DrawTestPatternFrame(index * 5, kWidth, kHeight, pictures.back().data());
        WritePng(frames / ("frame" + std::to_string(index) + ".png"), kWidth, kHeight, pictures.back());
    }
    // A file that is no PNG must be passed over: the clip is expected to have three frames, not
    // four, and no error.
    std::ofstream(frames / "notes.txt") << "not a frame";
    std::string error;
    const fs::path clip = m_Root / "clip.nvclip";
    ASSERT_TRUE(WritePngFolderClip(frames.string(), clip.string(), 12, 2, error)) << error;

    Video::ClipReader reader;
    ASSERT_TRUE(OpenClip(clip, reader));
    ASSERT_EQ(reader.GetInfo().m_FrameCount, 3u);
    for (uint32_t index = 0; index < 3; ++index)
    {
        EngineString decodeError;
        ASSERT_TRUE(reader.DecodeFrame(index, decodeError)) << decodeError.c_str();
        // The comparison is exact, so neither the PNG step nor the clip may lose a bit, and a row
        // order flipped on the way would fail too.
        EXPECT_EQ(std::memcmp(reader.GetPixels(), pictures[index].data(), pictures[index].size()), 0) << index;
    }

    // A frame of another size is refused, naming the file.
    WritePng(frames / "frame3.png", kWidth * 2, kHeight, std::vector<uint8_t>(kWidth * 2 * kHeight * 4, 9));
    // The 48 x 8 picture sorts after three good ones, so the size must be checked for later frames
    // as well. The message gives the size the others have.
    EXPECT_FALSE(WritePngFolderClip(frames.string(), clip.string(), 12, 2, error));
    EXPECT_NE(error.find("frame3.png is not 24 x 8"), std::string::npos) << error;
}
} // namespace
} // namespace Nuvra::ClipTools
