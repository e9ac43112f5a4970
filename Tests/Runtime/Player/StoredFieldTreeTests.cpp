// Generated type trees against the stored field lists they must match node
// by node: names, types and meta flags (0x1 the stored-field mark, 0x4000
// padding after the field, 0x8000 padding somewhere inside). A file written
// to these lists compares equal and needs no guided read.

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Files/StreamedResource.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialize/PreloadData.h"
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

// The lines of a subtree at depth 0 and 1 only: a class's own fields.
std::vector<std::string> TopLevel(const std::vector<std::string>& lines)
{
    std::vector<std::string> top;
    for (const std::string& line : lines)
    {
        if (line[0] == '0' || line[0] == '1')
            top.push_back(line);
    }
    return top;
}

// A reference node's two members, one level below it, with its flags.
std::vector<std::string> ReferenceField(int depth, const char* type, const char* name, uint32_t flags)
{
    return {FormatString("%d %s %s 0x%x", depth, type, name, flags).c_str(),
            FormatString("%d int m_FileID 0x%x", depth + 1, flags | 0x1).c_str(),
            FormatString("%d SInt64 m_PathID 0x%x", depth + 1, flags | 0x1).c_str()};
}

// Lines moved deeper by levels.
std::vector<std::string> Deeper(const std::vector<std::string>& lines, int levels)
{
    std::vector<std::string> moved;
    for (const std::string& line : lines)
        moved.push_back(std::to_string(std::stoi(line.substr(0, line.find(' '))) + levels) +
                        line.substr(line.find(' ')));
    return moved;
}

template <class... Parts> std::vector<std::string> Join(const Parts&... parts)
{
    std::vector<std::string> joined;
    (joined.insert(joined.end(), parts.begin(), parts.end()), ...);
    return joined;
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

    // The object model's classes, whole; a component's game object and a
    // transform's links are strong references skipped in live copies.
    const std::vector<std::string> component = ReferenceField(1, "PPtr<GameObject>", "m_GameObject", 0x10041);
    const std::vector<std::string> vector3 = {"2 float x 0x800", "2 float y 0x800", "2 float z 0x800"};
    const std::vector<std::string> transform = Join(
        component, std::vector<std::string>{"1 Quaternionf m_LocalRotation 0x800", "2 float x 0x800", "2 float y 0x800",
                                            "2 float z 0x800", "2 float w 0x800", "1 Vector3f m_LocalPosition 0x800"},
        vector3, std::vector<std::string>{"1 Vector3f m_LocalScale 0x800"}, vector3,
        std::vector<std::string>{"1 vector m_Children 0x10041", "2 Array Array 0x10041", "3 int size 0x10041"},
        ReferenceField(3, "PPtr<Transform>", "data", 0x10041),
        ReferenceField(1, "PPtr<Transform>", "m_Father", 0x10001));
    std::vector<std::string> rectTransform = Join(std::vector<std::string>{"0 RectTransform Base 0x0"}, transform);
    for (const char* name : {"m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition", "m_SizeDelta", "m_Pivot"})
        rectTransform.insert(rectTransform.end(), {FormatString("1 Vector2f %s 0x0", name).c_str(), "2 float x 0x0",
                                                   "2 float y 0x0"});
    const std::vector<std::string> stringVector =
        Join(std::vector<std::string>{"2 Array Array 0x8800", "3 int size 0x800"},
             Deeper(StringField("data", 0x800), 3));
    const StoredList classes[] = {
        {"GameObject", [] { return ObjectTree(GameObject::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 GameObject Base 0x8000", "1 vector m_Component 0x10041",
                                       "2 Array Array 0x10041", "3 int size 0x10041", "3 pair data 0x10041",
                                       "4 int first 0x10041"},
              ReferenceField(4, "PPtr<Component>", "second", 0x10041),
              std::vector<std::string>{"1 unsigned int m_Layer 0x0"}, Deeper(StringField("m_Name", 0), 1),
              std::vector<std::string>{"1 UInt16 m_Tag 0x0", "1 bool m_IsActive 0x0"})},
        {"Transform", [] { return ObjectTree(Transform::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 Transform Base 0x0"}, transform)},
        {"RectTransform", [] { return ObjectTree(RectTransform::kClassID); }, {"Base"}, rectTransform},
        {"TagManager", [] { return ObjectTree(TagManager::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 TagManager Base 0x8000", "1 vector tags 0x8800"}, stringVector,
              std::vector<std::string>{"1 vector layers 0x8800"}, stringVector,
              std::vector<std::string>{"1 vector m_SortingLayers 0x8000", "2 Array Array 0x8000", "3 int size 0x0",
                                       "3 SortingLayerEntry data 0xc000"},
              Deeper(StringField("name", 0), 4), std::vector<std::string>{"4 unsigned int uniqueID 0x0"})},
        {"PreloadData", [] { return ObjectTree(PreloadData::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 PreloadData Base 0x8000"}, Deeper(StringField("m_Name", 0x1), 1),
              std::vector<std::string>{"1 vector m_Assets 0x0", "2 Array Array 0x0", "3 int size 0x0"},
              ReferenceField(3, "PPtr<Object>", "data", 0),
              std::vector<std::string>{"1 vector m_Dependencies 0x8000", "2 Array Array 0x8000", "3 int size 0x0"},
              Deeper(StringField("data", 0), 3))},
        {"TextAsset", [] { return ObjectTree(TextAsset::kClassID); }, {"Base"},
         Join(std::vector<std::string>{"0 TextAsset Base 0x8000"}, Deeper(StringField("m_Name", 0x1), 1),
              Deeper(StringField("m_Script", 0x4000001), 1), Deeper(StringField("m_PathName", 0x1), 1))},
        {"MeshFilter", [] { return ObjectTree(33); }, {"Base"},
         Join(std::vector<std::string>{"0 MeshFilter Base 0x0"}, component,
              ReferenceField(1, "PPtr<Mesh>", "m_Mesh", 0x800))},
        // A behaviour's flag is stored as a byte and padded after.
        {"Camera", [] { return ObjectTree(20); }, {"Base"},
         Join(std::vector<std::string>{"0 Camera Base 0x8000", "1 PPtr<GameObject> m_GameObject 0x10041",
                                       "1 UInt8 m_Enabled 0x4101", "1 unsigned int m_ClearFlags 0x800",
                                       "1 ColorRGBA m_BackGroundColor 0x800", "1 Rectf m_NormalizedViewPortRect 0x0",
                                       "1 float near clip plane 0x0", "1 float far clip plane 0x0",
                                       "1 float field of view 0x800", "1 bool orthographic 0x4000",
                                       "1 float orthographic size 0x0", "1 float m_Depth 0x0",
                                       "1 BitField m_CullingMask 0x0", "1 int m_RenderingPath 0x0",
                                       "1 PPtr<RenderTexture> m_TargetTexture 0x0", "1 int m_TargetDisplay 0x0",
                                       "1 int m_TargetEye 0x0", "1 bool m_HDR 0x0", "1 bool m_OcclusionCulling 0x4000",
                                       "1 float m_StereoConvergence 0x0", "1 float m_StereoSeparation 0x0",
                                       "1 bool m_StereoMirrorMode 0x0"})},
        {"Renderer", [] { return ObjectTree(23); }, {"Base"},
         {"0 MeshRenderer Base 0x8000", "1 PPtr<GameObject> m_GameObject 0x10041", "1 bool m_Enabled 0x4001",
          "1 UInt8 m_CastShadows 0x0", "1 bool m_ReceiveShadows 0x4000", "1 UInt16 m_LightmapIndex 0x800001",
          "1 UInt16 m_LightmapIndexDynamic 0x800001", "1 Vector4f m_LightmapTilingOffset 0xa00001",
          "1 Vector4f m_LightmapTilingOffsetDynamic 0xa00001", "1 vector m_Materials 0x0",
          "1 vector m_SubsetIndices 0x1", "1 PPtr<Transform> m_StaticBatchRoot 0x1", "1 bool m_UseLightProbes 0x4000",
          "1 int m_ReflectionProbeUsage 0x0", "1 PPtr<Transform> m_ProbeAnchor 0x4000", "1 int m_SortingLayerID 0x1",
          "1 SInt16 m_SortingOrder 0x4001"}},
    };
    for (const StoredList& list : classes)
    {
        SCOPED_TRACE(list.m_Name);
        const std::vector<std::string> lines = Subtree(list.m_Tree(), list.m_Path);
        // Camera and renderer: their own fields (the values' members are
        // checked with the value types); a mesh renderer's own follow the
        // renderer's.
        const bool topOnly = std::string(list.m_Name) == "Camera" || std::string(list.m_Name) == "Renderer";
        std::vector<std::string> compared = topOnly ? TopLevel(lines) : lines;
        if (std::string(list.m_Name) == "Renderer" && compared.size() > list.m_Expected.size())
            compared.resize(list.m_Expected.size());
        EXPECT_EQ(compared, list.m_Expected);
    }
    const std::vector<std::string> mask = Subtree(ObjectTree(20), {"m_CullingMask"});
    EXPECT_EQ(mask, (std::vector<std::string>{"0 BitField m_CullingMask 0x0", "1 unsigned int m_Bits 0x400001"}));
    // The curve's key list carries flag 1 on its node.
    const std::vector<std::string> curve = Subtree(ValueTree<AnimationCurve>("AnimationCurve"), {"m_Curve"});
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve[0], "0 vector m_Curve 0x1");
}
} // namespace
} // namespace Nuvra
