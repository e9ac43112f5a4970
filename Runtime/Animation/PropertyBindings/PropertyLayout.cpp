#include "Runtime/Animation/PropertyBindings/PropertyLayout.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Serialize/TypeTree.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int32_t kNoReferencedClass = -1;
constexpr int32_t kScriptClassID = 114;
// Deep enough for every serialized layout; deeper nodes are not animatable.
constexpr size_t kMaxDepth = 64;

bool IsSameTypeNameText(const char* name, const char* text)
{
    return name != nullptr && std::strcmp(name, text) == 0;
}

// The value kind of a node: float, bool, or nothing animatable.
int32_t ValueBindType(const TypeTreeNode& node, const char* typeName)
{
    if ((node.m_MetaFlags & kMetaNotAnimatable) != 0)
        return BoundProperty::kBindUnbound;
    if (IsSameTypeNameText(typeName, "float"))
        return BoundProperty::kBindFloat;
    if (IsSameTypeNameText(typeName, "bool"))
        return BoundProperty::kBindBool;
    if (IsSameTypeNameText(typeName, "UInt8") && (node.m_MetaFlags & kMetaTreatAsBool) != 0)
        return BoundProperty::kBindBool;
    return BoundProperty::kBindUnbound;
}

// A top-level script field holding a reference to an engine object: the
// referenced class ID, else -1.
int32_t ScriptReferenceClassID(ScriptingClassPtr scriptClass, const char* fieldName, int32_t& managedOffset)
{
    ScriptingFieldPtr field = ScriptingClassFieldByName(scriptClass, fieldName);
    if (field == nullptr)
        return kNoReferencedClass;
    ScriptingClassPtr fieldClass = ScriptingTypeClass(ScriptingFieldType(field));
    if (fieldClass == nullptr)
        return kNoReferencedClass;
    const int32_t classID = GetClassIDForScriptingClass(fieldClass);
    // Script components are referenced through their own wrappers, which
    // this path does not make.
    if (classID == -1 || classID == 0 || classID == kScriptClassID)
        return kNoReferencedClass;
    managedOffset = ScriptingFieldOffset(field);
    return managedOffset >= 0 ? classID : kNoReferencedClass;
}
} // namespace

uint32_t Crc32Text(const char* text)
{
    return Crc32(text, std::strlen(text));
}

PropertyLayout* BuildPropertyLayout(const TypeTree& tree, ScriptingClassPtr scriptClass, int32_t classID)
{
    const bool isScript = scriptClass != nullptr;
    dynamic_array<PropertyLayoutEntry> entries(kMemTempAlloc);
    // The running path hash state of the open node at each depth.
    uint32_t states[kMaxDepth];
    states[0] = Crc32Init();

    const size_t count = tree.GetNodeCount();
    for (uint32_t index = 1; index < count; ++index)
    {
        const TypeTreeNode& node = tree.GetNode(index);
        const size_t depth = node.m_Depth;
        if (depth == 0 || depth >= kMaxDepth)
            continue;
        const char* name = tree.GetName(node.m_FieldNameOffset);
        uint32_t state = states[depth - 1];
        // Top-level fields start the path; deeper ones join it with ".".
        if (depth > 1)
            state = Crc32Update(state, ".", 1);
        state = Crc32Update(state, name, std::strlen(name));
        states[depth] = state;
        const uint32_t hash = Crc32Finish(state);

        const int32_t offset = tree.GetByteOffset(TypeTreeIterator(&tree, index));
        const bool inManaged = offset != kNoByteOffset && (static_cast<uint32_t>(offset) & kSecondRegionOffsetBit) != 0;
        if (isScript ? (offset != kNoByteOffset && !inManaged) : (offset == kNoByteOffset || inManaged))
            continue;

        const int32_t bindType = ValueBindType(node, tree.GetName(node.m_TypeNameOffset));
        if (bindType != BoundProperty::kBindUnbound)
        {
            if (offset == kNoByteOffset)
                continue;
            const int32_t fieldOffset = static_cast<int32_t>(static_cast<uint32_t>(offset) & ~kSecondRegionOffsetBit);
            entries.push_back(PropertyLayoutEntry{hash, fieldOffset, bindType, kNoReferencedClass});
        }
        else if (isScript && depth == 1)
        {
            int32_t managedOffset = -1;
            const int32_t referenced = ScriptReferenceClassID(scriptClass, name, managedOffset);
            if (referenced != kNoReferencedClass)
                entries.push_back(
                    PropertyLayoutEntry{hash, managedOffset, BoundProperty::kBindManagedReference, referenced});
        }
    }

    std::sort(entries.begin(), entries.end(), [](const PropertyLayoutEntry& a, const PropertyLayoutEntry& b) {
        return a.m_AttributeHash < b.m_AttributeHash;
    });
    const size_t bytes = sizeof(PropertyLayout) + entries.size() * sizeof(PropertyLayoutEntry);
    void* block = NUVRA_MALLOC(kMemAnimation, bytes);
    PropertyLayout* layout = static_cast<PropertyLayout*>(block);
    layout->m_ScriptClass = scriptClass;
    layout->m_ClassID = classID;
    layout->m_EntryCount = entries.size();
    layout->m_Entries = reinterpret_cast<PropertyLayoutEntry*>(layout + 1);
    if (!entries.empty())
        std::memcpy(layout->m_Entries, entries.data(), entries.size() * sizeof(PropertyLayoutEntry));
    return layout;
}

void FreePropertyLayout(PropertyLayout* layout)
{
    if (layout != nullptr)
        NUVRA_FREE(kMemAnimation, layout);
}

const PropertyLayoutEntry* FindPropertyLayoutEntry(const PropertyLayout& layout, uint32_t attributeHash)
{
    const PropertyLayoutEntry* begin = layout.m_Entries;
    const PropertyLayoutEntry* end = begin + layout.m_EntryCount;
    const PropertyLayoutEntry* found = std::lower_bound(
        begin, end, attributeHash, [](const PropertyLayoutEntry& entry, uint32_t hash) { return entry.m_AttributeHash < hash; });
    return found != end && found->m_AttributeHash == attributeHash ? found : nullptr;
}
} // namespace Nuvra
