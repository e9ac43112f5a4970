/*
 * Tests how the tag manager maps names to numbers for tags, layers and sorting layers, and how
 * those tables survive being stored and read. The fixture starts each test from a manager reset to
 * its defaults. Load tests fill a plain struct with the same field layout, turn it into bytes and
 * run the manager's own Transfer over them; the write test goes the other way. The last test
 * checks the generated type tree against a table, then rebuilds a tree from that table and
 * compares the two.
 */
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::Testing
{
namespace
{
// The stored layout of the tag manager, written field by field so a test
// can store what the manager itself would never write.
struct StoredTagManager
{
    static constexpr const char* kTypeName = "TagManager";
    dynamic_array<EngineString> m_Tags{kMemTempAlloc};
    dynamic_array<EngineString> m_Layers{kMemTempAlloc};
    dynamic_array<SortingLayerEntry> m_SortingLayers{kMemTempAlloc};

    // The order and element types have to mirror the manager's field list, because the plain
    // backend reads the bytes back in the order they were written.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Tags, "tags");
        transfer.Transfer(m_Layers, "layers");
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    }
};

class TagManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset puts the built-in tags, layers and the default sorting layer in place, which
        // the tests take as their starting point.
        m_Manager = MakeObject<TagManager>();
        m_Manager->ResetToDefaults();
    }
    void TearDown() override { DestroySingleObject(m_Manager); }

    // Loads the manager from the struct's bytes, with the same flags on both sides so that both
    // see the same layout. Only Transfer runs, with no awake call, so the results the tests check
    // can't depend on one.
    void Read(StoredTagManager& stored)
    {
        ReadFieldsFromBytes(*m_Manager, WriteFieldsToBytes(stored, kTransferNoFlags), kTransferNoFlags);
    }

    TagManager* m_Manager = nullptr;
};

TEST_F(TagManagerTest, BuiltInNamesAfterReset)
{
    struct Case
    {
        const char* m_Name;
        // Holds a tag number in the first loop and a layer number in the second; -1 is the lookup
        // result for an unknown name.
        int32_t m_Tag;
    };
    for (const Case& c : {Case{"Untagged", 0}, Case{"Respawn", 1}, Case{"Finish", 2}, Case{"EditorOnly", 3},
                          Case{"MainCamera", 5}, Case{"Player", 6}, Case{"GameController", 7}, Case{"Enemy", -1}})
    {
        EXPECT_EQ(m_Manager->StringToTag(c.m_Name), c.m_Tag) << c.m_Name;
        // An unknown name has no number to look up in the other direction, so -1 entries skip this
        // check.
        if (c.m_Tag >= 0)
        {
            EXPECT_STREQ(m_Manager->TagToString(c.m_Tag), c.m_Name);
        }
    }
    // Number 4 is a gap between EditorOnly (3) and MainCamera (5). EXPECT_STREQ would fail on a
    // null pointer, so a gap must still give a real string.
    EXPECT_STREQ(m_Manager->TagToString(4), "");
    for (const Case& c : {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2}, Case{"Water", 4},
                          Case{"UI", 5}, Case{"Nowhere", -1}})
    {
        EXPECT_EQ(m_Manager->StringToLayer(c.m_Name), c.m_Tag) << c.m_Name;
        if (c.m_Tag >= 0)
        {
            EXPECT_STREQ(m_Manager->LayerToString(c.m_Tag), c.m_Name);
        }
    }
    EXPECT_STREQ(m_Manager->LayerToString(3), "");
    ASSERT_EQ(m_Manager->GetSortingLayers().size(), 1u);
    EXPECT_EQ(m_Manager->GetSortingLayers()[0].m_Name, "Default");
    EXPECT_EQ(m_Manager->GetDefaultSortingLayerIndex(), 0);
}

TEST_F(TagManagerTest, LayerIndexOutOfBoundsGivesTheEmptyText)
{
    LogCapture log;
    // 31 is the last valid layer index. It has no name yet, but it is in range, so nothing is
    // logged.
    EXPECT_STREQ(m_Manager->LayerToString(31), "");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_STREQ(m_Manager->LayerToString(32), "");
    // The largest 32-bit value, which is what -1 becomes when converted to unsigned. Together with
    // 32 it accounts for the two log entries expected below.
    EXPECT_STREQ(m_Manager->LayerToString(0xFFFFFFFFu), "");
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "Layer index out of bounds");
    // Masking allows other mode bits to be set beside the error bits.
    EXPECT_EQ(entries[0].m_Mode & kLogModeError, kLogModeError);
}

// Name-to-number and number-to-name are separate tables, and each keeps its first entry. A call
// that collides in one table can therefore still fill a free slot in the other.
TEST_F(TagManagerTest, DuplicateRegistrationsKeepTheFirst)
{
    LogCapture log;
    m_Manager->RegisterTag(40, "Player");
    m_Manager->RegisterTag(6, "Hero");
    m_Manager->RegisterLayer(9, "Water");
    m_Manager->RegisterLayer(4, "Lava");
    EXPECT_EQ(m_Manager->StringToTag("Player"), 6);
    EXPECT_STREQ(m_Manager->TagToString(6), "Player");
    EXPECT_STREQ(m_Manager->TagToString(40), "Player"); // the number was free
    EXPECT_EQ(m_Manager->StringToLayer("Water"), 4);
    // The name Lava was free, so it resolves to 4, although 4 still reads back as Water.
    EXPECT_EQ(m_Manager->StringToLayer("Lava"), 4);
    EXPECT_STREQ(m_Manager->LayerToString(4), "Water");
    EXPECT_STREQ(m_Manager->LayerToString(9), "Water");

    std::vector<std::string> texts;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        texts.push_back(entry.m_Message);
        EXPECT_EQ(entry.m_Mode, kLogModeLog);
        EXPECT_EQ(entry.m_InstanceID, m_Manager->GetInstanceID());
    }
    // One message per call, in call order. The wording shows which side collided: "for name"
    // appears when the number was taken, the shorter form when the name was.
    EXPECT_EQ(texts, (std::vector<std::string>{"Default GameObject Tag: Player already registered",
                                               "Default GameObject Tag for name: Hero already registered",
                                               "Default GameObject BitMask: Water already registered",
                                               "Default GameObject BitMask for name: Lava already registered"}));
}

TEST_F(TagManagerTest, StoredTagsAndLayersAreRegisteredAfterTheBuiltIns)
{
    StoredTagManager stored;
    for (const char* tag : {"A", "", "B"})
        stored.m_Tags.push_back(EngineString(tag));
    // Forty entries overrun the 32 layer slots on purpose, to show what happens to the surplus.
    for (int i = 0; i < 40; ++i)
        stored.m_Layers.push_back(EngineString(("L" + std::to_string(i)).c_str()));
    Read(stored);

    // User tags are numbered from 20000. The list has three entries, but B gets 20001 and not
    // 20002, so the middle entry uses up no number.
    EXPECT_EQ(m_Manager->StringToTag("A"), 20000);
    EXPECT_EQ(m_Manager->StringToTag("B"), 20001);
    EXPECT_EQ(m_Manager->StringToTag("Player"), 6);
    EXPECT_STREQ(m_Manager->LayerToString(0), "Default"); // built-in names stay
    // Slots 0 to 7 belong to the built-ins even where they have no name, so L7 is dropped just
    // like L0. Stored names count from slot 8 through 31, and L32 and later are ignored.
    EXPECT_STREQ(m_Manager->LayerToString(7), "");
    EXPECT_STREQ(m_Manager->LayerToString(8), "L8");
    EXPECT_STREQ(m_Manager->LayerToString(31), "L31");
    EXPECT_EQ(m_Manager->StringToLayer("L32"), -1);
    EXPECT_EQ(m_Manager->StringToLayer("L0"), -1);
}

TEST_F(TagManagerTest, SortingLayersGetTheDefaultLayerAndValuesRelativeToIt)
{
    struct Case
    {
        std::vector<SortingLayerEntry> m_Stored;
        std::vector<std::string> m_Names;
        // Position of the default layer in the resulting list; the values below are measured from
        // it.
        int32_t m_DefaultIndex;
        std::vector<std::pair<uint32_t, int32_t>> m_Values; // unique ID -> value
    };
    // A layer's value is its list index minus the default layer's index. The first case stores no
    // default layer, so one is put in front: B is 1 - 0 = 1 and F is 2 - 0 = 2. In the second it
    // is stored in the middle at index 1: B is 0 - 1 = -1 and F is 2 - 1 = 1. The unknown ID 5
    // gives 0, the same as the default layer.
    const Case cases[] = {
        {{{EngineString("B"), 7}, {EngineString("F"), 9}}, {"Default", "B", "F"}, 0, {{9, 2}, {7, 1}, {0, 0}, {5, 0}}},
        {{{EngineString("B"), 7}, {EngineString("Default"), 0}, {EngineString("F"), 9}},
         {"B", "Default", "F"},
         1,
         {{7, -1}, {9, 1}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        StoredTagManager stored;
        for (const SortingLayerEntry& entry : c.m_Stored)
            stored.m_SortingLayers.push_back(entry);
        // Both cases load into the same manager, so the exact name list of the second also shows
        // that a load replaces the earlier sorting layers.
        Read(stored);
        std::vector<std::string> names;
        for (const SortingLayerEntry& entry : m_Manager->GetSortingLayers())
            names.push_back(entry.m_Name.c_str());
        EXPECT_EQ(names, c.m_Names);
        EXPECT_EQ(m_Manager->GetDefaultSortingLayerIndex(), c.m_DefaultIndex);
        for (const auto& [uniqueID, value] : c.m_Values)
            EXPECT_EQ(m_Manager->GetSortingLayerValueFromUniqueID(uniqueID), value) << "unique ID " << uniqueID;
    }
}

TEST_F(TagManagerTest, WritesUserTagsUpTo30000AndReadsThemBack)
{
    // Registered out of numeric order on purpose: the written list must come out sorted by number.
    // 30000 is the last number that is written, so 30001 is left out.
    m_Manager->RegisterTag(20001, "Second");
    m_Manager->RegisterTag(20000, "First");
    m_Manager->RegisterTag(30000, "Last");
    m_Manager->RegisterTag(30001, "Beyond");
    m_Manager->RegisterLayer(8, "Enemies");

    StoredTagManager written;
    // Reading the manager's bytes into the plain struct exposes exactly what was written, before
    // any load logic can alter it.
    ReadFieldsFromBytes(written, WriteFieldsToBytes(*m_Manager, kTransferNoFlags), kTransferNoFlags);
    std::vector<std::string> tags;
    for (const EngineString& tag : written.m_Tags)
        tags.push_back(tag.c_str());
    EXPECT_EQ(tags, (std::vector<std::string>{"First", "Second", "Last"}));
    // All 32 slots are written, named or not, so that an entry's position is its layer number.
    ASSERT_EQ(written.m_Layers.size(), 32u);
    EXPECT_EQ(written.m_Layers[4], "Water");
    EXPECT_EQ(written.m_Layers[8], "Enemies");
    ASSERT_EQ(written.m_SortingLayers.size(), 1u);

    // Read back into a fresh manager: the stored tags are renumbered in order.
    TagManager* copy = MakeObject<TagManager>();
    ReadFieldsFromBytes(*copy, WriteFieldsToBytes(*m_Manager, kTransferNoFlags), kTransferNoFlags);
    // The numbers themselves are not stored. Last was 30000, but as the third tag in the list it
    // comes back as 20000 + 2, so gaps between user tag numbers don't survive a round trip.
    EXPECT_EQ(copy->StringToTag("Last"), 20002);
    EXPECT_EQ(copy->StringToTag("Beyond"), -1);
    EXPECT_EQ(copy->StringToLayer("Enemies"), 8);
    DestroySingleObject(copy);
}

// One node of a stored tree, in pre-order.
struct ExpectedNode
{
    // Depth alone encodes the parent: a node belongs to the nearest earlier node that is one level
    // shallower.
    int m_Depth;
    const char* m_Type;
    const char* m_Name;
    // -1 for nodes without a fixed size, which includes any node that contains a string or an
    // array; the leaves carry their real size.
    int32_t m_ByteSize;
    uint8_t m_IsArray;
    int16_t m_Version;
    // Flags combine by OR: a string element in "tags" has 0xC800, which is 0x800 inherited from
    // the vector, 0x4000 for its own alignment and 0x8000 because the array inside it is aligned
    // too.
    uint32_t m_MetaFlags;
};

// The tree described for the tag manager: "tags" and "layers" are vectors of
// strings (meta flags 0x800, inherited by their children) whose string
// elements carry the align flag 0x4000; the sorting-layer entry carries it,
// after its name (alignment always follows a string) and not after its
// "uniqueID". 0x8000 marks every node holding an aligned node.
const ExpectedNode kTagManagerTree[] = {
    {0, "TagManager", "Base", -1, 0, 2, 0x8000},
    {1, "vector", "tags", -1, 0, 1, 0x8800},
    {2, "Array", "Array", -1, 1, 1, 0x8800},
    {3, "int", "size", 4, 0, 1, 0x800},
    {3, "string", "data", -1, 0, 1, 0xC800},
    {4, "Array", "Array", -1, 1, 1, 0x4801},
    {5, "int", "size", 4, 0, 1, 0x801},
    {5, "char", "data", 1, 0, 1, 0x801},
    {1, "vector", "layers", -1, 0, 1, 0x8800},
    {2, "Array", "Array", -1, 1, 1, 0x8800},
    {3, "int", "size", 4, 0, 1, 0x800},
    {3, "string", "data", -1, 0, 1, 0xC800},
    {4, "Array", "Array", -1, 1, 1, 0x4801},
    {5, "int", "size", 4, 0, 1, 0x801},
    {5, "char", "data", 1, 0, 1, 0x801},
    {1, "vector", "m_SortingLayers", -1, 0, 1, 0x8000},
    {2, "Array", "Array", -1, 1, 1, 0x8000},
    {3, "int", "size", 4, 0, 1, 0x0},
    {3, "SortingLayerEntry", "data", -1, 0, 1, 0xC000},
    {4, "string", "name", -1, 0, 1, 0xC000},
    {5, "Array", "Array", -1, 1, 1, 0x4001},
    {6, "int", "size", 4, 0, 1, 0x1},
    {6, "char", "data", 1, 0, 1, 0x1},
    {4, "unsigned int", "uniqueID", 4, 0, 1, 0x0},
};

// Regression: five nodes differed in the align flag, so a file stored with
// the described tree compared unequal and was read through the guided
// backend instead of the plain one.
TEST_F(TagManagerTest, GeneratedTreeIsTheDescribedOneNodeByNode)
{
    TypeTree generated;
    BuildObjectTypeTree(*m_Manager, generated, kTransferNoFlags);
    // Fatal on a mismatch, because the loop below indexes the table with the generated tree's node
    // numbers.
    ASSERT_EQ(generated.GetNodeCount(), std::size(kTagManagerTree));
    for (uint32_t i = 0; i < generated.GetNodeCount(); ++i)
    {
        const ExpectedNode& expected = kTagManagerTree[i];
        const TypeTreeIterator node(&generated, i);
        // Adds the node's index and field name to a failure message, since names such as "data"
        // and "size" repeat in the tree.
        SCOPED_TRACE(std::to_string(i) + " " + expected.m_Name);
        EXPECT_EQ(node.GetNode().m_Depth, expected.m_Depth);
        EXPECT_STREQ(node.GetTypeName(), expected.m_Type);
        EXPECT_STREQ(node.GetFieldName(), expected.m_Name);
        EXPECT_EQ(node.GetNode().m_ByteSize, expected.m_ByteSize);
        EXPECT_EQ(node.GetNode().m_IsArray, expected.m_IsArray);
        EXPECT_EQ(node.GetNode().m_Version, expected.m_Version);
        EXPECT_EQ(node.GetNode().m_MetaFlags, expected.m_MetaFlags);
    }

    // A file carrying the described tree: the reader's layout comparison
    // finds it equal to the current one, so the plain backend reads it.
    TypeTree stored;
    // Path from the root to the node added last: parents[d] is the latest node at depth d. It
    // starts with the root, which the new tree already has.
    std::vector<TypeTreeIterator> parents{stored.Root()};
    for (const ExpectedNode& expected : kTagManagerTree)
    {
        TypeTreeIterator node = stored.Root();
        if (expected.m_Depth > 0)
        {
            // Cutting the path to the node's depth leaves its parent at the back. After the "char"
            // at depth 5 the path holds six nodes; "layers" at depth 1 cuts it to one, the root.
            // This relies on pre-order, where depth grows by at most one per step, so the resize
            // never has to add entries.
            parents.resize(static_cast<size_t>(expected.m_Depth));
            node = stored.AddChild(parents.back());
            parents.push_back(node);
        }
        stored.SetTypeName(node, expected.m_Type);
        stored.SetFieldName(node, expected.m_Name);
        TypeTreeNode& fields = stored.GetNode(node);
        fields.m_ByteSize = expected.m_ByteSize;
        fields.m_IsArray = expected.m_IsArray;
        fields.m_Version = expected.m_Version;
        fields.m_MetaFlags = expected.m_MetaFlags;
    }
    // Compares the whole trees from their roots, so it also covers the parent links that the
    // node-by-node loop sees only as depths.
    EXPECT_TRUE(TypeTreesEqual(stored.Root(), generated.Root()));
}
} // namespace
} // namespace Nuvra::Testing
