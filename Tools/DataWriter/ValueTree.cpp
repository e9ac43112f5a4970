/*
 * Turns an object's stored bytes into a tree of Values shaped by its type tree and back, with
 * lookup, typed access and comparison in between. Decoding and encoding walk the same three cases
 * (array, leaf, record) and align at the same places, so an unedited tree is written back in the
 * layout it was read from. Leaves hold raw bits, and the byte size of their node decides how the
 * getters and setters treat them. Nothing is remembered between calls, so the caller passes the
 * matching tree each time.
 */
#include "Tools/DataWriter/ValueTree.h"

#include "Runtime/Serialize/TransferFlags.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Nuvra::DataWriter
{
namespace
{
constexpr uint32_t kAlignment = 4;

struct PrimitiveType
{
    const char* m_Name;
    PrimitiveKind m_Kind;
    int32_t m_Size;
};

constexpr PrimitiveType kPrimitiveTypes[] = {
    {"bool", PrimitiveKind::kBool, 1},           {"SInt8", PrimitiveKind::kSigned, 1},
    {"UInt8", PrimitiveKind::kUnsigned, 1},      {"char", PrimitiveKind::kSigned, 1},
    {"SInt16", PrimitiveKind::kSigned, 2},       {"UInt16", PrimitiveKind::kUnsigned, 2},
    {"int", PrimitiveKind::kSigned, 4},          {"unsigned int", PrimitiveKind::kUnsigned, 4},
    {"SInt64", PrimitiveKind::kSigned, 8},       {"UInt64", PrimitiveKind::kUnsigned, 8},
    {"float", PrimitiveKind::kFloat, 4},         {"double", PrimitiveKind::kDouble, 8},
};

TypeTreeIterator NodeAt(const TypeTree& tree, uint32_t node)
{
    return TypeTreeIterator(&tree, node);
}

bool IsLeaf(const TypeTree& tree, uint32_t node)
{
    return NodeAt(tree, node).FirstChild().IsNull();
}

int32_t LeafSize(const TypeTree& tree, uint32_t node)
{
    return tree.GetNode(node).m_ByteSize;
}

bool IsAligned(const TypeTree& tree, uint32_t node)
{
    return (tree.GetNode(node).m_MetaFlags & kMetaAlignBytes) != 0;
}

// Two bytes give (1 << 16) - 1 = 0xFFFF. Eight bytes are handled apart because shifting a 64-bit
// number by 64 is undefined.
uint64_t LeafMask(int32_t size)
{
    return size >= 8 ? ~uint64_t(0) : (uint64_t(1) << (size * 8)) - 1;
}

// Walks the type tree depth first with one cursor over the bytes. The first failure sets the
// message and every level above returns at once. The tree and the bytes are borrowed and must
// outlive the decoder.
class Decoder
{
public:
    Decoder(const TypeTree& tree, const uint8_t* bytes, size_t size) : m_Tree(tree), m_Bytes(bytes), m_Size(size) {}

    bool Decode(uint32_t node, Value& value)
    {
        value.m_Node = node;
        if (IsArrayNode(m_Tree, node))
        {
            // The count never becomes a Value of its own: m_Items.size() stands for it, and
            // EncodeNode writes it back from there.
            int32_t count = 0;
            if (!Read(&count, sizeof(count)))
                return false;
            // Every element takes at least one byte of a well-formed stream
            // except empty records, which no count this large describes.
            if (count < 0 || static_cast<uint64_t>(count) > m_Size)
                return Fail("an array count outside the data");
            const uint32_t element = GetArrayElementNode(m_Tree, node);
            // The count is bounded by the data size here, so a damaged count of two billion in a
            // 100-byte buffer fails before this allocation.
            value.m_Items.resize(static_cast<size_t>(count));
            for (Value& item : value.m_Items)
            {
                if (!Decode(element, item))
                    return false;
            }
        }
        else if (IsLeaf(m_Tree, node))
        {
            // A record without fields (a class that stores nothing) takes no bytes.
            const int32_t size = LeafSize(m_Tree, node);
            // The upper bound is the width of the local that Read copies into.
            if (size < 0 || size > 8)
                return Fail(std::string("a field of unsupported type \"") + TypeTreeIterator(&m_Tree, node).GetTypeName() + "\"");
            // Starts at zero so a narrow leaf leaves the upper bytes clear: a UInt16 stored as 34
            // 12 becomes 0x1234. CompareValues depends on this, as it compares all 64 bits.
            uint64_t bits = 0;
            if (!Read(&bits, static_cast<size_t>(size)))
                return false;
            value.m_Bits = bits;
        }
        else
        {
            for (TypeTreeIterator child = NodeAt(m_Tree, node).FirstChild(); child; child = child.NextSibling())
            {
                // The nested call grows only the new item's own list, so the reference to it stays
                // valid while it is decoded.
                value.m_Items.emplace_back();
                if (!Decode(child.GetIndex(), value.m_Items.back()))
                    return false;
            }
        }
        // Rounds the cursor up to a multiple of four, counted from the start of the buffer: 5
        // becomes (5 + 3) / 4 * 4 = 8, and 8 stays 8. This can step past the end of the data.
        if (IsAligned(m_Tree, node))
            m_Position = (m_Position + kAlignment - 1) / kAlignment * kAlignment;
        return true;
    }

    size_t GetPosition() const { return m_Position; }
    const std::string& GetError() const { return m_Error; }

private:
    bool Read(void* destination, size_t size)
    {
        // Objects that store nothing come as no bytes at all (a null buffer).
        if (size == 0)
            return true;
        // The first test is needed because alignment can leave the cursor past the end, where the
        // subtraction would wrap to a huge number.
        if (m_Position > m_Size || m_Size - m_Position < size)
            return Fail("the data ends early");
        std::memcpy(destination, m_Bytes + m_Position, size);
        m_Position += size;
        return true;
    }
    bool Fail(const std::string& message)
    {
        m_Error = message;
        return false;
    }

    const TypeTree& m_Tree;
    const uint8_t* m_Bytes;
    size_t m_Size;
    size_t m_Position = 0;
    std::string m_Error;
};

// Must stay the mirror of Decoder::Decode. Records are written from m_Items without a check
// against the tree, so each needs one item per child, in order, as DecodeValue and MakeZeroValue
// build them.
void EncodeNode(const TypeTree& tree, const Value& value, std::vector<uint8_t>& bytes)
{
    const uint32_t node = value.m_Node;
    if (IsArrayNode(tree, node))
    {
        const int32_t count = static_cast<int32_t>(value.m_Items.size());
        const auto* countBytes = reinterpret_cast<const uint8_t*>(&count);
        bytes.insert(bytes.end(), countBytes, countBytes + sizeof(count));
        for (const Value& item : value.m_Items)
            EncodeNode(tree, item, bytes);
    }
    else if (IsLeaf(tree, node))
    {
        const int32_t size = LeafSize(tree, node);
        const auto* bits = reinterpret_cast<const uint8_t*>(&value.m_Bits);
        // The first bytes of m_Bits in memory are its low ones on a little-endian machine, so a
        // two-byte 0x1234 goes out as 34 12.
        bytes.insert(bytes.end(), bits, bits + (size > 0 && size <= 8 ? size : 0));
    }
    else
    {
        for (const Value& item : value.m_Items)
            EncodeNode(tree, item, bytes);
    }
    if (IsAligned(tree, node))
        bytes.resize((bytes.size() + kAlignment - 1) / kAlignment * kAlignment, 0);
}

// Walks both values in step and stops at the first difference. Nodes are looked up in one tree for
// both sides, so equal indexes must mean the same field.
bool CompareValues(const TypeTree& tree, const Value& a, const Value& b, const std::string& path,
                   std::string& difference, ReferenceComparer sameReference, void* userData)
{
    const uint32_t node = a.m_Node;
    // Comes before the bitwise test so that references with different IDs can still count as equal
    // when the comparer says so.
    if (sameReference != nullptr && !GetReferenceTargetClass(tree, node).empty())
    {
        if (sameReference(GetReferenceInstanceID(tree, a), GetReferenceInstanceID(tree, b), userData))
            return true;
        difference = path;
        return false;
    }
    // Floating values are compared as bits too: 0.0 and -0.0 differ, while two NaNs with the same
    // bits match.
    if (a.m_Node != b.m_Node || a.m_Bits != b.m_Bits || a.m_Items.size() != b.m_Items.size())
    {
        difference = path;
        return false;
    }
    const bool array = IsArrayNode(tree, node);
    // Advances with the index in records only, since array items share one element node and are
    // named by position. For "m_Children[1].m_FileID" the container gives "m_Children", its array
    // node nothing, the element "[1]" and its field ".m_FileID".
    TypeTreeIterator child = NodeAt(tree, node).FirstChild();
    for (size_t index = 0; index < a.m_Items.size(); ++index)
    {
        std::string itemPath = path;
        if (array)
        {
            itemPath += "[" + std::to_string(index) + "]";
        }
        else
        {
            // The array node inside a container adds no name of its own.
            if (!IsArrayNode(tree, child.GetIndex()))
                itemPath += (itemPath.empty() ? "" : ".") + std::string(child.GetFieldName());
            child = child.NextSibling();
        }
        if (!CompareValues(tree, a.m_Items[index], b.m_Items[index], itemPath, difference, sameReference, userData))
            return false;
    }
    return true;
}
} // namespace

PrimitiveKind GetPrimitiveKind(const TypeTree& tree, uint32_t node)
{
    if (!IsLeaf(tree, node))
        return PrimitiveKind::kNone;
    const char* typeName = NodeAt(tree, node).GetTypeName();
    for (const PrimitiveType& type : kPrimitiveTypes)
    {
        // Name and size must both match, so an "int" node of eight bytes is kNone.
        if (std::strcmp(type.m_Name, typeName) == 0 && type.m_Size == LeafSize(tree, node))
            return type.m_Kind;
    }
    return PrimitiveKind::kNone;
}

bool IsArrayNode(const TypeTree& tree, uint32_t node)
{
    return tree.GetNode(node).m_IsArray != 0;
}

uint32_t GetArrayElementNode(const TypeTree& tree, uint32_t arrayNode)
{
    // "size" first, then "data".
    const TypeTreeIterator size = NodeAt(tree, arrayNode).FirstChild();
    const TypeTreeIterator data = size ? size.NextSibling() : TypeTreeIterator();
    // An array node with a single child uses that child as its element.
    return data ? data.GetIndex() : size.GetIndex();
}

bool IsStringNode(const TypeTree& tree, uint32_t node)
{
    if (std::strcmp(NodeAt(tree, node).GetTypeName(), "string") != 0)
        return false;
    const TypeTreeIterator array = NodeAt(tree, node).FirstChild();
    // GetStringValue and SetStringValue reach the characters through this single array child, as
    // m_Items[0].
    return array && IsArrayNode(tree, array.GetIndex()) && array.NextSibling().IsNull();
}

std::string GetReferenceTargetClass(const TypeTree& tree, uint32_t node)
{
    const std::string typeName = NodeAt(tree, node).GetTypeName();
    constexpr const char* kPrefix = "PPtr<";
    if (typeName.size() < 7 || typeName.compare(0, 5, kPrefix) != 0 || typeName.back() != '>')
        return std::string();
    if (!FindChildByPath(NodeAt(tree, node), "m_FileID") || !FindChildByPath(NodeAt(tree, node), "m_PathID"))
        return std::string();
    // Drops the five characters of the prefix and the closing bracket: "PPtr<Texture2D>" has 15
    // characters, so 9 are kept, "Texture2D".
    return typeName.substr(5, typeName.size() - 6);
}

// Recursion stops at array nodes, whose element node describes items that do not exist yet. To
// append one, make it from GetArrayElementNode.
Value MakeZeroValue(const TypeTree& tree, uint32_t node)
{
    Value value;
    value.m_Node = node;
    if (!IsArrayNode(tree, node))
    {
        for (TypeTreeIterator child = NodeAt(tree, node).FirstChild(); child; child = child.NextSibling())
            value.m_Items.push_back(MakeZeroValue(tree, child.GetIndex()));
    }
    return value;
}

bool DecodeValue(const TypeTree& tree, const uint8_t* bytes, size_t size, Value& root, std::string& error)
{
    // Whatever root held is dropped. After a failure it keeps the part decoded so far, so use it
    // only when the result is true.
    root = Value();
    Decoder decoder(tree, bytes, size);
    if (!decoder.Decode(0, root))
    {
        error = decoder.GetError();
        return false;
    }
    // Padding after a last aligned field must be present as well: five bytes of data move the
    // cursor to 8, which is refused.
    if (decoder.GetPosition() != size)
    {
        error = "the field list leaves bytes its type tree does not describe";
        return false;
    }
    return true;
}

void EncodeValue(const TypeTree& tree, const Value& root, std::vector<uint8_t>& bytes)
{
    // Besides dropping old content, this makes alignment count from the object's first byte, as in
    // decoding.
    bytes.clear();
    EncodeNode(tree, root, bytes);
}

Value* FindField(const TypeTree& tree, Value& value, const char* name)
{
    return const_cast<Value*>(FindField(tree, static_cast<const Value&>(value), name));
}

// Searches one level only, pairing the nth child node with the nth item. The pointer refers into
// m_Items, so adding or removing items there can invalidate it.
const Value* FindField(const TypeTree& tree, const Value& value, const char* name)
{
    if (IsArrayNode(tree, value.m_Node))
        return nullptr;
    size_t index = 0;
    for (TypeTreeIterator child = NodeAt(tree, value.m_Node).FirstChild(); child && index < value.m_Items.size();
         child = child.NextSibling(), ++index)
    {
        if (std::strcmp(child.GetFieldName(), name) == 0)
            return &value.m_Items[index];
    }
    return nullptr;
}

std::string GetStringValue(const Value& value)
{
    std::string text;
    if (value.m_Items.empty())
        return text;
    for (const Value& character : value.m_Items[0].m_Items)
        text.push_back(static_cast<char>(character.m_Bits));
    return text;
}

// The value must already hold its array item, as decoded and zero-made strings do.
void SetStringValue(const TypeTree& tree, Value& value, const std::string& text)
{
    Value& array = value.m_Items[0];
    const uint32_t element = GetArrayElementNode(tree, array.m_Node);
    array.m_Items.assign(text.size(), Value());
    for (size_t index = 0; index < text.size(); ++index)
    {
        array.m_Items[index].m_Node = element;
        // Going through uint8_t keeps a byte such as 0xE9 from being sign-extended, so the bits
        // equal those Decode would give.
        array.m_Items[index].m_Bits = static_cast<uint8_t>(text[index]);
    }
}

int32_t GetReferenceInstanceID(const TypeTree& tree, const Value& value)
{
    const Value* fileID = FindField(tree, value, "m_FileID");
    return fileID != nullptr ? static_cast<int32_t>(static_cast<uint32_t>(fileID->m_Bits)) : 0;
}

void SetReferenceInstanceID(const TypeTree& tree, Value& value, int32_t instanceID)
{
    // Converting through uint32_t clears the upper half: -2 is stored as 0xFFFFFFFE, just as a
    // decoded four-byte field would hold it.
    if (Value* fileID = FindField(tree, value, "m_FileID"))
        fileID->m_Bits = static_cast<uint32_t>(instanceID);
    if (Value* pathID = FindField(tree, value, "m_PathID"))
        pathID->m_Bits = 0;
}

int64_t GetSignedValue(const TypeTree& tree, const Value& value)
{
    const int32_t size = LeafSize(tree, value.m_Node);
    if (size <= 0 || size >= 8)
        return static_cast<int64_t>(value.m_Bits);
    // Sign-extend from the stored width.
    const uint64_t sign = uint64_t(1) << (size * 8 - 1);
    // For one byte 0xFE the sign bit is 0x80: 0xFE ^ 0x80 = 0x7E, and 0x7E - 0x80 = -2. A positive
    // 0x05 becomes 0x85 - 0x80 = 5.
    return static_cast<int64_t>((value.m_Bits ^ sign) - sign);
}

uint64_t GetUnsignedValue(const TypeTree& tree, const Value& value)
{
    return value.m_Bits & LeafMask(LeafSize(tree, value.m_Node));
}

// Only the size is looked at, so check GetPrimitiveKind first: a four-byte integer would have its
// bits read as a float.
double GetFloatingValue(const TypeTree& tree, const Value& value)
{
    if (LeafSize(tree, value.m_Node) == 4)
    {
        float number = 0.0f;
        const uint32_t bits = static_cast<uint32_t>(value.m_Bits);
        std::memcpy(&number, &bits, sizeof(number));
        return number;
    }
    double number = 0.0;
    std::memcpy(&number, &value.m_Bits, sizeof(number));
    return number;
}

bool SetSignedValue(const TypeTree& tree, Value& value, int64_t number)
{
    const int32_t size = LeafSize(tree, value.m_Node);
    if (size < 8)
    {
        // Two bytes give a limit of 32768, so -32768 to 32767 pass. Eight-byte leaves skip the
        // test, since every int64_t fits.
        const int64_t limit = int64_t(1) << (size * 8 - 1);
        if (number < -limit || number >= limit)
            return false;
    }
    value.m_Bits = static_cast<uint64_t>(number) & LeafMask(size);
    return true;
}

bool SetUnsignedValue(const TypeTree& tree, Value& value, uint64_t number)
{
    const int32_t size = LeafSize(tree, value.m_Node);
    // A bit outside the mask means the number is too large: 256 in a one-byte leaf is refused, and
    // the old value stays.
    if ((number & ~LeafMask(size)) != 0)
        return false;
    value.m_Bits = number;
    return true;
}

void SetFloatingValue(const TypeTree& tree, Value& value, double number)
{
    if (LeafSize(tree, value.m_Node) == 4)
    {
        // Narrowing rounds without notice, so 0.1 reads back as the nearest float rather than the
        // same double.
        const float single = static_cast<float>(number);
        uint32_t bits = 0;
        std::memcpy(&bits, &single, sizeof(bits));
        value.m_Bits = bits;
        return;
    }
    std::memcpy(&value.m_Bits, &number, sizeof(number));
}

bool ValuesEqual(const TypeTree& tree, const Value& a, const Value& b, std::string& difference,
                 ReferenceComparer sameReference, void* userData)
{
    // When the roots themselves differ, the path stays empty although the result is false, so test
    // the result and not the string.
    difference.clear();
    return CompareValues(tree, a, b, std::string(), difference, sameReference, userData);
}
} // namespace Nuvra::DataWriter
