#pragma once
// The two forms in which serialized-file metadata stores a type tree.
//
// Blob form (file versions 10 and 12 on): the node count and the string
// buffer size (u32 each), the nodes as their 24-byte records, then the
// string buffer, all in the file's byte order.
//
// Recursive form (file versions up to 9, and 11): per node its type name and
// field name as zero-terminated texts, then 32-bit values in the file's byte
// order, then its children in the same form:
//   version 2:      byte size, (unused), index, is-array, version, meta flags, child count
//   version 3:      byte size, is-array, version, child count
//   other versions: byte size, index, is-array, version, meta flags, child count
//
//   dynamic_array<uint8_t> bytes(kMemTempAlloc);
//   WriteTypeTree(tree, bytes, 17, false);
//   const uint8_t* cursor = bytes.data();
//   TypeTree copy;
//   ReadTypeTree(copy, cursor, bytes.data() + bytes.size(), 17, false);   // cursor now past the tree
//
// Stored trees are outside input. A blob is rejected (false, nothing
// logged) unless it fits the metadata, has a root, its string buffer ends
// with a zero, its root has depth 0 and every later node lies below the root
// and at most one level deeper than the node before it, and every name
// offset names a text inside its buffer (a text start of the common buffer). The recursive form allows at most
// 5,000 children per node and 50 levels; past them the read logs "Fatal
// error while reading file. Header is invalid!" and fails. A failed read
// leaves the tree fresh.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class TypeTree;

// Whether trees of the file version are stored in the blob form.
bool UsesBlobTypeTreeForm(int fileVersion);

// Reads the tree at cursor in the form of the file version; on success the
// cursor stands after it. swap: the metadata has the other byte order.
bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swap);
// Appends the tree in the form of the file version.
void WriteTypeTree(const TypeTree& tree, dynamic_array<uint8_t>& output, int fileVersion, bool swap);
} // namespace Nuvra
