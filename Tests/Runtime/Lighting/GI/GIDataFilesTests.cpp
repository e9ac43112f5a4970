// GI data files: names from hashes, the lookup with the archive fallback,
// the messages of a failed open or read and their quiet form, the texel-map
// reader against short and oversized files, and the two texture factories.

#include "Platform/GIKit/KitBlocks.h"
#include "Platform/GIKit/KitStream.h"
#include "Platform/GIKit/KitUpdateManager.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemTypes.h"
#include "Runtime/Files/MemoryFileSystem.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/GI/NuvraGeoStream.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tools/GIFixtureWriter/GIFixtureBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The bytes given go to the front of sixteen zeroed ones, so {0x1a, 0x2b} stands for a hash whose
// printed form starts 1a2b and ends in zeros. The loop has no bounds check, so callers must pass
// at most 16 bytes.
Hash128 HashFromBytes(std::initializer_list<uint8_t> leading)
{
    uint8_t bytes[16] = {};
    size_t i = 0;
    for (uint8_t b : leading)
        bytes[i++] = b;
    Hash128 hash;
    // Copying memory instead of shifting keeps the bytes in the order in which the file name
    // prints them, whatever the byte order of the two 64-bit halves.
    std::memcpy(&hash.m_Low, bytes, 8);
    std::memcpy(&hash.m_High, bytes + 8, 8);
    return hash;
}

// Returns void because the ASSERT macros need it. A failed assertion leaves only this helper, and
// the calling test runs on with the failure recorded.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // rfind with start 0 can match only at the front, so this is a prefix test. Archive paths
    // belong to the in-memory handler and have no directories on disk to create.
    if (path.rfind("archive:/", 0) != 0)
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(path.c_str(), kFileOpenWrite, 0)) << path;
    uint64_t written = 0;
    ASSERT_TRUE(accessor.Write(bytes.size(), bytes.data(), written));
    accessor.Close();
}

// Has the callback shape that LoadGIDataItem takes. The pointer is stored before the result is
// returned, so a failed read sets the caller's variable to null as well as answering false.
bool ReadVisibility(GIKit::Stream& stream, void* destination)
{
    GIKit::VisibilityData* data = GIKit::ReadVisibilityData(stream);
    *static_cast<GIKit::VisibilityData**>(destination) = data;
    return data != nullptr;
}

// Reduces a capture to the message texts from the file system's entries, in log order, so tests
// can compare them by index.
std::vector<std::string> Errors(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : FileSystemLogEntries(log))
        messages.push_back(entry.m_Message);
    return messages;
}

// The first two hex digits name the folder and all 32 are repeated in the file name, so the
// folder's digits are not removed from it.
TEST(GIDataFileNames, HashDigitsNameTheFolderAndTheFile)
{
    // A first byte of zero checks that leading zeros survive: the folder is "00", not "0" or an
    // empty name.
    const Hash128 zero = HashFromBytes({0x00, 0x1a});
    EXPECT_EQ(GIDataFileName(zero, "vis"), "00/001a0000000000000000000000000000.vis");
    const Hash128 hash = HashFromBytes({0x1a, 0x2b});
    EXPECT_EQ(GIDataFileName(hash, GIDataExtension("rsc", -1).c_str()),
              "1a/1a2b0000000000000000000000000000.rsc.neo");
    // With the same -1 that turns rsc into rsc.neo, vis gets no platform suffix, so the tag
    // decides whether a suffix is added.
    EXPECT_EQ(GIDataExtension("vis", -1), "vis");
    EXPECT_EQ(GIDataExtension("rpc", 1), "rpc.sse");
    EXPECT_STREQ(GetGIPlatformName(6), "nil");
    EXPECT_STREQ(GetGIPlatformName(3), "ps3");
}

// Adds an in-memory archive and a temporary disk folder to the lighting fixture, so that both
// kinds of path can be tried without real scene data.
class GIDataFilesTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        GetFileSystem()->RegisterHandler(&m_Archive);
    }
    void TearDown() override
    {
        // The handler was registered by address and is a member of this fixture, so it has to be
        // taken out before the fixture is destroyed. The order mirrors SetUp.
        GetFileSystem()->UnregisterHandler(&m_Archive);
        LightingTest::TearDown();
    }

    // Builds a small valid visibility file in memory. The payload of four bytes is what the load
    // test later finds as m_Length. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    std::vector<uint8_t> VisibilityBytes()
    {
        std::vector<uint8_t> bytes;
        GIKit::VectorStream out(bytes);
        const uint8_t payload[4] = {1, 2, 3, 4};
        EXPECT_TRUE(GIKit::WriteVisibilityData(out, payload, 4));
        return bytes;
    }

    // The prefix must stay the same as the one WriteFile looks for, or that helper would try to
    // create archive folders on disk.
    MemoryFileSystem m_Archive{"archive:/"};
    TemporaryFolder m_Folder;
};

TEST_F(GIDataFilesTest, ADataItemLoadsFromTheScenesGIFolder)
{
    const Hash128 hash = HashFromBytes({0x00, 0x42});
    const std::string folder = m_Folder / "GI/Level";
    // The full path is the scene's GI folder, then the two-digit sub-folder, then the file:
    // GI/Level/00/0042 followed by zeros and .vis.
    WriteFile(folder + "/" + GIDataFileName(hash, "vis").c_str(), VisibilityBytes());

    GIKit::VisibilityData* data = nullptr;
    LogCapture log;
    EXPECT_TRUE(LoadGIDataItem(folder.c_str(), hash, "vis", 0, &ReadVisibility, &data));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Length, 4u);
    // The callback passed the block out through data, so the test is the one to release it.
    GIKit::Release(data);
    EXPECT_TRUE(Errors(log).empty());
}

// The file exists only below Lightmaps, while the lookup is given GI/Level. Dropping the last two
// folders of archive:/A/B/GI/Level gives archive:/A/B, and Lightmaps is looked for there.
TEST_F(GIDataFilesTest, AnArchiveScenesDataFallsBackToLightmapsTwoFoldersUp)
{
    const Hash128 hash = HashFromBytes({0x0a});
    const EngineString name = GIDataFileName(hash, "vis");
    WriteFile(std::string("archive:/A/B/Lightmaps/") + name.c_str(), VisibilityBytes());

    FileAccessor accessor;
    ASSERT_TRUE(OpenGIDataFile(accessor, "archive:/A/B/GI/Level", name.c_str(), 0));
    // Success alone would not tell which path was used, so the opened entry's own path is
    // compared.
    EXPECT_STREQ(accessor.m_Entry.Path(), (std::string("archive:/A/B/Lightmaps/") + name.c_str()).c_str());
    accessor.Close();
    // A folder outside an archive gets no such second try.
    FileAccessor local;
    ConsoleCapture console;
    EXPECT_FALSE(OpenGIDataFile(local, (m_Folder / "A/B/GI/Level").c_str(), name.c_str(), kGIDataQuiet));
}

TEST_F(GIDataFilesTest, MissingAndUnreadableFilesLogUnlessQuiet)
{
    const Hash128 missing = HashFromBytes({0x11});
    const Hash128 garbage = HashFromBytes({0x22});
    const std::string folder = m_Folder / "GI/Level";
    // Eight bytes that are no visibility block: the file opens, and the failure comes from the
    // read callback. This separates the read message from the open message.
    WriteFile(folder + "/" + GIDataFileName(garbage, "vis").c_str(), {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'});
    GIKit::VisibilityData* data = nullptr;

    {
        // The inner scope ends this capture before the next one starts, so the quiet calls and the
        // logging calls are judged separately.
        LogCapture log;
        ConsoleCapture console;
        EXPECT_FALSE(LoadGIDataItem(folder.c_str(), missing, "vis", kGIDataQuiet, &ReadVisibility, &data));
        // In quiet mode a file that opens but cannot be read still gives true, with null stored by
        // the callback. A quiet caller therefore has to test the pointer and not only the result.
        // A missing file gives false in both modes.
        EXPECT_TRUE(LoadGIDataItem(folder.c_str(), garbage, "vis", kGIDataQuiet, &ReadVisibility, &data));
        EXPECT_EQ(data, nullptr);
        EXPECT_TRUE(Errors(log).empty());
    }
    LogCapture log;
    ConsoleCapture console;
    EXPECT_FALSE(LoadGIDataItem(folder.c_str(), missing, "vis", 0, &ReadVisibility, &data));
    // The same garbage file without the quiet flag gives false and logs, unlike the quiet call
    // above.
    EXPECT_FALSE(LoadGIDataItem(folder.c_str(), garbage, "vis", 0, &ReadVisibility, &data));
    const std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 2u);
    // Each failure logs one message, and it names the file relative to the GI folder, without the
    // folder itself.
    EXPECT_EQ(errors[0], "Failed opening GI file: '11/11000000000000000000000000000000.vis'.\n");
    EXPECT_EQ(errors[1], "Failed reading from: '22/22000000000000000000000000000000.vis'.\n");
}

// The reader is a template argument, not a runtime one, so each instantiation is a plain function
// that fits the loader's callback pointer. As in ReadVisibility, null is stored when the read
// fails.
template <class Block, Block* (*Read)(GIKit::Stream&)> bool ReadBlock(GIKit::Stream& stream, void* destination)
{
    Block* block = Read(stream);
    *static_cast<Block**>(destination) = block;
    return block != nullptr;
}

// An image is filled in place, so it has to be created empty first. On failure it is destroyed
// here and the destination is left untouched, unlike the block readers, which store null. On
// success the caller must destroy it.
bool ReadImage(GIKit::Stream& stream, void* destination)
{
    GIImage* image = CreateGIImage(0, 0);
    if (!ReadGIImage(*image, stream))
    {
        DestroyGIImage(image);
        return false;
    }
    *static_cast<GIImage**>(destination) = image;
    return true;
}

// The fixture writer's scene, laid out by hash, loads block by block and
// makes a system the kit accepts.
TEST_F(GIDataFilesTest, TheFixtureScenesBlocksLoadIntoASystem)
{
    // The default description supplies both guids and the sizes expected further down, so changing
    // its defaults means changing those numbers too.
    const GIFixtureDescription description;
    const std::string folder = m_Folder / "GI/Fixture";
    // The two halves of each guid serve directly as the hash under which its blocks are filed.
    const Hash128 system{description.m_SystemGuid.m_A, description.m_SystemGuid.m_B};
    const Hash128 probeSet{description.m_ProbeSetGuid.m_A, description.m_ProbeSetGuid.m_B};
    // Each block's tag becomes its extension, and its m_OfProbeSet flag picks the hash it is filed
    // under. The loads below spell out the resulting extensions, such as iws.neo or plain vis, and
    // must match them.
    for (const GIFixtureBlock& block : MakeGIFixtureBlocks(description).m_Blocks)
        WriteFile(folder + "/" +
                      GIDataFileName(block.m_OfProbeSet ? probeSet : system,
                                     GIDataExtension(block.m_Tag.c_str(), -1).c_str())
                          .c_str(),
                  block.m_Bytes);

    LogCapture log;
    // All pointers start as null, so the joint check after the loads catches a block that was
    // reported as loaded but never stored.
    GIKit::InputWorkspace* workspace = nullptr;
    GIKit::VisibilityData* visibility = nullptr;
    GIKit::SystemCore* core = nullptr;
    GIKit::ClusterAlbedoMaterialData* materials = nullptr;
    GIKit::RGBXTexture* texture = nullptr;
    GIKit::ProbeSetCore* probes = nullptr;
    GIImage* texelMap = nullptr;
    const char* f = folder.c_str();
    EXPECT_TRUE(LoadGIDataItem(f, system, "iws.neo", 0,
                               &ReadBlock<GIKit::InputWorkspace, &GIKit::ReadInputWorkspace>, &workspace));
    EXPECT_TRUE(LoadGIDataItem(f, system, "vis", 0, &ReadVisibility, &visibility));
    EXPECT_TRUE(LoadGIDataItem(f, system, "rsc.neo", 0, &ReadBlock<GIKit::SystemCore, &GIKit::ReadSystemCore>, &core));
    EXPECT_TRUE(LoadGIDataItem(f, system, "caw", 0,
                               &ReadBlock<GIKit::ClusterAlbedoMaterialData, &GIKit::ReadClusterAlbedoMaterialData>,
                               &materials));
    EXPECT_TRUE(LoadGIDataItem(f, system, "rgb", 0, &ReadBlock<GIKit::RGBXTexture, &GIKit::ReadRGBXTexture>, &texture));
    // The texel map is an image and not a kit block, so it needs its own callback here and its own
    // destroy call at the end.
    EXPECT_TRUE(LoadGIDataItem(f, system, "ecm", 0, &ReadImage, &texelMap));
    // Probe data is looked up under the probe set's hash. The system's hash would lead to a
    // different file.
    EXPECT_TRUE(LoadGIDataItem(f, probeSet, "rpc.neo", 0,
                               &ReadBlock<GIKit::ProbeSetCore, &GIKit::ReadProbeSetCore>, &probes));
    EXPECT_TRUE(Errors(log).empty());
    // This has to be an ASSERT, since the lines below dereference these pointers.
    ASSERT_TRUE(workspace && visibility && core && materials && texture && texelMap && probes);
    EXPECT_EQ(texelMap->m_Width, 4);
    EXPECT_EQ(probes->m_ProbeCount, 3u);

    GIKit::UpdateManager manager{GIKit::UpdateManagerProperties{}};
    GIKit::System* kitSystem = manager.AllocateSystem(core, workspace, visibility, 1);
    ASSERT_NE(kitSystem, nullptr);
    EXPECT_EQ(kitSystem->GetGuid(), description.m_SystemGuid);
    // The system was made from core, workspace and visibility, so it is destroyed before those
    // blocks are released.
    manager.DestroySystem(kitSystem);

    GIKit::Release(workspace);
    GIKit::Release(visibility);
    GIKit::Release(core);
    GIKit::Release(materials);
    GIKit::Release(texture);
    GIKit::Release(probes);
    DestroyGIImage(texelMap);
}

// The GI stream's page window: reads inside a page, across a page edge and
// past the end of the file.
TEST_F(GIDataFilesTest, TheStreamReadsWithinAcrossAndPastItsPages)
{
    // 5000 bytes make one full page of 4096 and a second, partly filled one of 904.
    std::vector<uint8_t> bytes(5000);
    // Since 7 is odd, any 256 neighbouring bytes all differ (3, 10, 17 and so on), so data shifted
    // by a few bytes would fail the comparisons.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    const std::string path = m_Folder / "stream.bin";
    WriteFile(path, bytes);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(path.c_str(), kFileOpenRead, 0));
    NuvraGeoStream stream(accessor);
    EXPECT_EQ(stream.GetRemaining(), 5000u);

    uint8_t small[4];
    // The arguments are element size and element count, and the result counts whole elements, not
    // bytes.
    EXPECT_EQ(stream.Read(small, 4, 1), 1u);
    EXPECT_EQ(0, std::memcmp(small, bytes.data(), 4));
    // Four bytes before the edge at 4096: the first element ends the first page and the second
    // begins the next one.
    stream.SetPosition(4092);
    uint8_t crossing[8];
    EXPECT_EQ(stream.Read(crossing, 4, 2), 2u) << "a read over the page edge";
    EXPECT_EQ(0, std::memcmp(crossing, bytes.data() + 4092, 8));
    EXPECT_EQ(stream.GetPosition(), 4100u);
    EXPECT_TRUE(stream.IsOk());

    stream.SetPosition(4990);
    uint8_t tail[16] = {};
    // From 4990 there are 10 bytes left of the 16 asked for. 10 / 4 gives two whole elements, and
    // the two odd bytes do not count.
    EXPECT_EQ(stream.Read(tail, 4, 4), 2u) << "ten bytes left: two whole elements";
    // Getting fewer elements than asked for clears the ok state, though the elements that did fit
    // are valid and are compared next.
    EXPECT_FALSE(stream.IsOk());
    EXPECT_EQ(0, std::memcmp(tail, bytes.data() + 4990, 8));
    EXPECT_FALSE(stream.IsEnd());
    accessor.Close();
}

// Writes width and height as 32-bit integers, then four bytes of 0x5a for each stored texel. The
// stored number is independent of the sides, so a header can promise more than follows: 2 by 3
// with 5 texels gives 28 bytes where 32 are needed.
std::vector<uint8_t> ImageBytes(int32_t width, int32_t height, size_t texelsStored)
{
    std::vector<uint8_t> bytes(8 + texelsStored * 4, 0x5a);
    std::memcpy(bytes.data(), &width, 4);
    std::memcpy(bytes.data() + 4, &height, 4);
    return bytes;
}

TEST(GIImageReading, SizesAndContentsAreCheckedBeforeAnythingIsAllocated)
{
    // The result and the allocation are separate columns because an empty image counts as a
    // successful read and yet gets no pixel memory.
    struct Case
    {
        const char* what;
        int32_t width, height;
        size_t stored;
        bool result;
        bool allocated;
    } cases[] = {
        {"complete", 2, 3, 6, true, true},
        {"width 0", 0, 7, 0, true, false},
        {"one negative side", -4, 2, 0, true, false},
        {"both sides negative", -4, -2, 8, false, false},
        {"one texel short", 2, 3, 5, false, false},
        {"far more than the file holds", 0x7fffffff, 0x7fffffff, 1, false, false},
        {"size only", 1, 1, 0, false, false},
    };
    // Two negative sides are refused although their product, 8, equals the texels stored, so
    // testing the product alone is not enough. In the huge case 0x7fffffff squared wraps to 1 in
    // 32 bits, exactly the one texel stored, so the size must be worked out in a wider type.
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = ImageBytes(c.width, c.height, c.stored);
        GIKit::MemoryStream stream(bytes.data(), bytes.size());
        GIImage* image = CreateGIImage(0, 0);
        EXPECT_EQ(image->m_Data, nullptr);
        EXPECT_EQ(ReadGIImage(*image, stream), c.result) << c.what;
        EXPECT_EQ(image->m_Data != nullptr, c.allocated) << c.what;
        if (c.allocated)
        {
            // Only the complete case allocates, hence the fixed 2 * 3 = 6. Its pixels take 24
            // bytes, so index 23 below is the last one and shows that the whole image was copied.
            EXPECT_EQ(image->m_Width * image->m_Height, 6) << c.what;
            EXPECT_EQ(static_cast<const uint8_t*>(image->m_Data)[23], 0x5a);
            // Pixel memory is expected to start on a 16-byte boundary.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(image->m_Data) % 16, 0u);
        }
        DestroyGIImage(image);
    }
    // Header cut short.
    const uint8_t three[3] = {1, 0, 0};
    // Three bytes cannot hold even the width, so the read must fail on the header.
    GIKit::MemoryStream stream(three, 3);
    GIImage image;
    EXPECT_FALSE(ReadGIImage(image, stream));
}

using GITexturesTest = LightingTest;

TEST_F(GITexturesTest, EachKindGetsItsEncodingColourSpaceAndFilter)
{
    ScopedRecordingDevice device; // the pixels are uploaded
    // When point is false the filter is not checked at all, so those rows say nothing about which
    // filter the kind gets.
    struct Case
    {
        int32_t kind;
        int32_t usage;
        int32_t colorSpace;
        bool point;
    } cases[] = {{0, 0, 1, true}, {1, 0, 1, true}, {2, 2, 0, true}, {3, 2, 0, false},
                 {4, 0, 1, false}, {7, 0, 1, true}};
    for (const Case& c : cases)
    {
        Texture2D* texture = CreateGITexture(8, 4, c.kind, "Nuvra GI SystemTex RGBM");
        ASSERT_NE(texture, nullptr);
        // Handed to the fixture's list straight after the null check, so a later assertion that
        // leaves the test does not skip this step.
        m_Objects.push_back(texture->GetInstanceID());
        EXPECT_EQ(texture->GetHideFlags(), 61u);
        EXPECT_STREQ(texture->GetName(), "Nuvra GI SystemTex RGBM");
        EXPECT_EQ(texture->GetFormat(), 4);
        EXPECT_EQ(texture->GetDataWidth(), 8);
        EXPECT_EQ(texture->GetUsageMode(), c.usage) << c.kind;
        EXPECT_EQ(texture->GetStoredColorSpace(), c.colorSpace) << c.kind;
        if (c.point)
        {
            EXPECT_EQ(texture->GetSettings().m_FilterMode, 0) << c.kind;
        }
        ImageRef image;
        ASSERT_TRUE(texture->GetImageReference(image, 0, 0));
        // Row 3 is the last of four, and byte 31 ends a row of 8 texels of 4 bytes. A zero there
        // shows that clearing reached the end of the image.
        EXPECT_EQ(image.GetRowPtr(3)[31], 0);
    }

    Cubemap* cube = CreateGICubemap(8, false);
    ASSERT_NE(cube, nullptr);
    m_Objects.push_back(cube->GetInstanceID());
    EXPECT_STREQ(cube->GetName(), "Nuvra GI cubemap");
    EXPECT_EQ(cube->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(cube->GetUsageMode(), 2);
    ImageRef face;
    // Face 5 is the last of the six. Its row 7, byte 31 is the final byte, checked for zero as
    // with the 2D textures.
    ASSERT_TRUE(cube->GetImageReference(face, 5, 0));
    EXPECT_EQ(face.GetRowPtr(7)[31], 0);
}
} // namespace
} // namespace Nuvra::Testing
