#include "Runtime/Core/Utilities/EngineString.h"

#include "Runtime/Core/Memory/MemoryManager.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// Texts past the inline capacity live on the heap of their string kind's label.
TEST(EngineString, HeapTextsComeFromTheirKindsLabel)
{
    MemoryManager& manager = GetMemoryManager();
    const EngineString engineText(100, 'e');
    const TempString temporaryText(100, 't');

    EXPECT_EQ(manager.GetAllocatorContainingPtr(engineText.data()), manager.GetAllocator(kMemString));
    EXPECT_EQ(manager.GetAllocatorContainingPtr(temporaryText.data()), manager.GetAllocator(kMemTempAlloc));
    EXPECT_NE(manager.GetAllocator(kMemString), manager.GetAllocator(kMemTempAlloc));
}
} // namespace
} // namespace Nuvra
