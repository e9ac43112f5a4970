/*
 * Creates, resets, copies and frees value arrays together with their masks and weights. The
 * constant's entries are counted by kind, and each kind gets an array of its own, in which an
 * entry finds its value through m_Index. Masks and weights made from the same constant have
 * matching slots, so element i of a slot concerns the same value in all three. Whole-array
 * operations run slot by slot without the constant; gather and scatter go through the entries and
 * can therefore link arrays of different layouts.
 */
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"

#include <algorithm>
#include <cstring>

namespace Nuvra::Motivo
{
namespace
{
// How many elements each storage kind needs. There are fewer kinds than type codes, since bools
// and triggers share one.
struct KindCounts
{
    uint32_t m_Bool = 0;
    uint32_t m_Int = 0;
    uint32_t m_Float = 0;
    uint32_t m_Position = 0;
    uint32_t m_Quaternion = 0;
    uint32_t m_Scale = 0;
};

// The counts become the array sizes, so the m_Index of every entry must stay below the count of
// its kind. Two floats and a trigger, for example, give m_Float = 2 and m_Bool = 1, and the float
// entries may use only 0 and 1.
KindCounts CountKinds(const ValueArrayConstant& constant)
{
    KindCounts counts;
    for (uint32_t i = 0; i < constant.m_ValueArray.m_Count; ++i)
    {
        switch (constant.m_ValueArray[i].m_Type)
        {
        case kFloatValueType: ++counts.m_Float; break;
        case kIntValueType: ++counts.m_Int; break;
        case kBoolValueType:
        case kTriggerValueType: ++counts.m_Bool; break;
        case kPositionValueType: ++counts.m_Position; break;
        case kQuaternionValueType: ++counts.m_Quaternion; break;
        case kScaleValueType: ++counts.m_Scale; break;
        // An entry with another code adds to no count and so gets no storage.
        default: break;
        }
    }
    return counts;
}

// A zeroed array of count elements; no array (offset 0) for count 0.
template <class T>
void AllocateSlot(uint32_t& slotCount, OffsetPtr<T>& slot, uint32_t count, uint64_t elementSize, uint64_t alignment,
                  memory::Allocator& allocator)
{
    // Set before the early return, so that an empty slot also reports its count and loops over it
    // do nothing.
    slotCount = count;
    if (count == 0)
        return;
    void* memory = allocator.Allocate(uint64_t(count) * elementSize, alignment);
    // New memory has no defined content. Zeroing makes fresh mask flags false and fresh weights 0.
    std::memset(memory, 0, uint64_t(count) * elementSize);
    slot.Set(static_cast<T*>(memory));
}

// The five slots that masks and weights fill, as (count, array) pairs.
template <class Slots, class Function> void ForEachFilledSlot(Slots& slots, Function function)
{
    // Bools are left out because masks and weights allocate nothing for them. Whatever runs
    // through here, such as setting or inverting a mask, therefore has no effect on bools.
    function(slots.m_IntCount, slots.m_IntValues);
    function(slots.m_FloatCount, slots.m_FloatValues);
    function(slots.m_PositionCount, slots.m_PositionValues);
    function(slots.m_QuaternionCount, slots.m_QuaternionValues);
    function(slots.m_ScaleCount, slots.m_ScaleValues);
}

template <class Element>
void AllocateCompanion(ValueArraySlots<Element>& record, const ValueArrayConstant& constant,
                       memory::Allocator& allocator)
{
    const KindCounts counts = CountKinds(constant);
    // Every slot of a mask or weight record holds the same element type, so one size and alignment
    // serve all five, even where the values themselves are four floats wide. A position thus has
    // one flag and one weight, not one per lane.
    const uint64_t size = sizeof(Element);
    const uint64_t alignment = alignof(Element);
    AllocateSlot(record.m_IntCount, record.m_IntValues, counts.m_Int, size, alignment, allocator);
    AllocateSlot(record.m_FloatCount, record.m_FloatValues, counts.m_Float, size, alignment, allocator);
    AllocateSlot(record.m_PositionCount, record.m_PositionValues, counts.m_Position, size, alignment, allocator);
    AllocateSlot(record.m_QuaternionCount, record.m_QuaternionValues, counts.m_Quaternion, size, alignment,
                 allocator);
    AllocateSlot(record.m_ScaleCount, record.m_ScaleValues, counts.m_Scale, size, alignment, allocator);
}

template <class Element> void ReleaseCompanion(ValueArraySlots<Element>* record, memory::Allocator& allocator)
{
    if (record == nullptr)
        return;
    // AllocateCompanion never fills this slot; it is released along with the others so that the
    // whole record is covered.
    allocator.Deallocate(record->m_BoolValues.Get());
    ForEachFilledSlot(*record, [&](uint32_t&, OffsetPtr<Element>& slot) { allocator.Deallocate(slot.Get()); });
    // The record goes last, because the slots to release are read from it.
    allocator.Deallocate(record);
}

template <class T> void CopyPrefix(const T* source, uint32_t sourceCount, T* destination, uint32_t destinationCount)
{
    // The shorter side decides. Copying 5 values into 3 drops the last two; copying 3 into 5
    // leaves the last two of the destination as they were.
    const uint32_t count = std::min(sourceCount, destinationCount);
    if (count > 0)
        std::memcpy(static_cast<void*>(destination), source, uint64_t(count) * sizeof(T));
}

template <class T> void CopyWhereSet(const T* source, T* destination, const bool* flags, uint32_t count)
{
    // One count serves all three arrays, so source and flags need at least as many elements as the
    // destination. Values without a flag keep what the destination held.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (flags[i])
            destination[i] = source[i];
    }
}

// One value from a source entry to a destination entry of the same type.
void CopyValue(const ValueConstant& from, const ValueArray& source, const ValueConstant& to, ValueArray& destination)
{
    // The types must match exactly, not just the storage: a trigger is not copied to a bool,
    // though both live in m_BoolValues. With equal types, one switch is enough to pick the slot on
    // both sides.
    if (from.m_Type != to.m_Type)
        return;
    // The two indices are independent: the same value may be float 4 in one array and float 0 in
    // the other. Each must lie within the arrays of its own side.
    const uint32_t s = from.m_Index;
    const uint32_t d = to.m_Index;
    switch (from.m_Type)
    {
    case kFloatValueType: destination.m_FloatValues[d] = source.m_FloatValues[s]; break;
    case kIntValueType: destination.m_IntValues[d] = source.m_IntValues[s]; break;
    case kBoolValueType:
    case kTriggerValueType: destination.m_BoolValues[d] = source.m_BoolValues[s]; break;
    case kPositionValueType: destination.m_PositionValues[d] = source.m_PositionValues[s]; break;
    case kQuaternionValueType: destination.m_QuaternionValues[d] = source.m_QuaternionValues[s]; break;
    case kScaleValueType: destination.m_ScaleValues[d] = source.m_ScaleValues[s]; break;
    default: break;
    }
}

// The rotations and scales of a new array; every other value is zero.
void FillUnitValues(ValueArray& values)
{
    // A zero quaternion is no rotation and a zero scale would collapse what it is applied to, so
    // these two kinds start at the identity rotation and at scale 1.
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
        values.m_QuaternionValues[i] = float4(0, 0, 0, 1);
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
        values.m_ScaleValues[i] = float4(1, 1, 1, 1);
}

template <class T> void ZeroSlot(uint32_t count, OffsetPtr<T>& slot)
{
    if (count > 0)
        std::memset(static_cast<void*>(slot.Get()), 0, uint64_t(count) * sizeof(T));
}
} // namespace

ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    // The counts set below come from this constant alone. Arrays meant to be used together in the
    // blends must be made from the same one, as those loops take their bounds from one array and
    // index the others with it.
    ValueArray* values = NewBlobRecord<ValueArray>(allocator);
    const KindCounts counts = CountKinds(constant);
    AllocateSlot(values->m_BoolCount, values->m_BoolValues, counts.m_Bool, sizeof(bool), alignof(bool), allocator);
    AllocateSlot(values->m_IntCount, values->m_IntValues, counts.m_Int, sizeof(int32_t), alignof(int32_t), allocator);
    AllocateSlot(values->m_FloatCount, values->m_FloatValues, counts.m_Float, sizeof(float), alignof(float),
                 allocator);
    AllocateSlot(values->m_PositionCount, values->m_PositionValues, counts.m_Position, sizeof(float4),
                 alignof(float4), allocator);
    AllocateSlot(values->m_QuaternionCount, values->m_QuaternionValues, counts.m_Quaternion, sizeof(float4),
                 alignof(float4), allocator);
    AllocateSlot(values->m_ScaleCount, values->m_ScaleValues, counts.m_Scale, sizeof(float4), alignof(float4),
                 allocator);
    // Has to follow the allocations, which zero every slot and set the counts this runs over.
    FillUnitValues(*values);
    return values;
}

void ResetValueArray(ValueArray& values)
{
    ZeroSlot(values.m_BoolCount, values.m_BoolValues);
    ZeroSlot(values.m_IntCount, values.m_IntValues);
    ZeroSlot(values.m_FloatCount, values.m_FloatValues);
    ZeroSlot(values.m_PositionCount, values.m_PositionValues);
    // Rotations and scales need no zeroing first, as every element of both is overwritten here.
    // The array ends up with the same values as a newly created one, without allocating.
    FillUnitValues(values);
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    // Each slot is an allocation of its own and must go back to the allocator that made it, before
    // the record that holds the offsets.
    allocator.Deallocate(values->m_BoolValues.Get());
    allocator.Deallocate(values->m_IntValues.Get());
    allocator.Deallocate(values->m_FloatValues.Get());
    allocator.Deallocate(values->m_PositionValues.Get());
    allocator.Deallocate(values->m_QuaternionValues.Get());
    allocator.Deallocate(values->m_ScaleValues.Get());
    allocator.Deallocate(values);
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArrayMask* mask = NewBlobRecord<ValueArrayMask>(allocator);
    // All flags start false, so a new mask can go straight into an accumulation; it needs clearing
    // only before it is used again.
    AllocateCompanion(*mask, constant, allocator);
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    ReleaseCompanion<bool>(mask, allocator);
}

ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArrayWeight* weights = NewBlobRecord<ValueArrayWeight>(allocator);
    // The sums start at 0, though accumulation does not depend on it: the first input to reach a
    // value resets its sum.
    AllocateCompanion(*weights, constant, allocator);
    return weights;
}

void DestroyValueArrayWeight(ValueArrayWeight* weights, memory::Allocator& allocator)
{
    ReleaseCompanion<float>(weights, allocator);
}

void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    // Values are matched by place within their kind, not by identifier. If the two arrays have
    // different layouts, a value can land on an unrelated one; gather and scatter are the way to
    // map between those.
    CopyPrefix(source.m_BoolValues.Get(), source.m_BoolCount, destination.m_BoolValues.Get(), destination.m_BoolCount);
    CopyPrefix(source.m_IntValues.Get(), source.m_IntCount, destination.m_IntValues.Get(), destination.m_IntCount);
    CopyPrefix(source.m_FloatValues.Get(), source.m_FloatCount, destination.m_FloatValues.Get(),
               destination.m_FloatCount);
    CopyPrefix(source.m_PositionValues.Get(), source.m_PositionCount, destination.m_PositionValues.Get(),
               destination.m_PositionCount);
    CopyPrefix(source.m_QuaternionValues.Get(), source.m_QuaternionCount, destination.m_QuaternionValues.Get(),
               destination.m_QuaternionCount);
    CopyPrefix(source.m_ScaleValues.Get(), source.m_ScaleCount, destination.m_ScaleValues.Get(),
               destination.m_ScaleCount);
}

void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    // The counts are the destination's, so source and mask must be at least as large in each of
    // these slots.
    CopyWhereSet(source.m_PositionValues.Get(), destination.m_PositionValues.Get(), mask.m_PositionValues.Get(),
                 destination.m_PositionCount);
    CopyWhereSet(source.m_QuaternionValues.Get(), destination.m_QuaternionValues.Get(),
                 mask.m_QuaternionValues.Get(), destination.m_QuaternionCount);
    CopyWhereSet(source.m_ScaleValues.Get(), destination.m_ScaleValues.Get(), mask.m_ScaleValues.Get(),
                 destination.m_ScaleCount);
    CopyWhereSet(source.m_FloatValues.Get(), destination.m_FloatValues.Get(), mask.m_FloatValues.Get(),
                 destination.m_FloatCount);
    CopyWhereSet(source.m_IntValues.Get(), destination.m_IntValues.Get(), mask.m_IntValues.Get(),
                 destination.m_IntCount);
    // Masks carry no flags for bools and triggers, so a masked copy cannot
    // tell which of them to skip: they are parameters rather than animated
    // values, and always follow the source.
    CopyPrefix(source.m_BoolValues.Get(), source.m_BoolCount, destination.m_BoolValues.Get(), destination.m_BoolCount);
}

void ValueArrayGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                      const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* table)
{
    // The table has one element per destination entry, naming the source entry to read. One source
    // entry may feed several destinations: with table {2, -1, 2}, destinations 0 and 2 both get
    // source 2, and destination 1 keeps its value.
    for (uint32_t d = 0; d < destinationConstant.m_ValueArray.m_Count; ++d)
    {
        const int32_t s = table[d];
        // The sign is tested first, since a negative index turned unsigned would be a huge number.
        // Entries without a partner are skipped, not reset.
        if (s < 0 || uint32_t(s) >= sourceConstant.m_ValueArray.m_Count)
            continue;
        CopyValue(sourceConstant.m_ValueArray[uint32_t(s)], source, destinationConstant.m_ValueArray[d], destination);
    }
}

void ValueArrayScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                       const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* table)
{
    // The reverse of gather: the table has one element per source entry, naming the destination to
    // write. If two sources name the same destination, the later one wins: table {1, 1} leaves the
    // value of source 1 there.
    for (uint32_t s = 0; s < sourceConstant.m_ValueArray.m_Count; ++s)
    {
        const int32_t d = table[s];
        if (d < 0 || uint32_t(d) >= destinationConstant.m_ValueArray.m_Count)
            continue;
        CopyValue(sourceConstant.m_ValueArray[s], source, destinationConstant.m_ValueArray[uint32_t(d)], destination);
    }
}

void SetValueArrayMask(ValueArrayMask& mask, bool flag)
{
    // Works on all five flag slots at once; bool values have no flags to set.
    ForEachFilledSlot(mask, [flag](uint32_t count, OffsetPtr<bool>& slot) {
        for (uint32_t i = 0; i < count; ++i)
            slot[i] = flag;
    });
}

void ClearValueArrayMask(ValueArrayMask& mask)
{
    SetValueArrayMask(mask, false);
}

void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    const auto copy = [](uint32_t count, const OffsetPtr<bool>& from, OffsetPtr<bool>& to) {
        if (count > 0)
            std::memcpy(to.Get(), from.Get(), count);
    };
    // The destination's counts apply, so the source must hold at least as many flags. A flag is
    // one byte, which makes the count the byte size as well.
    copy(destination.m_IntCount, source.m_IntValues, destination.m_IntValues);
    copy(destination.m_FloatCount, source.m_FloatValues, destination.m_FloatValues);
    copy(destination.m_PositionCount, source.m_PositionValues, destination.m_PositionValues);
    copy(destination.m_QuaternionCount, source.m_QuaternionValues, destination.m_QuaternionValues);
    copy(destination.m_ScaleCount, source.m_ScaleValues, destination.m_ScaleValues);
}

void AndValueArrayMask(ValueArrayMask& mask, const ValueArrayMask& other)
{
    // Flags are bools, 0 or 1: a plain and of the bytes is the logical and,
    // and the compiler runs it many bytes at a time.
    const auto both = [](uint32_t count, OffsetPtr<bool>& flags, const OffsetPtr<bool>& otherFlags) {
        // Fetched once before the loop, so that it runs over plain pointers instead of resolving
        // the offsets for each element.
        bool* to = flags.Get();
        const bool* from = otherFlags.Get();
        for (uint32_t i = 0; i < count; ++i)
            to[i] = to[i] & from[i];
    };
    // Only the first mask changes, and a flag can only go from true to false. The other mask needs
    // at least as many flags per slot.
    both(mask.m_IntCount, mask.m_IntValues, other.m_IntValues);
    both(mask.m_FloatCount, mask.m_FloatValues, other.m_FloatValues);
    both(mask.m_PositionCount, mask.m_PositionValues, other.m_PositionValues);
    both(mask.m_QuaternionCount, mask.m_QuaternionValues, other.m_QuaternionValues);
    both(mask.m_ScaleCount, mask.m_ScaleValues, other.m_ScaleValues);
}

void InvertValueArrayMask(ValueArrayMask& mask)
{
    // Flips in place, so a second call restores the mask.
    ForEachFilledSlot(mask, [](uint32_t count, OffsetPtr<bool>& slot) {
        for (uint32_t i = 0; i < count; ++i)
            slot[i] = !slot[i];
    });
}

void SetValueArrayWeight(ValueArrayWeight& weights, float value)
{
    // Gives every value the same weight. In the integer slot the number stands for a heaviest
    // weight, not a sum, when the array is used for accumulation.
    ForEachFilledSlot(weights, [value](uint32_t count, OffsetPtr<float>& slot) {
        for (uint32_t i = 0; i < count; ++i)
            slot[i] = value;
    });
}
} // namespace Nuvra::Motivo
