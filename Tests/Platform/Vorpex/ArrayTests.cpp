/*
 * Pins down how managed arrays look in memory and in metadata: length, element addresses, one
 * class per element type and rank, reference slots, and the array inside a generic list. The
 * offsets 24 for the length and 32 for the first element are written out as numbers, so a change
 * of layout fails here instead of in code that reads arrays by offset.
 */
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Tests/Platform/Vorpex/TestClasses.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra
{
namespace
{
using VorpexTests::TestVector;

TEST(ScriptingArrayNew, NegativeLengthRaisesOverflow)
{
    // Caught by hand because the test looks into the managed exception for its class and message;
    // FAIL covers the case where nothing is thrown.
    try
    {
        ScriptingArrayNew(Vorpex::ClassOf<int32_t>(), 4, -1);
        FAIL() << "no exception raised";
    }
    catch (const Vorpex::ManagedException& raised)
    {
        System::Exception* exception = raised.GetException();
        EXPECT_EQ(ScriptingObjectClass(exception), ScriptingClassFromName(ScriptingCoreLibraryImage(), "System", "OverflowException"));
        EXPECT_STREQ(ScriptingStringToUtf8(exception->GetMessage()).c_str(), "Arithmetic operation resulted in an overflow.");
    }
}

TEST(ScriptingArrayLength, NullArrayHasLengthZero)
{
    EXPECT_EQ(ScriptingArrayLength(nullptr), 0u);
    EXPECT_EQ(ScriptingArrayLength(ScriptingArrayNew(Vorpex::ClassOf<int32_t>(), 4, 0)), 0u);
}

TEST(ManagedArrayLayout, ElementsAreContiguousFromThirtyTwoWithTheElementClassSize)
{
    struct Case
    {
        ScriptingClassPtr m_Element;
        int m_ElementSize;
    };
    const Case cases[] = {{Vorpex::ClassOf<uint8_t>(), 1}, {Vorpex::ClassOf<int16_t>(), 2},
                          {Vorpex::ClassOf<double>(), 8}, {Vorpex::ClassOf<TestVector>(), 12},
                          {Vorpex::ClassOf<System::String*>(), 8}};
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_Element->FullName());
        // The size argument is 0 here, so the strides checked below have to come from the element
        // class.
        ScriptingObjectPtr array = ScriptingArrayNew(testCase.m_Element, 0, 5);
        const char* start = reinterpret_cast<const char*>(array);
        int32_t length;
        std::memcpy(&length, start + 24, sizeof(length));
        EXPECT_EQ(length, 5);
        EXPECT_EQ(ScriptingArrayLength(array), 5u);
        EXPECT_EQ(ScriptingClassArrayElementSize(ScriptingObjectClass(array)), testCase.m_ElementSize);
        // For the 12-byte TestVector, element 3 lies at 32 + 36 = 68; for double it lies at 32 +
        // 24 = 56.
        EXPECT_EQ(ScriptingArrayElementAddress(array, 3, testCase.m_ElementSize), start + 32 + 3 * testCase.m_ElementSize);
    }
}

TEST(ManagedArrayClass, OneClassPerElementAndRankWithItsTypeCode)
{
    ScriptingClassPtr element = Vorpex::ClassOf<int32_t>();
    ScriptingClassPtr vector = ScriptingArrayClass(element, 1);
    // Classes are compared by address, so asking again, or through the C++ template, must give the
    // same object and not an equal copy.
    EXPECT_EQ(vector, ScriptingArrayClass(element, 1));
    EXPECT_EQ(vector, System::ArrayOf<int32_t>::VorpexClass());
    EXPECT_EQ(ScriptingTypeCode(ScriptingClassType(vector)), 29);
    EXPECT_EQ(ScriptingTypeRecordClass(ScriptingClassType(vector)), element);
    ScriptingClassPtr matrix = ScriptingArrayClass(element, 2);
    EXPECT_NE(matrix, vector);
    EXPECT_EQ(ScriptingTypeCode(ScriptingClassType(matrix)), 20);
    char* name = ScriptingTypeName(ScriptingClassType(matrix));
    EXPECT_STREQ(name, "System.Int32[,]");
    // The name belongs to the caller and goes back through ScriptingFree, after the last use of
    // it.
    ScriptingFree(name);
}

TEST(ManagedArrayReferences, SetAndGetAddressTheEightByteElement)
{
    ScriptingObjectPtr array = ScriptingArrayNew(Vorpex::ClassOf<System::Object*>(), 8, 3);
    ScriptingObjectPtr text = ScriptingStringNew("element");
    ScriptingArraySetReference(array, 2, text);
    EXPECT_EQ(ScriptingArrayGetReference(array, 2), text);
    EXPECT_EQ(ScriptingArrayGetReference(array, 0), nullptr);
    EXPECT_EQ(reinterpret_cast<char*>(ScriptingArrayReferenceAddress(array, 2)), reinterpret_cast<char*>(array) + 32 + 16);
}

TEST(ManagedList, GrowsAndKeepsItsElementArrayInFieldOne)
{
    using IntList = System::Collections::Generic::List<int32_t>;
    IntList* list = Vorpex::New<IntList>();
    for (int32_t i = 0; i < 9; ++i)
        list->Add(i * i);
    EXPECT_EQ(list->GetCount(), 9);
    EXPECT_EQ((*list)[8], 64);
    // The version rises once for each Add, whether or not that Add had to grow the array.
    EXPECT_EQ(list->m_Version, 9);

    // What the serializers do: reach the element array through metadata.
    ScriptingFieldPtr items = ScriptingGenericListItemsField(IntList::VorpexClass());
    ASSERT_NE(items, nullptr);
    auto* array = *reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<char*>(list) + ScriptingFieldOffset(items));
    // The array may have spare room beyond the nine elements, so its length is only a lower bound
    // check; the list keeps its own count.
    EXPECT_GE(ScriptingArrayLength(array), 9u);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingArrayElementAddress(array, 3, 4)), 9);
}
} // namespace
} // namespace Nuvra
