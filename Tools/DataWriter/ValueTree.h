#pragma once
// ValueTree: one object's stored data as a generic tree that follows the
// object's generated type tree, so the data writer can set fields by name
// without knowing any class's layout.
//
//   TypeTree tree;
//   BuildObjectTypeTree(object, tree, kTransferNoFlags);
//   dynamic_array<uint8_t> stored(kMemTempAlloc);
//   WriteObjectToBytes(object, stored, kTransferNoFlags);
//   Value root;
//   std::string error;
//   DecodeValue(tree, stored.data(), stored.size(), root, error);
//   Value* scale = FindField(tree, root, "m_LocalScale");
//   SetFloatingValue(tree, *FindField(tree, *scale, "x"), 2.0);
//   std::vector<uint8_t> bytes;
//   EncodeValue(tree, root, bytes);               // the same stream form again
//
// A value mirrors one type-tree node: an array node ("Array", holding "size"
// and "data") keeps its elements, a node with children keeps one value per
// child in order, and a leaf keeps its primitive's bits (little-endian, the
// machine's order). A string is the node typed "string" whose one child is an
// array of "char". Values refer to their node by index, so the tree must
// outlive them.

#include "Runtime/Serialize/TypeTree.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::DataWriter
{
struct Value
{
    uint32_t m_Node = 0;
    uint64_t m_Bits = 0;        // leaves
    std::vector<Value> m_Items; // children in order, or array elements
};

enum class PrimitiveKind
{
    kNone, // not a leaf of a known primitive type
    kBool,
    kSigned,
    kUnsigned,
    kFloat,
    kDouble,
};

PrimitiveKind GetPrimitiveKind(const TypeTree& tree, uint32_t node);
bool IsArrayNode(const TypeTree& tree, uint32_t node);
// The "data" node of an array node.
uint32_t GetArrayElementNode(const TypeTree& tree, uint32_t arrayNode);
bool IsStringNode(const TypeTree& tree, uint32_t node);
// A field typed "PPtr<Class>": its class name, else empty.
std::string GetReferenceTargetClass(const TypeTree& tree, uint32_t node);

// A value of the node with every number 0, every string and array empty.
Value MakeZeroValue(const TypeTree& tree, uint32_t node);

// Reads the stream form of the whole tree from bytes; false with a message
// when the bytes end early, hold a negative count or are left over.
bool DecodeValue(const TypeTree& tree, const uint8_t* bytes, size_t size, Value& root, std::string& error);
// Writes the stream form of the value (alignment to 4 where the tree marks it).
void EncodeValue(const TypeTree& tree, const Value& root, std::vector<uint8_t>& bytes);

// The child value named name of a value with children; null when none.
Value* FindField(const TypeTree& tree, Value& value, const char* name);
const Value* FindField(const TypeTree& tree, const Value& value, const char* name);
std::string GetStringValue(const Value& value);
void SetStringValue(const TypeTree& tree, Value& value, const std::string& text);
// The reference halves of a "PPtr<...>" value (plain streams hold the
// instance ID in m_FileID).
int32_t GetReferenceInstanceID(const TypeTree& tree, const Value& value);
void SetReferenceInstanceID(const TypeTree& tree, Value& value, int32_t instanceID);

// Signed, unsigned and floating values of a leaf, as its kind stores them.
int64_t GetSignedValue(const TypeTree& tree, const Value& value);
uint64_t GetUnsignedValue(const TypeTree& tree, const Value& value);
double GetFloatingValue(const TypeTree& tree, const Value& value);
// Stores the number in the leaf; false when it does not fit its stored type.
bool SetSignedValue(const TypeTree& tree, Value& value, int64_t number);
bool SetUnsignedValue(const TypeTree& tree, Value& value, uint64_t number);
void SetFloatingValue(const TypeTree& tree, Value& value, double number);

// Compares two values of trees with the same layout; the first difference's
// field path ("m_Children[1].m_FileID") goes to difference. References are
// compared by sameReference when given, else by their bits.
using ReferenceComparer = bool (*)(int32_t a, int32_t b, void* userData);
bool ValuesEqual(const TypeTree& tree, const Value& a, const Value& b, std::string& difference,
                 ReferenceComparer sameReference = nullptr, void* userData = nullptr);
} // namespace Nuvra::DataWriter
