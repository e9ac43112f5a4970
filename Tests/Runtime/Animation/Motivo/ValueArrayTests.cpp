// Value array constants, value arrays, masks and weight records: sizing from
// a constant, lookup, copies and the mask operations.

#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Core/Memory/MemLabel.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::MotivoAllocator;

// A constant whose entries have the given types, m_Index numbered per
// storage kind, m_ID = 100 + entry.
ValueArrayConstant* MakeConstant(const std::vector<uint32_t>& types, memory::Allocator& allocator)
{
    // The type 0 passed here does not last: the loop below overwrites each entry whole.
    ValueArrayConstant* constant = CreateValueArrayConstant(0, uint32_t(types.size()), allocator);
    // One running index per type code. The array is indexed by the code itself, so codes given to
    // this helper must stay below 16; the tests here go up to 10.
    uint32_t next[16] = {};
    for (uint32_t i = 0; i < types.size(); ++i)
    {
        // Triggers are counted with the bools because both live in the bool array. For {4, 9, 4}
        // the entries get m_Index 0, 1 and 2; a counter of their own would give the trigger index
        // 0 and make it share a slot with the first bool.
        const uint32_t kind = types[i] == kTriggerValueType ? kBoolValueType : types[i];
        constant->m_ValueArray[i] = ValueConstant{100 + i, 0, types[i], next[kind]++};
    }
    return constant;
}

// A plain copy of the six counts, so that values, masks and weights can be compared with the same
// table rows. Filled by position, so the member order has to agree with CountsOf and with the
// braces in the case table.
struct SlotCounts
{
    uint32_t m_Bool, m_Int, m_Float, m_Position, m_Quaternion, m_Scale;
    bool operator==(const SlotCounts&) const = default;
};

// A template because the three record types are separate types that share these member names.
// Masks and weights have a bool count too, which is expected to stay 0.
template <class Slots> SlotCounts CountsOf(const Slots& slots)
{
    return {slots.m_BoolCount,     slots.m_IntCount,        slots.m_FloatCount,
            slots.m_PositionCount, slots.m_QuaternionCount, slots.m_ScaleCount};
}

// Every slot with count 0 has no array, every other one has one.
template <class Slots> bool ArraysMatchCounts(const Slots& slots)
{
    // Each line compares two truth values, so it fails both ways: for a count of 0 with an array
    // present, and for a count above 0 with a null array.
    return (slots.m_BoolCount == 0) == slots.m_BoolValues.IsNull() &&
           (slots.m_IntCount == 0) == slots.m_IntValues.IsNull() &&
           (slots.m_FloatCount == 0) == slots.m_FloatValues.IsNull() &&
           (slots.m_PositionCount == 0) == slots.m_PositionValues.IsNull() &&
           (slots.m_QuaternionCount == 0) == slots.m_QuaternionValues.IsNull() &&
           (slots.m_ScaleCount == 0) == slots.m_ScaleValues.IsNull();
}

TEST(ValueArrayCreation, SizesEachRecordFromTheConstant)
{
    struct Case
    {
        const char* m_Name;
        std::vector<uint32_t> m_Types;
        SlotCounts m_Values;
        // Expected for the mask and the weights alike. It equals m_Values except for the bool
        // count, which is 0 because neither record keeps bool slots.
        SlotCounts m_Companions;
    };
    // In the last row the float code 1 and the quaternion code 7 come twice, and codes 4 and 9
    // together make two bools. Codes 2, 5 and 10 take no slot, so twelve entries give nine values,
    // and seven mask flags and weights once the bools drop out.
    const std::vector<Case> cases = {
        {"empty", {}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"bools and triggers only", {4, 9, 4}, {3, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"every kind, unknown codes skipped",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 7},
         {2, 1, 2, 1, 2, 1},
         {0, 1, 2, 1, 2, 1}},
    };
    MotivoAllocator allocator(kMemAnimation);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        ValueArrayConstant* constant = MakeConstant(c.m_Types, allocator);
        ValueArray* values = CreateValueArray(*constant, allocator);
        ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
        ValueArrayWeight* weights = CreateValueArrayWeight(*constant, allocator);
        EXPECT_EQ(CountsOf(*values), c.m_Values);
        EXPECT_EQ(CountsOf(*mask), c.m_Companions);
        EXPECT_EQ(CountsOf(*weights), c.m_Companions);
        EXPECT_TRUE(ArraysMatchCounts(*values));
        EXPECT_TRUE(ArraysMatchCounts(*mask));
        EXPECT_TRUE(ArraysMatchCounts(*weights));
        DestroyValueArrayWeight(weights, allocator);
        DestroyValueArrayMask(mask, allocator);
        DestroyValueArray(values, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
    // Destroying null has to be a no-op. There is nothing to compare afterwards; getting past
    // these four calls is the check.
    DestroyValueArray(nullptr, allocator);
    DestroyValueArrayMask(nullptr, allocator);
    DestroyValueArrayWeight(nullptr, allocator);
    DestroyValueArrayConstant(nullptr, allocator);
}

TEST(ValueArrayCreation, StartsFromIdentityRotationsAndUnitScales)
{
    MotivoAllocator allocator(kMemAnimation);
    // Two quaternions, so that the checks on element 1 show that the initial value reaches the
    // whole array and not just its first element.
    ValueArrayConstant* constant = MakeConstant({1, 3, 4, 6, 7, 8, 7}, allocator);
    ValueArray* values = CreateValueArray(*constant, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
    ValueArrayWeight* weights = CreateValueArrayWeight(*constant, allocator);
    EXPECT_EQ(values->m_BoolValues[0], false);
    EXPECT_EQ(values->m_IntValues[0], 0);
    EXPECT_EQ(values->m_FloatValues[0], 0.0f);
    EXPECT_EQ(values->m_PositionValues[0], float4(0, 0, 0, 0));
    // The identity rotation has w = 1 in the last place. An array that was merely zeroed would
    // hold no valid rotation, and zero scales would collapse whatever uses them.
    EXPECT_EQ(values->m_QuaternionValues[0], float4(0, 0, 0, 1));
    EXPECT_EQ(values->m_QuaternionValues[1], float4(0, 0, 0, 1));
    EXPECT_EQ(values->m_ScaleValues[0], float4(1, 1, 1, 1));
    // The four-component values need 16-byte alignment, so the array address itself is checked,
    // not just the contents.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values->m_QuaternionValues.Get()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values->m_ScaleValues.Get()) % 16, 0u);
    EXPECT_FALSE(mask->m_QuaternionValues[1]);
    EXPECT_EQ(weights->m_ScaleValues[0], 0.0f);
    DestroyValueArrayWeight(weights, allocator);
    DestroyValueArrayMask(mask, allocator);
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(constant, allocator);
}

TEST(ValueArrayConstant, CreatesCopiesAndFindsTheFirstEntryOfAnId)
{
    MotivoAllocator allocator(kMemAnimation);
    // With a type and a count, creation gives each entry that type and numbers m_Index from 0, so
    // the constant describes one dense array of three scales.
    ValueArrayConstant* made = CreateValueArrayConstant(kScaleValueType, 3, allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(made->m_ValueArray[i].m_Type, uint32_t(kScaleValueType));
        EXPECT_EQ(made->m_ValueArray[i].m_Index, i);
    }
    made->m_ValueArray[0].m_ID = 7;
    // The ID 9 is stored twice on purpose, at entries 1 and 2, for the lookup checks below.
    made->m_ValueArray[1].m_ID = 9;
    made->m_ValueArray[2].m_ID = 9;
    // The count asked for is clipped to what the source has: 2 gives the first two entries, 10
    // gives all three, and 0 gives a constant with no entry array.
    ValueArrayConstant* prefix = CopyValueArrayConstant(*made, 2, allocator);
    ValueArrayConstant* longer = CopyValueArrayConstant(*made, 10, allocator);
    ValueArrayConstant* empty = CopyValueArrayConstant(*made, 0, allocator);
    EXPECT_EQ(prefix->m_ValueArray.m_Count, 2u);
    EXPECT_EQ(prefix->m_ValueArray[1].m_ID, 9u);
    EXPECT_EQ(longer->m_ValueArray.m_Count, 3u);
    EXPECT_TRUE(empty->m_ValueArray.m_Data.IsNull());

    struct Case
    {
        const ValueArrayConstant* m_Constant;
        uint32_t m_ID;
        int32_t m_Index;
    };
    // ID 9 has to answer 1, the earlier of its two entries. An absent ID, an empty constant and a
    // null constant all answer -1, so a caller has to test the sign before using the result as an
    // index. The prefix case shows that a copy can be searched like its source.
    for (const Case& c : {Case{made, 9, 1}, Case{made, 7, 0}, Case{made, 8, -1}, Case{empty, 7, -1},
                          Case{nullptr, 7, -1}, Case{prefix, 9, 1}})
        EXPECT_EQ(FindValueIndex(c.m_Constant, c.m_ID), c.m_Index) << "id " << c.m_ID;

    DestroyValueArrayConstant(empty, allocator);
    DestroyValueArrayConstant(longer, allocator);
    DestroyValueArrayConstant(prefix, allocator);
    DestroyValueArrayConstant(made, allocator);
}

TEST(ValueArrayCopy, CopiesTheSharedPrefixOfEachKind)
{
    MotivoAllocator allocator(kMemAnimation);
    // Three floats and a quaternion against five floats: the float counts differ, and the
    // quaternion has no counterpart in the larger array.
    ValueArrayConstant* small = MakeConstant({1, 1, 1, 7}, allocator);
    ValueArrayConstant* large = MakeConstant({1, 1, 1, 1, 1}, allocator);
    ValueArray* source = CreateValueArray(*small, allocator);
    ValueArray* destination = CreateValueArray(*large, allocator);
    for (uint32_t i = 0; i < 3; ++i)
        source->m_FloatValues[i] = float(i + 1);
    // -1 occurs nowhere in the source, so floats the copy did not write can be told apart.
    for (uint32_t i = 0; i < 5; ++i)
        destination->m_FloatValues[i] = -1.0f;
    // Each kind copies the smaller of the two counts: min(3, 5) = 3 floats and min(1, 0) = 0
    // quaternions. Elements 3 and 4 of the destination keep their -1.
    ValueArrayCopy(*source, *destination);
    EXPECT_EQ(std::vector<float>(destination->m_FloatValues.Get(), destination->m_FloatValues.Get() + 5),
              (std::vector<float>{1, 2, 3, -1, -1}));
    // The other way round only the destination's three floats are written.
    ValueArrayCopy(*destination, *source);
    EXPECT_EQ(source->m_FloatValues[2], 3.0f);
    DestroyValueArray(destination, allocator);
    DestroyValueArray(source, allocator);
    DestroyValueArrayConstant(large, allocator);
    DestroyValueArrayConstant(small, allocator);
}

TEST(ValueArrayIndexedCopy, CopiesOnlyLinkedEntriesOfTheSameType)
{
    MotivoAllocator allocator(kMemAnimation);
    // Source: float 100, int 101, quaternion 102, trigger 103, code 2.
    ValueArrayConstant* from = MakeConstant({1, 3, 7, 9, 2}, allocator);
    // Destination: int, float, trigger, quaternion, code 2.
    ValueArrayConstant* to = MakeConstant({3, 1, 9, 7, 2}, allocator);
    ValueArray* source = CreateValueArray(*from, allocator);
    // Each source value differs from what a new array starts with (0, 0, identity, false), so a
    // value that moved can be told from one that did not.
    source->m_FloatValues[0] = 2.5f;
    source->m_IntValues[0] = 42;
    source->m_QuaternionValues[0] = float4(1, 0, 0, 0);
    source->m_BoolValues[0] = true;

    // Gather: one source entry per destination entry. Destination 0 (int) is
    // linked to source 0 (float): nothing moves. A link past the other
    // constant (a table from a file) is passed over.
    const int32_t gather[] = {0, 0, 3, 2, 99};
    ValueArray* gathered = CreateValueArray(*to, allocator);
    // The table is read by destination entry: entry 1 (float) takes source 0, entry 2 (trigger)
    // takes source 3 and entry 3 (quaternion) takes source 2. Source entry 0 is named twice, which
    // is allowed; the type check lets it through for the float alone.
    ValueArrayGather(*from, *source, *to, *gathered, gather);
    EXPECT_EQ(gathered->m_IntValues[0], 0);
    EXPECT_EQ(gathered->m_FloatValues[0], 2.5f);
    EXPECT_TRUE(gathered->m_BoolValues[0]);
    EXPECT_EQ(gathered->m_QuaternionValues[0], float4(1, 0, 0, 0));

    // Scatter: one destination entry per source entry; the float is linked
    // to the int and the int to nothing.
    const int32_t scatter[] = {0, -1, 3, -1, 99};
    ValueArray* scattered = CreateValueArray(*to, allocator);
    // Here the table is read by source entry, so the quaternion at source 2 goes to destination 3.
    // It is the one link that is in range and joins equal types; -1 and 99 are both passed over.
    ValueArrayScatter(*from, *source, *to, *scattered, scatter);
    EXPECT_EQ(scattered->m_IntValues[0], 0);
    EXPECT_EQ(scattered->m_FloatValues[0], 0.0f);
    EXPECT_FALSE(scattered->m_BoolValues[0]);
    EXPECT_EQ(scattered->m_QuaternionValues[0], float4(1, 0, 0, 0));

    DestroyValueArray(scattered, allocator);
    DestroyValueArray(gathered, allocator);
    DestroyValueArray(source, allocator);
    DestroyValueArrayConstant(to, allocator);
    DestroyValueArrayConstant(from, allocator);
}

TEST(ValueArrayMask, SetsInvertsCombinesAndSelectsACopy)
{
    MotivoAllocator allocator(kMemAnimation);
    ValueArrayConstant* constant = MakeConstant({1, 1, 3, 6, 7, 8, 4}, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
    ValueArrayMask* other = CreateValueArrayMask(*constant, allocator);
    // Lists the flags as float 0, float 1, int, position, quaternion, scale. The bool entry of the
    // constant is left out because masks have no flag for it.
    const auto flags = [](const ValueArrayMask& m) {
        return std::vector<bool>{m.m_FloatValues[0],    m.m_FloatValues[1],      m.m_IntValues[0],
                                 m.m_PositionValues[0], m.m_QuaternionValues[0], m.m_ScaleValues[0]};
    };

    mask->m_FloatValues[1] = true;
    mask->m_PositionValues[0] = true;
    const std::vector<bool> before = flags(*mask);
    // The flags start as 0 1 0 1 0 0 and become 1 0 1 0 1 1. Inverting twice has to restore them
    // exactly.
    InvertValueArrayMask(*mask);
    EXPECT_EQ(flags(*mask), (std::vector<bool>{true, false, true, false, true, true}));
    InvertValueArrayMask(*mask);
    EXPECT_EQ(flags(*mask), before);

    SetValueArrayMask(*other, true);
    other->m_PositionValues[0] = false;
    // The result goes into the first argument: 0 1 0 1 0 0 combined with 1 1 1 0 1 1 leaves float
    // 1 alone.
    AndValueArrayMask(*mask, *other);
    EXPECT_EQ(flags(*mask), (std::vector<bool>{false, true, false, false, false, false}));
    // The destination comes first here, whereas ValueArrayCopy takes the source first. Swapping
    // the two would overwrite the wrong mask.
    CopyValueArrayMask(*mask, *other);
    EXPECT_EQ(flags(*mask), (std::vector<bool>{true, true, true, false, true, true}));
    ClearValueArrayMask(*other);
    EXPECT_EQ(flags(*other), std::vector<bool>(6, false));
    EXPECT_EQ(other->m_BoolCount, 0u);

    // The masked copy follows the flags, and moves bools always (masks have
    // no flags for them).
    ValueArray* source = CreateValueArray(*constant, allocator);
    ValueArray* destination = CreateValueArray(*constant, allocator);
    source->m_FloatValues[0] = 1.0f;
    source->m_FloatValues[1] = 2.0f;
    source->m_PositionValues[0] = float4(1, 2, 3, 4);
    source->m_BoolValues[0] = true;
    // A new mask starts with all flags off, so float 1 is the sole flagged value; float 0 and the
    // position have to keep the destination's starting values.
    ValueArrayMask* select = CreateValueArrayMask(*constant, allocator);
    select->m_FloatValues[1] = true;
    ValueArrayCopyMasked(*source, *destination, *select);
    EXPECT_EQ(destination->m_FloatValues[0], 0.0f);
    EXPECT_EQ(destination->m_FloatValues[1], 2.0f);
    EXPECT_EQ(destination->m_PositionValues[0], float4(0, 0, 0, 0));
    EXPECT_TRUE(destination->m_BoolValues[0]);

    ValueArrayWeight* weights = CreateValueArrayWeight(*constant, allocator);
    // 0.25 has an exact binary form, so the weights can be compared without a tolerance.
    SetValueArrayWeight(*weights, 0.25f);
    EXPECT_EQ(weights->m_FloatValues[1], 0.25f);
    EXPECT_EQ(weights->m_QuaternionValues[0], 0.25f);

    DestroyValueArrayWeight(weights, allocator);
    DestroyValueArrayMask(select, allocator);
    DestroyValueArray(destination, allocator);
    DestroyValueArray(source, allocator);
    DestroyValueArrayMask(other, allocator);
    DestroyValueArrayMask(mask, allocator);
    DestroyValueArrayConstant(constant, allocator);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
