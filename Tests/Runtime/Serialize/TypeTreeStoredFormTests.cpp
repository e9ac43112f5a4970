/*
 * Checks how a type tree is turned into bytes and read back, in two layouts chosen by file
 * version: a flat blob at version 17 and a nested form at versions 2 to 11. Write and Read wrap
 * the two directions, and a read counts as good only if it uses up every byte. Round trips are
 * compared through DescribeTree, with the node index checked apart because those lines leave it
 * out. The failure tests cut or overwrite written bytes, then look at the result, the log or the
 * tree left behind.
 */
#include "Runtime/Core/Utilities/SharedNameTable.h"
#include "Runtime/Serialize/TypeTreeStoredForms.h"
#include "Tests/Runtime/Serialize/EveryKindRecord.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace Nuvra
{
namespace
{
constexpr int kBlobFileVersion = 17;
// Expected only when a limit on children or nesting is passed; input that is merely too short
// fails without any message.
constexpr const char* kInvalidHeader = "Fatal error while reading file. Header is invalid!";

TypeTree SampleTree()
{
    EveryKindRecord record = EveryKindRecord::MakeSample(1);
    return GenerateTree(record, "EveryKindRecord");
}

dynamic_array<uint8_t> Write(const TypeTree& tree, int fileVersion, bool swap)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    WriteTypeTree(tree, bytes, fileVersion, swap);
    return bytes;
}

// Reads the whole array as one stored tree; true when it read and ended
// exactly at the end of the bytes.
bool Read(TypeTree& tree, const dynamic_array<uint8_t>& bytes, int fileVersion, bool swap)
{
    const uint8_t* cursor = bytes.data();
    const uint8_t* end = bytes.data() + bytes.size();
    // The order matters: the cursor is compared only after ReadTypeTree has moved it. Bytes left
    // over make the result false even when the tree itself was read.
    return ReadTypeTree(tree, cursor, end, fileVersion, swap) && cursor == end;
}

template <class T> void Put(dynamic_array<uint8_t>& bytes, size_t offset, T value)
{
    // A failed assertion leaves only Put, not the calling test, but it does so before the copy can
    // write past the array.
    ASSERT_LE(offset + sizeof(T), bytes.size());
    // Copied bytewise because the offset need not be a multiple of the value's size; the version 2
    // test writes an int32_t at offset 25. The value goes in with the host's byte order, so it
    // suits arrays written with swap off.
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// ---------------------------------------------------------------------------
// Blob form

TEST(TypeTreeBlobForm, RoundTripInBothByteOrders)
{
    const TypeTree tree = SampleTree();
    for (bool swap : {false, true})
    {
        const dynamic_array<uint8_t> bytes = Write(tree, kBlobFileVersion, swap);
        // An 8-byte header holds the node count and the string buffer size, then come 24 bytes per
        // node, then the strings.
        ASSERT_EQ(bytes.size(), 8 + 24 * tree.GetNodeCount() + tree.StringBuffer().size());
        // The node count leads, in the file's byte order.
        uint32_t count = 0;
        std::memcpy(&count, bytes.data(), 4);
        EXPECT_EQ(swap ? SwapEndianBytes(count) : count, tree.GetNodeCount());

        TypeTree copy;
        LogCapture log;
        ASSERT_TRUE(Read(copy, bytes, kBlobFileVersion, swap)) << swap;
        EXPECT_TRUE(TestLogEntries(log).empty());
        EXPECT_EQ(DescribeTree(copy), DescribeTree(tree));
        ASSERT_EQ(copy.GetNodeCount(), tree.GetNodeCount());
        // Compares the raw records too, which covers what DescribeTree does not show: the index
        // and the name offsets themselves, not just the texts they lead to.
        EXPECT_EQ(std::memcmp(copy.Nodes().data(), tree.Nodes().data(), 24 * tree.GetNodeCount()), 0);
        EXPECT_TRUE(TypeTreesEqual(copy.Root(), tree.Root()));
    }
}

TEST(TypeTreeBlobForm, NodeRecordLayout)
{
    // Base (int) { "m_Speed" (float, aligned) }, big-endian.
    TypeTree tree;
    tree.SetFieldName(tree.Root(), "Base");
    tree.SetTypeName(tree.Root(), "int");
    // The child's field name is the only text here that is not a common string, so the tree's own
    // buffer ends up as "m_Speed" plus its terminator, 8 bytes.
    const TypeTreeIterator child = tree.AddChild(tree.Root());
    tree.SetFieldName(child, "m_Speed");
    tree.SetTypeName(child, "float");
    tree.GetNode(child).m_ByteSize = 4;
    tree.GetNode(child).m_Index = 1;
    tree.GetNode(child).m_Version = 3;
    tree.GetNode(child).m_MetaFlags = 0x4000;
    const uint32_t floatOffset = GetCommonStringOffset(SharedNameTable::Find("float"));

    const dynamic_array<uint8_t> bytes = Write(tree, kBlobFileVersion, true);
    // Skips the header and the root's record: the child occupies bytes 32 to 55 of 64.
    const std::vector<uint8_t> childRecord(bytes.begin() + 8 + 24, bytes.begin() + 8 + 48);
    EXPECT_EQ(ToVector(bytes).size(), 8u + 48u + 8u);
    // Two nodes, then 8 bytes of strings, both with the high byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), Bytes({0, 0, 0, 2, 0, 0, 0, 8}));
    // The 0x80 byte is the top bit of the type offset, which marks a common string. The name
    // offset has that bit clear and is 0, the start of the tree's own buffer. The expected type
    // bytes leave only 16 bits for the position of "float" in the common buffer.
    EXPECT_EQ(childRecord, Bytes({0x00, 0x03, 0x01, 0x00,                                          // version, depth, is-array
                                  0x80, 0x00, int(floatOffset >> 8), int(floatOffset & 0xFF),   // type: common
                                  0x00, 0x00, 0x00, 0x00,                                       // name: own buffer
                                  0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01,               // size, index
                                  0x00, 0x00, 0x40, 0x00}));                                    // meta flags
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), Bytes({'m', '_', 'S', 'p', 'e', 'e', 'd', 0}));
}

TEST(TypeTreeBlobForm, ShortBlobFailsWithoutAMessage)
{
    const dynamic_array<uint8_t> bytes = Write(SampleTree(), kBlobFileVersion, false);
    // In turn: nothing at all, a header one byte short, a whole header with no nodes behind it,
    // and a string buffer without its last byte.
    for (size_t length : {size_t(0), size_t(7), size_t(8), bytes.size() - 1})
    {
        dynamic_array<uint8_t> shortened = bytes;
        shortened.resize(length);
        TypeTree tree;
        LogCapture log;
        EXPECT_FALSE(Read(tree, shortened, kBlobFileVersion, false)) << length;
        EXPECT_TRUE(TestLogEntries(log).empty()) << length;
        // One node is what a new tree has, its root, so a failed read leaves no partial tree
        // behind.
        EXPECT_EQ(tree.GetNodeCount(), 1u);
    }
}

// A damaged blob must be refused before anything reads outside its buffers.
TEST(TypeTreeBlobForm, DamagedBlobsAreRejected)
{
    const TypeTree tree = SampleTree();
    const size_t stringsAt = 8 + 24 * tree.GetNodeCount();
    // Start of a node's record. Within it the cases below use byte 2 for the depth, byte 4 for the
    // type name offset and byte 8 for the field name offset.
    auto nodeAt = [](size_t index) { return 8 + 24 * index; };
    struct Case
    {
        const char* m_What;
        std::function<void(dynamic_array<uint8_t>&)> m_Damage;
    };
    // Each case breaks one rule. An own offset equal to the buffer size is the first one out of
    // range. A node may be at most one level deeper than the node before it, and only the first
    // may have depth 0. The count 0xAAAAAAAB times 24 is 8 in 32-bit arithmetic, so a wrapped
    // product would make a tiny blob look long enough; the string size 0xFFFFFFF0 likewise wraps
    // when added to the sizes before it.
    const Case cases[] = {
        {"own name offset past the buffer",
         [&](dynamic_array<uint8_t>& b) { Put<uint32_t>(b, nodeAt(1) + 8, uint32_t(tree.StringBuffer().size())); }},
        {"common offset past the common buffer",
         [&](dynamic_array<uint8_t>& b) { Put<uint32_t>(b, nodeAt(1) + 4, 0x80000000u | 5000u); }},
        {"common offset inside a text", [&](dynamic_array<uint8_t>& b) { Put<uint32_t>(b, nodeAt(1) + 4, 0x80000001u); }},
        {"unterminated string buffer", [&](dynamic_array<uint8_t>& b) { b[b.size() - 1] = 'x'; }},
        {"root below depth 0", [&](dynamic_array<uint8_t>& b) { b[nodeAt(0) + 2] = 1; }},
        {"depth jump of two", [&](dynamic_array<uint8_t>& b) { b[nodeAt(2) + 2] = uint8_t(b[nodeAt(1) + 2] + 2); }},
        {"second root", [&](dynamic_array<uint8_t>& b) { b[nodeAt(3) + 2] = 0; }},
        {"no nodes", [&](dynamic_array<uint8_t>& b) { Put<uint32_t>(b, 0, 0); }},
        {"node count wrapping 32 bits", [&](dynamic_array<uint8_t>& b) { Put<uint32_t>(b, 0, 0xAAAAAAABu); }},
        {"huge string buffer", [&](dynamic_array<uint8_t>& b) { Put<uint32_t>(b, 4, 0xFFFFFFF0u); }},
    };
    // The unterminated case overwrites the last byte of the blob, which belongs to the strings
    // only if there are any.
    ASSERT_GT(tree.StringBuffer().size(), 0u);
    ASSERT_LT(stringsAt, Write(tree, kBlobFileVersion, false).size());
    for (const Case& c : cases)
    {
        // Written anew for each case, so that one kind of damage cannot hide behind another.
        dynamic_array<uint8_t> bytes = Write(tree, kBlobFileVersion, false);
        c.m_Damage(bytes);
        TypeTree read;
        EXPECT_FALSE(Read(read, bytes, kBlobFileVersion, false)) << c.m_What;
        EXPECT_EQ(read.GetNodeCount(), 1u) << c.m_What;
    }
}

// ---------------------------------------------------------------------------
// Recursive form

TEST(TypeTreeRecursiveForm, RoundTripForEachFieldRule)
{
    const TypeTree tree = SampleTree();
    for (int fileVersion : {5, 9, 11})
    {
        for (bool swap : {false, true})
        {
            TypeTree copy;
            ASSERT_TRUE(Read(copy, Write(tree, fileVersion, swap), fileVersion, swap)) << fileVersion << swap;
            EXPECT_EQ(DescribeTree(copy), DescribeTree(tree)) << fileVersion << swap;
            // DescribeTree does not print the index, so a lost or shifted one would go unnoticed
            // without this loop.
            for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
                ASSERT_EQ(copy.GetNode(i).m_Index, tree.GetNode(i).m_Index) << i;
        }
    }
}

TEST(TypeTreeRecursiveForm, Version3HasNoIndexNorMetaFlagsAndVersion2SkipsItsSecondValue)
{
    const TypeTree tree = SampleTree();
    TypeTree version3;
    ASSERT_TRUE(Read(version3, Write(tree, 3, false), 3, false));
    ASSERT_EQ(version3.GetNodeCount(), tree.GetNodeCount());
    for (uint32_t i = 0; i < version3.GetNodeCount(); ++i)
    {
        // The values a node gets when the file stores none: index -1 and no meta flags.
        EXPECT_EQ(version3.GetNode(i).m_Index, -1) << i;
        EXPECT_EQ(version3.GetNode(i).m_MetaFlags, 0u) << i;
        EXPECT_EQ(version3.GetNode(i).m_ByteSize, tree.GetNode(i).m_ByteSize) << i;
        EXPECT_EQ(version3.GetNode(i).m_IsArray, tree.GetNode(i).m_IsArray) << i;
    }

    // The root's value after its byte size carries garbage; nothing reads it.
    dynamic_array<uint8_t> bytes = Write(tree, 2, false);
    // The root starts with its two terminated texts, 16 + 5 = 21 bytes. Its byte size is at 21 and
    // the value to be skipped at 25.
    const size_t rootValues = std::strlen("EveryKindRecord") + 1 + std::strlen("Base") + 1;
    Put<int32_t>(bytes, rootValues + 4, 0x7A7A7A7A);
    TypeTree version2;
    ASSERT_TRUE(Read(version2, bytes, 2, false));
    EXPECT_EQ(DescribeTree(version2), DescribeTree(tree));
    // Shows that the skipped value shifted nothing after it: nodes beyond the root still get their
    // own index.
    EXPECT_EQ(version2.GetNode(3).m_Index, tree.GetNode(3).m_Index);
}

struct Integers
{
    static constexpr const char* kTypeName = "Integers";
    int32_t m_Signed = 0;
    uint32_t m_Unsigned = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Signed, "m_Signed");
        transfer.Transfer(m_Unsigned, "m_Unsigned");
    }
};

TEST(TypeTreeRecursiveForm, StoredWidthNamesOfIntegersCompareEqualToTheCurrentOnes)
{
    Integers value;
    const TypeTree current = GenerateTree(value, "Integers");
    // A copy, so renaming its nodes leaves the current tree as it was. Node 1 is m_Signed and node
    // 2 is m_Unsigned.
    TypeTree old = current;
    old.SetTypeName(TypeTreeIterator(&old, 1), "SInt32");
    old.SetTypeName(TypeTreeIterator(&old, 2), "UInt32");
    // Without this difference up front, the equality after reading would prove nothing about the
    // reader.
    ASSERT_FALSE(TypeTreesEqual(old.Root(), current.Root()));

    TypeTree read;
    ASSERT_TRUE(Read(read, Write(old, 9, false), 9, false));
    EXPECT_TRUE(TypeTreesEqual(read.Root(), current.Root()));
    // The reader replaces the old name with the current one; it is not the comparison that treats
    // both names as equal.
    EXPECT_EQ(read.GetNode(1).m_TypeNameOffset, current.GetNode(1).m_TypeNameOffset);
}

// A root with the given number of children, or a chain of the given number
// of levels, each node a 4-byte "int".
TypeTree WideTree(int children)
{
    TypeTree tree;
    tree.SetFieldName(tree.Root(), "Base");
    tree.SetTypeName(tree.Root(), "Wide");
    for (int i = 0; i < children; ++i)
    {
        const TypeTreeIterator child = tree.AddChild(tree.Root());
        tree.SetFieldName(child, "data");
        tree.SetTypeName(child, "int");
    }
    return tree;
}

TypeTree DeepTree(int levels)
{
    TypeTree tree;
    tree.SetFieldName(tree.Root(), "Base");
    tree.SetTypeName(tree.Root(), "Deep");
    TypeTreeIterator node = tree.Root();
    // The root is level 1, so DeepTree(50) adds 49 nodes, each under the one before.
    for (int level = 2; level <= levels; ++level)
    {
        node = tree.AddChild(node);
        tree.SetFieldName(node, "data");
        tree.SetTypeName(node, "Deep");
    }
    return tree;
}

TEST(TypeTreeRecursiveForm, LimitsOfChildrenAndNesting)
{
    struct Case
    {
        const char* m_What;
        TypeTree m_Tree;
        bool m_Reads;
    };
    // Both limits are inclusive: 5000 children and 50 levels, counting the root, still read, and
    // one more of either is refused.
    const Case cases[] = {
        {"5000 children", WideTree(5000), true},
        {"5001 children", WideTree(5001), false},
        {"50 levels", DeepTree(50), true},
        {"51 levels", DeepTree(51), false},
    };
    for (const Case& c : cases)
    {
        TypeTree read;
        LogCapture log;
        EXPECT_EQ(Read(read, Write(c.m_Tree, 9, false), 9, false), c.m_Reads) << c.m_What;
        const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
        if (c.m_Reads)
        {
            EXPECT_TRUE(entries.empty()) << c.m_What;
            EXPECT_EQ(read.GetNodeCount(), c.m_Tree.GetNodeCount()) << c.m_What;
        }
        else
        {
            // Exactly one message per refused tree. The assertion also guards the access to the
            // first entry below.
            ASSERT_EQ(entries.size(), 1u) << c.m_What;
            EXPECT_EQ(entries[0].m_Message, kInvalidHeader);
            EXPECT_EQ(entries[0].m_Mode & 0x1u, 0x1u);
            EXPECT_EQ(read.GetNodeCount(), 1u) << c.m_What;
        }
    }
}

TEST(TypeTreeRecursiveForm, TruncatedTextsAndValuesFailWithoutAMessage)
{
    const dynamic_array<uint8_t> bytes = Write(SampleTree(), 9, false);
    // Ends the data after "Eve", before the first text's terminator.
    const size_t inFirstText = 3;
    // The root's texts take 21 bytes, so this cuts at 27, six bytes into its numeric values. The
    // third length below drops just the final byte of the tree.
    const size_t inRootValues = std::strlen("EveryKindRecord") + 1 + std::strlen("Base") + 1 + 6;
    for (size_t length : {inFirstText, inRootValues, bytes.size() - 1})
    {
        dynamic_array<uint8_t> shortened = bytes;
        shortened.resize(length);
        TypeTree tree;
        LogCapture log;
        EXPECT_FALSE(Read(tree, shortened, 9, false)) << length;
        EXPECT_TRUE(TestLogEntries(log).empty()) << length;
    }
}
} // namespace
} // namespace Nuvra
