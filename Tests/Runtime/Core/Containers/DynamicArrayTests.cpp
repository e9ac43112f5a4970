#include "Runtime/Core/Containers/dynamic_array.h"

#include "Runtime/Core/Utilities/EngineString.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
TEST(DynamicArray, GrowsByDoublingAndKeepsItsLabel)
{
    dynamic_array<int> values(kMemGeometry);
    size_t capacities[5];
    for (int i = 0; i < 5; ++i)
    {
        values.push_back(i * 10);
        capacities[i] = values.capacity();
    }
    EXPECT_EQ(capacities[0], 1u);
    EXPECT_EQ(capacities[1], 2u);
    EXPECT_EQ(capacities[2], 4u);
    EXPECT_EQ(capacities[4], 8u);
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(values[4], 40);
    EXPECT_EQ(values.get_label(), kMemGeometry);
    EXPECT_TRUE(values.owns_data());

    values.reserve(3); // already room: nothing changes
    EXPECT_EQ(values.capacity(), 8u);
    values.reserve(100);
    EXPECT_EQ(values.capacity(), 100u);
    EXPECT_EQ(values[3], 30);
}

// Regression: brace-initialising with a label used to make a one-element array.
TEST(DynamicArray, BracedLabelMakesAnEmptyArrayWithThatLabel)
{
    dynamic_array<uint16_t> indices{kMemGeometry};
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(indices.get_label(), kMemGeometry);
    dynamic_array<int> values({4, 5}, kMemDefault);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1], 5);
}

TEST(DynamicArray, AssignReplacesTheContents)
{
    dynamic_array<int> values(kMemGeometry);
    values.push_back(7);
    const int source[] = {1, 2, 3};
    values.assign(source, source + 3);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[2], 3);

    dynamic_array<int> copy(values);
    copy[0] = 99;
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(copy.get_label(), kMemGeometry);
}

TEST(DynamicArray, BorrowedStorageIsUsedInPlaceThenCopiedOnFirstGrowth)
{
    int borrowed[4] = {1, 2, 3, 4};
    {
        dynamic_array<int> values(kMemGeometry);
        values.assign_external(borrowed, borrowed + 4);
        EXPECT_FALSE(values.owns_data());
        EXPECT_EQ(values.data(), borrowed);
        values[0] = 10; // written in place
        EXPECT_EQ(borrowed[0], 10);

        values.push_back(5); // the first growth copies into owned storage
        EXPECT_TRUE(values.owns_data());
        EXPECT_NE(values.data(), borrowed);
        ASSERT_EQ(values.size(), 5u);
        EXPECT_EQ(values[0], 10);
        EXPECT_EQ(values[4], 5);

        values[1] = 20; // no longer the borrowed memory
        EXPECT_EQ(borrowed[1], 2);
    }
    // Destruction freed only the array's own storage: the stack array is untouched.
    EXPECT_EQ(borrowed[3], 4);
}

// Regression: doubling the capacity word with the ownership bit set gave 0
// for borrowed storage of capacity 0, so the array never grew and wrote into
// memory it did not own.
TEST(DynamicArray, BorrowedStorageOfCapacityZeroGrows)
{
    int borrowed[1] = {42};
    dynamic_array<int> values(kMemGeometry);
    values.assign_external(borrowed, borrowed);
    values.push_back(7);
    EXPECT_TRUE(values.owns_data());
    EXPECT_EQ(values.capacity(), 1u);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(borrowed[0], 42);
}

TEST(DynamicArray, HoldsObjectsWithOwnResources)
{
    dynamic_array<EngineString> texts(kMemString);
    for (int i = 0; i < 20; ++i)
        texts.push_back(EngineString("a text long enough for the heap #") + static_cast<char>('a' + i));
    // An argument referring to an element survives the growth it causes.
    ASSERT_EQ(texts.capacity(), 32u);
    texts.resize(32);
    texts.push_back(texts[0]);
    EXPECT_EQ(texts.back(), "a text long enough for the heap #a");
    EXPECT_EQ(texts[19], "a text long enough for the heap #t");
    EXPECT_TRUE(texts[25].empty());

    dynamic_array<EngineString> moved(std::move(texts));
    EXPECT_EQ(moved.size(), 33u);
    EXPECT_TRUE(texts.empty());
}
} // namespace
} // namespace Nuvra
