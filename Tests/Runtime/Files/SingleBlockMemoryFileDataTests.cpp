#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/SingleBlockMemoryFileData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Nuvra
{
namespace
{
// Owns the creator's reference to the data.
struct SingleBlock
{
    SingleBlock(void* bytes, uint64_t length, bool takeOwnership)
        : data(NUVRA_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, bytes, length, takeOwnership))
    {
    }
    ~SingleBlock() { data->Release(kMemFile); }

    std::string ReadAll()
    {
        std::string content(data->GetSize(), '?');
        content.resize(data->Read(0, content.size(), content.data()));
        return content;
    }

    SingleBlockMemoryFileData* data;
};

int LiveFileLabelAllocations()
{
    return GetMemoryManager().GetAllocator(kMemFile)->GetNumberOfAllocations();
}
} // namespace

TEST(SingleBlockMemoryFileData, BorrowedBytesAreServedInPlaceAndWritesStopAtTheirEnd)
{
    // Eight borrowed bytes inside a larger buffer: the tail must never be
    // written, since the caller did not lend it.
    char buffer[] = "abcdefgh|tail";
    constexpr uint64_t kBorrowed = 8;
    SingleBlock block(buffer, kBorrowed, false);
    EXPECT_EQ(block.ReadAll(), "abcdefgh");

    void* pointer = nullptr;
    EXPECT_TRUE(block.data->LockData(pointer));
    EXPECT_EQ(pointer, buffer); // no copy
    block.data->UnlockData(pointer);

    const struct
    {
        uint64_t offset;
        const char* bytes;
        uint64_t written;
    } cases[] = {
        {2, "XY", 2},   // inside: written in place
        {6, "1234", 2}, // crosses the end: cut there
        {8, "Z", 0},    // at the end: nothing
        {50, "Z", 0},   // past it: nothing
        {0, "", 0},     // zero length
    };
    for (const auto& c : cases)
        EXPECT_EQ(block.data->Write(c.offset, std::strlen(c.bytes), c.bytes), c.written) << c.offset;
    EXPECT_EQ(std::string(buffer), "abXYef12|tail");
    EXPECT_EQ(block.data->GetSize(), kBorrowed);
    EXPECT_TRUE(block.data->IsBorrowed());

    // Shrinking stays in place; growing within the lent bytes shows zeros,
    // not the cut bytes.
    block.data->SetSize(3);
    EXPECT_EQ(block.ReadAll(), "abX");
    block.data->SetSize(5);
    EXPECT_EQ(block.ReadAll(), std::string("abX\0\0", 5));
    EXPECT_TRUE(block.data->IsBorrowed());
}

TEST(SingleBlockMemoryFileData, GrowingPastBorrowedBytesMovesTheContentIntoOwnedMemory)
{
    char buffer[] = "abcd";
    SingleBlock block(buffer, 4, false);
    block.data->SetSize(6);
    EXPECT_FALSE(block.data->IsBorrowed());
    EXPECT_EQ(block.ReadAll(), std::string("abcd\0\0", 6));

    // Writes now land in the copy and may grow it; the caller's bytes stay.
    EXPECT_EQ(block.data->Write(0, 2, "XY"), 2u);
    EXPECT_EQ(block.data->Write(10, 1, "Z"), 1u);
    EXPECT_EQ(block.ReadAll(), std::string("XYcd\0\0\0\0\0\0Z", 11));
    EXPECT_STREQ(buffer, "abcd");
}

TEST(SingleBlockMemoryFileData, OwnedContentGrowsWithZerosAndReadsStopAtTheEnd)
{
    SingleBlock block(nullptr, 4, false); // room reserved, no content
    EXPECT_EQ(block.data->GetSize(), 0u);
    void* pointer = reinterpret_cast<void*>(1);
    EXPECT_TRUE(block.data->LockData(pointer));
    EXPECT_EQ(pointer, nullptr); // empty: nothing to hand out
    block.data->UnlockData(pointer);

    EXPECT_EQ(block.data->Write(6, 3, "xyz"), 3u);
    EXPECT_EQ(block.data->GetSize(), 9u);
    EXPECT_EQ(block.ReadAll(), std::string("\0\0\0\0\0\0xyz", 9));

    char read[8] = {};
    EXPECT_EQ(block.data->Read(7, 8, read), 2u);
    EXPECT_EQ(std::string(read, 2), "yz");
    EXPECT_EQ(block.data->Read(9, 1, read), 0u);
    EXPECT_EQ(block.data->Read(100, 1, read), 0u);
    // An offset near the top of the range must not wrap into a small write.
    EXPECT_EQ(block.data->Write(UINT64_MAX - 1, 4, "abcd"), 0u);
    EXPECT_EQ(block.data->GetSize(), 9u);
}

TEST(SingleBlockMemoryFileData, HandedOverBytesAreFreedWithTheData)
{
    const int before = LiveFileLabelAllocations();
    {
        char* bytes = static_cast<char*>(NUVRA_MALLOC(kMemFile, 4));
        std::memcpy(bytes, "abcd", 4);
        SingleBlock block(bytes, 4, true);
        EXPECT_FALSE(block.data->IsBorrowed());
        EXPECT_EQ(block.ReadAll(), "abcd");
        // Owned bytes may grow, unlike borrowed ones.
        EXPECT_EQ(block.data->Write(4, 2, "ef"), 2u);
        EXPECT_EQ(block.ReadAll(), "abcdef");
    }
    EXPECT_EQ(LiveFileLabelAllocations(), before);
}
} // namespace Nuvra
