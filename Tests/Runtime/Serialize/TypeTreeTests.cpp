/*
 * Checks the type tree in memory: how names are stored, how nodes are walked and found by path,
 * what counts as an equal layout, and what field lists generate. Small structs describe their
 * fields in Transfer, and GenerateTree runs that list through a generator to get the tree. For
 * engine classes, ObjectTree creates a live object, builds its tree and destroys the object again.
 * Expected trees are lists of lines from DescribeTree: depth, type, name, byte size, is-array,
 * version and meta flags, with the nodes in pre-order.
 */
#include "Runtime/Core/Utilities/SharedNameTable.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Serialize/EveryKindRecord.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra
{
namespace
{
using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------
// The tree itself

TEST(TypeTreeNames, CommonNamesAreOffsetsIntoTheCommonBufferOtherNamesAreStoredOnce)
{
    TypeTree tree;
    const TypeTreeIterator first = tree.AddChild(tree.Root());
    const TypeTreeIterator second = tree.AddChild(tree.Root());
    tree.SetFieldName(first, "m_Name");
    tree.SetTypeName(first, "int");
    tree.SetFieldName(second, "m_Speed");
    tree.SetTypeName(second, "m_Speed");

    // A common string: bit 31 and its place in the common buffer, no copy.
    EXPECT_EQ(first.GetNode().m_FieldNameOffset,
              kCommonStringOffsetBit | GetCommonStringOffset(SharedNameTable::Find("m_Name")));
    EXPECT_EQ(first.GetNode().m_TypeNameOffset,
              kCommonStringOffsetBit | GetCommonStringOffset(SharedNameTable::Find("int")));
    // Only "m_Speed" and its terminator, 8 bytes; "m_Name" and "int" left nothing here although
    // they were set first.
    EXPECT_TRUE(tree.StringBuffer().size() == std::strlen("m_Speed") + 1);
    // A new text is appended once; the second use shares it.
    EXPECT_EQ(second.GetNode().m_FieldNameOffset, 0u);
    // The same text is shared even between a field name and a type name.
    EXPECT_EQ(second.GetNode().m_TypeNameOffset, 0u);
    EXPECT_STREQ(first.GetFieldName(), "m_Name");
    EXPECT_STREQ(second.GetTypeName(), "m_Speed");

    const TypeTreeIterator third = tree.AddChild(tree.Root());
    tree.SetFieldName(third, "m_Other");
    // The next new text starts right behind the terminator of the first, at offset 8.
    EXPECT_EQ(third.GetNode().m_FieldNameOffset, std::strlen("m_Speed") + 1);
}

TEST(TypeTreeWalk, ChildrenSiblingsParentsAndPaths)
{
    // Base { a { b { c } }, ab, d }
    TypeTree tree;
    // The nodes are added in pre-order, with depths 1, 2, 3, 1, 1. An iterator names its node by
    // tree and index, so adding in this order leaves the iterators taken earlier on the same
    // nodes.
    const TypeTreeIterator a = tree.AddChild(tree.Root());
    const TypeTreeIterator b = tree.AddChild(a);
    const TypeTreeIterator c = tree.AddChild(b);
    const TypeTreeIterator ab = tree.AddChild(tree.Root());
    const TypeTreeIterator d = tree.AddChild(tree.Root());
    // "ab" starts with "a" on purpose: a path search that compared only the beginning of a name
    // could confuse the two.
    const char* names[] = {"a", "b", "c", "ab", "d"};
    const TypeTreeIterator nodes[] = {a, b, c, ab, d};
    for (int i = 0; i < 5; ++i)
        tree.SetFieldName(nodes[i], names[i]);

    EXPECT_EQ(tree.Root().FirstChild(), a);
    // The sibling is the next node of the same depth, so b and c, the nodes below a, are passed
    // over.
    EXPECT_EQ(a.NextSibling(), ab);
    EXPECT_EQ(ab.NextSibling(), d);
    EXPECT_TRUE(d.NextSibling().IsNull());
    EXPECT_TRUE(c.NextSibling().IsNull()); // stops at the shallower "ab"
    EXPECT_EQ(tree.Root().LastChild(), d);
    EXPECT_EQ(c.Parent(), b);
    EXPECT_EQ(ab.Parent(), tree.Root());
    EXPECT_TRUE(tree.Root().Parent().IsNull());
    EXPECT_TRUE(d.FirstChild().IsNull());

    // Paths are relative: the start node's own name is not part of them, and each dot goes one
    // level down.
    EXPECT_EQ(FindChildByPath(tree.Root(), "a.b"), b);
    EXPECT_EQ(FindChildByPath(tree.Root(), "a.b.c"), c);
    EXPECT_EQ(FindChildByPath(tree.Root(), "ab"), ab);
    // A last component that is only a prefix of a child's name, or a missing
    // middle component, finds nothing.
    EXPECT_TRUE(FindChildByPath(tree.Root(), "a.").IsNull());
    // The opposite of a prefix match: the child "b" is only the beginning of the wanted "bc".
    EXPECT_TRUE(FindChildByPath(tree.Root(), "a.bc").IsNull());
    EXPECT_TRUE(FindChildByPath(tree.Root(), "x.b").IsNull());
    // The search starts at a and gets as far as c, which has no children, so the last component
    // has nowhere to match.
    EXPECT_TRUE(FindChildByPath(a, "b.c.d").IsNull());
}

struct Pair
{
    static constexpr const char* kTypeName = "Pair";
    int32_t m_A = 0;
    uint8_t m_B = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_B, "m_B");
        // Must follow m_B directly, since the padding mark goes to the field transferred last. The
        // equality cases below count on m_B having it and m_A not.
        transfer.Align();
    }
};

TEST(TypeTreesEqual, ComparesLayoutAndOnlyThePaddingMarkAmongMetaFlags)
{
    struct Case
    {
        const char* m_What;
        // A plain function pointer is enough because the changes capture nothing. They reach nodes
        // by index: 0 is the root, 1 is m_A, 2 is m_B.
        void (*m_Change)(TypeTree&);
        bool m_Equal;
    };
    // The mark 0x4000 counts because padding moves the data that follows; the other flags tried
    // here and the index leave the verdict at equal. It is removed from m_B, which has it, and
    // added to m_A, which does not, so both directions of the difference are covered.
    const Case cases[] = {
        {"unchanged", [](TypeTree&) {}, true},
        {"meta 0x1", [](TypeTree& t) { t.GetNode(1).m_MetaFlags |= 0x1; }, true},
        {"meta 0x40", [](TypeTree& t) { t.GetNode(1).m_MetaFlags |= 0x40; }, true},
        {"meta 0x8000", [](TypeTree& t) { t.GetNode(1).m_MetaFlags |= 0x8000; }, true},
        {"meta 0x1000", [](TypeTree& t) { t.GetNode(1).m_MetaFlags |= 0x1000; }, true},
        {"index", [](TypeTree& t) { t.GetNode(1).m_Index = 7; }, true},
        {"meta 0x4000 removed", [](TypeTree& t) { t.GetNode(2).m_MetaFlags &= ~0x4000u; }, false},
        {"meta 0x4000 added", [](TypeTree& t) { t.GetNode(1).m_MetaFlags |= 0x4000; }, false},
        {"byte size", [](TypeTree& t) { t.GetNode(1).m_ByteSize = 8; }, false},
        {"version", [](TypeTree& t) { t.GetNode(0).m_Version = 2; }, false},
        {"field name", [](TypeTree& t) { t.SetFieldName(TypeTreeIterator(&t, 2), "m_C"); }, false},
        {"type name", [](TypeTree& t) { t.SetTypeName(TypeTreeIterator(&t, 2), "SInt8"); }, false},
        {"extra child", [](TypeTree& t) { t.SetFieldName(t.AddChild(TypeTreeIterator(&t, 2)), "x"); }, false},
    };
    Pair value;
    const TypeTree reference = GenerateTree(value, "Pair");
    for (const Case& c : cases)
    {
        // A new tree per case, so changes do not add up from one case to the next.
        TypeTree changed = GenerateTree(value, "Pair");
        c.m_Change(changed);
        EXPECT_EQ(TypeTreesEqual(reference.Root(), changed.Root()), c.m_Equal) << c.m_What;
        // Compared both ways round, so that an extra child is noticed whichever of the two trees
        // has it.
        EXPECT_EQ(TypeTreesEqual(changed.Root(), reference.Root()), c.m_Equal) << c.m_What;
    }
}

// ---------------------------------------------------------------------------
// Generation

TEST(TypeTreeGeneration, SizesPaddingMarksAndIndicesOfAnIntAndAnAlignedByte)
{
    Pair value;
    const TypeTree tree = GenerateTree(value, "Pair");
    // The root's size is 4 + 1 = 5: the padding after m_B is not counted in it. The root's 0x8000
    // says that something below it is padded, while m_B itself has 0x4000.
    EXPECT_EQ(DescribeTree(tree), (Lines{
                                      "0 Pair Base 5 0 1 0x8000",
                                      "1 int m_A 4 0 1 0x0",
                                      "1 UInt8 m_B 1 0 1 0x4000",
                                  }));
    // Indices follow the pre-order of the nodes, starting with 0 for the root.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(tree.GetNode(i).m_Index, static_cast<int32_t>(i));
}

struct Unindexed
{
    static constexpr const char* kTypeName = "Unindexed";
    int32_t m_A = 0;
    int32_t m_Hidden = 0;
    int32_t m_B = 0;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        // Only this field has the mark, and it sits between two others so that its effect on the
        // numbering after it can be seen.
        transfer.Transfer(m_Hidden, "m_Hidden", kMetaNoIndex);
        transfer.Transfer(m_B, "m_B");
    }
};

TEST(TypeTreeGeneration, NodesMarkedNoIndexGetNoneOnlyUnderTheTransferFlag)
{
    Unindexed value;
    const TypeTree plain = GenerateTree(value, "Unindexed");
    const TypeTree flagged = GenerateTree(value, "Unindexed", kTransferNoIndexForMetaNoIndex);
    const int32_t plainIndices[] = {0, 1, 2, 3};
    // A node without an index gets -1 and uses up no number: m_B has 2 here, but 3 in the plain
    // tree.
    const int32_t flaggedIndices[] = {0, 1, -1, 2};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(plain.GetNode(i).m_Index, plainIndices[i]) << i;
        EXPECT_EQ(flagged.GetNode(i).m_Index, flaggedIndices[i]) << i;
    }
}

struct Holder
{
    static constexpr const char* kTypeName = "Holder";
    int32_t m_A = 0;
    float m_B = 0;
    // Transfer follows this pointer without a check, so it has to be set before any tree is
    // generated from a Holder.
    int32_t* m_Outside = nullptr;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_A, "m_A");
        transfer.Transfer(m_B, "m_B");
        transfer.Transfer(*m_Outside, "m_Outside");
    }
};

TEST(TypeTreeGeneration, ByteOffsetsOfFieldsInsideTheObjectAndTheSecondRegion)
{
    int32_t secondRegion[4] = {};
    Holder holder;
    // Element 2 lies 8 bytes into the region, which gives the offset expected below a value other
    // than 0.
    holder.m_Outside = &secondRegion[2];

    TypeTree tree;
    TypeTreeGenerator generator(tree, kTransferNoFlags);
    // Both ranges are set before the first node begins, so that the root gets an offset too.
    // GenerateTree sets none, which is why the nodes are begun and ended by hand here.
    generator.SetObjectRange(&holder, sizeof(holder));
    generator.SetSecondRegion(secondRegion, sizeof(secondRegion));
    generator.BeginNode("Base", "Holder", &holder, kMetaNoFlags);
    holder.Transfer(generator);
    generator.EndNode();

    EXPECT_EQ(tree.Root().GetByteOffset(), 0);
    EXPECT_EQ(FindChildByPath(tree.Root(), "m_A").GetByteOffset(), 0);
    // m_B follows the 4-byte m_A, so its offset from the start of the holder is 4.
    EXPECT_EQ(FindChildByPath(tree.Root(), "m_B").GetByteOffset(), 4);
    // The top bit tells the second region from the object, and the rest is the distance from the
    // region's start: 0x80000000 + 8. The cast lets the value be compared as unsigned, since with
    // that bit set it would be negative.
    EXPECT_EQ(static_cast<uint32_t>(FindChildByPath(tree.Root(), "m_Outside").GetByteOffset()), 0x80000008u);
    // Without a range nothing is recorded.
    EXPECT_EQ(FindChildByPath(GenerateTree(holder, "Holder").Root(), "m_B").GetByteOffset(), kNoByteOffset);
}

// A string aligns inside its own node: its "Array" child carries the padding
// mark and the string node the mark of a padded child; alignment a field
// list asks for after the string marks the string node too.
struct Texts
{
    static constexpr const char* kTypeName = "Texts";
    StreamingInfo m_StreamData;
    EngineString m_Name;
    dynamic_array<EngineString> m_List{kMemSerialization};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StreamData, "m_StreamData");
        transfer.Transfer(m_Name, "m_Name");
        // Adds the padding mark 0x4000 to the m_Name node, on top of the 0x8000 it has from its
        // padded array: 0xc000 in all. Nothing comparable follows m_List, whose node stays at
        // 0x8000.
        transfer.Align();
        transfer.Transfer(m_List, "m_List");
    }
};

// The list in the value is empty, yet its element type is described in full, because the tree
// records the layout and not the contents. A size of -1 stands for data of variable length and
// spreads upwards: the path makes StreamingInfo variable, and that in turn the root. In m_List the
// padding belongs to each string, so the list's own array has only the mark of a padded child,
// 0x8000.
TEST(TypeTreeGeneration, GoldenTreesOfStringsAndStreamingInfo)
{
    Texts value;
    EXPECT_EQ(DescribeTree(GenerateTree(value, "Texts")), (Lines{
                                                               "0 Texts Base -1 0 1 0x8000",
                                                               "1 StreamingInfo m_StreamData -1 0 1 0x8000",
                                                               "2 unsigned int offset 4 0 1 0x0",
                                                               "2 unsigned int size 4 0 1 0x0",
                                                               "2 string path -1 0 1 0xc000",
                                                               "3 Array Array -1 1 1 0x4001",
                                                               "4 int size 4 0 1 0x1",
                                                               "4 char data 1 0 1 0x1",
                                                               "1 string m_Name -1 0 1 0xc000",
                                                               "2 Array Array -1 1 1 0x4001",
                                                               "3 int size 4 0 1 0x1",
                                                               "3 char data 1 0 1 0x1",
                                                               "1 vector m_List -1 0 1 0x8000",
                                                               "2 Array Array -1 1 1 0x8000",
                                                               "3 int size 4 0 1 0x0",
                                                               "3 string data -1 0 1 0xc000",
                                                               "4 Array Array -1 1 1 0x4001",
                                                               "5 int size 4 0 1 0x1",
                                                               "5 char data 1 0 1 0x1",
                                                           }));
}

struct Blob
{
    static constexpr const char* kTypeName = "Blob";
    dynamic_array<uint8_t> m_Bytes{kMemSerialization};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The last argument becomes a meta flag on the data node and on both of its children, as
        // the tree expected below shows.
        TransferTypelessBytes(transfer, m_Bytes, "image data", 0x10);
    }
};

// The field's node is itself the array, with the size and the byte element directly below it; a
// vector has a separate "Array" node in between. The alignment adds 0x4000 to the 0x10 passed in,
// giving 0x4010, and the root gets 0x8000 for having a padded child.
TEST(TypeTreeGeneration, TypelessDataIsAnArrayOfBytesFollowedByAlignment)
{
    Blob value;
    EXPECT_EQ(DescribeTree(GenerateTree(value, "Blob")), (Lines{
                                                              "0 Blob Base -1 0 1 0x8000",
                                                              "1 TypelessData image data -1 1 1 0x4010",
                                                              "2 int size 4 0 1 0x10",
                                                              "2 UInt8 data 1 0 1 0x10",
                                                          }));
}

// ---------------------------------------------------------------------------
// The engine classes with field lists

template <class T> T* MakeRegistered()
{
    // The cast back to T holds because T::Produce made the object. Whoever calls this has to
    // destroy the result, as ObjectTree does.
    return static_cast<T*>(RegisterRuntimeObject(T::Produce(kMemBaseObject, kCreateObjectDefault)));
}

template <class T> Lines ObjectTree(uint32_t flags = kTransferNoFlags)
{
    T* object = MakeRegistered<T>();
    TypeTree tree;
    BuildObjectTypeTree(*object, tree, flags);
    // The object can go before the tree is described: DescribeTree looks only at the tree's nodes
    // and names, not at the object.
    DestroySingleObject(object);
    return DescribeTree(tree);
}

TEST(EngineClassTypeTrees, GameObject)
{
    EXPECT_EQ(ObjectTree<GameObject>(), (Lines{
                                            "0 GameObject Base -1 0 4 0x8000",
                                            "1 vector m_Component -1 0 1 0x10041",
                                            "2 Array Array -1 1 1 0x10041",
                                            "3 int size 4 0 1 0x10041",
                                            "3 pair data 16 0 1 0x10041",
                                            "4 int first 4 0 1 0x10041",
                                            "4 PPtr<Component> second 12 0 1 0x10041",
                                            "5 int m_FileID 4 0 1 0x10041",
                                            "5 SInt64 m_PathID 8 0 1 0x10041",
                                            "1 unsigned int m_Layer 4 0 1 0x0",
                                            "1 string m_Name -1 0 1 0xc000",
                                            "2 Array Array -1 1 1 0x4001",
                                            "3 int size 4 0 1 0x1",
                                            "3 char data 1 0 1 0x1",
                                            "1 UInt16 m_Tag 2 0 1 0x0",
                                            "1 bool m_IsActive 1 0 1 0x0",
                                        }));
    // A copy between live objects leaves the component list out.
    EXPECT_EQ(ObjectTree<GameObject>(kTransferCopyLiveObjects).at(1), "1 unsigned int m_Layer 4 0 1 0x0");
}

// The whole object is one reference of 4 + 8 bytes, so unlike the other two classes its root has a
// fixed size, 12. The 8-byte m_PathID directly follows the 4-byte m_FileID; nothing is padded, so
// the root has no flags.
TEST(EngineClassTypeTrees, Component)
{
    EXPECT_EQ(ObjectTree<Component>(), (Lines{
                                           "0 Component Base 12 0 1 0x0",
                                           "1 PPtr<GameObject> m_GameObject 12 0 1 0x10041",
                                           "2 int m_FileID 4 0 1 0x10041",
                                           "2 SInt64 m_PathID 8 0 1 0x10041",
                                       }));
}

// The fields of Component come first, with the same three lines as in its own tree. Sizes are sums
// of the floats below: 4 * 4 = 16 for the rotation, 3 * 4 = 12 for position and scale. Only
// m_Children has no fixed size, and it alone makes the root's -1. References to children and to
// the father have the same layout but different flags, 0x10041 and 0x10001, and both pass them on
// to their nodes below.
TEST(EngineClassTypeTrees, Transform)
{
    Lines expected = {
        "0 Transform Base -1 0 1 0x0",
        "1 PPtr<GameObject> m_GameObject 12 0 1 0x10041",
        "2 int m_FileID 4 0 1 0x10041",
        "2 SInt64 m_PathID 8 0 1 0x10041",
        "1 Quaternionf m_LocalRotation 16 0 1 0x800",
        "2 float x 4 0 1 0x800",
        "2 float y 4 0 1 0x800",
        "2 float z 4 0 1 0x800",
        "2 float w 4 0 1 0x800",
        "1 Vector3f m_LocalPosition 12 0 1 0x800",
        "2 float x 4 0 1 0x800",
        "2 float y 4 0 1 0x800",
        "2 float z 4 0 1 0x800",
        "1 Vector3f m_LocalScale 12 0 1 0x800",
        "2 float x 4 0 1 0x800",
        "2 float y 4 0 1 0x800",
        "2 float z 4 0 1 0x800",
        "1 vector m_Children -1 0 1 0x10041",
        "2 Array Array -1 1 1 0x10041",
        "3 int size 4 0 1 0x10041",
        "3 PPtr<Transform> data 12 0 1 0x10041",
        "4 int m_FileID 4 0 1 0x10041",
        "4 SInt64 m_PathID 8 0 1 0x10041",
        "1 PPtr<Transform> m_Father 12 0 1 0x10001",
        "2 int m_FileID 4 0 1 0x10001",
        "2 SInt64 m_PathID 8 0 1 0x10001",
    };
    EXPECT_EQ(ObjectTree<Transform>(), expected);
}
} // namespace
} // namespace Nuvra
