// Generated type trees against the stored field lists they must match node
// by node: names, types and meta flags (0x1 the stored-field mark, 0x4000
// padding after the field, 0x8000 padding somewhere inside). A file written
// to these lists compares equal and needs no guided read.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Files/StreamedResource.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// The nodes under the first node named path's last part (found in pre-order
// along the path), each as "depth type name 0xmeta", depth relative to it.
std::vector<std::string> Subtree(const TypeTree& tree, const std::vector<std::string>& path)
{
    uint32_t at = 0;
    size_t matched = 0;
    for (uint32_t i = 0; i < tree.GetNodeCount() && matched < path.size(); ++i)
    {
        if (TypeTreeIterator(&tree, i).GetFieldName() == path[matched])
        {
            at = i;
            ++matched;
        }
    }
    std::vector<std::string> lines;
    if (matched != path.size())
        return lines;
    const int32_t base = TypeTreeIterator(&tree, at).GetNode().m_Depth;
    for (uint32_t i = at; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const TypeTreeNode& record = node.GetNode();
        if (i != at && record.m_Depth <= base)
            break;
        lines.push_back(FormatString("%d %s %s 0x%x", record.m_Depth - base, node.GetTypeName(), node.GetFieldName(),
                                     record.m_MetaFlags)
                            .c_str());
    }
    return lines;
}

template <class T> TypeTree ValueTree(const char* type)
{
    T value{};
    return GenerateTree(value, type);
}

TypeTree ObjectTree(int32_t classID)
{
    TypeTree tree;
    Object* object = ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return tree;
    BuildObjectTypeTree(*object, tree, kTransferNoFlags, 0);
    DestroySingleObject(object);
    return tree;
}

// A string field: flag 1 on it and on its "Array", padding after it.
std::vector<std::string> StringField(const char* name, uint32_t own)
{
    return {FormatString("0 string %s 0x%x", name, own | 0xC000).c_str(),
            FormatString("1 Array Array 0x%x", own | 0x4001).c_str(), FormatString("2 int size 0x%x", own | 0x1).c_str(),
            FormatString("2 char data 0x%x", own | 0x1).c_str()};
}

struct StoredList
{
    const char* m_Name;
    std::function<TypeTree()> m_Tree;
    std::vector<std::string> m_Path;
    std::vector<std::string> m_Expected;
};

TEST(StoredFieldTrees, GeneratedTreesMatchTheStoredFieldLists)
{
    std::vector<std::string> streamed = {"0 StreamedResource Base 0x8000"};
    for (std::string line : StringField("m_Source", 0x1))
        streamed.push_back(std::to_string(std::stoi(line.substr(0, 1)) + 1) + line.substr(1));
    streamed.insert(streamed.end(), {"1 UInt64 m_Offset 0x1", "1 UInt64 m_Size 0x1"});

    const StoredList lists[] = {
        {"StreamedResource", [] { return ValueTree<StreamedResource>(StreamedResource::kTypeName); }, {"Base"}, streamed},
        {"NamedObject m_Name", [] { return ObjectTree(TextAsset::kClassID); }, {"m_Name"},
         StringField("m_Name", 0x1)},
        {"AnimationCurve", [] { return ValueTree<AnimationCurve>("AnimationCurve"); }, {"m_PreInfinity"},
         {"0 int m_PreInfinity 0x1"}},
        {"AnimationCurve", [] { return ValueTree<AnimationCurve>("AnimationCurve"); }, {"m_PostInfinity"},
         {"0 int m_PostInfinity 0x1"}},
        {"AnimationCurve", [] { return ValueTree<AnimationCurve>("AnimationCurve"); }, {"m_RotationOrder"},
         {"0 int m_RotationOrder 0x1"}},
        // A quality level's name: a settings field (0x800) padded after.
        {"QualitySettings level", [] { return ObjectTree(QualitySettings::kClassID); },
         {"m_QualitySettings", "data", "name"}, StringField("name", 0x800)},
    };
    for (const StoredList& list : lists)
    {
        SCOPED_TRACE(list.m_Name);
        EXPECT_EQ(Subtree(list.m_Tree(), list.m_Path), list.m_Expected);
    }
    // The curve's key list carries flag 1 on its node.
    const std::vector<std::string> curve = Subtree(ValueTree<AnimationCurve>("AnimationCurve"), {"m_Curve"});
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve[0], "0 vector m_Curve 0x1");
}
} // namespace
} // namespace Nuvra
