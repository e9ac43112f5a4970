#pragma once
// Reading a manager's stored data through the guided reader as the file
// reader does: defaults first, then the stored fields.
//
//   const StoredData stored = StoreWithTree(olderLayout, "QualitySettings");
//   EXPECT_TRUE(ReadManagerGuided(*quality, stored.m_Tree, stored.m_Bytes));

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"

namespace Nuvra::Testing
{
// True when the read stayed inside the data.
inline bool ReadManagerGuided(Object& manager, const TypeTree& tree, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader provider(bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, tree.Root(), 0, bytes.size());
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    manager.ResetToDefaults();
    manager.VirtualTransferGuidedRead(reader);
    const bool ok = !reader.GetCachedReader().HasError();
    reader.GetCachedReader().Close();
    return ok;
}
} // namespace Nuvra::Testing
