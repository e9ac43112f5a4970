#pragma once
// The common string table: a fixed, built-in block of the type and field
// names that serialization uses most, with a hash look-up over it. Type
// trees store these names as offsets into the block instead of copies, and
// interned strings point into it instead of allocating. The block's byte
// layout is part of the stored type-tree format: never reorder or edit it.
//
//   const char* name = SharedNameTable::Find("int"); // inside the block, or null
//   uint32_t offset = GetCommonStringOffset(name);     // 224
//
// Everything here is built at compile time and read-only: any thread may
// use it at any time.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
constexpr size_t kCommonStringBufferSize = 1051;
constexpr int kCommonStringCount = 100;

// The block: 100 zero-terminated texts; the last one is the empty text.
const char* GetCommonStringBuffer();

// True when text points anywhere inside the block.
bool IsCommonString(const void* text);

// The offset of a text inside the block; text must lie inside it.
uint32_t GetCommonStringOffset(const char* text);

class SharedNameTable
{
public:
    // The address of the equal text inside the block, or null. A text that
    // already lies inside the block comes back as it is.
    static const char* Find(const char* text);

    static constexpr uint32_t kBucketCount = 19;
};
} // namespace Nuvra
