/*
 * Holds one block of zero-terminated names and a compile-time hash table that leads from a text to
 * the equal one inside the block. MakeTable walks the block, hashes the texts and groups them by
 * bucket; Find hashes its argument the same way and scans a single bucket. Membership goes by
 * address alone, and a text's offset is its distance from the start of the block.
 */
#include "Runtime/Core/Utilities/SharedNameTable.h"

#include <array>
#include <cstring>

namespace Nuvra
{
namespace
{
// The texts in their fixed order, each followed by its zero; the literal's
// own terminating zero is the last text, the empty one.
constexpr char kCommonStrings[] =
    "AABB\0AnimationClip\0AnimationCurve\0AnimationState\0Array\0Base\0BitField\0bitset\0bool\0char\0"
    "ColorRGBA\0Component\0data\0deque\0double\0dynamic_array\0FastPropertyName\0first\0float\0Font\0"
    "GameObject\0Generic Script\0GradientNEW\0GUID\0GUIStyle\0int\0list\0long long\0map\0Matrix4x4f\0"
    "MdFour\0ScriptBehaviour\0ScriptAsset\0m_ByteSize\0m_Curve\0m_EditorClassIdentifier\0"
    "m_EditorHideFlags\0m_Enabled\0m_ExtensionPtr\0m_GameObject\0m_Index\0m_IsArray\0m_IsStatic\0"
    "m_MetaFlag\0m_Name\0m_ObjectHideFlags\0m_PrefabInternal\0m_PrefabParentObject\0m_Script\0"
    "m_StaticEditorFlags\0m_Type\0m_Version\0Object\0pair\0PPtr<Component>\0PPtr<GameObject>\0"
    "PPtr<Material>\0PPtr<ScriptBehaviour>\0PPtr<ScriptAsset>\0PPtr<Object>\0PPtr<Prefab>\0PPtr<Sprite>\0"
    "PPtr<TextAsset>\0PPtr<Texture>\0PPtr<Texture2D>\0PPtr<Transform>\0Prefab\0Quaternionf\0Rectf\0"
    "RectInt\0RectOffset\0second\0set\0short\0size\0SInt16\0SInt32\0SInt64\0SInt8\0staticvector\0string\0"
    "TextAsset\0TextMesh\0Texture\0Texture2D\0Transform\0TypelessData\0UInt16\0UInt32\0UInt64\0UInt8\0"
    "unsigned int\0unsigned long long\0unsigned short\0vector\0Vector2f\0Vector3f\0Vector4f\0"
    "m_ScriptingClassIdentifier\0";

// A length check only: swapping two texts would pass it and still move the stored offsets.
static_assert(sizeof(kCommonStrings) == kCommonStringBufferSize,
              "the stored type-tree format fixes the block size");

// The ELF (PJW) hash: shift in each byte by four bits and fold the top
// nibble back into bits 4-7.
constexpr uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (; *text != 0; ++text)
    {
        // The cast keeps bytes above 0x7F positive whether char is signed or not. "int" runs
        // through 0x69 and 0x6FE to 0x7054 (28756), which is bucket 9 of 19.
        h = (h << 4) + static_cast<uint8_t>(*text);
        const uint32_t top = h & 0xF0000000u;
        if (top != 0)
            h ^= top >> 24;
        // With the top nibble cleared h fits in 28 bits, so the next shift by four drops nothing.
        h &= ~top;
    }
    return h;
}

struct Entry
{
    uint32_t m_Hash;
    // Sixteen bits are enough, as the block is 1051 bytes long.
    uint16_t m_Offset;
};

// The look-up table: entries grouped by bucket (hash mod 19), each bucket
// keeping buffer order. Bucket b's entries are m_Entries[m_BucketStart[b]]
// up to m_Entries[m_BucketStart[b + 1]].
struct Table
{
    // One element more than there are buckets, so the last bucket also has an end to stop at.
    std::array<uint16_t, SharedNameTable::kBucketCount + 1> m_BucketStart{};
    std::array<Entry, kCommonStringCount> m_Entries{};
};

constexpr Table MakeTable()
{
    std::array<Entry, kCommonStringCount> inBufferOrder{};
    size_t offset = 0;
    for (int i = 0; i < kCommonStringCount; ++i)
    {
        inBufferOrder[i] = {ElfHash(kCommonStrings + offset), static_cast<uint16_t>(offset)};
        while (kCommonStrings[offset] != 0)
            ++offset;
        // Steps over the zero to the next text: after "AABB" at offset 0 comes offset 5.
        ++offset;
    }

    Table table;
    uint16_t filled = 0;
    for (uint32_t bucket = 0; bucket < SharedNameTable::kBucketCount; ++bucket)
    {
        table.m_BucketStart[bucket] = filled;
        // Scanning all entries once per bucket keeps buffer order within it, and the repeated
        // passes cost compile time only.
        for (const Entry& entry : inBufferOrder)
        {
            if (entry.m_Hash % SharedNameTable::kBucketCount == bucket)
                table.m_Entries[filled++] = entry;
        }
    }
    table.m_BucketStart[SharedNameTable::kBucketCount] = filled;
    return table;
}

constexpr Table kTable = MakeTable();
static_assert(kTable.m_BucketStart[SharedNameTable::kBucketCount] == kCommonStringCount,
              "every text of the block is in the table exactly once");
} // namespace

const char* GetCommonStringBuffer()
{
    return kCommonStrings;
}

bool IsCommonString(const void* text)
{
    // Compared as integers: the text may belong to any other object.
    const uintptr_t address = reinterpret_cast<uintptr_t>(text);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(kCommonStrings);
    // The end is exclusive, so the empty text at offset 1050 is still inside. Null lies below
    // begin and gives false.
    return address >= begin && address < begin + kCommonStringBufferSize;
}

uint32_t GetCommonStringOffset(const char* text)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text) -
                                 reinterpret_cast<uintptr_t>(kCommonStrings));
}

const char* SharedNameTable::Find(const char* text)
{
    if (text == nullptr)
        return nullptr;
    // This also accepts a pointer into the middle of a text, which comes back unchanged and
    // without a look-up.
    if (IsCommonString(text))
        return text;

    const uint32_t hash = ElfHash(text);
    const uint32_t bucket = hash % kBucketCount;
    for (uint16_t i = kTable.m_BucketStart[bucket]; i < kTable.m_BucketStart[bucket + 1]; ++i)
    {
        const Entry& entry = kTable.m_Entries[i];
        // Different texts can share a hash, so strcmp decides; comparing hashes first spares most
        // of those calls. The empty text hashes to 0 and is found through bucket 0.
        if (entry.m_Hash == hash && std::strcmp(kCommonStrings + entry.m_Offset, text) == 0)
            return kCommonStrings + entry.m_Offset;
    }
    return nullptr;
}
} // namespace Nuvra
