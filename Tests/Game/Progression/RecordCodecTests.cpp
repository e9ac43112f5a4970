// The snapshot's record codec and the Base64 text the card list is held
// in: every kind comes back as written, a reader keeps a field's fallback
// when it is absent or of another kind, and damaged, truncated, hostile or
// too deeply nested bytes are refused with a reason and no fields.

#include "Game/Progression/Save/RecordCodec.h"
#include "Platform/Vorpex/ManagedBase64.h"
#include "Platform/Vorpex/ManagedString.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Game::Testing
{
namespace
{
RecordNode EveryKind()
{
    RecordNode node;
    node.AddInt("int", -7);
    node.AddFloat("float", 0.25f);
    node.AddDouble("double", 0.1);
    node.AddBool("bool", true);
    node.AddBytes("bytes", {0, 255, 1});
    node.AddText("text", u"\"quoted\" \u00e9 \U0001F600 \xD800");
    node.AddInts("ints", {1, -2, 3});
    node.AddTexts("texts", {u"", u"b"});
    node.AddRecord("record").AddInt("inner", 5);
    RecordField& map = node.AddMap("map");
    RecordNode::AddMapEntry(map, u"first").AddBool("on", true);
    RecordNode::AddMapEntry(map, u"second").AddText("name", u"x");
    return node;
}

// Rewrites the checksum, so a test reaches the checks behind it.
void Reseal(std::vector<uint8_t>& bytes)
{
    const uLong crc = crc32(0L, bytes.data(), static_cast<uInt>(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

TEST(RecordCodecTests, EveryKindRoundTripsAndReadersKeepFallbacksForAbsentOrOtherKinds)
{
    const std::vector<uint8_t> bytes = EncodeRecord(EveryKind());
    RecordNode read;
    std::string error;
    ASSERT_TRUE(DecodeRecord(bytes.data(), bytes.size(), read, error)) << error;
    EXPECT_EQ(read.GetInt("int", 0), -7);
    EXPECT_EQ(read.GetFloat("float", 0), 0.25f);
    EXPECT_EQ(read.GetDouble("double", 0), 0.1);
    EXPECT_TRUE(read.GetBool("bool", false));
    EXPECT_EQ(read.Find("bytes", RecordKind::Bytes)->m_Bytes, (std::vector<uint8_t>{0, 255, 1}));
    EXPECT_EQ(read.Find("text", RecordKind::Text)->m_Text, u"\"quoted\" \u00e9 \U0001F600 \xD800");
    EXPECT_EQ(read.Find("ints", RecordKind::IntList)->m_Ints, (std::vector<int32_t>{1, -2, 3}));
    EXPECT_EQ(read.Find("texts", RecordKind::TextList)->m_Texts, (std::vector<std::u16string>{u"", u"b"}));
    EXPECT_EQ(read.Find("record", RecordKind::Record)->m_Records.front().second->GetInt("inner", 0), 5);
    const RecordField* map = read.Find("map", RecordKind::RecordMap);
    ASSERT_EQ(map->m_Records.size(), 2u);
    EXPECT_EQ(map->m_Records[0].first, u"first");
    EXPECT_TRUE(map->m_Records[0].second->GetBool("on", false));
    EXPECT_EQ(map->m_Records[1].first, u"second");

    // A later layout's field is skipped; an absent one or one of another
    // kind answers the fallback.
    EXPECT_EQ(read.GetInt("absent", 9), 9);
    EXPECT_EQ(read.GetInt("float", 9), 9);
    EXPECT_EQ(read.GetFloat("int", 9), 9);
    EXPECT_EQ(read.GetBool("int", false), false);
    EXPECT_EQ(read.Find("ints", RecordKind::TextList), nullptr);
}

TEST(RecordCodecTests, DamagedTruncatedHostileAndDeepBytesAreRefusedWithNoFields)
{
    const std::vector<uint8_t> good = EncodeRecord(EveryKind());
    std::string error;
    RecordNode read;
    // Every truncation.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(DecodeRecord(good.data(), length, read, error)) << length;

    struct Case
    {
        const char* name;
        size_t offset;
        uint8_t value;
        bool reseal;
        const char* reason;
    };
    // Header 8 bytes, field count 4, then the first field: kind at 12, name
    // length at 13..16, name "int" at 17..19, value at 20.
    const Case cases[] = {
        {"flipped byte", 20, 0x55, false, "checksum mismatch"},
        {"magic", 0, 'X', true, "not a record"},
        {"format", 6, 9, true, "unknown record format"},
        {"field count", 11, 0x7F, true, "field count past the end"},
        {"kind", 12, 42, true, "unknown field kind"},
        {"name length", 16, 0x40, true, "bad field name"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        bytes[c.offset] = c.value;
        if (c.reseal)
            Reseal(bytes);
        EXPECT_FALSE(DecodeRecord(bytes.data(), bytes.size(), read, error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
        EXPECT_TRUE(read.m_Fields.empty()) << c.name;
    }

    // A list count past the bytes left, with a valid checksum.
    RecordNode list;
    list.AddInts("ints", {1});
    std::vector<uint8_t> bytes = EncodeRecord(list);
    // Header 8, count 4, kind 1, name length 4, "ints" 4: the list count at
    // 21..24.
    bytes[24] = 0x10;
    Reseal(bytes);
    EXPECT_FALSE(DecodeRecord(bytes.data(), bytes.size(), read, error));
    EXPECT_EQ(error, "list past the end");

    // Invalid UTF-8 inside a text.
    RecordNode text;
    text.AddText("t", u"ab");
    bytes = EncodeRecord(text);
    bytes[bytes.size() - 6] = 0xFF;
    Reseal(bytes);
    EXPECT_FALSE(DecodeRecord(bytes.data(), bytes.size(), read, error));
    EXPECT_EQ(error, "bad text");

    // Nesting: the deepest accepted level reads, one more is refused.
    for (int depth : {kMaxRecordDepth, kMaxRecordDepth + 1})
    {
        RecordNode root;
        RecordNode* at = &root;
        for (int i = 0; i < depth; ++i)
            at = &at->AddRecord("r");
        const std::vector<uint8_t> nested = EncodeRecord(root);
        EXPECT_EQ(DecodeRecord(nested.data(), nested.size(), read, error), depth == kMaxRecordDepth) << depth;
    }
}

// The bytes a process holds in its address space now, from /proc.
size_t AddressSpaceBytes()
{
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%zu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// A stored field count reserves room for far fewer fields than a crafted
// file claims at every nesting level: a sealed record of 2 MiB whose 17
// nested counts each claim all the bytes left (about 1 GiB of fields at
// once) is refused inside an address space only 256 MiB larger than the
// process's.
TEST(RecordCodecTests, CountsAtEveryNestingLevelReserveOnlyASmallNumberOfFields)
{
    RecordNode root;
    RecordNode* at = &root;
    for (int i = 0; i < kMaxRecordDepth; ++i)
        at = &at->AddRecord("r");
    at->AddBytes("b", std::vector<uint8_t>(2 * 1024 * 1024, 0x5a));
    std::vector<uint8_t> bytes = EncodeRecord(root);
    const size_t body = bytes.size() - 4;
    // Header 8; per level a count (4) and the record field's kind, name
    // length and one-letter name (6).
    for (int level = 0; level <= kMaxRecordDepth; ++level)
    {
        const size_t offset = 8 + 10 * static_cast<size_t>(level);
        const uint32_t claimed = static_cast<uint32_t>((body - offset - 4) / 6);
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t>(claimed >> (8 * i));
    }
    Reseal(bytes);

    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        struct rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = AddressSpaceBytes() + 256ull * 1024 * 1024;
        setrlimit(RLIMIT_AS, &limit);
        try
        {
            RecordNode read;
            std::string error;
            const bool decoded = DecodeRecord(bytes.data(), bytes.size(), read, error);
            // Refused where the claimed fields run out of bytes.
            std::_Exit(!decoded && !error.empty() ? 0 : 2);
        }
        catch (const std::bad_alloc&)
        {
            std::_Exit(1);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the counts' reserves ran out of memory; 2: not refused as expected";
}

TEST(RecordCodecTests, Base64RoundTripsEveryLengthAndRefusesMalformedText)
{
    std::vector<uint8_t> bytes;
    for (int length = 0; length < 8; ++length)
    {
        std::vector<uint8_t> data;
        for (int i = 0; i < length; ++i)
            data.push_back(static_cast<uint8_t>(250 + i * 3));
        System::String* text = System::Convert::ToBase64String(data.data(), data.size());
        ASSERT_TRUE(System::Convert::FromBase64String(text, bytes)) << length;
        EXPECT_EQ(bytes, data) << length;
    }
    EXPECT_EQ(Nuvra::Vorpex::StringToUtf8(System::Convert::ToBase64String(
                                               reinterpret_cast<const uint8_t*>("Man is"), 6))
                  .c_str(),
              std::string("TWFuIGlz"));
    EXPECT_EQ(Nuvra::Vorpex::StringToUtf8(System::Convert::ToBase64String(
                                               reinterpret_cast<const uint8_t*>("Ma"), 2))
                  .c_str(),
              std::string("TWE="));
    for (const char* bad : {"TWE", "TW=E", "TWE=TWFu", "T!Fu", "===="})
        EXPECT_FALSE(System::Convert::FromBase64String(Nuvra::Vorpex::NewString(bad), bytes)) << bad;
    EXPECT_FALSE(System::Convert::FromBase64String(nullptr, bytes));
}
} // namespace
} // namespace Game::Testing
