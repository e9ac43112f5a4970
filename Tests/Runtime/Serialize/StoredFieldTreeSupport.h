#pragma once
// Helpers of the stored-field-tree tables: a generated type tree's nodes as
// "depth type name 0xmeta" lines (meta flags 0x1 the stored-field mark,
// 0x4000 padding after the field, 0x8000 padding somewhere inside), and the
// lines of the common shapes (strings, references) a stored field list
// names, so each table row reads like the list it checks.

#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace Nuvra
{
// The nodes under the first node named path's last part (found in pre-order
// along the path), each as "depth type name 0xmeta", depth relative to it.
inline std::vector<std::string> Subtree(const TypeTree& tree, const std::vector<std::string>& path)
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

// The tree an object of the class generates, as a file written now holds it.
inline TypeTree ObjectTree(int32_t classID)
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
inline std::vector<std::string> StringField(const char* name, uint32_t own)
{
    return {FormatString("0 string %s 0x%x", name, own | 0xC000).c_str(),
            FormatString("1 Array Array 0x%x", own | 0x4001).c_str(), FormatString("2 int size 0x%x", own | 0x1).c_str(),
            FormatString("2 char data 0x%x", own | 0x1).c_str()};
}

// The lines of a subtree at depth 0 and 1 only: a class's own fields.
inline std::vector<std::string> TopLevel(const std::vector<std::string>& lines)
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
inline std::vector<std::string> ReferenceField(int depth, const char* type, const char* name, uint32_t flags)
{
    return {FormatString("%d %s %s 0x%x", depth, type, name, flags).c_str(),
            FormatString("%d int m_FileID 0x%x", depth + 1, flags | 0x1).c_str(),
            FormatString("%d SInt64 m_PathID 0x%x", depth + 1, flags | 0x1).c_str()};
}

// Lines moved deeper by levels.
inline std::vector<std::string> Deeper(const std::vector<std::string>& lines, int levels)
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

// A streamed resource's value: its source path, offset and size, each a
// stored field.
inline std::vector<std::string> StreamedResourceLines()
{
    return Join(std::vector<std::string>{"0 StreamedResource Base 0x8000"}, Deeper(StringField("m_Source", 0x1), 1),
                std::vector<std::string>{"1 UInt64 m_Offset 0x1", "1 UInt64 m_Size 0x1"});
}

// Fields of one simple type at one depth, each "type name flags".
inline std::vector<std::string> Fields(int depth, const char* type, std::initializer_list<const char*> names,
                                       uint32_t flags = 0)
{
    std::vector<std::string> lines;
    for (const char* name : names)
        lines.push_back(FormatString("%d %s %s 0x%x", depth, type, name, flags).c_str());
    return lines;
}

// A vector field: its node, the "Array" and the "size" below it (the
// elements' lines follow).
inline std::vector<std::string> VectorField(int depth, const char* name, uint32_t flags, uint32_t arrayFlags)
{
    return {FormatString("%d vector %s 0x%x", depth, name, flags).c_str(),
            FormatString("%d Array Array 0x%x", depth + 1, arrayFlags).c_str(),
            FormatString("%d int size 0x%x", depth + 2, arrayFlags & ~0xC000u).c_str()};
}

struct StoredList
{
    const char* m_Name;
    std::function<TypeTree()> m_Tree;
    std::vector<std::string> m_Path;
    std::vector<std::string> m_Expected;
};

} // namespace Nuvra
