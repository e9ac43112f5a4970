/*
 * Checks the value tree against the engine's own serialization, using an object that has a field
 * of every kind. A helper fills the object from a numbered sample and decodes it into a type tree
 * and a value tree, which the tests then edit, encode again or feed with wrong data. The bytes the
 * object writes itself are the reference for the encoder. The trees stay in use after the object
 * is destroyed, which is up to the test that asked for it.
 */
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"
#include "Tools/DataWriter/ValueTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;

// The bytes come from the object's own writer, not from the value tree, so a comparison with
// EncodeValue sets two separate paths against each other.
std::vector<uint8_t> StoredBytes(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToBytes(object, bytes, kTransferNoFlags);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// An every-kind object holding the sample of seed, decoded into tree and value.
EveryKindObject* MakeDecodedSample(int seed, TypeTree& tree, Value& value)
{
    // The caller takes over the object and has to pass it to DestroySingleObject.
    EveryKindObject* object = MakeTestObject<EveryKindObject>();
    object->m_Record = EveryKindRecord::MakeSample(seed);
    DecodeObject(*object, tree, value);
    return object;
}

TEST(ValueTree, EveryKindOfFieldDecodesAndEncodesToTheSameBytes)
{
    TypeTree tree;
    Value value;
    EveryKindObject* object = MakeDecodedSample(5, tree, value);
    std::vector<uint8_t> encoded;
    EncodeValue(tree, value, encoded);
    EXPECT_EQ(encoded, StoredBytes(*object));

    // A longer text moves every later field and its padding; the object
    // reads the edited stream back with the other fields intact.
    Value* record = FindField(tree, value, "m_Record");
    ASSERT_NE(record, nullptr);
    SetStringValue(tree, *FindField(tree, *record, "m_Text"), "a longer text");
    ASSERT_TRUE(SetUnsignedValue(tree, *FindField(tree, *record, "m_Byte"), 17));
    EncodeValue(tree, value, encoded);
    dynamic_array<uint8_t> edited(kMemTempAlloc);
    edited.assign(encoded.begin(), encoded.end());
    // The edited stream is read into the same object, so its old text and byte must be replaced by
    // the new ones.
    ReadObjectFromBytes(*object, edited, kTransferNoFlags);
    // A fresh sample of the same seed supplies the expected values, since the object's own record
    // has just been overwritten.
    const EveryKindRecord sample = EveryKindRecord::MakeSample(5);
    EXPECT_EQ(object->m_Record.m_Text, "a longer text");
    EXPECT_EQ(object->m_Record.m_Byte, 17);
    EXPECT_EQ(object->m_Record.m_Names, sample.m_Names);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(object->m_Record.m_Inners.size(), sample.m_Inners.size());
    for (size_t index = 0; index < sample.m_Inners.size(); ++index)
        EXPECT_TRUE(object->m_Record.m_Inners[index] == sample.m_Inners[index]);
    // Given both end positions, std::equal also compares the lengths, so a shortened blob fails.
    EXPECT_TRUE(std::equal(object->m_Record.m_Blob.begin(), object->m_Record.m_Blob.end(), sample.m_Blob.begin(),
                           sample.m_Blob.end()));
    EXPECT_EQ(object->m_Record.m_Color.r, sample.m_Color.r);
    DestroySingleObject(object);
}

TEST(ValueTree, DataThatDoesNotMatchTheTreeIsRefused)
{
    TypeTree tree;
    Value value;
    EveryKindObject* object = MakeDecodedSample(2, tree, value);
    const std::vector<uint8_t> bytes = StoredBytes(*object);
    DestroySingleObject(object);

    std::string error;
    EXPECT_FALSE(DecodeValue(tree, bytes.data(), bytes.size() - 1, value, error));
    EXPECT_EQ(error, "the data ends early");
    std::vector<uint8_t> longer = bytes;
    // The original data stays whole in front of the four added zeros, so the fields decode and
    // just the tail is left over.
    longer.resize(bytes.size() + 4, 0);
    EXPECT_FALSE(DecodeValue(tree, longer.data(), longer.size(), value, error));
    EXPECT_EQ(error, "the field list leaves bytes its type tree does not describe");
}

TEST(ValueTree, NumbersAreRangeCheckedAgainstTheirStoredWidth)
{
    TypeTree tree;
    Value value;
    DestroySingleObject(MakeDecodedSample(0, tree, value));
    Value& record = *FindField(tree, value, "m_Record");

    struct Case
    {
        const char* m_Field;
        int64_t m_Number;
        bool m_Fits;
    };
    // The numbers sit on a limit or one step past it: a byte takes 255 but neither 256 nor -1, and
    // a signed byte takes -128 but not 128.
    const Case cases[] = {
        {"m_Byte", 255, true},          {"m_Byte", 256, false},        {"m_Byte", -1, false},
        {"m_SByte", -128, true},        {"m_SByte", 128, false},       {"m_Short", -32769, false},
        {"m_UShort", 65535, true},      {"m_Int", INT32_MIN, true},    {"m_Int", int64_t(INT32_MAX) + 1, false},
        {"m_UInt", 4294967295LL, true}, {"m_Long", INT64_MIN, true},
    };
    for (const Case& test : cases)
    {
        Value& field = *FindField(tree, record, test.m_Field);
        const bool isUnsigned = GetPrimitiveKind(tree, field.m_Node) == PrimitiveKind::kUnsigned;
        // The sign is tested before the cast, which would turn -1 into 18446744073709551615.
        const bool fits = isUnsigned ? test.m_Number >= 0 && SetUnsignedValue(tree, field, uint64_t(test.m_Number))
                                     : SetSignedValue(tree, field, test.m_Number);
        EXPECT_EQ(fits, test.m_Fits) << test.m_Field << " = " << test.m_Number;
        // Reading back makes sense only for a number that was accepted; it shows that the number
        // was stored without being cut.
        if (fits)
        {
            EXPECT_EQ(isUnsigned ? int64_t(GetUnsignedValue(tree, field)) : GetSignedValue(tree, field), test.m_Number)
                << test.m_Field;
        }
    }
}
} // namespace
} // namespace Nuvra::Testing
