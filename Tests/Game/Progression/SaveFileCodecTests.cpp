// The save file's bytes and the writes that replace it: every kind and any
// managed text come back as written; damaged, truncated or hostile bytes are
// refused with a reason and no entries; a write that cannot complete or is
// cancelled leaves the previous file as it was.

#include "Game/Progression/Save/SaveFileCodec.h"
#include "Platform/Vorpex/ManagedFile.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace Game::Testing
{
namespace
{
namespace fs = std::filesystem;
using System::IO::File;

SaveFileEntry IntEntry(std::u16string key, int32_t value)
{
    SaveFileEntry entry;
    entry.m_Key = std::move(key);
    entry.m_Int = value;
    return entry;
}

SaveFileEntry FloatEntry(std::u16string key, float value)
{
    SaveFileEntry entry;
    entry.m_Key = std::move(key);
    entry.m_Kind = SaveValueKind::Float;
    entry.m_Float = value;
    return entry;
}

SaveFileEntry TextEntry(std::u16string key, std::u16string value)
{
    SaveFileEntry entry;
    entry.m_Key = std::move(key);
    entry.m_Kind = SaveValueKind::Text;
    entry.m_Text = std::move(value);
    return entry;
}

std::vector<SaveFileEntry> Sample()
{
    return {IntEntry(u"dataVersion", 9),
            IntEntry(u"lowest", INT32_MIN),
            FloatEntry(u"volume", -0.0f),
            FloatEntry(u"tiny", 1e-45f),
            TextEntry(u"", u""),
            // A pair, a lone high and a lone low surrogate, a NUL and a quote.
            TextEntry(u"name \u00e9", std::u16string(u"\U0001F600 \xD800 \xDC00 ") + char16_t(0) + u"\"")};
}

void ExpectSame(const std::vector<SaveFileEntry>& read, const std::vector<SaveFileEntry>& written)
{
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        EXPECT_TRUE(read[i].m_Key == written[i].m_Key) << i;
        EXPECT_EQ(read[i].m_Kind, written[i].m_Kind) << i;
        EXPECT_EQ(read[i].m_Int, written[i].m_Int) << i;
        EXPECT_EQ(std::memcmp(&read[i].m_Float, &written[i].m_Float, sizeof(float)), 0) << i;
        EXPECT_TRUE(read[i].m_Text == written[i].m_Text) << i;
    }
}

// Restamps the checksum, so a test reaches the checks behind it.
void Reseal(std::vector<uint8_t>& bytes)
{
    const uint32_t checksum = static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size() - 4)));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(checksum >> (8 * i));
}

TEST(SaveFileCodec, EveryKindAndAnyManagedTextReadBackUnitForUnit)
{
    const std::vector<SaveFileEntry> written = Sample();
    const std::vector<uint8_t> bytes = EncodeSaveFile(written);
    std::vector<SaveFileEntry> read;
    std::string error;
    ASSERT_TRUE(DecodeSaveFile(bytes.data(), bytes.size(), read, error)) << error;
    ExpectSame(read, written);

    ASSERT_TRUE(DecodeSaveFile(EncodeSaveFile({}).data(), EncodeSaveFile({}).size(), read, error)) << error;
    EXPECT_TRUE(read.empty());
}

// Plain text goes eight units at a time and entries are written into room
// grown in steps: a unit of each width at every place of a run, texts that
// end inside one, and far more bytes than the room first made all come back.
TEST(SaveFileCodec, TextsOfEveryWidthAndPlaceReadBackUnitForUnit)
{
    const std::u16string wide[] = {u"\u00e9", u"\u30a2", u"\U0001F600", std::u16string(1, char16_t(0xD800)),
                                   std::u16string(1, char16_t(0xDC00)), std::u16string(1, char16_t(0x7F))};
    std::vector<SaveFileEntry> written;
    for (size_t length = 0; length <= 20; ++length)
        for (size_t place = 0; place <= length; ++place)
            for (const std::u16string& unit : wide)
            {
                std::u16string text(length, u'a');
                text.insert(place, unit);
                written.push_back(TextEntry(u"k" + text, text));
            }
    written.push_back(TextEntry(u"long", std::u16string(5000, u'z') + u"\u00e9" + std::u16string(300, u'y')));
    written.push_back(IntEntry(u"after", 7));
    const std::vector<uint8_t> bytes = EncodeSaveFile(written);
    std::vector<SaveFileEntry> read;
    std::string error;
    ASSERT_TRUE(DecodeSaveFile(bytes.data(), bytes.size(), read, error)) << error;
    ExpectSame(read, written);
}

TEST(SaveFileCodec, DamagedBytesAreRefusedWithAReasonAndNoEntries)
{
    const std::vector<uint8_t> good = EncodeSaveFile(Sample());
    std::vector<SaveFileEntry> read;
    std::string error;

    // Every truncation, and any single flipped bit, fails the checks.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(DecodeSaveFile(good.data(), length, read, error)) << "length " << length;
    for (size_t at = 0; at < good.size(); ++at)
    {
        std::vector<uint8_t> flipped = good;
        flipped[at] ^= 0x10;
        EXPECT_FALSE(DecodeSaveFile(flipped.data(), flipped.size(), read, error)) << "byte " << at;
        EXPECT_TRUE(read.empty());
    }

    // Hostile but correctly sealed: each answers its own reason.
    struct Case
    {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"format", 8, {2, 0, 0, 0}, "the file has an unknown format number 2"},
        {"count", 12, {0xFF, 0xFF, 0xFF, 0x7F}, "the file claims more entries than it can hold"},
        {"kind", 16, {7}, "entry 0 has no known kind"},
        {"key length", 17, {0xFF, 0xFF, 0, 0}, "entry 0 has a damaged key"},
        // "dataVersion"'s first byte made a stray continuation byte.
        {"key text", 21, {0x80}, "entry 0 has a damaged key"},
    };
    for (const Case& hostile : cases)
    {
        std::vector<uint8_t> bytes = good;
        std::copy(hostile.bytes.begin(), hostile.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(hostile.at));
        Reseal(bytes);
        EXPECT_FALSE(DecodeSaveFile(bytes.data(), bytes.size(), read, error)) << hostile.name;
        EXPECT_EQ(error, hostile.reason) << hostile.name;
        EXPECT_TRUE(read.empty());
    }

    // An overlong encoding of "/" inside a text.
    std::vector<uint8_t> overlong = EncodeSaveFile({TextEntry(u"k", u"ab")});
    const size_t text = overlong.size() - 4 - 2;
    overlong[text] = 0xC0;
    overlong[text + 1] = 0xAF;
    Reseal(overlong);
    EXPECT_FALSE(DecodeSaveFile(overlong.data(), overlong.size(), read, error));
    EXPECT_EQ(error, "entry 0 has a damaged text");
}

class SaveFileWrites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = fs::temp_directory_path() / ("save-writes-" + std::to_string(getpid()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        m_Path = (m_Folder / "progress.sav").string();
        std::ofstream(m_Path, std::ios::binary) << "previous";
    }
    void TearDown() override { fs::remove_all(m_Folder); }
    std::string Contents() const
    {
        std::ifstream in(m_Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A write's temporary files beside the file: "<file>.XXXXXX".
    int TemporaryFiles() const
    {
        int count = 0;
        const std::string prefix = fs::path(m_Path).filename().string() + ".";
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Folder))
            count += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
    fs::path m_Folder;
    std::string m_Path;
};

TEST_F(SaveFileWrites, ACompleteWriteReplacesTheFileAndReadsBackWithinItsLimit)
{
    const std::string next = "next contents";
    std::string error;
    ASSERT_TRUE(File::WriteAllBytes(m_Path, reinterpret_cast<const uint8_t*>(next.data()), next.size(), error)) << error;
    EXPECT_EQ(Contents(), next);
    EXPECT_EQ(TemporaryFiles(), 0);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(File::ReadAllBytes(m_Path, next.size(), bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), next);
    // One byte over the limit is refused before anything is read.
    EXPECT_FALSE(File::ReadAllBytes(m_Path, next.size() - 1, bytes, error));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(SaveFileWrites, AWriteThatCannotCompleteOrIsCancelledLeavesThePreviousFile)
{
    // Guards the in-place write: a failure must never cost the old file.
    std::vector<uint8_t> large(512 * 1024, 0x5A);
    std::string error;
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(File::WriteAllBytes(m_Path, large.data(), large.size(), error, &cancel));
    EXPECT_EQ(error, "The write of '" + m_Path + "' was cancelled");
    EXPECT_EQ(Contents(), "previous");
    EXPECT_EQ(TemporaryFiles(), 0);

    // A disk that takes no more than 16 bytes of a file: the new file cannot
    // be written whole, and its temporary file goes.
    struct rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = File::WriteAllBytes(m_Path, large.data(), large.size(), error);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("Could not write"), std::string::npos) << error;
    EXPECT_EQ(Contents(), "previous");
    EXPECT_EQ(TemporaryFiles(), 0);

    // Without replacing, an existing file stays and the write says so.
    EXPECT_FALSE(File::WriteAllBytes(m_Path, large.data(), large.size(), error, nullptr, false));
    EXPECT_NE(error.find("Could not create"), std::string::npos) << error;
    EXPECT_EQ(Contents(), "previous");
    EXPECT_EQ(TemporaryFiles(), 0);
}
} // namespace
} // namespace Game::Testing
