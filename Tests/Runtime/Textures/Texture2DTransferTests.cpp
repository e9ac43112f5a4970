/*
 * Checks how a 2D texture is loaded from and saved to serialized data, and how its pixels then
 * reach the graphics device. StoredTexture2D describes the data field by field; StoreWithTree
 * turns it into bytes plus a type tree, and ReadPlain or ReadGuidedTexture feeds those into a real
 * Texture2D. A test then inspects the texture directly or calls AwakeAfterLoad and looks at the
 * uploads recorded by the scope's capturing device. The streamed tests also put a resource file in
 * the temporary folder, which is made the current directory for the run because stored paths are
 * resolved against it.
 */
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Serialize/StoredFieldTreeSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Runtime/Textures/TextureTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace Nuvra
{
namespace
{
// The stored layout of a 2D texture written out field by field, so tests
// can make data the texture itself would not write: other byte orders, the
// older layout with "m_MipMap", and damaged sizes.
struct StoredTexture2D
{
    // Selects the older layout: Transfer then announces version 1 and writes m_MipMap in the place
    // of m_MipCount. The field that is not chosen has no effect on the bytes.
    bool m_Version1 = false;
    EngineString m_Name{"Stored"};
    int32_t m_Width = 4;
    int32_t m_Height = 2;
    // Zero here, so a test has to set it: Sample() does for its own pixels, and the streamed tests
    // set it by hand to the size of the pixels in the file.
    int32_t m_ImageSize = 0;
    int32_t m_Format = kTexFormatRGB565;
    int32_t m_MipCount = 1;
    bool m_MipMap = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    int32_t m_ImageCount = 1;
    int32_t m_Dimension = 2;
    TextureSettings m_Settings;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 1;
    // Stays empty for streamed textures, whose pixels are described by m_StreamData instead.
    dynamic_array<uint8_t> m_Data{kMemSerialization};
    StreamingInfo m_StreamData;

    // The order, names and flags are the layout itself. The round-trip test compares the resulting
    // bytes and tree with what Texture2D writes, so a field moved, renamed or added in the texture
    // has to be changed here too.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(m_Version1 ? 1 : 2);
        transfer.Transfer(m_Name, "m_Name", kMetaReferenceField);
        // The name has a variable length, so padding is needed before the integers that follow.
        transfer.Align();
        transfer.Transfer(m_Width, "m_Width", 0x10);
        transfer.Transfer(m_Height, "m_Height", 0x10);
        transfer.Transfer(m_ImageSize, "m_CompleteImageSize", 0x10);
        transfer.Transfer(m_Format, "m_TextureFormat", 0x1);
        // This is the one place where the versions differ. Version 1 puts a bool here, so three
        // single bytes precede the next Align; version 2 puts an int here and leaves two.
        if (m_Version1)
            transfer.Transfer(m_MipMap, "m_MipMap");
        else
            transfer.Transfer(m_MipCount, "m_MipCount", 0x10);
        transfer.Transfer(m_IsReadable, "m_IsReadable");
        transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 0x10);
        transfer.Align();
        transfer.Transfer(m_ImageCount, "m_ImageCount", 0x10);
        transfer.Transfer(m_Dimension, "m_TextureDimension", 0x1);
        transfer.Transfer(m_Settings, "m_TextureSettings");
        transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
        // Stored as a count followed by the raw bytes. The count comes from m_Data and is
        // independent of m_ImageSize, which lets a test make the two disagree.
        TransferTypelessBytes(transfer, m_Data, "image data", 0x1);
        transfer.Transfer(m_StreamData, "m_StreamData");
    }

    // A consistent 4 x 2 RGB565 texture with one level: 8 pixels of 2 bytes give 16 bytes. The
    // bytes run 1, 14, 27 up to 196 without repeating, so shifted or swapped pixels show up in a
    // comparison.
    static StoredTexture2D Sample()
    {
        StoredTexture2D stored;
        stored.m_ImageSize = 4 * 2 * 2;
        for (int i = 0; i < stored.m_ImageSize; ++i)
            stored.m_Data.push_back(uint8_t(i * 13 + 1));
        stored.m_Settings.m_FilterMode = 2;
        // ExpectSameTexture does not look at this value; the byte comparison in the round-trip
        // test covers it.
        stored.m_Settings.m_Aniso = 3;
        stored.m_Settings.m_MipBias = 0.25f;
        return stored;
    }
};

// Reads without a type tree, so the bytes must have the layout the texture expects. Returns true
// when the reader ends exactly at the end of the data without an error; leftover bytes therefore
// count as a failure.
template <class Reader>
bool ReadPlain(const dynamic_array<uint8_t>& bytes, Texture2D& texture, uint32_t flags)
{
    // Declared before the reader, which keeps a pointer to it, so that it is destroyed after the
    // reader.
    MemoryCacheReader provider(bytes);
    Reader reader(flags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    // The branch not taken is discarded at compile time, so each reader type is passed just to the
    // method meant for it.
    if constexpr (std::is_same_v<Reader, BinaryStreamReader>)
        texture.VirtualTransferRead(reader);
    else
        texture.VirtualTransferReadSwapped(reader);
    // Close() gives the final position and, being on the left of &&, runs before the error check.
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}

// The texture's own data and tree, as a file would hold them.
StoredData StoreTexture(Texture2D& texture)
{
    StoredData stored;
    stored.m_Tree = GenerateTree(texture, "Texture2D");
    MemoryCacheWriter provider(stored.m_Bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    texture.VirtualTransferWrite(writer);
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return stored;
}

// Reads with the stored tree as a guide, so the data may have an older layout. Success means no
// reader error; unlike ReadPlain, the final position is not compared with the size.
bool ReadGuidedTexture(const StoredData& stored, Texture2D& texture)
{
    MemoryCacheReader provider(stored.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), 0,
                                stored.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    texture.VirtualTransferGuidedRead(reader);
    reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError();
}

// A failed ASSERT leaves this function but not the calling test, which goes on with its next step.
void ExpectSameTexture(const StoredTexture2D& expected, Texture2D& texture)
{
    EXPECT_STREQ(texture.GetName(), expected.m_Name.c_str());
    EXPECT_EQ(texture.GetDataWidth(), expected.m_Width);
    EXPECT_EQ(texture.GetDataHeight(), expected.m_Height);
    EXPECT_EQ(texture.GetFormat(), expected.m_Format);
    EXPECT_EQ(texture.GetMipmapCount(), expected.m_MipCount);
    EXPECT_EQ(texture.GetSettings().m_FilterMode, expected.m_Settings.m_FilterMode);
    EXPECT_EQ(texture.GetSettings().m_MipBias, expected.m_Settings.m_MipBias);
    EXPECT_EQ(texture.GetStoredColorSpace(), expected.m_ColorSpace);
    // The shared data is dereferenced next, so a texture without pixels has to stop here.
    ASSERT_TRUE(texture.HasCPUPixels());
    const SharedTextureData& data = *texture.GetSharedTextureData();
    // Must hold before the memcmp below: it establishes that the texture has as many bytes as the
    // sample, whose m_Data holds m_ImageSize bytes.
    ASSERT_EQ(data.m_ImageSize, expected.m_ImageSize);
    EXPECT_EQ(0, std::memcmp(data.GetData(), expected.m_Data.data(), expected.m_Data.size()));
}

TEST(Texture2DTransfer, WriteThenReadPlainSwappedAndGuidedGivesTheSameTexture)
{
    TextureTestScope scope;
    StoredTexture2D expected = StoredTexture2D::Sample();
    const StoredData stored = StoreWithTree(expected, "Texture2D");

    // The texture writes exactly the stored layout.
    Texture2D* plain = scope.Make("Stored");
    ASSERT_TRUE(ReadPlain<BinaryStreamReader>(stored.m_Bytes, *plain, kTransferNoFlags));
    ExpectSameTexture(expected, *plain);
    const StoredData written = StoreTexture(*plain);
    // Stricter than ExpectSameTexture, since fields that have no check there, such as the
    // anisotropy and the image count, must come back unchanged as well.
    EXPECT_EQ(ToVector(written.m_Bytes), ToVector(stored.m_Bytes));
    EXPECT_EQ(DescribeTree(written.m_Tree), DescribeTree(stored.m_Tree));

    // Made as "Other" while ExpectSameTexture wants "Stored", so the name has to come from the
    // data.
    Texture2D* guided = scope.Make("Other");
    ASSERT_TRUE(ReadGuidedTexture(written, *guided));
    ExpectSameTexture(expected, *guided);

    // Data of the other byte order: the fields and the 16-bit pixels swap.
    StoredTexture2D bigEndian = StoredTexture2D::Sample();
    // Swaps the two bytes of each 16-bit pixel, so the first pair 1, 14 is stored as 14, 1. The
    // read must turn it back to 1, 14 to match the unswapped sample.
    for (size_t i = 0; i + 1 < bigEndian.m_Data.size(); i += 2)
        std::swap(bigEndian.m_Data[i], bigEndian.m_Data[i + 1]);
    const StoredData swapped = StoreWithTree(bigEndian, "Texture2D", true);
    Texture2D* swappedTexture = scope.Make("Other");
    ASSERT_TRUE(ReadPlain<SwappedBinaryStreamReader>(swapped.m_Bytes, *swappedTexture, kTransferSwapEndian));
    ExpectSameTexture(expected, *swappedTexture);
}

// The old flag says just that mips exist, so the count has to be derived from the size: 64 x 32
// halves through 32, 16, 8, 4 and 2 down to 1 on its longer side, which makes 7 levels.
TEST(Texture2DTransfer, OlderDataWithAMipMapFlagGetsTheFullChain)
{
    TextureTestScope scope;
    StoredTexture2D old = StoredTexture2D::Sample();
    old.m_Version1 = true;
    old.m_MipMap = true;
    old.m_Width = 64;
    old.m_Height = 32;
    old.m_Format = kTexFormatAlpha8;
    old.m_ImageSize = static_cast<int32_t>(CalculateImageMipMapSize(64, 32, kTexFormatAlpha8));
    // The byte count must fit the full chain for the pixels to be kept; their values are not
    // checked.
    old.m_Data.resize(old.m_ImageSize);
    const StoredData stored = StoreWithTree(old, "Texture2D");
    Texture2D* texture = scope.Make();
    // Guided, because the tree built from the old layout is what tells the reader about m_MipMap.
    ASSERT_TRUE(ReadGuidedTexture(stored, *texture));
    EXPECT_EQ(texture->GetMipmapCount(), 7);
    EXPECT_TRUE(texture->HasCPUPixels());
}

// Stored sizes that disagree with each other once overran the pixel buffer;
// such data now leaves the texture without pixels and uploads nothing.
TEST(Texture2DTransfer, InconsistentStoredSizesKeepNoPixels)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*damage)(StoredTexture2D&);
    };
    // Each entry changes the valid sample, which needs 4 x 2 x 2 = 16 bytes. A 4 x 2 chain has 3
    // levels, so 9 is too many; 3 images would need 48 bytes; a width of 400 would need 1600; and
    // 16-byte float pixels would need 128.
    const Case cases[] = {
        {"side too large", [](StoredTexture2D& s) { s.m_Width = 20000; }},
        {"negative side", [](StoredTexture2D& s) { s.m_Height = -2; }},
        {"invalid format", [](StoredTexture2D& s) { s.m_Format = 25; }},
        {"mip count past the chain", [](StoredTexture2D& s) { s.m_MipCount = 9; }},
        {"image size too small", [](StoredTexture2D& s) { s.m_ImageSize = 4; }},
        {"more images than bytes", [](StoredTexture2D& s) { s.m_ImageCount = 3; }},
        {"width larger than the bytes", [](StoredTexture2D& s) { s.m_Width = 400; }},
        {"format with larger pixels", [](StoredTexture2D& s) { s.m_Format = kTexFormatRGBAFloat; }},
        // Consistent, but without an image: nothing to keep, nothing logged.
        {"no image", [](StoredTexture2D& s) { s.m_ImageCount = 0, s.m_Data.clear(); }},
    };
    for (const Case& c : cases)
    {
        // A new scope per case, so the uploads checked below belong to this case alone.
        TextureTestScope scope;
        StoredTexture2D damaged = StoredTexture2D::Sample();
        c.damage(damaged);
        const StoredData stored = StoreWithTree(damaged, "Texture2D");
        Texture2D* texture = scope.Make();
        LogCapture log;
        // The result is ignored on purpose: what matters is the state the texture is left in, not
        // whether the read reports success.
        ReadPlain<BinaryStreamReader>(stored.m_Bytes, *texture, kTransferNoFlags);
        EXPECT_FALSE(texture->HasCPUPixels()) << c.what;
        // Compared as std::string because == on two char pointers compares addresses. The check
        // stands before AwakeAfterLoad, so it covers messages from the read itself.
        EXPECT_EQ(log.Entries().empty(), std::string(c.what) == "no image") << c.what;
        texture->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_TRUE(scope.m_Device.m_Uploads.empty()) << c.what;
        ColorRGBA32 pixel;
        // With no pixels to copy, the call must report failure; the uninitialised pixel is never
        // looked at.
        EXPECT_FALSE(texture->GetPixels32(0, 0, 1, 1, 0, &pixel, 0)) << c.what;
    }
}

TEST(Texture2DTransfer, StreamedDataIsNotUploaded)
{
    TextureTestScope scope;
    StoredTexture2D streamed = StoredTexture2D::Sample();
    streamed.m_Data.clear();
    streamed.m_ImageCount = 0;
    streamed.m_IsReadable = false;
    // The test does not create this resource, so loading must cope with a stream path without
    // falling back to an upload of missing CPU pixels.
    streamed.m_StreamData.path = "archive:/CAB-1/CAB-1.resS";
    streamed.m_StreamData.size = 16;
    const StoredData stored = StoreWithTree(streamed, "Texture2D");
    Texture2D* texture = scope.Make();
    ASSERT_TRUE(ReadPlain<BinaryStreamReader>(stored.m_Bytes, *texture, kTransferNoFlags));
    texture->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_FALSE(texture->HasCPUPixels());
    EXPECT_TRUE(scope.m_Device.m_Uploads.empty());
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
TEST(Texture2DStreamed, PixelsInTheResourceFileArriveThroughTheAsynchronousUpload)
{
    TextureTestScope scope;
    // A manager that already exists is used and left running; the test destroys only one it
    // created itself.
    const bool ownReader = GetAsyncReadManager() == nullptr;
    if (ownReader)
        CreateAsyncReadManager();
    // The data folder is the current directory, as in the player.
    std::string folder = testing::TempDir();
    // Without this, the rfind('/') used for the climbing path would find the trailing slash and
    // yield an empty folder name.
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    const EngineString previousDirectory = SetCurrentDirectory(folder.c_str());
    // The pixels of a 4 x 2 RGB565 texture, 16 bytes into a resource file.
    const std::string name = "streamed-texture.resS";
    const std::string path = folder + "/" + name;
    // The 16 filler bytes differ from the pixels' start, so a read that ignored the offset would
    // be noticed. With the pixels added, the file is 32 bytes long.
    std::vector<uint8_t> file(16, 0xEE);
    std::vector<uint8_t> pixels(4 * 2 * 2);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 11 + 3);
    file.insert(file.end(), pixels.begin(), pixels.end());
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), out), file.size());
    std::fclose(out);

    struct Case
    {
        std::string stored;
        uint32_t offset, size;
        bool arrives;
        std::string printed; // the path a failure names
    };
    // Leaves the data folder and enters it again: for a folder "/tmp" this gives
    // "../tmp/streamed-texture.resS", which is the same file.
    const std::string climbing = "../" + folder.substr(folder.rfind('/') + 1) + "/" + name;
    // Offset 16 plus size 16 ends exactly at byte 32, the end of the file, and is accepted; 24
    // plus 16 ends at 40 and is not. Size 12 fits in the file but differs from the 16 bytes of the
    // image.
    const Case cases[] = {
        {name, 16, 16, true, ""},
        // A size that is not the image's; a range past the file's end.
        {name, 16, 12, false, path},
        {name, 24, 16, false, path},
        // The same file named from outside the data folder: a data file
        // must not point reads at other files of the disk.
        {path, 16, 16, false, path},
        {climbing, 16, 16, false, climbing},
        {"~/" + name, 16, 16, false, "~/" + name},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored + " offset " + std::to_string(c.offset) + " size " + std::to_string(c.size));
        StoredTexture2D stored;
        stored.m_ImageSize = 16;
        stored.m_StreamData.offset = c.offset;
        stored.m_StreamData.size = c.size;
        stored.m_StreamData.path = c.stored.c_str();
        const StoredData bytes = StoreWithTree(stored, "Texture2D");
        // The failure message checked below says "Stored", the name in the data, not the one given
        // here.
        Texture2D* texture = scope.Make("Streamed");
        ASSERT_TRUE(ReadPlain<BinaryStreamReader>(bytes.m_Bytes, *texture, kTransferNoFlags));
        // The scope is shared by all cases, so uploads of an earlier case have to be dropped.
        scope.m_Device.m_Uploads.clear();
        ConsoleCapture console;
        // Starts the streamed load. The checks follow without any wait, so the upload or the
        // failure message must be there when this call returns.
        texture->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_FALSE(texture->HasCPUPixels()) << "the pixels stay in the file";
        if (c.arrives)
        {
            ASSERT_EQ(scope.m_Device.m_Uploads.size(), 1u);
            EXPECT_EQ(scope.m_Device.m_Uploads[0].texture, texture->GetTextureID());
            EXPECT_EQ(scope.m_Device.m_Uploads[0].bytes, pixels);
            EXPECT_EQ(TextureIdMapFind(texture->GetTextureID()), texture);
        }
        else
        {
            EXPECT_TRUE(scope.m_Device.m_Uploads.empty());
            // Printed once with the path the file gave; the load goes on.
            EXPECT_NE(console.Text().find("async texture load: failed to load Stored from " + c.printed + "\n"),
                      std::string::npos)
                << console.Text();
        }
    }
    SetCurrentDirectory(previousDirectory.c_str());
    if (ownReader)
        DestroyAsyncReadManager();
    std::remove(path.c_str());
}

// Pixels the device cannot take at their own size (not powers of two where
// it needs them, not whole blocks) reach it exactly as an upload from CPU
// pixels would send them: scaled to the device size, and padded beside it
// as the unscaled texture (or, in usage mode 6, as the texture itself).
TEST(Texture2DStreamed, ConvertedPixelsGoUpAsFromCPUPixels)
{
    const bool ownReader = GetAsyncReadManager() == nullptr;
    if (ownReader)
        CreateAsyncReadManager();
    std::string folder = testing::TempDir();
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    const EngineString previousDirectory = SetCurrentDirectory(folder.c_str());
    const std::string name = "converted-texture.resS";

    // `npot` configures the test device, `usage` is the texture's usage mode, and `uploads` is how
    // many uploads the CPU path must make: 2 when an unscaled copy goes up beside the scaled
    // texture, otherwise 1.
    struct Case
    {
        const char* what;
        TextureFormat format;
        int32_t side;
        bool mips;
        int32_t usage;
        int32_t npot;
        size_t uploads;
    };
    const Case cases[] = {
        {"6 x 6 RGBA32, no non-power-of-two sizes", kTexFormatRGBA32, 6, false, 0, 0, 2},
        {"the same in usage mode 6", kTexFormatRGBA32, 6, false, 6, 0, 1},
        {"12 x 12 RGB24 with mips, restricted sizes", kTexFormatRGB24, 12, true, 0, 1, 2},
        {"12 x 12 ETC, no non-power-of-two sizes", kTexFormatETC_RGB4, 12, false, 0, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Created per case because the device's size support differs between cases.
        TextureTestScope scope(c.npot);
        Texture2D* fromMemory = scope.Make("Memory");
        const uint32_t flags = c.mips ? uint32_t(Texture2D::kMipMaps) : 0u;
        ASSERT_TRUE(fromMemory->InitTexture(c.side, c.side, c.format, flags, 1, -1, nullptr));
        fromMemory->SetUsageMode(c.usage);
        const SharedTextureData& data = *fromMemory->GetSharedTextureData();
        // The size is taken from the texture, so it includes the mip levels when there are any.
        // The step of 37 is odd, so the byte values repeat only after 256 bytes.
        std::vector<uint8_t> pixels(size_t(data.m_ImageSize));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 37 + 5);
        std::memcpy(const_cast<SharedTextureData&>(data).GetData(), pixels.data(), pixels.size());

        // Describes the same image as fromMemory, with size and mip count copied from it, so that
        // the two textures differ just in where their pixels come from.
        StoredTexture2D stored;
        stored.m_Name = "Streamed";
        stored.m_Width = stored.m_Height = c.side;
        stored.m_Format = c.format;
        stored.m_ImageSize = data.m_ImageSize;
        stored.m_MipCount = data.m_MipCount;
        // The usage mode is stored in this field; fromMemory gets the same value through
        // SetUsageMode.
        stored.m_LightmapFormat = c.usage;
        stored.m_StreamData.offset = 0;
        stored.m_StreamData.size = static_cast<uint32_t>(pixels.size());
        stored.m_StreamData.path = name.c_str();
        // Mode "wb" truncates, so the pixels of the previous case do not remain behind a shorter
        // image.
        FILE* out = std::fopen((folder + "/" + name).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(pixels.data(), 1, pixels.size(), out), pixels.size());
        std::fclose(out);

        fromMemory->Apply(false, false);
        // A copy, not a reference, because the device's list is cleared before the streamed
        // texture loads.
        const std::vector<CapturingDevice::Upload> expected = scope.m_Device.m_Uploads;
        // Pins the reference result itself; otherwise two paths that both uploaded nothing would
        // compare equal.
        ASSERT_EQ(expected.size(), c.uploads);
        scope.m_Device.m_Uploads.clear();

        Texture2D* streamed = scope.Make("Streamed");
        const StoredData bytes = StoreWithTree(stored, "Texture2D");
        ASSERT_TRUE(ReadPlain<BinaryStreamReader>(bytes.m_Bytes, *streamed, kTransferNoFlags));
        ConsoleCapture console;
        streamed->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_EQ(console.Text(), "");
        const std::vector<CapturingDevice::Upload>& got = scope.m_Device.m_Uploads;
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE("upload " + std::to_string(i));
            // The order matters: the texture itself goes up first and the unscaled copy second.
            EXPECT_EQ(got[i].texture, i == 0 ? streamed->GetTextureID() : streamed->GetUnscaledTextureID());
            EXPECT_EQ(got[i].width, expected[i].width);
            EXPECT_EQ(got[i].height, expected[i].height);
            EXPECT_EQ(got[i].format, expected[i].format);
            EXPECT_EQ(got[i].mipCount, expected[i].mipCount);
            EXPECT_EQ(got[i].bytes, expected[i].bytes);
        }
        EXPECT_EQ(streamed->GetGLWidth(), fromMemory->GetGLWidth());
        // Without distinct ids, the per-upload check above could not tell the scaled texture from
        // the unscaled one.
        if (c.uploads == 2)
        {
            EXPECT_NE(streamed->GetUnscaledTextureID(), streamed->GetTextureID());
        }
    }
    SetCurrentDirectory(previousDirectory.c_str());
    if (ownReader)
        DestroyAsyncReadManager();
    std::remove((folder + "/" + name).c_str());
}
// The generated tree against the stored field list, with flags: the sizes
// and counts carry 0x10, the format, dimension and pixel bytes the stored-
// field mark, padding follows the read-allowed byte and the pixel bytes.
TEST(Texture2DTransfer, GeneratedTreeMatchesTheStoredFieldList)
{
    using Lines = std::vector<std::string>;
    TextureTestScope scope;
    TypeTree tree;
    BuildObjectTypeTree(*scope.Make(), tree, kTransferNoFlags, 0);
    // Each line reads depth, type, name, flags. Deeper moves the string's lines below their
    // parent, by 1 for m_Name and by 2 for the path inside m_StreamData. Flags combine: 0x4010 on
    // m_ReadAllowed is 0x10 plus 0x4000, the bit for padding after the field.
    const Lines expected = Join(
        Lines{"0 Texture2D Base 0x8000"}, Deeper(StringField("m_Name", 0x1), 1),
        Fields(1, "int", {"m_Width", "m_Height", "m_CompleteImageSize"}, 0x10),
        Lines{"1 int m_TextureFormat 0x1", "1 int m_MipCount 0x10", "1 bool m_IsReadable 0x0",
              "1 bool m_ReadAllowed 0x4010", "1 int m_ImageCount 0x10", "1 int m_TextureDimension 0x1",
              "1 GLTextureSettings m_TextureSettings 0x0", "2 int m_FilterMode 0x0", "2 int m_Aniso 0x0",
              "2 float m_MipBias 0x0", "2 int m_WrapMode 0x0", "1 int m_LightmapFormat 0x0",
              "1 int m_ColorSpace 0x0", "1 TypelessData image data 0x4001", "2 int size 0x1", "2 UInt8 data 0x1",
              "1 StreamingInfo m_StreamData 0x8000", "2 unsigned int offset 0x0", "2 unsigned int size 0x0"},
        Deeper(StringField("path", 0), 2));
    EXPECT_EQ(Subtree(tree, {"Base"}), expected);
}
} // namespace
} // namespace Nuvra
