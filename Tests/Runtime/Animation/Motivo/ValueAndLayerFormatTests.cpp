// The stored form of value arrays, their constants and controller layers:
// what the stream holds, and what each reader makes of it.

#include "Runtime/Animation/Motivo/LayerConstant.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;

// A blob root holding a value description, a value array and a layer, then
// a field of its own that shows the stream stayed in step.
template <class Layer> struct ValuesAndLayer
{
    static constexpr const char* kTypeName = "ValuesAndLayer";

    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
    Layer m_Layer;
    int32_t m_After = 42;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_DefaultValues, "m_DefaultValues");
        transfer.Transfer(m_Layer, "m_Layer");
        transfer.Transfer(m_After, "m_After");
    }
};

// A layer as older files stored it: no blending mode.
struct LayerWithoutBlendingMode
{
    static constexpr const char* kTypeName = "LayerConstant";

    uint32_t m_StateMachineIndex = 0;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    float m_DefaultWeight = 1.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        transfer.Transfer(m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
};

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

TEST(ValueArrayFormat, BoolsArePaddedAndEveryKindReadsBack)
{
    ChainedAllocator allocator;
    ValuesAndLayer<LayerConstant> stored;
    ValueArrayConstant* constant = CreateValueArrayConstant(kBoolValueType, 5, allocator);
    constant->m_ValueArray[4] = ValueConstant{77, 5, kFloatValueType, 0};
    // Five bools: four made by the constant, one more for the trigger below.
    ValueArrayConstant* withTrigger = CopyValueArrayConstant(*constant, 5, allocator);
    withTrigger->m_ValueArray[4].m_Type = kTriggerValueType;
    ValueArray* values = CreateValueArray(*withTrigger, allocator);
    values->m_BoolValues[0] = true;
    values->m_BoolValues[4] = true;
    stored.m_Values.Set(constant);
    stored.m_DefaultValues.Set(values);
    stored.m_Layer.m_DefaultWeight = 0.5f;
    stored.m_Layer.m_LayerBlendingMode = kLayerBlendingAdditive;
    stored.m_Layer.m_BodyMask.word1 = 0xABCD;

    const dynamic_array<uint8_t> bytes = WriteBlob(stored, allocator);
    const std::vector<int32_t> words = WordsOf(bytes);
    // The constant: count 5, then 16 bytes per value.
    ASSERT_GE(words.size(), 1u + 20 + 6);
    EXPECT_EQ(words[0], 5);
    EXPECT_EQ(std::vector<int32_t>(words.begin() + 17, words.begin() + 21), (std::vector<int32_t>{77, 5, 1, 0}));
    // The values: bool count 5, bytes 1 0 0 0 | 1 and 3 bytes of padding,
    // then the int count 0 and the other kinds empty.
    EXPECT_EQ(std::vector<int32_t>(words.begin() + 21, words.begin() + 29),
              (std::vector<int32_t>{5, 1, 1, 0, 0, 0, 0, 0}));
    // The layer: two indexes, three mask words, an empty skeleton mask,
    // binding, mode, weight, two bools and padding; then m_After.
    EXPECT_EQ(std::vector<int32_t>(words.begin() + 29, words.end()),
              (std::vector<int32_t>{0, 0, 0, 0xABCD, 0, 0, 0, 1, int32_t(FloatBits(0.5f)), 1, 42}));

    const TypeTree tree = GenerateTree(stored, ValuesAndLayer<LayerConstant>::kTypeName);
    // The bools' padding is marked on their array and on the field; the int
    // array after them carries no mark.
    const TypeTreeIterator bools = FindChildByPath(tree.Root(), "m_DefaultValues.data.m_BoolValues");
    ASSERT_FALSE(bools.IsNull());
    EXPECT_EQ(bools.GetNode().m_MetaFlags, 0xC000u);
    EXPECT_EQ(bools.FirstChild().GetNode().m_MetaFlags, 0x4000u);
    EXPECT_EQ(FindChildByPath(tree.Root(), "m_DefaultValues.data.m_IntValues.Array").GetNode().m_MetaFlags, 0u);
    for (bool guided : {false, true})
    {
        SCOPED_TRACE(guided ? "guided" : "stream");
        ValuesAndLayer<LayerConstant> copy;
        copy.m_After = 0;
        ASSERT_TRUE(guided ? ReadBlobGuided(tree, bytes, copy, allocator)
                           : ReadBlob<BinaryStreamReader>(bytes, copy, allocator));
        EXPECT_EQ(copy.m_After, 42);
        EXPECT_EQ(FindValueIndex(copy.m_Values.Get(), 77), 4);
        const ValueArray& read = *copy.m_DefaultValues;
        ASSERT_EQ(read.m_BoolCount, 5u);
        EXPECT_EQ(std::vector<bool>(read.m_BoolValues.Get(), read.m_BoolValues.Get() + 5),
                  (std::vector<bool>{true, false, false, false, true}));
        EXPECT_EQ(read.m_IntCount + read.m_FloatCount + read.m_PositionCount + read.m_QuaternionCount +
                      read.m_ScaleCount,
                  0u);
        EXPECT_EQ(copy.m_Layer.m_LayerBlendingMode, kLayerBlendingAdditive);
        EXPECT_EQ(copy.m_Layer.m_DefaultWeight, 0.5f);
        EXPECT_EQ(copy.m_Layer.m_BodyMask.word1, 0xABCDu);
        EXPECT_TRUE(copy.m_Layer.m_SkeletonMask->m_Data.empty());
    }
}

TEST(ValueArrayFormat, NullRecordsAreWrittenEmptyAndReadBackEmptyNotNull)
{
    ChainedAllocator allocator;
    ValuesAndLayer<LayerConstant> stored;
    const dynamic_array<uint8_t> bytes = WriteBlob(stored, allocator);
    // Empty constant, six empty value kinds.
    const std::vector<int32_t> words = WordsOf(bytes);
    ASSERT_GE(words.size(), 7u);
    EXPECT_EQ(std::vector<int32_t>(words.begin(), words.begin() + 7), std::vector<int32_t>(7, 0));
    ValuesAndLayer<LayerConstant> copy;
    ASSERT_TRUE(ReadBlob<BinaryStreamReader>(bytes, copy, allocator));
    ASSERT_FALSE(copy.m_Values.IsNull());
    EXPECT_TRUE(copy.m_Values->m_ValueArray.empty());
    ASSERT_FALSE(copy.m_DefaultValues.IsNull());
    EXPECT_TRUE(copy.m_DefaultValues->m_BoolValues.IsNull());
}

TEST(LayerConstantFormat, ALayerStoredWithoutBlendingModeReadsAsOverride)
{
    ChainedAllocator allocator;
    ValuesAndLayer<LayerWithoutBlendingMode> stored;
    stored.m_Layer.m_DefaultWeight = 0.25f;
    stored.m_Layer.m_SyncedLayerAffectsTiming = true;
    SkeletonMask* mask = NewBlobRecord<SkeletonMask>(allocator);
    AllocateBlobArray(mask->m_Data.m_Count, mask->m_Data.m_Data, 2, &allocator);
    mask->m_Data[1] = SkeletonMaskElement{1234, 0.75f};
    stored.m_Layer.m_SkeletonMask.Set(mask);
    const dynamic_array<uint8_t> bytes = WriteBlob(stored, allocator);
    const TypeTree tree = GenerateTree(stored, ValuesAndLayer<LayerConstant>::kTypeName);

    ValuesAndLayer<LayerConstant> copy;
    copy.m_After = 0;
    ASSERT_TRUE(ReadBlobGuided(tree, bytes, copy, allocator));
    EXPECT_EQ(copy.m_Layer.m_LayerBlendingMode, kLayerBlendingOverride);
    EXPECT_EQ(copy.m_Layer.m_DefaultWeight, 0.25f);
    EXPECT_TRUE(copy.m_Layer.m_SyncedLayerAffectsTiming);
    ASSERT_EQ(copy.m_Layer.m_SkeletonMask->m_Data.size(), 2u);
    EXPECT_EQ(copy.m_Layer.m_SkeletonMask->m_Data[1].m_PathHash, 1234u);
    EXPECT_EQ(copy.m_Layer.m_SkeletonMask->m_Data[1].m_Weight, 0.75f);
    EXPECT_EQ(copy.m_After, 42);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
