#include "Runtime/Core/Utilities/InternedString.h"

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/SharedNameTable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Live allocations of the allocator serving label "String". Read only while
// the test's own thread is the one allocating.
int LiveStringAllocations() { return GetMemoryManager().GetAllocator(kMemString)->GetNumberOfAllocations(); }

TEST(InternedString, TableTextsPointIntoTheTableAndAreNotCounted)
{
    const int before = LiveStringAllocations();
    InternedString name;
    name.Assign(std::string("PPtr<GameObject>").c_str(), kMemString);
    InternedString copy(name);
    const int after = LiveStringAllocations();

    EXPECT_EQ(after, before);
    EXPECT_EQ(name.c_str(), SharedNameTable::Find("PPtr<GameObject>"));
    EXPECT_EQ(copy.c_str(), name.c_str());
}

TEST(InternedString, OtherTextsAreCountedBlocksSharedByCopies)
{
    const int before = LiveStringAllocations();
    int withTwoBlocks = 0;
    int withCopy = 0;
    int afterFirstRelease = 0;
    const char* firstText = nullptr;
    const char* secondText = nullptr;
    const char* copyText = nullptr;
    {
        // The same text assigned twice: each handle owns its block.
        InternedString first("m_LocalPosition", kMemString);
        InternedString second("m_LocalPosition", kMemString);
        withTwoBlocks = LiveStringAllocations();
        firstText = first.c_str();
        secondText = second.c_str();
        {
            InternedString copy;
            copy.CopyFrom(first); // shares first's block
            copyText = copy.c_str();
            withCopy = LiveStringAllocations();
            first.ResetToEmpty(); // the copy still holds the block
            afterFirstRelease = LiveStringAllocations();
            EXPECT_STREQ(copy.c_str(), "m_LocalPosition");
        }
        // The copy was the last holder of the first block.
        EXPECT_EQ(LiveStringAllocations(), before + 1);
        EXPECT_EQ(first.c_str(), GetCommonStringBuffer() + kCommonStringBufferSize - 1);
        EXPECT_TRUE(first.empty());
    }
    EXPECT_EQ(withTwoBlocks, before + 2);
    EXPECT_NE(firstText, secondText);
    EXPECT_EQ(copyText, firstText);
    EXPECT_EQ(withCopy, before + 2);
    EXPECT_EQ(afterFirstRelease, before + 2);
    EXPECT_EQ(LiveStringAllocations(), before);
}

TEST(InternedString, AssigningItsOwnTextKeepsIt)
{
    InternedString name("m_Speed", kMemString);
    name.Assign(name.c_str(), kMemString);
    EXPECT_STREQ(name.c_str(), "m_Speed");
    const InternedString& itself = name;
    name = itself;
    EXPECT_STREQ(name.c_str(), "m_Speed");
}

// Regression: a 16-bit count carried into the label bits at 65,536 copies,
// and the block was freed (with a wrong label) while copies still used it.
TEST(InternedString, CountDoesNotCarryIntoTheLabelAt65536Copies)
{
    const int before = LiveStringAllocations();
    int afterOthers = 0;
    {
        InternedString original("a text outside the common table", kMemString);
        std::vector<InternedString> copies(65536, original);
        copies.pop_back(); // the release that freed the block too early

        // Blocks of the same size would reuse freed memory.
        std::vector<InternedString> others;
        for (int i = 0; i < 16; ++i)
            others.emplace_back(("other text outside the common!" + std::to_string(i % 10)).c_str(), kMemString);
        afterOthers = LiveStringAllocations();

        EXPECT_STREQ(original.c_str(), "a text outside the common table");
        EXPECT_EQ(copies.front().c_str(), original.c_str());
        copies.clear();
        EXPECT_STREQ(original.c_str(), "a text outside the common table");
    }
    // The shared block and the 16 others were all still live, and all are freed at the end.
    EXPECT_EQ(afterOthers, before + 17);
    EXPECT_EQ(LiveStringAllocations(), before);
}

TEST(InternedStringThreaded, CopiesAndReleasesOnSeveralThreadsBalance)
{
    const int before = LiveStringAllocations();
    {
        InternedString shared("shared across threads", kMemString);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back([&shared] {
                std::vector<InternedString> local;
                for (int round = 0; round < 200; ++round)
                {
                    for (int i = 0; i < 50; ++i)
                        local.emplace_back(shared);
                    local.clear();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_STREQ(shared.c_str(), "shared across threads");
    }
    // Every reference taken was given back, so the last release freed the block.
    EXPECT_EQ(LiveStringAllocations(), before);
}
} // namespace
} // namespace Nuvra
